/*
 * The generation screen. On the first tab the user picks the kind, municipality, entity, month,
 * LRF report, output folder and options; the second tab narrows the files, and the third shows the
 * validation log. The fields are loaded from the saved parameters on the first show, read into
 * ParametrosExecucao when a run starts, and passed to an ExecucaoGeracao, whose queued signals
 * update the file list, the progress bars, the labels and the log models. cancelado_ and
 * fecharAoTerminar_ tie the Fechar/Cancelar button and the window's closing to a run in progress.
 * Layout and log preferences are saved per object name on close and restored on show.
 */
#include "app/gera_txt.h"

#include "app/dialogos.h"
#include "app/grupo_opcoes.h"
#include "app/imagens.h"
#include "app/modelo_log.h"
#include "app/utilitarios.h"
#include "data/basedados.h"
#include "engine/kinds.h"
#include "engine/parametros.h"
#include "engine/session.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSettings>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sicom {

namespace {

const QString kCaption = QStringLiteral("GERADOR DE ARQUIVO");
const QString kTextoCancelar = QStringLiteral("Cancelar");
const QString kTextoFechar = QStringLiteral("Fechar");
const QString kIniciandoProcesso = QStringLiteral("Iniciando Processo...");
const QString kDicaLrf = QStringLiteral("Obrigatório para municípios com população inferior a 50.000 habitantes\r\r"
                                        "Obs.: Informação utilizada na geração de Instrumentos de Planejamento.");
// A file number no checklist item has: the run then ticks nothing.
const QString kNenhumArquivo = QStringLiteral("0.00");

// Background of a file row whose status ends in "COM ERROS!".
const QColor kCorLinhaErro(255, 230, 230);
// A ticked file that has no generator yet: a grey row.
const QColor kCorIndisponivel(236, 236, 236);
const QColor kCorTextoIndisponivel(110, 110, 110);
// The captions of the progress bars: idle, and while a run goes on.
const QString kCaptionArquivos = QStringLiteral("Arquivos");
const QString kCaptionRegistros = QStringLiteral("Registros do arquivo");

// Column indexes of ListaArquivos, in the order of its header labels.
enum ColunaArquivo { ColArquivo, ColTipoArquivo, ColLinhas, ColData, ColTamanho, ColStatus };

// A text as the municipality search compares it: without accents, case folded.
QString semAcentos(const QString& texto)
{
    // NFD splits each accented letter into its base letter and a combining mark. Dropping the
    // marks, then case folding and collapsing the blanks, turns "São  Paulo" into "sao paulo".
    QString r;
    for (const QChar c : texto.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            r += c;
    return r.toCaseFolded().simplified();
}

// The items of the municipality list that hold what was typed, by code or
// by name, accents and case aside ("abadia" finds "1338 - ABADIA DOS DOURADOS").
class FiltroMunicipios : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void defineTexto(const QString& texto)
    {
        // The typed text is normalized once per change; invalidateFilter then runs
        // filterAcceptsRow again for every item.
        texto_ = semAcentos(texto);
        invalidateFilter();
    }
protected:
    bool filterAcceptsRow(int linha, const QModelIndex& pai) const override
    {
        // An empty text accepts every row. Otherwise the item's text, code included, must hold the
        // typed text anywhere, so "1338" and "dourados" both match "1338 - ABADIA DOS DOURADOS".
        return texto_.isEmpty() || semAcentos(sourceModel()->index(linha, 0, pai).data().toString()).contains(texto_);
    }
private:
    QString texto_;
};

// Wraps a control in a titled group box owned by the page.
QGroupBox* grupo(const QString& titulo, QWidget* conteudo, QWidget* pai)
{
    auto* g = new QGroupBox(titulo, pai);
    auto* l = new QVBoxLayout(g);
    l->setContentsMargins(8, 6, 8, 8);
    l->addWidget(conteudo);
    return g;
}

} // namespace

TFRM_GERA_TXT::TFRM_GERA_TXT(TDM& dm, const QString& fabricante, QWidget* parent)
    : QWidget(parent), dm_(dm), fabricante_(fabricante)
{
    setObjectName(QStringLiteral("TFRM_GERA_TXT"));
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    // A child of the screen, so it is destroyed with the screen; its destructor cancels a run
    // still going and waits for it.
    execucao_ = new ExecucaoGeracao(this);
    modeloLog_ = new ModeloLog(this);
    filtroLog_ = new FiltroLog(this);
    // The log grid shows this proxy, so the status and file filters never touch the model's
    // entries.
    filtroLog_->setSourceModel(modeloLog_);
    resumoLog_ = new ModeloResumoLog(this);
    // Builds the widgets before the connections, which use MemoSql and the labels.
    montaTela();

    connect(execucao_, &ExecucaoGeracao::arquivoIniciado, this, &TFRM_GERA_TXT::aoIniciarArquivo);
    connect(execucao_, &ExecucaoGeracao::arquivoFinalizado, this, &TFRM_GERA_TXT::aoFinalizarArquivo);
    connect(execucao_, &ExecucaoGeracao::registroAvancado, this, &TFRM_GERA_TXT::aoAvancarRegistro);
    connect(execucao_, &ExecucaoGeracao::progressoGeral, this, &TFRM_GERA_TXT::aoProgressoGeral);
    connect(execucao_, &ExecucaoGeracao::entradasLog, this, &TFRM_GERA_TXT::aoEntradasLog);
    connect(execucao_, &ExecucaoGeracao::rotuloArquivo, this, [this](const QString& t) {
        // Once the run is cancelled, the labels stay as BtnFecharClick cleared them.
        if (!cancelado_)
            LbArquivo->setText(t);
    });
    connect(execucao_, &ExecucaoGeracao::rotuloRegistro, this, [this](const QString& t) {
        if (!cancelado_)
            LbRegistro->setText(t);
    });
    connect(execucao_, &ExecucaoGeracao::textoSql, MemoSql, &QPlainTextEdit::appendPlainText);
    // Engine messages are shown as they arrive; one that ends the program queues the application's
    // quit.
    connect(execucao_, &ExecucaoGeracao::mensagem, this, [this](const UserMessage& m) { mostraMensagens(this, {m}); });
    connect(execucao_, &ExecucaoGeracao::terminou, this, &TFRM_GERA_TXT::aoTerminar);
}

TFRM_GERA_TXT::~TFRM_GERA_TXT() = default;

// ---------------------------------------------------------------- building the screen

void TFRM_GERA_TXT::montaTela()
{
    LbTitulo = new QLabel(QStringLiteral("Gerador de Arquivos SICOM Versão Layout 4.1"), this);
    LbTitulo->setObjectName(QStringLiteral("LbTitulo"));
    QFont ft = LbTitulo->font();
    ft.setBold(true);
    // The title is drawn 1.35 times the default size.
    ft.setPointSizeF(ft.pointSizeF() * 1.35);
    LbTitulo->setFont(ft);
    LbTitulo->setStyleSheet(QStringLiteral("color: #1a3c6e;"));

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(montaPaginaPrincipal(), QStringLiteral("&Gerar Arquivos"));
    PageControl->addTab(montaPaginaArquivos(), QStringLiteral("&Escolha os Arquivos"));
    PageControl->addTab(montaPaginaLog(), QStringLiteral("&Log de Erros"));
    TrocaAbasPorTeclado(PageControl);

    BtnIniciar = new QPushButton(QStringLiteral("&Iniciar Geração"), this);
    BtnIniciar->setObjectName(QStringLiteral("BtnIniciar"));
    BtnIniciar->setMinimumWidth(150);
    BtnFechar = new QPushButton(kTextoFechar, this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    BtnFechar->setMinimumWidth(110);
    connect(BtnIniciar, &QPushButton::clicked, this, &TFRM_GERA_TXT::BtnIniciarClick);
    connect(BtnFechar, &QPushButton::clicked, this, &TFRM_GERA_TXT::BtnFecharClick);

    // Not shown: the queries of the run, for diagnosis.
    MemoSql = new QPlainTextEdit(this);
    MemoSql->setObjectName(QStringLiteral("MemoSql"));
    MemoSql->setReadOnly(true);
    // Keeps at most 20000 lines, dropping the oldest, so a long run does not grow the hidden memo
    // without bound.
    MemoSql->setMaximumBlockCount(20000);
    MemoSql->hide();

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnIniciar);
    botoes->addWidget(BtnFechar);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->addWidget(LbTitulo);
    layout->addWidget(PageControl, 1);
    layout->addLayout(botoes);

    // Tab goes through the choices in the order they are made, then to the buttons.
    const QList<QWidget*> ordem = {ListaTipo, ComboMunicipio, EdEntidade, BtnEntidade, ComboMes, ComboLRF, EdPasta,
                                   BtnPasta,  ChLicitacao,    chAmbiente, ChZipar,     BtnIniciar, BtnFechar};
    // Links each control to the next in the list.
    for (qsizetype i = 0; i + 1 < ordem.size(); ++i)
        setTabOrder(ordem[i], ordem[i + 1]);
    // These three calls put EdAnteriores and its button between BtnPasta and ChLicitacao,
    // replacing the direct link the loop made.
    setTabOrder(BtnPasta, EdAnteriores);
    setTabOrder(EdAnteriores, BtnAnteriores);
    setTabOrder(BtnAnteriores, ChLicitacao);
}

QWidget* TFRM_GERA_TXT::montaPaginaPrincipal()
{
    auto* pagina = new QWidget;

    QStringList tipos;
    // One option per kind. A row's index is the kind's position in tiposGeracao(), which
    // ListaTipoChange and parametros() rely on.
    for (const RemittanceKind& k : tiposGeracao())
        tipos << k.titulo;
    ListaTipo = new GrupoOpcoes(tipos);
    ListaTipo->setObjectName(QStringLiteral("ListaTipo"));
    connect(ListaTipo, &GrupoOpcoes::currentRowChanged, this, [this] { ListaTipoChange(); });

    ComboMunicipio = new QComboBox;
    ComboMunicipio->setObjectName(QStringLiteral("ComboMunicipio"));
    ComboMunicipio->setEditable(true);
    // NoInsert keeps typed text from becoming a new item.
    ComboMunicipio->setInsertPolicy(QComboBox::NoInsert);
    ComboMunicipio->setMaxVisibleItems(20);
    // Both the combo and its line edit are filtered, since Enter reaches the line edit while the
    // user types.
    ComboMunicipio->installEventFilter(this);
    ComboMunicipio->lineEdit()->installEventFilter(this);
    // Typing a part of the code or of the name lists the municipalities that hold it.
    auto* filtroMunicipios = new FiltroMunicipios(ComboMunicipio);
    // The proxy wraps the combo's own model, so the items FormShow adds later are found too.
    filtroMunicipios->setSourceModel(ComboMunicipio->model());
    auto* completador = new QCompleter(filtroMunicipios, ComboMunicipio);
    // Unfiltered popup: the completer shows every row the proxy lets through, instead of filtering
    // by prefix itself.
    completador->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completador->setCaseSensitivity(Qt::CaseInsensitive);
    completador->setMaxVisibleItems(12);
    ComboMunicipio->setCompleter(completador);
    // textEdited fires only for the user's typing, not for setText, so loading a municipality does
    // not open the popup.
    connect(ComboMunicipio->lineEdit(), &QLineEdit::textEdited, filtroMunicipios, [filtroMunicipios, completador](const QString& t) {
        filtroMunicipios->defineTexto(t);
        completador->complete();
    });
    // Said once, under the box, when the court's table is missing.
    LbSemMunicipios = new QLabel;
    LbSemMunicipios->setObjectName(QStringLiteral("LbSemMunicipios"));
    LbSemMunicipios->setWordWrap(true);
    LbSemMunicipios->setStyleSheet(QStringLiteral("color: #8a4b00;"));
    LbSemMunicipios->hide();
    auto* municipio = new QWidget;
    auto* lm = new QVBoxLayout(municipio);
    lm->setContentsMargins(0, 0, 0, 0);
    lm->setSpacing(3);
    lm->addWidget(ComboMunicipio);
    lm->addWidget(LbSemMunicipios);

    auto* entidade = new QWidget;
    EdEntidade = new QLineEdit;
    EdEntidade->setObjectName(QStringLiteral("EdEntidade"));
    EdEntidade->setMaximumWidth(90);
    // Only digits: the code is a number of the entity table.
    EdEntidade->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), EdEntidade));
    EdEntidade->installEventFilter(this);
    BtnEntidade = new QToolButton;
    BtnEntidade->setObjectName(QStringLiteral("BtnEntidade"));
    BtnEntidade->setText(QStringLiteral("..."));
    BtnEntidade->setToolTip(QStringLiteral("Localizar a entidade (F4)"));
    // TabFocus: the button takes focus from the keyboard only, not from a click.
    BtnEntidade->setFocusPolicy(Qt::TabFocus);
    connect(BtnEntidade, &QToolButton::clicked, this, &TFRM_GERA_TXT::BtnEntidadeClick);
    LbNomeEntidade = new QLabel;
    LbNomeEntidade->setObjectName(QStringLiteral("LbNomeEntidade"));
    LbNomeEntidade->setMinimumWidth(120);
    LbNomeEntidade->setWordWrap(true);
    QFont fn = LbNomeEntidade->font();
    fn.setBold(true);
    LbNomeEntidade->setFont(fn);
    auto* le = new QHBoxLayout(entidade);
    le->setContentsMargins(0, 0, 0, 0);
    le->addWidget(EdEntidade);
    le->addWidget(BtnEntidade);
    le->addWidget(LbNomeEntidade, 1);

    ComboMes = new QComboBox;
    ComboMes->setObjectName(QStringLiteral("ComboMes"));
    ComboMes->addItems(itensMes());
    // No month is chosen until carregaParametros sets one.
    ComboMes->setCurrentIndex(-1);
    ComboMes->setMaxVisibleItems(13);
    ComboMes->installEventFilter(this);

    ComboLRF = new QComboBox;
    ComboLRF->setObjectName(QStringLiteral("ComboLRF"));
    ComboLRF->addItems(itensLrf());
    ComboLRF->setCurrentIndex(-1);
    ComboLRF->setToolTip(kDicaLrf);
    // activated fires only on the user's choice, so the index carregaParametros restores does not
    // raise the population warning.
    connect(ComboLRF, &QComboBox::activated, this, [this] { ComboLRFSelect(); });

    auto* pasta = new QWidget;
    EdPasta = new QLineEdit;
    EdPasta->setObjectName(QStringLiteral("EdPasta"));
    EdPasta->installEventFilter(this);
    BtnPasta = new QToolButton;
    BtnPasta->setObjectName(QStringLiteral("BtnPasta"));
    BtnPasta->setText(QStringLiteral("..."));
    BtnPasta->setToolTip(QStringLiteral("Escolher a pasta (F4)"));
    BtnPasta->setFocusPolicy(Qt::TabFocus);
    connect(BtnPasta, &QToolButton::clicked, this, &TFRM_GERA_TXT::BtnPastaClick);
    auto* lp = new QHBoxLayout(pasta);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(EdPasta, 1);
    lp->addWidget(BtnPasta);

    ChLicitacao = new QCheckBox(QStringLiteral("Não Exportar Nº de Licitação nos Empenhos"));
    ChLicitacao->setObjectName(QStringLiteral("ChLicitacao"));
    chAmbiente = new QCheckBox(QStringLiteral("Ambiente Teste"));
    chAmbiente->setObjectName(QStringLiteral("chAmbiente"));
    // Also fires when FormShow unchecks a box that was checked, keeping the red label in step.
    connect(chAmbiente, &QCheckBox::toggled, this, [this] { chAmbienteClick(); });
    LbAmbiente = new QLabel(QStringLiteral("AMBIENTE TESTE"));
    LbAmbiente->setObjectName(QStringLiteral("LbAmbiente"));
    LbAmbiente->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    LbAmbiente->hide();
    ChZipar = new QCheckBox(QStringLiteral("Zipar Arquivos Gerados?"));
    ChZipar->setObjectName(QStringLiteral("ChZipar"));
    // Packing is on by default.
    ChZipar->setChecked(true);

    // Filled from the entity; read by a few generators through the run values.
    PnOculto = new QFrame;
    PnOculto->setObjectName(QStringLiteral("PnOculto"));
    EdtOrgao = new QLineEdit;
    EdtOrgao->setObjectName(QStringLiteral("EdtOrgao"));
    EdtOrgao->setReadOnly(true);
    EdtUnidade = new QLineEdit;
    EdtUnidade->setObjectName(QStringLiteral("EdtUnidade"));
    EdtUnidade->setReadOnly(true);
    auto* lo = new QHBoxLayout(PnOculto);
    lo->addWidget(new QLabel(QStringLiteral("Cód. Orgão")));
    lo->addWidget(EdtOrgao);
    lo->addWidget(new QLabel(QStringLiteral("Cód. Unidade")));
    lo->addWidget(EdtUnidade);
    // Never shown; its two boxes hold the entity's codes, which EdEntidadeExit fills.
    PnOculto->hide();

    auto* esquerda = new QVBoxLayout;
    esquerda->setSpacing(4);
    esquerda->addWidget(grupo(QStringLiteral("  Tipo de Geração  "), ListaTipo, pagina));
    esquerda->addWidget(grupo(QStringLiteral("  Selecione o Cod. do TCE do Município  "), municipio, pagina));
    esquerda->addWidget(grupo(QStringLiteral("  Entidade Contábil  "), entidade, pagina));
    auto* mesLrf = new QHBoxLayout;
    mesLrf->addWidget(grupo(QStringLiteral("  Selecione a Referência  "), ComboMes, pagina), 1);
    mesLrf->addWidget(grupo(QStringLiteral("  Relatórios da LRF  "), ComboLRF, pagina), 1);
    esquerda->addLayout(mesLrf);
    esquerda->addWidget(grupo(QStringLiteral("  Salvar Arquivos em  "), pasta, pagina));
    esquerda->addWidget(grupo(QStringLiteral("  Remessas anteriores em  "), montaPastaAnteriores(), pagina));
    esquerda->addWidget(ChLicitacao);
    auto* ambiente = new QHBoxLayout;
    ambiente->addWidget(chAmbiente);
    ambiente->addSpacing(12);
    ambiente->addWidget(LbAmbiente);
    ambiente->addStretch();
    esquerda->addLayout(ambiente);
    esquerda->addWidget(ChZipar);
    esquerda->addWidget(PnOculto);
    esquerda->addStretch();

    // The file list with its legend, labels and progress bars.
    ListaArquivos = new QTreeWidget;
    ListaArquivos->setObjectName(QStringLiteral("ListaArquivos"));
    ListaArquivos->setRootIsDecorated(false);
    ListaArquivos->setUniformRowHeights(true);
    ListaArquivos->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Tipo de Arquivo"), QStringLiteral("Linhas"),
                                    QStringLiteral("Data"), QStringLiteral("Tamanho"), QStringLiteral("Status")});
    ListaArquivos->setColumnWidth(ColArquivo, 135);
    ListaArquivos->setColumnWidth(ColTipoArquivo, 150);
    ListaArquivos->setColumnWidth(ColLinhas, 60);
    ListaArquivos->setColumnWidth(ColData, 85);
    ListaArquivos->setColumnWidth(ColTamanho, 90);
    ListaArquivos->header()->setStretchLastSection(true);
    ListaArquivos->header()->setMinimumSectionSize(40);
    ListaArquivos->setTextElideMode(Qt::ElideRight);
    ListaArquivos->setToolTip(QStringLiteral("Duplo clique: o Log de Erros do arquivo"));
    // Double-clicking a file opens the log tab filtered to that file (abreLogDoArquivo).
    connect(ListaArquivos, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { abreLogDoArquivo(item); });
    EnterComoDuploClique(ListaArquivos);
    // Narrowed to the list, the status kept in sight.
    ColunasNaLargura(ListaArquivos);

    // The legend wraps to a second row when the list is narrow.
    auto* legenda = new LayoutFluxo(nullptr, 10);
    // One icon and caption per status in the legend.
    for (int i = 0; i < TDMImg::kQuantidadeLegenda; ++i) {
        auto* item = new QWidget;
        auto* icone = new QLabel;
        icone->setPixmap(TDMImg::imagemStatus(i).pixmap(16, 16));
        auto* texto = new QLabel(TDMImg::legendaStatus(i));
        texto->setObjectName(QStringLiteral("LbLegenda%1").arg(i));
        auto* li = new QHBoxLayout(item);
        li->setContentsMargins(0, 0, 0, 0);
        li->setSpacing(4);
        li->addWidget(icone);
        li->addWidget(texto);
        legenda->addWidget(item);
    }

    LbArquivo = new QLabel;
    LbArquivo->setObjectName(QStringLiteral("LbArquivo"));
    LbRegistro = new QLabel;
    LbRegistro->setObjectName(QStringLiteral("LbRegistro"));
    LbRegistro->setMinimumWidth(10);
    // Ignored width: a long file or record name does not widen the column; the text is cut
    // instead.
    LbRegistro->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    LbArquivo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    PbArquivos = new QProgressBar;
    PbArquivos->setObjectName(QStringLiteral("PbArquivos"));
    PbRegistros = new QProgressBar;
    PbRegistros->setObjectName(QStringLiteral("PbRegistros"));
    for (QProgressBar* b : {PbArquivos, PbRegistros}) {
        b->setAlignment(Qt::AlignCenter);
        b->setTextVisible(true);
    }
    // Hidden until a run starts: on an idle screen it would only read "...".
    LbErros = new QLabel(QStringLiteral("..."));
    LbErros->setObjectName(QStringLiteral("LbErros"));
    LbErros->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    QSizePolicy politica = LbErros->sizePolicy();
    // Keeps its space while hidden, so showing it when a run starts does not shift the bars.
    politica.setRetainSizeWhenHidden(true);
    LbErros->setSizePolicy(politica);
    LbErros->hide();

    auto* direita = new QVBoxLayout;
    direita->setSpacing(4);
    direita->addWidget(ListaArquivos, 1);
    direita->addLayout(legenda);
    direita->addWidget(LbArquivo);
    direita->addWidget(PbArquivos);
    direita->addWidget(LbRegistro);
    direita->addWidget(PbRegistros);
    direita->addWidget(LbErros);

    // The choices scroll when the window is short (large scaling, small
    // screens); a splitter gives the width between them and the file list.
    auto* colunaEsquerda = new QWidget;
    colunaEsquerda->setLayout(esquerda);
    esquerda->setContentsMargins(0, 0, 4, 0);
    auto* rolagem = new QScrollArea;
    rolagem->setObjectName(QStringLiteral("RolagemEscolhas"));
    rolagem->setWidget(colunaEsquerda);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setMinimumWidth(260);
    rolagem->setFocusPolicy(Qt::NoFocus);
    auto* colunaDireita = new QWidget;
    colunaDireita->setLayout(direita);
    direita->setContentsMargins(4, 0, 0, 0);
    DivisorPrincipal = new QSplitter(Qt::Horizontal);
    DivisorPrincipal->setObjectName(QStringLiteral("DivisorPrincipal"));
    DivisorPrincipal->addWidget(rolagem);
    DivisorPrincipal->addWidget(colunaDireita);
    DivisorPrincipal->setChildrenCollapsible(false);
    // Extra width goes to the file list; the choices keep theirs.
    DivisorPrincipal->setStretchFactor(0, 0);
    DivisorPrincipal->setStretchFactor(1, 1);
    // The starting widths, replaced by the saved state in restauraPreferencias.
    DivisorPrincipal->setSizes({395, 700});
    auto* layout = new QHBoxLayout(pagina);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(DivisorPrincipal);
    return pagina;
}

QWidget* TFRM_GERA_TXT::montaPaginaArquivos()
{
    auto* pagina = new QWidget;
    auto* titulo = new QLabel(QStringLiteral("Escolha os Arquivos a serem gerados. (Opcional)"));
    titulo->setObjectName(QStringLiteral("LbEscolhaArquivos"));
    QFont ft = titulo->font();
    ft.setBold(true);
    titulo->setFont(ft);
    ChMarcarTodos = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos."));
    ChMarcarTodos->setObjectName(QStringLiteral("ChMarcarTodos"));
    // Every file is ticked by default.
    ChMarcarTodos->setChecked(true);
    // clicked fires only for the user's click; the program sets the state without reapplying it to
    // the items.
    connect(ChMarcarTodos, &QCheckBox::clicked, this, [this] { ChMarcarTodosClick(); });

    ListaArquivosMarcados = new QTableWidget;
    ListaArquivosMarcados->setObjectName(QStringLiteral("ListaArquivosMarcados"));
    ListaArquivosMarcados->setColumnCount(2);
    ListaArquivosMarcados->horizontalHeader()->hide();
    ListaArquivosMarcados->verticalHeader()->hide();
    ListaArquivosMarcados->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ListaArquivosMarcados->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ListaArquivosMarcados->setShowGrid(false);
    ListaArquivosMarcados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListaArquivosMarcados->setSelectionMode(QAbstractItemView::SingleSelection);
    ListaArquivosMarcados->setWordWrap(false);
    ListaArquivosMarcados->setTextElideMode(Qt::ElideRight);

    auto* nota = new QLabel(QStringLiteral("  Mesmo marcando todos os Arquivos o sistema só irá gerar os que forem referentes ao Tipo escolhido."));
    nota->setObjectName(QStringLiteral("LbNota"));
    nota->setWordWrap(true);

    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(titulo);
    layout->addWidget(ChMarcarTodos);
    layout->addWidget(ListaArquivosMarcados, 1);
    layout->addWidget(nota);
    return pagina;
}

QWidget* TFRM_GERA_TXT::montaPaginaLog()
{
    auto* pagina = new QWidget;
    ComboFiltro = new QComboBox;
    ComboFiltro->setObjectName(QStringLiteral("ComboFiltro"));
    ComboFiltro->addItems(itensFiltroStatus());
    // The filter starts at kFiltroStatusInicial's text; restauraPreferencias may replace it.
    ComboFiltro->setCurrentText(textoFiltroStatus(kFiltroStatusInicial));
    ComboFiltro->setMinimumWidth(150);
    ComboArquivo = new QComboBox;
    ComboArquivo->setObjectName(QStringLiteral("ComboArquivo"));
    ComboArquivo->addItems(itensFiltroArquivo({}));
    ComboArquivo->setMinimumWidth(110);
    // A change in either combo filters the grid again.
    connect(ComboFiltro, &QComboBox::currentIndexChanged, this, [this] { filtraLog(); });
    connect(ComboArquivo, &QComboBox::currentIndexChanged, this, [this] { filtraLog(); });
    LbErrosLog = new QLabel(QStringLiteral("..."));
    LbErrosLog->setObjectName(QStringLiteral("LbErrosLog"));
    LbErrosLog->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    // On a narrow window the counter gives way to the buttons.
    LbErrosLog->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    LbErrosLog->setMinimumWidth(60);
    BtnImprimir = new QPushButton(QStringLiteral("Im&primir"));
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    connect(BtnImprimir, &QPushButton::clicked, this, &TFRM_GERA_TXT::BtnImprimirClick);
    BtnAbrirLog = new QPushButton(QStringLiteral("A&brir…"));
    BtnAbrirLog->setObjectName(QStringLiteral("BtnAbrirLog"));
    BtnAbrirLog->setToolTip(QStringLiteral("Abre o log de erros de outra geração (LOG_ERROS.XML)"));
    connect(BtnAbrirLog, &QPushButton::clicked, this, &TFRM_GERA_TXT::BtnAbrirLogClick);
    // The entries grouped by file and problem: a line per kind of problem.
    ChResumo = new QCheckBox(QStringLiteral("&Resumo por problema"));
    ChResumo->setObjectName(QStringLiteral("ChResumo"));

    // The filters on a row of their own, so that the page shrinks to a
    // narrow window (large scaling) without cutting the buttons.
    auto* seletores = new QHBoxLayout;
    seletores->addWidget(new QLabel(QStringLiteral("Filtrar por: ")));
    seletores->addWidget(ComboFiltro);
    seletores->addSpacing(8);
    seletores->addWidget(new QLabel(QStringLiteral("Arquivo:")));
    seletores->addWidget(ComboArquivo);
    seletores->addStretch();
    auto* filtros = new QHBoxLayout;
    filtros->addWidget(LbErrosLog, 1);
    filtros->addWidget(ChResumo);
    filtros->addWidget(BtnAbrirLog);
    filtros->addWidget(BtnImprimir);

    GridLog = new QTableView;
    GridLog->setObjectName(QStringLiteral("GridLog"));
    GridLog->setModel(filtroLog_);
    QFont fixa(QStringLiteral("Courier New"));
    fixa.setStyleHint(QFont::TypeWriter);
    // The fixed-pitch font keeps the size of the grid's default font.
    fixa.setPointSizeF(GridLog->font().pointSizeF());
    GridLog->setFont(fixa);
    // One entry is one row: the box below shows it whole.
    GridLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridLog->setSelectionMode(QAbstractItemView::SingleSelection);
    GridLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridLog->setWordWrap(false);
    GridLog->verticalHeader()->hide();
    // Rows sized to the font plus 6 pixels.
    GridLog->verticalHeader()->setDefaultSectionSize(GridLog->fontMetrics().height() + 6);
    QHeaderView* cab = GridLog->horizontalHeader();
    cab->setSectionsClickable(true);
    cab->setSortIndicatorShown(false);
    cab->setStretchLastSection(false);
    cab->setHighlightSections(false);   // bold titles of a selected row would not fit
    cab->setSectionResizeMode(QHeaderView::Interactive);
    cab->setMinimumSectionSize(36);
    // The three texts start in these proportions and keep the user's ones.
    const int larguras[ModeloLog::NumColunas] = {40, 70, 200, 330, 330, 90, 112, 70};
    for (int c = 0; c < ModeloLog::NumColunas; ++c)
        GridLog->setColumnWidth(c, larguras[c]);
    // The viewport's Resize events reach eventFilter, which shares the width among the three text
    // columns.
    GridLog->viewport()->installEventFilter(this);
    connect(cab, &QHeaderView::sectionClicked, this, [this](int coluna) { OrdenaGrade(GridLog, coluna); });
    // Moving the current row fills MemoCelula with that entry.
    connect(GridLog->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& atual) { mostraEntrada(atual); });

    GridResumo = new QTableView;
    GridResumo->setObjectName(QStringLiteral("GridResumo"));
    GridResumo->setModel(resumoLog_);
    GridResumo->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridResumo->setSelectionMode(QAbstractItemView::SingleSelection);
    GridResumo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridResumo->setWordWrap(false);
    GridResumo->verticalHeader()->hide();
    GridResumo->horizontalHeader()->setStretchLastSection(true);
    const int largurasResumo[ModeloResumoLog::NumColunas] = {40, 70, 180, 330, 90, 100, 300};
    for (int c = 0; c < ModeloResumoLog::NumColunas; ++c)
        GridResumo->setColumnWidth(c, largurasResumo[c]);
    GridResumo->hide();
    // The summary replaces both the grid and the memo, and is rebuilt when it is turned on.
    connect(ChResumo, &QCheckBox::toggled, this, [this](bool resumo) {
        GridLog->setVisible(!resumo);
        MemoCelula->setVisible(!resumo);
        GridResumo->setVisible(resumo);
        atualizaResumo();
    });

    MemoCelula = new QTextEdit;
    MemoCelula->setObjectName(QStringLiteral("MemoCelula"));
    MemoCelula->setReadOnly(true);
    // About six lines tall, fixed.
    MemoCelula->setFixedHeight(6 * MemoCelula->fontMetrics().lineSpacing() + 10);

    auto* layout = new QVBoxLayout(pagina);
    layout->addLayout(seletores);
    layout->addLayout(filtros);
    layout->addWidget(GridLog, 1);
    layout->addWidget(GridResumo, 1);
    layout->addWidget(MemoCelula);
    return pagina;
}

// ---------------------------------------------------------------- opening

void TFRM_GERA_TXT::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // FormShow runs only on the first show; later shows, such as after a minimize, keep what the
    // user entered.
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

void TFRM_GERA_TXT::keyPressEvent(QKeyEvent* e)
{
    // Esc reaches the screen only when no open list, cell editor or pop-up
    // of a child took it: on the bare screen it does what "Fechar" does.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        BtnFecharClick();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TFRM_GERA_TXT::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    // Focus given to the screen goes on to the kind list, with the same reason.
    ListaTipo->setFocus(e->reason());
}

void TFRM_GERA_TXT::FormShow()
{
    chAmbiente->setChecked(false);
    LbAmbiente->hide();
    // The log tab stays hidden until a run ends or a log is opened.
    PageControl->setTabVisible(PaginaLog, false);
    PageControl->setCurrentIndex(PaginaPrincipal);
    dm_.Delimitador = QStringLiteral(";");
    try {
        // A failure here is shown, and the screen goes on loading.
        anoExercicio_ = dm_.CdsCliente().MEXER;
    } catch (const std::exception& ex) {
        mostraErro(this, dm_, ex);
    }
    // The court's table is looked up through the context; when it is empty, the label below says
    // where to put it.
    municipios_ = carregaMunicipios(dm_.context());
    ComboMunicipio->clear();
    ComboMunicipio->addItems(itensMunicipios(municipios_));
    ComboMunicipio->setCurrentIndex(-1);
    if (municipios_.empty()) {
        // Where the court's table goes; meanwhile a typed code serves.
        QString tabelas;
        // When ResolvePasta throws, only the program folder is named.
        try {
            tabelas = config::ResolvePasta(dm_.context(), QStringLiteral("TD"));
        } catch (const std::exception&) {
        }
        QString onde = QDir::toNativeSeparators(dm_.context().programDir);
        if (!tabelas.isEmpty())
            onde += QStringLiteral(" ou ") + QDir::toNativeSeparators(tabelas);
        LbSemMunicipios->setText(QStringLiteral("Tabela de municípios do TCE não encontrada: coloque o arquivo ") + ArquivoMunicipios +
                                 QStringLiteral(" em ") + onde + QStringLiteral(". Enquanto isso, digite o código do município."));
        LbSemMunicipios->show();
    }
    // Runs after the municipality items are in place, so the saved index selects an existing item.
    carregaParametros();
    // Builds the checklist for the restored kind, whose change signal carregaParametros blocked.
    ListaTipoChange();
    ChMarcarTodosClick();
    BtnIniciar->setEnabled(true);
    defineBotaoFechar(false);
    mostraOcioso();
    // Restored after every widget is built and filled, so the saved header states and filter text
    // find their targets.
    restauraPreferencias();
    ListaTipo->setFocus(Qt::OtherFocusReason);
    // The look-up of the remembered entity may open the entity search: once
    // the screen is up.
    QMetaObject::invokeMethod(this, &TFRM_GERA_TXT::EdEntidadeExit, Qt::QueuedConnection);
}

void TFRM_GERA_TXT::carregaParametros()
{
    ParametrosTCEMG p;
    try {
        // When loading fails, the error is shown and p's defaults fill the fields.
        p.load(ParametrosTCEMG::caminho(dm_.context()));
    } catch (const std::exception& e) {
        mostraErro(this, dm_, e);
    }
    // The saved value is an index into the combo; one out of range leaves the box empty.
    defineMunicipioPorIndice(p.Municipio);
    EdPasta->setText(p.Caminho);
    EdEntidade->setText(p.Entidade);
    // Mes is the 0-based index of the combo; parametros() adds 1 to it. An index out of range
    // shows no month.
    ComboMes->setCurrentIndex(p.Mes >= 0 && p.Mes < ComboMes->count() ? p.Mes : -1);
    {
        // Blocked so that ListaTipoChange does not run here as well as in FormShow.
        const QSignalBlocker b(ListaTipo);
        ListaTipo->setCurrentRow(p.TipoDoc >= 0 && p.TipoDoc < ListaTipo->count() ? p.TipoDoc : -1);
    }
    ComboLRF->setCurrentIndex(p.TipoLRF >= 0 && p.TipoLRF < ComboLRF->count() ? p.TipoLRF : -1);
    ChLicitacao->setChecked(p.ChLicitacao);
    EdAnteriores->setText(p.Anteriores);
}

void TFRM_GERA_TXT::defineMunicipioPorIndice(int indice)
{
    if (indice >= 0 && indice < ComboMunicipio->count()) {
        ComboMunicipio->setCurrentIndex(indice);
    } else {
        ComboMunicipio->setCurrentIndex(-1);
        // An editable combo keeps its text when the index goes to -1, so the text is cleared too.
        ComboMunicipio->setEditText(QString());
    }
}

// ---------------------------------------------------------------- kind, checklist, LRF, test switch

QList<QTableWidgetItem*> TFRM_GERA_TXT::itensChecklist() const
{
    // Two columns, filled top to bottom and then the second.
    QList<QTableWidgetItem*> itens;
    // Example: seven items in four rows are placed as items 0–3 in the first column and 4–6 in the
    // second, and are read back in that same order. Empty cells are skipped.
    const int linhas = ListaArquivosMarcados->rowCount();
    for (int c = 0; c < 2; ++c)
        for (int l = 0; l < linhas; ++l)
            if (QTableWidgetItem* i = ListaArquivosMarcados->item(l, c))
                itens << i;
    return itens;
}

void TFRM_GERA_TXT::ListaTipoChange()
{
    // Null for row -1 or an unknown row; the combos then keep their state and the checklist is
    // left empty.
    const RemittanceKind* tipo = tipoGeracao(ListaTipo->currentRow());
    if (tipo) {
        ComboMes->setEnabled(tipo->listaMesHabilitada);
        ComboLRF->setEnabled(tipo->listaLrfHabilitada);
    }
    const QStringList itens = tipo ? tipo->itens : QStringList();
    // clearContents deletes the old items.
    ListaArquivosMarcados->clearContents();
    // Rows needed for two columns, rounded up: 7 items give 4 rows.
    const int linhas = int((itens.size() + 1) / 2);
    ListaArquivosMarcados->setRowCount(linhas);
    for (qsizetype i = 0; i < itens.size(); ++i) {
        auto* item = new QTableWidgetItem(itens[i]);
        item->setToolTip(itens[i]);
        // With 4 rows, item 5 goes to row 1 of the second column. With no items, linhas is 0 and
        // the loop never divides by it.
        ListaArquivosMarcados->setItem(int(i % linhas), int(i / linhas), item);
    }
    // The new items get their flags and ticks.
    ChMarcarTodosClick();
}

void TFRM_GERA_TXT::ChMarcarTodosClick()
{
    const bool todos = ChMarcarTodos->isChecked();
    for (QTableWidgetItem* item : itensChecklist()) {
        // estadoMarcarTodos decides, from the item's text, whether it can be ticked and whether it
        // is.
        const EstadoItem e = estadoMarcarTodos(item->text(), todos);
        // Without ItemIsEnabled the item is greyed, and parametros() leaves it out whatever its
        // tick.
        Qt::ItemFlags f = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
        if (e.habilitado)
            f |= Qt::ItemIsEnabled;
        item->setFlags(f);
        item->setCheckState(e.marcado ? Qt::Checked : Qt::Unchecked);
    }
}

void TFRM_GERA_TXT::ComboLRFSelect()
{
    try {
        // Only warns: a population of zero or less does not stop the choice.
        if (dm_.CdsCliente().HABITANTES <= 0)
            dialogos().mensagem(this, {QStringLiteral("Atenção"), UserMessage::Icon::Information,
                                       QStringLiteral("Informe o nº de Habitantes do Município em Configurações / Entidades"), false});
    } catch (const std::exception& e) {
        mostraErro(this, dm_, e);
    }
}

void TFRM_GERA_TXT::chAmbienteClick()
{
    LbAmbiente->setVisible(chAmbiente->isChecked());
}

// ---------------------------------------------------------------- entity and folder

void TFRM_GERA_TXT::EdEntidadeExit()
{
    // Skipped while the entity search is open, since the box losing focus to the search would
    // otherwise start a second look-up.
    if (emPesquisa_)
        return;
    LbNomeEntidade->clear();
    EdtOrgao->clear();
    EdtUnidade->clear();
    const QString texto = EdEntidade->text().trimmed();
    // Recorded before the look-up, so leaving the box again with the same text does not repeat it.
    ultimaEntidade_ = texto;
    if (texto.isEmpty())
        return;
    bool achou = false;
    try {
        db::ResultSet rs = dm_.Conexao().query(
            QStringLiteral("SELECT Nome,CodAudesp,Codigo_Org,Cod_Unid FROM TabEmpresa WHERE empresa = ?"), {texto.toLongLong()});
        if (rs.next()) {
            achou = true;
            LbNomeEntidade->setText(rs["NOME"].toText().trimmed());
            EdtOrgao->setText(CodigoDoisDigitos(rs["CODIGO_ORG"].toText()));
            EdtUnidade->setText(CodigoDoisDigitos(rs["COD_UNID"].toText()));
        }
    } catch (const std::exception& e) {
        mostraErro(this, dm_, e);
        // After a database error, the search is not opened.
        return;
    }
    if (!achou)
        BtnEntidadeClick();
}

void TFRM_GERA_TXT::BtnEntidadeClick()
{
    // Guards EdEntidadeExit while the dialog holds the focus.
    emPesquisa_ = true;
    const std::optional<EntidadeEscolhida> e = dialogos().localizaEntidade(this, dm_, EdEntidade->text());
    emPesquisa_ = false;
    if (!e)
        return;
    // ultimaEntidade_ is not updated here, so the next time the box is left, or a run starts, the
    // look-up runs and fills the organ and unit codes.
    EdEntidade->setText(e->empresa);
    LbNomeEntidade->setText(e->nome);
    if (EdEntidade->isEnabled())
        EdEntidade->setFocus();
}

void TFRM_GERA_TXT::BtnPastaClick()
{
    const QString escolhida = dialogos().escolhePasta(this, EdPasta->text());
    if (escolhida.isEmpty())
        return;
    QString pasta = QDir::toNativeSeparators(escolhida);
    // The folder always ends in a separator: "C:\saida" becomes "C:\saida\".
    if (!pasta.endsWith(QDir::separator()))
        pasta += QDir::separator();
    EdPasta->setText(pasta);
}

// The folder where the check of the packed archive looks for the earlier
// months' archives (and in its folder of the kind); empty, the output folder,
// where the runs wrote them.
QWidget* TFRM_GERA_TXT::montaPastaAnteriores()
{
    auto* w = new QWidget;
    EdAnteriores = new QLineEdit;
    EdAnteriores->setObjectName(QStringLiteral("EdAnteriores"));
    EdAnteriores->installEventFilter(this);
    EdAnteriores->setPlaceholderText(QStringLiteral("a pasta onde os arquivos são salvos"));
    EdAnteriores->setToolTip(QStringLiteral("Onde a verificação da remessa procura os arquivos compactados dos meses anteriores"));
    BtnAnteriores = new QToolButton;
    BtnAnteriores->setObjectName(QStringLiteral("BtnAnteriores"));
    BtnAnteriores->setText(QStringLiteral("..."));
    BtnAnteriores->setToolTip(QStringLiteral("Escolher a pasta das remessas anteriores"));
    BtnAnteriores->setFocusPolicy(Qt::TabFocus);
    connect(BtnAnteriores, &QToolButton::clicked, this, [this] {
        const QString escolhida =
            dialogos().escolhePasta(this, EdAnteriores->text().trimmed().isEmpty() ? EdPasta->text() : EdAnteriores->text());
        if (!escolhida.isEmpty())
            EdAnteriores->setText(QDir::toNativeSeparators(escolhida));
    });
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(EdAnteriores, 1);
    l->addWidget(BtnAnteriores);
    return w;
}

void TFRM_GERA_TXT::vaiParaCampo(bool proximo)
{
    focusNextPrevChild(proximo);
    QWidget* f = QApplication::focusWidget();
    // The "..." buttons are skipped, so Enter and the arrows move from one input to the next.
    if (f == BtnEntidade || f == BtnPasta || f == BtnAnteriores)
        focusNextPrevChild(proximo);
}

bool TFRM_GERA_TXT::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // F4 opens the look-up of the box, as its "..." does.
        if (k->key() == Qt::Key_F4 && k->modifiers() == Qt::NoModifier && (alvo == EdEntidade || alvo == EdPasta)) {
            if (alvo == EdEntidade)
                BtnEntidadeClick();
            else
                BtnPastaClick();
            // Consumed, so the box does not also process F4.
            return true;
        }
        if (alvo == EdEntidade) {
            // In the entity box, Enter or Down moves forward and Up moves back.
            if (enter || k->key() == Qt::Key_Down) {
                vaiParaCampo(true);
                return true;
            }
            if (k->key() == Qt::Key_Up) {
                vaiParaCampo(false);
                return true;
            }
        } else if (enter && (alvo == ComboMunicipio || alvo == ComboMunicipio->lineEdit())) {
            // A name (or part of one) typed: the first municipality that holds it.
            if (!interpretaMunicipio(ComboMunicipio->currentText()) && ComboMunicipio->completer()) {
                QAbstractItemModel* achados = ComboMunicipio->completer()->model();
                // The cast holds because the completer was given the FiltroMunicipios at setup.
                auto* filtro = static_cast<FiltroMunicipios*>(achados);
                filtro->defineTexto(ComboMunicipio->currentText());
                if (!ComboMunicipio->currentText().trimmed().isEmpty() && filtro->rowCount() > 0)
                    ComboMunicipio->setCurrentIndex(filtro->mapToSource(filtro->index(0, 0)).row());
            }
            if (ComboMunicipio->completer())
                ComboMunicipio->completer()->popup()->hide();
            vaiParaCampo(true);
            return true;
        } else if (enter && (alvo == ComboMes || alvo == EdPasta || alvo == EdAnteriores)) {
            vaiParaCampo(true);
            return true;
        }
    } else if (evento->type() == QEvent::Resize && alvo == GridLog->viewport()) {
        // Each resize of the grid's viewport shares the new width.
        ajustaColunasLog();
    } else if (evento->type() == QEvent::FocusOut && alvo == EdEntidade) {
        // Leaving the box for another control (not for another window).
        const auto razao = static_cast<QFocusEvent*>(evento)->reason();
        // Switching windows or opening a pop-up does not count as leaving the box.
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // The same code gives the same entity: no second look-up.
                    if (EdEntidade->text().trimmed() != ultimaEntidade_)
                        EdEntidadeExit();
                },
                Qt::QueuedConnection);
    }
    // Events go on to their targets.
    return QWidget::eventFilter(alvo, evento);
}

// ---------------------------------------------------------------- the run

bool TFRM_GERA_TXT::executando() const
{
    return execucao_->executando();
}

ParametrosExecucao TFRM_GERA_TXT::parametros() const
{
    ParametrosExecucao p;
    // An invalid row leaves p's default kind.
    if (tipoGeracao(ListaTipo->currentRow()))
        p.tipo = TipoGeracao(ListaTipo->currentRow());
    const QString municipio = ComboMunicipio->currentText().trimmed();
    if (const std::optional<CodigoMunicipio> codigo = interpretaMunicipio(municipio)) {
        // A code the court's table lacks is taken as typed.
        p.municipio = codigo->codigo;
        // A code absent from the court's table is still passed, with whatever index
        // indiceMunicipio gives for it.
        p.indiceMunicipio = indiceMunicipio(municipios_, codigo->codigo);
    }
    bool numero = false;
    // Empty or non-numeric text leaves the entity unset.
    const int entidade = EdEntidade->text().trimmed().toInt(&numero);
    if (numero)
        p.entidade = entidade;
    if (ComboMes->currentIndex() >= 0)
        p.mesReferencia = ComboMes->currentIndex() + 1;
    p.pasta = EdPasta->text();
    if (ComboLRF->currentIndex() >= 0)
        p.tipoLrf = ComboLRF->currentIndex() + 1;
    p.ambienteTeste = chAmbiente->isChecked();
    p.zipar = ChZipar->isChecked();
    p.naoExportarLicitacao = ChLicitacao->isChecked();
    p.pastaAnteriores = EdAnteriores->text().trimmed();
    for (QTableWidgetItem* item : itensChecklist())
        if ((item->flags() & Qt::ItemIsEnabled) && item->checkState() == Qt::Checked)
            p.arquivos << item->text().left(4);
    if (p.arquivos.isEmpty())
        p.arquivos << kNenhumArquivo;
    return p;
}

void TFRM_GERA_TXT::BtnIniciarClick()
{
    // A second start during a run is ignored.
    if (executando())
        return;
    // A pending look-up of the entity box runs first, as when leaving it.
    if (EdEntidade->text().trimmed() != ultimaEntidade_)
        EdEntidadeExit();
    // The entity box takes a number; any other text is refused here, since
    // the run receives the number itself.
    if (!EdEntidade->text().trimmed().isEmpty() && !parametros().entidade) {
        dialogos().mensagem(this, {QStringLiteral("Atenção"), UserMessage::Icon::Information,
                                   QStringLiteral("Entidade Contábil inválida: ") + EdEntidade->text(), false});
        focaControle(QStringLiteral("entidade"));
        return;
    }
    // Error label and counter start anew for the run.
    rotuloErros_ = QStringLiteral("...");
    errosLog_ = 0;
    LbErros->setText(rotuloErros_);
    LbErros->show();
    PageControl->setCurrentIndex(PaginaPrincipal);
    MemoSql->clear();
    {
        // Blocked so that rebuilding the combo does not filter at every step; filtraLog runs once
        // below.
        const QSignalBlocker b(ComboArquivo);
        ComboArquivo->clear();
        ComboArquivo->addItems(itensFiltroArquivo({}));
    }
    modeloLog_->limpa();
    // With no opened log, printing goes back to the data folder's log.
    logAberto_.clear();
    MemoCelula->clear();
    filtraLog();
    cancelado_ = false;
    fecharAoTerminar_ = false;
    setWindowTitle(kCaption);
    BtnIniciar->setEnabled(false);
    defineBotaoFechar(true);
    LbArquivo->setText(kIniciandoProcesso);
    LbRegistro->setText(kIniciandoProcesso);
    // parametros() is read again after the look-up above, so the run gets the entity as it now
    // stands.
    execucao_->inicia(dm_.context(), parametros(), geradores_);
}

void TFRM_GERA_TXT::defineBotaoFechar(bool cancelar)
{
    BtnFechar->setText(cancelar ? kTextoCancelar : kTextoFechar);
}

void TFRM_GERA_TXT::BtnFecharClick()
{
    // The first press during a run cancels it; once it is cancelled, a second press closes the
    // screen, which closeEvent defers until the run ends.
    if (executando() && !cancelado_) {
        // The file being written finishes; the others are skipped. The start
        // button waits for the run to end.
        cancelado_ = true;
        execucao_->cancela();
        defineBotaoFechar(false);
        ListaArquivos->clear();
        LbArquivo->clear();
        LbRegistro->clear();
        return;
    }
    fechaTela();
}

void TFRM_GERA_TXT::fechaTela()
{
    // Inside an MDI frame, the frame is closed, so the frame and the screen go together.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void TFRM_GERA_TXT::closeEvent(QCloseEvent* e)
{
    if (executando()) {
        // Closed once the run, cancelled now, has ended.
        if (!cancelado_) {
            cancelado_ = true;
            execucao_->cancela();
            defineBotaoFechar(false);
            ListaArquivos->clear();
        }
        // aoTerminar sees this and queues fechaTela once the run has ended.
        fecharAoTerminar_ = true;
        // Ignored: the window stays open until then.
        e->ignore();
        return;
    }
    // Preferences are saved only when the close goes through.
    guardaPreferencias();
    e->accept();
}

void TFRM_GERA_TXT::restauraPreferencias()
{
    const std::unique_ptr<QSettings> p = PreferenciasUsuario();
    // Kept under the screen's object name, "TFRM_GERA_TXT".
    p->beginGroup(objectName());
    if (p->contains(QStringLiteral("divisor")))
        DivisorPrincipal->restoreState(p->value(QStringLiteral("divisor")).toByteArray());
    if (p->contains(QStringLiteral("colunasArquivos")))
        ListaArquivos->header()->restoreState(p->value(QStringLiteral("colunasArquivos")).toByteArray());
    if (p->contains(QStringLiteral("colunasLog")))
        GridLog->horizontalHeader()->restoreState(p->value(QStringLiteral("colunasLog")).toByteArray());
    // A saved filter text the combo does not have gives -1, and the current filter stays.
    const int filtro = ComboFiltro->findText(p->value(QStringLiteral("filtroLog"), ComboFiltro->currentText()).toString());
    if (filtro >= 0)
        ComboFiltro->setCurrentIndex(filtro);
    // Checking the box fires toggled, which swaps in the summary grid.
    ChResumo->setChecked(p->value(QStringLiteral("resumoLog"), false).toBool());
    p->endGroup();
}

void TFRM_GERA_TXT::guardaPreferencias() const
{
    const std::unique_ptr<QSettings> p = PreferenciasUsuario();
    p->beginGroup(objectName());
    p->setValue(QStringLiteral("divisor"), DivisorPrincipal->saveState());
    p->setValue(QStringLiteral("colunasArquivos"), ListaArquivos->header()->saveState());
    p->setValue(QStringLiteral("colunasLog"), GridLog->horizontalHeader()->saveState());
    p->setValue(QStringLiteral("filtroLog"), ComboFiltro->currentText());
    p->setValue(QStringLiteral("resumoLog"), ChResumo->isChecked());
    p->endGroup();
}

void TFRM_GERA_TXT::aoProgressoGeral(int feitos, int total)
{
    // 0 files done means the checks passed and the run is starting.
    if (feitos == 0) {
        // The checks passed: the run begins.
        if (!cancelado_)
            ListaArquivos->clear();
        // max(1, total) avoids a 0..0 range, which QProgressBar draws as a busy bar: a total of 0
        // gives 0..1.
        PbArquivos->setRange(0, std::max(1, total));
        PbArquivos->setValue(0);
        // %v and %m are the bar's value and maximum: "Arquivos: 3 de 12".
        PbArquivos->setFormat(kCaptionArquivos + QStringLiteral(": %v de %m"));
        PbRegistros->setRange(0, 1);
        PbRegistros->setValue(0);
        return;
    }
    PbArquivos->setRange(0, std::max(1, total));
    // The value is clamped to the range.
    PbArquivos->setValue(std::min(feitos, std::max(1, total)));
}

void TFRM_GERA_TXT::preencheLinha(QTreeWidgetItem* item, const LinhaArquivo& l)
{
    item->setText(ColArquivo, l.arquivo);
    item->setText(ColTipoArquivo, l.tipoArquivo);
    item->setIcon(ColArquivo, TDMImg::imagemStatus(l.imagem));
    // The status image is also kept as data in the row.
    item->setData(ColArquivo, Qt::UserRole, int(l.imagem));
    // A file still being filled shows only its name, type and icon.
    if (l.imagem == LinhaArquivo::Preenchendo)
        return;
    if (l.imagem == LinhaArquivo::Indisponivel) {
        item->setText(ColStatus, l.status);
        item->setToolTip(ColStatus, QStringLiteral("O gerador deste arquivo ainda não está disponível: nada foi gravado."));
        for (int c = 0; c < ListaArquivos->columnCount(); ++c) {
            item->setBackground(c, kCorIndisponivel);
            item->setForeground(c, kCorTextoIndisponivel);
        }
        return;
    }
    // On screen the figures are grouped ("12.345"); the files never are.
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    item->setText(ColLinhas, br.toString(l.linhas));
    item->setTextAlignment(ColLinhas, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(ColData, l.data.toString(QStringLiteral("dd/MM/yyyy")));
    // bytes*2000 + 1024, divided by 2048 as an integer, gives thousandths of a kilobyte rounded
    // half up. For example, 1536 bytes gives 3073024 / 2048 = 1500, shown as "1,500 Kb". An empty
    // tamanho leaves the cell blank.
    item->setText(ColTamanho, l.tamanho.isEmpty() ? QString() : br.toString((l.bytes * 1000 * 2 + 1024) / 2048 / 1000.0, 'f', 3) + QStringLiteral(" Kb"));
    item->setTextAlignment(ColTamanho, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(ColStatus, l.status);
    QBrush fundo;
    // The colour follows the end of the status text; any other status keeps the default brush.
    if (l.status.endsWith(QLatin1String("COM ERROS!")))
        fundo = QBrush(kCorLinhaErro);
    else if (l.status.endsWith(QStringLiteral("COM ADVERTÊNCIA!")))
        fundo = ListaArquivos->palette().brush(QPalette::Button);
    // The default brush also clears a colour left from an earlier fill of the same row.
    for (int c = 0; c < ListaArquivos->columnCount(); ++c)
        item->setBackground(c, fundo);
}

void TFRM_GERA_TXT::aoIniciarArquivo(const LinhaArquivo& l)
{
    // After a cancel, no new rows are added.
    if (cancelado_)
        return;
    auto* item = new QTreeWidgetItem(ListaArquivos);
    preencheLinha(item, l);
    ListaArquivos->scrollToItem(item);
    // The 0..0 range shows a busy bar until the first record count arrives.
    PbRegistros->setRange(0, 0);
}

void TFRM_GERA_TXT::aoFinalizarArquivo(const LinhaArquivo& l)
{
    // The record bar is shown full at each file's end, even after a cancel.
    PbRegistros->setRange(0, 1);
    PbRegistros->setValue(1);
    if (cancelado_)
        return;
    // Searched from the end, so the latest row with that name is the one updated.
    for (int i = ListaArquivos->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* item = ListaArquivos->topLevelItem(i);
        if (item->text(ColArquivo) == l.arquivo) {
            preencheLinha(item, l);
            return;
        }
    }
}

void TFRM_GERA_TXT::aoAvancarRegistro(qint64 atual, qint64 total)
{
    // A total of 0 leaves the busy bar.
    if (total > 0) {
        // QProgressBar takes an int, so counts above INT_MAX are clamped.
        PbRegistros->setRange(0, int(std::min<qint64>(total, INT_MAX)));
        PbRegistros->setValue(int(std::min<qint64>(atual, total)));
    }
}

void TFRM_GERA_TXT::aoEntradasLog(const std::vector<LogEntry>& entradas, const QString& rotulo)
{
    modeloLog_->acrescenta(entradas);
    // Counts only the entries whose status is kStatusErro.
    errosLog_ += int(std::count_if(entradas.begin(), entradas.end(), [](const LogEntry& e) { return e.STATUS == kStatusErro; }));
    // A batch without a label keeps the last one.
    if (!rotulo.isEmpty()) {
        rotuloErros_ = rotulo;
        LbErros->setText(rotulo);
    }
    {
        const QSignalBlocker b(ComboArquivo);
        for (const LogEntry& e : entradas)
            if (ComboArquivo->findText(e.ARQUIVO, Qt::MatchExactly) < 0 && ComboArquivo->count() <= LogErros::kMaxNomesArquivos)
                ComboArquivo->addItem(e.ARQUIVO);
    }
    atualizaContadorLog();
}

void TFRM_GERA_TXT::focaControle(const QString& controle)
{
    QWidget* w = nullptr;
    // Maps the control named by a refused run to its widget; an unknown name focuses nothing.
    if (controle == QLatin1String("tipo"))
        w = ListaTipo;
    else if (controle == QLatin1String("municipio"))
        w = ComboMunicipio;
    else if (controle == QLatin1String("pasta"))
        w = EdPasta;
    else if (controle == QLatin1String("entidade"))
        w = EdEntidade;
    else if (controle == QLatin1String("mes"))
        w = ComboMes;
    else if (controle == QLatin1String("lrf"))
        w = ComboLRF;
    // A disabled list cannot take the focus; the box has said what is missing.
    if (w && w->isEnabled()) {
        PageControl->setCurrentIndex(PaginaPrincipal);
        w->setFocus(Qt::OtherFocusReason);
    }
}

void TFRM_GERA_TXT::aoTerminar(const ResultadoExecucao& r)
{
    // Taken before the messages are shown.
    const bool haLog = !modeloLog_->entradas().empty();
    switch (r.estado) {
    case ResultadoExecucao::Recusado:
        dialogos().mensagem(this, r.mensagem);
        focaControle(r.controle);
        // A folder refused with a warning opens the folder picker at once.
        if (r.controle == QLatin1String("pasta") && r.mensagem.icon == UserMessage::Icon::Warning)
            BtnPastaClick();
        break;
    case ResultadoExecucao::Falhou:
        // The database's text goes through TraduzErroBanco.
        if (r.erroBanco)
            mostraErroBanco(this, dm_, r.mensagem.text);
        else
            mostraMensagens(this, {r.mensagem});
        if (haLog)
            PageControl->setTabVisible(PaginaLog, true);
        break;
    case ResultadoExecucao::Cancelado:
        dialogos().mensagem(this, r.mensagem);
        ListaArquivos->clear();
        PageControl->setTabVisible(PaginaLog, true);
        // A cancelled run with errors opens on the log.
        if (r.totalErros > 0)
            PageControl->setCurrentIndex(PaginaLog);
        break;
    // The runs that finished, with or without errors.
    default:
        dialogos().mensagem(this, r.mensagem);
        PageControl->setTabVisible(PaginaLog, true);
        if (r.estado == ResultadoExecucao::ComErros) {
            PageControl->setCurrentIndex(PaginaLog);
            // Selects the first visible entry, which fills the memo.
            if (filtroLog_->rowCount() > 0)
                GridLog->setCurrentIndex(filtroLog_->index(0, ModeloLog::ColArquivo));
        }
        break;
    }
    // Kept for naming the printed PDF and for choosing the folder in BtnAbrirLogClick.
    ultimoZip_ = r.arquivoZip;
    if (!r.arquivoZip.isEmpty())
        setWindowTitle(kCaption + QStringLiteral(" - ") + QDir::toNativeSeparators(QFileInfo(r.arquivoZip).absolutePath()));
    // A maximum of 0 means the bar was left busy.
    if (PbRegistros->maximum() == 0) {
        // A file left unfinished (a failed run): no busy bar after the run.
        PbRegistros->setRange(0, 1);
        PbRegistros->setValue(0);
    }
    BtnIniciar->setEnabled(true);
    LbArquivo->clear();
    LbRegistro->clear();
    defineBotaoFechar(false);
    if (fecharAoTerminar_) {
        fecharAoTerminar_ = false;
        // Queued so that this slot returns before the screen closes and is deleted.
        QMetaObject::invokeMethod(this, &TFRM_GERA_TXT::fechaTela, Qt::QueuedConnection);
    }
}

// ---------------------------------------------------------------- log tab

void TFRM_GERA_TXT::filtraLog()
{
    // The combo's text is mapped to a status filter; the file filter is the combo's text itself.
    filtroLog_->defineFiltro(filtroStatusDoTexto(ComboFiltro->currentText()), ComboArquivo->currentText());
    // The current entry may now be filtered out; an invalid index clears the memo.
    mostraEntrada(GridLog->currentIndex());
    atualizaContadorLog();
}

void TFRM_GERA_TXT::atualizaContadorLog()
{
    // What the filters show, named by what it is ("1 de 2 Erros", "1 Advertência").
    LbErrosLog->setText(contadorLog(modeloLog_->entradas(), filtroLog_->status(), filtroLog_->arquivo(), rotuloErros_));
    atualizaResumo();
}

void TFRM_GERA_TXT::atualizaResumo()
{
    // The summary is built only while it is on screen.
    if (!ChResumo->isChecked())
        return;
    std::vector<LogEntry> mostradas;
    mostradas.reserve(size_t(filtroLog_->rowCount()));
    // Collects the visible entries in the grid's order, mapped back to the model.
    for (int i = 0; i < filtroLog_->rowCount(); ++i)
        mostradas.push_back(modeloLog_->entrada(filtroLog_->mapToSource(filtroLog_->index(i, 0)).row()));
    // agrupaLog groups them, and the summary model takes the groups.
    resumoLog_->define(agrupaLog(mostradas));
}

void TFRM_GERA_TXT::mostraEntrada(const QModelIndex& indice)
{
    if (!indice.isValid()) {
        MemoCelula->clear();
        return;
    }
    // The proxy's row is mapped back to the model's entry.
    const LogEntry& e = modeloLog_->entrada(filtroLog_->mapToSource(indice).row());
    // Written as text (not markup), so that the texts keep every blank.
    MemoCelula->clear();
    QTextCursor c(MemoCelula->document());
    QTextCharFormat rotulo, valor;
    rotulo.setFontWeight(QFont::Bold);
    const std::pair<QString, QString> linhas[] = {
        {QStringLiteral("Campo:"), e.TIPOARQUIVO}, {QStringLiteral("Problema:"), e.DESCRICAO}, {QStringLiteral("Como Resolver:"), e.RESOLVER}};
    for (const auto& [r, v] : linhas) {
        // A new line before each pair except the first.
        if (!c.atStart())
            c.insertBlock();
        c.insertText(r + QLatin1Char(' '), rotulo);
        // Windows line ends become single breaks.
        c.insertText(QString(v).replace(QLatin1String("\r\n"), QLatin1String("\n")), valor);
    }
    // Scrolled back to the top.
    MemoCelula->moveCursor(QTextCursor::Start);
}

void TFRM_GERA_TXT::ajustaColunasLog()
{
    // The fixed columns keep their widths; the three texts share the rest in
    // the proportions they have (the user's, once resized).
    const int textos[] = {ModeloLog::ColCampo, ModeloLog::ColDescricao, ModeloLog::ColResolver};
    QHeaderView* cab = GridLog->horizontalHeader();
    // All column widths are summed, then the three text columns are taken out, leaving the fixed
    // ones.
    int fixas = 0, atuais = 0;
    for (int c = 0; c < ModeloLog::NumColunas; ++c)
        fixas += cab->sectionSize(c);
    for (int c : textos)
        atuais += cab->sectionSize(c);
    fixas -= atuais;
    const int livre = GridLog->viewport()->width() - fixas;
    // Nothing is done when there is no room for three minimum-width columns (3 × 36 = 108 pixels)
    // or when the texts have no width.
    if (livre <= 3 * cab->minimumSectionSize() || atuais <= 0)
        return;
    int usados = 0;
    for (int i = 0; i < 3; ++i) {
        // Example: with 900 pixels free and texts of 200, 330 and 330 (860 in all), the first two
        // get 209 and 345, and the last gets the rest, 346. qint64 keeps the product from
        // overflowing.
        const int largura = i == 2 ? livre - usados : int(qint64(livre) * cab->sectionSize(textos[i]) / atuais);
        cab->resizeSection(textos[i], largura);
        usados += largura;
    }
}

void TFRM_GERA_TXT::abreLogDoArquivo(QTreeWidgetItem* item)
{
    // After a run only: while one goes on the log tab is not there yet.
    if (!item || executando() || !PageControl->isTabVisible(PaginaLog))
        return;
    QString nome = item->text(ColArquivo);
    // ".CSV" is dropped in any case: "X.csv" becomes "X", as the file filter names it.
    if (nome.endsWith(QLatin1String(".CSV"), Qt::CaseInsensitive))
        nome.chop(4);
    // A file without entries is filtered all the same: the grid shows it has none.
    if (ComboArquivo->findText(nome, Qt::MatchExactly) < 0)
        ComboArquivo->addItem(nome);
    // Setting the text fires the combo's change, which filters the grid.
    ComboArquivo->setCurrentText(nome);
    PageControl->setCurrentIndex(PaginaLog);
    if (filtroLog_->rowCount() > 0)
        GridLog->setCurrentIndex(filtroLog_->index(0, ModeloLog::ColDescricao));
    GridLog->setFocus(Qt::OtherFocusReason);
}

void TFRM_GERA_TXT::mostraOcioso()
{
    // Empty bars with their captions, before the first run.
    PbArquivos->setRange(0, 1);
    PbArquivos->setValue(0);
    PbArquivos->setFormat(kCaptionArquivos);
    PbRegistros->setRange(0, 1);
    PbRegistros->setValue(0);
    PbRegistros->setFormat(kCaptionRegistros);
}

void TFRM_GERA_TXT::BtnImprimirClick()
{
    // The summary is printed as HTML, titled with the counter's text.
    if (ChResumo->isChecked()) {
        dialogos().imprimeTexto(this, QStringLiteral("Resumo do Log de Erros"),
                                resumoLog_->html(QStringLiteral("Resumo do Log de Erros - ") + LbErrosLog->text()));
        return;
    }
    // Its PDF goes beside the remittance, named after it.
    QString pdf;
    if (!ultimoZip_.isEmpty()) {
        const QFileInfo zip(ultimoZip_);
        // "/out/AM_01.ZIP" gives "/out/LOG_ERROS_AM_01.pdf"; completeBaseName drops only the last
        // suffix.
        pdf = zip.absoluteDir().filePath(QStringLiteral("LOG_ERROS_") + zip.completeBaseName() + QStringLiteral(".pdf"));
    } else if (!EdPasta->text().trimmed().isEmpty()) {
        pdf = QDir(EdPasta->text().trimmed()).filePath(QStringLiteral("LOG_ERROS.pdf"));
    }
    // With logAberto_ empty, the data folder's log is printed.
    abreRelatorioLog(this, dm_, fabricante_, pdf, logAberto_);
}

void TFRM_GERA_TXT::BtnAbrirLogClick()
{
    if (executando())
        return;
    // Where the logs are: the last archive's folder, or the chosen kind's
    // folder under the output folder (each run keeps its log beside its archive).
    QString inicial;
    if (!ultimoZip_.isEmpty()) {
        inicial = QFileInfo(ultimoZip_).absolutePath();
    } else if (const QString pasta = EdPasta->text().trimmed(); !pasta.isEmpty()) {
        const RemittanceKind* tipo = tipoGeracao(ListaTipo->currentRow());
        // The kind's subfolder is used only when it exists.
        inicial = tipo && QFileInfo(QDir(pasta).filePath(tipo->subpasta)).isDir() ? QDir(pasta).filePath(tipo->subpasta) : pasta;
    }
    const QString arquivo = dialogos().escolheLog(this, inicial);
    if (arquivo.isEmpty())
        return;
    std::vector<LogEntry> entradas;
    try {
        entradas = carregaXml(arquivo);
    } catch (const LogArquivoErro& e) {
        dialogos().mensagem(this, {QStringLiteral("Atenção"), UserMessage::Icon::Error, e.mensagem(), false});
        return;
    }
    // The grid, the filters and the counters show the opened log alone.
    const int erros = int(std::count_if(entradas.begin(), entradas.end(), [](const LogEntry& e) { return e.STATUS == kStatusErro; }));
    // 1 error gives "1 Erro Encontrado.", 3 give "3 Erros Encontrados.", and none gives "...".
    rotuloErros_ = erros == 0 ? QStringLiteral("...")
                              : QString::number(erros) + (erros == 1 ? QStringLiteral(" Erro Encontrado.") : QStringLiteral(" Erros Encontrados."));
    errosLog_ = erros;
    logAberto_ = arquivo;
    // A run's own log ("AM_01338_02_01_2015.LOG_ERROS.XML") names its archive,
    // after which the printed log is named.
    const QString sufixo = QLatin1Char('.') + kNomeArquivoLog;
    // Any other name leaves ultimoZip_ empty, so the printed PDF goes to the output folder.
    ultimoZip_ = arquivo.endsWith(sufixo, Qt::CaseInsensitive) ? arquivo.chopped(sufixo.size()) + QStringLiteral(".ZIP") : QString();
    {
        // The file combo is rebuilt from this log alone, with the same cap as during a run.
        const QSignalBlocker b(ComboArquivo);
        ComboArquivo->clear();
        ComboArquivo->addItems(itensFiltroArquivo({}));
        for (const LogEntry& e : entradas)
            if (ComboArquivo->findText(e.ARQUIVO, Qt::MatchExactly) < 0 && ComboArquivo->count() <= LogErros::kMaxNomesArquivos)
                ComboArquivo->addItem(e.ARQUIVO);
    }
    // The run's entries are replaced by the opened log's.
    modeloLog_->limpa();
    modeloLog_->acrescenta(entradas);
    MemoCelula->clear();
    filtraLog();
    // The title names the opened file.
    setWindowTitle(kCaption + QStringLiteral(" - ") + QDir::toNativeSeparators(arquivo));
    PageControl->setTabVisible(PaginaLog, true);
    PageControl->setCurrentIndex(PaginaLog);
}

} // namespace sicom
