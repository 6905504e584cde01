// The programs as a user meets them when things go wrong: signals, a second
// run, a full or read-only disk, a missing configuration, an unsafe lock folder.

#include "support/support.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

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
// (4 KiB, "cheio" filled up, or "ro" read-only) in a private namespace; the
// files left on it are listed after the program's output.
const char* const kMontaEExecuta =
    "d=$1; modo=$2; shift 2\n"
    "if [ \"$modo\" = ro ]; then mount -t tmpfs -o ro tmpfs \"$d\" || exit 99; "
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
    // The files begun were finished; the rest were skipped; no archive.
    const QDir pasta(saida + QStringLiteral("/ACOMP_MENS"));
    const QStringList feitos = pasta.entryList(QDir::Files | QDir::Hidden);
    EXPECT_FALSE(feitos.contains(QStringLiteral("AOB.CSV"))) << feitos.join(' ').toStdString();
    for (const QString& f : feitos) {
        EXPECT_TRUE(f.endsWith(QStringLiteral(".CSV"))) << f.toStdString();
        QFile csv(pasta.filePath(f));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
        EXPECT_TRUE(csv.readAll().endsWith("\r\n")) << f.toStdString();
        EXPECT_TRUE(out.contains(f)) << f.toStdString();   // each one reported as finished
    }
}

TEST_F(ConfiabilidadeCli, SigtermEndsTheDesktopProgram)
{
    if (!QFile::exists(programa("sicomgen-gui")))
        GTEST_SKIP() << "built without the desktop program";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(programa("sicomgen-gui"), {"--config", demo_});
    ASSERT_TRUE(p.waitForStarted());
    // Once the program catches SIGTERM (its own handler is in place).
    const QString status = QStringLiteral("/proc/%1/status").arg(p.processId());
    bool capturado = false;
    for (int i = 0; i < 1200 && !capturado && p.state() == QProcess::Running; ++i) {
        QFile f(status);
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray& linha : f.readAll().split('\n'))
                if (linha.startsWith("SigCgt:"))
                    capturado = linha.mid(7).trimmed().toULongLong(nullptr, 16) & (1ULL << (SIGTERM - 1));
        }
        if (!capturado)
            QThread::msleep(50);
    }
    ASSERT_TRUE(capturado);
    ::kill(pid_t(p.processId()), SIGTERM);
    const Saida s = termina(p);
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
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
        const char* disco;      // "cheio" or "ro" on a file system of its own; nullptr: a folder in the file's place
        bool relatorio;         // log --pdf instead of generate
        const char* alvo;       // the file the message names
        const char* motivo;
    } casos[] = {
        {"archive on a full disk", "cheio", false, zip, "Disco cheio"},
        {"generate on a read-only disk", "ro", false, "/ACOMP_MENS/IDE.CSV", "Sistema de arquivos somente leitura"},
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
                                             : gera(destino.path(), {"--arquivos", "IDE"});
        if (!c.disco)
            ASSERT_TRUE(QDir().mkpath(alvo + QStringLiteral("/dentro")));
        const Saida s = c.disco ? rodaEmDiscoPequeno(destino.path(), c.disco, args) : roda(programa("sicomgen"), args);
        EXPECT_EQ(s.codigo, 3) << s.out.toStdString() << s.err.toStdString();
        EXPECT_TRUE(s.err.contains(alvo + QStringLiteral(": ") + QString::fromUtf8(c.motivo))) << s.err.toStdString();
        EXPECT_FALSE(s.out.contains(QStringLiteral("Sucesso"))) << s.out.toStdString();
        EXPECT_FALSE(s.out.contains(QStringLiteral("página"))) << s.out.toStdString();
        // Nothing under the final name (a folder put there stays a folder).
        const QString arquivos = s.out.mid(s.out.indexOf(QStringLiteral("ARQUIVOS:")));
        EXPECT_FALSE(arquivos.contains(QStringLiteral(".ZIP")) || arquivos.contains(QStringLiteral(".pdf"))) << arquivos.toStdString();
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

} // namespace
