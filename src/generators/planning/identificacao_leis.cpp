// IDE, ORGAO, LPP, LOA and LDO: the identification of the planning
// instruments with the plan's period, the organs with their managers, and the
// laws of the plan, the budget and the budget guidelines.

#include "generators/planning/instr_plan.h"

#include "engine/motor.h"
#include "generators/registry.h"
#include "format/helpers.h"
#include "generators/comum.h"

namespace sicom {
namespace {

// IDE, ORGAO, LPP and LDO have no record type.
const LayoutRegistro kIde{"", {
    {"codMunicipio", "TF", 5},
    {"cnpjMunicipio", "SP", 14},
    {"codOrgao", "TF", 2},
    {"tipoOrgao", "TF", 2},
    {"exercicioReferenciaLOA", "IN", 4},
    {"exercicioInicialPPA", "IN", 4},
    {"exercicioFinalPPA", "IN", 4},
    {"opcaoSemestralidade", "IN", 1},
    {"dataGeracao", "DS", 8},
    {"codControleRemessa", "ST", 20},
}};

const LayoutRegistro kOrgao{"", {
    {"codOrgao", "TF", 2},
    {"cpfGestor", "SP", 11},
    {"tipoOrgao", "TF", 2},
}};

// LPP and LDO: the law, then the latest alteration law of the plan.
const LayoutRegistro kLei{"", {
    {"nroLei", "ST", 6},
    {"dataLei", "DS", 8},
    {"dataPubLei", "DS", 8},
    {"nroLeiAlteracao", "ST", 6},
    {"dataLeiAlteracao", "DS", 8},
    {"dataPubLeiAlt", "DS", 8},
}};

const LayoutRegistro kLoa10{"10", {
    {"tipoRegistro", "ST", 2},
    {"nroLOA", "IN", 6},
    {"dataLOA", "DS", 8},
    {"dataPubLOA", "DS", 8},
    {"discriDespLOA", "IN", 1},
}};

const LayoutRegistro kLoa11{"11", {
    {"tipoRegistro", "ST", 2},
    {"tipoAutorizacao", "IN", 1},
    {"percAutorizado", "VL2", 6},
}};

// The layouts each file is checked against once packed.
const DeclaraLayouts kLayoutsIde{"InstrPlan_IDE", {&kIde}};
const DeclaraLayouts kLayoutsOrgao{"InstrPlan_ORGAO", {&kOrgao}};
const DeclaraLayouts kLayoutsLpp{"InstrPlan_LPP", {&kLei}};
const DeclaraLayouts kLayoutsLdo{"InstrPlan_LDO", {&kLei}};
const DeclaraLayouts kLayoutsLoa{"InstrPlan_LOA", {&kLoa10, &kLoa11}};

const QString kNaoInformado = QStringLiteral("NÃO INFORMADO.");

// The years of the plan that covers the fiscal year: plans start two years
// after a leap year and last four years (2014-2017, 2018-2021, ...).
struct PeriodoPpa {
    int inicio = 0;
    int fim = 0;
};

PeriodoPpa periodoPpa(int ano)
{
    int bissexto = ano;
    while (!EhAnoBissexto(bissexto))
        --bissexto;
    const int inicio = ano >= bissexto + 2 ? bissexto + 2 : bissexto - 2;
    return {inicio, inicio + 3};
}

// The alteration law of the plan with the highest number, repeated on every
// line of LPP and LDO; three empty texts when there is none.
std::vector<QString> leiDeAlteracao(MotorGeracao& e)
{
    db::ResultSet rs = e.AbreConsultaAux(QStringLiteral(
        "select first 1 b.LEI, b.DTLEI, b.DTPUBL from PPA_CADASTRO b "
        " where b.MODULO = 'ALT' and b.TIPO_LANC = 'AL' order by b.LEI desc"));
    if (!rs.next())
        return {QString(), QString(), QString()};
    return {rs[0].toText(), rs[1].toText(), rs[2].toText()};
}

struct TextosLei {
    const char* lei;
    const char* data;
    const char* publicacao;
    const char* resolver;
};

// One line per law of the main query (columns LEI, DTLEI, DTPUBL), each
// missing value logged with the texts of its file.
void gravaLeis(MotorGeracao& e, const TextosLei& t)
{
    Consulta& q = e.CdsAux();
    const auto [cLei, cData, cPublicacao] = q.indices("LEI", "DTLEI", "DTPUBL");
    const std::vector<QString> alteracao = leiDeAlteracao(e);
    const QString resolver = QString::fromUtf8(t.resolver);
    while (!q.Eof()) {
        const QString lei = q.texto(cLei), data = q.texto(cData), publicacao = q.texto(cPublicacao);
        if (EstaVazio(lei))
            e.RegistraErro(QString::fromUtf8(t.lei), kNaoInformado, resolver);
        if (EstaVazio(data))
            e.RegistraErro(QString::fromUtf8(t.data), kNaoInformado, resolver);
        if (EstaVazio(publicacao))
            e.RegistraErro(QString::fromUtf8(t.publicacao), kNaoInformado, resolver);
        e.GravaRegistro(kLei, {lei, data, publicacao, alteracao[0], alteracao[1], alteracao[2]});
        e.ProximoRegistro();
    }
}

} // namespace

void InstrPlan_IDE(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.01 - IDE - Identificação da Remessa")))
        return;
    const RemittanceSession& s = e.sessao();
    Consulta& q = e.AbreConsulta(QStringLiteral("select TIPO, NOME from TABEMPRESA where EMPRESA = ?"), {s.CodEntidade});

    verificaCodigoMunicipio(e);
    if (EstaVazio(s.CnpjEntidade))
        e.RegistraErro(QStringLiteral("CNPJ DA ENTIDADE"), QStringLiteral("NÃO ENCONTRADO"),
                       QStringLiteral("INFORMAR EM: MÓDULO ORÇAMENTO - CADASTROS AUXILIARES - ENTIDADES CONTABEIS - ABA DADOS DA ENTIDADE"));

    const PeriodoPpa ppa = periodoPpa(s.AnoExercicio.toInt());
    const QString dataGeracao = e.agora().date().toString(QStringLiteral("dd/MM/yyyy"));
    while (!q.Eof()) {
        const bool teste = s.VbGerarEmAmbienteTeste;
        const QString tipoOrgao = teste ? s.VsTipoOrgao1ParaTeste : e.CodigoTipoOrgao(int(q["TIPO"].toInt()), q.texto("NOME"));
        e.GravaRegistro(kIde, {teste ? s.VsCodigoMunicioParaTeste : s.CodMunicipio,
                               teste ? s.VsCnpjMunicipioParaTeste : s.CnpjEntidade,
                               teste ? s.VsCodOrgao1ParaTeste : s.CodOrgao, tipoOrgao, s.AnoExercicio,
                               QString::number(ppa.inicio), QString::number(ppa.fim), QString::number(s.TipoLRF),
                               dataGeracao, QString()});
        // The test environment sends one line whatever the database holds.
        if (teste)
            break;
        e.ProximoRegistro();
    }
    e.FinalizaArquivo();
}

void InstrPlan_ORGAO(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.02 ORGAO - Órgãos")))
        return;
    const RemittanceSession& s = e.sessao();
    // Every entity with its managers; one without a manager gives one row.
    Consulta& q = e.AbreConsulta(QStringLiteral(
        "select t.EMPRESA, t.NOME, t.TIPO, r.CPF as CPFRESP "
        "  from TABEMPRESA t "
        "  left join RESPONSAVEIS r on r.EMPRESA = t.EMPRESA and r.TIPO_RELAT = 'GESTOR' "
        " order by t.EMPRESA, r.CODIGO"));

    const auto [empresa, nome, tipo, cpfResp] = q.indices("EMPRESA", "NOME", "TIPO", "CPFRESP");
    auto verificaGestor = [&, empresa = empresa, nome = nome](const QString& cpf) {
        if (EstaVazio(cpf))
            e.RegistraErro(QStringLiteral("CPF DO GESTOR"), kNaoInformado,
                           QStringLiteral("INFORMAR EM CONFIGURAÇÕES > RESPONSÁVEIS. ENTIDADE:  ") + q.texto(empresa) +
                               QStringLiteral(" - ") + q.texto(nome));
    };

    if (s.VbGerarEmAmbienteTeste) {
        // The first row is checked; the court's two test organs are sent.
        if (!q.Eof()) {
            verificaGestor(SoNumeros(q.texto(cpfResp)));
            e.GravaRegistro(kOrgao, {s.VsCodOrgao1ParaTeste, s.VsCpfParaTeste, s.VsTipoOrgao1ParaTeste});
            e.GravaRegistro(kOrgao, {s.VsCodOrgao2ParaTeste, s.VsCpfParaTeste, s.VsTipoOrgao2ParaTeste});
        }
        e.FinalizaArquivo();
        return;
    }
    while (!q.Eof()) {
        const QString cpf = SoNumeros(q.texto(cpfResp));
        verificaGestor(cpf);
        e.GravaRegistro(kOrgao, {s.CodOrgao, cpf, e.CodigoTipoOrgao(int(q[tipo].toInt()), q.texto(nome))});
        e.ProximoRegistro();
    }
    e.FinalizaArquivo();
}

void InstrPlan_LPP(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.03 LPP - Leis do PPA")))
        return;
    e.AbreConsulta(QStringLiteral("select A.LEI, A.DTLEI, A.DTPUBL from PPA_CADASTRO A "
                                  " where A.TIPO_LANC = 'NV' and A.MODULO = 'PPA' order by A.CODLEI, A.ANOINI"));
    gravaLeis(e, {"LEI DO PPA", "DATA DA LEI DO PPA ", "DATA DA LEI DA PUBLICAÇÃO DO PPA",
                  "INFORMAR EM: MÓDULO PPA - PPA - LEI DO PPA."});
    e.FinalizaArquivo();
}

void InstrPlan_LOA(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.04 LOA - Lei Orçamentária")))
        return;
    Consulta& q = e.AbreConsulta(QStringLiteral("select LEI, DTLEI, DTPUBLICACAO, DOTACAO, PERCE from PARAMORC"));
    // The first row only; without one the records still go, with empty law fields.
    QString lei, data, publicacao, dotacao;
    Decimal percentual;
    if (!q.Eof()) {
        lei = q.texto("LEI");
        data = q.texto("DTLEI");
        publicacao = q.texto("DTPUBLICACAO");
        dotacao = chave(q["DOTACAO"]);
        percentual = valorDe(q["PERCE"]);
    }
    const QString resolver = QStringLiteral("INFORMAR EM: MÓDULO ORÇAMENTO - PARAMETROS - ORÇAMENTÁRIO. ");
    if (EstaVazio(lei))
        e.RegistraErro(QStringLiteral("LEI DA LOA"), kNaoInformado, resolver);
    if (EstaVazio(data))
        e.RegistraErro(QStringLiteral("DATA DA LOA"), kNaoInformado, resolver);
    if (EstaVazio(publicacao))
        e.RegistraErro(QStringLiteral("DATA DA LEI DE PUBLICAÇÃO DA LOA"), kNaoInformado, resolver);

    // The law details the expense down to the element ("1") or not ("2"); the
    // supplementation it authorises is always a percentage ("1").
    e.GravaRegistro(kLoa10, {QStringLiteral("10"), lei, data, publicacao,
                             dotacao == QLatin1String("E") ? QStringLiteral("1") : QStringLiteral("2")});
    e.GravaRegistro(kLoa11, {QStringLiteral("11"), QStringLiteral("1"), FormataNumero(2, percentual)});
    e.ProximoRegistro();
    e.FinalizaArquivo();
}

void InstrPlan_LDO(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.05 LDO - Lei de Diretrizes Orçamentárias")))
        return;
    e.AbreConsulta(QStringLiteral("select cast(substring(A.LEI from 1 for 6) as varchar(6)) as LEI, A.DTLEI, A.DTPUBL "
                                  "  from PPA_CADASTRO A where A.MODULO in ('LDO', 'ALT') and A.TIPO_LANC = 'NV' "
                                  " order by A.CODLEI"));
    gravaLeis(e, {"LEI DA LDO", "DATA DA LEI DA LDO", "DATA DA LEI DE PUBLICAÇÃO DA LDO",
                  "INFORMAR EM: MÓDULO PPA - LDO - LEI DA LDO."});
    e.FinalizaArquivo();
}

} // namespace sicom
