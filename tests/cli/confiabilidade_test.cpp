// The programs as a user meets them when things go wrong: signals, a second
// run, a full or read-only disk, a missing configuration, an unsafe lock folder.

#include "data/basedados.h"
#include "engine/motor.h"
#include "engine/verificacao.h"
#include "support/support.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <iostream>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include <zip.h>

using namespace sicom;

namespace {

QString programa(const char* nome)
{
    return qEnvironmentVariable("SICOM_BUILD_DIR") + QLatin1Char('/') + QLatin1String(nome);
}

struct Saida {
    int codigo = -1;    // -1 when the program did not end by itself
    QString out, err;
};

Saida termina(QProcess& p)
{
    p.waitForFinished(180000);
    return {p.state() == QProcess::NotRunning && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

Saida roda(const QString& programa, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(programa, args);
    return termina(p);
}

// The command line with `pasta` mounted as a tiny file system of its own
// (4 KiB, "cheio" filled up; 16 KiB, "pequeno", room for the lock and a
// small file; or "ro" read-only) in a private namespace; the files left on
// it are listed after the program's output.
const char* const kMontaEExecuta =
    "d=$1; modo=$2; shift 2\n"
    "if [ \"$modo\" = ro ]; then mount -t tmpfs -o ro tmpfs \"$d\" || exit 99; "
    "elif [ \"$modo\" = pequeno ]; then mount -t tmpfs -o size=16k tmpfs \"$d\" || exit 99; "
    "else mount -t tmpfs -o size=4k tmpfs \"$d\" || exit 99; fi\n"
    "[ \"$modo\" = cheio ] && dd if=/dev/zero of=\"$d/.cheio\" bs=4096 count=1 2>/dev/null\n"
    "\"$@\"; rc=$?\n"
    "echo ARQUIVOS:; find \"$d\" -type f ! -name .cheio | sort\n"
    "exit $rc\n";

Saida rodaEmDiscoPequeno(const QString& pasta, const char* modo, const QStringList& args)
{
    // The namespace's root is no owner of the database engine's usual lock
    // files (made over to its own user): a lock folder of the run's own.
    test::TempDir travas;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD_LOCK"), travas.path());
    return roda(QStringLiteral("unshare"), QStringList{"-rm", "sh", "-c", kMontaEExecuta, "sh", pasta, modo, programa("sicomgen")} + args,
                env);
}

bool podeMontar()
{
    test::TempDir tmp;
    return roda(QStringLiteral("unshare"), {"-rm", "sh", "-c", "mount -t tmpfs tmpfs \"$0\"", tmp.path()}).codigo == 0;
}

class ConfiabilidadeCli : public ::testing::Test {
protected:
    // One demo installation for the whole suite: building it is the slow part.
    static void SetUpTestSuite()
    {
        tmp_ = std::make_unique<test::TempDir>();
        demo_ = tmp_->file(QStringLiteral("demo"));
        const Saida s = roda(programa("sicomgen"), {"demo", "--dir", demo_});
        ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    }
    static void TearDownTestSuite() { tmp_.reset(); }

    void SetUp() override
    {
        saida = local.file(QStringLiteral("saida"));
        QDir().mkpath(saida);
    }
    QStringList gera(const QString& pasta, const QStringList& extra = {}) const
    {
        return QStringList{"generate", "--config", demo_, "--tipo", "AM", "--municipio", "1338", "--entidade", "1", "--mes", "01",
                           "--saida", pasta} + extra;
    }

    // The demo installation as this process opens it.
    static config::ConfigContext contextoDemo()
    {
        config::ConfigContext ctx;
        ctx.programDir = demo_ + QLatin1Char('/');
        ctx.appData = QString();
        return ctx;
    }

    static inline std::unique_ptr<test::TempDir> tmp_;
    static inline QString demo_;
    test::TempDir local;
    QString saida;
};

TEST_F(ConfiabilidadeCli, CtrlCCancelsARunningGenerateAsTheCancelButtonDoes)
{
    QProcess p;
    p.start(programa("sicomgen"), gera(saida));
    // Interrupted once its first file is done, with the large ones ahead.
    QByteArray lido;
    while (!lido.contains("IDE.CSV") && p.waitForReadyRead(120000))
        lido += p.readAllStandardOutput();
    ASSERT_TRUE(lido.contains("IDE.CSV")) << lido.toStdString();
    ::kill(pid_t(p.processId()), SIGINT);
    const Saida s = termina(p);
    const QString out = QString::fromUtf8(lido) + s.out;

    EXPECT_EQ(s.codigo, 3) << s.err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Processo Cancelado!"))) << out.toStdString();
    EXPECT_FALSE(s.err.contains(QStringLiteral("shutdown"))) << s.err.toStdString();
    // A cancelled run leaves nothing in the output folder: not the files it
    // finished, not its staging folder, no archive.
    const QDir pasta(saida + QStringLiteral("/ACOMP_MENS"));
    EXPECT_TRUE(pasta.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
        << pasta.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).join(' ').toStdString();
}

// Whether process `pid` has `arquivo` open (the same file, whatever the path).
bool temAberto(pid_t pid, const QString& arquivo)
{
    struct stat alvo {};
    if (::stat(QFile::encodeName(arquivo).constData(), &alvo) != 0)
        return false;
    const QString pastaFd = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& fd : QDir(pastaFd).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        struct stat st {};
        if (::stat(QFile::encodeName(pastaFd + QLatin1Char('/') + fd).constData(), &st) == 0 && st.st_dev == alvo.st_dev &&
            st.st_ino == alvo.st_ino)
            return true;
    }
    return false;
}

// Whether process `pid` catches `sinal` with a handler of its own.
bool capturaSinal(pid_t pid, int sinal)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith("SigCgt:"))
            return linha.mid(7).trimmed().toULongLong(nullptr, 16) & (1ULL << (sinal - 1));
    return false;
}

TEST_F(ConfiabilidadeCli, SignalsEndTheDesktopProgramAndFreeTheDatabase)
{
    if (!QFile::exists(programa("sicomgen-gui")))
        GTEST_SKIP() << "built without the desktop program";
    for (const int sinal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sinal);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(programa("sicomgen-gui"), {"--config", demo_});
        ASSERT_TRUE(p.waitForStarted());
        // Once the program holds the database open (a descriptor of its own
        // on the database file) and catches the signal (its handler is in
        // place, which happens before the database is opened).
        const QString banco = TDM(contextoDemo()).caminhoConexao();
        const pid_t pid = pid_t(p.processId());
        bool aberto = false;
        for (int i = 0; i < 1200 && !aberto && p.state() == QProcess::Running; ++i) {
            aberto = temAberto(pid, banco) && capturaSinal(pid, sinal);
            if (!aberto)
                QThread::msleep(50);
        }
        ASSERT_TRUE(aberto) << banco.toStdString();
        ::kill(pid, sinal);
        // Ends by itself, with the database closed. How fast is for the
        // benchmarks: the bound here only tells "ends" from "hangs".
        p.waitForFinished(10000);
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
            FAIL() << "still running 10 s after the signal";
        }
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        // The database is free again.
        TDM dm(contextoDemo());
        EXPECT_NO_THROW(dm.Conexao());
    }
}

TEST_F(ConfiabilidadeCli, ASecondRunOnTheSameDataFolderIsRefused)
{
    const QString arquivoTrava = demo_ + QStringLiteral("/ARQ2015/.sicomgen-geracao.lock");
    QLockFile outraGeracao(arquivoTrava);
    ASSERT_TRUE(outraGeracao.tryLock(0));
    const Saida s = roda(programa("sicomgen"), gera(saida, {"--arquivos", "IDE"}));
    EXPECT_EQ(s.codigo, 2);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Já existe uma geração em andamento: %1@%2")
                                   .arg(QFileInfo(arquivoTrava).owner(), QSysInfo::machineHostName())))
        << s.err.toStdString();
    EXPECT_FALSE(QDir(saida + QStringLiteral("/ACOMP_MENS")).exists());
}

TEST_F(ConfiabilidadeCli, ArchiveOrReportThatCannotBeWrittenIsAFailureNamingPathAndReason)
{
    // A log to print.
    ASSERT_LE(roda(programa("sicomgen"), gera(saida, {"--arquivos", "IDE"})).codigo, 1);
    const bool monta = podeMontar();
    const char* const pdf = "/LOG.pdf";
    const char* const zip = "/ACOMP_MENS/AM_01338_02_01_2015.ZIP";
    struct Caso {
        const char* nome;
        const char* disco;      // "cheio", "pequeno" or "ro" on a file system of its own; nullptr: a folder in the file's place
        bool relatorio;         // log --pdf instead of generate
        const char* alvo;       // the file the message names
        const char* motivo;
        const char* arquivos = "IDE";
    } casos[] = {
        // The folder's lock is the first file the run writes there.
        {"output folder on a full disk", "cheio", false, "/ACOMP_MENS/.sicomgen-geracao.lock", "Disco cheio"},
        // IDE.CSV fits; the disk fills up while the large EMP.CSV is written.
        {"a disk that fills up while a file is written", "pequeno", false, "/ACOMP_MENS/EMP.CSV", "Disco cheio", "IDE,EMP"},
        {"generate on a read-only disk", "ro", false, "/ACOMP_MENS/.sicomgen-geracao.lock", "Sistema de arquivos somente leitura"},
        {"report on a full disk", "cheio", true, pdf, "Disco cheio"},
        {"report on a read-only disk", "ro", true, pdf, "Sistema de arquivos somente leitura"},
        {"a folder in the archive's place", nullptr, false, zip, "Existe uma pasta com este nome"},
        {"a folder in the report's place", nullptr, true, pdf, "Existe uma pasta com este nome"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.disco && !monta) {
            std::cerr << "no private mount allowed here: \"" << c.nome << "\" skipped\n";
            continue;
        }
        test::TempDir destino;
        const QString alvo = destino.path() + QLatin1String(c.alvo);
        const QStringList args = c.relatorio ? QStringList{"log", "--config", demo_, "--pdf", alvo}
                                             : gera(destino.path(), {"--arquivos", QLatin1String(c.arquivos)});
        if (!c.disco) {
            ASSERT_TRUE(QDir().mkpath(alvo + QStringLiteral("/dentro")));
        }
        const Saida s = c.disco ? rodaEmDiscoPequeno(destino.path(), c.disco, args) : roda(programa("sicomgen"), args);
        EXPECT_EQ(s.codigo, 3) << s.out.toStdString() << s.err.toStdString();
        EXPECT_TRUE(s.err.contains(alvo + QStringLiteral(": ") + QString::fromUtf8(c.motivo))) << s.err.toStdString();
        EXPECT_FALSE(s.out.contains(QStringLiteral("Sucesso"))) << s.out.toStdString();
        EXPECT_FALSE(s.out.contains(QStringLiteral("página"))) << s.out.toStdString();
        // Nothing under the final name (a folder put there stays a folder).
        const QString arquivos = s.out.mid(s.out.indexOf(QStringLiteral("ARQUIVOS:")));
        EXPECT_FALSE(arquivos.contains(QStringLiteral(".ZIP")) || arquivos.contains(QStringLiteral(".pdf"))) << arquivos.toStdString();
        // Nor any file of the run (a failed run leaves the folder as it was).
        if (c.disco) {
            EXPECT_FALSE(arquivos.contains(QStringLiteral(".CSV"))) << arquivos.toStdString();
        }
        EXPECT_FALSE(QFileInfo(alvo).isFile());
    }
}

TEST_F(ConfiabilidadeCli, ConfigurationAndLockFolderProblemsAreFailuresNamingThem)
{
    // No kepl.ini where it is said to be: nothing is looked for elsewhere.
    const Saida semIni = roda(programa("sicomgen"), {"generate", "--config", local.path(), "--tipo", "AM", "--municipio", "1338",
                                                     "--entidade", "1", "--mes", "01", "--saida", saida});
    EXPECT_EQ(semIni.codigo, 3);
    EXPECT_TRUE(semIni.err.contains(QStringLiteral("kepl.ini não encontrado em %1/").arg(local.path()))) << semIni.err.toStdString();

    // A lock folder of the database engine that others may write in.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("FIREBIRD_LOCK"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), local.path());
    const QString travas = local.file(QStringLiteral("sicomgen-fblock"));
    ASSERT_TRUE(QDir().mkpath(travas));
    ::chmod(QFile::encodeName(travas).constData(), 0777);
    const Saida aberta = roda(programa("sicomgen"), {"info", "--config", demo_}, env);
    EXPECT_EQ(aberta.codigo, 3);
    EXPECT_TRUE(aberta.err.contains(QStringLiteral("A pasta %1 não pode ser usada").arg(travas))) << aberta.err.toStdString();
}

// The names of the CSV files of an archive, sorted.
QStringList nomesNoZip(const QString& zip)
{
    QString erro;
    const std::optional<ConteudoRemessa> c = leRemessa(zip, &erro);
    EXPECT_TRUE(c.has_value()) << erro.toStdString();
    QStringList r;
    if (c)
        for (const auto& [nome, bytes] : c->arquivos)
            r << nome;
    return r;
}

TEST_F(ConfiabilidadeCli, AnArchiveHoldsOnlyItsOwnRemittance)
{
    // A CSV of nobody's remittance in the folder (another installation's, a
    // file copied by hand): never packed.
    const QString pasta = saida + QStringLiteral("/ACOMP_MENS/");
    ASSERT_TRUE(QDir().mkpath(pasta));
    {
        QFile f(pasta + QStringLiteral("PESSOA.CSV"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("10;1;11122233344;ALHEIO;\r\n");
    }
    const QString gerador = programa("sicomgen");
    auto geraDe = [&](const char* entidade, const QStringList& extra) {
        return QStringList{"generate", "--config", demo_, "--tipo", "AM", "--municipio", "1338", "--entidade", entidade, "--mes", "01",
                           "--saida", saida} + extra;
    };
    struct Caso {
        const char* nome;
        QStringList args;
        const char* zip;
        QStringList noZip;
    } casos[] = {
        {"two files of entity 1, kept", geraDe("1", {"--arquivos", "IDE,ORGAO", "--manter-csv"}), "AM_01338_02_01_2015.ZIP", {"IDE", "ORGAO"}},
        {"entity 1 again, IDE only: its ORGAO of the same remittance joins", geraDe("1", {"--arquivos", "IDE"}), "AM_01338_02_01_2015.ZIP",
         {"IDE", "ORGAO"}},
        {"entity 2 into the same folder: entity 1's ORGAO stays out", geraDe("2", {"--arquivos", "IDE"}), "AM_01338_01_01_2015.ZIP", {"IDE"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const Saida s = roda(gerador, c.args);
        ASSERT_EQ(s.codigo, 1) << s.out.toStdString() << s.err.toStdString();
        EXPECT_EQ(nomesNoZip(pasta + QLatin1String(c.zip)), c.noZip);
        // Each unticked file without a copy of this remittance is an error of the archive.
        const std::vector<LogEntry> log = carregaXml(pasta + QFileInfo(QLatin1String(c.zip)).completeBaseName() + QStringLiteral(".LOG_ERROS.XML"));
        const auto naoGerado = [&](const char* arquivo) {
            return std::any_of(log.begin(), log.end(), [&](const LogEntry& e) {
                return e.ARQUIVO == QLatin1String(arquivo) && e.STATUS == kStatusErro &&
                       e.DESCRICAO.startsWith(QStringLiteral("ARQUIVO NÃO GERADO: desmarcado e sem versão desta remessa na pasta"));
            });
        };
        EXPECT_TRUE(naoGerado("PESSOA"));
        EXPECT_EQ(naoGerado("ORGAO"), !c.noZip.contains(QStringLiteral("ORGAO")));
        EXPECT_FALSE(naoGerado("IDE"));
    }
    // No staging folder is left behind.
    EXPECT_TRUE(QDir(pasta).entryList({QStringLiteral(".sicomgen-preparo-*")}, QDir::Dirs | QDir::Hidden).isEmpty());
}

TEST_F(ConfiabilidadeCli, ASecondRunIntoTheSameOutputFolderIsRefused)
{
    // Another installation's run holds the kind's folder.
    const QString pasta = saida + QStringLiteral("/ACOMP_MENS");
    ASSERT_TRUE(QDir().mkpath(pasta));
    QLockFile outraGeracao(pasta + QStringLiteral("/.sicomgen-geracao.lock"));
    ASSERT_TRUE(outraGeracao.tryLock(0));
    const Saida s = roda(programa("sicomgen"), gera(saida, {"--arquivos", "IDE"}));
    EXPECT_EQ(s.codigo, 2);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Já existe uma geração em andamento nesta pasta: %1@%2")
                                   .arg(QFileInfo(pasta + QStringLiteral("/.sicomgen-geracao.lock")).owner(), QSysInfo::machineHostName())))
        << s.err.toStdString();
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files).size(), 0);
}

TEST_F(ConfiabilidadeCli, AnEmbeddedDatabaseHeldByAnotherProgramIsNamed)
{
    TDM aberta(contextoDemo());
    aberta.Conexao();
    const Saida s = roda(programa("sicomgen"), gera(saida, {"--arquivos", "IDE"}));
    EXPECT_EQ(s.codigo, 2) << s.err.toStdString();
    EXPECT_TRUE(s.err.contains(QStringLiteral("A base de dados está aberta por outro programa (test_cli, processo %1); feche-o ou use o modo servidor")
                                   .arg(::getpid())))
        << s.err.toStdString();
    EXPECT_FALSE(s.err.contains(QStringLiteral("engine instance"))) << s.err.toStdString();
}

TEST_F(ConfiabilidadeCli, BatchListsAreCheckedBeforeTheFirstRun)
{
    struct Caso {
        const char* nome;
        QStringList args;
        const char* mensagem;
    } casos[] = {
        {"an unknown entity in a list", {"--entidade", "1,7", "--mes", "01"}, "Entidade Contábil não cadastrada: 7."},
        {"a range of two thousand million entities", {"--entidade", "0-2147483647", "--mes", "01"}, "e mais 2147483636."},
        {"an unknown single entity", {"--entidade", "99", "--mes", "01"}, "Entidade Contábil 99 não cadastrada na base de dados!"},
        {"month 13 inside a monthly range", {"--entidade", "1", "--mes", "01-13"}, "O Mês 13 (encerramento do exercício)"},
        {"a range past the largest number", {"--entidade", "1-99999999999", "--mes", "01"}, "Entidade Contábil inválida"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const Saida s = roda(programa("sicomgen"), QStringList{"generate", "--config", demo_, "--tipo", "AM", "--municipio", "1338",
                                                               "--saida", saida, "--arquivos", "IDE"} + c.args);
        EXPECT_EQ(s.codigo, 2) << s.out.toStdString();
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.mensagem))) << s.err.toStdString();
        EXPECT_FALSE(QDir(saida + QStringLiteral("/ACOMP_MENS")).exists());
    }

    // Months in ascending order whatever the order typed, each run's log beside its archive.
    const Saida s = roda(programa("sicomgen"), QStringList{"generate", "--config", demo_, "--tipo", "AM", "--municipio", "1338", "--saida",
                                                           saida, "--arquivos", "IDE", "--entidade", "1", "--mes", "02,01"});
    ASSERT_LE(s.codigo, 1) << s.err.toStdString();
    EXPECT_LT(s.out.indexOf(QStringLiteral("mês 01")), s.out.indexOf(QStringLiteral("mês 02"))) << s.out.toStdString();
    for (const char* mes : {"01", "02"}) {
        const QString log = saida + QStringLiteral("/ACOMP_MENS/AM_01338_02_%1_2015.LOG_ERROS.XML").arg(QLatin1String(mes));
        ASSERT_TRUE(QFileInfo(log).isFile()) << mes;
        EXPECT_NO_THROW(carregaXml(log)) << mes;
    }
}

// Archives and folders a hostile sender could hand to verifica and compara.
// A "|" of an entry's name becomes a NUL byte in the archive.
void escreveZip(const QString& caminho, const std::vector<std::pair<const char*, QByteArray>>& entradas)
{
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    ASSERT_NE(z, nullptr);
    std::vector<QByteArray> guardados;
    guardados.reserve(entradas.size());
    for (const auto& [nome, bytes] : entradas) {
        guardados.push_back(bytes);
        zip_source_t* src = zip_source_buffer(z, guardados.back().constData(), zip_uint64_t(guardados.back().size()), 0);
        ASSERT_GE(zip_file_add(z, nome, src, ZIP_FL_ENC_UTF_8), 0) << nome;
    }
    ASSERT_EQ(zip_close(z), 0);
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    for (const auto& [nome, conteudo] : entradas)
        if (std::strchr(nome, '|'))
            bytes.replace(QByteArray(nome), QByteArray(nome).replace('|', '\0'));
    ASSERT_TRUE(f.seek(0));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST_F(ConfiabilidadeCli, VerificaAndComparaReadWithinBoundsAndReportEveryEntry)
{
    const QString ide = QStringLiteral("IDE.CSV");
    struct Caso {
        const char* nome;
        const char* arquivo;
        std::vector<std::pair<const char*, QByteArray>> entradas;
        int codigo;
        const char* texto;
    } casos[] = {
        {"a zip bomb", "AM_01338_02_01_2015.ZIP", {{"IDE.CSV", QByteArray(300 << 20, '\0')}}, 3, "arquivo grande demais para uma remessa"},
        {"a line of 64 MB", "AM_01338_02_01_2015.ZIP", {{"EMP.CSV", QByteArray(64 << 20, 'x')}}, 3, "a linha 1 tem mais de 1 MB"},
        {"a file given twice", "AM_01338_02_01_2015.ZIP", {{"EMP.CSV", "99;\r\n"}, {"emp.csv", "10;1;\r\n"}}, 1,
         "O arquivo EMP.CSV aparece mais de uma vez (emp.csv)"},
        {"a name with folders", "AM_01338_02_01_2015.ZIP", {{"../LQD.CSV", "99;\r\n"}}, 1, "A entrada ../LQD.CSV tem pastas no nome"},
        {"NUL bytes", "AM_01338_02_01_2015.ZIP", {{"LQD.CSV", QByteArray("99;\r\n99;\0\r\n", 10)}}, 1,
         "O arquivo LQD.CSV tem bytes nulos (NUL) a partir da linha 2"},
        {"a NUL byte after a file's name", "AM_01338_02_01_2015.ZIP", {{"LQD.CSV|", "99;\r\n"}}, 1,
         "A entrada \"LQD.CSV \" tem bytes nulos (NUL), espaços ou caracteres de controle no nome"},
        {"a NUL byte inside a name", "AM_01338_02_01_2015.ZIP", {{"LQD.CSV|EMP.CSV", "99;\r\n"}}, 1,
         "A entrada \"LQD.CSV EMP.CSV\" tem bytes nulos (NUL)"},
        {"the IDE of another month", "AM_01338_02_01_2015.ZIP", {}, 1, "mas o nome do arquivo AM_01338_02_01_2015.ZIP diz 1"},
        {"month 13 of the monthly kind", "AM_01338_02_13_2015.ZIP", {{"LQD.CSV", "99;\r\n"}}, 3, "não é o de uma remessa"},
        {"month 00", "BALANCETE_01338_02_00_2015.ZIP", {{"LQD.CSV", "99;\r\n"}}, 3, "não é o de uma remessa"},
        {"year 0000", "AM_01338_02_01_0000.ZIP", {{"LQD.CSV", "99;\r\n"}}, 3, "não é o de uma remessa"},
        {"a municipality that is no number", "AM_0ABCD_02_01_2015.ZIP", {{"LQD.CSV", "99;\r\n"}}, 3, "não é o de uma remessa"},
    };
    // The demo's January IDE with February's month, for the name check.
    const test::TempDir remessa;
    {
        const Saida s = roda(programa("sicomgen"), {"generate", "--config", demo_, "--tipo", "AM", "--municipio", "1338", "--entidade", "1",
                                                     "--mes", "02", "--saida", remessa.path(), "--arquivos", "IDE", "--manter-csv",
                                                     "--sem-verificacao"});
        ASSERT_LE(s.codigo, 1) << s.err.toStdString();
    }
    QFile fevereiro(remessa.path() + QStringLiteral("/ACOMP_MENS/") + ide);
    ASSERT_TRUE(fevereiro.open(QIODevice::ReadOnly));
    std::find_if(std::begin(casos), std::end(casos), [](const Caso& c) {
        return QLatin1String(c.nome) == QLatin1String("the IDE of another month");
    })->entradas = {{"IDE.CSV", fevereiro.readAll()}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        test::TempDir d;
        const QString zip = d.file(QLatin1String(c.arquivo));
        escreveZip(zip, c.entradas);
        for (const QStringList& args : {QStringList{"verifica", zip}, QStringList{"compara", zip, zip}}) {
            if (args.first() == QLatin1String("compara") && (c.codigo != 3 || QLatin1String(c.texto) == QLatin1String("não é o de uma remessa")))
                continue;   // findings and names are verifica's; compara only reads
            const Saida s = roda(programa("sicomgen"), args);
            EXPECT_EQ(s.codigo, c.codigo) << args.first().toStdString();
            EXPECT_TRUE((s.out + s.err).contains(QString::fromUtf8(c.texto)) || args.first() == QLatin1String("compara"))
                << (s.out + s.err).toStdString();
            EXPECT_FALSE(s.err.contains(QStringLiteral("AddressSanitizer")) || s.err.contains(QStringLiteral("bad_alloc")));
        }
    }
}

TEST_F(ConfiabilidadeCli, VerificaNeverFollowsALinkInAFolder)
{
    QFile segredo(local.file(QStringLiteral("segredo")));
    ASSERT_TRUE(segredo.open(QIODevice::WriteOnly));
    segredo.write("10;SEGREDO-DO-SISTEMA;\r\n");
    segredo.close();
    const QString pasta = local.file(QStringLiteral("ACOMP_MENS"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    ASSERT_TRUE(QFile::link(segredo.fileName(), pasta + QStringLiteral("/PESSOA.CSV")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), pasta + QStringLiteral("/EMP.CSV")));
    for (const QStringList& args : {QStringList{"verifica", pasta}, QStringList{"compara", pasta, pasta}}) {
        const Saida s = roda(programa("sicomgen"), args);
        EXPECT_FALSE((s.out + s.err).contains(QStringLiteral("SEGREDO"))) << s.out.toStdString();
        EXPECT_LE(s.codigo, 1) << s.err.toStdString();
        if (args.first() == QLatin1String("verifica")) {
            EXPECT_TRUE(s.out.contains(QStringLiteral("O arquivo PESSOA.CSV não foi lido"))) << s.out.toStdString();
            EXPECT_TRUE(s.out.contains(QStringLiteral("O arquivo EMP.CSV não foi lido"))) << s.out.toStdString();
        }
    }
}

} // namespace
