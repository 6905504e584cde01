/*
 * Checks how the [KEPL] section of kepl.ini is turned into folder paths. ResolvePasta takes a
 * ConfigContext and a short code and builds a path from the data tree, the year in Ano, the server
 * keys and the native separator, making some folders on the way. VerificaKeplIni checks the
 * required keys, KeplIni::load fills in defaults, and PastaConfiguracao chooses between the
 * program folder and a per-user copy under appData. Each fixture test works in its own temporary
 * folder and rewrites kepl.ini before each installation or case, so results depend only on the
 * lines just written.
 */
#include "config/config.h"

#include "format/cp1252.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace sicom::config;

namespace {

// Writes a "kepl.ini" (or another spelling) whose [KEPL] section holds the
// given "Key=Value" lines.
void writeKepl(const QString& folder, const QStringList& lines, const QString& name = "kepl.ini")
{
    // mkpath lets the helper write into folders that do not exist yet, such as the system folder
    // in a later test. The text goes through sicom::toCp1252 with CRLF ends, and opening WriteOnly
    // replaces any earlier content, so each call sets the whole [KEPL] section.
    QDir().mkpath(folder);
    QFile file(folder + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(sicom::toCp1252(QStringList{"[KEPL]"}.join("\r\n") + "\r\n" + lines.join("\r\n") + "\r\n"));
}

// Fixture giving each test a fresh temporary root holding a program folder and an appData folder,
// which context() hands to the functions under test.
class PastasTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp_.isValid()); }

    QString root() const { return tmp_.path(); }
    QString program() const { return root() + "/programa"; }
    QString appData() const { return root() + "/appdata"; }
    // The per-user folder PastaConfiguracao is expected to answer with, trailing separator
    // included, so results compare as plain strings.
    QString perUser() const { return appData() + "/Marvoni/KEPL_8/"; }

    // nativeSep picks the notation of workstation paths: '\\' keeps the ini's backslashes as in
    // the Windows tables, while the default '/' turns them into slashes as in the Linux tables.
    ConfigContext context(QChar sep = u'/') const
    {
        ConfigContext c;
        c.programDir = program();
        c.appData = appData();
        c.nativeSep = sep;
        return c;
    }

    // "{T}" in a path of a table stands for the temporary folder.
    QString expand(const char* text) const { return QString::fromUtf8(text).replace("{T}", root()); }

private:
    // QTemporaryDir removes the folder and everything in it when the fixture is destroyed, so
    // files and folders made by one test do not reach the next.
    QTemporaryDir tmp_;
};

struct ResolveCase {
    const char* code;
    const char* expected;
};

// Windows-notation installations reproduce the documented folders literally.
TEST_F(PastasTest, ResolvesEveryCodeInWindowsNotation)
{
    // Local rows with Ano=2015: D, B and BK give ARQ2015 under the data tree. An A with an
    // optional count on either side steps back that many years, so BA and DA give ARQ2014, and
    // both BA3 and B3A give ARQ2012. AP is the data tree. EXE cuts the tree just after KEPL_8,
    // written in upper case even from kepl_8x, or keeps the whole path with one trailing separator
    // when there is none. TD, TB, BKA, BKT and unknown codes give EXE plus TABDEF. Code letters
    // may be in any case.
    struct Installation {
        QStringList ini;
        std::vector<ResolveCase> cases;
    };
    // Server rows: B-type codes put Servidor and a colon before Caminho_Base_Dados and use the
    // server's separator, which is '/' only when SO_Servidor is exactly LINUX. D-type codes, AP,
    // EXE and TD build on Diretorio_Servidor, this workstation's view of the same tree. BK, BKA
    // and BKT use Caminho_Base_Dados without a host, and unknown codes give an empty string. TB
    // and TD switch to ServidorTABDEF and the TABDEF folders when those are set.
    const Installation installations[] = {
        {{"Ano=2015", "Caminho_Base_Dados=C:\\KEPL_8\\Cidades\\Exemplo\\"},
         {
             {"D", "C:\\KEPL_8\\Cidades\\Exemplo\\ARQ2015\\"},
             {"B", "C:\\KEPL_8\\Cidades\\Exemplo\\ARQ2015\\"},
             {"BK", "C:\\KEPL_8\\Cidades\\Exemplo\\ARQ2015\\"},
             {"ba", "C:\\KEPL_8\\Cidades\\Exemplo\\ARQ2014\\"},
             {"BA3", "C:\\KEPL_8\\Cidades\\Exemplo\\ARQ2012\\"},
             {"DA", "C:\\KEPL_8\\Cidades\\Exemplo\\ARQ2014\\"},
             {"DA2", "C:\\KEPL_8\\Cidades\\Exemplo\\ARQ2013\\"},
             {"B2A", "C:\\KEPL_8\\Cidades\\Exemplo\\ARQ2013\\"},
             {"B3A", "C:\\KEPL_8\\Cidades\\Exemplo\\ARQ2012\\"},
             {"b4a", "C:\\KEPL_8\\Cidades\\Exemplo\\ARQ2011\\"},
             {"AP", "C:\\KEPL_8\\Cidades\\Exemplo\\"},
             {"EXE", "C:\\KEPL_8\\"},
             {"TD", "C:\\KEPL_8\\TABDEF\\"},
             {"TB", "C:\\KEPL_8\\TABDEF\\"},
             {"BKA", "C:\\KEPL_8\\TABDEF\\"},
             {"BKT", "C:\\KEPL_8\\TABDEF\\"},
             {"XYZ", "C:\\KEPL_8\\TABDEF\\"},
         }},
        // No KEPL_8: the whole path is the root, with or without its separator.
        {{"Ano=2015", "Caminho_Base_Dados=D:\\Dados\\"},
         {{"EXE", "D:\\Dados\\"}, {"TD", "D:\\Dados\\TABDEF\\"}}},
        {{"Ano=2015", "Caminho_Base_Dados=D:\\Dados"},
         {{"EXE", "D:\\Dados\\"}, {"TB", "D:\\Dados\\TABDEF\\"}}},
        // kepl_8 in lower case, followed by more characters, is cut and written back.
        {{"Ano=2015", "Caminho_Base_Dados=C:\\Sistemas\\kepl_8x\\Cidades\\"},
         {{"EXE", "C:\\Sistemas\\KEPL_8\\"}, {"TD", "C:\\Sistemas\\KEPL_8\\TABDEF\\"},
          {"D", "C:\\Sistemas\\kepl_8x\\Cidades\\ARQ2015\\"}}},
        // Server mode, server on Linux.
        {{"Ano=2015", "Servidor=srv", "SO_Servidor=LINUX", "Caminho_Base_Dados=/dados/",
          "Diretorio_Servidor=\\\\srv\\dados\\"},
         {
             {"B", "srv:/dados/ARQ2015/"},
             {"D", "\\\\srv\\dados\\ARQ2015\\"},
             {"BA", "srv:/dados/ARQ2014/"},
             {"BA3", "srv:/dados/ARQ2012/"},
             {"DA", "\\\\srv\\dados\\ARQ2014\\"},
             {"DA3", "\\\\srv\\dados\\ARQ2012\\"},
             {"B2A", "srv:/dados/ARQ2013/"},
             {"B4A", "srv:/dados/ARQ2011/"},
             {"BK", "/dados/ARQ2015/"},
             {"BKA", "/dados/ARQ2014/"},
             {"BKT", "/dados/ARQ2015/TEMP/"},
             {"AP", "\\\\srv\\dados\\"},
             {"EXE", "\\\\srv\\dados\\"},
             {"TD", "\\\\srv\\dados\\TABDEF\\"},
             {"TB", "srv:/dados//TABDEF/"}, // "/" is not "\\": the separator is still put
             {"XYZ", ""},
         }},
        // Server on Windows with its own TABDEF host and folders.
        {{"Ano=2015", "Servidor=srv", "ServidorTABDEF=tabsrv", "Caminho_Base_Dados=E:\\KEPL_8\\Cid\\",
          "Diretorio_Servidor=\\\\srv\\e\\KEPL_8\\Cid\\", "Caminho_Base_Dados_TABDEF=F:\\Tab\\",
          "Diretorio_Servidor_TABDEF=\\\\tabsrv\\f\\kepl_8\\Tab\\"},
         {
             {"B", "srv:E:\\KEPL_8\\Cid\\ARQ2015\\"},
             {"BKT", "E:\\KEPL_8\\Cid\\ARQ2015\\TEMP\\"},
             {"TB", "tabsrv:F:\\Tab\\TABDEF\\"},
             {"TD", "\\\\tabsrv\\f\\KEPL_8\\TABDEF\\"},
             {"EXE", "\\\\srv\\e\\KEPL_8\\"},
         }},
        // Empty TABDEF host and blank TABDEF folder fall back to the data server's;
        // "linux" in lower case is not LINUX.
        {{"Ano=2015", "Servidor=srv", "ServidorTABDEF=", "SO_Servidor=linux",
          "Caminho_Base_Dados=E:\\KEPL_8\\Cid\\", "Diretorio_Servidor=\\\\srv\\e\\KEPL_8\\Cid\\",
          "Diretorio_Servidor_TABDEF=\"   \""},
         {
             {"B", "srv:E:\\KEPL_8\\Cid\\ARQ2015\\"},
             {"TB", "srv:E:\\KEPL_8\\TABDEF\\"},
             {"TD", "\\\\srv\\e\\KEPL_8\\TABDEF\\"},
         }},
    };
    // kepl.ini is rewritten before each installation's rows, and the results show the new keys are
    // picked up without any reload step.
    for (const Installation& installation : installations) {
        writeKepl(program(), installation.ini);
        for (const ResolveCase& c : installation.cases) {
            SCOPED_TRACE(installation.ini.join(" ").toStdString() + " / " + c.code);
            EXPECT_EQ(ResolvePasta(context(u'\\'), c.code), QString::fromUtf8(c.expected));
        }
    }
}

// On Linux the workstation's folders use "/" whatever the ini holds, are
// created when the code asks for it, and the server's paths stay as written.
TEST_F(PastasTest, ResolvesEveryCodeInLinuxNotationAndCreatesFolders)
{
    struct LinuxCase {
        const char* code;
        const char* expected;
        const char* created; // folder that must exist afterwards, or nullptr
    };
    struct Installation {
        QStringList ini;
        std::vector<LinuxCase> cases;
    };
    // On the workstation, backslashes from the ini become '/'. BKAD and BKAB give ARQyear/BCK, TPD
    // and TPB give ARQyear/TEMP, DE and DI give EXPORTA and IMPORTA under the year folder, and RTM
    // sits on the data tree; these codes create their folder. In server mode, BKAB and TPB answer
    // with the server's path, while the folder made is the same one seen through
    // Diretorio_Servidor.
    const Installation installations[] = {
        {{"Ano=2015", expand("Caminho_Base_Dados={T}/KEPL_8\\Cidades\\Exemplo\\")},
         {
             {"D", "{T}/KEPL_8/Cidades/Exemplo/ARQ2015/", nullptr},
             {"B", "{T}/KEPL_8/Cidades/Exemplo/ARQ2015/", nullptr},
             {"BA", "{T}/KEPL_8/Cidades/Exemplo/ARQ2014/", nullptr},
             {"AP", "{T}/KEPL_8/Cidades/Exemplo/", nullptr},
             {"BKAD", "{T}/KEPL_8/Cidades/Exemplo/ARQ2015/BCK/", "{T}/KEPL_8/Cidades/Exemplo/ARQ2015/BCK/"},
             {"BKAB", "{T}/KEPL_8/Cidades/Exemplo/ARQ2015/BCK/", "{T}/KEPL_8/Cidades/Exemplo/ARQ2015/BCK/"},
             {"TPD", "{T}/KEPL_8/Cidades/Exemplo/ARQ2015/TEMP/", "{T}/KEPL_8/Cidades/Exemplo/ARQ2015/TEMP/"},
             {"tpb", "{T}/KEPL_8/Cidades/Exemplo/ARQ2015/TEMP/", "{T}/KEPL_8/Cidades/Exemplo/ARQ2015/TEMP/"},
             {"DE", "{T}/KEPL_8/Cidades/Exemplo/ARQ2015/EXPORTA/", "{T}/KEPL_8/Cidades/Exemplo/ARQ2015/EXPORTA/"},
             {"DI", "{T}/KEPL_8/Cidades/Exemplo/ARQ2015/IMPORTA/", "{T}/KEPL_8/Cidades/Exemplo/ARQ2015/IMPORTA/"},
             {"RTM", "{T}/KEPL_8/Cidades/Exemplo/RTM/", "{T}/KEPL_8/Cidades/Exemplo/RTM/"},
             {"EXE", "{T}/KEPL_8/", nullptr},
             {"TD", "{T}/KEPL_8/TABDEF/", nullptr},
             {"TB", "{T}/KEPL_8/TABDEF/", nullptr},
         }},
        {{"Ano=2015", "Servidor=srv", "SO_Servidor=LINUX", "Caminho_Base_Dados=/srv/dados/KEPL_8/Cid/",
          expand("Diretorio_Servidor={T}\\srv\\KEPL_8\\Cid\\")},
         {
             {"D", "{T}/srv/KEPL_8/Cid/ARQ2015/", nullptr},
             {"DA", "{T}/srv/KEPL_8/Cid/ARQ2014/", nullptr},
             {"B", "srv:/srv/dados/KEPL_8/Cid/ARQ2015/", nullptr},
             {"AP", "{T}/srv/KEPL_8/Cid/", nullptr},
             {"BKAD", "{T}/srv/KEPL_8/Cid/ARQ2015/BCK/", "{T}/srv/KEPL_8/Cid/ARQ2015/BCK/"},
             {"BKAB", "/srv/dados/KEPL_8/Cid/ARQ2015/BCK/", "{T}/srv/KEPL_8/Cid/ARQ2015/BCK/"},
             {"TPD", "{T}/srv/KEPL_8/Cid/ARQ2015/TEMP/", "{T}/srv/KEPL_8/Cid/ARQ2015/TEMP/"},
             {"TPB", "/srv/dados/KEPL_8/Cid/ARQ2015/TEMP/", "{T}/srv/KEPL_8/Cid/ARQ2015/TEMP/"},
             {"DE", "{T}/srv/KEPL_8/Cid/ARQ2015/EXPORTA/", "{T}/srv/KEPL_8/Cid/ARQ2015/EXPORTA/"},
             {"DI", "{T}/srv/KEPL_8/Cid/ARQ2015/IMPORTA/", "{T}/srv/KEPL_8/Cid/ARQ2015/IMPORTA/"},
             {"RTM", "{T}/srv/KEPL_8/Cid/RTM/", "{T}/srv/KEPL_8/Cid/RTM/"},
             {"EXE", "{T}/srv/KEPL_8/", nullptr},
             {"TD", "{T}/srv/KEPL_8/TABDEF/", nullptr},
             {"TB", "srv:/srv/dados/KEPL_8/TABDEF/", nullptr},
         }},
    };
    for (const Installation& installation : installations) {
        writeKepl(program(), installation.ini);
        for (const LinuxCase& c : installation.cases) {
            SCOPED_TRACE(installation.ini.join(" ").toStdString() + " / " + c.code);
            EXPECT_EQ(ResolvePasta(context(), c.code), expand(c.expected));
            if (c.created) {
                EXPECT_TRUE(QFileInfo(expand(c.created)).isDir());
            }
        }
    }
    // Only the folders asked for were made: nothing under the server's own path.
    EXPECT_FALSE(QFileInfo::exists("/srv/dados/KEPL_8"));
}

TEST_F(PastasTest, FolderThatCannotBeCreatedRaises)
{
    // A regular file where a folder of the path should be.
    QFile blocker(root() + "/arquivo");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    struct Case {
        QStringList ini;
        const char* code;
        const char* path;
    };
    // The path in the error is the whole folder asked for, not the file in the way. With a data
    // server, it is the workstation's view under Diretorio_Servidor that fails.
    const Case cases[] = {
        {{"Ano=2015", expand("Caminho_Base_Dados={T}/arquivo/")}, "BKAD", "{T}/arquivo/ARQ2015/BCK/"},
        {{"Ano=2015", expand("Caminho_Base_Dados={T}/arquivo/")}, "RTM", "{T}/arquivo/RTM/"},
        {{"Ano=2015", "Servidor=srv", "Caminho_Base_Dados=/dados/", expand("Diretorio_Servidor={T}/arquivo/")},
         "BKAB", "{T}/arquivo/ARQ2015/BCK/"},
        {{"Ano=2015", "Servidor=srv", "Caminho_Base_Dados=/dados/", expand("Diretorio_Servidor={T}/arquivo/")},
         "DI", "{T}/arquivo/ARQ2015/IMPORTA/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        writeKepl(program(), c.ini);
        try {
            ResolvePasta(context(), c.code);
            ADD_FAILURE() << "no error";
        } catch (const DirectoryCreationError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8("Não é possível criar o diretório: ") + expand(c.path));
            EXPECT_EQ(error.path(), expand(c.path));
        }
    }
}

TEST_F(PastasTest, YearArithmeticOnTextThatIsNotANumberRaises)
{
    struct Case {
        QStringList ini;
        const char* code;
        const char* badText; // nullptr: no error
    };
    // Ano stays text until a code needs year arithmetic: D only appends it, so 20X5 gives no
    // error, while any code that subtracts raises ConversionError carrying the text that failed to
    // convert.
    const QStringList localBadYear{"Ano=20X5", "Caminho_Base_Dados=C:\\Dados\\"};
    const QStringList serverBadYear{"Ano=20X5", "Servidor=srv", "Caminho_Base_Dados=C:\\Dados\\"};
    const QStringList localGoodYear{"Ano=2015", "Caminho_Base_Dados=C:\\Dados\\"};
    // BKA needs the year only in server mode, where it names last year's folder on the server. A
    // non-numeric count after the A fails on the count itself, so BAX reports X and DA2X reports
    // 2X.
    const Case cases[] = {
        {localBadYear, "DA", "20X5"},
        {localBadYear, "BA2", "20X5"},
        {localBadYear, "B3A", "20X5"},
        {localBadYear, "D", nullptr},
        {localBadYear, "BKA", nullptr}, // local mode: the TABDEF folder, no year needed
        {serverBadYear, "BKA", "20X5"},
        {serverBadYear, "B4A", "20X5"},
        {serverBadYear, "B", nullptr},
        {localGoodYear, "BAX", "X"},
        {localGoodYear, "DA2X", "2X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini.join(" ").toStdString() + " / " + c.code);
        writeKepl(program(), c.ini);
        if (!c.badText) {
            EXPECT_NO_THROW(ResolvePasta(context(u'\\'), c.code));
            continue;
        }
        try {
            ResolvePasta(context(u'\\'), c.code);
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.text(), c.badText);
            EXPECT_EQ(error.message(), QString::fromUtf8("'%1' não é um valor inteiro válido").arg(c.badText));
        }
    }
}

// Before anything is looked for, the configuration must say where things are:
// a missing, empty or incomplete kepl.ini is an error naming the folder.
TEST_F(PastasTest, KeplIniIsCheckedBeforeAnyPathIsResolved)
{
    struct Case {
        const char* nome;
        QByteArray conteudo;   // empty name below: no file at all
        const char* erro;      // nullptr: accepted
    };
    // Missing keys are listed together in one message, and Diretorio_Servidor becomes required
    // once Servidor is set. The last row starts with a UTF-8 byte-order mark and is then read as
    // UTF-8, so the accented folder names come back in the expected path.
    const Case cases[] = {
        {"missing", {}, "kepl.ini não encontrado em {P}/"},
        {"empty", "", "kepl.ini em {P}/: faltam as chaves Ano, Caminho_Base_Dados na seção [KEPL]"},
        {"no data tree", "[KEPL]\r\nAno=2015\r\n", "kepl.ini em {P}/: falta a chave Caminho_Base_Dados na seção [KEPL]"},
        {"server without this workstation's view", "[KEPL]\r\nAno=2015\r\nServidor=srv\r\nCaminho_Base_Dados=/dados/\r\n",
         "kepl.ini em {P}/: falta a chave Diretorio_Servidor na seção [KEPL]"},
        {"with a UTF-8 byte-order mark", "\xEF\xBB\xBF[KEPL]\r\nAno=2015\r\nCaminho_Base_Dados=/dados/S\xC3\xA3o Jo\xC3\xA3o/\r\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        // The file from the previous row is removed first so the missing row really has none;
        // every other row writes the lower-case name.
        QFile::remove(program() + "/kepl.ini");
        QDir().mkpath(program());
        if (QByteArray(c.nome) != "missing") {
            QFile f(program() + "/kepl.ini");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.conteudo);
        }
        if (!c.erro) {
            EXPECT_NO_THROW(VerificaKeplIni(context()));
            EXPECT_EQ(ResolvePasta(context(), "D"), QString::fromUtf8("/dados/São João/ARQ2015/"));
            continue;
        }
        try {
            VerificaKeplIni(context());
            ADD_FAILURE() << "accepted";
        } catch (const ConfigError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.erro).replace("{P}", program()));
        }
    }
}

// A relative data tree is taken from the configuration folder, never from the
// folder the program happens to be started in.
TEST_F(PastasTest, RelativePathsAreTakenFromTheConfigurationFolder)
{
    writeKepl(program(), {"Ano=2015", "Caminho_Base_Dados=dados/"});
    const QString antes = QDir::currentPath();
    // Moving the working directory to the root shows that relative paths are not taken from it:
    // the expected paths sit under the program folder instead.
    QDir::setCurrent(root());
    EXPECT_EQ(ResolvePasta(context(), "D"), program() + "/dados/ARQ2015/");
    EXPECT_EQ(ResolvePasta(context(), "TB"), program() + "/dados/TABDEF/");
    writeKepl(program(), {"Ano=2015", "Servidor=srv", "SO_Servidor=LINUX", "Caminho_Base_Dados=/srv/dados/", "Diretorio_Servidor=rede/"});
    EXPECT_EQ(ResolvePasta(context(), "D"), program() + "/rede/ARQ2015/");
    EXPECT_EQ(ResolvePasta(context(), "B"), "srv:/srv/dados/ARQ2015/");   // the server's own path stays as written
    // Restores the working directory so later tests in the same process start where they did.
    QDir::setCurrent(antes);
}

TEST_F(PastasTest, KeplIniDefaults)
{
    // With no file, load gives an empty Ano and fixed defaults, which mean local mode with a
    // backslash as the server separator.
    const KeplIni absent = KeplIni::load(program());
    EXPECT_EQ(absent.Ano, "");
    EXPECT_EQ(absent.SO_Servidor, "WINDOWS");
    EXPECT_EQ(absent.TERMINAL_SERVICES, "N");
    EXPECT_FALSE(absent.modoServidor());
    EXPECT_EQ(absent.separadorServidor(), "\\");

    writeKepl(program(),
              {"Ano=2015", "Servidor=srv", "SO_Servidor=LINUX", "Caminho_Base_Dados=/opt/kepl_8/dados/",
               "Diretorio_Servidor=\\\\srv\\opt\\", "Diretorio_Servidor_TABDEF=   ", "DLL=fbclient.so"},
              "KEPL.INI");
    // The file here is spelled KEPL.INI, so load must find it regardless of case. Absent TABDEF
    // settings are derived: ServidorTABDEF copies Servidor; Caminho_Base_Dados_TABDEF is
    // Caminho_Base_Dados cut after kepl_8, with that part written as KEPL_8 and no trailing
    // separator; and a blank Diretorio_Servidor_TABDEF takes Diretorio_Servidor.
    const KeplIni k = KeplIni::load(program());
    EXPECT_EQ(k.Ano, "2015");
    EXPECT_TRUE(k.modoServidor());
    EXPECT_EQ(k.separadorServidor(), "/");
    EXPECT_EQ(k.ServidorTABDEF, "srv");
    EXPECT_EQ(k.Caminho_Base_Dados_TABDEF, "/opt/KEPL_8");
    EXPECT_EQ(k.Diretorio_Servidor_TABDEF, "\\\\srv\\opt\\");
    EXPECT_EQ(k.DLL, "fbclient.so");
}

TEST_F(PastasTest, ConfigurationFolderFollowsTerminalServices)
{
    struct Case {
        const char* line; // TERMINAL_SERVICES line, or nullptr for none
        bool perUserCopy;
    };
    // TERMINAL_SERVICES is trimmed but compared with its case kept: ' S ' turns the per-user copy
    // on and 's' does not. With it off or absent, the program folder answers with a trailing '/'.
    const Case cases[] = {
        {"TERMINAL_SERVICES= S ", true},
        {"TERMINAL_SERVICES=s", false},
        {"TERMINAL_SERVICES=N", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "(absent)");
        // Clearing appData makes each row start without a per-user copy, so the existence check
        // below shows whether this row made one.
        QDir(appData()).removeRecursively();
        QStringList lines{"Ano=2015"};
        if (c.line)
            lines << c.line;
        writeKepl(program(), lines);
        EXPECT_EQ(PastaConfiguracao(context(), "KEPL.INI"), c.perUserCopy ? perUser() : program() + "/");
        EXPECT_EQ(QFileInfo::exists(perUser() + "kepl.ini"), c.perUserCopy);
    }
}

TEST_F(PastasTest, PerUserCopyIsMadeOnceAndReadFromThenOn)
{
    writeKepl(program(), {"Ano=2015", "TERMINAL_SERVICES=S", "Caminho_Base_Dados=/dados/"}, "KEPL.INI");
    EXPECT_FALSE(QFileInfo::exists(perUser()));

    // The first call makes the copy, keeping the source's KEPL.INI spelling, and from then on
    // paths come from it.
    EXPECT_EQ(PastaConfiguracao(context(), "KEPL.INI"), perUser());
    EXPECT_TRUE(QFileInfo::exists(perUser() + "KEPL.INI"));
    EXPECT_EQ(ResolvePasta(context(), "D"), "/dados/ARQ2015/");

    // The program folder's file changes; the user's copy is not replaced.
    writeKepl(program(), {"Ano=2016", "TERMINAL_SERVICES=S", "Caminho_Base_Dados=/outros/"}, "KEPL.INI");
    EXPECT_EQ(PastaConfiguracao(context(), "KEPL.INI"), perUser());
    EXPECT_EQ(ResolvePasta(context(), "D"), "/dados/ARQ2015/");
    // LeKeplIni reads the same per-user copy, so the older year still answers.
    EXPECT_EQ(LeKeplIni(context()).Ano, "2015");
}

TEST_F(PastasTest, ProgramFolderAnswersWhenThePerUserCopyCannotBeMade)
{
    writeKepl(program(), {"Ano=2015", "TERMINAL_SERVICES=S"});
    QFile blocker(root() + "/arquivo");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // Three ways the copy cannot be made: appData is a regular file; appData is blank; or it is
    // blank with a program folder that already ends in '/', which must not be doubled.
    ConfigContext blocked = context();
    blocked.appData = root() + "/arquivo";
    ConfigContext none = context();
    none.appData = "  ";
    ConfigContext withSep = none;
    withSep.programDir = program() + "/";

    for (const ConfigContext& c : {blocked, none, withSep}) {
        SCOPED_TRACE(c.appData->toStdString());
        EXPECT_EQ(PastaConfiguracao(c, "KEPL.INI"), program() + "/");
    }
}

// An installed program lives in /usr/bin, where no kepl.ini belongs: the
// system-wide folder answers then, but never over a program folder that has
// its own file (a copy run from its build or a Windows-style installation).
TEST_F(PastasTest, ProgramFolderGivesWayToTheSystemFolderOnlyWithoutItsOwnKeplIni)
{
    // pastaProgramaPadrao answers with the system folder only when it holds a kepl.ini and the
    // program folder has none in any spelling. An empty or file-less system folder leaves the
    // program folder.
    const QString sistema = root() + "/etc/sicomgen";
    const QString vazia = root() + "/vazia";
    QDir().mkpath(program());
    QDir().mkpath(vazia);
    writeKepl(sistema, {"Ano=2015"});
    EXPECT_EQ(pastaProgramaPadrao(program(), sistema), sistema);
    EXPECT_EQ(pastaProgramaPadrao(program(), vazia), program());
    EXPECT_EQ(pastaProgramaPadrao(program(), ""), program());
    // Once the program folder gets its own file, spelled KEPL.INI, it wins over the system folder.
    writeKepl(program(), {"Ano=2016"}, "KEPL.INI");
    EXPECT_EQ(pastaProgramaPadrao(program(), sistema), program());
}

TEST(EnvironmentVariableTest, EmptyWhenUnset)
{
    const char* name = "SICOM_CONFIG_TEST_VARIABLE";
    qunsetenv(name);
    // An unset variable gives an empty string; the variable is removed again at the end so other
    // tests do not see it.
    EXPECT_EQ(environmentVariable(name), "");
    qputenv(name, "valor");
    EXPECT_EQ(environmentVariable(name), "valor");
    qunsetenv(name);
}

} // namespace
