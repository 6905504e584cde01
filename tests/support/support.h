#pragma once
// Helpers shared by the test programs: private folders, databases built from
// the project's own DDL, and a Firebird server of the test's own on loopback.

#include "config/config.h"
#include "data/fb.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <utility>
#include <vector>

namespace sicom::test {

// A fresh folder under the build tree (or the system's temporary folder),
// removed when the object goes away.
class TempDir {
public:
    TempDir();
    QString path() const { return dir_->path(); }
    QString file(const QString& name) const { return dir_->filePath(name); }
private:
    std::unique_ptr<QTemporaryDir> dir_;
};

// The text of one of the db/*.sql scripts.
QString sqlScript(const QString& name);

// Creates a database at path (embedded) and runs the given scripts of db/ in order.
db::Connection createDatabase(const QString& path, const QStringList& scripts = {});

// A small local installation: kepl.ini (year 2015, local mode) in the
// folder, the year's accounting database built from db/ with a client record
// (São João, MG, 6,704 inhabitants) and entity 1 (a prefeitura, court organ
// code 2), and the court's municipality table in TABDEF.
struct Instalacao {
    explicit Instalacao(const QString& pasta);
    QString root;                   // with a trailing "/"
    config::ConfigContext ctx;      // the installation's folder as program folder, no per-user copy
    QString base() const { return root + QStringLiteral("ARQ2015/KEPL2015.FDB"); }
    db::Connection conecta() const;
};

// A Firebird server started for the test on 127.0.0.1 with its own
// configuration folder, security database and port; stopped by its process id.
class FirebirdServer {
public:
    // Starts the server with SYSDBA and the given users (name, password);
    // throws std::runtime_error when it cannot.
    explicit FirebirdServer(const QString& sysdbaPassword, const std::vector<std::pair<QString, QString>>& users = {});
    ~FirebirdServer();
    int port() const { return port_; }
    // "127.0.0.1/port:path", the way a client names a database on this server.
    QString databaseUrl(const QString& path) const;
    static bool available();
private:
    void addUser(const QString& user, const QString& password);
    TempDir root_;
    int port_ = 0;
    qint64 pid_ = 0;
    QString password_;
};

} // namespace sicom::test
