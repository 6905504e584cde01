// The operating-system layer: private folders, regular files only, and the
// system's reasons in Portuguese.

#include "data/plataforma.h"

#include "support/support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

using namespace sicom;

namespace {

// Returns the permission bits of a path without following a symlink, so a link is judged as
// itself, or 0 when lstat fails.
mode_t modo(const QString& caminho)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(Plataforma, PrivateFolderIsMadeOrRefusedNamingIt)
{
    test::TempDir tmp;
    // A folder of another user: as root one is made, otherwise the system has them.
    QString alheia = QStringLiteral("/usr");
    // When run as root, /usr belongs to the same user and would not count as another user's, so a
    // folder is made and given to uid 65534 instead.
    if (::geteuid() == 0) {
        alheia = tmp.file(QStringLiteral("alheia"));
        ASSERT_TRUE(QDir().mkpath(alheia));
        ASSERT_EQ(::chown(QFile::encodeName(alheia).constData(), 65534, 65534), 0);
        ::chmod(QFile::encodeName(alheia).constData(), 0700);
    }
    ASSERT_TRUE(QDir().mkpath(tmp.file(QStringLiteral("aberta"))));
    ::chmod(QFile::encodeName(tmp.file(QStringLiteral("aberta"))).constData(), 0777);
    ASSERT_TRUE(QFile::link(tmp.file(QStringLiteral("aberta")), tmp.file(QStringLiteral("link"))));
    // The temporary QFile is destroyed at once, leaving an empty file.
    QFile(tmp.file(QStringLiteral("arquivo"))).open(QIODevice::WriteOnly);

    struct Case {
        QString caminho;
        const char* motivo;   // nullptr: accepted
    } cases[] = {
        {tmp.file(QStringLiteral("nova/travas")), nullptr},
        {tmp.file(QStringLiteral("aberta")), "está aberta a outros usuários (permissões 0777)"},
        {tmp.file(QStringLiteral("link")), "é um link simbólico"},
        {tmp.file(QStringLiteral("arquivo")), "não é uma pasta"},
        {alheia, "pertence a outro usuário"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caminho.toStdString());
        if (!c.motivo) {
            // An accepted folder is returned as given with mode 0700, and a second call on the now
            // existing folder accepts it unchanged.
            EXPECT_EQ(plataforma::pastaPrivada(c.caminho), c.caminho);
            EXPECT_EQ(modo(c.caminho), mode_t(0700));
            EXPECT_EQ(plataforma::pastaPrivada(c.caminho), c.caminho);   // and found again as it is
            continue;
        }
        try {
            plataforma::pastaPrivada(c.caminho);
            ADD_FAILURE() << "accepted";
        } catch (const plataforma::PastaInsegura& e) {
            // Each refusal names the folder first, then the reason.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("A pasta %1 não pode ser usada: ").arg(c.caminho))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.motivo))) << e.message().toStdString();
        }
    }
    // The refusal left the open folder's permissions as they were.
    EXPECT_EQ(modo(tmp.file(QStringLiteral("aberta"))), mode_t(0777));   // refused, never changed
}

TEST(Plataforma, DatabaseLockFolderIsPrivateUnderTheRuntimeFolder)
{
    test::TempDir tmp;
    const QByteArray antes = qgetenv("XDG_RUNTIME_DIR");
    // The runtime folder is pointed at the temporary one, so the lock folder is made inside it;
    // the old value is restored at the end.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(tmp.path()));
    const QString pasta = tmp.file(QStringLiteral("sicomgen-fblock"));
    EXPECT_EQ(plataforma::pastaTravasFirebird(), pasta);
    EXPECT_EQ(modo(pasta), mode_t(0700));
    // Opened up by someone since: refused until it is private again.
    ::chmod(QFile::encodeName(pasta).constData(), 0777);
    // Each call checks the folder again, so loosening it afterwards makes the next call throw.
    EXPECT_THROW(plataforma::pastaTravasFirebird(), plataforma::PastaInsegura);
    if (antes.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", antes);
}

TEST(Plataforma, ReasonOfAFailedWriteInPortuguese)
{
    test::TempDir tmp;
    ASSERT_TRUE(QDir().mkpath(tmp.file(QStringLiteral("pasta.zip"))));
    // The disk-full text is built with strerror, so it matches whatever language the C library
    // uses.
    const QString semEspaco = QStringLiteral("Erro ao gravar: ") + QString::fromLocal8Bit(std::strerror(ENOSPC));
    struct Case {
        QString caminho;
        QString erro;
        const char* motivo;
    } cases[] = {
        {tmp.file(QStringLiteral("pasta.zip")), QString(), "Existe uma pasta com este nome"},
        {tmp.file(QStringLiteral("nao/existe.zip")), QStringLiteral("No such file or directory"), "Arquivo ou pasta inexistente"},
        {tmp.file(QStringLiteral("cheio.zip")), semEspaco, "Disco cheio"},
        {tmp.file(QStringLiteral("outro.zip")), QStringLiteral("falha estranha"), "falha estranha"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plataforma::motivoFalhaGravacao(c.caminho, c.erro), QString::fromUtf8(c.motivo)) << c.caminho.toStdString();
    // An errno value can be translated directly too.
    EXPECT_EQ(plataforma::textoErroSistema(EACCES), QStringLiteral("Permissão negada"));
}

TEST(Plataforma, OnlyRegularFilesAreOpenedForReading)
{
    test::TempDir tmp;
    QFile f(tmp.file(QStringLiteral("IDE.CSV")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("10;\r\n");
    f.close();
    ASSERT_TRUE(QFile::link(tmp.file(QStringLiteral("IDE.CSV")), tmp.file(QStringLiteral("LINK.CSV"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(tmp.file(QStringLiteral("FIFO.CSV"))).constData(), 0600), 0);

    QString erro;
    std::FILE* ok = plataforma::abreArquivoRegular(tmp.file(QStringLiteral("IDE.CSV")), &erro);
    ASSERT_NE(ok, nullptr);
    char buf[8] = {};
    // The file holds five bytes, "10;" and CRLF, fewer than the buffer's eight.
    EXPECT_EQ(std::fread(buf, 1, sizeof buf, ok), 5u);
    std::fclose(ok);
    // The link and the FIFO are both refused, each call writing its own reason into erro over the
    // previous one.
    EXPECT_EQ(plataforma::abreArquivoRegular(tmp.file(QStringLiteral("LINK.CSV")), &erro), nullptr);
    EXPECT_EQ(erro, QStringLiteral("Link simbólico não permitido"));
    EXPECT_EQ(plataforma::abreArquivoRegular(tmp.file(QStringLiteral("FIFO.CSV")), &erro), nullptr);
    EXPECT_EQ(erro, QStringLiteral("Não é um arquivo comum"));
}

} // namespace
