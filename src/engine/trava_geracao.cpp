/*
 * Holds a lock file in the data folder for the length of a generation run. The constructor names
 * the file and sets how old an unrenewed lock must be before another machine may take it; trava
 * takes the lock without waiting and, once held, starts a thread that touches the file's time
 * every 30 seconds. The destructor stops that thread through fim_ and the condition variable
 * before the members go away; the QLockFile member then releases the lock as it is destroyed.
 */
#include "engine/trava_geracao.h"

#include "data/plataforma.h"

#include <QFileInfo>

#include <chrono>
#include <stdexcept>

namespace sicom {
namespace {

// With renewals every 30 seconds, a lock goes stale only after several renewals in a row have been
// missed.
constexpr std::chrono::minutes kValidade{3};
constexpr std::chrono::seconds kRenovacao{30};

} // namespace

TravaGeracao::TravaGeracao(const QString& pastaDados)
    : caminho_(pastaDados + (pastaDados.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) +
               QStringLiteral(".sicomgen-geracao.lock")),
      trava_(caminho_)
{
    trava_.setStaleLockTime(kValidade);
}

TravaGeracao::~TravaGeracao()
{
    // The thread exists only after a successful trava, so a failed or never-taken lock has nothing
    // to stop.
    if (renovador_.joinable()) {
        {
            // fim_ is set under the mutex so the renewer's wait predicate sees it; the notify
            // wakes it at once instead of after up to 30 seconds.
            std::lock_guard<std::mutex> g(mutex_);
            fim_ = true;
        }
        cv_.notify_all();
        renovador_.join();
    }
}

bool TravaGeracao::trava(QString* quem)
{
    // A zero timeout makes this a single attempt. Only LockFailedError means another run holds the
    // lock; any other error (permission, unknown) is raised with the platform's reason.
    if (!trava_.tryLock(0)) {
        if (trava_.error() != QLockFile::LockFailedError)
            throw std::runtime_error(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                                         .arg(caminho_, plataforma::motivoFalhaGravacao(caminho_, QString()))
                                         .toStdString());
        qint64 pid = 0;
        QString host, aplicacao;
        // The holder's host comes from the lock file's content and the user from the file's owner,
        // giving "<user>@<host>".
        trava_.getLockInfo(&pid, &host, &aplicacao);
        if (quem)
            *quem = QFileInfo(caminho_).owner() + QLatin1Char('@') + host;
        return false;
    }
    // The renewer holds the mutex except while waiting; wait_for returns false on each 30-second
    // timeout, which renews the file's time, and true once fim_ is set, which ends the loop.
    renovador_ = std::thread([this] {
        std::unique_lock<std::mutex> g(mutex_);
        while (!cv_.wait_for(g, kRenovacao, [this] { return fim_; }))
            plataforma::renovaDataDoArquivo(caminho_);
    });
    return true;
}

} // namespace sicom
