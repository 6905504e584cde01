/*
 * Default implementation of Dialogos on Qt's dialogs and the program's search and preview windows,
 * plus the helpers the screens call. dialogos() returns the object set with defineDialogos or,
 * when none is set, one function-local static instance, and every helper here goes through
 * whichever is in place. mostraMensagens shows messages in order and, on one that ends the
 * program, records the request and queues the application's quit. mostraErro and abreRelatorioLog
 * turn exceptions and missing logs into such messages. The box factories build dialogs without
 * showing them, and the blocking methods exec those dialogs.
 */
#include "app/dialogos.h"

#include "app/relatorio_preview.h"
#include "app/report/relatorio_log.h"
#include "data/basedados.h"
#include "registries/localiza_empresa.h"
#include "registries/pesquisa.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QPushButton>

namespace sicom {

namespace {

// Constructed on first use and kept until the program exits.
Dialogos& reais()
{
    static Dialogos d;
    return d;
}

// Null means the real dialogs.
Dialogos* atual = nullptr;
// Written only by mostraMensagens, and only ever set to true.
bool encerrar = false;

QMessageBox::Icon icone(UserMessage::Icon i)
{
    switch (i) {
    case UserMessage::Icon::Information: return QMessageBox::Information;
    case UserMessage::Icon::Warning: return QMessageBox::Warning;
    case UserMessage::Icon::Error: return QMessageBox::Critical;
    case UserMessage::Icon::Question: return QMessageBox::Question;
    }
    // Reached for a value outside the enumerators.
    return QMessageBox::NoIcon;
}

} // namespace

void Dialogos::mensagem(QWidget* pai, const UserMessage& m, const QString& detalhe)
{
    QMessageBox box(icone(m.icon), m.caption, m.text, QMessageBox::Ok, pai);
    if (!detalhe.isEmpty())
        box.setInformativeText(detalhe);
    // Blocks until the box is closed.
    box.exec();
}

std::unique_ptr<QMessageBox> caixaPergunta(QWidget* pai, const QString& titulo, const QString& texto)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, titulo, texto, QMessageBox::Yes | QMessageBox::No, pai);
    // No is the default, so pressing Enter alone does not confirm.
    box->setDefaultButton(QMessageBox::No);
    return box;
}

bool Dialogos::pergunta(QWidget* pai, const QString& titulo, const QString& texto)
{
    // Any result other than Yes counts as false.
    return caixaPergunta(pai, titulo, texto)->exec() == QMessageBox::Yes;
}

std::unique_ptr<QMessageBox> caixaPerguntaSalvar(QWidget* pai, const QString& titulo, const QString& texto)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, titulo, texto,
                                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, pai);
    // The captions are set explicitly, so they read in Portuguese whatever translators are
    // installed.
    box->button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
    box->button(QMessageBox::No)->setText(QStringLiteral("&Não"));
    box->button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    box->setDefaultButton(QMessageBox::Cancel);
    box->setEscapeButton(QMessageBox::Cancel);
    return box;
}

Dialogos::Resposta Dialogos::perguntaSalvar(QWidget* pai, const QString& titulo, const QString& texto)
{
    switch (caixaPerguntaSalvar(pai, titulo, texto)->exec()) {
    case QMessageBox::Yes: return Resposta::Sim;
    case QMessageBox::No: return Resposta::Nao;
    // Closing the box any other way counts as Cancelar.
    default: return Resposta::Cancelar;
    }
}

std::unique_ptr<QFileDialog> caixaPasta(QWidget* pai, const QString& inicial)
{
    auto caixa = std::make_unique<QFileDialog>(pai, QStringLiteral("Salvar Arquivos em"), inicial);
    caixa->setFileMode(QFileDialog::Directory);
    caixa->setOption(QFileDialog::ShowDirsOnly);
    return caixa;
}

QString Dialogos::escolheLog(QWidget* pai, const QString& inicial)
{
    // The pattern is given in both spellings, for file systems that match case.
    return QFileDialog::getOpenFileName(pai, QStringLiteral("Abrir Log de Erros"), inicial,
                                        QStringLiteral("Logs de erros (*LOG_ERROS.XML *log_erros.xml);;Todos os arquivos (*)"));
}

QString Dialogos::escolhePasta(QWidget* pai, const QString& inicial)
{
    const std::unique_ptr<QFileDialog> caixa = caixaPasta(pai, inicial);
    // A rejected dialog, or an accepted one with no selection, gives an empty string.
    if (caixa->exec() != QDialog::Accepted || caixa->selectedFiles().isEmpty())
        return {};
    return caixa->selectedFiles().constFirst();
}

std::optional<EntidadeEscolhida> Dialogos::localizaEntidade(QWidget* pai, TDM& dm, const QString& atual)
{
    TFrmLocalizaEmpresa f(dm, pai);
    // When carrega fails, the search is never shown.
    if (!f.carrega(atual))
        return std::nullopt;
    if (f.exec() != QDialog::Accepted)
        return std::nullopt;
    return f.escolhida();
}

std::optional<QMap<QString, QString>> Dialogos::pesquisa(QWidget* pai, TDM& dm, const QString& titulo, const QString& sql)
{
    return TFrmPesquisa::pesquisa(dm, titulo, sql, pai);
}

void Dialogos::mostraRelatorio(QWidget* pai, const DadosRelatorioLog& dados)
{
    TFrmRelatorioLog preview(dados, pai);
    preview.exec();
}

void Dialogos::imprimeTexto(QWidget* pai, const QString& titulo, const QString& html)
{
    // The document lives until exec returns, which the lambda's capture by reference relies on.
    QTextDocument documento;
    documento.setHtml(html);
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageOrientation(QPageLayout::Landscape);
    impressora.setDocName(titulo);
    QPrintPreviewDialog previa(&impressora, pai);
    previa.setWindowTitle(titulo);
    // The preview asks for pages on each repaint and on printing, and each time the whole document
    // is printed to the printer it passes.
    QObject::connect(&previa, &QPrintPreviewDialog::paintRequested, &previa, [&documento](QPrinter* p) { documento.print(p); });
    previa.exec();
}

void Dialogos::abreEndereco(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

Dialogos& dialogos()
{
    return atual ? *atual : reais();
}

void defineDialogos(Dialogos* d)
{
    atual = d;
}

void mostraMensagens(QWidget* pai, const std::vector<UserMessage>& ms)
{
    for (const UserMessage& m : ms) {
        dialogos().mensagem(pai, m);
        // Messages after one that ends the program are not shown.
        if (m.endsProgram) {
            encerrar = true;
            // Queued: the quit takes effect when the event loop next runs, after the current
            // handler has returned.
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
            return;
        }
    }
}

bool encerramentoPedido()
{
    return encerrar;
}

void mostraErroBanco(QWidget* pai, TDM& dm, const QString& textoErro)
{
    mostraMensagens(pai, dm.TraduzErroBanco(textoErro));
}

void mostraErro(QWidget* pai, TDM& dm, const std::exception& e)
{
    // A UserMessageError carries ready messages; a database error is translated by
    // TraduzErroBanco; any other exception shows its what() text in an error box.
    if (const auto* u = dynamic_cast<const UserMessageError*>(&e)) {
        mostraMensagens(pai, u->messages());
    } else if (const auto* d = dynamic_cast<const db::DbError*>(&e)) {
        mostraErroBanco(pai, dm, d->message());
    } else {
        mostraMensagens(pai, {{QStringLiteral("Erro"), UserMessage::Icon::Error, QString::fromUtf8(e.what()), false}});
    }
}

void abreRelatorioLog(QWidget* pai, TDM& dm, const QString& fabricante, const QString& pdfSugerido, const QString& arquivo)
{
    try {
        UserMessage problema;
        std::optional<DadosRelatorioLog> dados = carregaRelatorioLog(dm, fabricante, &problema, arquivo);
        // When nothing loads, the box shown is whatever the loader wrote into problema.
        if (!dados) {
            dialogos().mensagem(pai, problema);
            return;
        }
        dados->pdfSugerido = pdfSugerido;
        dialogos().mostraRelatorio(pai, *dados);
    } catch (const std::exception& e) {
        mostraErro(pai, dm, e);
    }
}

} // namespace sicom
