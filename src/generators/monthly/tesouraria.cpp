// CTB and CAIXA: the entity's bank accounts and its cash. Each file first
// gathers its balances and the month's movements, grouped by kind of entry
// or exit, and then writes them: CTB the accounts opened in the month and,
// per account and source of funds, the opening and closing balances with the
// movements of its statement; CAIXA the same for all cash together and per
// source.

#include "generators/registry.h"
#include "generators/monthly/acomp_mens.h"

#include "engine/motor.h"
#include "format/helpers.h"
#include "generators/comum.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace sicom {
namespace {

// ------------------------------------------------------------- the period

// The period of the treasury files: the month, but from 2 January in
// January, whose first day holds the year's opening balances. Month 13 has
// no dates: NULL, and no row matches.
struct PeriodoTesouraria {
    db::Param inicio;     // first day
    db::Param ultimo;     // last day, included
    db::Param seguinte;   // first day of the next month, excluded
};

PeriodoTesouraria periodoTesouraria(const RemittanceSession& s)
{
    const PeriodoMes mes = periodoMes(s);
    PeriodoTesouraria p;
    if (!mes.primeiroDia.isValid())
        return p;
    p.inicio = mes.primeiroDia.month() == 1 ? mes.primeiroDia.addDays(1) : mes.primeiroDia;
    p.ultimo = mes.primeiroDiaSeguinte.addDays(-1);
    p.seguinte = mes.fim;
    return p;
}

// The code the court knows an account by: its court code, or its number.
#define SICOM_CODIGO_CONTA(a) "coalesce(" a ".CODIGO_TCE, cast(" a ".CONTA as varchar(20)))"
#define SICOM_FONTE(a) a ".FONGRUPO || " a ".FONCODIGO"

// A movement of CTB or CAIXA: its source, type ("1" entry, "2" exit), kind
// of entry or exit, amount and, for transfers, the account and source on
// the other side.
struct Movimento {
    QString conta, fonte, numero, tipo, tipoEntrSaida;
    Decimal valor;
    QString contaTransf, fonteTransf;
};

// ===================================================================== CTB

const LayoutRegistro kCtb10{"10", {
    {"tipoRegistro", "TF", 2},
    {"codCTB", "ST", 20},
    {"codOrgao", "TF", 2},
    {"banco", "TF", 3},
    {"agencia", "ST", 6},
    {"digitoVerificadorAgencia", "ST", 2},
    {"contaBancaria", "ST", 12},
    {"digitoVerificadorContaBancaria", "ST", 2},
    {"tipoConta", "TF", 2},
    {"tipoAplicacao", "ST", 2},
    {"nroSeqAplicacao", "ST", 2},
    {"desContaBancaria", "ST", 50},
    {"contaConvenio", "TF", 1},
    {"nroConvenio", "ST", 30},
    {"dataAssinaturaConvenio", "ST", 8},
}};

const LayoutRegistro kCtb20{"20", {
    {"tipoRegistro", "TF", 2},
    {"codOrgao", "TF", 2},
    {"codCTB", "ST", 20},
    {"codFontRecursos", "TF", 3},
    {"vlSaldoInicialFonte", "VL", 14},
    {"vlSaldoFinalFonte", "VL", 14},
}};

const LayoutRegistro kCtb21{"21", {
    {"tipoRegistro", "TF", 2},
    {"codCTB", "ST", 20},
    {"codFontRecursos", "TF", 3},
    {"codReduzidoMov", "ST", 15},
    {"tipoMovimentacao", "TF", 1},
    {"tipoEntrSaida", "TF", 2},
    {"valorEntrSaida", "VL", 14},
    {"codCTBTransf", "ST", 20},
    {"codFonteCTBTransf", "ST", 3},
}};

// A revenue record of a receipt order.
struct ReceitaDaOrdem {
    bool orcamentaria;   // EXTRA 'N'
    bool rendimento;     // yields of investments: natures 1325 to 1328
    bool deducao;        // a deduction from revenue: natures beginning with 9
};

// A receipt order of the month: its revenue records (one per receipt, as
// the statement's join gives them) and whether it is a transfer received
// from another entity.
struct OrdemRecebimento {
    bool transfEntidade = false;
    std::vector<ReceitaDaOrdem> receitas;
};

// The accounts on each side of a transfer between accounts.
struct Transferencia {
    bool temOrigem = false, temDestino = false;
    QString contaOrigem, fonteOrigem, contaDestino, fonteDestino;
};

// One line of an account's statement, with its receipt order and transfer
// looked up once.
struct LinhaExtrato {
    Decimal debit, credit;
    bool entrada;                            // direction: money in ('E') or out ('S')
    Decimal valor;                           // the positive amount in that direction
    bool temOrdem, temTransf;                // ORDCRE and NTRANSF not NULL
    const OrdemRecebimento* ordem;           // the receipt order, when the month's list has it
    const Transferencia* transf;             // the transfer, when there is one
    bool documento;                          // a document number other than 'DESCON'
    bool marcada = false;                    // claimed by a step of the classification
    bool contada = false;                    // its amount is in a movement already

    // Books the line in the step that asks: the amount the step sums from it
    // (its credit or its debit) the first time a step sums one, nothing
    // afterwards. A receipt order with several receipts, or with receipts of
    // two kinds, is one line of the statement and one amount.
    Decimal conta(const Decimal& parcela)
    {
        if (contada || parcela.isZero())
            return {};
        contada = true;
        return parcela;
    }
};

struct SaldoConta {
    QString conta, fonte;
    Decimal inicial, final;
};

// Groups of a classification step in the order the database groups them.
template <typename Chave>
struct Grupos {
    std::vector<Chave> ordem;
    QHash<Chave, Decimal> soma;
    void adiciona(const Chave& k, const Decimal& v)
    {
        auto it = soma.find(k);
        if (it == soma.end()) {
            ordem.push_back(k);
            soma.insert(k, v);
        } else {
            *it += v;
        }
    }
};

bool menorTexto(const QStringList& a, const QStringList& b)
{
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (const int c = comparaTextoBanco(a[i], b[i]))
            return c < 0;
    return a.size() < b.size();
}

// The statement lines of one account classified into movements, in the
// nine steps of the court's kinds; `novo` books one movement.
template <typename Novo>
void classifica(std::vector<LinhaExtrato>& linhas, const QString& fonteConta, Novo novo)
{
    const QString vazio;
    const Decimal zero;

    // 1 and 2: budget revenue received ("01") and yields of investments
    // ("04"): a line whose receipt order holds such a receipt. An order with
    // both counts its line as revenue.
    for (const bool rendimento : {false, true}) {
        Decimal soma;
        bool algum = false;
        for (LinhaExtrato& l : linhas) {
            const OrdemRecebimento* o = l.ordem;
            if (!o || !(l.credit > zero) || l.temTransf)
                continue;
            if (std::any_of(o->receitas.begin(), o->receitas.end(), [&](const ReceitaDaOrdem& r) {
                    return r.orcamentaria && r.rendimento == rendimento;
                })) {
                soma += l.conta(l.credit);
                algum = l.marcada = true;
            }
        }
        if (algum)
            novo(fonteConta, QStringLiteral("1"), rendimento ? QStringLiteral("04") : QStringLiteral("01"), soma, vazio, vazio);
    }

    // 3: transfers received from another account ("05"), per origin.
    {
        Grupos<QStringList> g;
        for (LinhaExtrato& l : linhas) {
            if (!l.temTransf || l.temOrdem)
                continue;
            l.marcada = true;
            const Transferencia* t = l.transf;
            if (t && t->temOrigem)
                g.adiciona({t->contaOrigem, t->fonteOrigem}, l.conta(l.credit));
        }
        std::sort(g.ordem.begin(), g.ordem.end(), menorTexto);
        for (const QStringList& k : g.ordem)
            novo(fonteConta, QStringLiteral("1"), QStringLiteral("05"), g.soma.value(k), k[0], k[1]);
    }

    // 4: financial transfers received from another entity ("12"); a
    // negative total is none and claims nothing.
    {
        Decimal soma;
        std::vector<LinhaExtrato*> selecao;
        for (LinhaExtrato& l : linhas) {
            const OrdemRecebimento* o = l.ordem;
            if (!o || !o->transfEntidade)
                continue;
            if (!l.contada)
                soma += l.credit;
            selecao.push_back(&l);
        }
        if (!selecao.empty() && !(soma < zero)) {
            novo(fonteConta, QStringLiteral("1"), QStringLiteral("12"), soma, vazio, vazio);
            for (LinhaExtrato* l : selecao) {
                l->conta(l->credit);
                l->marcada = true;
            }
        }
    }

    // 5: every other entry ("99").
    auto resto = [&](bool entrada) {
        Decimal soma;
        bool algum = false;
        for (LinhaExtrato& l : linhas)
            if (!l.marcada && l.entrada == entrada) {
                soma += l.conta(l.valor);
                algum = true;
            }
        if (algum)
            novo(fonteConta, entrada ? QStringLiteral("1") : QStringLiteral("2"), QStringLiteral("99"), soma, vazio, vazio);
    };
    resto(true);

    // 6: deductions from budget revenue ("02"); a deduction of extra-budget
    // revenue is claimed without being counted.
    {
        Decimal soma;
        bool algum = false;
        for (LinhaExtrato& l : linhas) {
            const OrdemRecebimento* o = l.ordem;
            if (!o || !(l.credit < zero) || l.temTransf)
                continue;
            const auto deducao = [&](bool orcamentaria) {
                return std::any_of(o->receitas.begin(), o->receitas.end(), [&](const ReceitaDaOrdem& r) {
                    return r.deducao && (!orcamentaria || r.orcamentaria);
                });
            };
            if (deducao(true)) {
                soma -= l.conta(l.credit);
                algum = true;
            }
            if (deducao(false))
                l.marcada = true;
        }
        if (algum)
            novo(fonteConta, QStringLiteral("2"), QStringLiteral("02"), soma, vazio, vazio);
    }

    // 7: transfers to another account ("06"), per destination; the
    // movement's source is the origin's.
    {
        Grupos<QStringList> g;
        for (LinhaExtrato& l : linhas) {
            const Transferencia* t = l.transf;
            if (!t || !t->temOrigem || !t->temDestino)
                continue;
            l.marcada = true;
            g.adiciona({t->fonteOrigem, t->contaDestino, t->fonteDestino}, l.conta(l.debit));
        }
        std::sort(g.ordem.begin(), g.ordem.end(), menorTexto);
        for (const QStringList& k : g.ordem)
            novo(k[0], QStringLiteral("2"), QStringLiteral("06"), g.soma.value(k), k[1], k[2]);
    }

    // 8: payments by document ("08"): exits with a document and a positive
    // debit. A reversed payment (a negative debit) is an entry, already
    // counted in step 5, and a negative credit is left to step 9.
    {
        Decimal soma;
        bool algum = false;
        for (LinhaExtrato& l : linhas) {
            if (l.entrada || !(l.debit > zero) || l.temTransf || !l.documento)
                continue;
            soma += l.conta(l.debit);
            algum = l.marcada = true;
        }
        if (algum)
            novo(fonteConta, QStringLiteral("2"), QStringLiteral("08"), soma, vazio, vazio);
    }

    // 9: every other exit ("99").
    resto(false);
}

// The month's receipt orders and transfers of the entity's bank accounts,
// read once for every statement of the file.
const char* const kLinhasDoMes =
    "  from ORDCAI b "
    "  join DESCON a on a.CONTA = b.CONTA "
    " where a.BALCO not like '3111%' and a.EMPRESA = ? "
    "   and b.DTLAN >= ? and b.DTLAN < ? ";

QHash<qint64, OrdemRecebimento> carregaOrdens(MotorGeracao& e, const PeriodoTesouraria& p)
{
    QHash<qint64, OrdemRecebimento> ordens;
    db::ResultSet rs = e.AbreConsultaAux(
        QStringLiteral("select x.ORDCRE, c.TRANSFENTIDADE, d.FICHA as RECEITA, d.CODRE, d.EXTRA "
                       "  from (select distinct b.ORDCRE ") + QLatin1String(kLinhasDoMes) +
            QStringLiteral("          and b.ORDCRE is not null) x "
                           "  left join ORDCRE c on c.ORDCRE = x.ORDCRE "
                           "  left join RECEIT r on r.ORDCRE = x.ORDCRE "
                           "  left join RECDIS d on d.FICHA = r.FICHA"),
        {e.sessao().CodEntidade, p.inicio, p.seguinte});
    const auto [ordcre, transf, receita, codre, extra] =
        rs.columnIndexes("ORDCRE", "TRANSFENTIDADE", "RECEITA", "CODRE", "EXTRA");
    while (rs.next()) {
        OrdemRecebimento& o = ordens[rs[ordcre].toInt()];
        o.transfEntidade = !rs[transf].isNull();
        if (rs[receita].isNull())
            continue;
        const QString natureza = rs[codre].toText();
        static const QLatin1String kRendimentos[] = {QLatin1String("1325"), QLatin1String("1326"), QLatin1String("1327"),
                                                     QLatin1String("1328")};
        o.receitas.push_back({chave(rs[extra]) == QLatin1String("N"),
                              std::any_of(std::begin(kRendimentos), std::end(kRendimentos),
                                          [&](QLatin1String r) { return natureza.startsWith(r); }),
                              natureza.startsWith(QLatin1Char('9'))});
    }
    return ordens;
}

QHash<qint64, Transferencia> carregaTransferencias(MotorGeracao& e, const PeriodoTesouraria& p)
{
    QHash<qint64, Transferencia> transfs;
    db::ResultSet rs = e.AbreConsultaAux(
        QStringLiteral("select t.NTRANSF, o.CONTA as ORIGEM, " SICOM_CODIGO_CONTA("o") " as CONTAORIGEM, "
                       SICOM_FONTE("o") " as FONTEORIGEM, d.CONTA as DESTINO, " SICOM_CODIGO_CONTA("d") " as CONTADESTINO, "
                       SICOM_FONTE("d") " as FONTEDESTINO "
                       "  from (select distinct b.NTRANSF ") + QLatin1String(kLinhasDoMes) +
            QStringLiteral("          and b.NTRANSF is not null) x "
                           "  join TRANSFERENCIA t on t.NTRANSF = x.NTRANSF "
                           "  left join DESCON o on o.CONTA = t.CONTAORIGEM "
                           "  left join DESCON d on d.CONTA = t.CONTADESTINO"),
        {e.sessao().CodEntidade, p.inicio, p.seguinte});
    const auto [ntransf, origem, contaOrigem, fonteOrigem, destino, contaDestino, fonteDestino] =
        rs.columnIndexes("NTRANSF", "ORIGEM", "CONTAORIGEM", "FONTEORIGEM", "DESTINO", "CONTADESTINO", "FONTEDESTINO");
    while (rs.next())
        transfs.insert(rs[ntransf].toInt(),
                       {!rs[origem].isNull(), !rs[destino].isNull(), rs[contaOrigem].toText(), rs[fonteOrigem].toText(),
                        rs[contaDestino].toText(), rs[fonteDestino].toText()});
    return transfs;
}

// The statement of one account for the period, without the lines that move nothing.
std::vector<LinhaExtrato> extrato(MotorGeracao& e, const QString& conta, const PeriodoTesouraria& p,
                                  const QHash<qint64, OrdemRecebimento>& ordens, const QHash<qint64, Transferencia>& transfs)
{
    std::vector<LinhaExtrato> linhas;
    db::ResultSet rs = e.AbreConsultaAux(
        QStringLiteral("select E.DEBIT, E.CREDIT, E.ORDCRE, E.NTRANSF, E.CHEQN "
                       "  from EXTRATO(?, '%', ?, ?, 'A', '', '') E "
                       " where E.DEBIT <> 0 or E.CREDIT <> 0"),
        {conta, p.inicio, p.ultimo});
    const auto [debit, credit, ordcre, ntransf, cheqn] = rs.columnIndexes("DEBIT", "CREDIT", "ORDCRE", "NTRANSF", "CHEQN");
    const Decimal zero;
    while (rs.next()) {
        LinhaExtrato l;
        l.debit = valorDe(rs[debit]);
        l.credit = valorDe(rs[credit]);
        if (l.debit < zero) {
            l.entrada = true;
            l.valor = -l.debit;
        } else if (l.credit < zero) {
            l.entrada = false;
            l.valor = -l.credit;
        } else if (l.debit > zero) {
            l.entrada = false;
            l.valor = l.debit;
        } else {
            l.entrada = true;
            l.valor = l.credit;
        }
        l.temOrdem = !rs[ordcre].isNull();
        l.ordem = nullptr;
        if (l.temOrdem)
            if (const auto o = ordens.constFind(rs[ordcre].toInt()); o != ordens.cend())
                l.ordem = &*o;
        l.temTransf = !rs[ntransf].isNull();
        l.transf = nullptr;
        if (l.temTransf)
            if (const auto t = transfs.constFind(rs[ntransf].toInt()); t != transfs.cend())
                l.transf = &*t;
        l.documento = !rs[cheqn].isNull() && chave(rs[cheqn]) != QLatin1String("DESCON");
        linhas.push_back(l);
    }
    return linhas;
}

} // namespace

void AcompMens_CTB(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.22 CTB - Contas Bancárias")))
        return;
    const RemittanceSession& s = e.sessao();
    const PeriodoTesouraria p = periodoTesouraria(s);

    // 1. The accounts opened in the month.
    struct ContaAberta {
        QString conta, banco, agencia, agenciaDv, numero, numeroDv, tipo, tipoAplicacao, descricao;
    };
    std::vector<ContaAberta> abertas;
    {
        db::ResultSet rs = e.AbreConsultaAux(
            QStringLiteral("select " SICOM_CODIGO_CONTA("a") " as CODCTB, a.BANCO, a.AGENCIA_XML, a.DVAGENCIA_XML, "
                           "       a.CONTA_XML, a.DV_CONTA_XML, "
                           "       case when a.BALCO like '3114%' then '02' else '01' end as TIPOCONTA, "
                           "       case when a.BALCO like '3114%' then coalesce(a.TIPOAPLICMG, '') else '' end as TIPOAPLICACAO, "
                           "       a.NOME_COMPLETO "
                           "  from DESCON a "
                           " where a.BALCO not like '3111%' and a.EMPRESA = ? "
                           "   and a.DTLAN >= ? and a.DTLAN < ? "
                           " order by a.CONTA"),
            {s.CodEntidade, p.inicio, p.seguinte});
        const auto [codctb, banco, agencia, dvagencia, numero, dvnumero, tipo, aplicacao, nome] =
            rs.columnIndexes("CODCTB", "BANCO", "AGENCIA_XML", "DVAGENCIA_XML", "CONTA_XML", "DV_CONTA_XML", "TIPOCONTA",
                             "TIPOAPLICACAO", "NOME_COMPLETO");
        const QString problema = QStringLiteral("NÃO INFORMADO.");
        const QString resolver = QStringLiteral("INFORMAR EM: MÓDULO CONTAS - CONTA CORRENTES  - MANUTENÇÃO.");
        while (rs.next()) {
            ContaAberta c{rs[codctb].toText(), rs[banco].toText(), rs[agencia].toText(), rs[dvagencia].toText(),
                          rs[numero].toText(), rs[dvnumero].toText(), rs[tipo].toText(), rs[aplicacao].toText(),
                          rs[nome].toText()};
            const struct { const QString& valor; const char* campo; } checks[] = {
                {c.banco, "BANCO DA CONTA: "}, {c.agencia, "AGENCIA DA CONTA: "}, {c.descricao, "NOME DA CONTA: "},
                {c.numero, "NUMERO DA CONTA: "}};
            for (const auto& k : checks)
                if (EstaVazio(k.valor))
                    e.RegistraErro(QLatin1String(k.campo) + c.conta, problema, resolver);
            abertas.push_back({c.conta.left(20), c.banco.left(3), c.agencia.left(6), c.agenciaDv.left(1), c.numero.left(12),
                               c.numeroDv.left(1), c.tipo.left(2), c.tipoAplicacao.left(2), c.descricao.left(50)});
        }
    }

    // 2. Opening balances per account code and source.
    std::vector<SaldoConta> saldos;
    QHash<QStringList, std::size_t> saldoDe;
    {
        db::ResultSet rs = e.AbreConsultaAux(
            QStringLiteral("select " SICOM_CODIGO_CONTA("a") " as CODCTB, " SICOM_FONTE("a") " as FONTE, "
                           "       sum(b.CREDI - b.DEBIT) as SALDOINICIAL "
                           "  from ORDCAI b "
                           "  join DESCON a on a.CONTA = b.CONTA "
                           " where a.BALCO not like '3111%' and a.EMPRESA = ? and b.DTLAN < ? "
                           " group by 1, 2 "
                           " order by 1, 2"),
            {s.CodEntidade, p.inicio});
        const auto [codctb, fonte, saldo] = rs.columnIndexes("CODCTB", "FONTE", "SALDOINICIAL");
        while (rs.next()) {
            SaldoConta c{rs[codctb].toText().left(20), rs[fonte].toText().left(3), valorDe(rs[saldo]), {}};
            saldoDe.insert({c.conta, c.fonte}, saldos.size());
            saldos.push_back(std::move(c));
        }
    }

    const QHash<qint64, OrdemRecebimento> ordens = carregaOrdens(e, p);
    const QHash<qint64, Transferencia> transfs = carregaTransferencias(e, p);

    // 3. Closing balances per internal account, and each account's
    // statement classified into the month's movements.
    Consulta& q = e.AbreConsulta(
        QStringLiteral("select " SICOM_CODIGO_CONTA("a") " as CODCTB, " SICOM_FONTE("a") " as FONTE, a.CONTA, "
                       "       sum(b.CREDI - b.DEBIT) as SALDOFINAL "
                       "  from ORDCAI b "
                       "  join DESCON a on a.CONTA = b.CONTA "
                       " where a.BALCO not like '3111%' and a.EMPRESA = ? and b.DTLAN < ? "
                       " group by 1, 2, 3 "
                       " order by 1, 2, 3"),
        {s.CodEntidade, p.seguinte});
    const auto [codctb, fonte, numero, saldoFinal] = q.indices("CODCTB", "FONTE", "CONTA", "SALDOFINAL");
    std::vector<Movimento> movimentos;
    std::vector<std::size_t> saldoDoMovimento;   // the balance row each movement is written under
    while (!q.Eof()) {
        const QString conta = q.texto(codctb).left(20);
        const QString fonteConta = q.texto(fonte).left(3);
        std::size_t daConta = saldos.size();
        if (const auto it = saldoDe.constFind({conta, fonteConta}); it != saldoDe.cend()) {
            daConta = *it;
        } else {
            saldoDe.insert({conta, fonteConta}, daConta);
            saldos.push_back({conta, fonteConta, {}, {}});
        }
        saldos[daConta].final += valorDe(q[saldoFinal]);

        std::vector<LinhaExtrato> linhas = extrato(e, q.texto(numero), p, ordens, transfs);
        classifica(linhas, fonteConta,
                   [&](const QString& fonteMov, const QString& tipo, const QString& tipoES, const Decimal& valor,
                       const QString& contaTransf, const QString& fonteTransf) {
                       movimentos.push_back({conta, fonteMov.left(3), QString::number(movimentos.size() + 1), tipo, tipoES,
                                             valor, contaTransf.left(20), fonteTransf.left(3)});
                       // Under the balance of its own account and source; a
                       // movement of another source under its account's.
                       const auto proprio = saldoDe.constFind({conta, fonteMov.left(3)});
                       saldoDoMovimento.push_back(proprio != saldoDe.cend() ? *proprio : daConta);
                   });
        e.ProximoRegistro();
    }

    // 4. The file: the accounts opened, then each balance with its movements.
    for (const ContaAberta& c : abertas)
        e.GravaRegistro(kCtb10, {QStringLiteral("10"), c.conta, s.CodOrgao, c.banco, c.agencia, c.agenciaDv, c.numero,
                                 c.numeroDv, c.tipo, c.tipoAplicacao, QString(), c.descricao, QStringLiteral("2"), QString(),
                                 QString()});
    std::vector<std::vector<const Movimento*>> porSaldo(saldos.size());
    for (std::size_t i = 0; i < movimentos.size(); ++i)
        if (!movimentos[i].valor.isZero())
            porSaldo[saldoDoMovimento[i]].push_back(&movimentos[i]);
    for (std::size_t i = 0; i < saldos.size(); ++i) {
        const SaldoConta& c = saldos[i];
        e.GravaRegistro(kCtb20, {QStringLiteral("20"), s.CodOrgao, c.conta, c.fonte, FormataNumero(2, c.inicial),
                                 FormataNumero(2, c.final)});
        for (const Movimento* m : porSaldo[i])
            e.GravaRegistro(kCtb21, {QStringLiteral("21"), m->conta, m->fonte, m->numero, m->tipo, m->tipoEntrSaida,
                                     FormataNumero(2, m->valor), m->contaTransf, m->fonteTransf});
    }
    e.FinalizaArquivo();
}

// =================================================================== CAIXA

namespace {

const LayoutRegistro kCaixa10{"10", {
    {"tipoRegistro", "TF", 2},
    {"codOrgao", "TF", 2},
    {"vlSaldoInicial", "VL", 14},
    {"vlSaldoFinal", "VL", 14},
}};

const LayoutRegistro kCaixa11{"11", {
    {"tipoRegistro", "TF", 2},
    {"codFonteCaixa", "TF", 3},
    {"vlSaldoInicialFonte", "VL", 14},
    {"vlSaldoFinalFonte", "VL", 14},
}};

const LayoutRegistro kCaixa12{"12", {
    {"tipoRegistro", "TF", 2},
    {"codReduzido", "ST", 15},
    {"codFonteCaixa", "TF", 3},
    {"tipoMovimentacao", "TF", 1},
    {"tipoEntrSaida", "TF", 2},
    {"descrMovimentacao", "ST", 50},
    {"valorEntrSaida", "VL", 14},
    {"codCTBTransf", "ST", 20},
    {"codFonteCTBTransf", "ST", 3},
}};

// The cash movements of the month, one per source, type, kind and account
// and source on the other side, amounts of one key added up.
class MovimentosCaixa {
public:
    void soma(const QString& fonte, const char* tipo, const char* tipoES, const Decimal& valor, const QString& conta = {},
              const QString& fonteConta = {})
    {
        const QStringList k{fonte.left(3), QLatin1String(tipo), QLatin1String(tipoES), conta.left(20), fonteConta.left(3)};
        const auto it = indice_.constFind(k);
        if (it != indice_.cend()) {
            lista_[*it].valor += valor;
            return;
        }
        indice_.insert(k, lista_.size());
        lista_.push_back({{}, k[0], {}, k[1], k[2], valor, k[3], k[4]});
    }
    std::vector<Movimento>& lista() { return lista_; }
private:
    std::vector<Movimento> lista_;
    QHash<QStringList, std::size_t> indice_;
};

const DeclaraLayouts kLayoutsCtb{"AcompMens_CTB", {&kCtb10, &kCtb20, &kCtb21}};
const DeclaraLayouts kLayoutsCaixa{"AcompMens_CAIXA", {&kCaixa10, &kCaixa11, &kCaixa12}};

} // namespace

void AcompMens_CAIXA(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.23 CAIXA - Caixa")))
        return;
    const RemittanceSession& s = e.sessao();
    const PeriodoTesouraria p = periodoTesouraria(s);

    // 1 and 2. Opening and closing balances per source of the cash accounts;
    // all cash together is their sum. Sources with entries before the period
    // come first, as the opening balances list them.
    struct SaldoFonte {
        QString fonte;
        Decimal inicial, final;
        bool anterior;
    };
    std::vector<SaldoFonte> fontes;
    Decimal inicial, final;
    Consulta& q = e.AbreConsulta(
        QStringLiteral("select " SICOM_FONTE("a") " as FONTE, "
                       "       sum(case when b.DTLAN < ? then b.CREDI - b.DEBIT else 0 end) as SALDOINICIAL, "
                       "       count(case when b.DTLAN < ? then 1 end) as ANTERIORES, "
                       "       sum(b.CREDI - b.DEBIT) as SALDOFINAL "
                       "  from ORDCAI b "
                       "  join DESCON a on a.CONTA = b.CONTA "
                       " where a.BALCO like '3111%' and a.EMPRESA = ? and b.DTLAN < ? "
                       " group by 1 "
                       " order by 1"),
        {p.inicio, p.inicio, s.CodEntidade, p.seguinte});
    {
        const auto [fonte, saldoInicial, anteriores, saldoFinal] = q.indices("FONTE", "SALDOINICIAL", "ANTERIORES", "SALDOFINAL");
        while (!q.Eof()) {
            SaldoFonte f{q.texto(fonte).left(3), valorDe(q[saldoInicial]), valorDe(q[saldoFinal]), q[anteriores].toInt() > 0};
            inicial += f.inicial;
            final += f.final;
            fontes.push_back(std::move(f));
            e.ProximoRegistro();
        }
        std::stable_partition(fontes.begin(), fontes.end(), [](const SaldoFonte& f) { return f.anterior; });
    }

    // 3. The month's movements, kind by kind.
    MovimentosCaixa movimentos;
    const db::Params params{s.CodEntidade, p.inicio, p.seguinte};
    {
        // "01": budget revenue received in cash, under the revenue's source.
        // Revenue of a source that no cash account carries is booked under
        // the source of the cash account that received it, where its money
        // is in the balances, with a warning.
        db::ResultSet rs = e.AbreConsultaAux(
            QStringLiteral("select " SICOM_FONTE("rd") " as FONTE, " SICOM_FONTE("d") " as FONTECAIXA, "
                           "       cast(sum(r.VAREC) as numeric(14,2)) as VALOR "
                           "  from RECEIT r "
                           "  join DESCON d on d.CONTA = r.CONTA "
                           "  join RECDIS rd on rd.FICHA = r.FICHA "
                           " where d.BALCO like '3111%' and d.EMPRESA = ? "
                           "   and r.DTLAN >= ? and r.DTLAN < ? "
                           "   and rd.EXTRA = 'N' "
                           " group by 1, 2 "
                           " order by 1, 2"),
            params);
        const auto [fonte, fonteCaixa, valor] = rs.columnIndexes("FONTE", "FONTECAIXA", "VALOR");
        while (rs.next()) {
            const QString daReceita = rs[fonte].toText().left(3);
            const Decimal v = valorDe(rs[valor]);
            const bool temFonte = std::any_of(fontes.begin(), fontes.end(),
                                              [&](const SaldoFonte& f) { return f.fonte == daReceita; });
            if (temFonte || v.isZero()) {
                movimentos.soma(daReceita, "1", "01", v);
                continue;
            }
            const QString daConta = rs[fonteCaixa].toText().left(3);
            movimentos.soma(daConta, "1", "01", v);
            e.RegistrarComoAdvertencia();
            e.RegistraErro(QStringLiteral("FONTE DE RECURSO DO CAIXA: ") + daReceita,
                           QStringLiteral("MOVIMENTO 01 DE ") + FormataNumero(2, v) +
                               QStringLiteral(" SEM CONTA DE CAIXA DESSA FONTE; ENVIADO NA FONTE ") + daConta +
                               QStringLiteral(" DA CONTA DE CAIXA QUE O RECEBEU."),
                           QStringLiteral("VERIFICAR EM: MÓDULO CONTAS - CONTA CORRENTES  - MANUTENÇÃO A FONTE DA CONTA DE "
                                          "CAIXA, E A DA RECEITA DO MOVIMENTO."));
        }
    }
    // "03" money moved into cash and "04" out of it, with the account on the other side.
    for (const bool entrada : {true, false}) {
        const QString caixa = entrada ? QStringLiteral("d") : QStringLiteral("o");
        db::ResultSet rs = e.AbreConsultaAux(
            QStringLiteral("select " SICOM_FONTE("d") " as FRDESTINO, " SICOM_CODIGO_CONTA("o") " as CONTAORIGEM, "
                           SICOM_FONTE("o") " as FRORIGEM, " SICOM_CODIGO_CONTA("d") " as CONTADESTINO, "
                           "       coalesce(sum(t.VALOR), 0) as VALOR "
                           "  from TRANSFERENCIA t "
                           "  join DESCON o on o.CONTA = t.CONTAORIGEM "
                           "  join DESCON d on d.CONTA = t.CONTADESTINO "
                           " where %1.EMPRESA = ? and %1.BALCO like '3111%' "
                           "   and t.DTLAN >= ? and t.DTLAN < ? "
                           " group by %1.CONTA, 1, 2, 3, 4 "
                           " order by %1.CONTA, 1, 2, 3, 4").arg(caixa),
            params);
        const auto [frDestino, contaOrigem, frOrigem, contaDestino, valor] =
            rs.columnIndexes("FRDESTINO", "CONTAORIGEM", "FRORIGEM", "CONTADESTINO", "VALOR");
        while (rs.next()) {
            if (entrada)
                movimentos.soma(rs[frDestino].toText(), "1", "03", valorDe(rs[valor]), rs[contaOrigem].toText(),
                                rs[frOrigem].toText());
            else
                movimentos.soma(rs[frOrigem].toText(), "2", "04", valorDe(rs[valor]), rs[contaDestino].toText(),
                                rs[frDestino].toText());
        }
    }
    {
        // "06": budget expense paid in cash, under the paying account's
        // source; a part paid without document number counts too.
        db::ResultSet rs = e.AbreConsultaAux(
            QStringLiteral("select " SICOM_FONTE("h") " as FONTE, cast(sum(a.VALOR) as numeric(14,2)) as VALOR "
                           "  from RATEIO_PAGAMENTO a "
                           "  join ORDPAG op on op.ORDPG = a.ORDPG "
                           "  join DESPES dp on dp.PKEMP = a.PKEMP "
                           "  join DESDIS b on b.FICHA = dp.FICHA "
                           "  join DESCON h on h.CONTA = a.CONTA "
                           " where b.EMPRESA = ? and h.BALCO like '3111%' "
                           "   and a.DTLAN >= ? and a.DTLAN < ? "
                           "   and b.EXTRA = 'N' and coalesce(a.CHEQN, '') <> 'DESCONTO' "
                           " group by a.CONTA, 1 "
                           " order by a.CONTA, 1"),
            params);
        const auto [fonte, valor] = rs.columnIndexes("FONTE", "VALOR");
        while (rs.next())
            movimentos.soma(rs[fonte].toText(), "2", "06", valorDe(rs[valor]));
    }

    // 4. The file. The movements are numbered in the order they are
    // written, from 1, as CTB numbers its own.
    e.GravaRegistro(kCaixa10, {QStringLiteral("10"), s.CodOrgao, FormataNumero(2, inicial), FormataNumero(2, final)});
    qint64 numero = 0;
    std::vector<bool> gravado(movimentos.lista().size());
    for (const SaldoFonte& f : fontes) {
        e.GravaRegistro(kCaixa11, {QStringLiteral("11"), f.fonte, FormataNumero(2, f.inicial), FormataNumero(2, f.final)});
        for (std::size_t i = 0; i < movimentos.lista().size(); ++i) {
            const Movimento& m = movimentos.lista()[i];
            if (m.fonte != f.fonte || gravado[i])
                continue;
            gravado[i] = true;
            if (!m.valor.isZero())
                e.GravaRegistro(kCaixa12, {QStringLiteral("12"), QString::number(++numero), m.fonte, m.tipo, m.tipoEntrSaida, QString(),
                                           FormataNumero(2, m.valor), m.contaTransf, m.fonteTransf});
        }
    }
    // A movement of a source no cash account carries has no balance to go
    // under: it is left out, but not in silence.
    for (std::size_t i = 0; i < movimentos.lista().size(); ++i) {
        const Movimento& m = movimentos.lista()[i];
        if (!gravado[i] && !m.valor.isZero())
            e.RegistraErro(QStringLiteral("FONTE DE RECURSO DO CAIXA: ") + m.fonte,
                           QStringLiteral("MOVIMENTO ") + m.tipoEntrSaida + QStringLiteral(" DE ") + FormataNumero(2, m.valor) +
                               QStringLiteral(" SEM CONTA DE CAIXA DESSA FONTE; NÃO FOI ENVIADO."),
                           QStringLiteral("VERIFICAR EM: MÓDULO CONTAS - CONTA CORRENTES  - MANUTENÇÃO A FONTE DA CONTA DE "
                                          "CAIXA, E A DA RECEITA OU DA DESPESA DO MOVIMENTO."));
    }
    e.FinalizaArquivo();
}

} // namespace sicom

#undef SICOM_CODIGO_CONTA
#undef SICOM_FONTE
