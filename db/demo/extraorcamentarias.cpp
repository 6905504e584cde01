// The extra-budget movements of the quarter and the transfers to the chamber.
//
// - Every amount withheld from a payment (DESCSUB) is received, on the day of
//   the payment, on the extra-budget revenue record of its withholding (a
//   RECEIT without receipt order: a withholding moves no money).
// - What was withheld up to the 15th is paid on to its creditor on the 20th
//   (the next business day) of the month, the rest on the 20th of the next
//   month: one extra-budget commitment ('EX'), payment order and document per
//   record and date. INSS goes by debit in account, income tax and ISSQN by
//   transfer, alimony by cheque, the payroll loans by transfer with the bank's
//   discount. The chamber's payments of 20 February fall in the weeks no payer
//   period covers (a deliberate error of the demo).
// - In February one ISSQN withholding of the prefeitura is given back (a
//   receipt annulled, with a ";" in its history) and one of its income tax
//   payments is reversed two days later by an annulment order (a payment
//   annulled). An order's value is what left the bank; the discount of the
//   payroll loans is settled besides it (RATEIO_PAGAMENTO.DESCO).
// - Advances for travel, a type first used in February: an advance paid on 10
//   February, its unused part given back in March.
// - Third-party deposits, a type with two sources: guarantees received in
//   January in sources 100 and 124, the first one returned in March.
// - The prefeitura's monthly transfer to the chamber (TRANSFENTIDADE), carried
//   by an extra-budget commitment of the type "CÂMARA MUNICIPAL".
//
// Written after the quarter's movements, whose keys it continues.

#include "demo/model.h"
#include "demo/writer.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace sicom::demo {

namespace {

using db::Param;
using db::Params;
using detail::addBusinessDays;
using detail::nextBusinessDay;

struct RevenueRow { int ficha = 0, empresa = 0, fonte = 0, extra = 0; };
struct ExpenseRow { int ficha = 0, empresa = 0, extra = 0, fonte = 0; QString nome, balco; };
struct ReceiptRow { int codigo = 0, ficha = 0; QDate data; std::int64_t valor = 0; QString historico; };
struct PaymentRow {
    int pkemp = 0, nempg = 0, ficha = 0, empresa = 0, ordpg = 0, conta = 0, tipoDoc = 0, transf = 0;
    bool estornado = false;   // reversed by an annulment order
    QDate data;
    std::int64_t valor = 0, desconto = 0;
    QString codif, produ, cheqn;
};
struct ApportionRow {
    int codigo = 0, ordpg = 0, pkemp = 0, nempg = 0, numsub = 0, empresa = 0, conta = 0, tipoDoc = 0;
    QDate data;
    std::int64_t valor = 0, desconto = 0;
    QString cheqn;
};
struct SubRow { int pkemp = 0, numsub = 0, numsuba = 0, ordpg = 0, empresa = 0; QDate data; std::int64_t valor = 0; QString produ; };
struct TransferRow { int codigo = 0; QDate data; std::int64_t valor = 0; };

int maxOf(Writer& w, const char* sql)
{
    db::ResultSet rs = w.query(QString::fromLatin1(sql));
    return rs.next() && !rs[0].isNull() ? int(rs[0].toInt()) : 0;
}

class ExtraBudget {
public:
    ExtraBudget(Writer& w, const Model& m) : w_(w), m_(m), ano_(m.ano) {}

    void run()
    {
        readRecords();
        withholdings();
        advance();
        deposits();
        transfers();
        write();
    }

private:
    Writer& w_;
    const Model& m_;
    int ano_;
    std::map<int, int> extraOfFicha_;             // DESDIS extra-budget record -> EXTRA
    std::map<QString, int> extraByName_;          // EXTRA.NOME (prefeitura) -> EXTRA
    std::map<std::pair<int, int>, int> revenueOf_; // (EXTRA, source) -> RECDIS
    std::vector<RevenueRow> revenue_;
    std::vector<ExpenseRow> expense_;
    std::vector<ReceiptRow> receipts_;
    std::vector<PaymentRow> payments_;
    std::vector<TransferRow> transfers_;
    std::vector<ApportionRow> reversals_;
    std::vector<SubRow> reversedSubs_;
    int nextReceipt_ = 0, nextPkemp_ = 0, nextNempg_ = 0, nextOrder_ = 0, nextFicha_ = 0, nextRevenue_ = 5000;
    int debits_ = 0, transfersDoc_ = 0, cheques_ = 0;

    QDate day(int month, int d) const { return nextBusinessDay(QDate(ano_, month, d)); }

    int revenueRecord(int extra, int empresa, int fonte)
    {
        const auto it = revenueOf_.find({extra, fonte});
        if (it != revenueOf_.end())
            return it->second;
        const int ficha = ++nextRevenue_;
        revenue_.push_back({ficha, empresa, fonte, extra});
        revenueOf_[{extra, fonte}] = ficha;
        return ficha;
    }

    // A new extra-budget expense record of the prefeitura for an EXTRA record.
    int expenseRecord(int extra, int fonte, const QString& nome, const QString& balco)
    {
        const int ficha = ++nextFicha_;
        expense_.push_back({ficha, 1, extra, fonte, nome, balco});
        extraOfFicha_[ficha] = extra;
        return ficha;
    }

    int account(int empresa, int fonte) const
    {
        for (const Account& a : m_.accounts)
            if (a.empresa == empresa && a.balco.startsWith(QLatin1String("3112")) &&
                a.fonGrupo * 100 + a.fonCodigo.toInt() == fonte)
                return a.conta;
        for (const Account& a : m_.accounts)
            if (a.empresa == empresa && a.balco.startsWith(QLatin1String("3112")))
                return a.conta;
        return 0;
    }

    QString supplier(SupplierKind k) const
    {
        for (const Supplier& s : m_.suppliers)
            if (s.kind == k)
                return s.codif;
        return m_.suppliers.front().codif;
    }

    void readRecords()
    {
        nextReceipt_ = maxOf(w_, "select max(CODIGO) from RECEIT");
        nextPkemp_ = maxOf(w_, "select max(PKEMP) from DESPES");
        nextNempg_ = maxOf(w_, "select max(NEMPG) from DESPES");
        nextOrder_ = maxOf(w_, "select max(ORDPG) from ORDPAG");
        nextFicha_ = std::max(maxOf(w_, "select max(FICHA) from DESDIS"), 900);
        nextRevenue_ = std::max(maxOf(w_, "select max(FICHA) from RECDIS"), 5000);
        for (const Ficha& f : m_.fichas)
            if (f.extra == QLatin1String("S") && f.fichaExtra)
                extraOfFicha_[f.ficha] = f.fichaExtra;
        db::ResultSet rs = w_.query(QStringLiteral("select EXTRA, NOME from EXTRA where EMPRESA = 1"));
        while (rs.next())
            extraByName_[rs[1].toText()] = int(rs[0].toInt());
        // The withholdings' expense records had no source of funds. The
        // records of carried-over commitments ('3211...') keep theirs as they
        // are: one of them is deliberately without source.
        w_.execute(QStringLiteral("UPDATE DESDIS SET FONGRUPO = 1, FONCODIGO = '00' WHERE EXTRA = 'S' AND FONGRUPO IS NULL "
                                  "AND BALCO NOT LIKE '3211%'"));
    }

    // What a withholding record's amounts are paid with, and to whom. The
    // names hold accented letters: compared as UTF-8 text.
    struct Destination { int tipoDoc; SupplierKind creditor; int discountPerMil; };
    Destination destination(const QString& nome) const
    {
        if (nome.startsWith(QLatin1String("INSS")))
            return {5, SupplierKind::Inss, 0};
        if (nome.startsWith(QStringLiteral("PENSÃO")))
            return {2, SupplierKind::Servidor, 0};
        if (nome.startsWith(QStringLiteral("EMPRÉSTIMOS")))
            return {6, SupplierKind::Banco, 5};
        return {6, SupplierKind::Banco, 0};
    }

    QString document(int tipoDoc, int empresa)
    {
        switch (tipoDoc) {
        case 2: return QString::number(870000 + empresa * 1000 + ++cheques_);
        case 5: return QStringLiteral("DEBEX") + QString::number(++debits_).rightJustified(5, QLatin1Char('0'));
        default: return QStringLiteral("TEX") + QString::number(++transfersDoc_).rightJustified(6, QLatin1Char('0'));
        }
    }

    PaymentRow& pay(int ficha, int empresa, const QDate& data, std::int64_t valor, const QString& codif, const QString& produ,
                    int tipoDoc, int fonte = 100, int discountPerMil = 0)
    {
        PaymentRow p;
        p.pkemp = ++nextPkemp_;
        p.nempg = ++nextNempg_;
        p.ficha = ficha;
        p.empresa = empresa;
        p.ordpg = ++nextOrder_;
        p.conta = account(empresa, fonte);
        p.tipoDoc = tipoDoc;
        p.data = data;
        p.desconto = valor * discountPerMil / 1000;
        p.valor = valor - p.desconto;
        p.codif = codif;
        p.produ = produ;
        p.cheqn = document(tipoDoc, empresa);
        payments_.push_back(p);
        return payments_.back();
    }

    void withholdings()
    {
        const QDate fim(ano_, 3, 31);
        // (DESDIS record, payment date) -> amount withheld
        std::map<std::pair<int, qint64>, std::int64_t> due;
        bool annulled = false;
        for (const Withholding& h : m_.withholdings) {
            const auto extra = extraOfFicha_.find(h.ficha);
            if (extra == extraOfFicha_.end())
                continue;
            const Commitment& c = m_.commitments[std::size_t(h.commitment)];
            const int ficha = revenueRecord(extra->second, c.empresa, 100);
            receipts_.push_back({++nextReceipt_, ficha, h.data, h.valor,
                                 QStringLiteral("RETENÇÃO SOBRE O PAGAMENTO DO EMPENHO Nº %1/%2").arg(c.nempg).arg(ano_)});
            const bool iss = h.ficha == 803;
            if (iss && !annulled && c.empresa == 1 && h.data.month() == 2 && h.data.day() < 20) {
                annulled = true;
                receipts_.push_back({++nextReceipt_, ficha, addBusinessDays(h.data, 2), -h.valor,
                                     QStringLiteral("ESTORNO DA RETENÇÃO DO EMPENHO Nº %1; ISSQN DEVIDO NO MUNICÍPIO DO PRESTADOR")
                                         .arg(c.nempg)});
                continue;
            }
            const QDate pagamento = h.data.day() <= 15 ? day(h.data.month(), 20)
                                                        : (h.data.month() < 12 ? day(h.data.month() + 1, 20) : QDate());
            if (pagamento.isValid() && pagamento <= fim)
                due[{h.ficha, pagamento.toJulianDay()}] += h.valor;
        }
        static const char* const meses[] = {"JANEIRO", "FEVEREIRO", "MARÇO"};
        bool reversed = false;
        for (const auto& [key, valor] : due) {
            const auto& [ficha, jd] = key;
            const QDate data = QDate::fromJulianDay(jd);
            const Ficha* f = nullptr;
            for (const Ficha& x : m_.fichas)
                if (x.ficha == ficha)
                    f = &x;
            const Destination d = destination(f->nome);
            PaymentRow& p = pay(ficha, f->empresa, data, valor, supplier(d.creditor),
                                QStringLiteral("RECOLHIMENTO DAS RETENÇÕES ATÉ %2 - %1").arg(f->nome, QString::fromUtf8(meses[data.month() - 1])),
                                d.tipoDoc, 100, d.discountPerMil);
            // One income-tax payment of the prefeitura is reversed two days
            // later by an annulment order of its own.
            if (!reversed && ficha == 802 && data.month() == 2) {
                reversed = true;
                p.estornado = true;
                const QDate quando = addBusinessDays(data, 2);
                reversedSubs_.push_back({p.pkemp, 2, 1, ++nextOrder_, p.empresa, quando, -p.valor,
                                         QStringLiteral("ESTORNO DA ORDEM DE PAGAMENTO Nº %1 - RECOLHIMENTO EM DUPLICIDADE").arg(p.ordpg)});
                ApportionRow r;
                r.ordpg = nextOrder_;
                r.pkemp = p.pkemp;
                r.nempg = p.nempg;
                r.numsub = 2;
                r.empresa = p.empresa;
                r.conta = p.conta;
                r.tipoDoc = p.tipoDoc;
                r.data = quando;
                r.valor = -p.valor;
                r.desconto = -p.desconto;
                r.cheqn = p.cheqn;
                reversals_.push_back(r);
            }
        }
    }

    void advance()
    {
        const int extra = extraByName_[QStringLiteral("ADIANTAMENTOS PARA VIAGENS")];
        if (!extra)
            return;
        const int ficha = expenseRecord(extra, 100, QStringLiteral("ADIANTAMENTOS PARA VIAGENS"), QStringLiteral("113110101"));
        const Supplier* servidor = nullptr;
        for (const Supplier& s : m_.suppliers)
            if (s.kind == SupplierKind::Servidor && !servidor)
                servidor = &s;
        pay(ficha, 1, day(2, 10), 120000, servidor->codif,
            QStringLiteral("ADIANTAMENTO PARA VIAGEM A BELO HORIZONTE - CURSO NA SECRETARIA DE ESTADO DE SAÚDE\r\n%1")
                .arg(servidor->nome),
            2);
        receipts_.push_back({++nextReceipt_, revenueRecord(extra, 1, 100), day(3, 4), 18000,
                             QStringLiteral("DEVOLUÇÃO DE SALDO DE ADIANTAMENTO PARA VIAGEM")});
    }

    void deposits()
    {
        const int extra = extraByName_[QStringLiteral("CAUÇÕES E DEPÓSITOS DE TERCEIROS")];
        if (!extra)
            return;
        receipts_.push_back({++nextReceipt_, revenueRecord(extra, 1, 100), day(1, 14), 500000,
                             QStringLiteral("CAUÇÃO EM DINHEIRO - TOMADA DE PREÇOS 002/") + QString::number(ano_)});
        receipts_.push_back({++nextReceipt_, revenueRecord(extra, 1, 124), day(1, 21), 250000,
                             QStringLiteral("CAUÇÃO DO CONVÊNIO DE PAVIMENTAÇÃO COM O ESTADO")});
        const int ficha = expenseRecord(extra, 100, QStringLiteral("CAUÇÕES E DEPÓSITOS DE TERCEIROS"), QStringLiteral("218810201"));
        pay(ficha, 1, day(3, 17), 500000, supplier(SupplierKind::Construtora),
            QStringLiteral("DEVOLUÇÃO DE CAUÇÃO - TOMADA DE PREÇOS 002/") + QString::number(ano_), 6);
    }

    void transfers()
    {
        const int extra = extraByName_[QStringLiteral("REPASSE DO DUODÉCIMO À CÂMARA")];
        if (!extra)
            return;
        const int ficha = expenseRecord(extra, 100, QStringLiteral("REPASSE DO DUODÉCIMO À CÂMARA"), QStringLiteral("351210100"));
        for (int month = 1; month <= 3; ++month) {
            const QDate d = day(month, 2);
            transfers_.push_back({month, d, 9500000});
            PaymentRow p;
            p.pkemp = ++nextPkemp_;
            p.nempg = ++nextNempg_;
            p.ficha = ficha;
            p.empresa = 1;
            p.data = d;
            p.valor = 9500000;
            p.transf = month;
            p.codif = supplier(SupplierKind::Banco);
            p.produ = QStringLiteral("REPASSE DO DUODÉCIMO À CÂMARA MUNICIPAL");
            payments_.push_back(p);
        }
    }

    void write()
    {
        w_.insert(QStringLiteral("RECDIS"), cols("FICHA,EMPRESA,EXTRA,FONGRUPO,FONCODIGO,FICHA_EXTRA"), revenue_,
                  [](const RevenueRow& r) -> Params {
                      return {r.ficha, r.empresa, "S", r.fonte / 100, QString::number(r.fonte % 100).rightJustified(2, QLatin1Char('0')),
                              r.extra};
                  });
        w_.insert(QStringLiteral("RECEIT"), cols("CODIGO,FICHA,DTLAN,DTREC,VAREC,HISTO"), receipts_,
                  [](const ReceiptRow& r) -> Params { return {r.codigo, r.ficha, r.data, r.data, money(r.valor), r.historico}; });
        w_.insert(QStringLiteral("DESDIS"), cols("FICHA,EMPRESA,EXTRA,PODER,ORGAO,UNIDADE,CODLO,FONGRUPO,FONCODIGO,BALCO,FICHA_EXTRA,NOME"),
                  expense_, [](const ExpenseRow& f) -> Params {
                      return {f.ficha, f.empresa, "S", "02", "02", "01", "020201", f.fonte / 100,
                              QString::number(f.fonte % 100).rightJustified(2, QLatin1Char('0')), f.balco, f.extra, f.nome};
                  });
        w_.insert(QStringLiteral("TRANSFENTIDADE"), cols("TRANSFENTIDADE,EMPRESA,EMPRESA_DESTINO,DTLAN,VALOR,HISTORICO"), transfers_,
                  [](const TransferRow& t) -> Params {
                      return {t.codigo, 1, 2, t.data, money(t.valor), QStringLiteral("REPASSE DO DUODÉCIMO À CÂMARA MUNICIPAL")};
                  });
        w_.insert(QStringLiteral("DESPES"), cols("PKEMP,NEMPG,FICHA,DATAE,TPEM,VADEM,CODIF,PRODU,VAPAG,DTPAG,TRANSFENTIDADE"), payments_,
                  [](const PaymentRow& p) -> Params {
                      return {p.pkemp, p.nempg, p.ficha, p.data, "EX", money(p.valor + p.desconto), p.codif, p.produ,
                              money(p.transf || p.estornado ? 0 : p.valor), p.transf ? Param() : Param(p.data), key(p.transf)};
                  });
        auto paid = [](const PaymentRow& p) { return p.transf == 0; };
        w_.insert(QStringLiteral("ORDPAG"), cols("ORDPG,EMPRESA,DATAE,DTPAG,VALOR,PRODU,COMP"), payments_,
                  [](const PaymentRow& p) -> Params { return {p.ordpg, p.empresa, p.data, p.data, money(p.valor), p.produ, "S"}; },
                  paid);
        w_.insert(QStringLiteral("ORDPAG"), cols("ORDPG,EMPRESA,DATAE,DTPAG,VALOR,PRODU,COMP"), reversedSubs_,
                  [](const SubRow& s) -> Params { return {s.ordpg, s.empresa, s.data, s.data, money(s.valor), s.produ, "S"}; });
        w_.insert(QStringLiteral("DESSUB"), cols("PKEMP,NUMSUB,DTPAG,VAPAG"), payments_,
                  [](const PaymentRow& p) -> Params { return {p.pkemp, 1, p.data, money(p.valor)}; }, paid);
        w_.insert(QStringLiteral("DESSUB"), cols("PKEMP,NUMSUB,NUMSUBA,DTPAG,VAPAG"), reversedSubs_,
                  [](const SubRow& s) -> Params { return {s.pkemp, s.numsub, s.numsuba, s.data, money(s.valor)}; });
        w_.insert(QStringLiteral("SUBORD"), cols("ORDPG,PKEMP,NUMSUB"), payments_,
                  [](const PaymentRow& p) -> Params { return {p.ordpg, p.pkemp, 1}; }, paid);
        w_.insert(QStringLiteral("SUBORD"), cols("ORDPG,PKEMP,NUMSUB"), reversedSubs_,
                  [](const SubRow& s) -> Params { return {s.ordpg, s.pkemp, s.numsub}; });

        int rateio = maxOf(w_, "select max(CODIGO) from RATEIO_PAGAMENTO");
        std::vector<ApportionRow> parts;
        for (const PaymentRow& p : payments_)
            if (!p.transf)
                parts.push_back({++rateio, p.ordpg, p.pkemp, p.nempg, 1, p.empresa, p.conta, p.tipoDoc, p.data, p.valor, p.desconto, p.cheqn});
        for (ApportionRow r : reversals_) {
            r.codigo = ++rateio;
            parts.push_back(r);
        }
        w_.insert(QStringLiteral("RATEIO_PAGAMENTO"),
                  cols("CODIGO,ORDPG,PKEMP,NEMPG,NUMSUB,EMPRESA,CONTA,DTLAN,VALOR,CHEQN,TIPODOCFINAN,DESCO"), parts,
                  [](const ApportionRow& a) -> Params {
                      return {a.codigo, a.ordpg, a.pkemp, a.nempg, a.numsub, a.empresa, a.conta, a.data, money(a.valor),
                              a.cheqn, a.tipoDoc, money(a.desconto)};
                  });
    }
};

} // namespace

void writeExtraBudget(Writer& w, const Model& m)
{
    ExtraBudget(w, m).run();
}

} // namespace sicom::demo
