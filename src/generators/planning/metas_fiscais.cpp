// MTFIS, RFIS, MTBIARREC and PERC: the annexes of the budget-guidelines law
// (fiscal targets for the year and the next two, fiscal risks and the
// measures against them, bimonthly collection targets) and the percentage of
// the budget reserved for purchases by public tender.

#include "generators/planning/instr_plan.h"

#include "engine/motor.h"
#include "generators/registry.h"
#include "format/helpers.h"
#include "generators/comum.h"

#include <array>

namespace sicom {
namespace {

const int kMetas = 8;

// One line per year: the year, then the eight targets at current prices, at
// constant prices and as a percentage of the gross domestic product.
const LayoutRegistro kMtfis = [] {
    static const char* const nomes[] = {"vlCorrente", "vlConstante", "pcPIB"};
    LayoutRegistro l{"", {{"exercicio", "IN", 4}}};
    for (int k = 0; k < 3; ++k)
        for (int m = 0; m < kMetas; ++m)
            l.campos.push_back({nomes[k], k < 2 ? "VL" : "VL3", k < 2 ? 14 : 7});
    return l;
}();

const LayoutRegistro kRfis10{"10", {
    {"tipoRegistro", "IN", 2},
    {"codRiscoFiscal", "IN", 15},
    {"codOrgao", "TF", 2},
    {"exercicio", "IN", 4},
    {"codRisco", "TF", 2},
    {"dscRiscoFiscal", "ST", 500},
    {"vlRiscoFiscal", "VL", 14},
}};

const LayoutRegistro kRfis11{"11", {
    {"tipoRegistro", "IN", 2},
    {"codRiscoFiscal", "IN", 15},
    {"codProvidencia", "IN", 6},
    {"dscProvidencia", "ST", 500},
    {"vlAssociadoProvidencia", "VL", 14},
}};

const LayoutRegistro kRfis99{"99", {{"tipoRegistro", "IN", 2}}};

const LayoutRegistro kMtbiarrec = [] {
    LayoutRegistro l{"", {}};
    for (const char* nome : {"meta1Bim", "meta2Bim", "meta3Bim", "meta4Bim", "meta5Bim", "meta6Bim"})
        l.campos.push_back({nome, "VL", 14});
    return l;
}();

const LayoutRegistro kPerc{"", {
    {"contemplaPerc", "IN", 1},
    {"percentualEstabelecido", "VL", 6},
}};

// The layouts each file is checked against once packed.
const DeclaraLayouts kLayoutsMtfis{"InstrPlan_MTFIS", {&kMtfis}};
const DeclaraLayouts kLayoutsRfis{"InstrPlan_RFIS", {&kRfis10, &kRfis11, &kRfis99}};
const DeclaraLayouts kLayoutsMtbiarrec{"InstrPlan_MTBIARREC", {&kMtbiarrec}};
const DeclaraLayouts kLayoutsPerc{"InstrPlan_PERC", {&kPerc}};

// The fiscal year of the database.
QString exercicioDoBanco(MotorGeracao& e)
{
    db::ResultSet rs = e.AbreConsultaAux(QStringLiteral("select MEXER from CADCLI"));
    return rs.next() ? rs[0].toText().trimmed() : QString();
}

} // namespace

void InstrPlan_MTFIS(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.11 MTFIS - Detalhamento das Metas Fiscais")))
        return;
    Consulta& q = e.AbreConsulta(QStringLiteral(
        "SELECT COD, ANO, ESP, VCRRA, VCSTA, VPIBA, VCRRB, VCSTB, VPIBB, VCRRC, VCSTC, VPIBC, SQL, TOT FROM LDO_META"));
    // [year A, B, C][current, constant, GDP][target 1..8]; a target without
    // a row stays empty, which the file writes as zero. The last row of a
    // code counts; codes outside 1 to 8 are not targets of the file. Each
    // value goes as stored: amounts with 2 decimals, the percentages of the
    // gross domestic product with 3.
    std::array<std::array<std::array<QString, kMetas>, 3>, 3> valores;
    while (!q.Eof()) {
        const qint64 cod = q["COD"].toInt();
        if (cod >= 1 && cod <= kMetas) {
            for (int ano = 0; ano < 3; ++ano) {
                valores[ano][0][cod - 1] = FormataNumero(2, valorDe(q[3 + 3 * ano]));
                valores[ano][1][cod - 1] = FormataNumero(2, valorDe(q[4 + 3 * ano]));
                valores[ano][2][cod - 1] = FormataNumero(3, valorDe(q[5 + 3 * ano]));
            }
        }
        e.ProximoRegistro();
    }
    const int exercicio = exercicioDoBanco(e).toInt();
    for (int ano = 0; ano < 3; ++ano) {
        std::vector<QString> linha{QString::number(exercicio + ano)};
        for (const auto& tipo : valores[ano])
            linha.insert(linha.end(), tipo.begin(), tipo.end());
        e.GravaRegistro(kMtfis, linha);
    }
    e.FinalizaArquivo();
}

void InstrPlan_RFIS(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.12 RFIS - Detalhamento dos Riscos Fiscais")))
        return;
    Consulta& q = e.AbreConsulta(QStringLiteral("SELECT cod, ano, desc1, vano1, desc2, vano2, sql, tot, tipo from ldo_riscos"));
    if (q.Eof()) {
        e.GravaRegistro(kRfis99, {QStringLiteral("99")});
        e.FinalizaArquivo();
        return;
    }
    const RemittanceSession& s = e.sessao();
    const QString exercicio = exercicioDoBanco(e);
    const auto [desc1, vano1, desc2, vano2] = q.indices("DESC1", "VANO1", "DESC2", "VANO2");
    int risco = 0;
    while (!q.Eof()) {
        const QString n = QString::number(++risco);
        // The descriptions lose their line breaks, so that no record is split.
        e.GravaRegistro(kRfis10, {QStringLiteral("10"), n, s.CodOrgao, exercicio, QStringLiteral("10"),
                                  RemoveQuebrasLinha(q.texto(desc1)).left(50), FormataNumero(2, valorDe(q[vano1]))});
        e.GravaRegistro(kRfis11, {QStringLiteral("11"), n, n, RemoveQuebrasLinha(q.texto(desc2)).left(50),
                                  FormataNumero(2, valorDe(q[vano2]))});
        e.ProximoRegistro();
    }
    e.FinalizaArquivo();
}

void InstrPlan_MTBIARREC(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.13 MTBIARREC - Metas de Arrecadação de Receita")))
        return;
    // Each month's forecast once, a month without values counting zero.
    Consulta& q = e.AbreConsulta(QStringLiteral(
        "select coalesce(sum(P.VJANEIRO), 0) + coalesce(sum(P.VFEVEREIRO), 0) as BIM1, "
        "       coalesce(sum(P.VMARCO), 0) + coalesce(sum(P.VABRIL), 0) as BIM2, "
        "       coalesce(sum(P.VMAIO), 0) + coalesce(sum(P.VJUNHO), 0) as BIM3, "
        "       coalesce(sum(P.VJULHO), 0) + coalesce(sum(P.VAGOSTO), 0) as BIM4, "
        "       coalesce(sum(P.VSETEMBRO), 0) + coalesce(sum(P.VOUTUBRO), 0) as BIM5, "
        "       coalesce(sum(P.VNOVEMBRO), 0) + coalesce(sum(P.VDEZEMBRO), 0) as BIM6 "
        "  from PREREC P"));
    std::vector<QString> bimestres;
    for (int i = 0; i < 6; ++i)
        bimestres.push_back(FormataNumero(2, q.Eof() ? Decimal() : valorDe(q[i])));
    e.GravaRegistro(kMtbiarrec, bimestres);
    e.ProximoRegistro();
    e.FinalizaArquivo();
}

void InstrPlan_PERC(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.14 PERC – Percentual para aquisição de bens e serviços licitáveis")))
        return;
    Consulta& q = e.AbreConsulta(QStringLiteral(
        "select substring(CONTEMPLA_MG from 1 for 1) as CONTEMPLAPERC, PERC_MG as PERCENTUALESTABELECIDO "
        "  from TABEMPRESA where TIPO = 1 order by EMPRESA"));
    auto resolver = [](const char* campo) {
        return QStringLiteral("INFORMAR EM CONFIGURAÇÕES - ENTIDADES - ABA DADOS DA ENTIDADE > CAMPO \"") +
               QString::fromUtf8(campo) + QStringLiteral("\" . ENTIDADE: PREFEITURA ");
    };
    const auto [cContempla, cPercentual] = q.indices("CONTEMPLAPERC", "PERCENTUALESTABELECIDO");
    while (!q.Eof()) {
        const QString contempla = q.texto(cContempla);
        const QString percentual = q.texto(cPercentual);
        if (EstaVazio(contempla))
            e.RegistraErro(QStringLiteral("CONTEMPLA PERCENTUAL"), QStringLiteral("NÃO INFORMADO."), resolver("ENTIDADE CONTEMPLOU..."));
        if (EstaVazio(percentual))
            e.RegistraErro(QStringLiteral("PERCENTUAL ESTABELECIDO"), QStringLiteral("NÃO INFORMADO."),
                           resolver("PERCENTUAL ESTABELECIDO"));
        e.GravaRegistro(kPerc, {contempla, percentual});
        e.ProximoRegistro();
    }
    e.FinalizaArquivo();
}

} // namespace sicom
