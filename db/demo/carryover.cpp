// Commitments carried over from earlier years ("restos a pagar") and their
// reductions in the quarter.
//
// What it creates:
// - Expense records of carried-over commitments (DESDIS, EXTRA 'S', BALCO
//   '3211...'), FICHA 701 on for the prefeitura and 751 on for the chamber:
//   per unit a processed ('S') and an unprocessed ('N') one, of several
//   sources, and one of the prefeitura without source.
// - The inventory: one DESPES row (TPEM 'EX', positive VADEM, no payment)
//   per commitment and record, of the years 2010 to 2014: the year it was
//   made (ANO_RESTO), its number (NEMPG) and date (DATAE) of that year, and
//   its unit (organ, unit, sub-unit), functional classification and nature
//   of that year. Some commitments are split over a processed and an
//   unprocessed record or over two sources; creditors have a CNPJ, a CPF or
//   neither (the payroll); some units have a sub-unit; the commitments 154
//   of 2012 and of 2013 share their number. escala x 25 commitments of the
//   prefeitura and escala x 3 of the chamber besides the fixed ones.
// - Reductions (cancellations): DESPES rows (TPEM 'AN', negative VADEM,
//   PKEMPA the inventory row, the same number, year and classification)
//   dated in the quarter, never beyond the row's balance; one of February
//   is on the record without source, which the file logs as an error.
// Their PKEMP continue after the year's commitments; nothing is paid.

#include "demo/model.h"
#include "demo/writer.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace sicom::demo {

namespace {

struct RecordDef { int ficha, empresa; const char* unidade; int fonte; const char* rproc; };
const RecordDef kRecords[] = {
    {701, 1, "0202", 100, "S"}, {702, 1, "0202", 100, "N"}, {703, 1, "0204", 101, "S"}, {704, 1, "0204", 101, "N"},
    {705, 1, "0204", 118, "N"}, {706, 1, "0205", 102, "S"}, {707, 1, "0205", 148, "N"}, {708, 1, "0206", 100, "S"},
    {709, 1, "0206", 124, "N"}, {710, 1, "0206", 0, "N"},   {751, 2, "0101", 100, "S"}, {752, 2, "0101", 100, "N"},
};

// Classifications of earlier years per unit (organ and unit).
struct Classe { const char* unidade; const char* cfpro; const char* catec; const char* texto; };
const Classe kClasses[] = {
    {"0202", "04.122.0003.2003", "3.3.90.30.16", "MATERIAL DE EXPEDIENTE PARA A SECRETARIA DE ADMINISTRAÇÃO"},
    {"0202", "04.122.0003.2003", "3.3.90.39.05", "SERVIÇOS DE ASSESSORIA E CONSULTORIA"},
    {"0202", "04.122.0003.2003", "3.1.90.11.01", "FOLHA DE PAGAMENTO DE DEZEMBRO"},
    {"0204", "12.361.0005.2005", "3.3.90.30.07", "GÊNEROS ALIMENTÍCIOS PARA AS ESCOLAS MUNICIPAIS"},
    {"0204", "12.361.0005.1001", "4.4.90.51.00", "REFORMA DE ESCOLA MUNICIPAL - MEDIÇÃO"},
    {"0205", "10.301.0008.2008", "3.3.90.30.09", "MEDICAMENTOS PARA A FARMÁCIA BÁSICA"},
    {"0205", "10.302.0009.2009", "3.3.90.39.05", "SERVIÇOS DE EXAMES LABORATORIAIS"},
    {"0206", "15.451.0010.2010", "3.3.90.30.24", "MATERIAL PARA MANUTENÇÃO DE VIAS PÚBLICAS"},
    {"0206", "15.451.0010.1003", "4.4.90.51.00", "PAVIMENTAÇÃO DE VIAS URBANAS - MEDIÇÃO"},
    {"0101", "01.031.0001.2001", "3.3.90.39.05", "SERVIÇOS DE ASSESSORIA À CÂMARA MUNICIPAL"},
};

// One carried-over commitment: its parts are DESPES rows on records of the
// same unit.
struct Empenho {
    int ano = 0, numero = 0;
    QDate data;
    const Classe* classe = nullptr;
    QString subunidade = QStringLiteral("00");
    QString codif;
    std::vector<std::pair<int, std::int64_t>> partes;   // record, amount
};

class CarryOver {
public:
    CarryOver(Model& m, int escala) : m_(m), rng_(20141231u), escala_(escala), y_(m.ano) {}

    void run()
    {
        addRecords();
        std::vector<Empenho> empenhos = fixed();
        for (int empresa : {1, 2})
            for (int i = 0; i < (empresa == 1 ? 25 : 3) * escala_; ++i)
                empenhos.push_back(random(empresa));
        std::sort(empenhos.begin(), empenhos.end(),
                  [](const Empenho& a, const Empenho& b) { return std::tie(a.ano, a.numero) < std::tie(b.ano, b.numero); });

        int pkemp = 0;
        for (const Commitment& c : m_.commitments)
            pkemp = std::max(pkemp, c.pkemp);
        for (const Empenho& e : empenhos)
            for (const auto& [ficha, valor] : e.partes) {
                CarriedOver r;
                r.pkemp = ++pkemp;
                r.nempg = e.numero;
                r.ficha = ficha;
                r.anoResto = e.ano;
                r.datae = e.data;
                r.tpem = QStringLiteral("EX");
                r.codloAnt = QString::fromLatin1(e.classe->unidade) + e.subunidade;
                r.cfproAnt = QString::fromLatin1(e.classe->cfpro);
                r.catecAnt = QString::fromLatin1(e.classe->catec);
                r.codif = e.codif;
                r.produ = QStringLiteral("RESTOS A PAGAR DE %1 - %2").arg(e.ano).arg(QString::fromUtf8(e.classe->texto));
                r.vadem = valor;
                m_.carriedOver.push_back(r);
            }
        reductions(pkemp);
    }

private:
    Model& m_;
    Rng rng_;
    int escala_, y_;
    std::map<int, std::set<int>> numeros_;   // year -> numbers taken

    const RecordDef& record(int ficha) const
    {
        for (const RecordDef& r : kRecords)
            if (r.ficha == ficha)
                return r;
        return kRecords[0];
    }

    const Classe& classe(const char* unidade, const char* catec) const
    {
        for (const Classe& c : kClasses)
            if (qstrcmp(c.unidade, unidade) == 0 && qstrcmp(c.catec, catec) == 0)
                return c;
        return kClasses[0];
    }

    QString supplier(const char* codtip, int n) const
    {
        int seen = 0;
        for (const Supplier& s : m_.suppliers)
            if (s.codtip == QLatin1String(codtip) && s.kind != SupplierKind::Responsavel && seen++ == n)
                return s.codif;
        return m_.suppliers.front().codif;
    }

    void addRecords()
    {
        for (const RecordDef& d : kRecords) {
            Ficha f;
            f.ficha = d.ficha;
            f.empresa = d.empresa;
            f.extra = QStringLiteral("S");
            f.poder = f.orgao = QString::fromLatin1(d.unidade).left(2);
            f.unidade = QString::fromLatin1(d.unidade).mid(2, 2);
            f.rproc = QString::fromLatin1(d.rproc);
            f.balco = f.rproc == QLatin1String("S") ? QStringLiteral("321110100") : QStringLiteral("321120100");
            if (d.fonte) {
                f.fonGrupo = 2;   // resources of earlier years
                f.fonCodigo = QStringLiteral("%1").arg(d.fonte % 100, 2, 10, QLatin1Char('0'));
            }
            f.nome = (f.rproc == QLatin1String("S") ? QStringLiteral("RESTOS A PAGAR PROCESSADOS")
                                                    : QStringLiteral("RESTOS A PAGAR NÃO PROCESSADOS")) +
                     (d.fonte ? QStringLiteral(" - FONTE %1").arg(200 + d.fonte % 100) : QString());
            m_.fichas.push_back(f);
        }
    }

    Empenho make(int ano, int numero, const QDate& data, const Classe& c, const QString& codif,
                 std::vector<std::pair<int, std::int64_t>> partes, const char* subunidade = "00")
    {
        numeros_[ano].insert(numero);
        Empenho e;
        e.ano = ano;
        e.numero = numero;
        e.data = data;
        e.classe = &c;
        e.codif = codif;
        e.subunidade = QString::fromLatin1(subunidade);
        e.partes = std::move(partes);
        return e;
    }

    // The commitments the remittance's cases need, whatever the scale.
    std::vector<Empenho> fixed()
    {
        const QString folha = supplier("03", 0);
        return {
            make(2010, 1287, QDate(2010, 11, 23), classe("0205", "3.3.90.30.09"), supplier("01", 3), {{706, 487000}}),
            make(2011, 3012, QDate(2011, 12, 20), classe("0202", "3.1.90.11.01"), folha, {{701, 1573045}}),
            make(2012, 154, QDate(2012, 3, 14), classe("0202", "3.3.90.39.05"), supplier("02", 2), {{701, 120000}, {702, 80000}}),
            make(2013, 154, QDate(2013, 2, 7), classe("0204", "3.3.90.30.07"), supplier("01", 5), {{704, 235000}, {705, 150000}}),
            make(2013, 845, QDate(2013, 9, 30), classe("0205", "3.3.90.39.05"), supplier("01", 8), {{707, 912300}}, "01"),
            make(2014, 377, QDate(2014, 10, 6), classe("0206", "4.4.90.51.00"), supplier("01", 11), {{710, 600000}}, "01"),
            make(2014, 2210, QDate(2014, 12, 19), classe("0206", "3.3.90.30.24"), supplier("01", 13), {{708, 318090}, {709, 95000}}),
            make(2014, 512, QDate(2014, 12, 2), classe("0101", "3.3.90.39.05"), supplier("01", 17), {{751, 320000}}),
        };
    }

    Empenho random(int empresa)
    {
        static const int anos[] = {2010, 2011, 2012, 2012, 2013, 2013, 2013, 2014, 2014, 2014, 2014, 2014, 2014, 2014};
        const int ano = anos[rng_.between(0, std::size(anos) - 1)];
        int numero = 0;
        do
            numero = int(rng_.between(1, 4000));
        while (!numeros_[ano].insert(numero).second);
        std::vector<const Classe*> classes;
        for (const Classe& c : kClasses)
            if ((qstrcmp(c.unidade, "0101") == 0) == (empresa == 2))
                classes.push_back(&c);
        const Classe& c = *classes[std::size_t(rng_.between(0, std::int64_t(classes.size()) - 1))];
        std::vector<int> fichas;
        for (const RecordDef& r : kRecords)
            if (qstrcmp(r.unidade, c.unidade) == 0 && r.fonte)
                fichas.push_back(r.ficha);
        const bool folha = QByteArray(c.catec).startsWith("3.1.90.11");
        QString codif = folha ? supplier("03", 0) : supplier(rng_.chance(0.75) ? "01" : "02", int(rng_.between(0, 20)));
        const int ficha = fichas[std::size_t(rng_.between(0, std::int64_t(fichas.size()) - 1))];
        const std::int64_t valor = rng_.amount(150, 30000);
        std::vector<std::pair<int, std::int64_t>> partes{{ficha, valor}};
        // Now and then part of it was liquidated before the year closed.
        if (rng_.chance(0.1) && record(ficha).rproc == QLatin1String("N") && fichas.front() != ficha)
            partes.push_back({fichas.front(), valor / 3});
        QDate d(ano, int(rng_.between(ano == 2014 ? 6 : 1, 12)), int(rng_.between(1, 28)));
        return make(ano, numero, detail::nextBusinessDay(d).year() == ano ? detail::nextBusinessDay(d) : d, c, codif,
                    std::move(partes), rng_.chance(0.15) ? "01" : "00");
    }

    // Cancellations in the quarter: the fixed ones, then escala x 6 a month
    // of the prefeitura and escala x 1 of the chamber, each within the
    // balance left on its row.
    void reductions(int pkemp)
    {
        const std::size_t inventario = m_.carriedOver.size();
        std::vector<std::int64_t> saldo(inventario);
        for (std::size_t i = 0; i < inventario; ++i)
            saldo[i] = m_.carriedOver[i].vadem;
        std::vector<CarriedOver> novas;
        auto reduz = [&](std::size_t i, const QDate& d, std::int64_t valor, const QString& motivo) {
            if (valor <= 0 || valor > saldo[i])
                return;
            saldo[i] -= valor;
            CarriedOver r = m_.carriedOver[i];
            r.ref = int(i);
            r.datae = d;
            r.tpem = QStringLiteral("AN");
            r.vadem = -valor;
            r.produ = QStringLiteral("CANCELAMENTO DE RESTOS A PAGAR DE %1 - %2").arg(r.anoResto).arg(motivo);
            novas.push_back(r);
        };
        auto linha = [&](int ano, int numero, int ficha) -> std::size_t {
            for (std::size_t i = 0; i < inventario; ++i) {
                const CarriedOver& r = m_.carriedOver[i];
                if (r.anoResto == ano && r.nempg == numero && r.ficha == ficha)
                    return i;
            }
            return 0;
        };
        const QString naoExigivel = QStringLiteral("SALDO NÃO EXIGÍVEL");
        reduz(linha(2012, 154, 702), QDate(y_, 2, 11), 30000, naoExigivel);
        reduz(linha(2013, 154, 704), QDate(y_, 2, 11), 35000, naoExigivel);
        reduz(linha(2014, 377, 710), QDate(y_, 2, 23), 100000, QStringLiteral("OBRA CONCLUÍDA ABAIXO DO VALOR EMPENHADO"));
        reduz(linha(2014, 512, 751), QDate(y_, 3, 9), 320000, QStringLiteral("SERVIÇO NÃO PRESTADO"));
        reduz(linha(2010, 1287, 706), QDate(y_, 3, 17), 8000, QStringLiteral("DIFERENÇA DE PREÇO"));

        for (int mes = 1; mes <= 3; ++mes)
            for (int empresa : {1, 2})
                for (int k = 0; k < (empresa == 1 ? 6 : 1) * escala_; ++k) {
                    const std::size_t i = std::size_t(rng_.between(0, std::int64_t(inventario) - 1));
                    const CarriedOver& r = m_.carriedOver[i];
                    if ((record(r.ficha).empresa == 2) != (empresa == 2) || r.ficha == 710 || saldo[i] <= 0)
                        continue;
                    std::vector<QDate> dias;
                    for (QDate d(y_, mes, 1); d.month() == mes; d = d.addDays(1))
                        if (detail::isBusinessDay(d))
                            dias.push_back(d);
                    const std::int64_t valor = rng_.chance(0.4) ? saldo[i] : saldo[i] * rng_.between(20, 90) / 100;
                    reduz(i, rng_.pick(dias), valor, rng_.chance(0.5) ? naoExigivel : QStringLiteral("PRESCRIÇÃO"));
                }
        std::stable_sort(novas.begin(), novas.end(), [](const CarriedOver& a, const CarriedOver& b) { return a.datae < b.datae; });
        for (CarriedOver& r : novas) {
            r.pkemp = ++pkemp;
            m_.carriedOver.push_back(r);
        }
    }
};

} // namespace

namespace detail {

void addCarriedOver(Model& m, int escala)
{
    CarryOver(m, escala).run();
}

} // namespace detail

void writeCarriedOver(Writer& w, const Model& m)
{
    const auto& rows = m.carriedOver;
    w.insert(QStringLiteral("DESPES"),
             cols("PKEMP,PKEMPA,NEMPG,FICHA,DATAE,TPEM,VADEM,CATEGORIA,GRUPO,MODALIDADE,ELEMENTO,DESDOBRO,CATEC,CODIF,"
                  "PRODU,REFORCO,VAPAG,ANO_RESTO,CODLO_ANT,CFPRO_ANT,CATEC_ANT"),
             rows, [&](const CarriedOver& r) -> db::Params {
                 const QStringList n = r.catecAnt.split(QLatin1Char('.'));
                 return {r.pkemp, r.ref >= 0 ? db::Param(rows[std::size_t(r.ref)].pkemp) : db::Param(), r.nempg, r.ficha,
                         r.datae, r.tpem, money(r.vadem), n.value(0), n.value(1), n.value(2), n.value(3), n.value(4),
                         r.catecAnt, r.codif, r.produ, "N", money(0), r.anoResto, r.codloAnt, r.cfproAnt, r.catecAnt};
             });
}

} // namespace sicom::demo
