// The suppliers' invoices of the quarter's liquidations and the fleet.
//
// Invoices: the liquidations of goods, services and works (elements 30, 36,
// 39, 51 and 52) come with an invoice: most on paper, with the municipal
// access key of the service invoice; about one in ten electronic (access key
// and authorisation); now and then one paper invoice for two liquidations of
// a supplier in a month. The suppliers get their registrations and the name
// of the city of their postal code; one supplier of February's invoices has
// no city (a deliberate error of the demo).
//
// Fleet: cars, an ambulance, school buses, trucks, a motorcycle and road
// machines of the prefeitura and the chamber's cars, each in a cost centre of
// its unit and entity; each entity's remittance sends its own fleet. Every
// month each vehicle is fuelled (escala x 4 times), the heavy ones get
// lubricant, some get parts or a service, against the month's commitments
// of fuel and maintenance; the gate records their trips. A bus
// and a road roller (whose make was never registered, a deliberate error)
// are acquired in February, and a car of the chamber; an old car of each
// entity is auctioned in February and a wrecked truck scrapped in March.
// The chamber's invoices of March are all electronic: its NTF of March has
// no line.

#include "demo/model.h"
#include "demo/writer.h"

#include <map>

namespace sicom::demo {

namespace {

using db::Param;
using db::Params;
using detail::addBusinessDays;
using detail::nextBusinessDay;

struct InvoiceRow {
    int codigo = 0, pkemp = 0, numsub = 0;
    QString nota, serie, chave, autorizacao;
    QDate emissao, vencimento;
    std::int64_t valor = 0;
};

struct Vehicle {
    const char* placa;
    int tipo;
    int marca;             // 0: not registered
    const char* modelo;
    const char* ano;
    const char* chassi;
    const char* renavam;
    int destino;
    const char* unidade;   // PODER, ORGAO, UNIDADE of its cost centre
    int km;                // odometer (or hour meter) at the start of the year
    char combustivel;      // 'A' ethanol, 'G' petrol, 'D' diesel
    QDate aquisicao;
    QDate baixa;
    const char* tpBaixa;
    const char* motivo;
};

struct RequiRow { int requi = 0, nempg = 0, pkemp = 0; QDate data; };
struct ItemRow { int requi = 0, item = 0, km = 0, codccusto = 0; QString cadpro, placa; std::int64_t quan = 0, valor = 0; };
struct TripRow { int codigo = 0, motor = 0; QString placa, local; QDateTime saida, entrada; };

class InvoicesAndFleet {
public:
    InvoicesAndFleet(Writer& w, const Model& m, int escala) : w_(w), m_(m), escala_(escala), ano_(m.ano), rng_(1101) {}

    void run()
    {
        invoices();
        fleet();
    }

private:
    Writer& w_;
    const Model& m_;
    int escala_, ano_;
    Rng rng_;

    QString digits(int n) { QString s; for (int i = 0; i < n; ++i) s += QChar(u'0' + int(rng_.between(0, 9))); return s; }

    void invoices()
    {
        // Registrations and the city of the postal code.
        w_.execute(QStringLiteral("UPDATE DESFOR SET CEPCI = CIDADE, INSCIM = SUBSTRING(CODIF FROM 1 FOR 10) || '-0' "
                                  "WHERE CIDADE IS NOT NULL"));
        w_.execute(QStringLiteral("UPDATE DESFOR SET INEST = '062.' || SUBSTRING(INSMF FROM 1 FOR 3) || '.' || "
                                  "SUBSTRING(INSMF FROM 5 FOR 3) || '/0011' WHERE CODTIP = '01' AND INSMF IS NOT NULL"));

        std::vector<InvoiceRow> rows;
        std::map<std::pair<QString, int>, InvoiceRow> lastPaper;   // (creditor, month) -> its last paper invoice
        std::map<QString, int> numbers;
        std::map<QString, int> paperInFebruary;   // creditor of the prefeitura -> paper invoices
        for (const Liquidation& l : m_.liquidations) {
            if (l.vadem <= 0)
                continue;
            const Commitment& c = m_.commitments[std::size_t(l.commitment)];
            static const QStringList elements = {QStringLiteral("30"), QStringLiteral("36"), QStringLiteral("39"),
                                                 QStringLiteral("51"), QStringLiteral("52")};
            if (!elements.contains(c.elemento) || c.codif.isEmpty())
                continue;
            InvoiceRow r;
            r.pkemp = c.pkemp;
            r.numsub = l.numsub;
            r.valor = l.vadem;
            const auto previous = lastPaper.find({c.codif, l.datae.month()});
            // The chamber's March: electronic invoices only.
            const bool onlyElectronic = c.empresa == 2 && l.datae.month() == 3;
            if (!onlyElectronic && previous != lastPaper.end() && rng_.chance(0.06)) {
                // One paper invoice for two liquidations.
                const InvoiceRow& p = previous->second;
                r.nota = p.nota;
                r.serie = p.serie;
                r.chave = p.chave;
                r.emissao = p.emissao;
                r.vencimento = p.vencimento;
            } else {
                r.nota = l.nota.isEmpty() ? QString::number(++numbers[c.codif] + 100) : l.nota;
                r.emissao = addBusinessDays(l.datae, -int(rng_.between(0, 3)));
                r.vencimento = r.emissao.addDays(30);
                if (rng_.chance(0.1) || onlyElectronic) {
                    r.serie = QStringLiteral("1");
                    r.chave = QStringLiteral("31") + digits(42);
                    r.autorizacao = digits(15);
                } else {
                    r.serie = rng_.chance(0.7) ? QStringLiteral("A") : QStringLiteral("U");
                    r.chave = QStringLiteral("3143") + QString::number(ano_) + digits(38);
                    lastPaper[{c.codif, l.datae.month()}] = r;
                    if (c.empresa == 1 && l.datae.month() == 2)
                        ++paperInFebruary[c.codif];
                }
            }
            r.codigo = int(rows.size()) + 1;
            rows.push_back(r);
        }
        // The supplier without city: the one of February with the fewest paper invoices.
        QString semCidade;
        int fewest = 0;
        for (const auto& [codif, n] : paperInFebruary)
            if (semCidade.isEmpty() || n < fewest) {
                semCidade = codif;
                fewest = n;
            }
        if (!semCidade.isEmpty())
            w_.execute(QStringLiteral("UPDATE DESFOR SET CEPCI = NULL WHERE CODIF = ?"), {semCidade});
        w_.insert(QStringLiteral("NOTA"), cols("CODIGO,NOTA,SERIE,PKEMP,NUMSUB,VALOR,DTLAN,DTVENC,NFE_CHAVE_ACESSO,NFE_AUTORIZACAO"), rows,
                  [](const InvoiceRow& r) -> Params {
                      return {r.codigo, r.nota, text(r.serie), r.pkemp, r.numsub, money(r.valor), r.emissao, r.vencimento,
                              text(r.chave), text(r.autorizacao)};
                  });
    }

    // A commitment of the entity in the month on one of the natures, for the requisitions.
    const Commitment* commitmentFor(int empresa, int month, const QStringList& natures) const
    {
        for (const QString& n : natures)
            for (const Commitment& c : m_.commitments)
                if (c.empresa == empresa && c.datae.month() == month && c.vadem > 0 && c.tpem != QLatin1String("RF") &&
                    (c.elemento + QLatin1Char('.') + c.desdobro).startsWith(n))
                    return &c;
        return nullptr;
    }

    QString cadpro(const char* disc1) const
    {
        for (const CatalogItem& c : m_.catalog)
            if (c.disc1 == QString::fromUtf8(disc1))
                return c.cadpro;
        return {};
    }

    void fleet()
    {
        const Vehicle vehicles[] = {
            {"HMG1A23", 1, 1, "UNO MILLE WAY 1.0 FLEX 4 PORTAS", "2012", "9BD15802AC6712345", "00481234567", 4, "020201", 85320, 'A', {}, {}, nullptr, nullptr},
            {"HMG2B34", 6, 3, "SPRINTER 415 CDI AMBULÂNCIA UTI", "2014", "8AC906633EE098765", "01012345678", 1, "020205", 41200, 'D', {}, {}, nullptr, nullptr},
            {"HMG3C45", 5, 3, "OF 1519 ÔNIBUS ESCOLAR 44 LUGARES", "2010", "9BM384069AB345678", "00212345678", 2, "020204", 198450, 'D', {}, {}, nullptr, nullptr},
            {"HMG4D56", 2, 2, "24.280 CRM 6X4 CAMINHÃO BASCULANTE", "2013", "9535N8243DR112233", "00543219876", 3, "020206", 102300, 'D', {}, {}, nullptr, nullptr},
            {"HMG5E67", 4, 6, "CG 160 FAN", "2015", "9C2KC2200FR000111", "01087654321", 1, "020205", 1200, 'G', {}, {}, nullptr, nullptr},
            {"MAQ0001", 3, 5, "416E RETROESCAVADEIRA", "2011", "CAT0416ELBKB01234", nullptr, 3, "020206", 6120, 'D', {}, {}, nullptr, nullptr},
            {"MAQ0002", 3, 5, "120K MOTONIVELADORA", "2012", "CAT0120KCJAP05678", nullptr, 3, "020206", 4380, 'D', {}, {}, nullptr, nullptr},
            {"MAQ0003", 3, 8, "TL75E TRATOR AGRÍCOLA", "2009", "HFM0TL75E00912345", nullptr, 5, "020208", 7710, 'D', {}, {}, nullptr, nullptr},
            {"HMG6F78", 1, 7, "ONIX 1.4 LTZ FLEX", "2014", "9BGKS48G0EG223344", "01045678901", 6, "010101", 32100, 'G', {}, {}, nullptr, nullptr},
            {"GKQ4321", 1, 2, "SANTANA 2.0", "2003", "9BWZZZ327ZP654321", "00801234567", 6, "010101", 187650, 'G', {},
             QDate(ano_, 2, 24), "1", "LEILÃO 01/2015 DA CÂMARA - VEÍCULO ANTIECONÔMICO"},
            // Acquired in February.
            {"HMG7G89", 5, 3, "VOLARE W9 ON ÔNIBUS ESCOLAR RURAL", "2015", "93PB58M1MFC055667", "01098765432", 2, "020204", 0, 'D',
             QDate(ano_, 2, 12), {}, nullptr, nullptr},
            {"MAQ0004", 3, 0, "ROLO COMPACTADOR \r\nVIBRATÓRIO CA250", "2014", "DYN0CA250EX778899", nullptr, 3, "020206", 0, 'D',
             QDate(ano_, 2, 25), {}, nullptr, nullptr},
            {"HMG9J01", 1, 7, "SPIN 1.8 LTZ 7 LUGARES", "2015", "9BGJB7520FB445566", "01112345678", 6, "010101", 0, 'G',
             QDate(ano_, 2, 9), {}, nullptr, nullptr},
            // Written off.
            {"GKP1234", 1, 2, "GOL 1.0 16V", "2001", "9BWZZZ377ZT123456", "00761234567", 4, "020202", 254300, 'G', {}, QDate(ano_, 2, 18),
             "1", "LEILÃO 01/2015 - VEÍCULO ANTIECONÔMICO"},
            {"GKP5678", 2, 4, "F-4000 CAMINHÃO CARROCERIA", "1998", "9BFLF47F0WB012345", "00698765432", 3, "020206", 412800, 'D',
             QDate(), QDate(ano_, 3, 10), "5", "SUCATA; INSERVÍVEL APÓS ACIDENTE NA ESTRADA DO CÓRREGO FUNDO"},
        };

        struct Make { int codigo; const char* nome; };
        const Make makes[] = {{1, "FIAT"}, {2, "VOLKSWAGEN"}, {3, "MERCEDES-BENZ"}, {4, "FORD"}, {5, "CATERPILLAR"},
                              {6, "HONDA"}, {7, "CHEVROLET"}, {8, "NEW HOLLAND"}};
        w_.insert(QStringLiteral("VEICULO_MARCA"), cols("CODIGO_MAR,DESCRICAO_MAR"), makes,
                  [](const Make& k) -> Params { return {k.codigo, k.nome}; });
        struct Dest { int cod, empresa; const char* nome; };
        const Dest destinos[] = {{1, 1, "SECRETARIA DE SAÚDE"}, {2, 1, "SECRETARIA DE EDUCAÇÃO - TRANSPORTE ESCOLAR"},
                                 {3, 1, "SECRETARIA DE OBRAS - PÁTIO DE MÁQUINAS"}, {4, 1, "GABINETE DO PREFEITO"},
                                 {5, 1, "SECRETARIA DE AGRICULTURA"}, {6, 2, "CÂMARA MUNICIPAL"}};
        w_.insert(QStringLiteral("DESTINO"), cols("COD,EMPRESA,DESCR"), destinos,
                  [](const Dest& d) -> Params { return {d.cod, d.empresa, d.nome}; });
        w_.insert(QStringLiteral("VEICULO"),
                  cols("PLACA,CODIGO_TIPO_VEI,CODIGO_MARCA_VEI,MODELO,ANO,CHASSI,RENAVAM,AQUISICAO,DESTINO,HORIMETRO,KMINICIAL,"
                       "TPBAIXA,NOTAEXPBAIXA,DTBAIXA,BAIXADO"),
                  vehicles, [&](const Vehicle& v) -> Params {
                      const QDate aquisicao = v.aquisicao.isValid() ? v.aquisicao : QDate(QString::fromLatin1(v.ano).toInt(), 6, 15);
                      return {v.placa, v.tipo, key(v.marca), v.modelo, v.ano, v.chassi, v.renavam ? Param(v.renavam) : Param(),
                              aquisicao, v.destino, v.tipo == 3 ? "S" : "N", v.km, v.tpBaixa ? Param(v.tpBaixa) : Param(),
                              v.motivo ? Param(v.motivo) : Param(), date(v.baixa), v.baixa.isValid() ? "S" : "N"};
                  });
        // One cost centre per vehicle, in its unit (codes apart from the units' own centres).
        std::map<QString, int> centro;
        int codccusto = 900;
        for (const Vehicle& v : vehicles)
            centro[QString::fromLatin1(v.placa)] = ++codccusto;
        w_.insert(QStringLiteral("CENTROCUSTO"), cols("CODCCUSTO,EMPRESA,DESCR,PODER,ORGAO,UNIDADE,PLACA"), vehicles,
                  [&](const Vehicle& v) -> Params {
                      const QString u = QString::fromLatin1(v.unidade);
                      return {centro[QString::fromLatin1(v.placa)], u.left(2) == QLatin1String("01") ? 2 : 1,
                              QStringLiteral("FROTA - ") + QString::fromLatin1(v.placa), u.left(2), u.mid(2, 2), u.mid(4, 2),
                              v.placa};
                  });

        // The fleet's products.
        const QString etanol = cadpro("ETANOL HIDRATADO"), gasolina = cadpro("GASOLINA COMUM"), diesel = cadpro("ÓLEO DIESEL S10"),
                      lubrificante = cadpro("ÓLEO LUBRIFICANTE 15W40"), pneu = cadpro("PNEU 275/80 R22,5"),
                      servico = cadpro("SERVIÇO DE MANUTENÇÃO DE VEÍCULO LEVE");
        const struct { QString cadpro; const char* tipo; const char* comb; } products[] = {
            {etanol, "C", "A"}, {gasolina, "C", "G"}, {diesel, "C", "D"}, {lubrificante, "L", nullptr}, {pneu, "P", nullptr},
            {servico, "S", nullptr}};
        for (const auto& p : products)
            w_.execute(QStringLiteral("UPDATE CADEST SET TIPOPRO = ?, TIPOCOMB = ? WHERE CADPRO = ?"),
                       {p.tipo, p.comb ? Param(p.comb) : Param(), p.cadpro});

        // Requisitions: every fill-up, lubricant, tyre or service is one.
        std::vector<RequiRow> requis;
        std::vector<ItemRow> items;
        std::map<QString, int> odometer;
        for (const Vehicle& v : vehicles)
            odometer[QString::fromLatin1(v.placa)] = v.km;
        for (int month = 1; month <= 3; ++month) {
            for (const Vehicle& v : vehicles) {
                const QString placa = QString::fromLatin1(v.placa);
                const int empresa = QString::fromLatin1(v.unidade).startsWith(QLatin1String("01")) ? 2 : 1;
                if ((v.aquisicao.isValid() && v.aquisicao.month() > month) || (v.baixa.isValid() && v.baixa.month() < month))
                    continue;
                const Commitment* fuel = commitmentFor(empresa, month, {QStringLiteral("30.01"), QStringLiteral("30")});
                const Commitment* upkeep = commitmentFor(empresa, month, {QStringLiteral("39.19"), QStringLiteral("30.39"),
                                                                          QStringLiteral("39")});
                auto requisition = [&](const Commitment* c, const QString& cadpro, std::int64_t quan, std::int64_t price, int dayOfMonth) {
                    if (!c || cadpro.isEmpty())
                        return;
                    QDate d = nextBusinessDay(QDate(ano_, month, std::min(dayOfMonth, QDate(ano_, month, 1).daysInMonth())));
                    if (d.month() != month)
                        d = addBusinessDays(QDate(ano_, month, 1).addMonths(1), -1);
                    if (d < c->datae)
                        d = c->datae;
                    if (v.baixa.isValid() && d >= v.baixa)
                        return;
                    RequiRow r{int(requis.size()) + 1, c->nempg, c->pkemp, d};
                    requis.push_back(r);
                    int& km = odometer[placa];
                    km += v.tipo == 3 ? int(rng_.between(8, 40)) : int(rng_.between(80, 600));
                    items.push_back({r.requi, 1, km, centro[placa], cadpro, placa, quan, quan * price / 10000});
                };
                const int fills = 4 * escala_;
                const QString fuelCadpro = v.combustivel == 'A' ? etanol : v.combustivel == 'G' ? gasolina : diesel;
                const std::int64_t price = v.combustivel == 'A' ? 2399 : v.combustivel == 'G' ? 3289 : 2899;   // per litre, 0.001
                for (int k = 0; k < fills; ++k)
                    requisition(fuel, fuelCadpro, rng_.between(200000, 900000), price / 10, 2 + k * 26 / fills);
                if (v.combustivel == 'D')
                    requisition(upkeep, lubrificante, 200000, 2450, 15);
                if (v.tipo == 2 && month == 2)
                    requisition(upkeep, pneu, 40000, 148000, 9);
                if (v.tipo == 1 && month != 2)
                    requisition(upkeep, servico, 60000, 9500, 21);
            }
        }
        w_.insert(QStringLiteral("REQUI"), cols("REQUI,NEMPG_REQUI,PKEMP_REQUI,DTLAN,DTPAG"), requis,
                  [](const RequiRow& r) -> Params { return {r.requi, r.nempg, r.pkemp, r.data, r.data}; });
        w_.insert(QStringLiteral("ICADREQ"), cols("REQUI,ITEM,CADPRO,PLACA,QUAN2,VATO2,KM,CODCCUSTO"), items,
                  [](const ItemRow& i) -> Params {
                      return {i.requi, i.item, i.cadpro, i.placa, Param(db::Scaled{i.quan, -4}), money(i.valor), i.km, i.codccusto};
                  });

        // Drivers and trips.
        struct Driver { int cod; const char* nome; const char* categoria; };
        const Driver drivers[] = {{1, "JOSÉ APARECIDO DOS SANTOS", "D"}, {2, "MARCOS ANTÔNIO FERREIRA", "E"},
                                  {3, "CLÁUDIO ROBERTO LIMA", "AB"}, {4, "ANTÔNIO CARLOS PEREIRA", "D"},
                                  {5, "PEDRO HENRIQUE SOUZA", nullptr}};   // licence category never registered
        w_.insert(QStringLiteral("MOTOR"), cols("COD,NOME,CREDTPA"), drivers,
                  [](const Driver& d) -> Params { return {d.cod, d.nome, d.categoria ? Param(d.categoria) : Param()}; });
        const char* const places[] = {"HOSPITAL REGIONAL DE PATOS DE MINAS", "BELO HORIZONTE - CIDADE ADMINISTRATIVA",
                                      "ESCOLA MUNICIPAL RURAL DO CÓRREGO FUNDO", "ESTRADA VICINAL - \r\nCOMUNIDADE DOS MOREIRAS",
                                      "UBERLÂNDIA - HOSPITAL DE CLÍNICAS DA UFU", "PÁTIO DA SECRETARIA DE OBRAS"};
        std::vector<TripRow> trips;
        for (int month = 1; month <= 3; ++month) {
            for (const Vehicle& v : vehicles) {
                if (v.tipo == 3 || (v.aquisicao.isValid() && v.aquisicao.month() > month) ||
                    (v.baixa.isValid() && v.baixa.month() <= month))
                    continue;
                for (int k = 0; k < 1 + escala_; ++k) {
                    const QDate d = nextBusinessDay(QDate(ano_, month, int(rng_.between(1, 26))));
                    TripRow t;
                    t.codigo = int(trips.size()) + 1;
                    t.placa = QString::fromLatin1(v.placa);
                    t.motor = int(rng_.between(1, 5));
                    t.local = QString::fromUtf8(places[rng_.between(0, 5)]);
                    t.saida = QDateTime(d, QTime(6 + int(rng_.between(0, 4)), 0));
                    t.entrada = t.saida.addSecs(3600 * rng_.between(2, 14));
                    trips.push_back(t);
                }
            }
            // The gate's record of a vehicle of another body coming in, without plate.
            TripRow t;
            t.codigo = int(trips.size()) + 1;
            t.motor = 1;
            t.local = QStringLiteral("VEÍCULO DO ESTADO - ENTREGA DE VACINAS");
            t.entrada = QDateTime(nextBusinessDay(QDate(ano_, month, 12)), QTime(14, 30));
            trips.push_back(t);
        }
        w_.insert(QStringLiteral("PORTARIA"), cols("CODIGO,PLACA,SAIDA,ENTRADA,LOCAL,CODMOTOR"), trips, [](const TripRow& t) -> Params {
            return {t.codigo, text(t.placa), t.saida.isValid() ? Param(t.saida) : Param(), t.entrada, t.local, t.motor};
        });
    }
};

} // namespace

void writeInvoicesAndFleet(Writer& w, const Model& m, int escala)
{
    InvoicesAndFleet(w, m, escala).run();
}

} // namespace sicom::demo
