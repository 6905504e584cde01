#pragma once
// The print preview of the validation log, from which the user prints it or
// saves it as a PDF file.

#include "app/report/relatorio_log.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

namespace sicom {

class TFrmRelatorioLog : public QPrintPreviewDialog {
    Q_OBJECT
public:
    TFrmRelatorioLog(const DadosRelatorioLog& dados, QWidget* parent = nullptr);
    ~TFrmRelatorioLog() override;

    const RelatorioLog& relatorio() const { return relatorio_; }

    void done(int resultado) override;

public slots:
    // Asks for a file name and writes the report there.
    void salvaPdf();

private:
    // The zoom the user left (fitting the width or page, or a factor), per user.
    void restauraZoom();
    void guardaZoom();

    RelatorioLog relatorio_;
};

} // namespace sicom
