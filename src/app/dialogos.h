#pragma once
// Every modal interaction of the screens goes through one object: message
// boxes, the Yes/No question, the folder picker, the entity search, the
// generic search, the report preview and the web browser. The program uses
// the real dialogs; the tests put a recorder in their place.

#include "data/messages.h"

#include <QMap>
#include <QString>
#include <QUrl>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

class QFileDialog;
class QMessageBox;
class QWidget;

namespace sicom {

class TDM;
struct DadosRelatorioLog;

struct EntidadeEscolhida {
    QString empresa;   // EMPRESA
    QString nome;      // NOME
};

class Dialogos {
public:
    virtual ~Dialogos() = default;
    // A message box with the caption, icon and text of the message; `detalhe`,
    // when given, goes below the text.
    virtual void mensagem(QWidget* pai, const UserMessage& m, const QString& detalhe = {});
    // A Yes/No box with No as the default button; true for Yes.
    virtual bool pergunta(QWidget* pai, const QString& titulo, const QString& texto);
    // "Sim", "Não" and "Cancelar", Cancelar the default (and Esc): what to do
    // with unsaved changes before leaving.
    enum class Resposta { Sim, Nao, Cancelar };
    virtual Resposta perguntaSalvar(QWidget* pai, const QString& titulo, const QString& texto);
    // The folder picker; empty when the user gives up.
    virtual QString escolhePasta(QWidget* pai, const QString& inicial);
    // The picker of a validation log ("LOG_ERROS.XML", or a run's own beside
    // its archive), starting in `inicial`; empty when the user gives up.
    virtual QString escolheLog(QWidget* pai, const QString& inicial);
    // The entity search; nothing when cancelled.
    virtual std::optional<EntidadeEscolhida> localizaEntidade(QWidget* pai, TDM& dm, const QString& atual);
    // The generic search with the heading given, over the rows of `sql`; the
    // chosen row by column name, nothing when cancelled.
    virtual std::optional<QMap<QString, QString>> pesquisa(QWidget* pai, TDM& dm, const QString& titulo, const QString& sql);
    // The print preview of the validation log.
    virtual void mostraRelatorio(QWidget* pai, const DadosRelatorioLog& dados);
    // The print preview of a text (an HTML document), with its heading.
    virtual void imprimeTexto(QWidget* pai, const QString& titulo, const QString& html);
    // Opens an address in the default web browser.
    virtual void abreEndereco(const QUrl& url);
};

// The Yes/No box the question shows (not yet shown), No as the default button.
std::unique_ptr<QMessageBox> caixaPergunta(QWidget* pai, const QString& titulo, const QString& texto);
// The Sim/Não/Cancelar box of perguntaSalvar (not yet shown).
std::unique_ptr<QMessageBox> caixaPerguntaSalvar(QWidget* pai, const QString& titulo, const QString& texto);
// The question asked before unsaved changes would be lost.
inline const QString kPerguntaAlteracoesNaoSalvas = QStringLiteral("Existem alterações não salvas. Deseja salvá-las?");
// The folder picker (not yet shown), starting at `inicial`.
std::unique_ptr<QFileDialog> caixaPasta(QWidget* pai, const QString& inicial);

// The object in use; defineDialogos(nullptr) puts the real dialogs back.
Dialogos& dialogos();
void defineDialogos(Dialogos* d);

// Shows the messages in order. A message that ends the program makes the
// application quit once its event loop runs (encerramentoPedido() tells).
void mostraMensagens(QWidget* pai, const std::vector<UserMessage>& ms);
bool encerramentoPedido();

// Shows a failure of the environment: the messages of a UserMessageError,
// TraduzErroBanco's messages for a database error, the text of any other.
void mostraErro(QWidget* pai, TDM& dm, const std::exception& e);
// The same for a database error text already caught (a run's result).
void mostraErroBanco(QWidget* pai, TDM& dm, const QString& textoErro);

// The printed log from "LOG_ERROS.XML": the preview, or the box
// "Arquivo de Log não Econtrado!" when the file is missing.
// `pdfSugerido` is where its "Salvar PDF" starts (DadosRelatorioLog);
// `arquivo`, the log to print instead of the data folder's.
void abreRelatorioLog(QWidget* pai, TDM& dm, const QString& fabricante, const QString& pdfSugerido = {}, const QString& arquivo = {});

} // namespace sicom
