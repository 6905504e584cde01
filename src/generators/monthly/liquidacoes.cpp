// LQD and ALQ: the liquidations of the month with their liquidating officer
// and source of funds, and the annulments of liquidations; both add, for
// expense of elements 91 and 92, the month and year of competence.

#include "generators/monthly/acomp_mens.h"
#include "generators/monthly/ordenador.h"

#include "engine/motor.h"
#include "format/helpers.h"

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

// The reduced code of a liquidation: commitment key and liquidation number,
// seven digits each. It links the records 10, 11 and 12 of one liquidation.
#define SICOM_CODREDUZIDO(v) "RIGHT('0000000' || " v ".PKEMP, 7) || RIGHT('0000000' || " v ".NUMSUB, 7)"

// The amount of a column rounded to two decimals, as the line shows it.
QString duasCasas(const db::Value& v, bool inverte = false)
{
    if (v.isNull())
        return QString();
    const Decimal d = Decimal::parse(v.toText());
    return FormataNumero(2, inverte ? -d : d);
}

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
    while (rs.next())
        c[rs["CODREDUZIDO2"].toText()].push_back(
            {rs["MESCOMPETENCIA"].toText(), rs["EXERCICIOCOMPETENCIA"].toText(), duasCasas(rs["VLDESPEXERCANT"])});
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
    const int mes = s.MesReferencia.toInt();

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
            "  and extract(year from v.DATAE) = (select MEXER from CADCLI) "
            "  and ((dd.BALCO not like '3211%' and dd.EXTRA <> 'S') or (dd.EXTRA = 'N')) "
            "  and dd.EMPRESA = ? "
            "  and extract(month from v.DATAE) = ? "
            "order by d.NEMPG, v.NUMSUB, v.PKEMP"),
        {s.CodEntidade, mes});

    const Competencias competencias = carregaCompetencias(
        e, QStringLiteral("v.VADEM > 0 and extract(year from v.DATAE) < (select MEXER from CADCLI)"), {s.CodEntidade});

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
        const QString codReduzido = q.texto("CODREDUZIDO");
        const QString nroEmpenho = q.texto("NROEMPENHO");
        const QString valor = duasCasas(q["VLLIQUIDACAO"]);

        QString cpf = q.texto("CPFLIQUIDANTE");
        if (liquidantes)
            cpf = liquidantes->cpf(q["DTLIQUIDACAO"].toDate());
        if (EstaVazio(cpf))
            e.RegistraErro(campoCpf, QStringLiteral("Não informado para o empenho: ") + nroEmpenho,
                           QStringLiteral("Informar em: Contas > Cadastros Auxiliares > Autorizador da Despesa > Por Período ( Resp.Liquidação ) "));
        // Also for a missing CPF: no creditor stands for "nobody".
        if (!pessoasFisicas.contains(SoNumeros(cpf)))
            e.RegistraErro(campoCpf, QStringLiteral("Cadastrar CPF como pessoa fisica: ") + cpf,
                           QStringLiteral("Informar em: Contas > Cadastros Auxiliares > Fornecedores "));

        e.GravaRegistro(kLqd10, {QStringLiteral("10"), codReduzido, s.CodOrgao, q.texto("CODUNIDADE"), q.texto("TPLIQUIDACAO"),
                                 nroEmpenho, SoNumeros(q.texto("DTEMPENHO")), SoNumeros(q.texto("DTLIQUIDACAO")),
                                 q.texto("NROLIQUIDACAO"), valor, SoNumeros(cpf)});
        e.GravaRegistro(kLqd11, {QStringLiteral("11"), codReduzido, q.texto("CODFONTERECURSOS"), valor});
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
    const int mes = s.MesReferencia.toInt();

    // An annulment booked on an annulled commitment ('DA') refers to the
    // liquidations of the commitment it annuls; when that one has several,
    // the first by number gives the liquidation date.
    Consulta& q = e.AbreConsulta(
        QStringLiteral(
            "select " SICOM_CODREDUZIDO("v") " as CODREDUZIDO, "
            "       dd.PODER || '0' || dd.UNIDADE as CODUNIDADE, "
            "       d.NEMPG as NROEMPENHO, "
            "       case when d.TPEM = 'DA' "
            "            then (select first 1 da.DATAE from DESPES da where da.PKEMP = d.PKEMPA) "
            "            else d.DATAE end as DTEMPENHO, "
            "       case when d.TPEM = 'DA' "
            "            then (select first 1 vv.DATAE from VIEWLIQ vv where vv.PKEMP = d.PKEMPA order by vv.NUMSUB) "
            "            else (select first 1 vv.DATAE from VIEWLIQ vv where vv.PKEMP = v.PKEMP and vv.NUMSUB = v.NUMSUBA "
            "                  order by vv.NUMSUB) end as DTLIQUIDACAO, "
            "       v.NUMSUB as NROLIQUIDACAOANL, "
            "       v.DATAE as DTANULACAOLIQ, "
            "       case when d.TPEM = 'DA' then v.NUMSUB else v.NUMSUBA end as NROLIQUIDACAO, "
            "       case when dd.BALCO like '3211%' then 2 else 1 end as TPLIQUIDACAO, "
            "       v.VADEM as VLANULADO, "
            "       dd.FONGRUPO || dd.FONCODIGO as CODFONTERECURSOS "
            "from VIEWLIQ v "
            "left join DESPES d on d.PKEMP = v.PKEMP "
            "left join DESDIS dd on dd.FICHA = d.FICHA "
            "left join TABEMPRESA te on te.EMPRESA = dd.EMPRESA "
            "where extract(year from v.DATAE) = (select MEXER from CADCLI) "
            "  and dd.EMPRESA = ? "
            "  and v.VADEM < 0 "
            "  and extract(month from v.DATAE) = ? "
            // commitment number and date, annulment number and date
            "order by 3, 4, 6, 7, v.PKEMP"),
        {s.CodEntidade, mes});

    const Competencias competencias = carregaCompetencias(
        e,
        QStringLiteral("v.VADEM < 0 and extract(month from v.DATAE) = ? "
                       "and extract(year from v.DATAE) = (select MEXER from CADCLI)"),
        {s.CodEntidade, mes});

    while (!q.Eof()) {
        const QString codReduzido = q.texto("CODREDUZIDO");
        const QString valor = duasCasas(q["VLANULADO"], true);
        e.GravaRegistro(kAlq10, {QStringLiteral("10"), codReduzido, s.CodOrgao, q.texto("CODUNIDADE"), q.texto("NROEMPENHO"),
                                 SoNumeros(q.texto("DTEMPENHO")), SoNumeros(q.texto("DTLIQUIDACAO")),
                                 q.texto("NROLIQUIDACAO"), SoNumeros(q.texto("DTANULACAOLIQ")),
                                 q.texto("NROLIQUIDACAOANL"), q.texto("TPLIQUIDACAO"), QStringLiteral("anulado"), valor});
        e.GravaRegistro(kAlq11, {QStringLiteral("11"), codReduzido, q.texto("CODFONTERECURSOS"), valor});
        gravaCompetencias(e, competencias, codReduzido);
        e.ProximoRegistro();
    }
    if (e.linhasGravadas() == 0)
        e.GravaRegistro99();
    e.FinalizaArquivo();
}

} // namespace sicom

#undef SICOM_CODREDUZIDO
