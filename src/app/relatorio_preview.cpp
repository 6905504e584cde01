#include "app/relatorio_preview.h"

#include "app/dialogos.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QToolBar>

namespace sicom {

TFrmRelatorioLog::TFrmRelatorioLog(const DadosRelatorioLog& dados, QWidget* parent)
    : QPrintPreviewDialog(parent), relatorio_(dados)
{
    printer()->setPageLayout(RelatorioLog::layoutPagina());
    printer()->setDocName(QStringLiteral("LOG_ERROS"));
    setWindowTitle(QStringLiteral("ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS"));
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* impressora) { relatorio_.imprime(*impressora); });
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
    if (auto* largura = findChild<QAction*>(QStringLiteral("fitWidthAction")))
        largura->trigger();
}

TFrmRelatorioLog::~TFrmRelatorioLog() = default;

void TFrmRelatorioLog::salvaPdf()
{
    const QString inicial = relatorio_.dados().pdfSugerido.isEmpty() ? QDir::home().filePath(QStringLiteral("LOG_ERROS.pdf"))
                                                                     : relatorio_.dados().pdfSugerido;
    const QString nome = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar PDF"), inicial, QStringLiteral("PDF (*.pdf)"));
    if (nome.isEmpty())
        return;
    QString erro;
    if (!relatorio_.salvaPdf(nome, &erro))
        dialogos().mensagem(this, {QStringLiteral("Atenção"), UserMessage::Icon::Error, erro, false});
}

} // namespace sicom
