/*
 * Builds the main window from several parts: a coloured top panel with the emblem, the year and an
 * exit button; a collapsible side bar whose buttons mirror the menu actions; an MDI area holding
 * one child screen at a time; and a status bar with clock, date, version, client and a run pane.
 * Every screen opens through abreFilho, which refuses while a generation runs and closes the
 * current child first. For the generator screen, abreFilho also wires the run's signals to the
 * status bar through acompanhaGeracao. The database connection is tried when the window is first
 * shown, and again through conectado before a registry or the generator opens. Leaving asks once
 * for confirmation, closes every child and saves the window geometry.
 */
#include "app/principal.h"

#include "app/ajuda.h"
#include "app/dialogos.h"
#include "app/gera_txt.h"
#include "app/imagens.h"
#include "app/utilitarios.h"
#include "data/basedados.h"
#include "engine/kinds.h"
#include "registries/telas.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace sicom {

namespace {

const QString kCaption = QStringLiteral("KEPL 8.0 - MÓDULO GERADOR CSV ");
const QString kTribunal = QStringLiteral("Tribunal de Contas do Estado de Minas Gerais");

// A sunken, centred status-bar pane. A width of 0 or less leaves the minimum width to the layout.
QLabel* painelStatus(QWidget* pai, const QString& nome, int largura)
{
    auto* l = new QLabel(pai);
    l->setObjectName(nome);
    l->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    if (largura > 0)
        l->setMinimumWidth(largura);
    return l;
}

QPushButton* botaoLateral(const QString& nome, const QString& texto, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    // The side buttons look like links: left-aligned and borderless, with a dotted frame on focus
    // so keyboard navigation stays visible.
    b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 7px 12px; color: #10325c; border: none; }"
                                    "QPushButton:hover { background: #dbe7f5; }"
                                    "QPushButton:focus { background: #c3d6ee; border: 1px dotted #10325c; }"
                                    "QPushButton:pressed { background: #c3d6ee; }"));
    return b;
}

} // namespace

// ---------------------------------------------------------------- scrolling text

TextoRolante::TextoRolante(const QString& texto, QWidget* parent) : QWidget(parent), texto_(texto)
{
    setObjectName(QStringLiteral("LbTribunal"));
    auto* t = new QTimer(this);
    // The text starts at the left edge, runs out on the left and comes back from the right.
    deslocamento_ = -4;
    // Every 80 ms the text shifts 2 px left. Once the offset passes the text's width, the text has
    // left on the left side, so the offset restarts at minus the widget's width and the text
    // enters from the right. For a 300 px text in a 400 px pane, the offset runs from -400 to 300.
    connect(t, &QTimer::timeout, this, [this] {
        const int largura = fontMetrics().horizontalAdvance(texto_);
        deslocamento_ += 2;
        if (deslocamento_ > largura)
            deslocamento_ = -width();
        update();
    });
    t->start(80);
}

QSize TextoRolante::sizeHint() const
{
    // Room for the whole text plus 16 px of margin, one line high with 4 px to spare.
    return {fontMetrics().horizontalAdvance(texto_) + 16, fontMetrics().height() + 4};
}

void TextoRolante::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QColor(16, 50, 92));
    // A baseline that centres the glyphs vertically. Drawing at minus the offset moves the text
    // left as the offset grows.
    const int y = (height() + fontMetrics().ascent() - fontMetrics().descent()) / 2;
    p.drawText(-deslocamento_, y, texto_);
}

// ---------------------------------------------------------------- the window

TFRM_PRINCIPAL::TFRM_PRINCIPAL(TDM& dm, const ConfiguracaoApp& configuracao, QWidget* parent)
    : QMainWindow(parent), dm_(dm), configuracao_(configuracao)
{
    setObjectName(QStringLiteral("TFRM_PRINCIPAL"));
    setWindowTitle(kCaption);
    // The 48 px emblem serves as the window icon, and abreFilho also gives it to each child
    // sub-window.
    setWindowIcon(QIcon(TDMImg::emblema(48)));

    Mdi = new QMdiArea(this);
    Mdi->setObjectName(QStringLiteral("Mdi"));
    Mdi->setBackground(QColor(226, 232, 240));

    auto* meio = new QHBoxLayout;
    meio->setContentsMargins(0, 0, 0, 0);
    meio->setSpacing(0);
    // The side bar has a fixed width, and stretch factor 1 gives all remaining width to the MDI
    // area.
    meio->addWidget(montaBarraLateral());
    meio->addWidget(Mdi, 1);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(montaPainelSuperior());
    layout->addLayout(meio, 1);
    layout->addWidget(montaPainelInferior());
    setCentralWidget(central);
    // The status bar and menu are built after the side bar because montaMenu reads the side
    // buttons' tooltips and finds the registry buttons inside PnConfiguracoes.
    montaBarraStatus();
    montaMenu();
    // A default size that restoreGeometry overrides when saved geometry exists; an empty or
    // unreadable value leaves this size in place.
    resize(1366, 768);
    // The size and place the user left it in.
    restoreGeometry(PreferenciasUsuario()->value(QStringLiteral("JanelaPrincipal/geometria")).toByteArray());
}

TFRM_PRINCIPAL::~TFRM_PRINCIPAL() = default;

QWidget* TFRM_PRINCIPAL::montaPainelSuperior()
{
    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("PnSuperior"));
    // autoFillBackground is needed for the palette's Window colour to paint the panel.
    painel->setAutoFillBackground(true);
    QPalette pal = painel->palette();
    pal.setColor(QPalette::Window, QColor(23, 62, 112));
    pal.setColor(QPalette::WindowText, Qt::white);
    painel->setPalette(pal);

    auto* figura = new QLabel(painel);
    figura->setObjectName(QStringLiteral("ImgLogo"));
    figura->setPixmap(TDMImg::emblema(44));
    auto* titulo = new QLabel(QStringLiteral("SICOM - TCE/MG"), painel);
    titulo->setObjectName(QStringLiteral("LbSistema"));
    QFont ft = titulo->font();
    ft.setBold(true);
    ft.setPointSizeF(ft.pointSizeF() * 1.6);
    titulo->setFont(ft);

    // The year twice, one behind the other as its shadow.
    LbAno2 = new QLabel(painel);
    LbAno2->setObjectName(QStringLiteral("LbAno2"));
    LbAno1 = new QLabel(painel);
    LbAno1->setObjectName(QStringLiteral("LbAno1"));
    QFont fa = LbAno1->font();
    fa.setBold(true);
    fa.setPointSizeF(fa.pointSizeF() * 2.0);
    LbAno1->setFont(fa);
    LbAno2->setFont(fa);
    LbAno1->setStyleSheet(QStringLiteral("color: #ffffff;"));
    LbAno2->setStyleSheet(QStringLiteral("color: #0b1f3a;"));
    // The opposite margins offset the two labels by 2 px: the white text sits up-left and the dark
    // copy down-right, where it shows as a shadow.
    LbAno1->setContentsMargins(0, 0, 2, 2);
    LbAno2->setContentsMargins(2, 2, 0, 0);
    auto* anos = new QGridLayout;
    anos->addWidget(LbAno2, 0, 0);
    // Both labels share cell (0,0). LbAno1 was created after LbAno2, so it is painted over it.
    anos->addWidget(LbAno1, 0, 0);

    BtnSair = new QPushButton(QStringLiteral("Sair"), painel);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    BtnSair->setMinimumWidth(90);
    // Sair first closes a visible child screen; only when none is showing does it offer to leave.
    connect(BtnSair, &QPushButton::clicked, this, &TFRM_PRINCIPAL::BtnSairClick);

    auto* l = new QHBoxLayout(painel);
    l->setContentsMargins(10, 6, 10, 6);
    l->addWidget(figura);
    l->addSpacing(8);
    l->addWidget(titulo);
    l->addStretch();
    l->addLayout(anos);
    l->addSpacing(20);
    l->addWidget(BtnSair);
    return painel;
}

QWidget* TFRM_PRINCIPAL::montaBarraLateral()
{
    auto* barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("BarraLateral"));
    barra->setFixedWidth(200);
    barra->setAutoFillBackground(true);
    QPalette pal = barra->palette();
    pal.setColor(QPalette::Window, QColor(240, 244, 249));
    barra->setPalette(pal);

    // Each group header is a checkable tool button whose arrow points down when open and right
    // when closed.
    auto cabecalho = [barra](const QString& nome, const QString& texto) {
        auto* g = new QToolButton(barra);
        g->setObjectName(nome);
        g->setText(texto);
        g->setCheckable(true);
        g->setChecked(false);
        g->setArrowType(Qt::RightArrow);
        g->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        g->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        g->setStyleSheet(QStringLiteral("QToolButton { font-weight: bold; padding: 6px; background: #c9d8ea; border: 1px solid #a9bdd6; }"
                                        "QToolButton:focus { background: #a9c1de; border: 1px dotted #10325c; }"));
        return g;
    };
    // Creates a hidden panel under a header and returns its layout. Toggling the header shows or
    // hides the panel and turns the arrow. The connection's context is the panel, so the
    // connection goes away with it.
    auto montaGrupo = [barra](QToolButton* cab, QWidget*& painel) {
        painel = new QWidget(barra);
        auto* l = new QVBoxLayout(painel);
        l->setContentsMargins(4, 2, 4, 6);
        l->setSpacing(0);
        painel->setVisible(false);
        QObject::connect(cab, &QToolButton::toggled, painel, [cab, painel](bool aberto) {
            painel->setVisible(aberto);
            cab->setArrowType(aberto ? Qt::DownArrow : Qt::RightArrow);
        });
        return l;
    };

    GrupoGerador = cabecalho(QStringLiteral("GrupoGerador"), QStringLiteral("Gerador"));
    QVBoxLayout* lg = montaGrupo(GrupoGerador, PnGerador);
    BtnGeradorCSV = botaoLateral(QStringLiteral("BtnGeradorCSV"), QStringLiteral("Gerador CSV"), PnGerador);
    BtnLogErros = botaoLateral(QStringLiteral("BtnLogErros"), QStringLiteral("Log de Erros"), PnGerador);
    BtnPortal = botaoLateral(QStringLiteral("BtnPortal"), QStringLiteral("Portal SICOM"), PnGerador);
    // The portal address is this button's tooltip. montaMenu adds no shortcut line to it, because
    // the portal action has no shortcut.
    BtnPortal->setToolTip(configuracao_.portalSicom);
    lg->addWidget(BtnGeradorCSV);
    lg->addWidget(BtnLogErros);
    lg->addWidget(BtnPortal);
    connect(BtnGeradorCSV, &QPushButton::clicked, this, &TFRM_PRINCIPAL::BtnGeradorCSVClick);
    connect(BtnLogErros, &QPushButton::clicked, this, &TFRM_PRINCIPAL::BtnLogErrosClick);
    connect(BtnPortal, &QPushButton::clicked, this, &TFRM_PRINCIPAL::BtnPortalClick);

    GrupoConfiguracoes = cabecalho(QStringLiteral("GrupoConfiguracoes"), QStringLiteral("Configurações"));
    QVBoxLayout* lc = montaGrupo(GrupoConfiguracoes, PnConfiguracoes);
    // Only the registries already built have a button.
    int n = 0;
    for (const TelaCadastro& t : telasCadastro()) {
        // n counts every registry, built or not, so a button's name and the index it opens follow
        // its place in telasCadastro(). The third registry becomes BtnCadastro3 and opens index 2
        // even when the second has no screen.
        ++n;
        if (!t.cria)
            continue;
        auto* b = botaoLateral(QStringLiteral("BtnCadastro%1").arg(n), t.legenda, PnConfiguracoes);
        lc->addWidget(b);
        // n is captured by value, so each button opens its own registry.
        connect(b, &QPushButton::clicked, this, [this, n] { abreCadastro(n - 1); });
    }

    auto* l = new QVBoxLayout(barra);
    l->setContentsMargins(6, 8, 6, 8);
    l->setSpacing(4);
    l->addWidget(GrupoGerador);
    l->addWidget(PnGerador);
    l->addWidget(GrupoConfiguracoes);
    l->addWidget(PnConfiguracoes);
    // The stretch keeps the groups at the top while the panels are closed.
    l->addStretch();
    return barra;
}

QWidget* TFRM_PRINCIPAL::montaPainelInferior()
{
    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("PnInferior"));
    LbFabricante = new QLabel(configuracao_.fabricante, painel);
    LbFabricante->setObjectName(QStringLiteral("LbFabricante"));
    LbSite = new QLabel(configuracao_.siteFabricante, painel);
    LbSite->setObjectName(QStringLiteral("LbSite"));
    // The site label shows only when a site is configured.
    LbSite->setVisible(!configuracao_.siteFabricante.isEmpty());
    auto* l = new QHBoxLayout(painel);
    l->setContentsMargins(10, 3, 10, 3);
    l->addWidget(LbFabricante);
    l->addStretch();
    l->addWidget(LbSite);
    return painel;
}

void TFRM_PRINCIPAL::montaBarraStatus()
{
    QStatusBar* s = statusBar();
    s->setSizeGripEnabled(false);
    LbTribunal = new TextoRolante(kTribunal, s);
    LbTribunal->setMinimumWidth(280);
    LbStatusAno = painelStatus(s, QStringLiteral("LbStatusAno"), 60);
    LbHora = painelStatus(s, QStringLiteral("LbHora"), 75);
    LbData = painelStatus(s, QStringLiteral("LbData"), 250);
    LbVersao = painelStatus(s, QStringLiteral("LbVersao"), 90);
    // Width 0 leaves the client pane's minimum to its text, and stretch 1 lets it fill the rest of
    // the bar.
    LbCliente = painelStatus(s, QStringLiteral("LbCliente"), 0);
    LbCliente->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    s->addWidget(LbTribunal);
    s->addWidget(LbStatusAno);
    s->addWidget(LbHora);
    s->addWidget(LbData);
    s->addWidget(LbVersao);
    s->addWidget(LbCliente, 1);
    // In the client's place while a run goes on.
    LbExecucao = painelStatus(s, QStringLiteral("LbExecucao"), 0);
    LbExecucao->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // An Ignored horizontal policy keeps a long run description from widening the status bar; the
    // text is cut instead.
    LbExecucao->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    s->addWidget(LbExecucao, 1);
    // Stays hidden until acompanhaGeracao shows it in place of LbCliente.
    LbExecucao->hide();

    // Each clock pane keeps its own time.
    TimerHora = new QTimer(this);
    connect(TimerHora, &QTimer::timeout, this, &TFRM_PRINCIPAL::atualizaHora);
    TimerHora->start(1000);
    TimerData = new QTimer(this);
    connect(TimerData, &QTimer::timeout, this, &TFRM_PRINCIPAL::atualizaData);
    // The date pane refreshes every 30 s, so a change of day shows within half a minute.
    TimerData->start(30000);
    // Both panes are filled at once instead of waiting for the first tick.
    atualizaHora();
    atualizaData();
}

void TFRM_PRINCIPAL::montaMenu()
{
    // The side bar's entries, with their shortcuts (also in the buttons' tips).
    auto acao = [](QMenu* menu, const QString& nome, const QString& texto, const QKeySequence& atalho,
                       QPushButton* botao) {
        QAction* a = menu->addAction(texto);
        a->setObjectName(nome);
        // An empty key sequence leaves the action without a shortcut.
        if (!atalho.isEmpty()) {
            a->setShortcut(atalho);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        if (botao) {
            QString dica = botao->toolTip();
            // The shortcut's native text is added on its own line under any existing tip, for
            // example the portal address, or stands alone, as in "Ctrl+G". The tooltip is changed
            // only when a shortcut exists.
            dica += (dica.isEmpty() ? QString() : QStringLiteral("\n")) + atalho.toString(QKeySequence::NativeText);
            if (!atalho.isEmpty())
                botao->setToolTip(dica);
        }
        return a;
    };
    QMenuBar* barra = menuBar();
    barra->setObjectName(QStringLiteral("MenuPrincipal"));
    // Letters that no screen's buttons or tabs use, so that Alt+letter is never ambiguous.
    QMenu* arquivo = barra->addMenu(QStringLiteral("Arq&uivo"));
    arquivo->setObjectName(QStringLiteral("MenuArquivo"));
    AcaoGeradorCSV = acao(arquivo, QStringLiteral("AcaoGeradorCSV"), QStringLiteral("&Gerador CSV"),
                          QKeySequence(Qt::CTRL | Qt::Key_G), BtnGeradorCSV);
    AcaoLogErros = acao(arquivo, QStringLiteral("AcaoLogErros"), QStringLiteral("&Log de Erros"),
                        QKeySequence(Qt::CTRL | Qt::Key_L), BtnLogErros);
    // The portal entry has no shortcut, so its button keeps the bare address as its tip.
    AcaoPortal = acao(arquivo, QStringLiteral("AcaoPortal"), QStringLiteral("&Portal SICOM"), QKeySequence(), BtnPortal);
    arquivo->addSeparator();
    AcaoSair = acao(arquivo, QStringLiteral("AcaoSair"), QStringLiteral("&Sair"), QKeySequence(Qt::CTRL | Qt::Key_Q), nullptr);
    connect(AcaoGeradorCSV, &QAction::triggered, this, &TFRM_PRINCIPAL::BtnGeradorCSVClick);
    connect(AcaoLogErros, &QAction::triggered, this, &TFRM_PRINCIPAL::BtnLogErrosClick);
    connect(AcaoPortal, &QAction::triggered, this, &TFRM_PRINCIPAL::BtnPortalClick);
    // Sair goes through close(), so closeEvent asks for confirmation.
    connect(AcaoSair, &QAction::triggered, this, &QWidget::close);

    QMenu* cadastros = barra->addMenu(QStringLiteral("Cada&stros"));
    cadastros->setObjectName(QStringLiteral("MenuCadastros"));
    // The lower-case ASCII letters already taken as mnemonics in this menu.
    QString usadas;
    int n = 0;
    for (const TelaCadastro& t : telasCadastro()) {
        ++n;
        if (!t.cria)
            continue;
        // The first letter of the caption no other entry of the menu has.
        QString texto = t.legenda;
        for (qsizetype i = 0; i < texto.size(); ++i) {
            const QChar c = texto.at(i).toLower();
            // Non-ASCII letters are skipped, and a caption with no free letter gets no mnemonic.
            // Captions "Contas" then "Cargos" become "&Contas" and "C&argos".
            if (c.isLetter() && c.unicode() < 128 && !usadas.contains(c)) {
                usadas += c;
                texto.insert(i, QLatin1Char('&'));
                break;
            }
        }
        // Finds the side button for the same registry by the name montaBarraLateral gave it, so
        // its tooltip gains the shortcut.
        auto* botao = PnConfiguracoes->findChild<QPushButton*>(QStringLiteral("BtnCadastro%1").arg(n));
        // Ctrl+1 to Ctrl+9 follow the registry's position n, not how many registries are built, so
        // a registry without a screen leaves its number unused. From the tenth registry on there
        // is no shortcut.
        QAction* a = acao(cadastros, QStringLiteral("AcaoCadastro%1").arg(n), texto,
                          n <= 9 ? QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + n)) : QKeySequence(), botao);
        connect(a, &QAction::triggered, this, [this, n] { abreCadastro(n - 1); });
        AcoesCadastro << a;
    }

    QMenu* ajuda = barra->addMenu(QStringLiteral("A&juda"));
    ajuda->setObjectName(QStringLiteral("MenuAjuda"));
    // F1 opens the help of the visible child screen, or of the main window when no child shows.
    AcaoAjuda = acao(ajuda, QStringLiteral("AcaoAjuda"), QStringLiteral("&Ajuda desta tela"), QKeySequence(Qt::Key_F1), nullptr);
    AcaoSobre = acao(ajuda, QStringLiteral("AcaoSobre"), QStringLiteral("&Sobre"), QKeySequence(), nullptr);
    connect(AcaoAjuda, &QAction::triggered, this, &TFRM_PRINCIPAL::mostraAjudaDaTela);
    connect(AcaoSobre, &QAction::triggered, this, &TFRM_PRINCIPAL::mostraSobre);
}

bool TFRM_PRINCIPAL::conectado()
{
    // An open connection is reused. Otherwise one attempt is made; a failure is shown to the user
    // and returns false.
    if (dm_.conectado())
        return true;
    try {
        dm_.Conexao();
        return true;
    } catch (const std::exception& e) {
        mostraErro(this, dm_, e);
        return false;
    }
}

void TFRM_PRINCIPAL::abreCadastro(int indice)
{
    const std::vector<TelaCadastro>& telas = telasCadastro();
    // An index out of range, a registry without a screen or a failed connection opens nothing.
    if (indice < 0 || indice >= int(telas.size()) || !telas[indice].cria || !conectado())
        return;
    const TelaCadastro& t = telas[indice];
    // Modal registries run as dialogs in their own event loop; the others become the MDI child.
    if (t.modal) {
        QWidget* w = t.cria(dm_, this);
        // F1 in the dialog: its own help (the window's shortcuts do not reach a modal dialog).
        auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), w);
        connect(f1, &QShortcut::activated, w, [w] { mostraAjuda(w, w->objectName()); });
        if (auto* d = qobject_cast<QDialog*>(w))
            d->exec();
        // The screen is deleted once exec returns, and its F1 shortcut, a child of it, goes with
        // it.
        delete w;
    } else {
        // Non-modal screens are created without a parent. abreFilho hands them to the MDI area, or
        // deletes them when it cannot open them.
        abreFilho(t.cria(dm_, nullptr));
    }
}

void TFRM_PRINCIPAL::mostraAjudaDaTela()
{
    QWidget* tela = telaFilha();
    mostraAjuda(this, tela ? tela->objectName() : objectName());
}

void TFRM_PRINCIPAL::mostraSobre()
{
    sicom::mostraSobre(this, dm_);
}

void TFRM_PRINCIPAL::acompanhaGeracao(TFRM_GERA_TXT* tela)
{
    // What the run is about, read from the screen's choices when it starts.
    struct Andamento {
        QString descricao;
        int feitos = 0;
        int total = 0;
    };
    // The lambdas below outlive this call and share the run state, so it is held in a shared_ptr.
    auto andamento = std::make_shared<Andamento>();
    ExecucaoGeracao* execucao = &tela->execucao();
    // Writes the run description, the file count and the current file into LbExecucao, and puts
    // that pane in the client's place, for example "Gerando …  ·  Entidade 3  ·  Mês 04  ·
    // Arquivo 2 de 10 (name)". std::min keeps the shown count from passing the total.
    auto mostra = [this, andamento](const QString& arquivo) {
        QString texto = andamento->descricao;
        // The engine counts a file when it starts it.
        if (andamento->total > 0 && andamento->feitos > 0)
            texto += QStringLiteral("  ·  Arquivo %1 de %2").arg(std::min(andamento->feitos, andamento->total)).arg(andamento->total);
        if (!arquivo.isEmpty())
            texto += QStringLiteral(" (%1)").arg(arquivo);
        LbExecucao->setText(texto);
        LbExecucao->setToolTip(texto);
        LbExecucao->show();
        LbCliente->hide();
    };
    // LbExecucao is the receiver context, so these connections end when the pane is destroyed.
    connect(execucao, &ExecucaoGeracao::progressoGeral, LbExecucao, [tela, andamento, mostra](int feitos, int total) {
        // feitos == 0 marks the start of a run. The description is read from the screen's
        // parameters at that moment, so choices changed between runs are picked up.
        if (feitos == 0) {
            const ParametrosExecucao p = tela->parametros();
            const RemittanceKind* tipo = p.tipo ? tipoGeracao(int(*p.tipo)) : nullptr;
            QStringList partes;
            partes << QStringLiteral("Gerando ") + (tipo ? tipo->titulo : QString());
            if (p.entidade)
                partes << QStringLiteral("Entidade %1").arg(*p.entidade);
            // The month shows as two digits (4 becomes "04"). It appears only for kinds that
            // require a month, or when the kind is unknown.
            if (p.mesReferencia > 0 && (!tipo || tipo->exigeMes))
                partes << QStringLiteral("Mês %1").arg(p.mesReferencia, 2, 10, QLatin1Char('0'));
            andamento->descricao = partes.join(QStringLiteral("  ·  "));
        }
        andamento->feitos = feitos;
        andamento->total = total;
        mostra(QString());
    });
    // Each file that starts refreshes the pane with that file's name.
    connect(execucao, &ExecucaoGeracao::arquivoIniciado, LbExecucao,
            [mostra](const LinhaArquivo& l) { mostra(l.arquivo); });
    // When a run ends, the run text is cleared and the client pane comes back.
    connect(execucao, &ExecucaoGeracao::terminou, LbExecucao, [this] {
        LbExecucao->hide();
        LbExecucao->clear();
        LbCliente->show();
    });
    // The screen closed during a run: the pane goes back to the client.
    connect(tela, &QObject::destroyed, LbExecucao, [execucaoPainel = QPointer<QLabel>(LbExecucao), cliente = QPointer<QLabel>(LbCliente)] {
        // QPointers guard against either label being gone already when the screen is destroyed.
        if (execucaoPainel && cliente) {
            execucaoPainel->hide();
            cliente->show();
        }
    });
}

void TFRM_PRINCIPAL::atualizaHora()
{
    // "H" does not pad the hour, so the clock shows 9:05:03, not 09:05:03.
    LbHora->setText(QTime::currentTime().toString(QStringLiteral("H:mm:ss")));
}

void TFRM_PRINCIPAL::atualizaData()
{
    // The long date format of Brazilian Portuguese, with the month name spelled out.
    LbData->setText(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(QDate::currentDate(), QLocale::LongFormat));
}

// ---------------------------------------------------------------- showing

void TFRM_PRINCIPAL::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // showEvent runs on every show, including after the window is minimised. The flag limits
    // FormShow to the first show.
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

void TFRM_PRINCIPAL::FormShow()
{
    const QString versao = VersaoPrograma();
    // The version is appended to the caption just once, which the showEvent flag ensures.
    setWindowTitle(windowTitle() + QStringLiteral("  -  Versão: ") + versao);
    LbVersao->setText(QStringLiteral("Vrs.") + versao);
    // Both side groups start closed.
    GrupoGerador->setChecked(false);
    GrupoConfiguracoes->setChecked(false);
    try {
        dm_.Conexao();
    } catch (const UserMessageError& e) {
        // Without the database there is no client record to read: one box,
        // with the reason below.
        QString detalhe;
        for (const UserMessage& m : e.messages())
            detalhe += (detalhe.isEmpty() ? QString() : QStringLiteral("\n")) + m.text;
        dialogos().mensagem(this, {QStringLiteral("Atenção"), UserMessage::Icon::Error,
                                   QStringLiteral("Não foi possível efetuar a conexão com a base de dados"), false},
                            detalhe);
        // Each message marked as ending the program is then shown again on its own.
        for (const UserMessage& m : e.messages())
            if (m.endsProgram)
                mostraMensagens(this, {m});
        // Without a connection, the year and client panes stay empty.
        return;
    }
    try {
        const Cliente c = dm_.CdsCliente();
        // The year labels read "- " plus MEXER plus a space, and the shadow copy gets the same
        // text.
        LbAno1->setText(QStringLiteral("- ") + c.MEXER + QStringLiteral(" "));
        LbAno2->setText(LbAno1->text());
        LbStatusAno->setText(c.MEXER);
        LbCliente->setText(c.CLNT1);
    } catch (const std::exception& e) {
        // A failure reading the client record is reported, and the window stays open.
        mostraErro(this, dm_, e);
    }
}

// ---------------------------------------------------------------- child windows

QMdiSubWindow* TFRM_PRINCIPAL::subJanela() const
{
    return filho_.data();
}

QWidget* TFRM_PRINCIPAL::telaFilha() const
{
    QMdiSubWindow* s = subJanela();
    // A hidden sub-window counts as no screen.
    return s && s->isVisible() ? s->widget() : nullptr;
}

bool TFRM_PRINCIPAL::filhoOcupado()
{
    auto* g = qobject_cast<TFRM_GERA_TXT*>(telaFilha());
    // Only a generator screen with a run in progress blocks. It is brought to the front and the
    // user is told to wait.
    if (!g || !g->executando())
        return false;
    Mdi->setActiveSubWindow(subJanela());
    dialogos().mensagem(this, {QStringLiteral("Atenção"), UserMessage::Icon::Information,
                               QStringLiteral("Aguarde o término da geração dos arquivos."), false});
    return true;
}

bool TFRM_PRINCIPAL::abreFilho(QWidget* tela)
{
    // A null screen opens nothing and returns false.
    if (!tela)
        return false;
    if (filhoOcupado()) {
        // Each time the new screen cannot be shown it is deleted here, so the caller never has to
        // free it.
        delete tela;
        return false;
    }
    if (QMdiSubWindow* atual = subJanela()) {
        // Marked for deletion so that closing frees it. A screen with unsaved changes can refuse
        // close(), and then the new screen is dropped.
        atual->setAttribute(Qt::WA_DeleteOnClose);
        if (!atual->close()) {
            delete tela;
            return false;
        }
    }
    // Updates are paused while the old child goes and the new one is added and maximised.
    Mdi->setUpdatesEnabled(false);
    if (auto* g = qobject_cast<TFRM_GERA_TXT*>(tela))
        acompanhaGeracao(g);
    QMdiSubWindow* sub = Mdi->addSubWindow(tela);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // Only one child is tracked; filho_ points at the newest one.
    filho_ = sub;
    sub->setWindowIcon(windowIcon());
    sub->showMaximized();
    Mdi->setUpdatesEnabled(true);
    // The screen takes the focus on its first field (a screen may pass it on
    // to where its choices begin).
    tela->setFocus();
    // If the screen kept the focus itself, or the focus ended up outside it, the first field takes
    // the focus with a Tab reason. If the screen passed the focus to one of its own widgets, that
    // choice stays.
    if (QApplication::focusWidget() == tela || !tela->isAncestorOf(QApplication::focusWidget()))
        if (QWidget* primeiro = PrimeiroCampo(tela))
            primeiro->setFocus(Qt::TabFocusReason);
    return true;
}

void TFRM_PRINCIPAL::BtnGeradorCSVClick()
{
    // Checked before the screen is built, so a busy run or a failed connection creates nothing.
    if (filhoOcupado() || !conectado())
        return;
    abreFilho(new TFRM_GERA_TXT(dm_, configuracao_.fabricante));
}

void TFRM_PRINCIPAL::BtnLogErrosClick()
{
    abreRelatorioLog(this, dm_, configuracao_.fabricante);
}

void TFRM_PRINCIPAL::BtnPortalClick()
{
    dialogos().abreEndereco(QUrl(configuracao_.portalSicom));
}

void TFRM_PRINCIPAL::BtnSairClick()
{
    // With a child screen showing, Sair only closes that screen, and does nothing while a run is
    // in progress. Pressing it again with no screen left asks whether to leave.
    if (QMdiSubWindow* sub = subJanela(); sub && sub->isVisible()) {
        if (!filhoOcupado())
            sub->close();
        return;
    }
    if (dialogos().pergunta(this, QStringLiteral("Atenção"), QStringLiteral("Deseja Finalizar o Módulo TCE/MG?"))) {
        // Set before close() so closeEvent does not ask a second time.
        saidaConfirmada_ = true;
        close();
    }
}

void TFRM_PRINCIPAL::closeEvent(QCloseEvent* e)
{
    if (!saidaConfirmada_) {
        // A close from the title bar or from Ctrl+Q asks here. A run in progress refuses the close
        // with its own notice, without asking.
        if (filhoOcupado() ||
            !dialogos().pergunta(this, QStringLiteral("Atenção"), QStringLiteral("Deseja Finalizar o Módulo TCE/MG?"))) {
            e->ignore();
            return;
        }
        saidaConfirmada_ = true;
    }
    // Every child is asked to close; one that refuses stays visible.
    Mdi->closeAllSubWindows();
    for (const QMdiSubWindow* sub : Mdi->subWindowList())
        if (sub->isVisible()) {   // a screen kept its unsaved changes
            // Resetting the flag makes the next attempt ask again.
            saidaConfirmada_ = false;
            e->ignore();
            return;
        }
    // The geometry is saved only once leaving is certain, under the key the constructor reads
    // back.
    PreferenciasUsuario()->setValue(QStringLiteral("JanelaPrincipal/geometria"), saveGeometry());
    e->accept();
}

} // namespace sicom
