// The quarter's budget execution: commitments with their reinforcements and
// annulments, liquidations and their annulments, payment orders with their
// documents and withholdings, order annulments and the treasury ledger (its
// revenue lines become receipts in receitas.cpp, its transfers and the
// chamber's monthly transfer are completed in treasury.cpp).
//
// Every movement is first planned with its date; keys and numbers (PKEMP,
// NEMPG, NUMSUB, ORDPG, NLANC) are then given in date order, as the
// accounting product would have given them while the quarter went by.

#include "demo/model.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

namespace sicom::demo {

namespace {

using detail::addBusinessDays;
using detail::lastBusinessDay;
using detail::nextBusinessDay;

// Upper-case month names indexed by month minus one; they fill %2 in the texts and the competence
// month of payroll commitments.
const char* const kMonths[] = {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO", "JULHO", "AGOSTO",
                               "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};

// Sub-elements of each nature with their creditors, amounts and kinds of commitment.
struct Desd {
    // Sub-element code copied into the commitment's desdobro; element 14 overrides it with "14" in
    // ordinaryCommitment.
    const char* desd;
    // Creditor kind passed to pickSupplier; ordinaryCommitment replaces it with Servidor when the
    // drawn kind of commitment is AD.
    SupplierKind kind;
    // Relative weight of this entry against the other entries of the same list, used by
    // rng_.weighted to pick one.
    int weight;
    double lo, hi;              // reais
    const char* tpem;           // "OR:85,GL:10,AD:5"
    std::vector<const char*> textos;   // %1 unit, %2 month, %3 year
};

// Returns one of the static lists, chosen by the string modalidade + elemento; for example
// modalidade "90" and elemento "30" give "9030". Any other pair returns the empty list. The lists
// are built on the first call and live until exit, so callers may keep the reference they get.
const std::vector<Desd>& subElements(const Ficha& f)
{
    static const std::vector<Desd> diarias = {
        {"14", SupplierKind::Servidor, 1, 80, 1200, "OR:100",
         {"DIÁRIAS PARA VIAGEM A BELO HORIZONTE A SERVIÇO DA %1",
          "DIÁRIAS PARA PARTICIPAÇÃO EM CURSO DE CAPACITAÇÃO",
          "DIÁRIAS PARA ENTREGA DE DOCUMENTOS NA CAPITAL A SERVIÇO DA %1"}}};
    static const std::vector<Desd> consumo = {
        {"01", SupplierKind::Posto, 30, 150, 18000, "OR:50,ES:50",
         {"AQUISIÇÃO DE ÓLEO DIESEL PARA OS VEÍCULOS DA %1", "AQUISIÇÃO DE GASOLINA COMUM PARA OS VEÍCULOS DA %1",
          "FORNECIMENTO DE COMBUSTÍVEL PARA OS VEÍCULOS DA %1"}},
        {"07", SupplierKind::Alimentos, 20, 120, 9000, "OR:85,GL:15",
         {"AQUISIÇÃO DE GÊNEROS ALIMENTÍCIOS PARA A %1", "AQUISIÇÃO DE CAFÉ, AÇÚCAR E LANCHES PARA A %1"}},
        {"16", SupplierKind::Papelaria, 30, 60, 3500, "OR:92,AD:8",
         {"AQUISIÇÃO DE MATERIAL DE EXPEDIENTE PARA A %1",
          "AQUISIÇÃO DE PAPEL A4 E SUPRIMENTOS DE IMPRESSÃO PARA A %1"}},
        {"24", SupplierKind::Construcao, 20, 200, 8000, "OR:90,GL:10",
         {"AQUISIÇÃO DE MATERIAL DE CONSTRUÇÃO PARA MANUTENÇÃO DE PRÉDIOS DA %1",
          "AQUISIÇÃO DE CIMENTO, AREIA E BRITA PARA REPAROS EM VIAS PÚBLICAS"}}};
    static const std::vector<Desd> consumoSaude = {
        {"09", SupplierKind::Farma, 50, 300, 20000, "OR:80,GL:20",
         {"AQUISIÇÃO DE MEDICAMENTOS PARA A FARMÁCIA BÁSICA MUNICIPAL",
          "AQUISIÇÃO DE MATERIAL HOSPITALAR E AMBULATORIAL PARA AS UNIDADES DE SAÚDE"}},
        {"01", SupplierKind::Posto, 25, 150, 12000, "OR:50,ES:50",
         {"FORNECIMENTO DE COMBUSTÍVEL PARA AS AMBULÂNCIAS DA %1"}},
        {"16", SupplierKind::Papelaria, 15, 60, 2500, "OR:100", {"AQUISIÇÃO DE MATERIAL DE EXPEDIENTE PARA A %1"}},
        {"07", SupplierKind::Alimentos, 10, 100, 3000, "OR:100", {"AQUISIÇÃO DE GÊNEROS ALIMENTÍCIOS PARA A %1"}}};
    static const std::vector<Desd> merenda = {
        {"07", SupplierKind::Alimentos, 1, 400, 15000, "OR:70,GL:30",
         {"AQUISIÇÃO DE GÊNEROS ALIMENTÍCIOS PARA A MERENDA ESCOLAR",
          "AQUISIÇÃO DE HORTIFRUTIGRANJEIROS PARA A ALIMENTAÇÃO ESCOLAR"}}};
    static const std::vector<Desd> pessoaFisica = {
        {"06", SupplierKind::Prestador, 80, 400, 6000, "OR:70,GL:30",
         {"PRESTAÇÃO DE SERVIÇOS DE PEDREIRO NA %1", "SERVIÇOS DE CAPINA E LIMPEZA DE LOTES",
          "PRESTAÇÃO DE SERVIÇOS DE MOTORISTA EVENTUAL", "PRESTAÇÃO DE SERVIÇOS MÉDICOS EM PLANTÃO"}},
        {"15", SupplierKind::Locador, 20, 800, 3500, "GL:100", {"ALUGUEL DO IMÓVEL ONDE FUNCIONA A %1 - %2/%3"}}};
    static const std::vector<Desd> pessoaJuridica = {
        {"05", SupplierKind::Consultoria, 25, 1500, 25000, "GL:60,OR:40",
         {"SERVIÇOS DE ASSESSORIA E CONSULTORIA CONTÁBIL À %1", "LICENÇA DE USO DE SOFTWARE DE GESTÃO PÚBLICA",
          "SERVIÇOS DE ASSESSORIA JURÍDICA À %1"}},
        {"16", SupplierKind::Construtora, 25, 500, 30000, "OR:80,GL:20",
         {"SERVIÇOS DE MANUTENÇÃO E REFORMA DO PRÉDIO DA %1", "SERVIÇOS DE PINTURA E PEQUENOS REPAROS NA %1"}},
        {"17", SupplierKind::Oficina, 20, 200, 8000, "OR:90,GL:10",
         {"SERVIÇOS DE MANUTENÇÃO DE VEÍCULOS DA %1", "CONSERTO DE MÁQUINAS E EQUIPAMENTOS DA %1"}},
        {"43", SupplierKind::Energia, 8, 2000, 35000, "ES:100",
         {"FORNECIMENTO DE ENERGIA ELÉTRICA PARA AS UNIDADES DA %1 - %2/%3"}},
        {"58", SupplierKind::Telecom, 10, 300, 4000, "ES:100",
         {"SERVIÇOS DE TELEFONIA FIXA DA %1 - %2/%3", "SERVIÇOS DE ACESSO À INTERNET DA %1 - %2/%3"}},
        // Now and then the element itself, which is synthetic, is used.
        {"00", SupplierKind::Consultoria, 1, 500, 3000, "OR:100", {"SERVIÇOS DIVERSOS PRESTADOS À %1"}}};
    static const std::vector<Desd> subvencoes = {
        {"00", SupplierKind::EntidadeSocial, 1, 3000, 40000, "GL:50,OR:50",
         {"SUBVENÇÃO SOCIAL CONFORME TERMO DE CONVÊNIO - %2/%3", "REPASSE DE SUBVENÇÃO PARA ATENDIMENTO À POPULAÇÃO"}}};
    static const std::vector<Desd> obras = {
        {"00", SupplierKind::Construtora, 1, 20000, 350000, "GL:50,OR:50",
         {"EXECUÇÃO DE OBRA DE PAVIMENTAÇÃO EM BLOQUETES - MEDIÇÃO", "REFORMA E AMPLIAÇÃO DE PRÉDIO DA %1 - MEDIÇÃO"}}};
    static const std::vector<Desd> equipamentos = {
        {"35", SupplierKind::Informatica, 50, 1500, 20000, "OR:100", {"AQUISIÇÃO DE COMPUTADORES E IMPRESSORAS PARA A %1"}},
        {"42", SupplierKind::Moveis, 50, 400, 9000, "OR:100", {"AQUISIÇÃO DE MOBILIÁRIO PARA A %1"}}};
    static const std::vector<Desd> none;

    // Plain string concatenation, so the key only matches when both parts have their two-character
    // form.
    const QString n = f.modalidade + f.elemento;
    if (n == QLatin1String("9014"))
        return diarias;
    if (n == QLatin1String("9030"))
        return f.subfuncao == QLatin1String("306") ? merenda : f.funcao == QLatin1String("10") ? consumoSaude : consumo;
    if (n == QLatin1String("9036"))
        return pessoaFisica;
    if (n == QLatin1String("9039"))
        return pessoaJuridica;
    if (n == QLatin1String("5043"))
        return subvencoes;
    if (n == QLatin1String("9051"))
        return obras;
    if (n == QLatin1String("9052"))
        return equipamentos;
    return none;
}

// Extra-budget records of the withholdings, by position after the entity's first one (801 or 851).
enum Retencao { Inss = 0, Irrf = 1, Issqn = 2, Pensao = 3, Consignado = 4, Sindical = 5 };

// A payment planned by lifecycle or payrollCommitment and kept until payments() groups it into
// orders. numberCommitments remaps its commitment index. Its liquidation index stays valid because
// numberLiquidations does not reorder the vector; only finish does, after payments has run.
struct PendingPayment {
    int commitment = -1, liquidation = -1;
    QDate date;
    std::int64_t gross = 0;
    // An item marked keep makes its whole order ineligible for annulment in payments().
    bool payroll = false, keep = false;   // keep: never annulled (the commitment is annulled later)
    // Taken from the shared seq_ counter that also stamps commitments, liquidations and ledger
    // entries, so it breaks ties between movements of the same day in creation order.
    int seq = 0;
};

class Generator {
public:
    // Builds the lookup maps once, so the generation steps can reach suppliers by kind or codif
    // and contracts by supplier without searching.
    Generator(Model& m, Rng& rng, int escala) : m_(m), rng_(rng), escala_(escala), y_(m.ano)
    {
        // Quarter end; pay, reinforcements, annulments and liquidations dated after it are
        // dropped.
        end_ = QDate(y_, 3, 31);
        for (std::size_t i = 0; i < m_.suppliers.size(); ++i)
            byKind_[m_.suppliers[i].kind].push_back(int(i));
        for (std::size_t i = 0; i < m_.contracts.size(); ++i)
            contractsOf_[m_.contracts[i].codif].push_back(int(i));
        for (std::size_t i = 0; i < m_.suppliers.size(); ++i)
            supplierIndex_[m_.suppliers[i].codif] = int(i);
    }

    // The order of steps matters. Numbers must exist before payments() reads nempg and numsub.
    // Refunds need the sub-payments that payments() writes. revenue() sizes inflows from the
    // ledger debits already booked. finish() sorts everything last.
    void run()
    {
        // Within each month entity 1 is planned before entity 2, so its movements get the lower
        // seq values and win same-day ties.
        for (int month = 1; month <= 3; ++month)
            for (int empresa : {1, 2})
                commitMonth(empresa, month);
        numberCommitments();
        numberLiquidations();
        payments();
        annulledCommitmentRefunds();
        revenue();
        finish();
    }

private:
    Model& m_;
    Rng& rng_;
    int escala_, y_;
    QDate end_;
    int seq_ = 0;
    // One-shot switches: the first qualifying reinforcement is given value 0, and the first
    // qualifying cheque gets an empty number.
    bool zeroReinforcement_ = false, blankCheque_ = false;
    std::map<SupplierKind, std::vector<int>> byKind_;
    std::map<QString, std::vector<int>> contractsOf_;
    std::map<QString, int> supplierIndex_;
    std::vector<PendingPayment> pending_;
    // Indices of the DA annulment rows, remapped by numberCommitments and read by
    // annulledCommitmentRefunds.
    std::vector<int> daRows_;   // commitments of kind 'DA'

    // ---------------------------------------------------------- helpers

    const Ficha& ficha(int n) const
    {
        // Linear search by ficha number; if no record matches, the first record of m_.fichas is
        // returned.
        for (const Ficha& f : m_.fichas)
            if (f.ficha == n)
                return f;
        return m_.fichas.front();
    }

    // Collects every business day of the month and lets the generator pick one, so commitments
    // never fall on non-business days.
    QDate randomDay(int month)
    {
        std::vector<QDate> days;
        // The loop ends as soon as addDays crosses into the next month.
        for (QDate d(y_, month, 1); d.month() == month; d = d.addDays(1))
            if (detail::isBusinessDay(d))
                days.push_back(d);
        return rng_.pick(days);
    }

    // Splits a mix such as "OR:85,GL:10,AD:5" into parts with weights [85,10,5]. It returns the
    // code of the part whose index rng_.weighted draws; for example, index 1 gives "GL".
    QString pickTpem(const char* mix)
    {
        const QStringList parts = QString::fromLatin1(mix).split(QLatin1Char(','));
        std::vector<int> weights;
        for (const QString& p : parts)
            weights.push_back(p.section(QLatin1Char(':'), 1).toInt());
        return parts[int(rng_.weighted(weights))].section(QLatin1Char(':'), 0, 0);
    }

    // Frequent suppliers are chosen more often; one registered after the
    // date is not chosen.
    int pickSupplier(SupplierKind k, const QDate& when)
    {
        // Up to eight draws from the list of this kind. A draw is accepted only if the supplier
        // was registered on or before the day.
        const std::vector<int>& v = byKind_[k];
        for (int attempt = 0; attempt < 8; ++attempt) {
            const double u = rng_.unit();
            // Squaring the draw skews toward the front of the list. With ten suppliers, u = 0.5
            // gives index 2; for a uniform u, about a third of draws fall on index 0.
            const int s = v[std::size_t(double(v.size()) * u * u)];
            if (m_.suppliers[std::size_t(s)].dtInserir <= when)
                return s;
        }
        // If no draw succeeds, the first eligible supplier in list order is used, and as a last
        // resort the first of the kind whatever its date.
        for (int s : v)
            if (m_.suppliers[std::size_t(s)].dtInserir <= when)
                return s;
        return v.front();
    }

    QString describe(const Desd& d, const Ficha& f, int month)
    {
        // Picks one text with an index from between(0, size - 1), then substitutes the unit name,
        // month name and year.
        QString t = QString::fromUtf8(d.textos[std::size_t(rng_.between(0, std::int64_t(d.textos.size()) - 1))]);
        t = t.replace(QLatin1String("%1"), f.nomeUnidade)
                .replace(QLatin1String("%2"), QString::fromUtf8(kMonths[month - 1]))
                .replace(QLatin1String("%3"), QString::number(y_));
        // Texts typed with a semicolon or a line break, as users do.
        const double u = rng_.unit();
        // u below 0.01 appends a semicolon clause, u in [0.01, 0.015) appends a CRLF line, and the
        // rest is left unchanged.
        if (u < 0.01)
            t += QStringLiteral("; CONFORME NOTA FISCAL Nº ") + QString::number(rng_.between(100, 99999));
        else if (u < 0.015)
            t += QStringLiteral("\r\nCONFORME SOLICITAÇÃO DA %1").arg(f.nomeUnidade);
        return t;
    }

    int addCommitment(Commitment c)
    {
        // The returned index is valid only until numberCommitments reorders the vector; every
        // index stored before that must be remapped there.
        c.seq = ++seq_;
        m_.commitments.push_back(std::move(c));
        return int(m_.commitments.size()) - 1;
    }

    // annuls is the index of the liquidation being annulled, or -1. A non-positive value builds an
    // annulment row without an invoice number.
    int addLiquidation(int commitment, const QDate& date, std::int64_t value, int annuls = -1)
    {
        const Commitment& c = m_.commitments[std::size_t(commitment)];
        Liquidation l;
        l.commitment = commitment;
        l.datae = date;
        l.vadem = value;
        l.annuls = annuls;
        l.codper = c.empresa == 1 ? 2 : 5;   // the liquidating officers of the authoriser periods
        if (value > 0) {
            l.nota = QString::number(rng_.between(1000, 999999));
            l.historico = QStringLiteral("LIQUIDAÇÃO CONFORME NOTA FISCAL Nº ") + l.nota;
        } else {
            l.historico = QStringLiteral("ANULAÇÃO DE LIQUIDAÇÃO - DOCUMENTO FISCAL CANCELADO");
        }
        l.seq = ++seq_;
        m_.liquidations.push_back(l);
        return int(m_.liquidations.size()) - 1;
    }

    // Planned payments outside the quarter or with nothing to pay are dropped here and never
    // become orders.
    void pay(int commitment, int liquidation, const QDate& date, std::int64_t gross, bool payroll, bool keep = false)
    {
        if (date > end_ || gross <= 0)
            return;
        PendingPayment p;
        p.commitment = commitment;
        p.liquidation = liquidation;
        p.date = date;
        p.gross = gross;
        p.payroll = payroll;
        p.keep = keep;
        p.seq = ++seq_;
        pending_.push_back(p);
    }

    // Copies the referenced commitment, so the derived row keeps its ficha, creditor,
    // classification and procurement data. Only the reference, date, kind, value and text change.
    // seq and the numbers are assigned later by addCommitment and numberCommitments.
    Commitment movement(int ref, const QDate& date, const char* tpem, std::int64_t value, const QString& produ)
    {
        Commitment c = m_.commitments[std::size_t(ref)];
        c.ref = ref;
        c.datae = date;
        c.tpem = QString::fromLatin1(tpem);
        c.vadem = value;
        c.produ = produ;
        c.reforco = false;
        return c;
    }

    // ------------------------------------------------------ commitments

    void commitMonth(int empresa, int month)
    {
        // Monthly volume split between the entities. With escala 1 the total is 1000: entity 2
        // gets 60 and entity 1 gets 940.
        const int total = 1000 * escala_;
        const int count = empresa == 2 ? total * 6 / 100 : total - total * 6 / 100;
        int made = 0;
        std::vector<int> fichas, weights;
        for (const Ficha& f : m_.fichas) {
            // Only records marked extra "N" produce commitments.
            if (f.empresa != empresa || f.extra != QLatin1String("N"))
                continue;
            // Payroll records get exactly one commitment each and count towards the month's quota;
            // the remaining quota is filled with ordinary commitments by weight.
            if (f.payroll) {
                payrollCommitment(f, month);
                ++made;
            } else {
                fichas.push_back(f.ficha);
                weights.push_back(f.weight);
            }
        }
        // If the payroll rows alone reach the quota, no ordinary commitments are made for that
        // entity in that month.
        for (; made < count; ++made)
            ordinaryCommitment(ficha(fichas[rng_.weighted(weights)]), month);
    }

    void fillFrom(Commitment& c, const Ficha& f)
    {
        c.ficha = f.ficha;
        c.empresa = f.empresa;
        c.categoria = f.categoria;
        c.grupo = f.grupo;
        c.modalidade = f.modalidade;
        c.elemento = f.elemento;
    }

    // Builds one monthly GL commitment, liquidates it and plans its payment with payroll set, so
    // its order later gets payroll withholdings and type-6 documents only.
    void payrollCommitment(const Ficha& f, int month)
    {
        Commitment c;
        fillFrom(c, f);
        // Dated from the second day of the month, moved by nextBusinessDay.
        c.datae = nextBusinessDay(QDate(y_, month, 1).addDays(1));
        c.tpem = QStringLiteral("GL");
        const std::int64_t variation = 1000 + rng_.between(-15, 30);   // per mil
        // The monthly amount varies between -1.5% and +3%. For example, mensal 100000 with
        // variation 1012 gives 101200.
        c.vadem = f.mensal * variation / 1000;
        const QString mes = QString::fromUtf8(kMonths[month - 1]) + QLatin1Char('/') + QString::number(y_);
        QDate liq, payDay;
        if (f.elemento == QLatin1String("11")) {
            c.desdobro = QStringLiteral("01");
            // The creditor is the first supplier of the matching kind, so every payroll commitment
            // of an element shares one creditor.
            c.codif = m_.suppliers[std::size_t(byKind_[SupplierKind::Folha].front())].codif;
            c.produ = QStringLiteral("FOLHA DE PAGAMENTO DOS SERVIDORES DA %1 - COMPETÊNCIA %2").arg(f.nomeUnidade, mes);
            // Salaries are liquidated from three days before the month's last business day and
            // paid one business day later.
            liq = nextBusinessDay(lastBusinessDay(y_, month).addDays(-3));
            payDay = addBusinessDays(liq, 1);
        } else if (f.elemento == QLatin1String("13")) {
            c.desdobro = QStringLiteral("02");
            c.codif = m_.suppliers[std::size_t(byKind_[SupplierKind::Inss].front())].codif;
            c.produ = QStringLiteral("CONTRIBUIÇÃO PATRONAL AO INSS SOBRE A FOLHA DA %1 - COMPETÊNCIA %2").arg(f.nomeUnidade, mes);
            liq = lastBusinessDay(y_, month);
            // The employer contribution is paid near the 20th of the next month; for March this
            // falls after end_, and pay() drops it.
            payDay = nextBusinessDay(QDate(y_, month, 1).addMonths(1).addDays(19));
        } else {
            c.desdobro = QStringLiteral("00");
            c.codif = m_.suppliers[std::size_t(byKind_[SupplierKind::Banco].front())].codif;
            c.produ = QStringLiteral("AMORTIZAÇÃO DE FINANCIAMENTO JUNTO AO BANCO DE DESENVOLVIMENTO - PARCELA DE %1").arg(mes);
            liq = nextBusinessDay(QDate(y_, month, 10));
            payDay = liq;
        }
        // The dotted classification, for example "3.3.90.11.01".
        c.catec = QStringList{c.categoria, c.grupo, c.modalidade, c.elemento, c.desdobro}.join(QLatin1Char('.'));
        const int ci = addCommitment(c);
        const int li = addLiquidation(ci, liq, c.vadem);
        pay(ci, li, payDay, c.vadem, true);
    }

    // The first contract of the supplier that belongs to the same entity, is in force on the
    // commitment date and passes its own 70% draw is used. Its process, found by numlic, supplies
    // the procurement fields. If no process matches, the contract is still set.
    void procurement(Commitment& c, const Supplier& s, SupplierKind kind)
    {
        // A contract of the supplier in force, or a dispensation for small purchases.
        for (int k : contractsOf_[s.codif]) {
            const Contract& ct = m_.contracts[std::size_t(k)];
            if (ct.empresa == c.empresa && ct.dtini <= c.datae && c.datae <= ct.dtven && rng_.chance(0.7)) {
                c.contrato = ct.codigo;
                for (const Process& p : m_.processes)
                    if (p.numlic == ct.numlic) {
                        applyProcess(c, p);
                        break;
                    }
                return;
            }
        }
        // Only these creditor kinds may fall back to a dispensation process.
        const bool goods = kind == SupplierKind::Papelaria || kind == SupplierKind::Alimentos ||
                           kind == SupplierKind::Construcao || kind == SupplierKind::Oficina ||
                           kind == SupplierKind::Informatica || kind == SupplierKind::Moveis ||
                           kind == SupplierKind::Posto || kind == SupplierKind::Farma;
        // A goods purchase up to 800000, half of the time, borrows a dispensation process of the
        // same entity dated on or before the commitment.
        if (goods && c.vadem <= 800000 && rng_.chance(0.5)) {
            std::vector<int> options;
            for (std::size_t i = 0; i < m_.processes.size(); ++i) {
                const Process& p = m_.processes[i];
                if (p.empresa == c.empresa && p.licit.contains(QLatin1String("DISPENSA")) && p.datae <= c.datae)
                    options.push_back(int(i));
            }
            if (!options.empty())
                applyProcess(c, m_.processes[std::size_t(rng_.pick(options))]);
        }
    }

    // Copies the modality and process number. The legal basis follows the modality text, and
    // numlic is copied only for the two non-competitive modalities.
    static void applyProcess(Commitment& c, const Process& p)
    {
        c.licit = p.licit;
        c.proclic = p.proclic;
        if (p.licit.contains(QLatin1String("INEXIGIBILIDADE"))) {
            c.fundlegal = QStringLiteral("INEXIGIBILIDADE (ART. 25)");
            c.numlic = p.numlic;
        } else if (p.licit.contains(QLatin1String("DISPENSA"))) {
            c.fundlegal = QStringLiteral("DISPENSA");
            c.numlic = p.numlic;
        } else {
            // Competitive processes are linked by their number only.
            c.fundlegal = QStringLiteral("LICITAÇÃO");
        }
    }

    // Picks a sub-element by weight, then the kind of commitment from its mix, then the date, and
    // only then the creditor, because pickSupplier needs the date.
    void ordinaryCommitment(const Ficha& f, int month)
    {
        const std::vector<Desd>& options = subElements(f);
        std::vector<int> weights;
        for (const Desd& d : options)
            weights.push_back(d.weight);
        const Desd& d = options[rng_.weighted(weights)];

        Commitment c;
        fillFrom(c, f);
        c.desdobro = QString::fromLatin1(d.desd);
        // Daily allowances always use sub-element 14, whatever the chosen entry says.
        if (f.elemento == QLatin1String("14"))
            c.desdobro = QStringLiteral("14");
        c.catec = QStringList{c.categoria, c.grupo, c.modalidade, c.elemento, c.desdobro}.join(QLatin1Char('.'));
        c.datae = randomDay(month);
        c.tpem = pickTpem(d.tpem);
        // An AD commitment goes to an employee, gets a fixed advance text and skips procurement.
        const SupplierKind kind = c.tpem == QLatin1String("AD") ? SupplierKind::Servidor : d.kind;
        const Supplier& s = m_.suppliers[std::size_t(pickSupplier(kind, c.datae))];
        c.codif = s.codif;
        c.vadem = rng_.amount(d.lo, d.hi);
        c.produ = c.tpem == QLatin1String("AD")
                      ? QStringLiteral("ADIANTAMENTO PARA DESPESAS DE PEQUENO VULTO DA %1").arg(f.nomeUnidade)
                      : describe(d, f, month);
        if (c.tpem != QLatin1String("AD"))
            procurement(c, s, kind);
        lifecycle(addCommitment(c));
    }

    // What happens to a commitment in the rest of the quarter.
    void lifecycle(int ci)
    {
        // Taken by value because addCommitment may reallocate m_.commitments, which would leave a
        // reference dangling.
        const Commitment c = m_.commitments[std::size_t(ci)];
        const bool ordinary = c.tpem == QLatin1String("OR") || c.tpem == QLatin1String("AD");
        std::int64_t total = c.vadem;

        // Only GL and ES commitments are reinforced, 10% of the time. The date is 1–8 business
        // days later in 70% of cases, otherwise 10–40. The value is 10–40% of the original.
        if (!ordinary && rng_.chance(0.10)) {
            const QDate when = addBusinessDays(c.datae, int(rng_.chance(0.7) ? rng_.between(1, 8) : rng_.between(10, 40)));
            if (when <= end_) {
                std::int64_t value = c.vadem * rng_.between(10, 40) / 100;
                if (!zeroReinforcement_) {   // once: a reinforcement typed without its value
                    zeroReinforcement_ = true;
                    value = 0;
                }
                Commitment r = movement(ci, when, "RF", value, QStringLiteral("REFORÇO DE EMPENHO - ") + c.produ.left(200));
                r.reforco = true;
                addCommitment(r);
                // total includes the reinforcement, so later liquidations may exceed the original
                // value.
                total += value;
            }
        }

        // OR and AD commitments are liquidated at once for the whole remaining balance.
        if (ordinary) {
            QDate from = c.datae;
            std::int64_t left = total;
            // A 3.5% chance of an early annulment. In 30% of cases it is whole and ends the
            // lifecycle. Otherwise 20–60% is annulled: with 10000, a 40% annulment books -4000 and
            // leaves 6000 to liquidate from the annulment date.
            if (rng_.chance(0.035)) {
                const QDate when = addBusinessDays(c.datae, int(rng_.between(1, 10)));
                if (when <= end_) {
                    const bool whole = rng_.chance(0.3);
                    const std::int64_t value = whole ? left : left * rng_.between(20, 60) / 100;
                    addCommitment(movement(ci, when, "AN", -value,
                                           whole ? QStringLiteral("ANULAÇÃO TOTAL DO EMPENHO - DESPESA NÃO REALIZADA")
                                                 : QStringLiteral("ANULAÇÃO PARCIAL DO EMPENHO - SALDO NÃO UTILIZADO")));
                    left -= value;
                    from = when;
                    if (whole)
                        return;
                }
            }
            if (!rng_.chance(0.93))
                return;
            // 93% of the rest are liquidated 0–12 business days after the commitment or its
            // partial annulment.
            const QDate liq = addBusinessDays(from, int(rng_.between(0, 12)));
            if (liq > end_)
                return;
            const int li = addLiquidation(ci, liq, left);
            // 2% of liquidations are annulled, and such a commitment then takes no direct payment
            // here.
            if (rng_.chance(0.02)) {
                liquidationAnnulment(ci, li, liq, left);
                return;
            }
            if (!rng_.chance(0.9))
                return;
            const QDate payDay = addBusinessDays(liq, int(rng_.between(0, 8)));
            // Paid commitments are annulled with their liquidation only in 0.6% of cases; keep
            // stops their order from being annulled too.
            const bool annulLater = rng_.chance(0.006);
            pay(ci, li, payDay, left, false, annulLater);
            if (annulLater) {
                // The service was not rendered: the liquidated (and paid)
                // commitment is annulled with its liquidation.
                const QDate when = addBusinessDays(std::max(liq, payDay), int(rng_.between(1, 6)));
                if (when <= end_) {
                    const int da = addCommitment(movement(
                        ci, when, "DA", -left, QStringLiteral("ANULAÇÃO DE EMPENHO LIQUIDADO - SERVIÇO NÃO PRESTADO")));
                    // The annulling liquidation belongs to the DA row and points at the paid
                    // liquidation through annuls.
                    addLiquidation(da, when, -left, li);
                    daRows_.push_back(da);
                }
            }
            return;
        }

        // Estimated and global commitments are liquidated in parts.
        const int parts = int(rng_.between(1, 3));
        const int cadence = c.tpem == QLatin1String("GL") ? 30 : 20;
        QDate last;
        std::int64_t liquidated = 0;
        // GL uses a fixed share per part: total 9000 with divisor 4 gives 2250, so three parts
        // liquidate 6750. ES draws 15–35% of the total for each part.
        const std::int64_t share = c.tpem == QLatin1String("GL") ? total / int(rng_.between(3, 6)) : 0;
        for (int i = 0; i < parts; ++i) {
            const QDate liq = addBusinessDays(c.datae.addDays(cadence * i), int(rng_.between(0, 10)));
            if (liq > end_)
                break;
            const std::int64_t value = share ? share : total * rng_.between(15, 35) / 100;
            // Stops before the liquidated sum would exceed the total.
            if (value <= 0 || liquidated + value > total)
                break;
            const int li = addLiquidation(ci, liq, value);
            liquidated += value;
            last = liq;
            if (rng_.chance(0.02)) {
                // An annulled part still counts in liquidated, and the loop goes on to the next
                // part.
                liquidationAnnulment(ci, li, liq, value);
                continue;
            }
            if (rng_.chance(0.9))
                pay(ci, li, addBusinessDays(liq, int(rng_.between(0, 8))), value, false);
        }
        // 15% of ES commitments annul 10–50% of what was not liquidated. With total 10000 and 6000
        // liquidated, 25% gives -1000.
        if (c.tpem == QLatin1String("ES") && last.isValid() && rng_.chance(0.15)) {
            const QDate when = addBusinessDays(last, int(rng_.between(1, 15)));
            if (when <= end_ && total > liquidated)
                addCommitment(movement(ci, when, "AN", -((total - liquidated) * rng_.between(10, 50) / 100),
                                       QStringLiteral("ANULAÇÃO DE SALDO DO EMPENHO ESTIMATIVO")));
        }
    }

    // Annuls a liquidation 1–7 business days later, either wholly (60%) or by half. In the half
    // case, 90% of the time the other half is paid against the original liquidation.
    void liquidationAnnulment(int ci, int li, const QDate& liq, std::int64_t value)
    {
        const QDate when = addBusinessDays(liq, int(rng_.between(1, 7)));
        if (when > end_)
            return;
        const bool whole = rng_.chance(0.6);
        // Integer halving: a value of 1001 annuls 500 and leaves 501 to pay.
        const std::int64_t annulled = whole ? value : value / 2;
        addLiquidation(ci, when, -annulled, li);
        if (!whole && rng_.chance(0.9))
            pay(ci, li, addBusinessDays(when, int(rng_.between(0, 5))), value - annulled, false);
    }

    // ------------------------------------------------------------ numbers

    void numberCommitments()
    {
        // On a single day, originals come before reinforcements, then annulments, then DA rows;
        // seq breaks any remaining tie.
        auto rank = [](const Commitment& c) {
            if (c.tpem == QLatin1String("RF"))
                return 1;
            if (c.tpem == QLatin1String("AN"))
                return 2;
            if (c.tpem == QLatin1String("DA"))
                return 3;
            return 0;
        };
        const std::size_t n = m_.commitments.size();
        std::vector<int> order(n);
        for (std::size_t i = 0; i < n; ++i)
            order[i] = int(i);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const Commitment& x = m_.commitments[std::size_t(a)];
            const Commitment& y = m_.commitments[std::size_t(b)];
            return std::make_tuple(x.datae.toJulianDay(), rank(x), x.seq) < std::make_tuple(y.datae.toJulianDay(), rank(y), y.seq);
        });
        std::vector<int> newIndex(n);
        std::vector<Commitment> sorted;
        sorted.reserve(n);
        // NEMPG counts per entity, while PKEMP runs over both entities together.
        std::map<int, int> nempg;
        for (std::size_t i = 0; i < n; ++i) {
            // newIndex maps an old index to its new position and must be complete before any
            // stored index is rewritten.
            newIndex[std::size_t(order[i])] = int(i);
            Commitment c = m_.commitments[std::size_t(order[i])];
            c.pkemp = int(i) + 1;
            c.nempg = ++nempg[c.empresa];
            sorted.push_back(std::move(c));
        }
        // References are rewritten in a second pass because a row may point at one sorted after
        // it.
        for (Commitment& c : sorted)
            if (c.ref >= 0)
                c.ref = newIndex[std::size_t(c.ref)];
        m_.commitments = std::move(sorted);
        // Every index kept outside the vector is remapped. Liquidation order itself is untouched.
        for (Liquidation& l : m_.liquidations)
            l.commitment = newIndex[std::size_t(l.commitment)];
        for (PendingPayment& p : pending_)
            p.commitment = newIndex[std::size_t(p.commitment)];
        for (int& d : daRows_)
            d = newIndex[std::size_t(d)];
    }

    // Numbers the liquidations of each commitment in date and seq order without moving them, so
    // annuls and the pending liquidation indices stay valid.
    void numberLiquidations()
    {
        std::vector<int> order(m_.liquidations.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const Liquidation& x = m_.liquidations[std::size_t(a)];
            const Liquidation& y = m_.liquidations[std::size_t(b)];
            return std::make_tuple(x.datae.toJulianDay(), x.seq) < std::make_tuple(y.datae.toJulianDay(), y.seq);
        });
        std::map<int, int> next;
        for (int i : order) {
            Liquidation& l = m_.liquidations[std::size_t(i)];
            // Counted per commitment, and a DA row's liquidation belongs to the DA row, so it gets
            // NUMSUB 1 there.
            l.numsub = ++next[l.commitment];
        }
        for (Liquidation& l : m_.liquidations)
            if (l.annuls >= 0)
                l.numsuba = m_.liquidations[std::size_t(l.annuls)].numsub;
    }

    // ----------------------------------------------------------- payments

    struct Doc { int conta = 0, tipo = 0; QString cheqn; };
    // One commitment's share of an order, with its payment NUMSUB, the NUMSUB of the liquidation
    // it pays, and the account that pays it.
    struct Item { int commitment = -1, numsub = 0, numliq = 0, conta = 0, ficha = 0; std::int64_t gross = 0; bool keep = false; };
    // Everything needed to mirror an order when it is annulled: its items, its split rows and the
    // net sent through each document.
    struct Paid {
        int ordpg = 0, empresa = 0;
        QDate date;
        std::vector<Item> items;
        std::vector<Apportionment> rows;   // every part of the order, mirrored by its annulment
        std::vector<std::pair<Doc, std::int64_t>> docs;
        bool payroll = false;
    };

    // The bank account of the record's source, or the entity's ordinary one;
    // never an account opened after the day.
    int payAccount(int empresa, const Ficha& f, const QDate& day) const
    {
        // The first fonCodigo "00" account seen is kept, but the loop goes on, so a later account
        // of the record's own source still wins.
        const Account* fallback = nullptr;
        for (const Account& a : m_.accounts) {
            if (a.empresa != empresa || a.balco.startsWith(QLatin1String("3111")) || a.balco.startsWith(QLatin1String("3114")) ||
                a.dtlan > day)
                continue;
            if (a.fonCodigo == QLatin1String("00") && !fallback)
                fallback = &a;
            if (f.fonGrupo && a.fonGrupo == f.fonGrupo && a.fonCodigo == f.fonCodigo)
                return a.conta;
        }
        return fallback->conta;
    }

    // Returns pairs of a withholding position (Retencao) and an amount in per mil of gross. For
    // example, payroll element 11 on 1000000 gives INSS 90000, IRRF 55000, pension 8000 and loan
    // 35000. Entity 1 adds a union share of 4000, for 192000 in all.
    std::vector<std::pair<int, std::int64_t>> withholdings(const Commitment& c, std::int64_t gross, bool payroll)
    {
        std::vector<std::pair<int, std::int64_t>> w;
        auto pct = [&](int kind, int perMil) { w.push_back({kind, gross * perMil / 1000}); };
        if (payroll && c.elemento == QLatin1String("11")) {
            pct(Inss, 90);
            pct(Irrf, 55);
            pct(Pensao, 8);
            pct(Consignado, 35);
            if (c.empresa == 1)
                pct(Sindical, 4);
        } else if (c.elemento == QLatin1String("36") && c.desdobro == QLatin1String("06")) {
            pct(Inss, 110);
            if (gross > 200000)
                pct(Irrf, 75);
            pct(Issqn, 50);
        } else if (c.elemento == QLatin1String("36")) {
            if (gross > 190000)
                pct(Irrf, 75);
        } else if (c.elemento == QLatin1String("39") && c.desdobro != QLatin1String("43") &&
                   c.desdobro != QLatin1String("58")) {
            if (rng_.chance(0.4))
                pct(Issqn, 30);
            if (rng_.chance(0.2))
                pct(Irrf, 15);
            if (c.desdobro == QLatin1String("16") && rng_.chance(0.3))
                pct(Inss, 110);
        }
        return w;
    }

    // Type 2 gives 850000 + conta*1000 + the account's counter; account 3's third cheque is
    // 853003. Type 6 gives a padded global counter such as "00000001". Type 5 gives "DEB000001"
    // and so on. Other types return an empty number.
    QString documentNumber(int tipo, int conta)
    {
        switch (tipo) {
        case 2: return QString::number(850000 + conta * 1000 + ++cheques_[conta]);
        case 6: return QString::number(++transfers_).rightJustified(8, QLatin1Char('0'));
        case 5: return QStringLiteral("DEB") + QString::number(++debits_).rightJustified(6, QLatin1Char('0'));
        default: return {};
        }
    }
    std::map<int, int> cheques_;
    int transfers_ = 0, debits_ = 0;

    // One treasury entry. historico is cut to 200 characters, seq orders same-day entries, and
    // NLANC is assigned in finish.
    void ledger(int conta, const QDate& d, std::int64_t debit, std::int64_t credit, int ficha, int ordpg,
                const QString& cheqn, const QString& historico)
    {
        LedgerEntry e;
        e.conta = conta;
        e.dtlan = d;
        e.debit = debit;
        e.credi = credit;
        e.ficha = ficha;
        e.ordpg = ordpg;
        e.cheqn = cheqn;
        e.historico = historico.left(200);
        e.seq = ++seq_;
        m_.ledger.push_back(e);
    }

    void payments()
    {
        // Payments due on one day to one creditor go out in orders of up to
        // five commitments; annulments of orders are dealt with on their day.
        using Key = std::tuple<qint64, int, int, QString>;   // day, kind (0 pay, 1 annul), entity, creditor
        std::map<Key, std::vector<int>> due;
        // Pending payments are grouped by day, entity and creditor, so one order never mixes
        // creditors.
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            const PendingPayment& p = pending_[i];
            const Commitment& c = m_.commitments[std::size_t(p.commitment)];
            due[Key{p.date.toJulianDay(), 0, c.empresa, c.codif}].push_back(int(i));
        }
        std::vector<Paid> paid;
        // Payment NUMSUB counter per commitment, shared by payments and order annulments so their
        // numbers never repeat.
        std::map<int, int> nextSub;   // commitment -> last NUMSUB of DESSUB
        int ordpg = 0, rateio = 0;

        // Annulment keys inserted during the loop are at least one business day later. std::map
        // keeps iterators valid, so the loop reaches them further on.
        for (auto it = due.begin(); it != due.end(); ++it) {
            const auto& [day, kind, empresa, codif] = it->first;
            if (kind == 1) {
                for (int k : it->second)
                    annulOrder(paid[std::size_t(k)], QDate::fromJulianDay(day), ++ordpg, rateio, nextSub);
                continue;
            }
            std::vector<int> list = it->second;
            // Within a group, earlier-planned payments come first. Twelve payments become orders
            // of 5, 5 and 2.
            std::sort(list.begin(), list.end(), [&](int a, int b) { return pending_[std::size_t(a)].seq < pending_[std::size_t(b)].seq; });
            for (std::size_t from = 0; from < list.size(); from += 5) {
                Paid o;
                o.ordpg = ++ordpg;
                o.empresa = empresa;
                o.date = QDate::fromJulianDay(day);
                for (std::size_t k = from; k < std::min(list.size(), from + 5); ++k) {
                    const PendingPayment& p = pending_[std::size_t(list[k])];
                    const Commitment& c = m_.commitments[std::size_t(p.commitment)];
                    Item item;
                    item.commitment = p.commitment;
                    item.numsub = ++nextSub[p.commitment];
                    item.numliq = m_.liquidations[std::size_t(p.liquidation)].numsub;
                    item.gross = p.gross;
                    item.ficha = c.ficha;
                    // The account is chosen per item, so one order may pay from several accounts.
                    item.conta = payAccount(empresa, ficha(c.ficha), o.date);
                    item.keep = p.keep;
                    o.payroll = o.payroll || p.payroll;
                    o.items.push_back(item);
                }
                writeOrder(o, rateio);
                // Only non-payroll orders with a single document and no keep item may be annulled,
                // with a 1.2% chance, 1–8 business days later inside the quarter.
                const bool annulable = !o.payroll && o.docs.size() == 1 &&
                                       std::none_of(o.items.begin(), o.items.end(), [](const Item& i) { return i.keep; });
                if (annulable && rng_.chance(0.012)) {
                    const QDate when = addBusinessDays(o.date, int(rng_.between(1, 8)));
                    if (when <= end_)
                        due[Key{when.toJulianDay(), 1, empresa, codif}].push_back(int(paid.size()));
                }
                paid.push_back(std::move(o));
            }
        }
    }

    // Writes the order, its documents, sub-payments, withholdings, split rows and ledger debits.
    // rateio is the running split-row code shared with annulOrder.
    void writeOrder(Paid& o, int& rateio)
    {
        std::int64_t total = 0;
        std::vector<int> nempg;
        for (const Item& i : o.items) {
            total += i.gross;
            nempg.push_back(m_.commitments[std::size_t(i.commitment)].nempg);
        }
        std::sort(nempg.begin(), nempg.end());
        // Distinct NEMPG numbers in ascending order for the order's text.
        nempg.erase(std::unique(nempg.begin(), nempg.end()), nempg.end());
        QStringList numbers;
        for (int n : nempg)
            numbers << QString::number(n);
        const Commitment& first = m_.commitments[std::size_t(o.items.front().commitment)];
        const Supplier* creditor = &m_.suppliers[std::size_t(supplierIndex_.at(first.codif))];

        Order order;
        order.ordpg = o.ordpg;
        order.empresa = o.empresa;
        order.datae = o.date;
        order.dtpag = o.date;
        order.valor = total;
        // The order's text is filled in only half of the time.
        if (rng_.chance(0.5))
            order.produ = QStringLiteral("PAGAMENTO DO(S) EMPENHO(S) Nº %1 - %2").arg(numbers.join(QStringLiteral(", ")),
                                                                                         creditor ? creditor->nome : QString());
        m_.orders.push_back(order);

        // Documents per bank account: one, sometimes two.
        std::map<int, std::vector<Doc>> docsOf;
        // Documents are drawn once per distinct account, by the first item that uses it;
        // non-payroll orders get two documents 12% of the time.
        for (const Item& i : o.items) {
            if (docsOf.count(i.conta))
                continue;
            std::vector<Doc>& docs = docsOf[i.conta];
            const int n = !o.payroll && rng_.chance(0.12) ? 2 : 1;
            for (int k = 0; k < n; ++k) {
                Doc d;
                d.conta = i.conta;
                // Type weights 35, 50, 10 and 5 give types 2, 6, 5 and 1; payroll always uses type
                // 6.
                d.tipo = o.payroll ? 6 : std::array<int, 4>{2, 6, 5, 1}[rng_.weighted({35, 50, 10, 5})];
                d.cheqn = documentNumber(d.tipo, d.conta);
                // Happens at most once: the first type-2 document of entity 1 in February.
                if (d.tipo == 2 && !blankCheque_ && o.empresa == 1 && o.date.month() == 2) {
                    blankCheque_ = true;   // once: a cheque issued without its number
                    d.cheqn.clear();
                }
                docs.push_back(d);
            }
        }

        // Items sharing an account add their net per document, so each document gets one ledger
        // debit.
        std::map<std::pair<int, int>, std::int64_t> perDoc;   // (account, doc index) -> net
        for (const Item& i : o.items) {
            const Commitment& c = m_.commitments[std::size_t(i.commitment)];
            SubPayment sp;
            sp.commitment = i.commitment;
            sp.numsub = i.numsub;
            sp.numliq = i.numliq;
            sp.dtpag = o.date;
            sp.vapag = i.gross;
            m_.subPayments.push_back(sp);
            m_.subOrders.push_back({o.ordpg, i.commitment, i.numsub, o.date});

            // One row of the payment split: a withholding or a part paid by one document.
            auto reparte = [&](std::int64_t valor, const QString& cheqn, int tipoDoc) {
                Apportionment a;
                a.codigo = ++rateio;
                a.ordpg = o.ordpg;
                a.commitment = i.commitment;
                a.numsub = i.numsub;
                a.empresa = o.empresa;
                a.conta = i.conta;
                a.dtlan = o.date;
                a.valor = valor;
                a.cheqn = cheqn;
                a.tipoDoc = tipoDoc;
                m_.apportionments.push_back(a);
                o.rows.push_back(a);
            };
            // Withholding rows are marked "DESCONTO" with document type 0, and
            // annulledCommitmentRefunds relies on that mark to skip them.
            std::int64_t net = i.gross;
            // The withholding record is the entity's first position plus the Retencao offset; for
            // example, IRRF for entity 2 is 852.
            const int base = c.empresa == 1 ? 801 : 851;
            for (const auto& [kind, value] : withholdings(c, i.gross, o.payroll)) {
                if (value <= 0)
                    continue;
                m_.withholdings.push_back({i.commitment, i.numsub, base + kind, value, o.date});
                reparte(value, QStringLiteral("DESCONTO"), 0);
                net -= value;
            }
            const std::vector<Doc>& docs = docsOf[i.conta];
            std::int64_t left = net;
            for (std::size_t k = 0; k < docs.size(); ++k) {
                // The last document takes the remainder: a net of 1001 over two documents splits
                // as 500 and 501.
                const std::int64_t part = k + 1 == docs.size() ? left : net / std::int64_t(docs.size());
                left -= part;
                reparte(part, docs[k].cheqn, docs[k].tipo);
                perDoc[{i.conta, int(k)}] += part;
            }
        }
        for (const auto& [key, value] : perDoc) {
            const Doc& d = docsOf[key.first][std::size_t(key.second)];
            o.docs.push_back({d, value});
            // The ledger line carries the first item's ficha even when the order spans several
            // records.
            ledger(d.conta, o.date, value, 0, o.items.front().ficha, o.ordpg, d.cheqn,
                   QStringLiteral("PAGAMENTO DA OP Nº %1 - %2").arg(o.ordpg).arg(creditor ? creditor->nome : QString()));
        }
    }

    // Writes a new order that reverses a paid one. Each item gets a new negative sub-payment whose
    // numsuba points at the NUMSUB it reverses. The split rows are mirrored with negated values,
    // and each document's debit is reversed in the ledger.
    void annulOrder(const Paid& o, const QDate& when, int ordpg, int& rateio, std::map<int, int>& nextSub)
    {
        Order order;
        order.ordpg = ordpg;
        order.empresa = o.empresa;
        order.datae = when;
        order.dtpag = when;
        order.produ = QStringLiteral("ANULAÇÃO DA ORDEM DE PAGAMENTO Nº %1 - PAGAMENTO EM DUPLICIDADE").arg(o.ordpg);
        std::map<std::pair<int, int>, int> numsubOf;   // (commitment, NUMSUB paid) -> NUMSUB of the annulment
        for (const Item& i : o.items) {
            // valor accumulates the negated gross of every item.
            order.valor -= i.gross;
            SubPayment sp;
            sp.commitment = i.commitment;
            sp.numsub = ++nextSub[i.commitment];
            sp.numliq = i.numliq;
            sp.numsuba = i.numsub;
            sp.dtpag = when;
            sp.vapag = -i.gross;
            m_.subPayments.push_back(sp);
            m_.subOrders.push_back({ordpg, i.commitment, sp.numsub, when});
            // Remembers the new NUMSUB so the mirrored split rows below can point at it.
            numsubOf[{i.commitment, i.numsub}] = sp.numsub;
        }
        m_.orders.push_back(order);
        for (const Apportionment& r : o.rows) {
            Apportionment a = r;
            a.codigo = ++rateio;
            a.ordpg = ordpg;
            // Withholding rows and document rows of an item both map to that item's annulment
            // NUMSUB.
            a.numsub = numsubOf[{r.commitment, r.numsub}];
            a.dtlan = when;
            a.valor = -r.valor;
            m_.apportionments.push_back(a);
        }
        for (const auto& [doc, value] : o.docs)
            ledger(doc.conta, when, -value, 0, o.items.front().ficha, ordpg, doc.cheqn,
                   QStringLiteral("ESTORNO DA OP Nº %1").arg(o.ordpg));
    }

    // A paid commitment annulled with its liquidation: the creditor gives
    // the money back to the account that paid it.
    void annulledCommitmentRefunds()
    {
        // ref is the paid commitment, already remapped. Its net paid value sums every sub-payment,
        // including reversals of annulled orders.
        for (int da : daRows_) {
            Commitment& row = m_.commitments[std::size_t(da)];
            std::int64_t paidValue = 0;
            for (const SubPayment& sp : m_.subPayments)
                if (sp.commitment == row.ref)
                    paidValue += sp.vapag;
            // Nothing is refunded when the commitment was never paid or its payment was already
            // reversed.
            if (paidValue <= 0)
                continue;
            row.vapag = -paidValue;
            row.dtpag = row.datae;
            // The refund goes to the account of the first positive document row found for the
            // commitment, as a single negative debit.
            for (const Apportionment& a : m_.apportionments)
                if (a.commitment == row.ref && a.cheqn != QLatin1String("DESCONTO") && a.valor > 0) {
                    ledger(a.conta, row.datae, -paidValue, 0, row.ficha, 0, QString(),
                           QStringLiteral("DEVOLUÇÃO DE PAGAMENTO - ANULAÇÃO DO EMPENHO Nº %1").arg(row.nempg));
                    break;
                }
        }
    }

    // ------------------------------------------------------------ revenue

    // Opening balances of the accounts opened before the year, and what each
    // account receives in a month to pay what leaves it: the prefeitura's
    // movement account also what it passes on to the education and health
    // accounts and to the chamber (their transfers, treasury.cpp). Nothing
    // is booked on an account before the day it was opened.
    void revenue()
    {
        // Negative debits from reversals and refunds lower a month's outflow.
        std::map<std::pair<int, int>, std::int64_t> outflow;   // (account, month) -> debits
        for (const LedgerEntry& e : m_.ledger)
            outflow[{e.conta, e.dtlan.month()}] += e.debit;
        // Only the movement account of entity 1 with source "00" passes money on, to entity 1's
        // "01" and "02" movement accounts and to entity 2's "00" movement account.
        auto passesOn = [](const Account& from, const Account& to) {
            const bool movement = !to.balco.startsWith(QLatin1String("3111")) && !to.balco.startsWith(QLatin1String("3114"));
            return from.empresa == 1 && from.fonCodigo == QLatin1String("00") && movement &&
                   ((to.empresa == 1 && (to.fonCodigo == QLatin1String("01") || to.fonCodigo == QLatin1String("02"))) ||
                    (to.empresa == 2 && to.fonCodigo == QLatin1String("00")));
        };

        for (const Account& a : m_.accounts) {
            const bool cash = a.balco.startsWith(QLatin1String("3111"));
            const bool investment = a.balco.startsWith(QLatin1String("3114"));
            // Each account draws an opening amount; it is booked only for accounts opened before
            // the year, but investment accounts also base their yield on it.
            const std::int64_t opening = cash ? rng_.amount(300, 2500) : investment ? rng_.amount(150000, 900000)
                                                                                     : rng_.amount(40000, 450000);
            if (a.dtlan < QDate(y_, 1, 1))
                ledger(a.conta, QDate(y_, 1, 1), 0, opening, 0, 0, QString(), QStringLiteral("SALDO DO EXERCÍCIO ANTERIOR"));
            for (int month = 1; month <= 3; ++month) {
                // Skips months that end before the account was opened.
                if (a.dtlan >= QDate(y_, month, 1).addMonths(1))
                    continue;
                // No inflow is dated before day 2 of the month or before the account's opening
                // day, each moved to a business day.
                const QDate first = std::max(nextBusinessDay(QDate(y_, month, 2)), nextBusinessDay(a.dtlan));
                // Three small receipts on random days, then their sum is debited on the month's
                // last business day.
                if (cash) {
                    std::int64_t kept = 0;
                    for (int k = 0; k < 3; ++k) {
                        const std::int64_t v = rng_.amount(20, 600);
                        kept += v;
                        ledger(a.conta, std::max(randomDay(month), first), 0, v, 0, 0, QString(),
                               QStringLiteral("RECEBIMENTO DE TAXAS DIVERSAS"));
                    }
                    ledger(a.conta, lastBusinessDay(y_, month), kept, 0, 0, 0, QString(),
                           QStringLiteral("DEPÓSITO DO NUMERÁRIO EM CONTA MOVIMENTO"));
                    continue;
                }
                if (investment) {
                    // A monthly yield of 0.55–0.85% of the opening amount: 500000 at 70 gives
                    // 3500.
                    ledger(a.conta, lastBusinessDay(y_, month), 0, opening * rng_.between(55, 85) / 10000, 0, 0, QString(),
                           QStringLiteral("RENDIMENTO DE APLICAÇÃO FINANCEIRA"));
                    continue;
                }
                // The account's own outflow, plus, for the passing account, 115% of each
                // receiver's outflow plus 800000 per receiver.
                std::int64_t out = outflow[{a.conta, month}];
                for (const Account& to : m_.accounts)
                    if (passesOn(a, to))
                        out += outflow[{to.conta, month}] * 115 / 100 + 800000;
                // Adds a 0–15% margin and a small fixed amount: an outflow of 1000000 at 110%
                // gives 1100000 plus that amount.
                const std::int64_t need = out * rng_.between(100, 115) / 100 + rng_.amount(500, 8000);
                struct Part { int day; const char* historico; int share; };
                std::vector<Part> parts;
                if (a.empresa == 2)
                    parts = {{1, "REPASSE DO DUODÉCIMO À CÂMARA MUNICIPAL", 100}};
                else if (a.fonCodigo == QLatin1String("00"))
                    parts = {{10, "FPM - 1º DECÊNDIO", 20}, {20, "FPM - 2º DECÊNDIO", 12}, {30, "FPM - 3º DECÊNDIO", 18},
                             {6, "ICMS - COTA-PARTE", 10}, {13, "ICMS - COTA-PARTE", 10}, {20, "ICMS - COTA-PARTE", 10},
                             {27, "ICMS - COTA-PARTE", 10}, {15, "ARRECADAÇÃO DE TRIBUTOS MUNICIPAIS", 10}};
                else if (a.fonCodigo == QLatin1String("01"))
                    parts = {{10, "TRANSFERÊNCIA DE 25% DOS IMPOSTOS - EDUCAÇÃO", 50}, {25, "TRANSFERÊNCIA DE 25% DOS IMPOSTOS - EDUCAÇÃO", 50}};
                else if (a.fonCodigo == QLatin1String("02"))
                    parts = {{10, "TRANSFERÊNCIA DE 15% DOS IMPOSTOS - SAÚDE", 50}, {25, "TRANSFERÊNCIA DE 15% DOS IMPOSTOS - SAÚDE", 50}};
                else if (a.fonCodigo == QLatin1String("18") || a.fonCodigo == QLatin1String("19"))
                    parts = {{8, "CRÉDITO FUNDEB", 25}, {15, "CRÉDITO FUNDEB", 25}, {22, "CRÉDITO FUNDEB", 25}, {29, "CRÉDITO FUNDEB", 25}};
                else
                    parts = {{3, "TRANSFERÊNCIA FUNDO A FUNDO / CONVÊNIO", 100}};
                // The shares of each list add up to 100, so need is spread across the month;
                // integer division may drop a remainder.
                for (const Part& p : parts) {
                    // Day 30 in February is cut to the month's last day. A business day that slips
                    // into the next month is replaced by the month's last business day, and never
                    // earlier than first.
                    const QDate d = nextBusinessDay(QDate(y_, month, std::min(p.day, QDate(y_, month, 1).daysInMonth())));
                    ledger(a.conta, std::max(d.month() == month ? d : lastBusinessDay(y_, month), first) , 0, need * p.share / 100,
                           0, 0, QString(), QString::fromUtf8(p.historico));
                }
            }
        }
    }

    // ------------------------------------------------------------- finish

    void finish()
    {
        // Paid so far on each commitment.
        for (const SubPayment& sp : m_.subPayments) {
            // Commitment indices here are the renumbered ones, so paid totals and the latest
            // payment date land on the right rows; DA rows keep what annulledCommitmentRefunds
            // set.
            Commitment& c = m_.commitments[std::size_t(sp.commitment)];
            c.vapag += sp.vapag;
            if (!c.dtpag.isValid() || sp.dtpag > c.dtpag)
                c.dtpag = sp.dtpag;
        }
        // After this sort, liquidation indices no longer match annuls or the pending payments; the
        // links that remain are NUMSUB and NUMSUBA.
        std::stable_sort(m_.liquidations.begin(), m_.liquidations.end(), [](const Liquidation& a, const Liquidation& b) {
            return std::make_tuple(a.datae.toJulianDay(), a.seq) < std::make_tuple(b.datae.toJulianDay(), b.seq);
        });
        std::stable_sort(m_.ledger.begin(), m_.ledger.end(), [](const LedgerEntry& a, const LedgerEntry& b) {
            return std::make_tuple(a.dtlan.toJulianDay(), a.seq) < std::make_tuple(b.dtlan.toJulianDay(), b.seq);
        });
        // NLANC numbers the whole ledger from 1 in date and seq order.
        for (std::size_t i = 0; i < m_.ledger.size(); ++i)
            m_.ledger[i].nlanc = int(i) + 1;
    }
};

} // namespace

namespace detail {

// Runs one Generator over the model; its counters and one-shot flags start fresh on each call, and
// everything it adds is appended to m.
void addMovements(Model& m, Rng& rng, int escala)
{
    Generator(m, rng, escala).run();
}

} // namespace detail

} // namespace sicom::demo
