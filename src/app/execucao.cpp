/*
 * Runs the generation engine on a QThread made with QThread::create, with a TDM of its own, and
 * carries the engine's reports back to the thread of the ExecucaoGeracao. Ponte, the engine's
 * observer, wraps each callback in a lambda queued to the owner, where the lambda emits the
 * matching signal. Log entries gather in pendentes_ under mutex_, and one queued entregaLog
 * flushes them in a batch. cancela sets the atomic flag and, under the mutex, forwards the request
 * to the engine once the worker has published it. At the end, the worker queues one last call that
 * flushes the log, joins and deletes the thread, and emits terminou.
 */
#include "app/execucao.h"

#include "data/basedados.h"

#include <QPointer>

namespace sicom {

// The engine's observer, on the worker thread: each report becomes a call
// queued to the screen's thread.
class ExecucaoGeracao::Ponte : public GeracaoObserver {
public:
    explicit Ponte(ExecucaoGeracao* dono) : dono_(dono) {}
    MotorGeracao* motor = nullptr;

    template <typename F>
    void enfileira(F&& f)
    {
        // Queued calls run on the owner's thread in the order they were posted.
        QMetaObject::invokeMethod(dono_, std::forward<F>(f), Qt::QueuedConnection);
    }

    void arquivoIniciado(const LinhaArquivo& l) override
    {
        // Captures a copy of the row, so the engine may change or drop its own.
        enfileira([d = dono_, l] { emit d->arquivoIniciado(l); });
    }
    void arquivoFinalizado(const LinhaArquivo& l) override
    {
        enfileira([d = dono_, l] { emit d->arquivoFinalizado(l); });
    }
    void registroAvancado(qint64 atual, qint64 total) override
    {
        enfileira([d = dono_, atual, total] { emit d->registroAvancado(atual, total); });
    }
    void progressoGeral(int feitos, int total) override
    {
        // The engine clears its cancel flag when the run starts (this call,
        // with nothing done yet): a cancel asked before then is given again.
        if (feitos == 0 && dono_->cancelar_ && motor)
            motor->cancela();
        enfileira([d = dono_, feitos, total] { emit d->progressoGeral(feitos, total); });
    }
    void entradaLog(const LogEntry& e, const QString& rotulo) override
    {
        bool primeira;
        {
            std::lock_guard<std::mutex> trava(dono_->mutex_);
            // Only the first entry since the last flush queues a flush. A thousand entries
            // reported before the screen's thread runs therefore reach it as one batch.
            primeira = dono_->pendentes_.empty();
            dono_->pendentes_.push_back(e);
            // The label of the latest entry is the one the batch carries.
            dono_->rotuloErros_ = rotulo;
        }
        if (primeira)
            enfileira([d = dono_] { d->entregaLog(); });
    }
    void rotuloArquivo(const QString& t) override
    {
        enfileira([d = dono_, t] { emit d->rotuloArquivo(t); });
    }
    void rotuloRegistro(const QString& t) override
    {
        enfileira([d = dono_, t] { emit d->rotuloRegistro(t); });
    }
    void textoSql(const QString& t) override
    {
        enfileira([d = dono_, t] { emit d->textoSql(t); });
    }
    void mensagem(const UserMessage& m) override
    {
        enfileira([d = dono_, m] { emit d->mensagem(m); });
    }

private:
    ExecucaoGeracao* dono_;
};

ExecucaoGeracao::ExecucaoGeracao(QObject* parent) : QObject(parent) {}

ExecucaoGeracao::~ExecucaoGeracao()
{
    if (thread_) {
        cancela();
        thread_->wait();
        delete thread_;
        thread_ = nullptr;
    }
}

bool ExecucaoGeracao::inicia(const config::ConfigContext& contexto, const ParametrosExecucao& parametros, BuscaGeradores geradores)
{
    if (thread_)
        return false;
    // Cleared before the thread starts, so a cancel from an earlier run does not carry over.
    cancelar_ = false;
    {
        std::lock_guard<std::mutex> trava(mutex_);
        pendentes_.clear();
        rotuloErros_.clear();
    }
    // The lambda copies the context, the parameters and the generator lookup, so the caller's
    // copies may go away.
    thread_ = QThread::create([this, contexto, parametros, geradores] {
        ResultadoExecucao r;
        Ponte ponte(this);
        try {
            // A connection of the run's own: the screen's stays free for it.
            TDM dm(contexto);
            MotorGeracao motor(dm, &ponte);
            if (geradores)
                motor.defineGeradores(geradores);
            ponte.motor = &motor;
            {
                std::lock_guard<std::mutex> trava(mutex_);
                motor_ = &motor;
            }
            // A cancel that came before motor_ was published only set the flag; it is honoured
            // here.
            if (cancelar_)
                motor.cancela();
            r = motor.executa(parametros);
            // Cleared while the engine still exists, before the lock and then the engine leave
            // scope.
            std::lock_guard<std::mutex> trava(mutex_);
            motor_ = nullptr;
        } catch (const std::exception& e) {
            {
                std::lock_guard<std::mutex> trava(mutex_);
                motor_ = nullptr;
            }
            r.estado = ResultadoExecucao::Falhou;
            const auto* u = dynamic_cast<const UserMessageError*>(&e);
            const auto* d = dynamic_cast<const db::DbError*>(&e);
            // A UserMessageError gives its first message; anything else becomes an error message
            // with the database's text or with what().
            if (u && !u->messages().empty())
                r.mensagem = u->messages().front();
            else
                r.mensagem = {QStringLiteral("Erro"), UserMessage::Icon::Error, d ? d->message() : QString::fromUtf8(e.what()), false};
            // Lets the screen route the text through TraduzErroBanco.
            r.erroBanco = d != nullptr;
        }
        // Queued after every report of the run, so it arrives last.
        QMetaObject::invokeMethod(
            this,
            [this, r] {
                // Flushes the entries still pending, so that they arrive before terminou.
                entregaLog();
                if (thread_) {
                    // The thread function is returning; wait lets it finish before the QThread is
                    // deleted.
                    thread_->wait();
                    delete thread_;
                    thread_ = nullptr;
                }
                // Emitted after thread_ is cleared, so executando() is false in the handlers and a
                // new run may be started from them.
                emit terminou(r);
            },
            Qt::QueuedConnection);
    });
    thread_->setObjectName(QStringLiteral("geracao"));
    thread_->start();
    return true;
}

void ExecucaoGeracao::cancela()
{
    // Set before the lock is taken, so a worker that has not yet published the engine still sees
    // the request.
    cancelar_ = true;
    std::lock_guard<std::mutex> trava(mutex_);
    if (motor_)
        motor_->cancela();
}

bool ExecucaoGeracao::aguarda(unsigned long ms)
{
    // True with no worker; false when the wait times out. thread_ is cleared only by the queued
    // final call, so it may still be set after this returns true.
    return !thread_ || thread_->wait(ms);
}

void ExecucaoGeracao::entregaLog()
{
    std::vector<LogEntry> lote;
    QString rotulo;
    {
        std::lock_guard<std::mutex> trava(mutex_);
        // The swap leaves pendentes_ empty, so the next entry queues a new flush.
        lote.swap(pendentes_);
        rotulo = rotuloErros_;
    }
    if (!lote.empty())
        emit entradasLog(lote, rotulo);
}

} // namespace sicom
