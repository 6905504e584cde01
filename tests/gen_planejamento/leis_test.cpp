// IDE, ORGAO, LPP, LOA and LDO of the planning instruments: the plan's
// period, the organs with their managers and the laws.

#include "format/helpers.h"
#include "support/gerador.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace sicom;

namespace {

// Runs the generator for one planning-instruments file named by `arquivo` and returns its output.
// The optional `ajusta` callback can change the execution parameters before the run, and an empty
// one leaves them as they are.
test::SaidaGerador gera(const test::Instalacao& inst, const char* arquivo,
                        const std::function<void(ParametrosExecucao&)>& ajusta = {})
{
    return test::geraArquivoDoTipo(inst, InstrumentosPlanejamento, QString::fromUtf8(arquivo), 1, 1, ajusta);
}

// Passed to `gera` as its callback, so that run uses the test environment's values instead of the
// database's.
void ambienteTeste(ParametrosExecucao& p)
{
    p.ambienteTeste = true;
}

// The court's test CNPJ and CPF, settings of the installation.
void configuraTeste(const test::Instalacao& inst)
{
    // Writes `sicomgen.ini` at the installation root before `conecta`. Its `CnpjTeste` value is
    // the second field of the test-environment IDE line checked below.
    QFile f(inst.root + QStringLiteral("sicomgen.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // `f` is closed when it leaves scope at the end of the function, so the settings are on disk
    // before the test generates anything.
    f.write("[SICOMGEN]\r\nCnpjTeste=11111111000191\r\nCpfTeste=52998224725\r\n");
}

TEST(InstrPlanIDE, ThePlanPeriodFollowsTheLeapYears)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    // The fiscal year of the remittance is the database's.
    const struct {
        const char* ano;
        const char* linha;
    } casos[] = {
        {"2015", "01338;18301002000186;02;02;2015;2014;2017;1;05022015; ;"},
        {"2016", "01338;18301002000186;02;02;2016;2014;2017;1;05022015; ;"},
        {"2017", "01338;18301002000186;02;02;2017;2014;2017;1;05022015; ;"},
        {"2018", "01338;18301002000186;02;02;2018;2018;2021;1;05022015; ;"},
        {"2020", "01338;18301002000186;02;02;2020;2018;2021;1;05022015; ;"},
    };
    for (const auto& k : casos) {
        // There is no where clause, so every CADCLI row takes the case's year. The loop reuses one
        // installation, so each case relies on this update replacing the previous year. Per the
        // expected lines, years 2015 to 2017 give the period 2014;2017, and years 2018 and 2020
        // give 2018;2021.
        c.execute(QStringLiteral("update CADCLI set MEXER = ?"), {QString::fromUtf8(k.ano)});
        const test::SaidaGerador s = gera(inst, "IDE");
        // Stops the test at the first year whose file was not written, printing the generator's
        // message.
        ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
        // Each year must give exactly one line. `k.ano` labels any failure with the year that
        // caused it.
        EXPECT_EQ(test::comoTexto(s.linhas), std::vector<std::string>{k.linha}) << k.ano;
        EXPECT_TRUE(s.log.empty()) << k.ano;
    }
}

TEST(InstrPlanIDE, TestEnvironmentAndMissingCnpj)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    configuraTeste(inst);
    db::Connection c = inst.conecta();

    // The court's test municipality, CNPJ and organ, whatever the database holds.
    test::SaidaGerador s = gera(inst, "IDE", ambienteTeste);
    // Compared with the database run, only the first, second and third fields change. The CNPJ is
    // the settings file's value, not TABEMPRESA's.
    EXPECT_EQ(test::comoTexto(s.linhas), std::vector<std::string>{"F0043;11111111000191;01;02;2015;2014;2017;1;05022015; ;"});

    // A semester option other than the first, an entity without CNPJ and of
    // a kind the court does not know.
    c.execute(QStringLiteral("update TABEMPRESA set CGC = null, TIPO = 15 where EMPRESA = 1"));
    s = gera(inst, "IDE", [](ParametrosExecucao& p) { p.tipoLrf = 2; });
    EXPECT_EQ(test::comoTexto(s.linhas), std::vector<std::string>{"01338; ;02;00;2015;2014;2017;2;05022015; ;"});
    // The log is compared as a whole, so the messages' order and exact text both matter: the CNPJ
    // message comes before the organ-type message.
    EXPECT_EQ(test::textosDoLog(s),
              (std::vector<std::string>{
                  "CNPJ DA ENTIDADE | NÃO ENCONTRADO | INFORMAR EM: MÓDULO ORÇAMENTO - CADASTROS AUXILIARES - ENTIDADES "
                  "CONTABEIS - ABA DADOS DA ENTIDADE",
                  "TIPO DO ORGÃO | NÃO INFORMADO. | INFORMAR NO MÓDULO CONTAS - PARÂMETROS GERAIS - ENTIDADES CONTABEIS - "
                  "ABA DADOS DA ENTIDADE. ENTIDADE:  PREFEITURA MUNICIPAL DE SÃO JOÃO"}));
}

TEST(InstrPlanORGAO, EveryEntityWithItsManager)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    configuraTeste(inst);
    db::Connection c = inst.conecta();
    // A second entity with no row in RESPONSAVEIS, which yields the second ORGAO line and the one
    // log message.
    c.execute(QStringLiteral("insert into TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) values (2, 'CÂMARA MUNICIPAL', 2, '1')"));
    // Of entity 1's two responsibles, only the GESTOR's CPF reaches the file, with its points and
    // dash removed: "529.982.247-25" becomes 52998224725. The CONTADOR's CPF appears nowhere.
    c.execute(QStringLiteral("insert into RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, TIPO_RELAT) "
                             "values (1, 1, 'JOÃO PREFEITO', '529.982.247-25', 'GESTOR')"));
    c.execute(QStringLiteral("insert into RESPONSAVEIS (EMPRESA, CODIGO, NOME, CPF, TIPO_RELAT) "
                             "values (1, 2, 'MARIA CONTADORA', '111.444.777-35', 'CONTADOR')"));

    // Both lines carry the remittance's organ; the chamber has no manager.
    test::SaidaGerador s = gera(inst, "ORGAO");
    // The third field differs by entity: 02 for entity 1 and 01 for the chamber. The chamber's
    // missing manager leaves " " in the CPF field.
    EXPECT_EQ(test::comoTexto(s.linhas), (std::vector<std::string>{"02;52998224725;02;", "02; ;01;"}));
    const std::vector<std::string> semGestor{
        "CPF DO GESTOR | NÃO INFORMADO. | INFORMAR EM CONFIGURAÇÕES > RESPONSÁVEIS. ENTIDADE:  2 - CÂMARA MUNICIPAL"};
    EXPECT_EQ(test::textosDoLog(s), semGestor);

    // The test environment checks the first entity and sends the court's two organs.
    s = gera(inst, "ORGAO", ambienteTeste);
    EXPECT_EQ(test::comoTexto(s.linhas), (std::vector<std::string>{"01;52998224725;02;", "02;52998224725;01;"}));
    EXPECT_TRUE(s.log.empty());
    // With no responsibles left, the test environment still sends two lines but logs one message,
    // because only the first entity is checked.
    c.execute(QStringLiteral("delete from RESPONSAVEIS"));
    s = gera(inst, "ORGAO", ambienteTeste);
    EXPECT_EQ(s.log.size(), 1u);
}

TEST(InstrPlanLPPeLDO, LawsWithTheLatestAlteration)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    // Dates are written as ddmmyyyy: '2013-11-28' becomes 28112013 in the expected LPP line.
    c.execute(QStringLiteral("insert into PPA_CADASTRO (CODLEI, MODULO, ANOINI, ANOFIM, LEI, DTLEI, DTPUBL, TIPO_LANC) values "
                             "(1, 'PPA', 2014, 2017, '1850', '2013-11-28', '2013-12-02', 'NV')"));
    // A guidelines law whose number is longer than the field, and one
    // registered as a new law of the alteration module.
    c.execute(QStringLiteral("insert into PPA_CADASTRO (CODLEI, MODULO, ANOINI, ANOFIM, LEI, DTLEI, DTPUBL, TIPO_LANC) values "
                             "(2, 'LDO', 2015, 2015, '19020/2014', '2014-07-10', null, 'NV')"));
    // An ALT record with TIPO_LANC 'NV' becomes a second LDO line of its own. The '19020/2014'
    // number is cut to its first six characters, "19020/", and its null DTPUBL becomes " " with
    // one log message.
    c.execute(QStringLiteral("insert into PPA_CADASTRO (CODLEI, MODULO, ANOINI, ANOFIM, LEI, DTLEI, DTPUBL, TIPO_LANC) values "
                             "(3, 'ALT', 2015, 2015, '1905', '2014-09-01', '2014-09-02', 'NV')"));

    // Without an alteration law the lines end in three empty fields.
    test::SaidaGerador s = gera(inst, "LPP");
    EXPECT_EQ(test::comoTexto(s.linhas), std::vector<std::string>{"1850;28112013;02122013; ; ; ;"});
    EXPECT_TRUE(s.log.empty());
    s = gera(inst, "LDO");
    EXPECT_EQ(test::comoTexto(s.linhas), (std::vector<std::string>{"19020/;10072014; ; ; ; ;", "1905;01092014;02092014; ; ; ;"}));
    EXPECT_EQ(test::textosDoLog(s), std::vector<std::string>{"DATA DA LEI DE PUBLICAÇÃO DA LDO | NÃO INFORMADO. | "
                                                             "INFORMAR EM: MÓDULO PPA - LDO - LEI DA LDO."});

    // The alteration law with the highest number goes on every line.
    c.execute(QStringLiteral("insert into PPA_CADASTRO (CODLEI, MODULO, LEI, DTLEI, DTPUBL, TIPO_LANC) values "
                             "(4, 'ALT', '1911', '2015-03-10', '2015-03-12', 'AL')"));
    c.execute(QStringLiteral("insert into PPA_CADASTRO (CODLEI, MODULO, LEI, DTLEI, DTPUBL, TIPO_LANC) values "
                             "(5, 'ALT', '1870', '2014-04-01', '2014-04-02', 'AL')"));
    // The PPA law loses its number and date but keeps its publication date. That gives " ;
    // ;02122013" and two log messages, one per missing field.
    c.execute(QStringLiteral("update PPA_CADASTRO set LEI = null, DTLEI = null where CODLEI = 1"));
    s = gera(inst, "LPP");
    EXPECT_EQ(test::comoTexto(s.linhas), std::vector<std::string>{" ; ;02122013;1911;10032015;12032015;"});
    EXPECT_EQ(test::textosDoLog(s),
              (std::vector<std::string>{"LEI DO PPA | NÃO INFORMADO. | INFORMAR EM: MÓDULO PPA - PPA - LEI DO PPA.",
                                        "DATA DA LEI DO PPA | NÃO INFORMADO. | INFORMAR EM: MÓDULO PPA - PPA - LEI DO PPA."}));
    s = gera(inst, "LDO");
    EXPECT_EQ(test::comoTexto(s.linhas), (std::vector<std::string>{"19020/;10072014; ;1911;10032015;12032015;",
                                                                   "1905;01092014;02092014;1911;10032015;12032015;"}));
}

TEST(InstrPlanLOA, TwoRecordsEvenWithoutParameters)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    // The shared ending of all three LOA log messages.
    const char* resolver = "INFORMAR EM: MÓDULO ORÇAMENTO - PARAMETROS - ORÇAMENTÁRIO.";

    // With PARAMORC empty, both records are still written. The empty values become " ", the
    // percentage becomes 0,00 and the eighth-free field still gets 2, each missing field logging
    // one message.
    test::SaidaGerador s = gera(inst, "LOA");
    EXPECT_EQ(test::comoTexto(s.linhas), (std::vector<std::string>{"10; ; ; ;2;", "11;1;0,00;"}));
    EXPECT_EQ(test::textosDoLog(s), (std::vector<std::string>{std::string("LEI DA LOA | NÃO INFORMADO. | ") + resolver,
                                                              std::string("DATA DA LOA | NÃO INFORMADO. | ") + resolver,
                                                              std::string("DATA DA LEI DE PUBLICAÇÃO DA LOA | NÃO INFORMADO. | ") + resolver}));

    // LEI '1.912' loses its point and is zero-padded to six digits, 001912. DOTACAO 'E' becomes 1
    // and PERCE 25.5 becomes 25,50.
    c.execute(QStringLiteral("insert into PARAMORC (LEI, DTLEI, DTPUBLICACAO, DOTACAO, PERCE) "
                             "values ('1.912', '2014-12-15', '2014-12-16', 'E', 25.5)"));
    s = gera(inst, "LOA");
    EXPECT_EQ(test::comoTexto(s.linhas), (std::vector<std::string>{"10;001912;15122014;16122014;1;", "11;1;25,50;"}));
    EXPECT_TRUE(s.log.empty());
    c.execute(QStringLiteral("update PARAMORC set DOTACAO = 'M'"));
    // `value(0)` gives an empty string when no line was written, so a missing file fails the
    // comparison instead of crashing. DOTACAO 'M' gives 2, the same value as an empty PARAMORC.
    EXPECT_EQ(gera(inst, "LOA").linhas.value(0), QStringLiteral("10;001912;15122014;16122014;2;"));
}

} // namespace
