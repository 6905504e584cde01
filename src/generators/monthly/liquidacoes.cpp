// LQD and ALQ: the liquidations of the month with their liquidating officer
// and source of funds, and the annulments of liquidations; both add, for
// expense of elements 91 and 92, the month and year of competence.

#include "generators/monthly/acomp_mens.h"
#include "generators/monthly/ordenador.h"

#include "engine/motor.h"
#include "generators/registry.h"
#include "format/helpers.h"
#include "generators/comum.h"

#include <QHash>
#include <QSet>

#include <optional>

#include <vector>

namespace sicom {
namespace {

const LayoutRegistro kLqd10{"10", {
    {"tipoRegistro", "TF", 2},
    {"codReduzido", "ST", 15},
    {"codOrgao", "ST", 2},
    {"codUnidade", "ST", 5},
    {"tpLiquidacao", "ST", 1},
    {"nroEmpenho", "ST", 22},
    {"dtEmpenho", "ST", 8},
    {"dtLiquidacao", "ST", 8},
    {"nroLiquidacao", "ST", 22},
    {"vlLiquidado", "VL", 14},
    {"cpfLiquidante", "ST", 11},
}};

const LayoutRegistro kLqd11{"11", {
    {"tipoRegistro", "TF", 2},
    {"codReduzido", "ST", 15},
    {"codFontRecursos", "ST", 3},
    {"valorFonte", "VL", 14},
}};

const LayoutRegistro kAlq10{"10", {
    {"tipoRegistro", "TF", 2},
    {"codReduzido", "ST", 15},
    {"codOrgao", "ST", 2},
    {"codUnidade", "ST", 5},
    {"nroEmpenho", "ST", 22},
    {"dtEmpenho", "ST", 8},
    {"dtLiquidacao", "ST", 8},
    {"nroLiquidacao", "ST", 22},
    {"dtAnulacaoLiq", "ST", 8},
    {"nroLiquidacaoANL", "ST", 22},
    {"tpLiquidacao", "TF", 1},
    {"justificativaAnulacao", "ST", 500},
    {"vlAnulado", "VL", 14},
}};

const LayoutRegistro kAlq11{"11", {
    {"tipoRegistro", "TF", 2},
    {"codReduzido", "ST", 15},
    {"codFontRecursos", "TF", 3},
    {"valorAnuladoFonte", "VL", 14},
}};

// Record 12 of both files: competence of expense of earlier years.
const LayoutRegistro kCompetencia12{"12", {
    {"tipoRegistro", "TF", 2},
    {"codReduzido", "ST", 15},
    {"mesCompetencia", "ST", 2},
    {"exercicioCompetencia", "ST", 4},
    {"vlDspExerAnt", "VL", 14},
}};

// The layouts each file is checked against once packed.
const DeclaraLayouts kLayoutsLqd{"AcompMens_LQD", {&kLqd10, &kLqd11, &kCompetencia12}};
const DeclaraLayouts kLayoutsAlq{"AcompMens_ALQ", {&kAlq10, &kAlq11, &kCompetencia12}};

// The reduced code of a liquidation: commitment key and liquidation number,
// seven digits each. It links the records 10, 11 and 12 of one liquidation.
#define SICOM_CODREDUZIDO(v) "RIGHT('0000000' || " v ".PKEMP, 7) || RIGHT('0000000' || " v ".NUMSUB, 7)"

// Competence rows (month, year, amount) of the file, by reduced code.
struct Competencia {
    QString mes, ano, valor;
};
using Competencias = QHash<QString, std::vector<Competencia>>;

// Reads the competence rows once per file; `filtro` completes the WHERE.
Competencias carregaCompetencias(MotorGeracao& e, const QString& filtro, const db::Params& params)
{
    const QString sql = QStringLiteral(
        "select " SICOM_CODREDUZIDO("v") " as CODREDUZIDO2, "
        "       extract(month from v.DATAE) as MESCOMPETENCIA, "
        "       extract(year from v.DATAE) as EXERCICIOCOMPETENCIA, "
        "       sum(v.VADEM) as VLDESPEXERCANT "
        "from VIEWLIQ v "
        "left join DESPES d on d.PKEMP = v.PKEMP "
        "left join DESDIS dd on dd.FICHA = d.FICHA "
        "where (d.CATEC like '3.1.__.91%' or d.CATEC like '3.1.__.92%') "
        "  and dd.EMPRESA = ? and ") + filtro + QStringLiteral(
        " group by 1, 2, 3 "
        "order by 1, 3, 2");
    Competencias c;
    db::ResultSet rs = e.AbreConsultaAux(sql, params);
    const auto [codigo, mes, ano, valor] =
        rs.columnIndexes("CODREDUZIDO2", "MESCOMPETENCIA", "EXERCICIOCOMPETENCIA", "VLDESPEXERCANT");
    while (rs.next())
        c[rs[codigo].toText()].push_back({rs[mes].toText(), rs[ano].toText(), FormataNumero(2, valorDe(rs[valor]))});
    return c;
}

void gravaCompetencias(MotorGeracao& e, const Competencias& c, const QString& codReduzido)
{
    const auto it = c.constFind(codReduzido);
    if (it == c.constEnd())
        return;
    for (const Competencia& r : *it)
        e.GravaRegistro(kCompetencia12, {QStringLiteral("12"), codReduzido, r.mes, r.ano, r.valor});
}

} // namespace

void AcompMens_LQD(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.27 LQD - Detalhamento da liquidação da despesa")))
        return;
    const RemittanceSession& s = e.sessao();
    const PeriodoMes mes = periodoMes(s);

    Consulta& q = e.AbreConsulta(
        QStringLiteral(
            "select " SICOM_CODREDUZIDO("v") " as CODREDUZIDO, "
            "       dd.PODER || '0' || dd.UNIDADE as CODUNIDADE, "
            "       case when dd.BALCO like '3211%' then 2 else 1 end as TPLIQUIDACAO, "
            "       d.NEMPG as NROEMPENHO, "
            "       d.DATAE as DTEMPENHO, "
            "       v.DATAE as DTLIQUIDACAO, "
            "       v.NUMSUB as NROLIQUIDACAO, "
            "       v.VADEM as VLLIQUIDACAO, "
            "       rp.CPF as CPFLIQUIDANTE, "
            "       dd.FONGRUPO || dd.FONCODIGO as CODFONTERECURSOS "
            "from VIEWLIQ v "
            "left join DESPES d on d.PKEMP = v.PKEMP "
            "left join DESDIS dd on dd.FICHA = d.FICHA "
            "left join TABEMPRESA te on te.EMPRESA = dd.EMPRESA "
            "left join ORDENPER rp on rp.CODPER = v.CODPER "
            "where v.VADEM > 0 "
            "  and ((dd.BALCO not like '3211%' and dd.EXTRA <> 'S') or (dd.EXTRA = 'N')) "
            "  and dd.EMPRESA = ? "
            "  and v.DATAE >= ? and v.DATAE < ? "
            "order by d.NEMPG, v.NUMSUB, v.PKEMP"),
        {s.CodEntidade, mes.inicio, mes.fim});
    const auto [codreduzido, codunidade, tpliquidacao, nroempenho, dtempenho, dtliquidacao, nroliquidacao, vlliquidacao,
                cpfliquidante, fonte] =
        q.indices("CODREDUZIDO", "CODUNIDADE", "TPLIQUIDACAO", "NROEMPENHO", "DTEMPENHO", "DTLIQUIDACAO", "NROLIQUIDACAO",
                  "VLLIQUIDACAO", "CPFLIQUIDANTE", "CODFONTERECURSOS");

    // Expense of earlier years: dated before the first day of the fiscal year.
    const Competencias competencias =
        carregaCompetencias(e, QStringLiteral("v.VADEM > 0 and v.DATAE < ?"), {s.CodEntidade, mes.inicioDoAno});

    // "N": liquidations carry no officer of their own; the officer is the
    // liquidation authoriser of the period that covers the date.
    const bool porPeriodo = e.dm().RETORNA_PARAMETRO(QStringLiteral("CONTAS"), QStringLiteral("RESP_LIQ")) == QLatin1String("N");
    std::optional<OrdenadorPorPeriodo> liquidantes;
    if (porPeriodo)
        liquidantes.emplace(e, OperacaoOrdenador::Liquidacao);

    // Natural-person creditors by the digits of their document, so that a CPF
    // typed with or without punctuation finds its person.
    QSet<QString> pessoasFisicas;
    {
        db::ResultSet rs = e.AbreConsultaAux(QStringLiteral("select INSMF from DESFOR where CODTIP = ? and INSMF is not null"),
                                             {QStringLiteral("02")});
        while (rs.next()) {
            const QString digitos = SoNumeros(rs["INSMF"].toText());
            if (!digitos.isEmpty())
                pessoasFisicas.insert(digitos);
        }
    }

    const QString campoCpf = QStringLiteral("CPF do Liquidante da Despesa");
    while (!q.Eof()) {
        const QString codReduzido = q.texto(codreduzido);
        const QString nroEmpenho = q.texto(nroempenho);
        const QString valor = FormataNumero(2, valorDe(q[vlliquidacao]));

        QString cpf = q.texto(cpfliquidante);
        if (liquidantes)
            cpf = liquidantes->cpf(q[dtliquidacao].toDate());
        if (EstaVazio(cpf))
            e.RegistraErro(campoCpf, QStringLiteral("Não informado para o empenho: ") + nroEmpenho,
                           QStringLiteral("Informar em: Contas > Cadastros Auxiliares > Autorizador da Despesa > Por Período ( Resp.Liquidação ) "));
        // Also for a missing CPF: no creditor stands for "nobody".
        if (!pessoasFisicas.contains(SoNumeros(cpf)))
            e.RegistraErro(campoCpf, QStringLiteral("Cadastrar CPF como pessoa fisica: ") + cpf,
                           QStringLiteral("Informar em: Contas > Cadastros Auxiliares > Fornecedores "));

        e.GravaRegistro(kLqd10, {QStringLiteral("10"), codReduzido, s.CodOrgao, q.texto(codunidade), q.texto(tpliquidacao),
                                 nroEmpenho, dataSemBarras(q[dtempenho]), dataSemBarras(q[dtliquidacao]),
                                 q.texto(nroliquidacao), valor, SoNumeros(cpf)});
        e.GravaRegistro(kLqd11, {QStringLiteral("11"), codReduzido, q.texto(fonte), valor});
        gravaCompetencias(e, competencias, codReduzido);
        e.ProximoRegistro();
    }
    // A month without liquidations leaves the file empty: LQD has no "99" line.
    e.FinalizaArquivo();
}

void AcompMens_ALQ(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.28 ALQ - Detalhamento da Anulação da liquidação da despesa")))
        return;
    const RemittanceSession& s = e.sessao();
    const PeriodoMes mes = periodoMes(s);

    // An annulment booked on an annulled commitment ('DA') annuls a
    // liquidation of the commitment the 'DA' annuls: it is sent with that
    // commitment's number and date and the number and date of the
    // liquidation it names (NUMSUBA; without one, the commitment's first
    // liquidation), the very key LQD sent the liquidation with.
    Consulta& q = e.AbreConsulta(
        QStringLiteral(
            "select " SICOM_CODREDUZIDO("v") " as CODREDUZIDO, "
            "       dd.PODER || '0' || dd.UNIDADE as CODUNIDADE, "
            "       case when d.TPEM = 'DA' "
            "            then (select first 1 da.NEMPG from DESPES da where da.PKEMP = d.PKEMPA) "
            "            else d.NEMPG end as NROEMPENHO, "
            "       case when d.TPEM = 'DA' "
            "            then (select first 1 da.DATAE from DESPES da where da.PKEMP = d.PKEMPA) "
            "            else d.DATAE end as DTEMPENHO, "
            "       case when d.TPEM = 'DA' "
            "            then (select first 1 vv.DATAE from VIEWLIQ vv where vv.PKEMP = d.PKEMPA and vv.VADEM > 0 "
            "                     and (v.NUMSUBA is null or vv.NUMSUB = v.NUMSUBA) order by vv.NUMSUB) "
            "            else (select first 1 vv.DATAE from VIEWLIQ vv where vv.PKEMP = v.PKEMP and vv.NUMSUB = v.NUMSUBA "
            "                  order by vv.NUMSUB) end as DTLIQUIDACAO, "
            "       v.NUMSUB as NROLIQUIDACAOANL, "
            "       v.DATAE as DTANULACAOLIQ, "
            "       case when d.TPEM = 'DA' "
            "            then coalesce(v.NUMSUBA, (select first 1 vv.NUMSUB from VIEWLIQ vv where vv.PKEMP = d.PKEMPA "
            "                                       and vv.VADEM > 0 order by vv.NUMSUB)) "
            "            else v.NUMSUBA end as NROLIQUIDACAO, "
            "       case when dd.BALCO like '3211%' then 2 else 1 end as TPLIQUIDACAO, "
            "       v.VADEM as VLANULADO, "
            "       dd.FONGRUPO || dd.FONCODIGO as CODFONTERECURSOS "
            "from VIEWLIQ v "
            "left join DESPES d on d.PKEMP = v.PKEMP "
            "left join DESDIS dd on dd.FICHA = d.FICHA "
            "left join TABEMPRESA te on te.EMPRESA = dd.EMPRESA "
            "where dd.EMPRESA = ? "
            "  and v.VADEM < 0 "
            "  and v.DATAE >= ? and v.DATAE < ? "
            // commitment number and date, annulment number and date
            "order by 3, 4, 6, 7, v.PKEMP"),
        {s.CodEntidade, mes.inicio, mes.fim});
    const auto [codreduzido, codunidade, nroempenho, dtempenho, dtliquidacao, nroliquidacaoanl, dtanulacao, nroliquidacao,
                tpliquidacao, vlanulado, fonte] =
        q.indices("CODREDUZIDO", "CODUNIDADE", "NROEMPENHO", "DTEMPENHO", "DTLIQUIDACAO", "NROLIQUIDACAOANL", "DTANULACAOLIQ",
                  "NROLIQUIDACAO", "TPLIQUIDACAO", "VLANULADO", "CODFONTERECURSOS");

    const Competencias competencias = carregaCompetencias(
        e, QStringLiteral("v.VADEM < 0 and v.DATAE >= ? and v.DATAE < ?"), {s.CodEntidade, mes.inicio, mes.fim});

    while (!q.Eof()) {
        const QString codReduzido = q.texto(codreduzido);
        // Stored negative, reported as the positive amount annulled.
        const QString valor = FormataNumero(2, -valorDe(q[vlanulado]));
        e.GravaRegistro(kAlq10, {QStringLiteral("10"), codReduzido, s.CodOrgao, q.texto(codunidade), q.texto(nroempenho),
                                 dataSemBarras(q[dtempenho]), dataSemBarras(q[dtliquidacao]), q.texto(nroliquidacao),
                                 dataSemBarras(q[dtanulacao]), q.texto(nroliquidacaoanl), q.texto(tpliquidacao),
                                 QStringLiteral("anulado"), valor});
        e.GravaRegistro(kAlq11, {QStringLiteral("11"), codReduzido, q.texto(fonte), valor});
        gravaCompetencias(e, competencias, codReduzido);
        e.ProximoRegistro();
    }
    if (e.linhasGravadas() == 0)
        e.GravaRegistro99();
    e.FinalizaArquivo();
}

} // namespace sicom

#undef SICOM_CODREDUZIDO
