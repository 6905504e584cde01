#pragma once
// Helpers of the screen tests: the application object, a recorder in place
// of the dialogs, waiting for the event loop, screenshots, and generators of
// the tests' own that the generation screen can run.

#include "app/dialogos.h"
#include "app/report/relatorio_log.h"
#include "engine/motor.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace sicom::test {

// Takes the place of every dialog while alive; records what the screens ask.
class DialogosDeTeste : public Dialogos {
public:
    DialogosDeTeste();
    ~DialogosDeTeste() override;

    struct Mensagem {
        UserMessage m;
        QString detalhe;
        QWidget* foco = nullptr;   // the widget that had the focus when it was shown
    };
    std::vector<Mensagem> mensagens;
    std::vector<QString> perguntas;
    std::deque<bool> respostas;                 // answers to the questions (No when empty)
    std::vector<QString> perguntasSalvar;          // the Sim/Não/Cancelar questions
    std::deque<Resposta> respostasSalvar;          // their answers (Cancelar when empty)
    int pastasPedidas = 0;
    QString pastaEscolhida;                      // answer of the folder picker
    QStringList logsPedidos;                     // the folders the log picker started in
    QString logEscolhido;                        // its answer
    int pesquisasEntidade = 0;
    std::optional<EntidadeEscolhida> entidadeEscolhida;
    struct Pesquisa {
        QString titulo, sql;
    };
    std::vector<Pesquisa> pesquisas;                               // the generic searches opened
    std::deque<std::optional<QMap<QString, QString>>> escolhas;    // their answers (nothing when empty)
    std::vector<DadosRelatorioLog> relatorios;
    std::vector<QUrl> enderecos;
    struct Impressao {
        QString titulo, html;
    };
    std::vector<Impressao> impressoes;            // the texts sent to print

    void mensagem(QWidget* pai, const UserMessage& m, const QString& detalhe) override;
    bool pergunta(QWidget* pai, const QString& titulo, const QString& texto) override;
    Resposta perguntaSalvar(QWidget* pai, const QString& titulo, const QString& texto) override;
    QString escolhePasta(QWidget* pai, const QString& inicial) override;
    QString escolheLog(QWidget* pai, const QString& inicial) override;
    std::optional<EntidadeEscolhida> localizaEntidade(QWidget* pai, TDM& dm, const QString& atual) override;
    std::optional<QMap<QString, QString>> pesquisa(QWidget* pai, TDM& dm, const QString& titulo, const QString& sql) override;
    void mostraRelatorio(QWidget* pai, const DadosRelatorioLog& dados) override;
    void abreEndereco(const QUrl& url) override;
    void imprimeTexto(QWidget* pai, const QString& titulo, const QString& html) override;

    // The texts of the messages shown, in order.
    QStringList textos() const;
};

// Processes events until the condition holds or the time runs out.
bool espera(const std::function<bool()>& condicao, int ms = 30000);

// Saves the widget (or an image) as <build>/screenshots/<nome>.png; gives the path.
QString salvaCaptura(QWidget* w, const QString& nome);
QString salvaCaptura(const QImage& img, const QString& nome);

// True when the focus is on the widget or inside it.
bool temFoco(const QWidget* w);

// ---- generators of the tests ----------------------------------------------------
// The engine calls generators by function pointer; these trampolines look up
// what to do by generator name. Set them before a run, not during one.
using CorpoGerador = std::function<void(MotorGeracao&)>;
struct GeradorDeTeste {
    QString descricao;   // the checklist item ("4.01 IDE - Identificação da Remessa")
    CorpoGerador corpo;  // between IniciaArquivo and FinalizaArquivo
};
// The generators of the test, by name ("AcompMens_IDE"); cleared by the caller.
std::map<QString, GeradorDeTeste>& geradoresDeTeste();
// The look-up a screen uses to run the generators above (others write nothing).
Gerador buscaGeradorDeTeste(const QString& nome);

} // namespace sicom::test
