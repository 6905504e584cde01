#include "support/support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <stdexcept>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sicom::test {

TempDir::TempDir()
{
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
    QFile f(QStringLiteral(":/db/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing script " + name.toStdString());
    return QString::fromUtf8(f.readAll());
}

db::Connection createDatabase(const QString& path, const QStringList& scripts)
{
    db::ConnectParams p;
    p.database = path;
    db::Connection c = db::Connection::create(p);
    for (const QString& s : scripts)
        db::runScript(c, sqlScript(s));
    return c;
}

} // namespace sicom::test
