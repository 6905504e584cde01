// The year's journal in the court's terms (CONDIA_TCE), its chart
// (CONPLA_TCE) and its monthly totals (CONPLA_TCE_MES), booked from the
// execution's events, for the trial balance.
//
// - The opening of the year (IE 0, 1 January): the balances of the bank and
//   cash accounts (their "SALDO DO EXERCÍCIO ANTERIOR" ledger lines) against
//   the accumulated surplus, and the commitments carried over from earlier
//   years.
// - The budget (IE 2, 2 January): each expense record's allocation and each
//   revenue record's estimate.
// - The movement (IE 4): commitments, liquidations, payments with their
//   withholdings, receipts, transfers between accounts, the chamber's
//   monthly transfer and bank fees, and the reductions of carried-over
//   commitments. The execution covers the first quarter; April to December
//   repeat its events three, six and nine months later, so that the whole
//   year moves (the journal only: the monthly files keep the quarter).
// - The closing (31 December): the results (classes 3 and 4) into the
//   accumulated surplus (IE 30, period 13), then the budget and control
//   accounts (classes 5 to 8) cleared (IE 31, period 14).
// Both entities share the journal; every event is booked in full by the
// entity of its record or account, so each entity's debits equal its
// credits. The monthly totals hold, per entity, a row for every account
// that moves or carries a balance, each month opening with the previous
// month's closing.

#include "demo/model.h"
#include "demo/writer.h"

#include <QHash>

#include <map>
#include <set>
#include <tuple>

namespace sicom::demo {

namespace {

using db::Param;
using db::Params;

struct ContaPlano {
    const char* balco;
    const char* nome;
    const char* especific;   // the breakdown type, "(14)", or none
    const char* isf;
};

// The accounts the journal moves: every breakdown type and a few without one.
const ContaPlano kPlano[] = {
    {"111110100", "CAIXA E EQUIVALENTES DE CAIXA EM MOEDA NACIONAL - CAIXA", "(16)", "F"},
    {"111111900", "BANCOS CONTA MOVIMENTO - DEMAIS CONTAS", "(17)", "F"},
    {"114110000", "APLICAÇÕES FINANCEIRAS DE LIQUIDEZ IMEDIATA", "(22)", "F"},
    {"211110100", "SALÁRIOS, REMUNERAÇÕES E BENEFÍCIOS A PAGAR", "(21)", "F"},
    {"213110100", "FORNECEDORES E CONTAS A PAGAR NACIONAIS", "(19)", "F"},
    {"218810100", "CONSIGNAÇÕES", "(15)", "F"},
    {"237110100", "SUPERÁVITS OU DÉFICITS ACUMULADOS", nullptr, "P"},
    {"311100000", "REMUNERAÇÃO A PESSOAL", nullptr, "P"},
    {"331100000", "USO DE MATERIAL DE CONSUMO", nullptr, "P"},
    {"332300000", "SERVIÇOS DE TERCEIROS - PESSOA JURÍDICA", nullptr, "P"},
    {"351200000", "TRANSFERÊNCIAS INTRAGOVERNAMENTAIS CONCEDIDAS", nullptr, "P"},
    {"411200000", "IMPOSTOS, TAXAS E TRANSFERÊNCIAS", nullptr, "P"},
    {"451200000", "TRANSFERÊNCIAS INTRAGOVERNAMENTAIS RECEBIDAS", nullptr, "P"},
    {"521110000", "PREVISÃO INICIAL DA RECEITA", "(12)", nullptr},
    {"522110000", "DOTAÇÃO ORÇAMENTÁRIA INICIAL", "(11)", nullptr},
    {"531700000", "RESTOS A PAGAR NÃO PROCESSADOS INSCRITOS", nullptr, nullptr},
    {"621100000", "RECEITA A REALIZAR", "(12)", nullptr},
    {"621200000", "RECEITA REALIZADA", "(12)", nullptr},
    {"622110000", "CRÉDITO DISPONÍVEL", "(11)", nullptr},
    {"622130100", "CRÉDITO EMPENHADO A LIQUIDAR", "(14)", nullptr},
    {"622130300", "CRÉDITO EMPENHADO LIQUIDADO A PAGAR", "(14)", nullptr},
    {"622130400", "CRÉDITO EMPENHADO LIQUIDADO PAGO", "(14)", nullptr},
    {"631100000", "RESTOS A PAGAR NÃO PROCESSADOS A LIQUIDAR", "(20)", nullptr},
    {"631900000", "RESTOS A PAGAR NÃO PROCESSADOS CANCELADOS", "(20)", nullptr},
    {"721110000", "CONTROLE DA DISPONIBILIDADE DE RECURSOS", nullptr, nullptr},
    {"821110100", "DISPONIBILIDADE POR DESTINAÇÃO DE RECURSOS", "(18)", nullptr},
    {"821130100", "DISPONIBILIDADE COMPROMETIDA POR EMPENHO", "(13)", nullptr},
};

// One journal line; empty texts are NULL.
struct Lancamento {
    int ug = 0;
    QString balco;
    QDate data;
    int ie = 4;
    std::int64_t debit = 0, credi = 0;
    QString cdcatec, codlo, funcao, subfuncao, programa, projativ;
    int fonGrupo = 0;
    QString fonCodigo, codre, ndoc, anoDoc;
    int conta = 0;
    QString fornIdent, fornTipo, anoResto;
};

class Diario {
public:
    explicit Diario(const Model& m) : m_(m), y_(m.ano)
    {
        for (std::size_t i = 0; i < m.fichas.size(); ++i)
            fichas_[m.fichas[i].ficha] = int(i);
        for (std::size_t i = 0; i < m.accounts.size(); ++i)
            contas_[m.accounts[i].conta] = int(i);
        for (std::size_t i = 0; i < m.suppliers.size(); ++i)
            fornecedores_[m.suppliers[i].codif] = int(i);
        for (std::size_t i = 0; i < m.revenueRecords.size(); ++i)
            receitas_[m.revenueRecords[i].ficha] = int(i);
        for (const Receipt& r : m.receipts)
            recebimentos_[r.ordcre].push_back(&r);
    }

    std::vector<Lancamento> monta()
    {
        abertura();
        orcamento();
        for (int k = 0; k < 4; ++k) {
            desloca_ = 3 * k;
            execucao();
            tesouraria();
        }
        encerramento();
        return agrupadas();
    }

private:
    // ------------------------------------------------------------ lines

    // A debit and a credit of the same amount (sides swapped for a negative one).
    void par(Lancamento d, const QString& contaDebito, Lancamento c, const QString& contaCredito, std::int64_t valor)
    {
        // A repeated event that would fall in the next year is left out.
        if (valor == 0 || d.data.year() != y_)
            return;
        if (valor < 0) {
            std::swap(d, c);
            valor = -valor;
            d.balco = contaCredito;
            c.balco = contaDebito;
        } else {
            d.balco = contaDebito;
            c.balco = contaCredito;
        }
        d.debit = valor;
        c.credi = valor;
        linhas_.push_back(std::move(d));
        linhas_.push_back(std::move(c));
    }

    Lancamento base(int ug, const QDate& data, int ie = 4) const
    {
        Lancamento l;
        l.ug = ug;
        l.data = ie == 4 ? data.addMonths(desloca_) : data;
        l.ie = ie;
        return l;
    }

    // The budget allocation of an expense record, with a nature.
    Lancamento dotacao(Lancamento l, const Ficha& f, const QString& catec) const
    {
        l.cdcatec = catec;
        l.codlo = f.poder + f.orgao + f.unidade;
        l.funcao = f.funcao;
        l.subfuncao = f.subfuncao;
        l.programa = f.programa;
        l.projativ = f.projativ;
        l.fonGrupo = f.fonGrupo;
        l.fonCodigo = f.fonCodigo;
        return l;
    }

    void fornecedor(Lancamento& l, const QString& codif) const
    {
        const auto it = fornecedores_.find(codif);
        if (it == fornecedores_.end())
            return;
        const Supplier& s = m_.suppliers[std::size_t(it->second)];
        l.fornIdent = s.insmf;
        l.fornTipo = s.codtip == QLatin1String("02") ? QStringLiteral("1") : s.codtip == QLatin1String("01") ? QStringLiteral("2")
                                                                                                               : QStringLiteral("3");
    }

    // A bank or cash account of the treasury: its account of the chart and its line.
    std::pair<QString, Lancamento> banco(int conta, const QDate& data, int ie = 4) const
    {
        const Account& a = m_.accounts[std::size_t(contas_.at(conta))];
        Lancamento l = base(a.empresa, data, ie);
        l.conta = a.conta;
        l.fonGrupo = a.fonGrupo;
        l.fonCodigo = a.fonCodigo;
        const QString balco = a.balco.startsWith(QLatin1String("3111"))                                 ? QStringLiteral("111110100")
                            : a.balco.startsWith(QLatin1String("3114")) || !a.tipoAplic.isEmpty() ? QStringLiteral("114110000")
                                                                                                  : QStringLiteral("111111900");
        return {balco, l};
    }

    static QString naturezaDaFicha(const Ficha& f)
    {
        return QStringList{f.categoria, f.grupo, f.modalidade, f.elemento, QStringLiteral("00")}.join(QLatin1Char('.'));
    }
    static QString catecDe(const Commitment& c)
    {
        return QStringList{c.categoria, c.grupo, c.modalidade, c.elemento, c.desdobro}.join(QLatin1Char('.'));
    }
    static bool pessoal(const Commitment& c) { return c.elemento == QLatin1String("11") || c.elemento == QLatin1String("13"); }

    // ------------------------------------------------------------ events

    void abertura()
    {
        for (const LedgerEntry& e : m_.ledger) {
            if (e.dtlan != QDate(y_, 1, 1) || e.ordcre || e.ntransf || e.ordpg || e.credi <= 0)
                continue;
            auto [conta, l] = banco(e.conta, e.dtlan, 0);
            par(l, conta, base(l.ug, e.dtlan, 0), QStringLiteral("237110100"), e.credi);
        }
        for (const CarriedOver& r : m_.carriedOver) {
            if (r.ref >= 0)
                continue;
            par(base(ugDaFicha(r.ficha), QDate(y_, 1, 1), 0), QStringLiteral("531700000"), resto(r, QDate(y_, 1, 1), 0),
                QStringLiteral("631100000"), r.vadem);
        }
    }

    int ugDaFicha(int ficha) const
    {
        const auto it = fichas_.find(ficha);
        return it == fichas_.end() ? 1 : m_.fichas[std::size_t(it->second)].empresa;
    }

    Lancamento resto(const CarriedOver& r, const QDate& data, int ie) const
    {
        Lancamento l = base(ugDaFicha(r.ficha), data, ie);
        const QStringList cfpro = r.cfproAnt.split(QLatin1Char('.'));
        l.cdcatec = r.catecAnt;
        l.codlo = r.codloAnt;
        l.funcao = cfpro.value(0);
        l.subfuncao = cfpro.value(1);
        l.fonGrupo = 1;
        l.fonCodigo = QStringLiteral("00");
        l.ndoc = QString::number(r.nempg);
        l.anoDoc = l.anoResto = QString::number(r.anoResto);
        fornecedor(l, r.codif);
        return l;
    }

    void orcamento()
    {
        const QDate dia(y_, 1, 2);
        for (const Ficha& f : m_.fichas) {
            if (f.extra != QLatin1String("N") || f.valor <= 0 || f.categoria.isEmpty())
                continue;
            const Lancamento l = dotacao(base(f.empresa, dia, 2), f, naturezaDaFicha(f));
            par(l, QStringLiteral("522110000"), l, QStringLiteral("622110000"), f.valor);
        }
        // The estimate: a little above the year's receipts of each record.
        std::map<int, std::int64_t> arrecadado;
        for (const Receipt& r : m_.receipts)
            arrecadado[r.ficha] += r.varec;
        for (const auto& [ficha, total] : arrecadado) {
            const RevenueRecord& rr = m_.revenueRecords[std::size_t(receitas_.at(ficha))];
            Lancamento l = base(rr.empresa, dia, 2);
            l.codre = rr.codre;
            l.fonGrupo = rr.fonte / 100;
            l.fonCodigo = QString::number(rr.fonte % 100).rightJustified(2, QLatin1Char('0'));
            par(l, QStringLiteral("521110000"), l, QStringLiteral("621100000"), total * 4 * 105 / 100);
        }
    }

    // A line of a commitment's document: its allocation, nature, number and supplier.
    Lancamento documento(const Commitment& c, const Commitment& doc, const QDate& data) const
    {
        const Ficha& f = m_.fichas[std::size_t(fichas_.at(c.ficha))];
        Lancamento l = dotacao(base(f.empresa, data), f, catecDe(c));
        l.ndoc = QString::number(doc.nempg);
        l.anoDoc = QString::number(y_);
        fornecedor(l, c.codif);
        return l;
    }

    void execucao()
    {
        const auto& cs = m_.commitments;
        for (const Commitment& c : cs) {
            const Ficha& f = m_.fichas[std::size_t(fichas_.at(c.ficha))];
            const Lancamento disponivel = dotacao(base(f.empresa, c.datae), f, naturezaDaFicha(f));
            const Lancamento empenhado = documento(c, c.ref >= 0 ? cs[std::size_t(c.ref)] : c, c.datae);
            par(disponivel, QStringLiteral("622110000"), empenhado, QStringLiteral("622130100"), c.vadem);
            par(disponivel, QStringLiteral("821110100"), disponivel, QStringLiteral("821130100"), c.vadem);
        }
        for (const Liquidation& q : m_.liquidations) {
            const Commitment& c = cs[std::size_t(q.commitment)];
            const Lancamento l = documento(c, c, q.datae);
            par(l, QStringLiteral("622130100"), l, QStringLiteral("622130300"), q.vadem);
            const QString vpd = pessoal(c) ? QStringLiteral("311100000")
                              : c.elemento == QLatin1String("30") ? QStringLiteral("331100000") : QStringLiteral("332300000");
            par(base(l.ug, q.datae), vpd, credor(l), passivo(c), q.vadem);
        }
        for (const Apportionment& a : m_.apportionments) {
            const Commitment& c = cs[std::size_t(a.commitment)];
            const Lancamento l = documento(c, c, a.dtlan);
            par(l, QStringLiteral("622130300"), l, QStringLiteral("622130400"), a.valor);
            auto [conta, b] = banco(a.conta, a.dtlan);
            b.ug = l.ug;
            par(credor(l), passivo(c), b, conta, a.valor);
        }
        for (const Withholding& h : m_.withholdings) {
            const Commitment& c = cs[std::size_t(h.commitment)];
            const Lancamento l = documento(c, c, h.data);
            Lancamento consignacao = base(l.ug, h.data);
            consignacao.fonGrupo = l.fonGrupo;
            consignacao.fonCodigo = l.fonCodigo;
            par(credor(l), passivo(c), consignacao, QStringLiteral("218810100"), h.valor);
        }
        for (const CarriedOver& r : m_.carriedOver)
            if (r.ref >= 0)
                par(resto(r, r.datae, 4), QStringLiteral("631100000"), resto(r, r.datae, 4), QStringLiteral("631900000"), -r.vadem);
    }

    // The line of a liability to a supplier: who, and the source of resources.
    static Lancamento credor(const Lancamento& l)
    {
        Lancamento c;
        c.ug = l.ug;
        c.data = l.data;
        c.ie = l.ie;
        c.fonGrupo = l.fonGrupo;
        c.fonCodigo = l.fonCodigo;
        c.fornIdent = l.fornIdent;
        c.fornTipo = l.fornTipo;
        return c;
    }

    static QString passivo(const Commitment& c)
    {
        return pessoal(c) ? QStringLiteral("211110100") : QStringLiteral("213110100");
    }

    void tesouraria()
    {
        std::set<int> ordensLancadas;
        for (const LedgerEntry& e : m_.ledger) {
            if (e.dtlan == QDate(y_, 1, 1) || e.ntransf || e.ordpg)
                continue;   // openings, transfers and payments are booked from their records
            auto [conta, b] = banco(e.conta, e.dtlan);
            Lancamento outra = base(b.ug, e.dtlan);
            if (e.ordcre) {
                const auto it = recebimentos_.find(e.ordcre);
                if (it == recebimentos_.end()) {
                    // A transfer from another entity.
                    par(b, conta, outra, QStringLiteral("451200000"), e.credi - e.debit);
                    continue;
                }
                par(b, conta, outra, QStringLiteral("411200000"), e.credi - e.debit);
                // The budget side once per order, receipt by receipt: an
                // order can hold several receipts on one or several lines.
                if (!ordensLancadas.insert(e.ordcre).second)
                    continue;
                for (const Receipt* r : it->second) {
                    const RevenueRecord& rr = m_.revenueRecords[std::size_t(receitas_.at(r->ficha))];
                    Lancamento receita = outra;
                    receita.codre = rr.codre;
                    receita.fonGrupo = rr.fonte / 100;
                    receita.fonCodigo = QString::number(rr.fonte % 100).rightJustified(2, QLatin1Char('0'));
                    par(receita, QStringLiteral("621100000"), receita, QStringLiteral("621200000"), r->varec);
                    par(receita, QStringLiteral("721110000"), receita, QStringLiteral("821110100"), r->varec);
                }
            } else if (e.debit > 0) {
                const bool tarifa = e.historico.startsWith(QLatin1String("TARIFA"));
                par(outra, tarifa ? QStringLiteral("332300000") : QStringLiteral("351200000"), b, conta, e.debit);
            } else if (e.credi != 0) {
                par(b, conta, outra, QStringLiteral("411200000"), e.credi);
            }
        }
        for (const Transfer& t : m_.transfers) {
            auto [destino, d] = banco(t.destino, t.dtlan);
            auto [origem, o] = banco(t.origem, t.dtlan);
            if (d.ug == o.ug) {
                par(d, destino, o, origem, t.valor);
            } else {
                par(d, destino, base(d.ug, t.dtlan), QStringLiteral("451200000"), t.valor);
                par(base(o.ug, t.dtlan), QStringLiteral("351200000"), o, origem, t.valor);
            }
        }
    }

    // Each balance of the results, then of the budget and control accounts,
    // moved out by a line of the same breakdown.
    void encerramento()
    {
        const QDate dia(y_, 12, 31);
        auto saldos = [&](const char* classes) {
            std::map<std::tuple<int, QString, QString>, std::pair<Lancamento, std::int64_t>> s;
            for (const Lancamento& l : linhas_) {
                if (!QByteArray(classes).contains(l.balco.at(0).toLatin1()))
                    continue;
                const QString chave = QStringList{l.cdcatec, l.codlo, l.funcao, l.subfuncao, l.programa, l.projativ,
                                                  QString::number(l.fonGrupo), l.fonCodigo, l.codre, l.ndoc, l.anoDoc,
                                                  QString::number(l.conta), l.fornIdent, l.anoResto}
                                          .join(QChar(u'\x1f'));
                auto& [modelo, saldo] = s[{l.ug, l.balco, chave}];
                modelo = l;
                saldo += l.debit - l.credi;
            }
            return s;
        };
        std::map<int, std::int64_t> resultado;
        for (auto& [k, v] : saldos("34")) {
            auto& [l, saldo] = v;
            if (saldo == 0)
                continue;
            l.data = dia;
            l.ie = 30;
            l.debit = saldo < 0 ? -saldo : 0;
            l.credi = saldo > 0 ? saldo : 0;
            resultado[l.ug] += saldo;
            linhas_.push_back(l);
        }
        for (const auto& [ug, saldo] : resultado) {
            // The net result: a surplus (a credit balance of the results) credits the account.
            Lancamento l = base(ug, dia, 30);
            l.balco = QStringLiteral("237110100");
            l.debit = saldo > 0 ? saldo : 0;
            l.credi = saldo < 0 ? -saldo : 0;
            linhas_.push_back(l);
        }
        for (auto& [k, v] : saldos("5678")) {
            auto& [l, saldo] = v;
            if (saldo == 0)
                continue;
            l.data = dia;
            l.ie = 31;
            l.debit = saldo < 0 ? -saldo : 0;
            l.credi = saldo > 0 ? saldo : 0;
            linhas_.push_back(l);
        }
    }

    // Lines of one day that differ only in their amounts become one, as a
    // journal summarised by day would give them.
    std::vector<Lancamento> agrupadas() const
    {
        QHash<QString, qsizetype> indice;
        std::vector<Lancamento> out;
        out.reserve(linhas_.size());
        for (const Lancamento& l : linhas_) {
            const QString chave = QStringList{QString::number(l.ug), l.balco, l.data.toString(Qt::ISODate), QString::number(l.ie),
                                              l.cdcatec, l.codlo, l.funcao, l.subfuncao, l.programa, l.projativ,
                                              QString::number(l.fonGrupo), l.fonCodigo, l.codre, l.ndoc, l.anoDoc,
                                              QString::number(l.conta), l.fornIdent, l.fornTipo, l.anoResto}
                                      .join(QChar(u'\x1f'));
            const auto it = indice.constFind(chave);
            if (it == indice.constEnd()) {
                indice.insert(chave, qsizetype(out.size()));
                out.push_back(l);
            } else {
                out[std::size_t(*it)].debit += l.debit;
                out[std::size_t(*it)].credi += l.credi;
            }
        }
        return out;
    }

    const Model& m_;
    int y_;
    int desloca_ = 0;   // months added to the quarter's dates
    std::map<int, int> fichas_, contas_, receitas_;
    std::map<QString, int> fornecedores_;
    std::map<int, std::vector<const Receipt*>> recebimentos_;   // the receipts of each order
    std::vector<Lancamento> linhas_;
};

QString mesDaLinha(const Lancamento& l)
{
    if (l.ie <= 1)
        return QStringLiteral("00");
    if (l.ie >= 31)
        return QStringLiteral("14");
    if (l.ie >= 30)
        return QStringLiteral("13");
    return QStringLiteral("%1").arg(l.data.month(), 2, 10, QLatin1Char('0'));
}

struct TotalMes {
    QString balco;
    int ug = 0;
    QString mes;
    std::int64_t inicial = 0, debito = 0, credito = 0, final = 0;
};

// The monthly totals of each entity's accounts, chained from '00' to '14'.
std::vector<TotalMes> totais(const std::vector<Lancamento>& linhas)
{
    std::map<std::tuple<int, QString, QString>, std::pair<std::int64_t, std::int64_t>> mov;
    for (const Lancamento& l : linhas) {
        auto& [d, c] = mov[{l.ug, l.balco, mesDaLinha(l)}];
        d += l.debit;
        c += l.credi;
    }
    std::map<std::pair<int, QString>, bool> contas;
    for (const auto& [k, v] : mov)
        contas[{std::get<0>(k), std::get<1>(k)}] = true;
    std::vector<TotalMes> out;
    for (const auto& [conta, _] : contas) {
        std::int64_t saldo = 0;
        for (int m = 0; m <= 14; ++m) {
            const QString mes = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
            const auto it = mov.find({conta.first, conta.second, mes});
            const std::int64_t d = it == mov.end() ? 0 : it->second.first, c = it == mov.end() ? 0 : it->second.second;
            if (saldo == 0 && d == 0 && c == 0)
                continue;
            out.push_back({conta.second, conta.first, mes, saldo, d, c, saldo + d - c});
            saldo += d - c;
        }
    }
    return out;
}

} // namespace

void writeJournal(Writer& w, const Model& m)
{
    w.insert(QStringLiteral("CONPLA_TCE"), cols("BALCO,NOME,ESPECIFIC,TIPO,IDENTIFICADOR_SUP_FINAN"), kPlano,
             [](const ContaPlano& c) -> Params {
                 return {c.balco, QString::fromUtf8(c.nome), c.especific ? Param(c.especific) : Param(), "A",
                         c.isf ? Param(c.isf) : Param()};
             });
    // The units' codes at the court: organ, "0" and unit.
    w.execute(QStringLiteral("UPDATE TABUNIDADE SET CODTCE = ORGAO || '0' || UNIDADE WHERE CODTCE IS NULL"));

    const std::vector<Lancamento> linhas = Diario(m).monta();
    w.insert(QStringLiteral("CONDIA_TCE"),
             cols("UG,BALCO,DATAE,IE,DEBIT,CREDI,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,FONGRUPO,FONCODIGO,"
                  "CODRE,NDOC,ANO_DOC,CONTA,FORN_IDENT,FORN_TIPO,ANO_RESTO"),
             linhas, [](const Lancamento& l) -> Params {
                 return {l.ug, l.balco, l.data, l.ie, money(l.debit), money(l.credi), text(l.cdcatec), text(l.codlo), text(l.funcao),
                         text(l.subfuncao), text(l.programa), text(l.projativ), key(l.fonGrupo), text(l.fonCodigo), text(l.codre),
                         text(l.ndoc), text(l.anoDoc), key(l.conta), text(l.fornIdent), text(l.fornTipo), text(l.anoResto)};
             });
    w.insert(QStringLiteral("CONPLA_TCE_MES"), cols("BALCO,UG,MES,SALDO_INICIAL,DEBIT,CREDI,SALDO_FINAL"), totais(linhas),
             [](const TotalMes& t) -> Params {
                 return {t.balco, t.ug, t.mes, money(t.inicial), money(t.debito), money(t.credito), money(t.final)};
             });
}

} // namespace sicom::demo
