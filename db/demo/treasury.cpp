// The treasury of the quarter: revenue records, receipts, transfers between
// accounts and bank fees, each with its ledger lines (ORDCAI), added once the
// payments are planned and before the ledger is numbered.
//
// What it creates (every receipt and transfer is on a DESCON account of its
// entity; every amount below is also a ledger line of that account):
//
// - Two bank accounts of the prefeitura opened in earlier years: a second
//   internal account under the court code of the ordinary movement account
//   (its automatic investment, source 100), and a dormant agreement account
//   that only has its opening balance.
// - Opening balances on 1 January ("SALDO DO EXERCÍCIO ANTERIOR", a credit
//   without receipt order) of every account opened before the year. The
//   works agreement account, opened on 12 February, has none.
// - Revenue records (RECDIS, all budget revenue, EXTRA 'N'): taxes (IPTU,
//   ISSQN, fees), FPM and ICMS with their FUNDEB deductions (codes '95...'),
//   FUNDEB, PNAE, SUS, FNAS and agreement transfers, yields of investments
//   (codes '1325...', the prefeitura's and the chamber's), and other revenue
//   of source 102.
// - Receipts: one receipt order (ORDCRE) per receipt, holding one RECEIT row
//   (same account, date and amount as its ledger credit). Each month:
//   - the ordinary movement account receives taxes every business day
//     (escala receipts a day), FPM on the 10th, 20th and 30th and ICMS
//     weekly, each followed on the same day by its FUNDEB deduction: a
//     negative receipt of the deduction record whose FICHADEDUZ is the
//     revenue record it reduces (a negative ledger credit);
//   - the source accounts receive their transfers (FUNDEB weekly, PNAE,
//     SUS, FNAS, the works agreement from its opening day);
//   - investment accounts (and the FUNDEB 60% account) book their yields on
//     the last business day;
//   - the prefeitura's cash receives escala x 3 fee receipts a month, and
//     in March a receipt of source 102, which no cash account carries;
//   - in March an IPTU receipt of February is reversed (a negative receipt).
// - The chamber's monthly transfer from the prefeitura: a receipt order of
//   the chamber with TRANSFENTIDADE 1 and no RECEIT row, credited to the
//   chamber's movement account, and on the same day a debit of the same
//   amount on the prefeitura's movement account (no order, no transfer).
// - Transfers (TRANSFERENCIA, a debit on the origin and a credit on the
//   destination with its NTRANSF): the prefeitura's cash deposited in the
//   movement account on each month's last business day, money withdrawn for
//   the cash in February, the education (25%) and health (15%) shares moved
//   from the movement account twice a month, January's investments in CDB
//   (both entities), and the chamber's cash withdrawn in January and partly
//   deposited back in March.
// - Bank fees: a debit on each movement account on the month's first
//   business day ("TARIFA BANCÁRIA"), with no order, transfer or document.
// - One payment order of February, paid in cash: its only part and its
//   ledger debit move to the prefeitura's cash account, without document
//   number.
// Receipt orders and transfers are numbered in date order. Inflows are sized
// on each month's outflow, so that no account ends a month overdrawn.

#include "demo/model.h"
#include "demo/writer.h"

#include <algorithm>
#include <array>
#include <map>

namespace sicom::demo {

namespace {

using detail::addBusinessDays;
using detail::lastBusinessDay;
using detail::nextBusinessDay;

// The revenue records, in the order of their FICHA numbers.
enum Rec {
    Iptu = 1, Issqn, Taxas, Fpm, DeducaoFpm, Icms, DeducaoIcms, Fundeb60, Fundeb40, Pnae, SusPab, SusMac, SusInv,
    Fnas, Convenio, Rendimentos, RendimentosFundeb, OutrasSaude, RendimentosCamara
};
struct RecDef { int empresa; const char* codre; int fonte; };
const RecDef kRecords[] = {
    {1, "1112020000", 100}, {1, "1113050100", 100}, {1, "1121290000", 100}, {1, "1721010200", 100},
    {1, "9517210102", 100}, {1, "1722010100", 100}, {1, "9517220101", 100}, {1, "1724010000", 118},
    {1, "1724010000", 119}, {1, "1721350100", 122}, {1, "1721330100", 148}, {1, "1721330200", 149},
    {1, "2421010000", 155}, {1, "1721340000", 129}, {1, "2471010000", 124}, {1, "1325010100", 100},
    {1, "1325010200", 118}, {1, "1990990000", 102}, {2, "1325010100", 100},
};

// The prefeitura's accounts by their number (registers.cpp), and the chamber's.
enum Conta {
    Caixa = 1, Movimento = 2, Educacao = 3, Saude = 4, Fundeb60Conta = 5, Fundeb40Conta = 6, PnaeConta = 7,
    SusPabConta = 8, SusMacConta = 9, SusInvConta = 10, FnasConta = 11, ConvenioConta = 12, Cdb = 13,
    AplicacaoAutomatica = 14, Encerrada = 15,
    CaixaCamara = 101, MovimentoCamara = 102, CdbCamara = 103
};

const char* const kMeses[] = {"JANEIRO", "FEVEREIRO", "MARÇO"};

class Treasury {
public:
    Treasury(Model& m, int escala) : m_(m), rng_(20150102u), escala_(escala), y_(m.ano)
    {
        for (const LedgerEntry& e : m_.ledger) {
            seq_ = std::max(seq_, e.seq);
            if (e.dtlan.year() == y_ && e.dtlan.month() <= 3)
                saidas_[{e.conta, e.dtlan.month()}] += e.debit;
        }
    }

    void run()
    {
        addAccounts();
        for (std::size_t i = 0; i < std::size(kRecords); ++i) {
            const RecDef& d = kRecords[i];
            RevenueRecord r;
            r.ficha = int(i) + 1;
            r.empresa = d.empresa;
            r.codre = r.codTce = QString::fromLatin1(d.codre);
            r.fonGrupo = d.fonte / 100;
            r.fonCodigo = QStringLiteral("%1").arg(d.fonte % 100, 2, 10, QLatin1Char('0'));
            m_.revenueRecords.push_back(r);
        }
        openings();
        cashPayment();
        for (int mes = 1; mes <= 3; ++mes) {
            chamber(mes);
            sourceAccounts(mes);
            cash(mes);
            movement(mes);
        }
        numberInDateOrder();
    }

private:
    Model& m_;
    Rng rng_;
    int escala_, y_;
    int seq_ = 0, ordcre_ = 0, codigo_ = 0, ntransf_ = 0;
    std::map<std::pair<int, int>, std::int64_t> saidas_;   // (account, month) -> money out
    std::map<int, std::int64_t> abertura_;                 // account -> opening balance
    std::map<int, std::int64_t> iptuFevereiro_;            // IPTU receipts of February (ORDCRE -> amount)

    // ---------------------------------------------------------- helpers

    const Account& conta(int n) const
    {
        for (const Account& a : m_.accounts)
            if (a.conta == n)
                return a;
        return m_.accounts.front();
    }

    QDate primeiroDia(int mes) const { return nextBusinessDay(QDate(y_, mes, 2)); }
    // The business day on or after the day of the month, within the month.
    QDate dia(int mes, int d) const
    {
        const QDate x = nextBusinessDay(QDate(y_, mes, std::min(d, QDate(y_, mes, 1).daysInMonth())));
        return std::max(x.month() == mes ? x : lastBusinessDay(y_, mes), primeiroDia(mes));
    }
    QString mesAno(int mes) const { return QString::fromUtf8(kMeses[mes - 1]) + QLatin1Char('/') + QString::number(y_); }

    // What the account must receive in the month to pay what goes out of it.
    std::int64_t necessidade(int c, int mes)
    {
        return saidas_[{c, mes}] * rng_.between(100, 115) / 100 + rng_.amount(500, 8000);
    }

    void ledger(int c, const QDate& d, std::int64_t debit, std::int64_t credit, const QString& historico, int ordcre = 0,
                int ntransf = 0)
    {
        LedgerEntry e;
        e.conta = c;
        e.dtlan = d;
        e.debit = debit;
        e.credi = credit;
        e.ordcre = ordcre;
        e.ntransf = ntransf;
        e.historico = historico.left(200);
        e.seq = ++seq_;
        m_.ledger.push_back(e);
        if (d.year() == y_)
            saidas_[{c, d.month()}] += debit + std::max<std::int64_t>(0, -credit);
    }

    // A receipt order with its one receipt (none for a transfer from another
    // entity) and its ledger credit; gives the order's number.
    int receipt(int c, const QDate& d, int rec, std::int64_t valor, const QString& historico, int deduz = 0,
                int transfEntidade = 0)
    {
        const ReceiptOrder o{++ordcre_, conta(c).empresa, transfEntidade, d, historico};
        m_.receiptOrders.push_back(o);
        if (rec)
            m_.receipts.push_back({++codigo_, o.ordcre, rec, deduz, c, d, valor});
        ledger(c, d, 0, valor, historico, o.ordcre);
        return o.ordcre;
    }

    // A gross receipt followed by its FUNDEB deduction (20%), the net given.
    void receiptWithDeduction(const QDate& d, int rec, int deducao, std::int64_t liquido, const QString& historico)
    {
        const std::int64_t bruto = liquido * 5 / 4;
        receipt(Movimento, d, rec, bruto, historico);
        receipt(Movimento, d, deducao, -(bruto - liquido), QStringLiteral("DEDUÇÃO PARA FORMAÇÃO DO FUNDEB - ") + historico, rec);
    }

    void transfer(int origem, int destino, const QDate& d, std::int64_t valor, const QString& historico)
    {
        const Transfer t{++ntransf_, origem, destino, d, valor, historico};
        m_.transfers.push_back(t);
        ledger(origem, d, valor, 0, historico, 0, t.ntransf);
        ledger(destino, d, 0, valor, historico, 0, t.ntransf);
    }

    void fee(int c, int mes)
    {
        ledger(c, primeiroDia(mes), rng_.between(3500, 9800), 0, QStringLiteral("TARIFA BANCÁRIA - PACOTE DE SERVIÇOS - ") + mesAno(mes));
    }

    // The month's yield of an investment on its opening balance.
    void yield(int c, int mes, int rec)
    {
        receipt(c, lastBusinessDay(y_, mes), rec, abertura_[c] * rng_.between(55, 85) / 10000,
                QStringLiteral("RENDIMENTO DE APLICAÇÃO FINANCEIRA - ") + mesAno(mes));
    }

    // ---------------------------------------------------------- accounts

    void addAccounts()
    {
        int tce = 0;
        for (const Account& a : m_.accounts)
            tce = std::max(tce, a.codigoTce.toInt());
        Account automatica = conta(Movimento);
        automatica.conta = AplicacaoAutomatica;
        automatica.nome = QStringLiteral("BANCO DO BRASIL - MOVIMENTO (APLICAÇÃO AUTOMÁTICA)");
        automatica.balco = QStringLiteral("311220113");
        automatica.dtlan = QDate(2012, 3, 5);
        m_.accounts.push_back(automatica);

        Account encerrada = conta(ConvenioConta);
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
        m_.accounts.push_back(encerrada);
    }

    void openings()
    {
        for (const Account& a : m_.accounts) {
            if (a.dtlan >= QDate(y_, 1, 1))
                continue;
            const bool caixa = a.balco.startsWith(QLatin1String("3111"));
            const bool aplicacao = a.balco.startsWith(QLatin1String("3114")) || a.conta == AplicacaoAutomatica;
            const std::int64_t v = caixa ? rng_.amount(300, 2500) : aplicacao ? rng_.amount(150000, 900000)
                                 : a.conta == Encerrada ? 1843217 : rng_.amount(40000, 450000);
            abertura_[a.conta] = v;
            ledger(a.conta, QDate(y_, 1, 1), 0, v, QStringLiteral("SALDO DO EXERCÍCIO ANTERIOR"));
        }
    }

    // A small payment order of February paid in cash, with money withdrawn
    // from the movement account for it on the same day.
    void cashPayment()
    {
        const QDate saque = dia(2, 10);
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
            for (LedgerEntry& e : m_.ledger)
                if (e.ordpg == o.ordpg) {
                    saidas_[{e.conta, 2}] -= e.debit;
                    saidas_[{Caixa, 2}] += e.debit;
                    e.conta = Caixa;
                    e.cheqn.clear();
                }
            parte.conta = Caixa;
            parte.cheqn.clear();
            parte.tipoDoc = 0;
            transfer(Movimento, Caixa, o.datae, (o.valor / 10000 + 2) * 10000, QStringLiteral("SAQUE PARA PAGAMENTO EM ESPÉCIE"));
            return;
        }
    }

    // ---------------------------------------------------------- months

    void chamber(int mes)
    {
        fee(MovimentoCamara, mes);
        if (mes == 1) {
            transfer(MovimentoCamara, CdbCamara, dia(1, 8), abertura_[MovimentoCamara] * 3 / 10 / 100 * 100,
                     QStringLiteral("APLICAÇÃO FINANCEIRA EM CDB"));
            transfer(MovimentoCamara, CaixaCamara, dia(1, 12), 30000, QStringLiteral("SAQUE PARA SUPRIMENTO DO CAIXA"));
        }
        if (mes == 3)
            transfer(CaixaCamara, MovimentoCamara, dia(3, 16), 20000, QStringLiteral("DEPÓSITO DO NUMERÁRIO EM CONTA MOVIMENTO"));
        yield(CdbCamara, mes, RendimentosCamara);

        // The prefeitura's monthly transfer, on the month's first business day.
        const std::int64_t duodecimo = necessidade(MovimentoCamara, mes);
        const QString historico = QStringLiteral("REPASSE DO DUODÉCIMO À CÂMARA MUNICIPAL - ") + mesAno(mes);
        receipt(MovimentoCamara, primeiroDia(mes), 0, duodecimo, historico, 0, 1);
        ledger(Movimento, primeiroDia(mes), duodecimo, 0, historico);
    }

    void sourceAccounts(int mes)
    {
        yield(Cdb, mes, Rendimentos);
        yield(AplicacaoAutomatica, mes, Rendimentos);
        yield(Fundeb60Conta, mes, RendimentosFundeb);
        if (mes == 1)
            transfer(Movimento, Cdb, dia(1, 8), 5000000, QStringLiteral("APLICAÇÃO FINANCEIRA EM CDB"));

        for (const auto& [c, rec] : {std::pair{Fundeb60Conta, Fundeb60}, std::pair{Fundeb40Conta, Fundeb40}}) {
            const std::int64_t n = necessidade(c, mes);
            for (int d : {8, 15, 22, 29})
                receipt(c, dia(mes, d), rec, n / 4, QStringLiteral("CRÉDITO FUNDEB - ") + mesAno(mes));
        }
        struct Repasse { int conta, rec; const char* historico; };
        const Repasse repasses[] = {
            {PnaeConta, Pnae, "FNDE - PROGRAMA NACIONAL DE ALIMENTAÇÃO ESCOLAR"},
            {SusPabConta, SusPab, "FUNDO NACIONAL DE SAÚDE - ATENÇÃO BÁSICA"},
            {SusMacConta, SusMac, "FUNDO NACIONAL DE SAÚDE - MÉDIA E ALTA COMPLEXIDADE"},
            {SusInvConta, SusInv, "FUNDO NACIONAL DE SAÚDE - INVESTIMENTOS"},
            {FnasConta, Fnas, "FUNDO NACIONAL DE ASSISTÊNCIA SOCIAL - BLOCO DA PROTEÇÃO SOCIAL"},
            {ConvenioConta, Convenio, "CONVÊNIO DE PAVIMENTAÇÃO - PARCELA"},
        };
        for (const Repasse& r : repasses) {
            const QDate abertura = conta(r.conta).dtlan;
            if (abertura.year() == y_ && abertura.month() > mes)
                continue;
            const QDate d = std::max(dia(mes, 3), nextBusinessDay(abertura));
            receipt(r.conta, d, r.rec, necessidade(r.conta, mes), QString::fromUtf8(r.historico) + QStringLiteral(" - ") + mesAno(mes));
        }
        // The shares of education and health leave the movement account twice a month.
        for (const auto& [c, nome] : {std::pair{Educacao, "TRANSFERÊNCIA DE 25% DOS IMPOSTOS - EDUCAÇÃO"},
                                      std::pair{Saude, "TRANSFERÊNCIA DE 15% DOS IMPOSTOS - SAÚDE"}}) {
            const std::int64_t n = necessidade(c, mes);
            transfer(Movimento, c, dia(mes, 10), n / 2, QString::fromUtf8(nome));
            transfer(Movimento, c, dia(mes, 25), n - n / 2, QString::fromUtf8(nome));
        }
    }

    void cash(int mes)
    {
        std::int64_t recebido = 0;
        for (int k = 0; k < 3 * escala_; ++k) {
            const std::int64_t v = rng_.amount(20, 600);
            recebido += v;
            receipt(Caixa, addBusinessDays(primeiroDia(mes), int(rng_.between(0, 15))), Taxas, v,
                    QStringLiteral("RECEBIMENTO DE TAXAS DIVERSAS"));
        }
        if (mes == 3) {
            recebido += 15000;
            receipt(Caixa, dia(3, 18), OutrasSaude, 15000, QStringLiteral("RESSARCIMENTO DE DESPESAS COM TRATAMENTO FORA DO DOMICÍLIO"));
        }
        transfer(Caixa, Movimento, lastBusinessDay(y_, mes), recebido, QStringLiteral("DEPÓSITO DO NUMERÁRIO EM CONTA MOVIMENTO"));
    }

    void movement(int mes)
    {
        fee(Movimento, mes);
        if (mes == 3 && !iptuFevereiro_.empty()) {
            const std::int64_t v = iptuFevereiro_.begin()->second;
            receipt(Movimento, dia(3, 5), Iptu, -v,
                    QStringLiteral("ESTORNO DE ARRECADAÇÃO - IPTU PAGO EM DUPLICIDADE (ORDEM %1)").arg(iptuFevereiro_.begin()->first));
        }
        const std::int64_t n = necessidade(Movimento, mes);

        // Taxes every business day: a tenth of what the month needs.
        std::vector<std::pair<QDate, int>> tributos;
        std::vector<std::int64_t> pesos;
        std::int64_t soma = 0;
        for (QDate d = primeiroDia(mes); d.month() == mes; d = d.addDays(1)) {
            if (!detail::isBusinessDay(d))
                continue;
            for (int k = 0; k < escala_; ++k) {
                tributos.push_back({d, std::array{Iptu, Issqn, Issqn, Taxas}[std::size_t(rng_.between(0, 3))]});
                pesos.push_back(rng_.amount(50, 5000));
                soma += pesos.back();
            }
        }
        const std::int64_t parteTributos = n / 10;
        for (std::size_t i = 0; i < tributos.size(); ++i) {
            const std::int64_t v = std::max<std::int64_t>(100, parteTributos * pesos[i] / soma);
            const int rec = tributos[i].second;
            const QString historico = rec == Iptu ? QStringLiteral("ARRECADAÇÃO DE IPTU") : rec == Issqn
                                          ? QStringLiteral("ARRECADAÇÃO DE ISSQN") : QStringLiteral("ARRECADAÇÃO DE TAXAS");
            const int ordem = receipt(Movimento, tributos[i].first, rec, v, historico);
            if (rec == Iptu && mes == 2)
                iptuFevereiro_[ordem] = v;
        }
        for (const auto& [d, parte] : {std::pair{10, 20}, std::pair{20, 12}, std::pair{30, 18}})
            receiptWithDeduction(dia(mes, d), Fpm, DeducaoFpm, n * parte / 100,
                                 QStringLiteral("FPM - %1º DECÊNDIO DE ").arg(d / 10) + mesAno(mes));
        for (int d : {6, 13, 20, 27})
            receiptWithDeduction(dia(mes, d), Icms, DeducaoIcms, n / 10, QStringLiteral("ICMS - COTA-PARTE - ") + mesAno(mes));
    }

    // Receipt orders, receipts and transfers numbered in the order of their
    // days; the ledger follows.
    void numberInDateOrder()
    {
        const std::map<int, int> ordem = renumber(m_.receiptOrders, &ReceiptOrder::ordcre);
        for (Receipt& r : m_.receipts)
            r.ordcre = ordem.at(r.ordcre);
        std::stable_sort(m_.receipts.begin(), m_.receipts.end(), [](const Receipt& a, const Receipt& b) { return a.ordcre < b.ordcre; });
        for (std::size_t i = 0; i < m_.receipts.size(); ++i)
            m_.receipts[i].codigo = int(i) + 1;
        const std::map<int, int> transf = renumber(m_.transfers, &Transfer::ntransf);
        for (LedgerEntry& e : m_.ledger) {
            if (e.ordcre)
                e.ordcre = ordem.at(e.ordcre);
            if (e.ntransf)
                e.ntransf = transf.at(e.ntransf);
        }
    }

    // Sorts the rows by day and numbers them from 1; gives old number -> new.
    template <typename Row>
    static std::map<int, int> renumber(std::vector<Row>& rows, int Row::*number)
    {
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.dtlan < b.dtlan; });
        std::map<int, int> novo;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            novo[rows[i].*number] = int(i) + 1;
            rows[i].*number = int(i) + 1;
        }
        return novo;
    }
};

} // namespace

namespace detail {

void addTreasury(Model& m, int escala)
{
    Treasury(m, escala).run();
}

} // namespace detail

void writeTreasury(Writer& w, const Model& m)
{
    w.insert(QStringLiteral("RECDIS"), cols("FICHA,EMPRESA,EXTRA,CODRE,COD_TCE,FONGRUPO,FONCODIGO"), m.revenueRecords,
             [](const RevenueRecord& r) -> db::Params {
                 return {r.ficha, r.empresa, r.extra, r.codre, r.codTce, key(r.fonGrupo), text(r.fonCodigo)};
             });
    w.insert(QStringLiteral("ORDCRE"), cols("ORDCRE,EMPRESA,DTLAN,TRANSFENTIDADE,HISTORICO"), m.receiptOrders,
             [](const ReceiptOrder& o) -> db::Params { return {o.ordcre, o.empresa, o.dtlan, key(o.transfEntidade), o.historico}; });
    w.insert(QStringLiteral("RECEIT"), cols("CODIGO,ORDCRE,FICHA,FICHADEDUZ,CONTA,DTLAN,VAREC"), m.receipts,
             [](const Receipt& r) -> db::Params {
                 return {r.codigo, r.ordcre, r.ficha, key(r.fichaDeduz), r.conta, r.dtlan, money(r.varec)};
             });
    w.insert(QStringLiteral("TRANSFERENCIA"), cols("NTRANSF,CONTAORIGEM,CONTADESTINO,VALOR,DTLAN,HISTORICO"), m.transfers,
             [](const Transfer& t) -> db::Params { return {t.ntransf, t.origem, t.destino, money(t.valor), t.dtlan, t.historico}; });
}

} // namespace sicom::demo
