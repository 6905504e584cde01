#pragma once
// A generation run on a worker thread, with a database connection of its
// own. The screen only observes it: what the engine reports on the worker
// thread is queued to this object's thread (the screen's) and re-emitted
// there as signals. Log entries are delivered in batches, so that a file with
// thousands of problems does not flood the event queue.

#include "config/config.h"
#include "engine/motor.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace sicom {

class ExecucaoGeracao : public QObject {
    Q_OBJECT
public:
    using BuscaGeradores = std::function<Gerador(const QString&)>;

    explicit ExecucaoGeracao(QObject* parent = nullptr);
    // Cancels a run still going and waits for it.
    ~ExecucaoGeracao() override;

    // Starts a run; false when one is already going.
    bool inicia(const config::ConfigContext& contexto, const ParametrosExecucao& parametros, BuscaGeradores geradores = {});
    // The file being written finishes, the rest are skipped. Safe before the
    // engine has started: the request is kept until it can be honoured.
    void cancela();
    bool executando() const { return thread_ != nullptr; }
    bool cancelamentoPedido() const { return cancelar_; }
    // Waits for the worker (tests and the window's closing).
    bool aguarda(unsigned long ms = ULONG_MAX);

signals:
    void arquivoIniciado(const sicom::LinhaArquivo& linha);
    void arquivoFinalizado(const sicom::LinhaArquivo& linha);
    void registroAvancado(qint64 atual, qint64 total);
    void progressoGeral(int feitos, int total);
    void entradasLog(const std::vector<sicom::LogEntry>& entradas, const QString& rotuloErros);
    void rotuloArquivo(const QString& texto);
    void rotuloRegistro(const QString& texto);
    void textoSql(const QString& texto);
    void mensagem(const sicom::UserMessage& m);
    // The run ended (after every signal above); the worker is gone.
    void terminou(const sicom::ResultadoExecucao& resultado);

private:
    class Ponte;
    friend class Ponte;
    void entregaLog();

    QThread* thread_ = nullptr;
    std::atomic<bool> cancelar_{false};
    std::mutex mutex_;
    MotorGeracao* motor_ = nullptr;          // under mutex_
    std::vector<LogEntry> pendentes_;        // under mutex_
    QString rotuloErros_;                    // under mutex_
};

} // namespace sicom
