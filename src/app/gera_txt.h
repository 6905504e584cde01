#pragma once
// The generation screen: the user chooses the kind of remittance, the
// municipality, the entity, the month, the LRF option and the output folder,
// ticks the files, and starts the run. The run goes on a worker thread
// (ExecucaoGeracao); the screen shows its file list, progress and log live,
// and "Cancelar" stops it after the file being written.

#include "app/execucao.h"
#include "engine/municipios.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QSplitter;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTableWidgetItem;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace sicom {

class TDM;
class ModeloLog;
class GrupoOpcoes;
class FiltroLog;
class ModeloResumoLog;

class TFRM_GERA_TXT : public QWidget {
    Q_OBJECT
public:
    // `dm` serves the screen's own look-ups (entity, client record); a run
    // opens a connection of its own.
    TFRM_GERA_TXT(TDM& dm, const QString& fabricante, QWidget* parent = nullptr);
    ~TFRM_GERA_TXT() override;

    // Replaces the generators of the runs (tests).
    void defineGeradores(ExecucaoGeracao::BuscaGeradores busca) { geradores_ = std::move(busca); }

    bool executando() const;
    // The choices of the screen as a run takes them.
    ParametrosExecucao parametros() const;
    // The log of the last run as shown in the grid (all entries, unfiltered).
    const ModeloLog& modeloLog() const { return *modeloLog_; }
    // Its summary, as the summary view shows it.
    const ModeloResumoLog& resumoLog() const { return *resumoLog_; }
    ExecucaoGeracao& execucao() { return *execucao_; }

    // Pages of the tab widget.
    enum Pagina { PaginaPrincipal = 0, PaginaArquivos = 1, PaginaLog = 2 };

public slots:
    void BtnIniciarClick();
    // "Cancelar" during a run; "Fechar" otherwise.
    void BtnFecharClick();
    void BtnEntidadeClick();
    void BtnPastaClick();
    void BtnImprimirClick();
    // "Abrir...": a log of an earlier run (the data folder's, or one kept
    // beside its archive) in the log tab, in place of the last run's.
    void BtnAbrirLogClick();
    void EdEntidadeExit();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // The screen given the focus (by the main window that opens it) passes it
    // to the kind group, where the choices begin.
    void focusInEvent(QFocusEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void montaTela();
    QWidget* montaPaginaPrincipal();
    QWidget* montaPastaAnteriores();
    QWidget* montaPaginaArquivos();
    QWidget* montaPaginaLog();
    void FormShow();
    void carregaParametros();
    void ListaTipoChange();
    void ChMarcarTodosClick();
    void ComboLRFSelect();
    void chAmbienteClick();
    void defineMunicipioPorIndice(int indice);
    void filtraLog();
    // The whole entry of the grid's current row, in the box below the grid.
    void mostraEntrada(const QModelIndex& indice);
    void atualizaContadorLog();
    // The summary of the entries the filters show, when it is the view shown.
    void atualizaResumo();
    // The three text columns of the log share the width the others leave.
    void ajustaColunasLog();
    // The log tab, filtered to the file of a row of the file list.
    void abreLogDoArquivo(QTreeWidgetItem* item);
    // Enter in a box: the next (or previous) input, over the "..." buttons.
    void vaiParaCampo(bool proximo);
    void mostraOcioso();
    void focaControle(const QString& controle);
    void defineBotaoFechar(bool cancelar);
    void fechaTela();
    // The layout the user left (splitter, column widths, the log's filters), per user.
    void restauraPreferencias();
    void guardaPreferencias() const;
    QList<QTableWidgetItem*> itensChecklist() const;

    // The run, as the worker reports it.
    void aoIniciarArquivo(const LinhaArquivo& l);
    void aoFinalizarArquivo(const LinhaArquivo& l);
    void aoAvancarRegistro(qint64 atual, qint64 total);
    void aoProgressoGeral(int feitos, int total);
    void aoEntradasLog(const std::vector<LogEntry>& entradas, const QString& rotulo);
    void aoTerminar(const ResultadoExecucao& r);
    void preencheLinha(QTreeWidgetItem* item, const LinhaArquivo& l);

    TDM& dm_;
    QString fabricante_;
    std::vector<Municipio> municipios_;
    ExecucaoGeracao* execucao_ = nullptr;
    ExecucaoGeracao::BuscaGeradores geradores_;
    bool mostrada_ = false;
    bool fecharAoTerminar_ = false;
    bool cancelado_ = false;
    bool emPesquisa_ = false;
    QString ultimaEntidade_;      // the entity the look-up ran for last
    QString anoExercicio_;
    QString ultimoZip_;           // the archive of the last run, to name its printed log
    QString logAberto_;           // the log opened by "Abrir...", printed in place of the data folder's
    QString rotuloErros_ = QStringLiteral("...");   // the run's error label
    int errosLog_ = 0;            // errors in the log of the last run

    ModeloLog* modeloLog_ = nullptr;
    FiltroLog* filtroLog_ = nullptr;
    ModeloResumoLog* resumoLog_ = nullptr;

public:
    // ---- controls (named as the screen's designer named them)
    QLabel* LbTitulo = nullptr;
    QTabWidget* PageControl = nullptr;
    GrupoOpcoes* ListaTipo = nullptr;     // the kinds of remittance
    QComboBox* ComboMunicipio = nullptr;
    QLabel* LbSemMunicipios = nullptr;    // shown when the court's table is missing
    QLineEdit* EdEntidade = nullptr;
    QToolButton* BtnEntidade = nullptr;
    QLabel* LbNomeEntidade = nullptr;
    QComboBox* ComboMes = nullptr;
    QComboBox* ComboLRF = nullptr;
    QLineEdit* EdPasta = nullptr;
    QToolButton* BtnPasta = nullptr;
    QLineEdit* EdAnteriores = nullptr;    // the folder of the earlier months' archives; empty: EdPasta
    QToolButton* BtnAnteriores = nullptr;
    QCheckBox* ChLicitacao = nullptr;
    QCheckBox* chAmbiente = nullptr;
    QLabel* LbAmbiente = nullptr;
    QCheckBox* ChZipar = nullptr;
    QFrame* PnOculto = nullptr;
    QLineEdit* EdtOrgao = nullptr;
    QLineEdit* EdtUnidade = nullptr;
    QSplitter* DivisorPrincipal = nullptr;   // the choices | the file list
    QTreeWidget* ListaArquivos = nullptr;
    QLabel* LbArquivo = nullptr;
    QLabel* LbRegistro = nullptr;
    QProgressBar* PbArquivos = nullptr;
    QProgressBar* PbRegistros = nullptr;
    QLabel* LbErros = nullptr;
    QPushButton* BtnIniciar = nullptr;
    QPushButton* BtnFechar = nullptr;
    QPlainTextEdit* MemoSql = nullptr;
    // "Escolha os Arquivos"
    QCheckBox* ChMarcarTodos = nullptr;
    QTableWidget* ListaArquivosMarcados = nullptr;   // the checklist, two columns
    // "Log de Erros"
    QComboBox* ComboFiltro = nullptr;
    QComboBox* ComboArquivo = nullptr;
    QTableView* GridLog = nullptr;
    QCheckBox* ChResumo = nullptr;        // the log grouped by file and problem
    QTableView* GridResumo = nullptr;
    QTextEdit* MemoCelula = nullptr;      // the current entry: field, problem, how to resolve
    QLabel* LbErrosLog = nullptr;
    QPushButton* BtnImprimir = nullptr;
    QPushButton* BtnAbrirLog = nullptr;
};

} // namespace sicom
