// EXT and AEX: the extra-budget movements (withholdings, deposits, advances)
// and the financial transfers between entities. EXT gives the types first
// used in the month, the balance of every type and source before and after
// the month, and the month's receipts and payments with their payment orders
// and financial documents; AEX the annulments of such receipts and payments.
//
// Three sides feed a type: receipts (RECEIT on an extra-budget RECDIS),
// payments (RATEIO_PAGAMENTO of a commitment on an extra-budget DESDIS) and
// transfers (TRANSFENTIDADE carried by such a commitment). Carried-over
// commitments (BALCO '3211...') and withholding parts ('DESCONTO') are no
// extra-budget movement. Transfers count in no balance and give no launch:
// they only make a type known.
//
// Each side is read once: the balances aggregated by the database, the
// month's receipts by day, the month's payment parts whole; launches,
// payments and documents are matched to their balance row in memory, by the
// code and source as texts.

#include "generators/registry.h"
#include "generators/monthly/acomp_mens.h"
#include "generators/monthly/ordenador.h"

#include "engine/motor.h"
#include "format/helpers.h"
#include "generators/comum.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <vector>

namespace sicom {
namespace {

const LayoutRegistro kExt10{"10", {
    {"tipoRegistro", "TF", 2},
    {"codExt", "ST", 15},
    {"codOrgao", "TF", 2},
    {"codUnidadeSub", "ST", 5},
    {"tipoLancamento", "TF", 2},
    {"subTipo", "TF", 4},
    {"desdobraSubTipo", "ST", 4},
    {"descExtraOrc", "ST", 50},
}};

const LayoutRegistro kExt20{"20", {
    {"tipoRegistro", "TF", 2},
    {"codOrgao", "TF", 2},
    {"codExt", "ST", 15},
    {"codFontRecursos", "ST", 3},
    {"vlSaldoAnteriorFonte", "VL", 14},
    {"naturezaSaldoAnteriorFonte", "ST", 1},
    {"vlSaldoAtualFonte", "VL", 14},
    {"naturezaSaldoAtualFonte", "ST", 1},
}};

const LayoutRegistro kExt21{"21", {
    {"tipoRegistro", "TF", 2},
    {"codReduzidoMov", "ST", 15},
    {"codExt", "ST", 15},
    {"codFontRecursos", "ST", 3},
    {"categoria", "TF", 1},
    {"dtLancamento", "ST", 8},
    {"vlLancamento", "VL", 14},
}};

const LayoutRegistro kExt22{"22", {
    {"tipoRegistro", "TF", 2},
    {"codReduzidoMov", "ST", 15},
    {"codReduzidoOP", "ST", 15},
    {"nroOP", "ST", 22},
    {"dtPagamento", "ST", 8},
    {"tipoDocumentoCredor", "TF", 1},
    {"nroDocumentoCredor", "ST", 14},
    {"vlOP", "VL", 14},
    {"especificacaoOP", "ST", 200},
    {"cpfResppgto", "ST", 11},
}};

const LayoutRegistro kExt23{"23", {
    {"tipoRegistro", "TF", 2},
    {"codReduzidoOP", "ST", 15},
    {"tipoDocumentoOP", "TF", 2},
    {"nroDocumento", "ST", 15},
    {"codCtb", "ST", 20},
    {"codFonteCtb", "ST", 3},
    {"desctipoDocumentoOP", "ST", 50},
    {"dtEmissao", "ST", 8},
    {"vlDocumento", "VL", 14},
}};

const LayoutRegistro kAex10{"10", {
    {"tipoRegistro", "TF", 2},
    {"codReduzidoMov", "ST", 15},
    {"codOrgao", "TF", 2},
    {"codExt", "ST", 15},
    {"codFontRecursos", "ST", 3},
    {"categoria", "TF", 1},
    {"dtLancamento", "ST", 8},
    {"dtAnulacaoExtraOrc", "ST", 8},
    {"justificativaAnulacao", "ST", 500},
    {"vlAnulacao", "VL", 14},
}};

// The code written for a type: its court code, or its own code when it has none.
#define SICOM_COD_EXT "coalesce(te.CODIGO_TCE, cast(te.CODIGO as varchar(10)))"

// The joins from an extra-budget record of receipts (rd) or of expense (dd)
// to its type.
#define SICOM_TIPO_DE(ficha)                                                                    \
    "  join EXTRA c on c.EXTRA = " ficha ".FICHA_EXTRA and c.EMPRESA = " ficha ".EMPRESA "      \
    "  join TIPO_EXTRA te on te.CODIGO = c.COD_TIPOEXTRA "

// Payment parts of extra-budget expense of the entity: no carried-over
// commitment, no withholding part. SICOM_PARTES_DE(joins) puts more joins
// before the conditions.
#define SICOM_PARTES_DE(juncoes)                                                                \
    "  from RATEIO_PAGAMENTO rp "                                                               \
    "  join DESPES dp on dp.PKEMP = rp.PKEMP "                                                  \
    "  join DESDIS dd on dd.FICHA = dp.FICHA "                                                  \
    SICOM_TIPO_DE("dd")                                                                         \
    juncoes                                                                                     \
    " where rp.EMPRESA = ? and dd.EXTRA = 'S' and c.BALCO not like '3211%' "                    \
    "   and (rp.CHEQN <> 'DESCONTO' or rp.CHEQN is null) "
#define SICOM_PARTES_EXTRA SICOM_PARTES_DE("")

// Receipts on extra-budget revenue records of the entity, no carried-over commitment.
#define SICOM_RECEITAS_EXTRA                                                                    \
    "  from RECEIT rec "                                                                        \
    "  join RECDIS rd on rd.FICHA = rec.FICHA "                                                 \
    SICOM_TIPO_DE("rd")                                                                         \
    " where rd.EXTRA = 'S' and rd.EMPRESA = ? and c.BALCO not like '3211%' "

// Per side, type and source: the sum before the month, the sum up to its
// end, and the first and last dates, from the year's first day to the
// month's end. Side 1 receipts, 2 payments, 3 transfers (no amounts).
const char* const kSqlSaldos =
    "select 1 as LADO, te.CODIGO, " SICOM_COD_EXT " as CODEXT, rd.FONGRUPO || rd.FONCODIGO as FONTE, "
    "       sum(case when rec.DTREC < ? then rec.VAREC else 0 end) as ANTERIOR, sum(rec.VAREC) as ATUAL, "
    "       min(rec.DTREC) as PRIMEIRA, max(rec.DTREC) as ULTIMA "
    SICOM_RECEITAS_EXTRA
    "   and rec.DTREC >= ? and rec.DTREC < ? "
    " group by 1, 2, 3, 4 "
    "union all "
    "select 2, te.CODIGO, " SICOM_COD_EXT ", dd.FONGRUPO || dd.FONCODIGO, "
    "       sum(case when rp.DTLAN < ? then rp.VALOR + coalesce(rp.DESCO, 0) else 0 end), "
    "       sum(rp.VALOR + coalesce(rp.DESCO, 0)), min(rp.DTLAN), max(rp.DTLAN) "
    SICOM_PARTES_EXTRA
    "   and rp.DTLAN >= ? and rp.DTLAN < ? "
    " group by 1, 2, 3, 4 "
    "union all "
    "select 3, te.CODIGO, " SICOM_COD_EXT ", dd.FONGRUPO || dd.FONCODIGO, "
    "       cast(0 as numeric(18,2)), cast(0 as numeric(18,2)), min(tf.DTLAN), max(tf.DTLAN) "
    "  from TRANSFENTIDADE tf "
    "  join DESPES dp on dp.TRANSFENTIDADE = tf.TRANSFENTIDADE "
    "  join DESDIS dd on dd.FICHA = dp.FICHA "
    SICOM_TIPO_DE("dd")
    " where dd.EMPRESA = ? "
    "   and tf.DTLAN >= ? and tf.DTLAN < ? "
    " group by 1, 2, 3, 4 ";

// The month's receipts by type, source and day.
const char* const kSqlRecebimentos =
    "select " SICOM_COD_EXT " as CODEXT, rd.FONGRUPO || rd.FONCODIGO as FONTE, "
    "       cast(rec.DTREC as date) as DIA, sum(rec.VAREC) as VALOR "
    SICOM_RECEITAS_EXTRA
    "   and rec.VAREC > 0 and rec.DTREC >= ? and rec.DTREC < ? "
    " group by 1, 2, 3 ";

// The month's payment parts, each with its order, creditor and document.
const char* const kSqlPagamentos =
    "select " SICOM_COD_EXT " as CODEXT, dd.FONGRUPO || dd.FONCODIGO as FONTE, rp.DTLAN, rp.ORDPG, "
    "       rp.VALOR, "
    "       case df.CODTIP when '01' then '2' when '02' then '1' else '' end as TIPODOCUMENTOCREDOR, "
    "       df.INSMF, "
    "       coalesce(cast(substring(op.PRODU from 1 for 200) as varchar(200)), "
    "                cast(substring(dp.PRODU from 1 for 200) as varchar(200))) as ESPECIFICACAOOP, "
    "       case rp.TIPODOCFINAN when 2 then '01' when 3 then '04' when 5 then '03' when 6 then '02' "
    "            else '99' end as TIPODOCUMENTOOP, "
    "       rp.CHEQN, coalesce(h.CODIGO_TCE, cast(h.CONTA as varchar(20))) as CONTA, "
    "       h.FONGRUPO || h.FONCODIGO as FONTECTB "
    SICOM_PARTES_DE("  left join ORDPAG op on op.ORDPG = rp.ORDPG "
                    "  left join DESFOR df on df.CODIF = dp.CODIF "
                    "  join DESCON h on h.CONTA = rp.CONTA ")
    "   and rp.DTLAN >= ? and rp.DTLAN < ? "
    "   and rp.VALOR > 0 ";

// The month's annulments: receipts of negative amount with their history,
// payment parts of negative amount, by the amount paid as the payment
// launches they annul.
const char* const kSqlAnulacoes =
    "select " SICOM_COD_EXT " as CODEXT, rd.FONGRUPO || rd.FONCODIGO as FONTE, '1' as CATEGORIA, "
    "       cast(rec.DTREC as date) as DIA, rec.HISTO as JUSTIFICATIVA, sum(rec.VAREC) as VALOR "
    SICOM_RECEITAS_EXTRA
    "   and rec.VAREC < 0 and rec.DTREC >= ? and rec.DTREC < ? "
    " group by 1, 2, 3, 4, 5 "
    "union all "
    "select " SICOM_COD_EXT ", dd.FONGRUPO || dd.FONCODIGO, '2', rp.DTLAN, "
    "       'ANULACAO DE DESPESA EXTRA', sum(rp.VALOR) "
    SICOM_PARTES_EXTRA
    "   and rp.VALOR < 0 and rp.DTLAN >= ? and rp.DTLAN < ? "
    " group by 1, 2, 3, 4, 5 "
    " order by 1, 2, 3, 4, 5 ";

#undef SICOM_RECEITAS_EXTRA
#undef SICOM_PARTES_EXTRA
#undef SICOM_PARTES_DE
#undef SICOM_TIPO_DE
#undef SICOM_COD_EXT

// Code and source of a balance row, as the database compares them.
using ChaveFonte = std::pair<QString, QString>;

// A balance row: one code and source.
struct Saldo {
    ChaveFonte grupo;
    TextoChave codigo, fonte;
    Decimal anterior, atual;
};

const DeclaraLayouts kLayoutsExt{"AcompMens_EXT", {&kExt10, &kExt20, &kExt21, &kExt22, &kExt23}};
const DeclaraLayouts kLayoutsAex{"AcompMens_AEX", {&kAex10}};

// A type's first and last movement of the year, over every side and source.
struct UsoTipo {
    QDate primeira, ultima;
};

// A financial document of a payment order, and a payment order with its
// creditor, under a payment launch.
struct Documento {
    TextoChave tipo, numero, conta, fonte;
    Decimal valor;
};
struct Pagamento {
    qint64 ordem = 0;
    TextoChave tipoCredor, documentoCredor, especificacao;
    Decimal valor;
};
// The launches of one day of a code and source: receipts, payments with
// their orders and documents. A payment launch, its orders and their
// documents are all the amount paid (VALOR): the file has no field for a
// discount obtained, and the documents are the bank movement CTB sends. The
// balances (records 20) count the liability settled, discount included.
struct Dia {
    Decimal recebido, pago;
    bool temRecebimento = false, temPagamento = false;
    std::vector<Pagamento> pagamentos;
    std::vector<std::pair<qint64, Documento>> documentos;   // by order
};

QString natureza(const Decimal& saldo)
{
    return saldo.sign() < 0 ? QStringLiteral("D") : QStringLiteral("C");
}

ChaveFonte chaveFonte(const db::Value& codigo, const db::Value& fonte)
{
    return {chave(codigo), chave(fonte)};
}

// The breakdown of a sub-type is sent only for the withholdings and the
// transfers to other entities (types 1 and 4) of sub-types 1 to 4.
QString desdobramento(const db::Value& tipo, const db::Value& subTipo, const db::Value& desdobra)
{
    const qint64 t = tipo.isNull() ? 0 : tipo.toInt();
    const qint64 sub = subTipo.isNull() ? 0 : subTipo.toInt();
    if ((t != 1 && t != 4) || sub < 1 || sub > 4 || desdobra.isNull())
        return {};
    return QString::number(desdobra.toInt()).rightJustified(4, QLatin1Char('0'));
}

// Records 10: the types of the entity with a movement in the month and none
// before it, by launch type, sub-type and breakdown.
void gravaTiposNovos(MotorGeracao& e, const QHash<qint64, UsoTipo>& usos, const PeriodoMes& mes)
{
    const RemittanceSession& s = e.sessao();
    db::ResultSet rs = e.AbreConsultaAux(QStringLiteral(
        "select CODIGO, coalesce(CODIGO_TCE, cast(CODIGO as varchar(10))) as CODEXT, CODTIPO, CODSUBTIPO, "
        "       CODDESDSUBTIPO, DESCR_SUBTIPO "
        "  from TIPO_EXTRA order by CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, CODIGO"));
    const auto [codigo, codExt, tipo, subTipo, desdobra, descricao] =
        rs.columnIndexes("CODIGO", "CODEXT", "CODTIPO", "CODSUBTIPO", "CODDESDSUBTIPO", "DESCR_SUBTIPO");
    const QString unidade = s.EdtOrgao + QLatin1Char('0') + s.EdtUnidade;
    while (rs.next()) {
        const auto u = usos.constFind(rs[codigo].toInt());
        if (u == usos.cend() || u->primeira < mes.primeiroDia || !mes.contem(u->ultima))
            continue;
        e.GravaRegistro(kExt10, {QStringLiteral("10"), rs[codExt].toText(), s.CodOrgao, unidade, rs[tipo].toText(),
                                 rs[subTipo].toText(), desdobramento(rs[tipo], rs[subTipo], rs[desdobra]),
                                 RemoveQuebrasLinha(rs[descricao].toText())});
    }
}

} // namespace

void AcompMens_EXT(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral(
            "4.29 EXT – Receitas e Despesas Extra Orçamentárias (exceto Restos a Pagar) e Transferências Financeiras")))
        return;
    const RemittanceSession& s = e.sessao();
    const PeriodoMes mes = periodoMes(s);

    // Balances per code and source; the first and last movement of each type.
    Consulta& q = e.AbreConsulta(QString::fromLatin1(kSqlSaldos),
                                 {mes.inicio, s.CodEntidade, mes.inicioDoAno, mes.fim, mes.inicio, s.CodEntidade,
                                  mes.inicioDoAno, mes.fim, s.CodEntidade, mes.inicioDoAno, mes.fim});
    const auto [lado, codigoTipo, codExt, fonte, anterior, atual, primeira, ultima] =
        q.indices("LADO", "CODIGO", "CODEXT", "FONTE", "ANTERIOR", "ATUAL", "PRIMEIRA", "ULTIMA");
    std::vector<Saldo> saldos;
    QHash<ChaveFonte, std::size_t> saldoDe;
    QHash<qint64, UsoTipo> usos;
    while (!q.Eof()) {
        const ChaveFonte k = chaveFonte(q[codExt], q[fonte]);
        auto it = saldoDe.constFind(k);
        if (it == saldoDe.cend()) {
            it = saldoDe.insert(k, saldos.size());
            saldos.push_back({k, TextoChave::de(q[codExt]), TextoChave::de(q[fonte]), {}, {}});
        }
        // Receipts raise a balance, payments lower it; transfers count in neither.
        const qint64 l = q[lado].toInt();
        if (l != 3) {
            Saldo& sd = saldos[*it];
            sd.anterior += l == 1 ? valorDe(q[anterior]) : -valorDe(q[anterior]);
            sd.atual += l == 1 ? valorDe(q[atual]) : -valorDe(q[atual]);
        }
        UsoTipo& u = usos[q[codigoTipo].toInt()];
        const QDate d1 = q[primeira].toDate(), d2 = q[ultima].toDate();
        if (!u.primeira.isValid() || d1 < u.primeira)
            u.primeira = d1;
        if (!u.ultima.isValid() || d2 > u.ultima)
            u.ultima = d2;
        e.ProximoRegistro();
    }
    std::sort(saldos.begin(), saldos.end(), [](const Saldo& a, const Saldo& b) {
        const int c = a.codigo.compara(b.codigo);
        return c != 0 ? c < 0 : a.fonte.compara(b.fonte) < 0;
    });

    gravaTiposNovos(e, usos, mes);
    if (saldos.empty()) {
        e.GravaRegistro99();
        e.FinalizaArquivo();
        return;
    }

    // The month's launches by code, source and day.
    QHash<ChaveFonte, std::map<QDate, Dia>> dias;
    {
        db::ResultSet rs = e.AbreConsultaAux(QString::fromLatin1(kSqlRecebimentos), {s.CodEntidade, mes.inicio, mes.fim});
        const auto [cod, fon, dia, valor] = rs.columnIndexes("CODEXT", "FONTE", "DIA", "VALOR");
        while (rs.next()) {
            Dia& d = dias[chaveFonte(rs[cod], rs[fon])][rs[dia].toDate()];
            d.recebido += valorDe(rs[valor]);
            d.temRecebimento = true;
        }
    }
    {
        db::ResultSet rs = e.AbreConsultaAux(QString::fromLatin1(kSqlPagamentos), {s.CodEntidade, mes.inicio, mes.fim});
        const auto [cod, fon, dtlan, ordpg, valor, tipoCredor, insmf, especificacao, tipoDoc, cheqn, conta, fonteCtb] =
            rs.columnIndexes("CODEXT", "FONTE", "DTLAN", "ORDPG", "VALOR", "TIPODOCUMENTOCREDOR", "INSMF",
                             "ESPECIFICACAOOP", "TIPODOCUMENTOOP", "CHEQN", "CONTA", "FONTECTB");
        while (rs.next()) {
            Dia& d = dias[chaveFonte(rs[cod], rs[fon])][rs[dtlan].toDate()];
            const Decimal v = valorDe(rs[valor]);
            d.pago += v;
            d.temPagamento = true;

            const qint64 ordem = rs[ordpg].toInt();
            const Pagamento p{ordem, TextoChave::de(rs[tipoCredor]), TextoChave::de(rs[insmf]),
                              TextoChave::de(rs[especificacao]), v};
            const auto pg = std::find_if(d.pagamentos.begin(), d.pagamentos.end(), [&](const Pagamento& x) {
                return x.ordem == p.ordem && x.tipoCredor == p.tipoCredor && x.documentoCredor == p.documentoCredor &&
                       x.especificacao == p.especificacao;
            });
            if (pg == d.pagamentos.end())
                d.pagamentos.push_back(p);
            else
                pg->valor += v;

            const Documento doc{TextoChave::de(rs[tipoDoc]), TextoChave::de(rs[cheqn]), TextoChave::de(rs[conta]),
                                TextoChave::de(rs[fonteCtb]), v};
            const auto dc = std::find_if(d.documentos.begin(), d.documentos.end(), [&](const auto& x) {
                return x.first == ordem && x.second.tipo == doc.tipo && x.second.numero == doc.numero &&
                       x.second.conta == doc.conta && x.second.fonte == doc.fonte;
            });
            if (dc == d.documentos.end())
                d.documentos.emplace_back(ordem, doc);
            else
                dc->second.valor += v;
        }
    }

    const OrdenadorPorPeriodo pagador(e, OperacaoOrdenador::Pagamento);
    qint64 lancamentos = 0, pagamentos = 0;
    const QString vazio;
    for (Saldo& sd : saldos) {
        e.GravaRegistro(kExt20, {QStringLiteral("20"), s.CodOrgao, sd.codigo.texto, sd.fonte.texto,
                                 FormataNumero(2, MotorGeracao::ValorAbsoluto(sd.anterior)), natureza(sd.anterior),
                                 FormataNumero(2, MotorGeracao::ValorAbsoluto(sd.atual)),
                                 natureza(sd.atual)});
        const auto d = dias.find(sd.grupo);
        if (d == dias.end())
            continue;
        // Receipts first, then payments, each by day.
        for (const int categoria : {1, 2}) {
            for (auto& [data, dia] : *d) {
                if (categoria == 1 ? !dia.temRecebimento : !dia.temPagamento)
                    continue;
                const QString dataTexto = EscreveData(data);
                ++lancamentos;
                e.GravaRegistro(kExt21, {QStringLiteral("21"), QString::number(lancamentos), sd.codigo.texto, sd.fonte.texto,
                                         QString::number(categoria), dataTexto,
                                         FormataNumero(2, categoria == 1 ? dia.recebido : dia.pago)});
                if (categoria == 1)
                    continue;
                const QString cpf = pagador.cpf(data);
                std::sort(dia.pagamentos.begin(), dia.pagamentos.end(), [](const Pagamento& a, const Pagamento& b) {
                    if (a.ordem != b.ordem)
                        return a.ordem < b.ordem;
                    if (const int c = a.tipoCredor.compara(b.tipoCredor))
                        return c < 0;
                    if (const int c = a.documentoCredor.compara(b.documentoCredor))
                        return c < 0;
                    return a.especificacao.compara(b.especificacao) < 0;
                });
                std::sort(dia.documentos.begin(), dia.documentos.end(), [](const auto& a, const auto& b) {
                    if (a.first != b.first)
                        return a.first < b.first;
                    if (const int c = a.second.tipo.compara(b.second.tipo))
                        return c < 0;
                    if (const int c = a.second.numero.compara(b.second.numero))
                        return c < 0;
                    if (const int c = a.second.conta.compara(b.second.conta))
                        return c < 0;
                    return a.second.fonte.compara(b.second.fonte) < 0;
                });
                for (const Pagamento& p : dia.pagamentos) {
                    ++pagamentos;
                    if (cpf.isEmpty())
                        e.RegistraErro(QStringLiteral("CPF do Pagador da Despesa"),
                                       QStringLiteral("Não informado para o extra: ") + sd.codigo.texto,
                                       QStringLiteral("Informar em: Contas > Cadastros Auxiliares > Autorizador da Despesa > "
                                                      "Por Período ( Resp.Pagamento ) "));
                    if (EstaVazio(p.tipoCredor.texto))
                        e.RegistraErro(QStringLiteral("TIPO DE DOCUMENTO DO CREDOR DA ORDEM DE PAGAMENTO: ") +
                                           QString::number(p.ordem),
                                       QStringLiteral("NÃO INFORMADO."),
                                       QStringLiteral("INFORMAR EM: MÓDULO CONTAS - CADASTROS - FORNECEDORES - LOCALIZE O "
                                                      "CREDOR E INFORME O CPF OU O CNPJ."));
                    e.GravaRegistro(kExt22, {QStringLiteral("22"), QString::number(lancamentos), QString::number(pagamentos),
                                             QString::number(p.ordem), dataTexto, p.tipoCredor.texto,
                                             SoNumeros(p.documentoCredor.texto), FormataNumero(2, p.valor),
                                             RemoveQuebrasLinha(p.especificacao.texto), cpf});
                    for (const auto& [ordem, doc] : dia.documentos) {
                        if (ordem != p.ordem)
                            continue;
                        const bool outros = doc.tipo.texto == QLatin1String("99");
                        e.GravaRegistro(kExt23, {QStringLiteral("23"), QString::number(pagamentos), doc.tipo.texto,
                                                 doc.numero.texto, doc.conta.texto, doc.fonte.texto,
                                                 outros ? QStringLiteral("OUTROS") : vazio, dataTexto,
                                                 FormataNumero(2, doc.valor)});
                    }
                }
            }
        }
    }
    e.FinalizaArquivo();
}

void AcompMens_AEX(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral(
            "4.30 AEX - Anulação das Extra Orçamentárias (exceto Restos a Pagar) e Transferências Financeiras")))
        return;
    const RemittanceSession& s = e.sessao();
    const PeriodoMes mes = periodoMes(s);
    Consulta& q = e.AbreConsulta(QString::fromLatin1(kSqlAnulacoes),
                                 {s.CodEntidade, mes.inicio, mes.fim, s.CodEntidade, mes.inicio, mes.fim});
    const auto [codExt, fonte, categoria, dia, justificativa, valor] =
        q.indices("CODEXT", "FONTE", "CATEGORIA", "DIA", "JUSTIFICATIVA", "VALOR");
    qint64 contador = 0;
    while (!q.Eof()) {
        const QString data = dataSemBarras(q[dia]);
        // A ";" of the history would open a field: it becomes a blank.
        const QString texto = TrocaCaractere(RemoveQuebrasLinha(q.texto(justificativa)).left(500), QLatin1Char(';'),
                                             QLatin1Char(' '));
        e.GravaRegistro(kAex10, {QStringLiteral("10"), QString::number(++contador), s.CodOrgao, q.texto(codExt),
                                 q.texto(fonte), q.texto(categoria), data, data, texto,
                                 FormataNumero(2, MotorGeracao::ValorAbsoluto(valorDe(q[valor])))});
        e.ProximoRegistro();
    }
    if (contador == 0)
        e.GravaRegistro99();
    e.FinalizaArquivo();
}

} // namespace sicom
