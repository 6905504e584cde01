// The treasury of the quarter, completed on the ledger once the revenue is
// booked (receitas.cpp has put every revenue line in a receipt order with
// its receipts): the receipt orders themselves, the transfers between the
// accounts of an entity, the chamber's monthly transfer from the prefeitura,
// bank fees and a payment in cash. It numbers the ledger, the receipt
// orders, the receipts and the transfers again in date order.
//
// What it creates (every amount is also a ledger line of its account):
//
// - Two bank accounts of the prefeitura opened in earlier years, each with
//   its opening balance on 1 January: the automatic investment of the
//   ordinary movement account, a second internal account under the same
//   court code (its yields each month's last business day are receipts of
//   the revenue '1325.01.00'), and a dormant agreement account that only
//   has its opening balance.
// - Receipt orders (ORDCRE): one per order of the ledger's receipts (an
//   order can have several lines), of the receiving account's entity, with
//   the day and history of its first line.
// - Transfers (TRANSFERENCIA, a debit on the origin and a credit on the
//   destination, both with its NTRANSF): the education (25%) and health
//   (15%) shares leaving the prefeitura's movement account twice a month;
//   each entity's cash deposited in its movement account on the month's
//   last business day; money withdrawn for a payment in cash in February.
// - The chamber's monthly transfer from the prefeitura: a receipt order of
//   the chamber with TRANSFENTIDADE 1 and no receipt on its credit, and on
//   the same day a debit of the same amount and history on the prefeitura's
//   movement account (no order, no transfer, no document).
// - Bank fees: a debit on each movement account on the month's first
//   business day ("TARIFA BANCÁRIA"), with no order, transfer or document.
// - One payment order of February paid in cash: its only part and its
//   ledger debit move to the prefeitura's cash, without document number.
// - In March a receipt in the prefeitura's cash of a revenue of source 102,
//   which no cash account carries (CAIXA books it under the cash's own
//   source, with a warning).

#include "demo/model.h"
#include "demo/writer.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace sicom::demo {

namespace {

using detail::lastBusinessDay;
using detail::nextBusinessDay;

// The accounts the treasury refers to by number (registers.cpp).
enum Conta { Caixa = 1, Movimento = 2, ConvenioConta = 12, AplicacaoAutomatica = 14, Encerrada = 15, MovimentoCamara = 102 };

const char* const kMeses[] = {"JANEIRO", "FEVEREIRO", "MARÇO"};

class Treasury {
public:
    explicit Treasury(Model& m) : m_(m), rng_(20150102u), y_(m.ano)
    {
        for (const LedgerEntry& e : m_.ledger)
            ordcre_ = std::max(ordcre_, e.ordcre);
        for (const Account& a : m_.accounts)
            empresa_[a.conta] = a.empresa;
    }

    void run()
    {
        addAccounts();
        transfers();
        cashPayment();
        for (int mes = 1; mes <= 3; ++mes) {
            fee(Movimento, mes);
            fee(MovimentoCamara, mes);
        }
        uncarriedSource();
        number();
    }

private:
    Model& m_;
    Rng rng_;
    int y_;
    int ordcre_ = 0, ntransf_ = 0;
    std::map<int, int> empresa_;        // account -> entity
    std::set<int> fromEntity_;          // receipt orders of a transfer from another entity
    std::vector<LedgerEntry> added_;    // new lines, joined to the ledger when it is numbered

    QString mesAno(int mes) const { return QString::fromUtf8(kMeses[mes - 1]) + QLatin1Char('/') + QString::number(y_); }

    // A new ledger line placed after `seq`'s lines of the day.
    LedgerEntry& line(int conta, const QDate& d, std::int64_t debit, std::int64_t credit, const QString& historico, int seq)
    {
        LedgerEntry e;
        e.conta = conta;
        e.dtlan = d;
        e.debit = debit;
        e.credi = credit;
        e.historico = historico.left(200);
        e.seq = seq;
        added_.push_back(e);
        return added_.back();
    }

    int record(int empresa, const QString& codre, int fonte) const
    {
        for (const RevenueRecord& r : m_.revenueRecords)
            if (r.empresa == empresa && r.codre == codre && r.fonte == fonte)
                return r.ficha;
        return 0;
    }

    // A receipt and its ledger credit; the order is numbered with the others.
    void receipt(int conta, const QDate& d, int ficha, std::int64_t valor, const QString& historico)
    {
        LedgerEntry& e = line(conta, d, 0, valor, historico, 1 << 29);
        e.ordcre = ++ordcre_;
        m_.receipts.push_back({0, e.ordcre, ficha, 0, conta, d, valor});
    }

    // ---------------------------------------------------------- accounts

    void addAccounts()
    {
        int tce = 0;
        const Account* movimento = nullptr;
        const Account* convenio = nullptr;
        for (const Account& a : m_.accounts) {
            tce = std::max(tce, a.codigoTce.toInt());
            if (a.conta == Movimento)
                movimento = &a;
            if (a.conta == ConvenioConta)
                convenio = &a;
        }
        Account automatica = *movimento;
        automatica.conta = AplicacaoAutomatica;
        automatica.nome = QStringLiteral("BANCO DO BRASIL - MOVIMENTO (APLICAÇÃO AUTOMÁTICA)");
        automatica.balco = QStringLiteral("311220113");
        automatica.dtlan = QDate(2012, 3, 5);

        Account encerrada = *convenio;
        encerrada.conta = Encerrada;
        encerrada.nome = QStringLiteral("CAIXA ECONÔMICA - CONVÊNIO QUADRA POLIESPORTIVA");
        encerrada.balco = QStringLiteral("311220114");
        encerrada.agenciaXml = QStringLiteral("0541");
        encerrada.dvAgencia = QStringLiteral("3");
        encerrada.agencia = encerrada.agenciaXml + QLatin1Char('-') + encerrada.dvAgencia;
        encerrada.contaXml = QStringLiteral("60417");
        encerrada.dvConta = QStringLiteral("2");
        encerrada.codigoTce = QString::number(tce + 1);
        encerrada.dtlan = QDate(2011, 8, 22);

        m_.accounts.push_back(automatica);
        m_.accounts.push_back(encerrada);
        empresa_[AplicacaoAutomatica] = empresa_[Encerrada] = 1;

        const QString saldo = QStringLiteral("SALDO DO EXERCÍCIO ANTERIOR");
        const std::int64_t aplicado = rng_.amount(150000, 900000);
        line(AplicacaoAutomatica, QDate(y_, 1, 1), 0, aplicado, saldo, 0);
        line(Encerrada, QDate(y_, 1, 1), 0, 1843217, saldo, 0);
        const int rendimentos = record(1, QStringLiteral("1325.01.00"), 100);
        for (int mes = 1; mes <= 3; ++mes)
            receipt(AplicacaoAutomatica, lastBusinessDay(y_, mes), rendimentos, aplicado * rng_.between(55, 85) / 10000,
                    QStringLiteral("RENDIMENTO DE APLICAÇÃO FINANCEIRA - ") + mesAno(mes));
    }

    // ---------------------------------------------------------- transfers

    // The other side of the ledger's transfer lines: the shares of education
    // and health leave the movement account, the cash goes into it, and what
    // the chamber receives leaves the prefeitura.
    void transfers()
    {
        for (LedgerEntry& e : m_.ledger) {
            if (e.ordcre || e.ordpg || e.ficha)
                continue;
            const QString& h = e.historico;
            if (e.credi > 0 && empresa_[e.conta] == 1 && h.startsWith(QStringLiteral("TRANSFERÊNCIA DE "))) {
                e.ntransf = transfer(Movimento, e.conta, e.dtlan, e.credi, h);
                line(Movimento, e.dtlan, e.credi, 0, h, e.seq).ntransf = e.ntransf;
            } else if (e.debit > 0 && h.startsWith(QStringLiteral("DEPÓSITO DO NUMERÁRIO"))) {
                const int destino = empresa_[e.conta] == 1 ? Movimento : MovimentoCamara;
                e.ntransf = transfer(e.conta, destino, e.dtlan, e.debit, h);
                line(destino, e.dtlan, 0, e.debit, h, e.seq).ntransf = e.ntransf;
            } else if (e.credi > 0 && empresa_[e.conta] == 2 && h.startsWith(QStringLiteral("REPASSE DO DUODÉCIMO"))) {
                e.historico = h + QStringLiteral(" - ") + mesAno(e.dtlan.month());
                e.ordcre = ++ordcre_;
                fromEntity_.insert(e.ordcre);
                line(Movimento, e.dtlan, e.credi, 0, e.historico, e.seq);
            }
        }
    }

    // A transfer between two accounts; gives its number (its ledger lines
    // carry it).
    int transfer(int origem, int destino, const QDate& d, std::int64_t valor, const QString& historico)
    {
        m_.transfers.push_back({++ntransf_, origem, destino, d, valor, historico});
        return ntransf_;
    }

    // ---------------------------------------------------------- payments

    void fee(int conta, int mes)
    {
        line(conta, nextBusinessDay(QDate(y_, mes, 2)), rng_.between(3500, 9800), 0,
             QStringLiteral("TARIFA BANCÁRIA - PACOTE DE SERVIÇOS - ") + mesAno(mes), 0);
    }

    // A small payment order of February paid in cash, with money withdrawn
    // from the movement account for it on the same day.
    void cashPayment()
    {
        const QDate saque = nextBusinessDay(QDate(y_, 2, 10));
        for (const Order& o : m_.orders) {
            if (o.empresa != 1 || o.valor <= 0 || o.valor > 150000 || o.datae.month() != 2 || o.datae < saque)
                continue;
            std::vector<Apportionment*> partes;
            for (Apportionment& a : m_.apportionments)
                if (a.ordpg == o.ordpg)
                    partes.push_back(&a);
            if (partes.size() != 1 || partes[0]->cheqn == QLatin1String("DESCONTO"))
                continue;
            Apportionment& parte = *partes[0];
            const bool anulada = std::any_of(m_.subPayments.begin(), m_.subPayments.end(), [&](const SubPayment& s) {
                return s.commitment == parte.commitment && s.numsuba == parte.numsub;
            });
            const bool devolvida = std::any_of(m_.commitments.begin(), m_.commitments.end(), [&](const Commitment& c) {
                return c.ref == parte.commitment && c.tpem == QLatin1String("DA");
            });
            if (anulada || devolvida)
                continue;
            int seq = 0;
            for (LedgerEntry& e : m_.ledger)
                if (e.ordpg == o.ordpg) {
                    e.conta = Caixa;
                    e.cheqn.clear();
                    seq = e.seq;
                }
            parte.conta = Caixa;
            parte.cheqn.clear();
            parte.tipoDoc = 0;
            const QString historico = QStringLiteral("SAQUE PARA PAGAMENTO EM ESPÉCIE");
            const std::int64_t valor = (o.valor / 10000 + 2) * 10000;
            const int n = transfer(Movimento, Caixa, o.datae, valor, historico);
            line(Movimento, o.datae, valor, 0, historico, seq - 1).ntransf = n;
            line(Caixa, o.datae, 0, valor, historico, seq - 1).ntransf = n;
            return;
        }
    }

    // A reimbursement to health received in cash: its revenue record is of
    // source 102, which the cash does not carry.
    void uncarriedSource()
    {
        const QString codre = QStringLiteral("1922.99.00");
        m_.revenueCodes.push_back({codre, QStringLiteral("OUTRAS RESTITUIÇÕES")});
        std::sort(m_.revenueCodes.begin(), m_.revenueCodes.end(),
                  [](const RevenueCode& a, const RevenueCode& b) { return a.codre < b.codre; });
        RevenueRecord r;
        r.ficha = int(m_.revenueRecords.size()) + 1;
        r.empresa = 1;
        r.codre = codre;
        r.codTce = QStringLiteral("19229900");
        r.fonte = 102;
        m_.revenueRecords.push_back(r);
        receipt(Caixa, nextBusinessDay(QDate(y_, 3, 18)), r.ficha, 15000,
                QStringLiteral("RESSARCIMENTO DE DESPESAS COM TRATAMENTO FORA DO DOMICÍLIO"));
    }

    // ---------------------------------------------------------- numbers

    // The ledger in date order, then receipt orders, receipts and transfers
    // numbered in the order of their ledger lines.
    void number()
    {
        m_.ledger.insert(m_.ledger.end(), added_.begin(), added_.end());
        std::stable_sort(m_.ledger.begin(), m_.ledger.end(), [](const LedgerEntry& a, const LedgerEntry& b) {
            return std::make_tuple(a.dtlan.toJulianDay(), a.seq) < std::make_tuple(b.dtlan.toJulianDay(), b.seq);
        });
        std::map<int, int> ordem, transf;
        for (std::size_t i = 0; i < m_.ledger.size(); ++i) {
            LedgerEntry& e = m_.ledger[i];
            e.nlanc = int(i) + 1;
            if (e.ordcre) {
                const auto [n, nova] = ordem.emplace(e.ordcre, int(ordem.size()) + 1);
                if (nova)
                    m_.receiptOrders.push_back(
                        {n->second, empresa_[e.conta], fromEntity_.count(e.ordcre) ? 1 : 0, e.dtlan, e.historico});
                e.ordcre = n->second;
            }
            if (e.ntransf)
                e.ntransf = transf.emplace(e.ntransf, int(transf.size()) + 1).first->second;
        }
        for (Receipt& r : m_.receipts)
            r.ordcre = ordem.at(r.ordcre);
        std::stable_sort(m_.receipts.begin(), m_.receipts.end(), [](const Receipt& a, const Receipt& b) { return a.ordcre < b.ordcre; });
        for (std::size_t i = 0; i < m_.receipts.size(); ++i)
            m_.receipts[i].codigo = int(i) + 1;
        for (Transfer& t : m_.transfers)
            t.ntransf = transf.at(t.ntransf);
        std::sort(m_.transfers.begin(), m_.transfers.end(), [](const Transfer& a, const Transfer& b) { return a.ntransf < b.ntransf; });
    }
};

} // namespace

namespace detail {

void addTreasury(Model& m)
{
    Treasury(m).run();
}

} // namespace detail

void writeTreasury(Writer& w, const Model& m)
{
    w.insert(QStringLiteral("ORDCRE"), cols("ORDCRE,EMPRESA,DTLAN,TRANSFENTIDADE,HISTORICO"), m.receiptOrders,
             [](const ReceiptOrder& o) -> db::Params { return {o.ordcre, o.empresa, o.dtlan, key(o.transfEntidade), o.historico}; });
    w.insert(QStringLiteral("TRANSFERENCIA"), cols("NTRANSF,CONTAORIGEM,CONTADESTINO,VALOR,DTLAN,HISTORICO"), m.transfers,
             [](const Transfer& t) -> db::Params { return {t.ntransf, t.origem, t.destino, money(t.valor), t.dtlan, t.historico}; });
}

} // namespace sicom::demo
