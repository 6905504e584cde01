#pragma once
// The validation log of a generation run: every problem a generator finds in
// the data becomes one entry (error or warning) with the field, the problem
// and how to resolve it. Headless: the desktop's log tab and the command line
// observe it through a listener and read its counters and label.
//
// The log is also kept on disk as "LOG_ERROS.XML" (salvaXml / carregaXml), in
// an XML form of this program's own, read back only by this program.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <stdexcept>
#include <vector>

namespace sicom {

// Widths of the text fields of an entry, in characters. They are maxima: a
// longer text is cut and the stored text carries no padding.
inline constexpr int kLarguraStatus = 11;
inline constexpr int kLarguraArquivo = 50;
inline constexpr int kLarguraTipoArquivo = 50;
inline constexpr int kLarguraDescricao = 5000;
inline constexpr int kLarguraResolver = 5000;

inline const QString kStatusErro = QStringLiteral("ERRO");
inline const QString kStatusAdvertencia = QStringLiteral("ADVERTENCIA");

// One entry of the log.
struct LogEntry {
    QString STATUS;        // "ERRO" or "ADVERTENCIA"
    QString ARQUIVO;       // the remittance file being written ("LQD")
    QString TIPOARQUIVO;   // the field or subject of the problem
    int REGISTRO = 0;      // the line being built when the problem was found
    QString DESCRICAO;     // the problem
    QString RESOLVER;      // how to resolve it
    QDate DATA;            // moment of the entry
    QTime HORA;

    friend bool operator==(const LogEntry&, const LogEntry&) = default;
};

class LogErros {
public:
    using Relogio = std::function<QDateTime()>;
    using Ouvinte = std::function<void(const LogEntry&)>;

    // Up to this many file names are kept for the per-file filter.
    static constexpr int kMaxNomesArquivos = 500;

    // relogio gives the moment of each entry; empty means the system clock.
    explicit LogErros(Relogio relogio = {});

    // When set, the next entry is a warning instead of an error. Cleared after
    // every entry and by iniciaArquivo.
    bool RegistrarComoAdvertencia = false;

    // Start of a run: no entries, no file names, run total 0, label "...",
    // and the state of the current file cleared.
    void reset();
    // Start of a remittance file: later entries belong to nomeArquivo; the
    // warning flag goes off, the last status becomes empty, ErrosArquivo 0.
    void iniciaArquivo(const QString& nomeArquivo);

    // Adds one entry for the current file at line `linha` (the engine's
    // LinhaAtual). An error (the flag unset) counts in the run total and in
    // ErrosArquivo and updates the label. The first entry of a file puts its
    // name on the list of names. The listener, if any, is then called with
    // the entry. Never throws: a failing listener is ignored.
    void RegistraErro(const QString& campo, const QString& problema, const QString& resolver, int linha) noexcept;

    // Called after every entry (the engine forwards it to its observer).
    void setOuvinte(Ouvinte ouvinte) { ouvinte_ = std::move(ouvinte); }
    void setRelogio(Relogio relogio);

    const std::vector<LogEntry>& entradas() const { return entradas_; }
    int totalErros() const { return totalErros_; }
    int totalAdvertencias() const { return totalAdvertencias_; }
    int ErrosArquivo() const { return errosArquivo_; }
    // Status of the last entry of the current file: empty, "ERRO" or "ADVERTENCIA".
    const QString& ultimoStatus() const { return ultimoStatus_; }
    const QString& nomeArquivo() const { return nomeArquivo_; }
    // Names of the files with entries, in order of their first entry (at most
    // kMaxNomesArquivos; later names are left off the list, not the log).
    const QStringList& nomesArquivos() const { return nomesArquivos_; }
    // "..." after reset; then the run total followed by " Erro Encontrado."
    // (one) or " Erros Encontrados." (more). Warnings leave it alone.
    const QString& textoErros() const { return textoErros_; }

private:
    Relogio relogio_;
    Ouvinte ouvinte_;
    std::vector<LogEntry> entradas_;
    QStringList nomesArquivos_;
    QString nomeArquivo_;
    QString ultimoStatus_;
    QString textoErros_;
    int totalErros_ = 0;
    int totalAdvertencias_ = 0;
    int errosArquivo_ = 0;
};

// ---- Filters of the log tab -------------------------------------------------

enum class FiltroStatus { Erros, Advertencias, Todos, Vazio };

// Items of the status filter, in the order of the list, and of the file filter.
inline const QString kFiltroErros = QStringLiteral("Erros");
inline const QString kFiltroAdvertencias = QStringLiteral("Advertências");
inline const QString kFiltroTodos = QStringLiteral("Erros e Advertências");
inline const QString kFiltroVazio = QString();
inline const QString kArquivoTodos = QStringLiteral("TODOS");
// The status filter chosen when the tab is first shown.
inline constexpr FiltroStatus kFiltroStatusInicial = FiltroStatus::Todos;

// The four items of the status filter, in order.
QStringList itensFiltroStatus();
QString textoFiltroStatus(FiltroStatus filtro);
// The filter of an item text; a text that is none of the items is Vazio.
FiltroStatus filtroStatusDoTexto(const QString& texto);
// The items of the file filter: "TODOS" followed by the given names.
QStringList itensFiltroArquivo(const QStringList& nomesArquivos);

// Whether the entry shows under the filters: Erros keeps status "ERRO",
// Advertencias "ADVERTENCIA", the other two keep every status; any file
// filter other than "TODOS" keeps the entries of exactly that file name.
bool passaFiltro(const LogEntry& entrada, FiltroStatus filtro, const QString& arquivo);
std::vector<LogEntry> filtraEntradas(const std::vector<LogEntry>& entradas, FiltroStatus filtro, const QString& arquivo);

// ---- "LOG_ERROS.XML" ----------------------------------------------------------

inline const QString kNomeArquivoLog = QStringLiteral("LOG_ERROS.XML");

// Raised by carregaXml when the file is missing, unreadable or not a log
// written by salvaXml. The message is in Portuguese and names the file.
class LogArquivoErro : public std::runtime_error {
public:
    LogArquivoErro(const QString& mensagem, const QString& caminho);
    const QString& caminho() const { return caminho_; }
    QString mensagem() const { return QString::fromUtf8(what()); }
private:
    QString caminho_;
};

// Writes the entries (none gives a valid log without entries), replacing the
// file only once the whole text is written. Texts are kept exactly, whatever
// characters they hold. False, with the reason in *erro when given, when the
// file cannot be written.
bool salvaXml(const QString& caminho, const std::vector<LogEntry>& entradas, QString* erro = nullptr);
// Reads back a file written by salvaXml; throws LogArquivoErro.
std::vector<LogEntry> carregaXml(const QString& caminho);

} // namespace sicom
