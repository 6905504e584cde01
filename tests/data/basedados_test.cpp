// The data module on a real local installation: kepl.ini, the year's
// accounting database and the PCASP database.

#include "data/basedados.h"
#include "support/support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace sicom;

namespace {

// Each test gets a fresh temporary installation; members are built in declaration order, so tmp
// exists before inst uses its path, and root and ctx refer into inst, which is built before them.
class BaseDadosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The value is stored padded with spaces so the lookup test can check that it comes back
        // trimmed, '  12  ' being read as "12".
        inst.conecta().execute(QStringLiteral("INSERT INTO CONFIG_KEPL (MODULO, PARAMETRO, VALOR) VALUES ('CONTAS', 'RESP_LIQ', '  12  ')"));
    }
    test::TempDir tmp;
    test::Instalacao inst{tmp.path()};
    const QString& root = inst.root;
    const config::ConfigContext& ctx = inst.ctx;
};

TEST_F(BaseDadosTest, OpensTheYearsDatabaseAndReadsTheClient)
{
    TDM dm(ctx);
    // Both paths are built from the installation root: the year's database under ARQ2015 and the
    // PCASP database under TABDEF.
    EXPECT_EQ(dm.caminhoConexao(), root + QStringLiteral("ARQ2015/KEPL2015.FDB"));
    EXPECT_EQ(dm.caminhoConexaoPCASP(), root + QStringLiteral("TABDEF/TCE_PCASP.FDB"));
    const Cliente c = dm.CdsCliente();
    EXPECT_EQ(c.MEXER, QStringLiteral("2015"));
    EXPECT_EQ(c.CLNT1, QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO"));
    EXPECT_EQ(c.HABITANTES, 6704);
    EXPECT_EQ(c.EST, QStringLiteral("MG"));
}

TEST_F(BaseDadosTest, ParametersAreLookedUpWithBoundValues)
{
    TDM dm(ctx);
    // Three cases: a parameter that exists, one that does not and gives an empty string, and a
    // module name carrying a quote and an OR clause, which must match nothing because it is bound
    // as a value and never spliced into the SQL.
    struct Case { const char* modulo; const char* parametro; const char* valor; } cases[] = {
        {"CONTAS", "RESP_LIQ", "12"},
        {"CONTAS", "NAO_EXISTE", ""},
        {"CONTAS' OR '1'='1", "RESP_LIQ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dm.RETORNA_PARAMETRO(QLatin1String(c.modulo), QLatin1String(c.parametro)), QLatin1String(c.valor)) << c.modulo;
}

TEST_F(BaseDadosTest, PcaspDatabaseIsTestedBeforeItOpens)
{
    TDM dm(ctx);
    // The fixture installation has no PCASP file yet, so the check fails before any connection is
    // tried.
    EXPECT_FALSE(dm.TestaBanco(QStringLiteral("TCE_PCASP.FDB"), QStringLiteral("TD")));
    try {
        dm.ConexaoPCASP();
        FAIL() << "opened a missing PCASP database";
    } catch (const UserMessageError& e) {
        ASSERT_EQ(e.messages().size(), 1u);
        EXPECT_EQ(e.messages()[0].caption, QStringLiteral("Erro na Base de Dados"));
        EXPECT_EQ(e.messages()[0].text, QStringLiteral("Base de Dados do sistema não encontrada TCE_PCASP.FDB!!! O Sistema será finalizado."));
        // A missing PCASP database ends the program, unlike the missing year database in the next
        // test.
        EXPECT_TRUE(e.messages()[0].endsProgram);
    }
    // Once the file exists under TABDEF, the same check passes and the connection answers a query
    // on it.
    QDir().mkpath(root + QStringLiteral("TABDEF"));
    test::createDatabase(root + QStringLiteral("TABDEF/TCE_PCASP.FDB"), {QStringLiteral("pcasp.sql")});
    EXPECT_TRUE(dm.TestaBanco(QStringLiteral("TCE_PCASP.FDB"), QStringLiteral("TD")));
    EXPECT_NO_THROW(dm.ConexaoPCASP().query(QStringLiteral("SELECT COUNT(*) FROM ESTADOS_PCASP")));
}

TEST_F(BaseDadosTest, MissingDatabaseGivesOneMessageNamingThePath)
{
    // The year's file is removed before TDM is built, so the first read of the client must fail.
    QFile::remove(root + QStringLiteral("ARQ2015/KEPL2015.FDB"));
    TDM dm(ctx);
    try {
        dm.CdsCliente();
        FAIL() << "no error for a missing database";
    } catch (const UserMessageError& e) {
        ASSERT_EQ(e.messages().size(), 1u);
        EXPECT_TRUE(e.messages()[0].text.contains(root + QStringLiteral("ARQ2015/KEPL2015.FDB"))) << e.messages()[0].text.toStdString();
        // A missing year database is reported without ending the program.
        EXPECT_FALSE(e.messages()[0].endsProgram);
    }
}

TEST_F(BaseDadosTest, BlockedDatabaseMessageReadsTheLockFromTheDatabase)
{
    TDM dm(ctx);
    // The argument is the blocked-database error; the translation appends the user and the message
    // stored for the lock in the fixture's database.
    const auto ms = dm.TraduzErroBanco(QStringLiteral("Operação não permitida, banco de dados bloqueado!"));
    ASSERT_EQ(ms.size(), 1u);
    EXPECT_TRUE(ms[0].text.contains(QStringLiteral("Usuário responsável pelo bloqueio: JOSÉ\nMensagem do usuário: Fechamento do mês")))
        << ms[0].text.toStdString();
}

TEST_F(BaseDadosTest, ServerPathsLogInWithTheInstallationsCredentials)
{
    QFile f(root + QStringLiteral("sicomgen.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The ini has CRLF line ends; its user and password replace the defaults only for the srv:
    // path below.
    f.write("[SICOMGEN]\r\nUsuario=CONTAB\r\nSenha=outra\r\n");
    f.close();
    TDM dm(ctx);
    const db::ConnectParams server = dm.parametros(QStringLiteral("srv:/dados/ARQ2015/KEPL2015.FDB"));
    EXPECT_EQ(server.user, QStringLiteral("CONTAB"));
    EXPECT_EQ(server.password, QStringLiteral("outra"));
    EXPECT_EQ(server.role, QStringLiteral("RoleName"));
    // A plain local path under the root keeps the SYSDBA user.
    EXPECT_EQ(dm.parametros(root + QStringLiteral("x.fdb")).user, QStringLiteral("SYSDBA"));
}

} // namespace
