/*
 * Builds what the tests run against: temporary folders, embedded databases created from the
 * bundled SQL scripts, a small installation folder with kepl.ini and a seeded year database, and a
 * private Firebird server process on loopback. FirebirdServer prepares its root before the launch.
 * It links and copies files from the system Firebird, copies the system security database, picks a
 * port, writes the configuration, and adds users with isql while no server holds that database.
 * Only then does it start the server detached and poll its port until it answers. The destructor
 * stops that process by its id.
 */
#include "support/support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <stdexcept>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sicom::test {

namespace {
// Forward declaration, so that Instalacao can use writeFile, which is defined further down in the
// same unnamed namespace.
void writeFile(const QString& path, const QString& text);
}

TempDir::TempDir()
{
    // SICOM_TEST_TMP sets the base when it is set, otherwise the system temporary folder is used.
    // The XXXXXX in the template becomes unique characters.
    QString base = qEnvironmentVariable("SICOM_TEST_TMP");
    if (base.isEmpty())
        base = QDir::tempPath();
    QDir().mkpath(base);
    dir_ = std::make_unique<QTemporaryDir>(base + QStringLiteral("/t-XXXXXX"));
    if (!dir_->isValid())
        throw std::runtime_error("cannot create a temporary folder under " + base.toStdString());
}

QString sqlScript(const QString& name)
{
    // ":/db/" is the Qt resource prefix, so the scripts are read from resources built into the
    // test binary.
    QFile f(QStringLiteral(":/db/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing script " + name.toStdString());
    return QString::fromUtf8(f.readAll());
}

// root always ends in "/", so the paths below are built by plain concatenation.
Instalacao::Instalacao(const QString& pasta) : root(pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/'))
{
    // CRLF line ends; writeFile stores .ini files as Latin-1. The database path points at the
    // installation folder itself.
    writeFile(root + QStringLiteral("kepl.ini"), QStringLiteral("[KEPL]\r\nAno=2015\r\nCaminho_Base_Dados=%1\r\n").arg(root));
    QDir().mkpath(root + QStringLiteral("ARQ2015"));
    QDir().mkpath(root + QStringLiteral("TABDEF"));
    writeFile(root + QStringLiteral("TABDEF/municipios_tce_mg.csv"),
              QStringLiteral("codigo;nome\n1338;ABADIA DOS DOURADOS\n1339;ABAETÉ\n814;BOA ESPERANÇA\n3563;WENCESLAU BRAZ\n"));
    // base() lies in ARQ2015, so that folder must be created before this call.
    db::Connection c = createDatabase(base(), {QStringLiteral("accounting.sql"), QStringLiteral("accounting_procedures.sql")});
    c.execute(QStringLiteral("INSERT INTO CADCLI (MEXER, CLNT1, CGC, EST, HABITANTES, BLOQBANCO, BLOQNOME, BLOQMSG) "
                             "VALUES ('2015', 'PREFEITURA MUNICIPAL DE SÃO JOÃO', '18.301.002/0001-86', 'MG', 6704, 'S', 'JOSÉ', 'Fechamento do mês')"));
    c.execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CGC, CODAUDESP, CODIGO_ORG, COD_UNID) "
                             "VALUES (1, 'PREFEITURA MUNICIPAL DE SÃO JOÃO', 1, '18.301.002/0001-86', '2', '02', '1')"));
    ctx.programDir = root;
    ctx.appData = QString();
}

db::Connection Instalacao::conecta() const
{
    db::ConnectParams p;
    p.database = base();
    // Opens the database built in the constructor as a new connection.
    return db::Connection::open(p);
}

db::Connection createDatabase(const QString& path, const QStringList& scripts)
{
    db::ConnectParams p;
    p.database = path;
    // The database is created, and then each script runs in the order given; a script missing from
    // the resources throws from sqlScript.
    db::Connection c = db::Connection::create(p);
    for (const QString& s : scripts)
        db::runScript(c, sqlScript(s));
    return c;
}

} // namespace sicom::test

namespace sicom::test {
namespace {

// Fixed system locations of the Firebird 3.0 installation that the server root links to and copies
// from.
const char* const kFirebirdRoot = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
const char* const kServerBinary = "/usr/sbin/firebird";
const char* const kSystemSecurityDb = "/var/lib/firebird/3.0/system/security3.fdb";

int freePort()
{
    // Binding to port 0 makes the kernel choose a free port, which getsockname then reads back.
    // The socket is closed before the server binds that port.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(s);
        throw std::runtime_error("no free port on 127.0.0.1");
    }
    ::close(s);
    return ntohs(a.sin_port);
}

bool portOpen(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    // A successful connect means something is listening on the port.
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

QProcessEnvironment serverEnvironment(const QString& root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // FIREBIRD points the engine at the private root, and FIREBIRD_LOCK points it at the lock
    // folder the constructor creates.
    env.insert(QStringLiteral("FIREBIRD"), root);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), root + QStringLiteral("/lock"));
    return env;
}

void writeFile(const QString& path, const QString& text)
{
    // Written as Windows-1252 when it can be, as the product's files are.
    const QByteArray bytes = path.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive) ? text.toLatin1() : text.toUtf8();
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    f.write(bytes);
}

} // namespace

bool FirebirdServer::available()
{
    // Both the server binary and the system security database must exist.
    return QFile::exists(QString::fromLatin1(kServerBinary)) && QFile::exists(QString::fromLatin1(kSystemSecurityDb));
}

FirebirdServer::FirebirdServer(const QString& sysdbaPassword, const std::vector<std::pair<QString, QString>>& users)
    : password_(sysdbaPassword)
{
    const QString root = root_.path();
    QDir(root).mkpath(QStringLiteral("lock"));
    const QString fbRoot = QString::fromLatin1(kFirebirdRoot);
    // The links are made without checking results; only the copy of the security database below is
    // checked.
    for (const char* entry : {"UDF", "lib", "plugins", "firebird.msg", "plugins.conf", "fbtrace.conf"})
        QFile::link(fbRoot + QLatin1Char('/') + QLatin1String(entry), root + QLatin1Char('/') + QLatin1String(entry));
    // The character-set module is found only when its folder is a real one.
    QDir(root).mkpath(QStringLiteral("intl"));
    for (const char* entry : {"libfbintl.so", "fbintl.conf"})
        QFile::copy(fbRoot + QStringLiteral("/intl/") + QLatin1String(entry), root + QStringLiteral("/intl/") + QLatin1String(entry));
    if (!QFile::copy(QString::fromLatin1(kSystemSecurityDb), root + QStringLiteral("/security3.fdb")))
        throw std::runtime_error("cannot copy the security database");
    // The copy is limited to owner read and write.
    QFile::setPermissions(root + QStringLiteral("/security3.fdb"), QFile::ReadOwner | QFile::WriteOwner);
    // The port is chosen before firebird.conf is written, because the file names the port.
    port_ = freePort();
    writeFile(root + QStringLiteral("/firebird.conf"),
              QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %2/security3.fdb\n"
                             "UserManager = Srp\nAuthServer = Srp\n")
                  .arg(port_)
                  .arg(root));
    writeFile(root + QStringLiteral("/databases.conf"), QStringLiteral("security.db = %1/security3.fdb\n").arg(root));
    // Users go into the security database before the server takes it.
    addUser(QStringLiteral("SYSDBA"), sysdbaPassword);
    for (const auto& [user, password] : users)
        addUser(user, password);

    QProcess server;
    server.setProcessEnvironment(serverEnvironment(root));
    server.setProgram(QString::fromLatin1(kServerBinary));
    server.setStandardOutputFile(root + QStringLiteral("/server.log"));
    server.setStandardErrorFile(root + QStringLiteral("/server.log"), QIODevice::Append);
    // startDetached gives the process id, which the destructor uses to stop the server; the
    // QProcess object does not keep it.
    if (!server.startDetached(&pid_))
        throw std::runtime_error("cannot start " + std::string(kServerBinary));
    // Up to 200 polls, 50 ms apart, give the server about 10 seconds to open its port.
    for (int i = 0; i < 200 && !portOpen(port_); ++i)
        QThread::msleep(50);
    if (!portOpen(port_)) {
        ::kill(pid_t(pid_), SIGKILL);
        throw std::runtime_error("the Firebird server did not open its port");
    }
}

FirebirdServer::~FirebirdServer()
{
    // pid_ stays 0 when no server was started.
    if (pid_ > 0) {
        ::kill(pid_t(pid_), SIGTERM);
        // After SIGTERM, signal 0 checks whether the process still exists, up to 100 times 50 ms
        // apart, about 5 seconds. waitpid with WNOHANG reaps it when it can be reaped, because an
        // unreaped process still answers signal 0.
        for (int i = 0; i < 100 && ::kill(pid_t(pid_), 0) == 0; ++i) {
            ::waitpid(pid_t(pid_), nullptr, WNOHANG);
            QThread::msleep(50);
        }
        // A server still running after the wait is killed.
        if (::kill(pid_t(pid_), 0) == 0)
            ::kill(pid_t(pid_), SIGKILL);
    }
}

QString FirebirdServer::databaseUrl(const QString& path) const
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(path);
}

void FirebirdServer::addUser(const QString& user, const QString& password)
{
    // isql on the security database with the embedded engine of our own root.
    QProcess isql;
    isql.setProcessEnvironment(serverEnvironment(root_.path()));
    // isql-fb is found through PATH and runs quietly as SYSDBA. With FIREBIRD set to the root, it
    // opens the copied security database directly.
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                            root_.path() + QStringLiteral("/security3.fdb")});
    if (!isql.waitForStarted())
        throw std::runtime_error("cannot run isql-fb");
    // Name and password are spliced into the statement text. The Srp plugin matches UserManager in
    // firebird.conf. Closing the write channel ends isql's input.
    isql.write(QStringLiteral("create or alter user %1 password '%2' using plugin Srp; commit; quit;\n").arg(user, password).toUtf8());
    isql.closeWriteChannel();
    // Waits up to 30 seconds; a non-zero exit code throws with isql's error output.
    isql.waitForFinished(30000);
    if (isql.exitCode() != 0)
        throw std::runtime_error("isql-fb failed: " + isql.readAllStandardError().toStdString());
}

} // namespace sicom::test
