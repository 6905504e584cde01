#pragma once
// The printed validation log: "LOG_ERROS.XML" of the year's data folder as an
// A4 report grouped by remittance file, painted on any paged device (the
// print preview's printer, a PDF writer) or on an image of one page.
//
// Painting only: no widgets, so that the command line can make the same
// report (`sicomgen log --pdf`).

#include "data/messages.h"
#include "engine/log_erros.h"

#include <QDateTime>
#include <QImage>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPaintDevice;

namespace sicom {

class TDM;

// What the report prints: the header data of the client record and the
// entries of the log file, in the order of the file.
struct DadosRelatorioLog {
    QImage logo;            // LOGO of the client record; may be null
    QString cliente;        // CLNT1
    QString endereco;       // ENDERE
    QString cnpj;           // CGC
    QString fabricante;     // the maker's line of the page footer
    std::vector<LogEntry> entradas;
    QDateTime impressao;    // moment of printing, for the footer
    // Where "Salvar PDF" starts: the remittance's folder and a name carrying
    // it ("LOG_ERROS_AM_01338_02_02_2015.pdf"); empty for LOG_ERROS.pdf in
    // the home folder.
    QString pdfSugerido;
};

// The box shown when the log file is missing.
UserMessage mensagemLogNaoEncontrado();

// "LOG_ERROS.XML" of the installation (folder of code "D").
QString caminhoLogErros(TDM& dm);

// Reads the log file and the client record. Without a log file gives nothing
// and *mensagem gets the box above; a file that is not a log gives nothing
// and its reason. Database and folder errors are raised to the caller.
// `arquivo`: a log other than the data folder's LOG_ERROS.XML (the one a run
// keeps beside its archive); empty for the usual one.
std::optional<DadosRelatorioLog> carregaRelatorioLog(TDM& dm, const QString& fabricante, UserMessage* mensagem,
                                                     const QString& arquivo = {});

// The report. Its layout depends on the device it is measured on (fonts),
// so every painting lays it out again for that device.
class RelatorioLog {
public:
    explicit RelatorioLog(DadosRelatorioLog dados);
    ~RelatorioLog();

    // A4 portrait, margins of 6.35 mm.
    static QPageLayout layoutPagina();

    // Paints every page on the device, whose page layout it sets. Gives the
    // number of pages.
    int imprime(QPagedPaintDevice& device) const;
    // Writes the report as a PDF file; false, with the reason, when it
    // cannot be written.
    bool salvaPdf(const QString& caminho, QString* erro = nullptr) const;

    // Page `indice` (from 0) as an A4 image at the given resolution, white
    // margins included; a null image outside the report.
    QImage imagemPagina(int indice, int dpi = 96) const;
    int numeroPaginas(int dpi = 300) const;

    // The texts each page shows, top to bottom (header, bands, footer), as
    // laid out at the given resolution: what a reader of the page would find.
    std::vector<QStringList> textosPaginas(int dpi = 300) const;

    const DadosRelatorioLog& dados() const { return dados_; }

    // The pages as laid out on one device (defined in the source).
    struct Layout;

private:
    std::unique_ptr<Layout> monta(const QPaintDevice& device) const;

    DadosRelatorioLog dados_;
};

} // namespace sicom
