#include "data/plataforma.h"

// This is the POSIX side (Linux); a Windows build provides these functions
// in a file of its own, as docs/windows.md describes.
#ifdef _WIN32
#error "plataforma.cpp is the POSIX implementation: a Windows build needs plataforma_windows.cpp (docs/windows.md)"
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <ibase.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace sicom::plataforma {
namespace {

QByteArray nativo(const QString& caminho)
{
    return QFile::encodeName(caminho);
}

QString semBarraFinal(QString caminho)
{
    while (caminho.size() > 1 && caminho.endsWith(QLatin1Char('/')))
        caminho.chop(1);
    return caminho;
}

// The error numbers whose system text we know how to say in Portuguese.
struct TextoErro {
    int codigo;
    const char* texto;
};
const TextoErro kTextos[] = {
    {ENOSPC, "Disco cheio"},
    {EDQUOT, "Cota de disco excedida"},
    {EACCES, "Permissão negada"},
    {EPERM, "Permissão negada"},
    {EROFS, "Sistema de arquivos somente leitura"},
    {ENOENT, "Arquivo ou pasta inexistente"},
    {ENOTDIR, "Parte do caminho não é uma pasta"},
    {EISDIR, "Existe uma pasta com este nome"},
    {EIO, "Erro de leitura ou gravação no disco"},
    {EFBIG, "Arquivo grande demais"},
    {ENAMETOOLONG, "Nome de arquivo longo demais"},
    {EMFILE, "Arquivos abertos demais"},
    {ENFILE, "Arquivos abertos demais"},
    {EBUSY, "Arquivo em uso"},
    {ELOOP, "Link simbólico não permitido"},
};

} // namespace

QString pastaPrivada(const QString& caminho)
{
    const QString pasta = semBarraFinal(QDir::cleanPath(caminho));
    QDir().mkpath(QFileInfo(pasta).absolutePath());
    // Created by us with no access for others, or found as it is.
    ::mkdir(nativo(pasta).constData(), 0700);

    struct stat st {};
    QString problema;
    if (::lstat(nativo(pasta).constData(), &st) != 0)
        problema = textoErroSistema(errno);
    else if (S_ISLNK(st.st_mode))
        problema = QStringLiteral("é um link simbólico");
    else if (!S_ISDIR(st.st_mode))
        problema = QStringLiteral("não é uma pasta");
    else if (st.st_uid != ::geteuid())
        problema = QStringLiteral("pertence a outro usuário (%1)").arg(QFileInfo(pasta).owner());
    else if (st.st_mode & 077)
        problema = QStringLiteral("está aberta a outros usuários (permissões %1)").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
    if (!problema.isEmpty())
        throw PastaInsegura(QStringLiteral("A pasta %1 não pode ser usada: %2. Apague-a ou deixe-a só para o seu usuário "
                                           "(permissões 0700) e tente novamente.")
                                .arg(pasta, problema));
    return pasta;
}

QString pastaTravasFirebird()
{
    const QString nome = QStringLiteral("sicomgen-fblock");
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return pastaPrivada(runtime + QLatin1Char('/') + nome);
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        cache = QDir::tempPath();
    return pastaPrivada(cache + QLatin1Char('/') + nome);
}

QString textoErroSistema(int codigo)
{
    for (const TextoErro& t : kTextos)
        if (t.codigo == codigo)
            return QString::fromUtf8(t.texto);
    return QString::fromLocal8Bit(std::strerror(codigo));
}

QString motivoFalhaGravacao(const QString& caminho, const QString& erro)
{
    const QFileInfo arquivo(caminho);
    if (arquivo.isDir())
        return textoErroSistema(EISDIR);
    // The folder, or when it is missing the nearest folder above it that
    // exists: a folder that could not be made there is no "missing file".
    QString pasta = arquivo.absolutePath();
    while (!QFileInfo::exists(pasta) && QFileInfo(pasta).absolutePath() != pasta)
        pasta = QFileInfo(pasta).absolutePath();
    if (!QFileInfo(pasta).isDir())
        return textoErroSistema(ENOTDIR);
    if (::access(nativo(pasta).constData(), W_OK) != 0)
        return textoErroSistema(errno);
    if (pasta != arquivo.absolutePath())
        return textoErroSistema(ENOENT);
    if (arquivo.exists() && ::access(nativo(caminho).constData(), W_OK) != 0)
        return textoErroSistema(errno);
    // The system's own text, as the C library words it in this locale.
    for (const TextoErro& t : kTextos) {
        const QString sistema = QString::fromLocal8Bit(std::strerror(t.codigo));
        if (!sistema.isEmpty() && erro.contains(sistema, Qt::CaseInsensitive))
            return QString::fromUtf8(t.texto);
    }
    // A write that failed without a reason we know ("Unknown error" from a
    // buffered write) on a file system with no room left: the disk is full.
    struct statvfs espaco {};
    if (::statvfs(nativo(pasta).constData(), &espaco) == 0 && espaco.f_bavail == 0)
        return textoErroSistema(ENOSPC);
    return erro.isEmpty() ? QStringLiteral("Erro desconhecido") : erro;
}

std::FILE* abreArquivoRegular(const QString& caminho, QString* erro)
{
    const int fd = ::open(nativo(caminho).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (erro)
            *erro = textoErroSistema(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (erro)
            *erro = QStringLiteral("Não é um arquivo comum");
        return nullptr;
    }
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        if (erro)
            *erro = textoErroSistema(errno);
        ::close(fd);
    }
    return f;
}

bool renovaDataDoArquivo(const QString& caminho)
{
    return ::utimensat(AT_FDCWD, nativo(caminho).constData(), nullptr, 0) == 0;
}

// ---------------------------------------------------------------- signals
//
// The handler only writes the signal's number to a pipe; a thread of ours
// reads it and runs the action. The database client installs handlers of its
// own for the same signals once it is first used and, on them, shuts every
// connection down: it asks first, and the answer below refuses while there
// is an action to run instead.

namespace {

int tubo[2] = {-1, -1};
std::mutex mutexAcao;
std::function<void()> acaoAtual;

std::function<void()> acao()
{
    std::lock_guard<std::mutex> trava(mutexAcao);
    return acaoAtual;
}

extern "C" void aoSinal(int sinal)
{
    const int salvo = errno;
    const unsigned char byte = static_cast<unsigned char>(sinal);
    [[maybe_unused]] const ssize_t n = ::write(tubo[1], &byte, 1);
    errno = salvo;
}

void vigia()
{
    for (;;) {
        unsigned char sinal = 0;
        const ssize_t n = ::read(tubo[0], &sinal, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        if (const std::function<void()> a = acao()) {
            a();
        } else {
            ::signal(sinal, SIG_DFL);
            ::raise(sinal);
        }
    }
}

int aoDesligarBanco(const int motivo, const int fase, void*)
{
    if (motivo != fb_shutrsn_signal || !(fase & fb_shut_confirmation))
        return 0;
    if (const std::function<void()> a = acao()) {
        a();
        return 1;   // no shutdown: the action ends the work in its own way
    }
    return 0;
}

} // namespace

void aoSinalDeTermino(std::function<void()> novaAcao)
{
    {
        std::lock_guard<std::mutex> trava(mutexAcao);
        acaoAtual = std::move(novaAcao);
    }
    static std::once_flag once;
    std::call_once(once, [] {
        if (::pipe2(tubo, O_CLOEXEC) != 0)
            return;
        std::thread(vigia).detach();
        struct sigaction sa {};
        sa.sa_handler = aoSinal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        ::sigaction(SIGINT, &sa, nullptr);
        ::sigaction(SIGTERM, &sa, nullptr);
        ::sigaction(SIGHUP, &sa, nullptr);
        ISC_STATUS_ARRAY status;
        fb_shutdown_callback(status, aoDesligarBanco, fb_shut_confirmation, nullptr);
    });
}

QString programaComArquivoAberto(const QString& caminho)
{
    struct stat alvo {};
    if (::stat(nativo(caminho).constData(), &alvo) != 0)
        return {};
    const QString eu = QString::number(::getpid());
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numero = false;
        pid.toLongLong(&numero);
        if (!numero || pid == eu)
            continue;
        const QString pastaFd = QStringLiteral("/proc/") + pid + QStringLiteral("/fd");
        for (const QString& fd : QDir(pastaFd).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
            struct stat st {};
            if (::stat(nativo(pastaFd + QLatin1Char('/') + fd).constData(), &st) != 0 || st.st_dev != alvo.st_dev ||
                st.st_ino != alvo.st_ino)
                continue;
            QFile comm(QStringLiteral("/proc/") + pid + QStringLiteral("/comm"));
            const QString nome = comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
            return nome.isEmpty() ? QStringLiteral("processo ") + pid : nome + QStringLiteral(", processo ") + pid;
        }
    }
    return {};
}

void encerraEm(int milissegundos, int codigo)
{
    std::thread([milissegundos, codigo] {
        std::this_thread::sleep_for(std::chrono::milliseconds(milissegundos));
        // Still here: the database's connections are closed (its files
        // released) and the program ends.
        fb_shutdown(500, fb_shutrsn_exit_called);
        ::_exit(codigo);
    }).detach();
}

QString pastaDoExecutavel()
{
    const QString executavel = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return executavel.isEmpty() ? QString() : QFileInfo(executavel).absolutePath();
}

bool erroPadraoEhTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

} // namespace sicom::plataforma
