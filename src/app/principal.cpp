#include "app/principal.h"

#include "app/dialogos.h"
#include "app/gera_txt.h"
#include "app/imagens.h"
#include "app/utilitarios.h"
#include "data/basedados.h"
#include "registries/telas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace sicom {

namespace {

const QString kCaption = QStringLiteral("KEPL 8.0 - MÓDULO GERADOR CSV ");
const QString kTribunal = QStringLiteral("Tribunal de Contas do Estado de Minas Gerais");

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
    return {fontMetrics().horizontalAdvance(texto_) + 16, fontMetrics().height() + 4};
}

void TextoRolante::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QColor(16, 50, 92));
    const int y = (height() + fontMetrics().ascent() - fontMetrics().descent()) / 2;
    p.drawText(-deslocamento_, y, texto_);
}

// ---------------------------------------------------------------- the window

TFRM_PRINCIPAL::TFRM_PRINCIPAL(TDM& dm, const ConfiguracaoApp& configuracao, QWidget* parent)
    : QMainWindow(parent), dm_(dm), configuracao_(configuracao)
{
    setObjectName(QStringLiteral("TFRM_PRINCIPAL"));
    setWindowTitle(kCaption);
    setWindowIcon(QIcon(TDMImg::emblema(48)));

    Mdi = new QMdiArea(this);
    Mdi->setObjectName(QStringLiteral("Mdi"));
    Mdi->setBackground(QColor(226, 232, 240));

    auto* meio = new QHBoxLayout;
    meio->setContentsMargins(0, 0, 0, 0);
    meio->setSpacing(0);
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
    montaBarraStatus();
    resize(1366, 768);
    // The size and place the user left it in.
    restoreGeometry(PreferenciasUsuario()->value(QStringLiteral("JanelaPrincipal/geometria")).toByteArray());
}

TFRM_PRINCIPAL::~TFRM_PRINCIPAL() = default;

QWidget* TFRM_PRINCIPAL::montaPainelSuperior()
{
    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("PnSuperior"));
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
    LbAno1->setContentsMargins(0, 0, 2, 2);
    LbAno2->setContentsMargins(2, 2, 0, 0);
    auto* anos = new QGridLayout;
    anos->addWidget(LbAno2, 0, 0);
    anos->addWidget(LbAno1, 0, 0);

    BtnSair = new QPushButton(QStringLiteral("Sair"), painel);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    BtnSair->setMinimumWidth(90);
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
        ++n;
        if (!t.cria)
            continue;
        auto* b = botaoLateral(QStringLiteral("BtnCadastro%1").arg(n), t.legenda, PnConfiguracoes);
        lc->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, t] {
            if (t.modal) {
                QWidget* w = t.cria(dm_, this);
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->exec();
                delete w;
            } else {
                abreFilho(t.cria(dm_, nullptr));
            }
        });
    }

    auto* l = new QVBoxLayout(barra);
    l->setContentsMargins(6, 8, 6, 8);
    l->setSpacing(4);
    l->addWidget(GrupoGerador);
    l->addWidget(PnGerador);
    l->addWidget(GrupoConfiguracoes);
    l->addWidget(PnConfiguracoes);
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
    LbCliente = painelStatus(s, QStringLiteral("LbCliente"), 0);
    LbCliente->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    s->addWidget(LbTribunal);
    s->addWidget(LbStatusAno);
    s->addWidget(LbHora);
    s->addWidget(LbData);
    s->addWidget(LbVersao);
    s->addWidget(LbCliente, 1);

    // Each clock pane keeps its own time.
    TimerHora = new QTimer(this);
    connect(TimerHora, &QTimer::timeout, this, &TFRM_PRINCIPAL::atualizaHora);
    TimerHora->start(1000);
    TimerData = new QTimer(this);
    connect(TimerData, &QTimer::timeout, this, &TFRM_PRINCIPAL::atualizaData);
    TimerData->start(30000);
    atualizaHora();
    atualizaData();
}

void TFRM_PRINCIPAL::atualizaHora()
{
    LbHora->setText(QTime::currentTime().toString(QStringLiteral("H:mm:ss")));
}

void TFRM_PRINCIPAL::atualizaData()
{
    LbData->setText(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(QDate::currentDate(), QLocale::LongFormat));
}

// ---------------------------------------------------------------- showing

void TFRM_PRINCIPAL::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

void TFRM_PRINCIPAL::FormShow()
{
    const QString versao = VersaoPrograma();
    setWindowTitle(windowTitle() + QStringLiteral("  -  Versão: ") + versao);
    LbVersao->setText(QStringLiteral("Vrs.") + versao);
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
        for (const UserMessage& m : e.messages())
            if (m.endsProgram)
                mostraMensagens(this, {m});
        return;
    }
    try {
        const Cliente c = dm_.CdsCliente();
        LbAno1->setText(QStringLiteral("- ") + c.MEXER + QStringLiteral(" "));
        LbAno2->setText(LbAno1->text());
        LbStatusAno->setText(c.MEXER);
        LbCliente->setText(c.CLNT1);
    } catch (const std::exception& e) {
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
    return s && s->isVisible() ? s->widget() : nullptr;
}

bool TFRM_PRINCIPAL::filhoOcupado()
{
    auto* g = qobject_cast<TFRM_GERA_TXT*>(telaFilha());
    if (!g || !g->executando())
        return false;
    Mdi->setActiveSubWindow(subJanela());
    dialogos().mensagem(this, {QStringLiteral("Atenção"), UserMessage::Icon::Information,
                               QStringLiteral("Aguarde o término da geração dos arquivos."), false});
    return true;
}

bool TFRM_PRINCIPAL::abreFilho(QWidget* tela)
{
    if (!tela)
        return false;
    if (filhoOcupado()) {
        delete tela;
        return false;
    }
    if (QMdiSubWindow* atual = subJanela()) {
        atual->setAttribute(Qt::WA_DeleteOnClose);
        if (!atual->close()) {
            delete tela;
            return false;
        }
    }
    Mdi->setUpdatesEnabled(false);
    QMdiSubWindow* sub = Mdi->addSubWindow(tela);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    filho_ = sub;
    sub->setWindowIcon(windowIcon());
    sub->showMaximized();
    Mdi->setUpdatesEnabled(true);
    // The screen takes the focus on its first field (a screen may pass it on
    // to where its choices begin).
    tela->setFocus();
    if (QApplication::focusWidget() == tela || !tela->isAncestorOf(QApplication::focusWidget()))
        if (QWidget* primeiro = PrimeiroCampo(tela))
            primeiro->setFocus(Qt::TabFocusReason);
    return true;
}

void TFRM_PRINCIPAL::BtnGeradorCSVClick()
{
    if (filhoOcupado())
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
    if (QMdiSubWindow* sub = subJanela(); sub && sub->isVisible()) {
        if (!filhoOcupado())
            sub->close();
        return;
    }
    if (dialogos().pergunta(this, QStringLiteral("Atenção"), QStringLiteral("Deseja Finalizar o Módulo TCE/MG?"))) {
        saidaConfirmada_ = true;
        close();
    }
}

void TFRM_PRINCIPAL::closeEvent(QCloseEvent* e)
{
    if (!saidaConfirmada_) {
        if (filhoOcupado() ||
            !dialogos().pergunta(this, QStringLiteral("Atenção"), QStringLiteral("Deseja Finalizar o Módulo TCE/MG?"))) {
            e->ignore();
            return;
        }
        saidaConfirmada_ = true;
    }
    Mdi->closeAllSubWindows();
    for (const QMdiSubWindow* sub : Mdi->subWindowList())
        if (sub->isVisible()) {   // a screen kept its unsaved changes
            saidaConfirmada_ = false;
            e->ignore();
            return;
        }
    PreferenciasUsuario()->setValue(QStringLiteral("JanelaPrincipal/geometria"), saveGeometry());
    e->accept();
}

} // namespace sicom
