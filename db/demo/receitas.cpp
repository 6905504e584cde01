// The budget revenue of the quarter: the entities' revenue codes and
// records, the receipts and the updates of the revenue estimate.
//
// The receipts are the revenue lines of the treasury ledger (movements.cpp
// books them on each account): every such line becomes a receipt order of
// the revenue that account receives, and the ledger line carries its number
// (ORDCAI.ORDCRE), so that the bank statements, the cash and the revenue
// files tell one story. Some orders hold several receipts, as they do in a
// municipality's books:
// - a transfer from which the education fund (FUNDEB) takes its share is
//   the gross amount and the negative deduction, whose sum is what reached
//   the bank: the FPM in one order with two ledger lines, the ICMS in two
//   orders;
// - the municipal taxes of a month, one line of the ledger, are spread over
//   the days before it, one receipt per tax document paid (escala x 300 a
//   month); the documents of the month's first day go in one order and one
//   ledger line;
// - in February the first yield of an investment comes in one ledger line
//   with the bank's refund of a fee, two receipts of one order.
// In February a few duplicate payments are given back (reversals).

#include "demo/model.h"
#include "demo/writer.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace sicom::demo {

namespace {

using db::Params;
using detail::addBusinessDays;
using detail::isBusinessDay;
using detail::lastBusinessDay;
using detail::nextBusinessDay;

// The entity's revenue codes: the first ten characters are the court's
// nature ('1113.05.00'), thirteen for a deduction ('9517.21.01.02'); the
// court code is the nature's digits, with the deduction's two in front
// (once typed with its dots). The deductions of the FPM and the ICMS carry
// the court's identifier 95 and the entity's own 97.
struct CodeDef {
    int empresa;
    const char* codre;
    const char* nome;                // nullptr: the code was registered without a name
    const char* codTce;
    std::vector<int> fontes;         // one record per source of funds
    const char* deduz = nullptr;     // a deduction: the code of the revenue it reduces
};

const CodeDef kCodes[] = {
    {1, "1112.02.00", "IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA - IPTU", "11120200", {100}},
    {1, "1112.08.00", "IMPOSTO SOBRE TRANSMISSÃO \"INTER VIVOS\" DE BENS IMÓVEIS - ITBI", "11120800", {100}},
    // One court code, two codes of the entity.
    {1, "1113.05.00.01", "ISSQN - PRESTADORES ESTABELECIDOS NO MUNICÍPIO", "11130500", {100}},
    // Its court code typed with the dots of the court's table.
    {1, "1113.05.00.02", "ISSQN - RETIDO NA FONTE PELO MUNICÍPIO", "1113.05.00", {100}},
    {1, "1121.25.00", "TAXA DE LICENÇA PARA LOCALIZAÇÃO E FUNCIONAMENTO", "11212500", {100}},
    {1, "1122.90.00", "OUTRAS TAXAS PELA PRESTAÇÃO DE SERVIÇOS", "11229000", {100}},
    {1, "1325.01.00", "REMUNERAÇÃO DE DEPÓSITOS BANCÁRIOS DE RECURSOS NÃO VINCULADOS", "13250100", {100}},
    {1, "1721.01.02", "COTA-PARTE DO FUNDO DE PARTICIPAÇÃO DOS MUNICÍPIOS - FPM", "17210102", {100}},
    {1, "1721.33.10", "TRANSFERÊNCIAS DO SUS - BLOCO DA ATENÇÃO BÁSICA", "17213310", {148}},
    {1, "1721.33.20", "TRANSFERÊNCIAS DO SUS - BLOCO DA MÉDIA E ALTA COMPLEXIDADE", "17213320", {149}},
    {1, "1721.34.00", "TRANSFERÊNCIAS DE RECURSOS DO FUNDO NACIONAL DE ASSISTÊNCIA SOCIAL - FNAS", "17213400", {129}},
    {1, "1721.35.03", "TRANSFERÊNCIAS DO FNDE - PROGRAMA NACIONAL DE ALIMENTAÇÃO ESCOLAR - PNAE", "17213503", {122}},
    {1, "1722.01.01", "COTA-PARTE DO ICMS", "17220101", {100}},
    // The education fund's transfer arrives in two accounts, one per source.
    {1, "1724.01.00", "TRANSFERÊNCIAS DE RECURSOS DO FUNDEB", "17240100", {118, 119}},
    {1, "1990.99.00", nullptr, "19909900", {100}},
    {1, "2421.99.00", "OUTRAS TRANSFERÊNCIAS DA UNIÃO PARA INVESTIMENTOS EM SAÚDE", "24219900", {155}},
    {1, "2471.99.00", "OUTRAS TRANSFERÊNCIAS DE CONVÊNIOS DO ESTADO", "24719900", {124}},
    {1, "9517.21.01.02", "DEDUÇÃO DE RECEITA PARA FORMAÇÃO DO FUNDEB - FPM", "9517210102", {100}, "1721.01.02"},
    {1, "9717.22.01.01", "DEDUÇÃO DE RECEITA PARA FORMAÇÃO DO FUNDEB - ICMS", "9717220101", {100}, "1722.01.01"},
    // The chamber's own: its investments and the copies it charges for.
    {2, "1325.01.00", "REMUNERAÇÃO DE DEPÓSITOS BANCÁRIOS DE RECURSOS NÃO VINCULADOS", "13250100", {100}},
    {2, "1699.00.00", "OUTRAS RECEITAS DE SERVIÇOS", "16990000", {100}},
    // A code of the chamber registered without a name, under the court code
    // of the prefeitura's IPTU: the IPTU keeps its name.
    {2, "1112.02.90", nullptr, "11120200", {100}},
};

// Codes of the table without a record of their own: the nature both ISSQN
// codes detail.
const CodeDef kSynthetic[] = {
    {1, "1113.05.00", "IMPOSTO SOBRE SERVIÇOS DE QUALQUER NATUREZA - ISSQN", nullptr, {}},
};

// The taxes paid by document, with their weight in January, February and
// March (the IPTU falls due in March).
struct TaxDef { const char* codre; int weight[3]; const char* documento; };
const TaxDef kTaxes[] = {
    {"1112.02.00", {12, 30, 60}, "IPTU"},
    {"1112.08.00", {10, 8, 6}, "ITBI"},
    {"1113.05.00.01", {40, 30, 20}, "ISSQN"},
    {"1113.05.00.02", {12, 10, 6}, "ISSQN RETIDO"},
    {"1122.90.00", {6, 5, 4}, "TAXAS"},
    {"1990.99.00", {1, 1, 1}, "OUTRAS RECEITAS"},
};

class Revenue {
public:
    Revenue(Model& m, int escala) : m_(m), escala_(escala), y_(m.ano), rng_(20150405u) {}

    void run()
    {
        records();
        receipts();
        estimates();
    }

private:
    Model& m_;
    int escala_, y_;
    Rng rng_;
    std::map<std::pair<int, QString>, std::vector<int>> recordsOf_;   // (entity, code) -> fichas, by source
    std::map<int, const Account*> accounts_;
    std::vector<LedgerEntry> ledger_;                                 // the new ledger, in date order
    std::vector<Receipt> pending_;                                    // receipts, ORDCRE given at the end
    int document_ = 0;
    int orders_ = 0;                                                  // orders, numbered again at the end
    bool refund_ = false;                                             // the yield with a refund is booked

    void records()
    {
        std::set<QString> codes;
        auto code = [&](const CodeDef& d) {
            if (codes.insert(QString::fromUtf8(d.codre)).second)
                m_.revenueCodes.push_back({QString::fromUtf8(d.codre), d.nome ? QString::fromUtf8(d.nome) : QString()});
        };
        int ficha = 0;
        for (const CodeDef& d : kCodes) {
            code(d);
            for (int fonte : d.fontes) {
                RevenueRecord r;
                r.ficha = ++ficha;
                r.empresa = d.empresa;
                r.codre = QString::fromUtf8(d.codre);
                r.codTce = QString::fromUtf8(d.codTce);
                r.fonte = fonte;
                m_.revenueRecords.push_back(r);
                recordsOf_[{d.empresa, r.codre}].push_back(r.ficha);
            }
        }
        for (const CodeDef& d : kSynthetic)
            code(d);
        std::sort(m_.revenueCodes.begin(), m_.revenueCodes.end(),
                  [](const RevenueCode& a, const RevenueCode& b) { return a.codre < b.codre; });
        for (const Account& a : m_.accounts)
            accounts_[a.conta] = &a;
    }

    int record(int empresa, const char* codre, int fonte = 0) const
    {
        const auto it = recordsOf_.find({empresa, QString::fromUtf8(codre)});
        if (it == recordsOf_.end())
            return 0;
        for (int ficha : it->second)
            if (fonte == 0 || m_.revenueRecords[std::size_t(ficha - 1)].fonte == fonte)
                return ficha;
        return 0;
    }

    // The record of a transfer received in an account of a tied source.
    int transferRecord(const Account& a) const
    {
        const int fonte = a.fonGrupo * 100 + a.fonCodigo.toInt();
        for (const RevenueRecord& r : m_.revenueRecords)
            if (r.empresa == a.empresa && r.fonte == fonte && fonte != 100)
                return r.ficha;
        return 0;
    }

    // A receipt of a receipt order (a new order when `ordem` is 0); gives
    // the order.
    int receipt(const LedgerEntry& like, const QDate& d, int ficha, int fichaDeduz, std::int64_t valor, int ordem = 0)
    {
        Receipt r;
        r.ficha = ficha;
        r.fichaDeduz = fichaDeduz;
        r.conta = like.conta;
        r.dtlan = d;
        r.varec = valor;
        r.ordcre = ordem ? ordem : ++orders_;   // provisional until the orders are numbered
        pending_.push_back(r);
        return r.ordcre;
    }

    // A ledger line of a receipt order; `like` gives the account and the
    // place among the day's lines.
    void line(const LedgerEntry& like, const QDate& d, int ordem, std::int64_t valor, const QString& historico)
    {
        LedgerEntry e = like;
        e.dtlan = d;
        e.debit = 0;
        e.credi = valor;
        e.historico = historico.left(200);
        e.ordcre = ordem;
        ledger_.push_back(e);
    }

    // One receipt in an order of its own, with its ledger line; gives the order.
    int book(const LedgerEntry& like, const QDate& d, int ficha, int fichaDeduz, std::int64_t valor, const QString& historico,
             int ordem = 0)
    {
        ordem = receipt(like, d, ficha, fichaDeduz, valor, ordem);
        line(like, d, ordem, valor, historico);
        return ordem;
    }

    void receipts()
    {
        for (const LedgerEntry& e : m_.ledger) {
            const auto acc = accounts_.find(e.conta);
            if (e.credi <= 0 || e.ordpg || e.ficha || acc == accounts_.end()) {
                ledger_.push_back(e);
                continue;
            }
            const Account& a = *acc->second;
            const QString& h = e.historico;
            const bool cash = a.balco.startsWith(QLatin1String("3111"));
            const bool investment = a.balco.startsWith(QLatin1String("3114"));
            if (cash && h.startsWith(QLatin1String("RECEBIMENTO DE TAXAS"))) {
                const char* codre = a.empresa != 1 ? "1699.00.00" : rng_.chance(0.5) ? "1121.25.00" : "1122.90.00";
                book(e, e.dtlan, record(a.empresa, codre), 0, e.credi,
                     QStringLiteral("RECEBIMENTO NO CAIXA - DAM Nº %1/%2").arg(y_).arg(++document_, 6, 10, QLatin1Char('0')));
            } else if (investment && h.startsWith(QStringLiteral("RENDIMENTO DE APLICAÇÃO"))) {
                if (!refund_ && a.empresa == 1 && e.dtlan.month() == 2 && e.credi >= 1000) {
                    // The yield and the bank's refund of a fee, one line.
                    refund_ = true;
                    const std::int64_t tarifa = e.credi / 10;
                    const int ordem = receipt(e, e.dtlan, record(1, "1325.01.00"), 0, e.credi - tarifa);
                    receipt(e, e.dtlan, record(1, "1990.99.00"), 0, tarifa, ordem);
                    line(e, e.dtlan, ordem, e.credi, h + QStringLiteral(" E RESTITUIÇÃO DE TARIFA BANCÁRIA"));
                } else {
                    book(e, e.dtlan, record(a.empresa, "1325.01.00"), 0, e.credi, h);
                }
            } else if (h.startsWith(QLatin1String("FPM - "))) {
                withDeduction(e, record(1, "1721.01.02"), record(1, "9517.21.01.02"), true);
            } else if (h.startsWith(QLatin1String("ICMS - "))) {
                withDeduction(e, record(1, "1722.01.01"), record(1, "9717.22.01.01"), false);
            } else if (h.startsWith(QStringLiteral("ARRECADAÇÃO DE TRIBUTOS"))) {
                taxes(e);
            } else if (const int ficha = transferRecord(a); ficha && !cash && !investment &&
                       (h.startsWith(QStringLiteral("CRÉDITO FUNDEB")) || h.startsWith(QStringLiteral("TRANSFERÊNCIA FUNDO A FUNDO")))) {
                book(e, e.dtlan, ficha, 0, e.credi, h);
            } else {
                ledger_.push_back(e);
            }
        }
        reversals();

        // Keys in date order, as the product gives them while the days go by.
        std::stable_sort(ledger_.begin(), ledger_.end(), [](const LedgerEntry& a, const LedgerEntry& b) {
            return std::make_tuple(a.dtlan.toJulianDay(), a.seq) < std::make_tuple(b.dtlan.toJulianDay(), b.seq);
        });
        std::map<int, int> numero;   // provisional order -> its number in the order of the ledger
        for (std::size_t i = 0; i < ledger_.size(); ++i) {
            LedgerEntry& e = ledger_[i];
            e.nlanc = int(i) + 1;
            if (e.ordcre)
                e.ordcre = numero.emplace(e.ordcre, int(numero.size()) + 1).first->second;
        }
        for (Receipt& r : pending_)
            r.ordcre = numero.at(r.ordcre);
        std::stable_sort(pending_.begin(), pending_.end(), [](const Receipt& a, const Receipt& b) { return a.ordcre < b.ordcre; });
        for (std::size_t i = 0; i < pending_.size(); ++i)
            pending_[i].codigo = int(i) + 1;
        m_.receipts = std::move(pending_);
        m_.ledger = std::move(ledger_);
    }

    // The education fund takes a fifth of the gross transfer; what reached
    // the bank is the rest. In one order, or in one each.
    void withDeduction(const LedgerEntry& e, int ficha, int deducao, bool umaOrdem)
    {
        const std::int64_t gross = (e.credi * 5 + 2) / 4;
        const int ordem = book(e, e.dtlan, ficha, 0, gross, e.historico);
        book(e, e.dtlan, deducao, ficha, e.credi - gross, QStringLiteral("DEDUÇÃO PARA FORMAÇÃO DO FUNDEB - ") + e.historico,
             umaOrdem ? ordem : 0);
    }

    // The month's municipal taxes: one receipt per document paid, on the
    // business days up to the ledger line's date, adding up to its amount.
    void taxes(const LedgerEntry& e)
    {
        const int month = e.dtlan.month();
        std::vector<QDate> days;
        for (QDate d(y_, month, 2); d <= e.dtlan; d = d.addDays(1))
            if (isBusinessDay(d))
                days.push_back(d);
        if (days.empty())
            days.push_back(e.dtlan);
        std::vector<int> weights;
        for (const TaxDef& t : kTaxes)
            weights.push_back(t.weight[std::min(month, 3) - 1]);

        // Documents of a hundred reais or more on average, each of a centavo at least.
        const std::int64_t n = std::min<std::int64_t>(300 * std::int64_t(escala_), e.credi / 10000);
        std::vector<std::int64_t> shares;
        std::int64_t total = 0;
        for (std::int64_t i = 0; i < n; ++i) {
            shares.push_back(rng_.amount(15, 4000));
            total += shares.back();
        }
        struct Doc { QDate d; std::size_t tax; std::int64_t valor; };
        std::vector<Doc> docs;
        std::int64_t left = e.credi;
        for (std::int64_t i = 0; i < n; ++i) {
            const std::int64_t v = i + 1 == n ? left : std::max<std::int64_t>(1, e.credi * shares[std::size_t(i)] / total);
            left -= v;
            docs.push_back({days[std::size_t(rng_.between(0, std::int64_t(days.size()) - 1))], rng_.weighted(weights), v});
        }
        // The one document of the code without a name, once a month.
        if (n > 1)
            docs[0].tax = std::size(kTaxes) - 1;
        std::stable_sort(docs.begin(), docs.end(), [](const Doc& a, const Doc& b) { return a.d < b.d; });
        // The documents of the first day: one order, one line of the ledger.
        int lote = 0, documentos = 0;
        std::int64_t valorLote = 0;
        for (const Doc& d : docs) {
            const TaxDef& t = kTaxes[d.tax];
            const int ficha = record(1, t.codre);
            if (d.d == docs.front().d) {
                lote = receipt(e, d.d, ficha, 0, d.valor, lote);
                valorLote += d.valor;
                ++documentos;
                continue;
            }
            book(e, d.d, ficha, 0, d.valor,
                 QStringLiteral("ARRECADAÇÃO DE %1 - DAM Nº %2/%3")
                     .arg(QString::fromUtf8(t.documento))
                     .arg(y_)
                     .arg(++document_, 6, 10, QLatin1Char('0')));
        }
        if (lote)
            line(e, docs.front().d, lote, valorLote,
                 QStringLiteral("ARRECADAÇÃO DE TRIBUTOS - LOTE DE %1 DAM DE %2")
                     .arg(documentos)
                     .arg(docs.front().d.toString(QStringLiteral("dd/MM/yyyy"))));
    }

    // Duplicate payments of taxes given back in February: the receipt's
    // amount, negative, some business days later.
    void reversals()
    {
        const int iptu = record(1, "1112.02.00"), iss = record(1, "1113.05.00.01");
        std::vector<std::size_t> candidates;
        const QDate last = lastBusinessDay(y_, 2);
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            const Receipt& r = pending_[i];
            if ((r.ficha == iptu || r.ficha == iss) && r.dtlan.month() == 2 && r.dtlan < last && r.varec >= 5000)
                candidates.push_back(i);
        }
        std::set<std::size_t> taken;
        for (int k = 0; k < 3 * escala_ && taken.size() < candidates.size(); ++k) {
            std::size_t i = candidates[std::size_t(rng_.between(0, std::int64_t(candidates.size()) - 1))];
            if (!taken.insert(i).second)
                continue;
            const Receipt r = pending_[i];
            LedgerEntry like;
            like.conta = r.conta;
            like.seq = 1 << 30;   // after the day's other lines
            const QDate d = std::min(addBusinessDays(r.dtlan, int(rng_.between(1, 5))), last);
            book(like, d, r.ficha, 0, -r.varec,
                 QStringLiteral("ESTORNO DE RECEITA - PAGAMENTO EM DUPLICIDADE EM %1").arg(r.dtlan.toString(QStringLiteral("dd/MM/yyyy"))));
        }
    }

    // Updates of the estimate: each month a few on purpose (a new agreement,
    // the transfers re-estimated with their deductions, two codes of one
    // nature), and escala x 10 others.
    void estimates()
    {
        struct Fixed { int month, day, empresa; const char* codre; int fonte; std::int64_t reais; const char* historico; };
        const Fixed fixed[] = {
            {1, 20, 1, "2471.99.00", 124, 350000, "CONVÊNIO 1.234/2014 COM O ESTADO - PAVIMENTAÇÃO DE VIAS URBANAS"},
            {1, 20, 1, "1112.08.00", 100, -20000, "REESTIMATIVA DO ITBI"},
            {2, 10, 1, "1721.01.02", 100, 120000, "REESTIMATIVA DO FPM CONFORME STN"},
            {2, 10, 1, "9517.21.01.02", 100, 24000, "DEDUÇÃO DO FUNDEB SOBRE A REESTIMATIVA DO FPM"},
            {2, 10, 1, "1724.01.00", 118, 60000, "REESTIMATIVA DO FUNDEB 60%"},
            {2, 10, 1, "1724.01.00", 119, 40000, "REESTIMATIVA DO FUNDEB 40%"},
            {3, 16, 1, "1722.01.01", 100, -80000, "REESTIMATIVA DO ICMS CONFORME SEF/MG"},
            {3, 16, 1, "9717.22.01.01", 100, -16000, "DEDUÇÃO DO FUNDEB SOBRE A REESTIMATIVA DO ICMS"},
            {3, 16, 1, "1113.05.00.01", 100, 15000, "REESTIMATIVA DO ISSQN"},
            {3, 16, 1, "1113.05.00.02", 100, 5000, "REESTIMATIVA DO ISSQN RETIDO"},
            {3, 25, 2, "1325.01.00", 100, 2000, "REESTIMATIVA DOS RENDIMENTOS DE APLICAÇÃO FINANCEIRA"},
        };
        for (const Fixed& f : fixed)
            m_.estimateChanges.push_back({0, record(f.empresa, f.codre, f.fonte), nextBusinessDay(QDate(y_, f.month, f.day)),
                                          f.reais * 100, QString::fromUtf8(f.historico)});

        std::vector<int> ordinary;
        for (const RevenueRecord& r : m_.revenueRecords)
            if (r.empresa == 1 && !r.codre.startsWith(QLatin1Char('9')))
                ordinary.push_back(r.ficha);
        for (int month = 1; month <= 3; ++month)
            for (int k = 0; k < 10 * escala_; ++k) {
                const int ficha = rng_.pick(ordinary);
                const std::int64_t v = rng_.amount(1000, 90000) / 100 * 100;
                const QDate d = nextBusinessDay(QDate(y_, month, int(rng_.between(2, 26))));
                m_.estimateChanges.push_back({0, ficha, d, rng_.chance(0.7) ? v : -v, QStringLiteral("REESTIMATIVA DA RECEITA")});
            }
        std::stable_sort(m_.estimateChanges.begin(), m_.estimateChanges.end(),
                         [](const EstimateChange& a, const EstimateChange& b) { return a.dtlan < b.dtlan; });
        int codigo = 0;
        for (EstimateChange& c : m_.estimateChanges)
            c.codigo = ++codigo;
    }
};

Params source(int fonte)
{
    if (!fonte)
        return {db::Param(), db::Param()};
    return {fonte / 100, QStringLiteral("%1").arg(fonte % 100, 2, 10, QLatin1Char('0'))};
}

} // namespace

namespace detail {

void addRevenue(Model& m, int escala)
{
    Revenue(m, escala).run();
}

} // namespace detail

void writeRevenue(Writer& w, const Model& m)
{
    w.insert(QStringLiteral("RECTAB"), cols("CODRE,NOMRE"), m.revenueCodes,
             [](const RevenueCode& c) -> Params { return {c.codre, text(c.nomre)}; });
    w.insert(QStringLiteral("RECDIS"), cols("FICHA,EMPRESA,CODRE,COD_TCE,EXTRA,FONGRUPO,FONCODIGO"), m.revenueRecords,
             [](const RevenueRecord& r) -> Params {
                 const Params f = source(r.fonte);
                 return {r.ficha, r.empresa, r.codre, r.codTce, "N", f[0], f[1]};
             });
    w.insert(QStringLiteral("RECALP"), cols("CODIGO,FICHA,DTLAN,VALOR,HISTORICO"), m.estimateChanges,
             [](const EstimateChange& c) -> Params { return {c.codigo, c.ficha, c.dtlan, money(c.valor), c.historico}; });
    w.insert(QStringLiteral("RECEIT"), cols("CODIGO,ORDCRE,FICHA,FICHADEDUZ,CONTA,DTLAN,VAREC"), m.receipts,
             [](const Receipt& r) -> Params {
                 return {r.codigo, r.ordcre, r.ficha, key(r.fichaDeduz), r.conta, r.dtlan, money(r.varec)};
             });
}

} // namespace sicom::demo
