/*
 * Shows a RelatorioLog built from the given data in Qt's print preview, repainting it into the
 * preview's printer each time the dialog asks (paintRequested). The constructor adds a "Salvar
 * PDF..." action to the dialog's toolbar, fits the page width and then lets restauraZoom replace
 * that fit with the zoom stored in the user's preferences. done stores the zoom mode and factor
 * before the dialog closes, so the next opening gets them back. salvaPdf hands the chosen file
 * name to the report and shows the report's reason when writing fails.
 */
#include "app/relatorio_preview.h"

#include "app/dialogos.h"
#include "app/utilitarios.h"

#include <QAction>
#include <QDir>
#include <QActionGroup>
#include <QFileDialog>
#include <QPrintPreviewWidget>
#include <QSettings>
#include <QToolBar>

namespace sicom {

TFrmRelatorioLog::TFrmRelatorioLog(const DadosRelatorioLog& dados, QWidget* parent)
    : QPrintPreviewDialog(parent), relatorio_(dados)
{
    // Set before the first paint so the preview pages match the A4 page with margins that the
    // report lays out; imprime sets the same layout again on the device it is given.
    printer()->setPageLayout(RelatorioLog::layoutPagina());
    printer()->setDocName(QStringLiteral("LOG_ERROS"));
    setWindowTitle(QStringLiteral("ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS"));
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* impressora) { relatorio_.imprime(*impressora); });
    // The dialog's own toolbar, found by type; without one the dialog simply has no PDF action.
    if (auto* barra = findChild<QToolBar*>()) {
        barra->addSeparator();
        QAction* pdf = barra->addAction(QStringLiteral("Salvar PDF..."));
        pdf->setObjectName(QStringLiteral("AcaoSalvarPdf"));
        pdf->setToolTip(QStringLiteral("Salvar o relatório em um arquivo PDF"));
        connect(pdf, &QAction::triggered, this, &TFrmRelatorioLog::salvaPdf);
    }
    // Maximised, the page as wide as the window: the texts can be read
    // without zooming.
    resize(1000, 720);
    setWindowState(windowState() | Qt::WindowMaximized);
    // Fitting the width is the default zoom; when no action has this object name, the dialog's own
    // default zoom stays.
    if (auto* largura = findChild<QAction*>(QStringLiteral("fitWidthAction")))
        largura->trigger();
    // Runs after the default fit, so a stored choice overrides it.
    restauraZoom();
}

TFrmRelatorioLog::~TFrmRelatorioLog() = default;

namespace {

// Per-user keys: the mode holds a QPrintPreviewWidget::ZoomMode as an int, and the zoom holds the
// factor.
const QString kChaveModoZoom = QStringLiteral("VisualizacaoLog/modoZoom");
const QString kChaveZoom = QStringLiteral("VisualizacaoLog/zoom");

} // namespace

void TFrmRelatorioLog::restauraZoom()
{
    auto* previa = findChild<QPrintPreviewWidget*>();
    const std::unique_ptr<QSettings> p = PreferenciasUsuario();
    // Without a stored mode (e.g. on first use), the fit set by the constructor stays.
    if (!previa || !p->contains(kChaveModoZoom))
        return;
    const int modo = p->value(kChaveModoZoom).toInt();
    // Each fitting mode maps to the dialog action that applies it; any other mode (a custom
    // factor) maps to nullptr and falls through to the stored factor.
    const char* acao = modo == QPrintPreviewWidget::FitToWidth ? "fitWidthAction"
                       : modo == QPrintPreviewWidget::FitInView ? "fitPageAction"
                                                                : nullptr;
    if (auto* a = acao ? findChild<QAction*>(QString::fromLatin1(acao)) : nullptr) {
        a->trigger();
        return;
    }
    const double fator = p->value(kChaveZoom).toDouble();
    // A missing or unreadable factor reads as 0 and keeps the constructor's fit.
    if (fator <= 0.0)
        return;
    // A factor of the user's: the fitting buttons are released, as the
    // dialog does when a factor is typed.
    if (auto* largura = findChild<QAction*>(QStringLiteral("fitWidthAction")); largura && largura->actionGroup()) {
        // The group is made non-exclusive first, so that every fitting action can be left
        // unchecked while the custom factor is shown.
        largura->actionGroup()->setExclusive(false);
        for (QAction* a : largura->actionGroup()->actions())
            a->setChecked(false);
    }
    previa->setZoomFactor(fator);
}

void TFrmRelatorioLog::guardaZoom()
{
    auto* previa = findChild<QPrintPreviewWidget*>();
    if (!previa)
        return;
    const std::unique_ptr<QSettings> p = PreferenciasUsuario();
    // Both values are stored even in a fitting mode; restauraZoom reads the factor only when the
    // mode is not a fitting one.
    p->setValue(kChaveModoZoom, int(previa->zoomMode()));
    p->setValue(kChaveZoom, previa->zoomFactor());
}

void TFrmRelatorioLog::done(int resultado)
{
    // Stored before the base class closes the dialog, while the preview widget can still be found;
    // accept and reject both end here.
    guardaZoom();
    QPrintPreviewDialog::done(resultado);
}

void TFrmRelatorioLog::salvaPdf()
{
    // The suggestion from the data, if any; otherwise LOG_ERROS.pdf in the home folder.
    const QString inicial = relatorio_.dados().pdfSugerido.isEmpty() ? QDir::home().filePath(QStringLiteral("LOG_ERROS.pdf"))
                                                                     : relatorio_.dados().pdfSugerido;
    const QString nome = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar PDF"), inicial, QStringLiteral("PDF (*.pdf)"));
    // An empty name means the user cancelled the file dialog: nothing is written.
    if (nome.isEmpty())
        return;
    QString erro;
    if (!relatorio_.salvaPdf(nome, &erro))
        dialogos().mensagem(this, {QStringLiteral("Atenção"), UserMessage::Icon::Error, erro, false});
}

} // namespace sicom
