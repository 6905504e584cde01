// AOP, OBELAC and AOB: annulments of payment orders, and the other
// write-offs of commitments by accounting entry with their annulments (never
// sent with data). OPS is in pagamentos_ops.cpp.

#include "generators/monthly/acomp_mens.h"

#include "engine/motor.h"
#include "generators/registry.h"
#include "format/helpers.h"
#include "generators/comum.h"

namespace sicom {
namespace {

const LayoutRegistro kAop10{"10", {
    {"tipoRegistro", "TF", 2},
    {"codReduzido", "ST", 15},
    {"codOrgao", "ST", 2},
    {"codUnidadeSub", "ST", 5},
    {"nroOP", "ST", 22},
    {"dtPagamento", "DS", 8},
    {"nroAnulacaoOP", "ST", 22},
    {"dtAnulacaoOP", "DS", 8},
    {"justificativaAnulacao", "ST", 500},
    {"vlAnulacaoOP", "VL", 14},
}};

const LayoutRegistro kAop11{"11", {
    {"tipoRegistro", "TF", 2},
    {"codReduzido", "ST", 15},
    {"tipoPagamento", "ST", 1},
    {"nroEmpenho", "ST", 22},
    {"dtEmpenho", "DS", 8},
    {"nroLiquidacao", "ST", 22},
    {"dtLiquidacao", "DS", 8},
    {"codFontRecursos", "ST", 3},
    {"valorAnulacaoFonte", "VL", 14},
}};

// The layouts each file is checked against once packed.
const DeclaraLayouts kLayoutsAop{"AcompMens_AOP", {&kAop10, &kAop11}};
const DeclaraLayouts kLayoutsObelac{"AcompMens_OBELAC", {&kRegistro99}};
const DeclaraLayouts kLayoutsAob{"AcompMens_AOB", {&kRegistro99}};

// Two kinds of annulment of a payment, both of the entity and dated in the
// month, of budget expense only (EXTRA 'N'), as OPS sends the orders: an
// extra-budget order and its annulment go in EXT and AEX, so AOP would cite
// an order the court never received:
// - completed payment orders of negative value, one row per sub-payment they
//   annul, against the order that paid the sub-payment annulled;
// - annulments ('DA') of commitments that had been paid, against the order
//   that paid the commitment.
// Where the database may hold several candidates (orders that cover one
// sub-payment, liquidations of one commitment), the look-ups take the first
// by number, so that each annulment gives exactly one row.
const char* const kSqlAop =
    "select ds.PKEMP as CODREDUZIDO, "
    "       dd.ORGAO || '0' || dd.UNIDADE as CODUNIDADE, "
    "       case when dp.TPEM <> 'EX' and dp.ELEMENTO = '71' then '2' else '1' end as TIPOPAGAMENTO, "
    "       (select first 1 oop.ORDPG from SUBORD sso join ORDPAG oop on oop.ORDPG = sso.ORDPG "
    "         where sso.PKEMP = ds.PKEMP and sso.NUMSUB = ds.NUMSUBA order by oop.ORDPG) as NROOP, "
    "       (select first 1 oop.DTPAG from SUBORD sso join ORDPAG oop on oop.ORDPG = sso.ORDPG "
    "         where sso.PKEMP = ds.PKEMP and sso.NUMSUB = ds.NUMSUBA order by oop.ORDPG) as DTEMISSAO, "
    "       op.ORDPG as NROANULACAOOP, op.DTPAG as DTANULACAO, "
    "       dp.NEMPG as NROEMPENHO, dp.DATAE as DTEMPENHO, "
    "       v.NUMSUB as NROLIQUIDACAO, v.DATAE as DTLIQUIDACAO, "
    "       dd.FONGRUPO || dd.FONCODIGO as CODFONTERECURSOS, "
    "       op.VALOR as VLANULACAOOP "
    "  from ORDPAG op "
    "  left join SUBORD so on so.ORDPG = op.ORDPG "
    "  left join DESSUB ds on ds.PKEMP = so.PKEMP and ds.NUMSUB = so.NUMSUB "
    "  left join VIEWLIQ v on v.PKEMP = ds.PKEMP and v.NUMSUB = ds.NUMLIQ "
    "  left join DESPES dp on dp.PKEMP = ds.PKEMP "
    "  left join DESDIS dd on dd.FICHA = dp.FICHA "
    "  left join TABEMPRESA te on te.EMPRESA = dd.EMPRESA "
    " where op.VALOR < 0 "
    "   and dd.EMPRESA = ? "
    "   and dd.EXTRA = 'N' "
    "   and op.DATAE >= ? and op.DATAE < ? "
    "   and op.COMP = 'S' "
    "union all "
    "select dp.PKEMP, "
    "       dd.ORGAO || '0' || dd.UNIDADE, "
    "       '1', "
    "       (select first 1 so.ORDPG from VIEWLIQ vv "
    "          join DESSUB ds on ds.PKEMP = vv.PKEMP and ds.NUMLIQ = vv.NUMSUB "
    "          join SUBORD so on so.PKEMP = ds.PKEMP and so.NUMSUB = ds.NUMSUB "
    "          join ORDPAG oop on oop.ORDPG = so.ORDPG "
    "         where vv.PKEMP = dp.PKEMPA and oop.COMP = 'S' order by so.ORDPG), "
    "       dpa.DTPAG, "
    "       (select first 1 vv.NUMSUB from VIEWLIQ vv where vv.PKEMP = dp.PKEMPA order by vv.NUMSUB), "
    "       dp.DATAE, "
    "       dpa.NEMPG, dpa.DATAE, "
    "       (select first 1 vv.NUMSUB from VIEWLIQ vv where vv.PKEMP = dp.PKEMPA order by vv.NUMSUB), "
    "       (select first 1 vv.DATAE from VIEWLIQ vv where vv.PKEMP = dp.PKEMPA order by vv.NUMSUB), "
    "       dd.FONGRUPO || dd.FONCODIGO, "
    "       dp.VAPAG "
    "  from DESPES dp "
    "  left join DESPES dpa on dpa.PKEMP = dp.PKEMPA "
    "  left join DESDIS dd on dd.FICHA = dp.FICHA "
    " where dp.TPEM = 'DA' "
    "   and dp.DTPAG >= ? and dp.DTPAG < ? "
    "   and dp.VADEM < 0 "
    "   and dp.VAPAG < 0 "
    "   and dd.EMPRESA = ? "
    "   and dd.EXTRA = 'N' "
    " order by 4, 5, 6, 1 ";

} // namespace

void AcompMens_AOP(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.32 AOP - Anulações das Ordens de Pagamento (exceto Extra Orçamentária)")))
        return;
    const RemittanceSession& s = e.sessao();
    const PeriodoMes mes = periodoMes(s);
    Consulta& q = e.AbreConsulta(QString::fromLatin1(kSqlAop), {s.CodEntidade, mes.inicio, mes.fim, mes.inicio, mes.fim, s.CodEntidade});
    const auto [codreduzido, codunidade, tipopagamento, nroop, dtemissao, nroanulacaoop, dtanulacao, nroempenho, dtempenho,
                nroliquidacao, dtliquidacao, fonte, vlanulacao] =
        q.indices("CODREDUZIDO", "CODUNIDADE", "TIPOPAGAMENTO", "NROOP", "DTEMISSAO", "NROANULACAOOP", "DTANULACAO", "NROEMPENHO",
                  "DTEMPENHO", "NROLIQUIDACAO", "DTLIQUIDACAO", "CODFONTERECURSOS", "VLANULACAOOP");
    while (!q.Eof()) {
        // An annulment is written as the negative value it is stored with.
        const QString codigo = q.texto(codreduzido);
        const QString valor = FormataNumero(2, valorDe(q[vlanulacao]));
        e.GravaRegistro(kAop10, {QStringLiteral("10"), codigo, s.CodOrgao, q.texto(codunidade), q.texto(nroop), q.texto(dtemissao),
                                 q.texto(nroanulacaoop), q.texto(dtanulacao), QString(), valor});
        e.GravaRegistro(kAop11, {QStringLiteral("11"), codigo, q.texto(tipopagamento), q.texto(nroempenho), q.texto(dtempenho),
                                 q.texto(nroliquidacao), q.texto(dtliquidacao), SoNumeros(q.texto(fonte)), valor});
        e.ProximoRegistro();
    }
    if (e.linhasGravadas() == 0)
        e.GravaRegistro99();
    e.FinalizaArquivo();
}

// No other write-off of commitments by accounting entry is kept: both files
// hold the "99" line. The query asks for an entity numbered 0, which does
// not exist; should one exist, the files are left empty.
void AcompMens_OBELAC(MotorGeracao& e)
{
    gravaArquivoSo99(e, QStringLiteral("4.33 OBELAC - Outras Baixas de Empenhos por Lançamento Contábil"),
                     QStringLiteral(" select * from TabEmpresa Where Empresa = ? "), {0});
}

void AcompMens_AOB(MotorGeracao& e)
{
    gravaArquivoSo99(e, QStringLiteral("4.34 AOB - Anulações de Outras Baixas de Empenhos por Lançamento Contábil"),
                     QStringLiteral(" select * from TabEmpresa Where Empresa = ? "), {0});
}

} // namespace sicom
