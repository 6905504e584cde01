#pragma once
// The lock of the year's data folder for the whole of a generation run: two
// runs into one installation at the same time would mix their files in one
// archive and write over each other's log.

#include <QLockFile>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace sicom {

class TravaGeracao {
public:
    // The lock file in `pastaDados` (".sicomgen-geracao.lock").
    explicit TravaGeracao(const QString& pastaDados);
    // Releases the lock.
    ~TravaGeracao();

    // Takes the lock, or gives false when another run holds it, with `quem`
    // set to "<user>@<host>" of that run. The lock file names the host and
    // the process, and its owner is the user. A lock whose process died on
    // this machine is taken over at once, one of another machine once it has
    // not been renewed for three minutes; it is renewed while the run lasts.
    // Raises std::runtime_error, naming the file and the reason, when the
    // lock file cannot be made.
    bool trava(QString* quem);

    QString caminho() const { return caminho_; }

private:
    QString caminho_;
    QLockFile trava_;
    std::thread renovador_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool fim_ = false;
};

} // namespace sicom
