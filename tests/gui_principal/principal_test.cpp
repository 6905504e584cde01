// The main window (captions, side bar, status bar, one child at a time,
// leaving, the log and portal buttons, a failed connection), the look-up
// dialogs, and the form utilities shared by the screens.

#include "app/ajuda.h"
#include "app/aplicacao.h"
#include "app/gera_txt.h"
#include "app/grupo_opcoes.h"
#include "app/principal.h"
#include "app/utilitarios.h"
#include "data/basedados.h"
#include "engine/kinds.h"
#include "engine/log_erros.h"
#include "registries/localiza_empresa.h"
#include "registries/localiza_ficha.h"
#include "registries/pesquisa.h"
#include "registries/tabela_consulta.h"
#include "registries/telas.h"
#include "registries/tipo_extra.h"
#include "support/gui/gui.h"
#include "support/support.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextBrowser>
#include <QMap>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>
#include <QTableView>
#include <QTest>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace sicom;
using test::espera;

namespace {

// ASSERT_TRUE inside a void helper returns only from the helper, so a failed open skips the write
// and the calling test goes on. The file closes when f leaves scope.
void escreve(const QString& caminho, const QByteArray& texto)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

// Each test gets a fresh temporary installation and a TDM built on its context. dlg records every
// box, question, address and report instead of showing it. janela is a QPointer, so TearDown
// deletes the window only if it is still alive; deleting a null pointer does nothing.
class JanelaPrincipal : public ::testing::Test {
protected:
    void SetUp() override
    {
        // inst is created before dm because TDM takes inst->ctx.
        inst = std::make_unique<test::Instalacao>(tmp.path());
        dm = std::make_unique<TDM>(inst->ctx);
    }
    void TearDown() override { delete janela.data(); }

    // The window opens at 1366x768 and waits to become active. EXPECT is used rather than ASSERT
    // because the helper returns a reference.
    TFRM_PRINCIPAL& abre(const ConfiguracaoApp& cfg = ConfiguracaoApp())
    {
        janela = new TFRM_PRINCIPAL(*dm, cfg);
        janela->resize(1366, 768);
        janela->show();
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        return *janela;
    }

    test::TempDir tmp;
    std::unique_ptr<test::Instalacao> inst;
    std::unique_ptr<TDM> dm;
    test::DialogosDeTeste dlg;
    QPointer<TFRM_PRINCIPAL> janela;
};

TEST_F(JanelaPrincipal, ShowsCaptionYearClientSideBarAndLiveClock)
{
    // sicomgen.ini supplies the maker, the site and the portal address. ConfiguracaoApp::load
    // reads it from the installation's context.
    escreve(inst->root + QStringLiteral("sicomgen.ini"),
            "[SICOMGEN]\r\nFabricante=Fabricante Exemplo Ltda.\r\nSiteFabricante=www.exemplo.com.br\r\nPortalSicom=https://portal.exemplo/sicom\r\n");
    TFRM_PRINCIPAL& j = abre(ConfiguracaoApp::load(inst->ctx));
    EXPECT_EQ(j.windowTitle(), QStringLiteral("KEPL 8.0 - MÓDULO GERADOR CSV   -  Versão: ") + VersaoPrograma());
    // The program version has four dot-separated parts.
    EXPECT_EQ(VersaoPrograma().split(QLatin1Char('.')).size(), 4);
    EXPECT_EQ(j.LbAno1->text(), QStringLiteral("- 2015 "));
    EXPECT_EQ(j.LbAno2->text(), QStringLiteral("- 2015 "));
    EXPECT_EQ(j.BtnSair->text(), QStringLiteral("Sair"));
    EXPECT_EQ(j.LbTribunal->texto(), QStringLiteral("Tribunal de Contas do Estado de Minas Gerais"));
    EXPECT_EQ(j.LbStatusAno->text(), QStringLiteral("2015"));
    EXPECT_EQ(j.LbVersao->text(), QStringLiteral("Vrs.") + VersaoPrograma());
    EXPECT_EQ(j.LbCliente->text(), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO"));
    // The date pane uses the Brazilian Portuguese long date format for today.
    EXPECT_EQ(j.LbData->text(), QLocale(QLocale::Portuguese, QLocale::Brazil).toString(QDate::currentDate(), QLocale::LongFormat));
    EXPECT_EQ(j.LbFabricante->text(), QStringLiteral("Fabricante Exemplo Ltda."));
    EXPECT_EQ(j.LbSite->text(), QStringLiteral("www.exemplo.com.br"));
    // A normal start raises no box at all.
    EXPECT_TRUE(dlg.mensagens.empty()) << dlg.textos().join(QLatin1Char('|')).toStdString();

    // The clock pane runs by itself ("h:nn:ss").
    const QString hora = j.LbHora->text();
    EXPECT_TRUE(QTime::fromString(hora, QStringLiteral("H:mm:ss")).isValid()) << hora.toStdString();
    // The clock must change within 3000 ms without any input from the test.
    EXPECT_TRUE(espera([&] { return j.LbHora->text() != hora; }, 3000));

    // Both groups start collapsed; every registry has its button.
    EXPECT_EQ(j.GrupoGerador->text(), QStringLiteral("Gerador"));
    EXPECT_EQ(j.GrupoConfiguracoes->text(), QStringLiteral("Configurações"));
    EXPECT_FALSE(j.PnGerador->isVisible());
    EXPECT_FALSE(j.PnConfiguracoes->isVisible());
    QStringList cadastros;
    // Buttons are listed in child creation order, which is also the order the side bar shows them.
    for (const QPushButton* b : j.PnConfiguracoes->findChildren<QPushButton*>())
        cadastros << b->text();
    EXPECT_EQ(cadastros, QStringList({"Entidades", "Extras Orçamentárias", "Responsáveis", "Fornecedores", "Conta Bancária",
                                      "Licitação : Previsão Orç.", "Itens da Licit.", "Responsáveis da Licit."}));
    j.GrupoGerador->click();
    EXPECT_TRUE(j.PnGerador->isVisible());
    QStringList botoes;
    for (const QPushButton* b : j.PnGerador->findChildren<QPushButton*>())
        botoes << b->text();
    EXPECT_EQ(botoes, QStringList({"Gerador CSV", "Log de Erros", "Portal SICOM"}));

    // "Portal SICOM" opens the configured address.
    j.BtnPortal->click();
    ASSERT_EQ(dlg.enderecos.size(), 1u);
    EXPECT_EQ(dlg.enderecos[0], QUrl(QStringLiteral("https://portal.exemplo/sicom")));

    // The generation screen as the maximised child, with the window at 1366x768.
    j.BtnGeradorCSV->click();
    ASSERT_NE(j.telaFilha(), nullptr);
    auto* g = qobject_cast<TFRM_GERA_TXT*>(j.telaFilha());
    ASSERT_NE(g, nullptr);
    QCoreApplication::processEvents();
    // Events are processed first, so the MDI area has applied the maximised state before it is
    // checked.
    EXPECT_TRUE(j.Mdi->subWindowList().first()->isMaximized());
    // A few fields are filled so the saved picture shows a used generation screen.
    g->ComboMunicipio->setCurrentIndex(0);
    g->EdEntidade->setText(QStringLiteral("1"));
    g->EdEntidade->setFocus();
    g->ComboMes->setCurrentIndex(0);
    QCoreApplication::processEvents();
    test::salvaCaptura(&j, QStringLiteral("janela_principal"));
}

// Every control of the screen that acts (buttons, grids, lists) lies inside `area`
// (coordinates of the screen's window); the names of those that do not.
QStringList foraDaArea(QWidget* tela, const QRect& area)
{
    QStringList fora;
    QWidget* janela = tela->window();
    for (QWidget* w : tela->findChildren<QWidget*>()) {
        if (!w->isVisible() || !(qobject_cast<QPushButton*>(w) || qobject_cast<QAbstractItemView*>(w)))
            continue;
        // An editor's parent is the grid's viewport, whose parent is the view, so editors are
        // skipped.
        if (w->parentWidget() && qobject_cast<QAbstractItemView*>(w->parentWidget()->parentWidget()))
            continue;   // an editor inside a grid
        const QString nome = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        const QRect r(w->mapTo(janela, QPoint(0, 0)), w->size());
        if (!area.contains(r))
            fora << nome;
        // The grid's last column in sight, without scrolling sideways.
        QHeaderView* cab = nullptr;
        if (auto* t = qobject_cast<QTableView*>(w))
            cab = t->horizontalHeader();
        else if (auto* t = qobject_cast<QTreeView*>(w))
            cab = t->header();
        if (cab && !cab->isHidden() && cab->count() > 0) {
            int ultima = -1;
            // Walks visual positions from the right and stops at the first section that is not
            // hidden. logicalIndex maps a visual position to the model column.
            for (int v = cab->count() - 1; v >= 0 && ultima < 0; --v)
                if (!cab->isSectionHidden(cab->logicalIndex(v)))
                    ultima = cab->logicalIndex(v);
            // With every section hidden, ultima stays -1 and the check below is skipped.
            const int fim = ultima < 0 ? 0 : cab->sectionViewportPosition(ultima) + cab->sectionSize(ultima);
            if (ultima >= 0 && fim > static_cast<QAbstractScrollArea*>(w)->viewport()->width())
                fora << nome + QStringLiteral(".") + cab->model()->headerData(ultima, Qt::Horizontal).toString();
        }
    }
    return fora;
}

// The Alt letters a screen gives more than once ("c: &Confirmar, &Cancelar").
// `outros`: the texts whose letters reach the screen too (the main window's menus).
QStringList letrasRepetidas(QWidget* tela, const QStringList& outros = {})
{
    // A QMap keeps its keys sorted, so the report lists the clashes in letter order.
    QMap<QChar, QStringList> letras;
    auto conta = [&](const QString& texto) {
        // Only the first '&' counts, and "&&" is a literal ampersand, not a mnemonic. For example,
        // "Cancela&r" gives 'r', lowercased so that 'R' and 'r' clash.
        const qsizetype i = texto.indexOf(QLatin1Char('&'));
        if (i >= 0 && i + 1 < texto.size() && texto.at(i + 1) != QLatin1Char('&'))
            letras[texto.at(i + 1).toLower()] << texto;
    };
    for (const QString& t : outros)
        conta(t);
    // isHidden skips buttons hidden on their own. Buttons inside a hidden parent still count.
    for (const QAbstractButton* b : tela->findChildren<QAbstractButton*>())
        if (!b->isHidden())
            conta(b->text());
    for (const QTabWidget* abas : tela->findChildren<QTabWidget*>())
        for (int i = 0; i < abas->count(); ++i)
            conta(abas->tabText(i));
    // Only labels with a buddy hand their Alt letter to a field, so other labels are ignored.
    for (const QLabel* l : tela->findChildren<QLabel*>())
        if (l->buddy())
            conta(l->text());
    QStringList repetidas;
    for (auto it = letras.cbegin(); it != letras.cend(); ++it)
        if (it->size() > 1)
            repetidas << QString(it.key()) + QStringLiteral(": ") + it->join(QStringLiteral(", "));
    return repetidas;
}

// The titles of the main window's menus.
QStringList titulosMenus(QMainWindow& j)
{
    // Menu titles keep their '&', so letrasRepetidas can count their letters against a child
    // screen.
    QStringList r;
    for (const QAction* a : j.menuBar()->actions())
        r << a->text();
    return r;
}

TEST_F(JanelaPrincipal, EveryScreenFitsAtLargeScalingAndOnSmallScreens)
{
    // 1366x768 at 125 % and 150 % leave these logical sizes; 1024x768 at 100 %.
    struct Tamanho {
        const char* nome;
        QSize tamanho;
    } tamanhos[] = {{"125", QSize(1093, 614)}, {"150", QSize(911, 512)}, {"1024", QSize(1024, 768)}};
    // The window is made smaller for each size in turn, and every screen is checked inside it.
    TFRM_PRINCIPAL& j = abre();
    for (const Tamanho& t : tamanhos) {
        SCOPED_TRACE(t.nome);
        j.resize(t.tamanho);
        QCoreApplication::processEvents();
        // The window may refuse to shrink below its minimum size, so it must end up no larger than
        // the size asked for.
        EXPECT_LE(j.width(), t.tamanho.width());
        EXPECT_LE(j.height(), t.tamanho.height());
        // The generation screen and the registries shown as the child window.
        std::vector<std::pair<QString, std::function<QWidget*()>>> telas = {
            {QStringLiteral("geracao"), [&]() -> QWidget* { return new TFRM_GERA_TXT(*dm, QString()); }}};
        for (const TelaCadastro& c : telasCadastro())
            if (c.cria && !c.modal)
                telas.emplace_back(c.legenda, [&, c]() -> QWidget* { return c.cria(*dm, nullptr); });
        for (const auto& [nome, cria] : telas) {
            SCOPED_TRACE(nome.toStdString());
            // Answers No in case opening the next child asks whether to save the current one.
            dlg.respostasSalvar = {Dialogos::Resposta::Nao};
            ASSERT_TRUE(j.abreFilho(cria()));
            QCoreApplication::processEvents();
            QWidget* tela = j.telaFilha();
            ASSERT_NE(tela, nullptr);
            // The usable area is the MDI viewport, mapped into the main window's coordinates to
            // match foraDaArea's mapping.
            const QRect area(j.Mdi->viewport()->mapTo(&j, QPoint(0, 0)), j.Mdi->viewport()->size());
            EXPECT_EQ(foraDaArea(tela, area).join(QLatin1Char(' ')).toStdString(), "");
            // The menu titles are passed in because their Alt letters also reach the child screen.
            EXPECT_EQ(letrasRepetidas(tela, titulosMenus(j)).join(QLatin1Char('|')).toStdString(), "");
            // Pictures are saved only at the 125 % size.
            if (QString::fromUtf8(t.nome) == QLatin1String("125"))
                test::salvaCaptura(&j, QStringLiteral("escala125_") + tela->objectName());
        }
        // The modal registries and the look-ups they open fit the screen too.
        std::vector<std::pair<QString, std::function<QWidget*()>>> dialogos = {
            {QStringLiteral("TFrmPesquisa"),
             [&]() -> QWidget* { return new TFrmPesquisa(*dm, QStringLiteral("Pesquisar"), QStringLiteral("select EMPRESA, NOME from TABEMPRESA"), &j); }},
            {QStringLiteral("TFrmLocalizaEmpresa"), [&]() -> QWidget* { return new TFrmLocalizaEmpresa(*dm, &j); }},
            {QStringLiteral("TFrmLocalizaFicha"), [&]() -> QWidget* { return new TFrmLocalizaFicha(*dm, &j); }},
            {QStringLiteral("TFrmCadTipoExtra"), [&]() -> QWidget* { return new TFrmCadTipoExtra(*dm, &j); }},
            {QStringLiteral("TFrmLocSubTipo"), [&]() -> QWidget* { return new TFrmLocSubTipo(*dm, &j); }}};
        for (const TelaCadastro& c : telasCadastro())
            if (c.cria && c.modal)
                dialogos.emplace_back(c.legenda, [&, c]() -> QWidget* { return c.cria(*dm, &j); });
        for (const auto& [nome, cria] : dialogos) {
            SCOPED_TRACE(nome.toStdString());
            std::unique_ptr<QWidget> d(cria());
            ASSERT_TRUE(d);
            d->resize(t.tamanho);
            d->show();
            QCoreApplication::processEvents();
            EXPECT_LE(d->width(), t.tamanho.width());
            EXPECT_LE(d->height(), t.tamanho.height());
            EXPECT_EQ(foraDaArea(d.get(), d->rect()).join(QLatin1Char(' ')).toStdString(), "");
            EXPECT_EQ(letrasRepetidas(d.get()).join(QLatin1Char('|')).toStdString(), "");
            if (QString::fromUtf8(t.nome) == QLatin1String("125"))
                test::salvaCaptura(d.get(), QStringLiteral("escala125_") + d->objectName());
            d->hide();
        }
    }
}

TEST_F(JanelaPrincipal, SideBarByKeyboardPutsTheFocusOnTheScreensFirstField)
{
    TFRM_PRINCIPAL& j = abre();
    // The configurations group is opened so its buttons are visible and can take focus.
    j.GrupoConfiguracoes->setChecked(true);
    QCoreApplication::processEvents();
    for (QPushButton* b : j.PnConfiguracoes->findChildren<QPushButton*>()) {
        const TelaCadastro* c = nullptr;
        // Each button is matched to its registry by caption. Modal registries are skipped because
        // they would block the test in their own loop.
        for (const TelaCadastro& t : telasCadastro())
            if (t.legenda == b->text())
                c = &t;
        ASSERT_NE(c, nullptr) << b->text().toStdString();
        if (c->modal)
            continue;
        SCOPED_TRACE(b->text().toStdString());
        // The caption has no leading blanks; the focused button looks focused.
        EXPECT_EQ(b->text(), b->text().trimmed());
        b->setFocus();
        EXPECT_TRUE(b->styleSheet().contains(QStringLiteral(":focus")));
        dlg.respostasSalvar = {Dialogos::Resposta::Nao};
        // Space presses the focused button, as a keyboard user would.
        QTest::keyClick(b, Qt::Key_Space);
        QCoreApplication::processEvents();
        QWidget* tela = j.telaFilha();
        ASSERT_NE(tela, nullptr);
        EXPECT_TRUE(tela->isAncestorOf(QApplication::focusWidget()));
        // Focus must land on the field that PrimeiroCampo picks for the new child.
        EXPECT_EQ(QApplication::focusWidget(), PrimeiroCampo(tela));
    }
}

TEST_F(JanelaPrincipal, TheMenusHoldTheSideBarsEntriesWithTheirShortcuts)
{
    TFRM_PRINCIPAL& j = abre();
    // Removes every '&', so captions compare equal to the side bar's texts.
    const auto semLetra = [](QString t) { return t.remove(QLatin1Char('&')); };
    QStringList menus;
    for (const QString& t : titulosMenus(j))
        menus << semLetra(t);
    EXPECT_EQ(menus, QStringList({"Arquivo", "Cadastros", "Ajuda"}));

    // "Cadastros" lists the side bar's registries in its order; every menu
    // gives each entry its own Alt letter.
    QStringList lateral, cadastros;
    for (const QPushButton* b : j.PnConfiguracoes->findChildren<QPushButton*>())
        lateral << b->text();
    for (const QAction* a : j.AcoesCadastro)
        cadastros << semLetra(a->text());
    EXPECT_EQ(cadastros, lateral);
    for (const QAction* m : j.menuBar()->actions()) {
        QMap<QChar, QStringList> letras;
        // Within each menu, the first '&' letter of every action must be unique. Separators are
        // the only actions allowed without a letter.
        for (const QAction* a : m->menu()->actions())
            if (const qsizetype p = a->text().indexOf(QLatin1Char('&')); p >= 0)
                letras[a->text().at(p + 1).toLower()] << a->text();
            else if (!a->isSeparator())
                ADD_FAILURE() << "no Alt letter: " << a->text().toStdString();
        for (const QStringList& l : letras)
            EXPECT_EQ(l.size(), 1) << l.join(QStringLiteral(", ")).toStdString();
    }

    // The shortcuts open what the side bar opens, and its buttons tell them.
    struct Caso {
        QKeySequence tecla;
        const char* tela;
    } casos[] = {{QKeySequence(Qt::CTRL | Qt::Key_G), "TFRM_GERA_TXT"},
                 {QKeySequence(Qt::CTRL | Qt::Key_1), "TFrmEntidade"},
                 {QKeySequence(Qt::CTRL | Qt::Key_4), "TFrmFornecedores"},
                 {QKeySequence(Qt::CTRL | Qt::Key_8), "TFrmRespFaseLic"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tela);
        dlg.respostasSalvar = {Dialogos::Resposta::Nao};
        QTest::keySequence(&j, c.tecla);
        QCoreApplication::processEvents();
        ASSERT_NE(j.telaFilha(), nullptr);
        EXPECT_EQ(j.telaFilha()->objectName(), QString::fromLatin1(c.tela));
    }
    // The tooltip shows the shortcut in the platform's native notation.
    EXPECT_TRUE(j.BtnGeradorCSV->toolTip().contains(QKeySequence(Qt::CTRL | Qt::Key_G).toString(QKeySequence::NativeText)));
    EXPECT_EQ(j.AcaoLogErros->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    EXPECT_EQ(j.AcaoSair->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
}

TEST_F(JanelaPrincipal, F1ShowsTheHelpOfTheScreenInUseAndSobreTheVersions)
{
    TFRM_PRINCIPAL& j = abre();
    // Returns the text of the visible help window, found among the top-level widgets by object
    // name, or an empty string when none is open.
    auto textoAjudaAberta = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("TFrmAjuda") && w->isVisible())
                return w->findChild<QTextBrowser*>()->toPlainText();
        return QString();
    };
    QTest::keyClick(&j, Qt::Key_F1);
    EXPECT_TRUE(textoAjudaAberta().startsWith(QStringLiteral("Janela principal"))) << textoAjudaAberta().toStdString();

    // Every screen has a text of its own, and F1 in it shows that text.
    QStringList telas = {QStringLiteral("TFRM_GERA_TXT")};
    // Each registry is created only to read its object name; unique_ptr deletes it right away.
    for (const TelaCadastro& c : telasCadastro())
        if (c.cria) {
            std::unique_ptr<QWidget> w(c.cria(*dm, nullptr));
            telas << w->objectName();
        }
    for (const QString& t : telas) {
        SCOPED_TRACE(t.toStdString());
        // Every screen's help differs from the main window's, so none of them falls back to it.
        EXPECT_NE(textoAjuda(t), textoAjuda(QStringLiteral("TFRM_PRINCIPAL")));
    }
    j.BtnGeradorCSV->click();
    j.activateWindow();
    QTest::keyClick(j.telaFilha(), Qt::Key_F1);
    EXPECT_TRUE(textoAjudaAberta().startsWith(QStringLiteral("Gerador de Arquivos"))) << textoAjudaAberta().toStdString();

    // In a modal registry (the window's own keys do not reach it), its own text.
    QString doDialogo;
    // trigger below opens the modal registry and blocks in its event loop. This zero-delay timer
    // runs inside that loop, presses F1 there, reads the help text and closes the modal so trigger
    // can return. An ASSERT inside the lambda leaves only the lambda.
    QTimer::singleShot(0, &j, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        // Its F1 (the offscreen platform does not hand the keys to a modal
        // window, so the shortcut is activated as the key would).
        for (QShortcut* atalho : modal->findChildren<QShortcut*>())
            if (atalho->key() == QKeySequence(Qt::Key_F1))
                emit atalho->activated();
        doDialogo = textoAjudaAberta();
        modal->close();
    });
    // The action is picked by its caption without the Alt marker.
    for (QAction* a : j.AcoesCadastro) {
        if (a->text().remove(QLatin1Char('&')) == QStringLiteral("Responsáveis"))
            a->trigger();
    }
    EXPECT_TRUE(doDialogo.startsWith(QStringLiteral("Responsáveis"))) << doDialogo.toStdString();

    // "Sobre": the version, Qt's and the server's, and the configuration folder.
    j.AcaoSobre->trigger();
    QDialog* sobre = j.findChild<QDialog*>(QStringLiteral("TFrmSobre"));
    ASSERT_NE(sobre, nullptr);
    const QString texto = sobre->findChild<QLabel*>(QStringLiteral("LbSobre"))->text();
    EXPECT_TRUE(texto.contains(QStringLiteral("Versão: ") + VersaoPrograma())) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Qt: ") + QString::fromLatin1(qVersion()))) << texto.toStdString();
    // For the server version, only a major.minor number is required.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Firebird: \\d+\\.\\d+")).match(texto).hasMatch()) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Pasta de configuração: ") + QDir::toNativeSeparators(inst->ctx.programDir)))
        << texto.toStdString();
    sobre->close();
}

TEST_F(JanelaPrincipal, TheStatusBarShowsTheRunInProgress)
{
    TFRM_PRINCIPAL& j = abre();
    auto* g = new TFRM_GERA_TXT(*dm, QString());
    // Test generators stand in for the real ones. Their list is cleared before and after so no
    // other test sees what this run left behind.
    g->defineGeradores(&test::buscaGeradorDeTeste);
    test::geradoresDeTeste().clear();
    ASSERT_TRUE(j.abreFilho(g));
    EXPECT_FALSE(j.LbExecucao->isVisible());
    // What the pane reads as each file starts (after the window has read the signal).
    QStringList lidos;
    // j is the connection's context, so the slot runs on j's thread after the window has reacted
    // to the same signal and read the label.
    QObject::connect(&g->execucao(), &ExecucaoGeracao::arquivoIniciado, &j, [&] { lidos << j.LbExecucao->text(); });
    g->ListaTipo->setCurrentRow(AcompanhamentoMensal);
    g->ComboMunicipio->setCurrentIndex(0);
    g->EdEntidade->setText(QStringLiteral("1"));
    // Month index 1 is shown as "Mês 02".
    g->ComboMes->setCurrentIndex(1);
    const QString saida = inst->root + QStringLiteral("saida");
    QDir().mkpath(saida);
    g->EdPasta->setText(saida);
    g->BtnIniciar->click();
    // The run is given up to 120000 ms to finish.
    ASSERT_TRUE(espera([&] { return !g->executando(); }, 120000));
    QCoreApplication::processEvents();
    // The pane is read once per file of the monthly follow-up. The first reading says "1 de N ("
    // and the last "N de N (", where N is that count.
    const int total = int(tipoGeracao(AcompanhamentoMensal)->itens.size());
    ASSERT_EQ(lidos.size(), total);
    const QString inicio = QStringLiteral("Gerando ACOMPANHAMENTO MENSAL  ·  Entidade 1  ·  Mês 02  ·  Arquivo ");
    EXPECT_TRUE(lidos.first().startsWith(inicio + QStringLiteral("1 de %1 (").arg(total))) << lidos.first().toStdString();
    EXPECT_TRUE(lidos.last().startsWith(inicio + QStringLiteral("%1 de %1 (").arg(total))) << lidos.last().toStdString();
    // Over, the client comes back.
    EXPECT_FALSE(j.LbExecucao->isVisible());
    EXPECT_TRUE(j.LbCliente->isVisible());
    test::geradoresDeTeste().clear();
}

TEST_F(JanelaPrincipal, TheRegistryWindowsOpenAtTheSizeTheUserLeft)
{
    const QSize tamanho(700, 500);
    // Only modal registries are checked. Each one is resized to 700x500 and closed, and a second
    // instance of the same registry must open at that size.
    for (const TelaCadastro& c : telasCadastro()) {
        if (!c.cria || !c.modal)
            continue;
        SCOPED_TRACE(c.legenda.toStdString());
        {
            std::unique_ptr<QWidget> antes(c.cria(*dm, nullptr));
            antes->show();
            antes->resize(tamanho);
            QCoreApplication::processEvents();
            antes->close();
        }
        std::unique_ptr<QWidget> depois(c.cria(*dm, nullptr));
        EXPECT_EQ(depois->size(), tamanho);
    }
    // A size larger than the screen (another monitor, another scaling) opens within it.
    PreferenciasUsuario()->setValue(QStringLiteral("Janelas/TFrmCadResponsavel/tamanho"), QSize(5000, 4000));
    for (const TelaCadastro& c : telasCadastro())
        if (c.cria && c.modal) {
            std::unique_ptr<QWidget> d(c.cria(*dm, nullptr));
            // Only the screen whose stored size was enlarged is checked.
            if (d->objectName() != QLatin1String("TFrmCadResponsavel"))
                continue;
            const QSize livre = d->screen()->availableGeometry().size();
            EXPECT_LE(d->width(), livre.width());
            EXPECT_LE(d->height(), livre.height());
        }
}

TEST_F(JanelaPrincipal, OneChildAtATimeAndLeavingAsksFirst)
{
    TFRM_PRINCIPAL& j = abre();
    j.BtnGeradorCSV->click();
    QPointer<QWidget> primeira = j.telaFilha();
    ASSERT_TRUE(primeira);
    // Clicking again replaces the first child. deleteLater only frees the old child when posted
    // deferred deletes are handled, hence the explicit flush.
    j.BtnGeradorCSV->click();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(j.Mdi->subWindowList().size(), 1);
    EXPECT_TRUE(primeira.isNull());   // closed and freed
    ASSERT_NE(j.telaFilha(), nullptr);

    // "Sair" with a child shown closes the child, without asking.
    j.BtnSair->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(j.telaFilha(), nullptr);
    EXPECT_TRUE(dlg.perguntas.empty());
    EXPECT_TRUE(j.isVisible());

    // Without one it asks; No keeps the program, Yes ends it.
    dlg.respostas = {false, true};
    j.BtnSair->click();
    EXPECT_EQ(dlg.perguntas, std::vector<QString>({QStringLiteral("Atenção|Deseja Finalizar o Módulo TCE/MG?")}));
    EXPECT_TRUE(j.isVisible());
    j.BtnSair->click();
    EXPECT_EQ(dlg.perguntas.size(), 2u);
    // After Yes the window is hidden.
    EXPECT_FALSE(j.isVisible());
}

TEST_F(JanelaPrincipal, LogButtonPrintsTheLastLogOrSaysItIsMissing)
{
    TFRM_PRINCIPAL& j = abre();
    // The log file lives under ARQ2015, named kNomeArquivoLog, and is removed first so the button
    // meets a missing file.
    const QString log = inst->root + QStringLiteral("ARQ2015/") + kNomeArquivoLog;
    QFile::remove(log);
    j.BtnLogErros->click();
    ASSERT_EQ(dlg.mensagens.size(), 1u);
    EXPECT_EQ(dlg.mensagens[0].m.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(dlg.mensagens[0].m.icon, UserMessage::Icon::Error);
    EXPECT_EQ(dlg.mensagens[0].m.text, QStringLiteral("Arquivo de Log não Econtrado!"));
    EXPECT_TRUE(dlg.relatorios.empty());

    // Two identical entries are written as XML. The report receives both, together with the
    // client's CNPJ.
    LogEntry e;
    e.STATUS = kStatusErro;
    e.ARQUIVO = QStringLiteral("EMP");
    e.TIPOARQUIVO = QStringLiteral("CPF");
    e.REGISTRO = 3;
    e.DESCRICAO = QStringLiteral("INVÁLIDO.");
    e.RESOLVER = QStringLiteral("CORRIGIR.");
    e.DATA = QDate(2015, 2, 5);
    e.HORA = QTime(10, 30);
    ASSERT_TRUE(salvaXml(log, {e, e}));
    j.BtnLogErros->click();
    ASSERT_EQ(dlg.relatorios.size(), 1u);
    EXPECT_EQ(dlg.relatorios[0].entradas.size(), 2u);
    EXPECT_EQ(dlg.relatorios[0].cnpj, QStringLiteral("18.301.002/0001-86"));

    // A file that is not a log says so, and nothing else happens.
    escreve(log, "isto não é um log");
    j.BtnLogErros->click();
    EXPECT_EQ(dlg.relatorios.size(), 1u);
    EXPECT_EQ(dlg.mensagens.size(), 2u);
}

TEST_F(JanelaPrincipal, AFailedConnectionIsOneBoxAndTheWindowStays)
{
    // The empty folder's kepl.ini points the database at a path that does not exist. dm is rebuilt
    // on this hand-made context before the window opens, so the window starts without a
    // connection.
    test::TempDir vazio;
    escreve(vazio.file(QStringLiteral("kepl.ini")), "[KEPL]\r\nAno=2015\r\nCaminho_Base_Dados=/nao/existe/\r\n");
    config::ConfigContext ctx;
    ctx.programDir = vazio.path() + QStringLiteral("/");
    ctx.appData = QString();
    dm = std::make_unique<TDM>(ctx);
    TFRM_PRINCIPAL& j = abre();
    // A single box reports the failure, and its detail names the database file KEPL2015.FDB.
    ASSERT_EQ(dlg.mensagens.size(), 1u) << dlg.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dlg.mensagens[0].m.text, QStringLiteral("Não foi possível efetuar a conexão com a base de dados"));
    EXPECT_TRUE(dlg.mensagens[0].detalhe.contains(QStringLiteral("KEPL2015.FDB"))) << dlg.mensagens[0].detalhe.toStdString();
    EXPECT_TRUE(j.isVisible());
    // The failed connection does not request that the program end.
    EXPECT_FALSE(encerramentoPedido());
    EXPECT_TRUE(j.LbCliente->text().isEmpty());
    EXPECT_EQ(j.telaFilha(), nullptr);
    EXPECT_TRUE(j.Mdi->subWindowList().isEmpty());

    // No screen opens without the database: the reason is said again and
    // nothing is left behind for "Sair" to close.
    QList<QPushButton*> botoes = {j.BtnGeradorCSV};
    // n counts every registry, including skipped ones, so the button name BtnCadastro<n> follows
    // the registry's 1-based position. For example, the fourth registry's button is BtnCadastro4.
    int n = 0;
    for (const TelaCadastro& c : telasCadastro()) {
        ++n;
        if (c.cria && !c.modal)
            botoes << j.PnConfiguracoes->findChild<QPushButton*>(QStringLiteral("BtnCadastro%1").arg(n));
    }
    for (QPushButton* b : botoes) {
        SCOPED_TRACE(b->text().toStdString());
        dlg.mensagens.clear();
        b->click();
        QCoreApplication::processEvents();
        // Every button repeats the reason in a single box naming the database file, and the MDI
        // area stays empty.
        ASSERT_EQ(dlg.mensagens.size(), 1u);
        EXPECT_TRUE(dlg.mensagens[0].m.text.contains(QStringLiteral("KEPL2015.FDB"))) << dlg.mensagens[0].m.text.toStdString();
        EXPECT_TRUE(j.Mdi->subWindowList().isEmpty());
    }

    // The first "Sair" asks; "Sobre" says there is no connection.
    dlg.respostas = {false};
    j.BtnSair->click();
    EXPECT_EQ(dlg.perguntas, std::vector<QString>({QStringLiteral("Atenção|Deseja Finalizar o Módulo TCE/MG?")}));
    EXPECT_TRUE(j.isVisible());
    // Without a connection, textoSobre reports that in place of the server version.
    EXPECT_TRUE(textoSobre(*dm).contains(QStringLiteral("Firebird: sem conexão com a base de dados")));
}

// ---------------------------------------------------------------- look-up dialogs

class Pesquisas : public ::testing::Test {
protected:
    // Entities 2 to 6 get the listed names and entity 12 is added apart, next to the
    // installation's entity 1. dm is created after the inserts, so it sees them.
    void SetUp() override
    {
        inst = std::make_unique<test::Instalacao>(tmp.path());
        db::Connection c = inst->conecta();
        const char* const nomes[] = {"SERVIÇO AUTÔNOMO DE ÁGUA", "CÂMARA MUNICIPAL", "ABADIA PREVIDÊNCIA", "SAÚDE FUNDO",
                                     "ASSOCIAÇÃO D'ÁGUA"};
        int n = 2;
        for (const char* nome : nomes)
            c.execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CGC) VALUES (?, ?, 2, '')"), {n++, QString::fromUtf8(nome)});
        c.execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CGC) VALUES (12, 'OUTRA 12', 2, '')"));
        dm = std::make_unique<TDM>(inst->ctx);
    }
    test::TempDir tmp;
    std::unique_ptr<test::Instalacao> inst;
    std::unique_ptr<TDM> dm;
    test::DialogosDeTeste dlg;
};

// Reads the display text of column c for every row of the view's model, in the model's order.
QStringList colunaDaGrade(QTableView* g, int c)
{
    QStringList r;
    for (int i = 0; i < g->model()->rowCount(); ++i)
        r << g->model()->index(i, c).data().toString();
    return r;
}

TEST_F(Pesquisas, EntitySearchOrdersJumpsByInitialAndReturnsTheChoice)
{
    TFrmLocalizaEmpresa f(*dm);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Contas (") + VersaoPrograma() + QStringLiteral(")"));
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("LbTitulo"))->text(), QStringLiteral("   PESQUISA DE ENTIDADES"));
    EXPECT_EQ(f.findChild<QPushButton*>(QStringLiteral("BtnConfirma"))->text(), QStringLiteral("&Confirmar"));
    EXPECT_EQ(f.findChild<QPushButton*>(QStringLiteral("BtnCancela"))->text(), QStringLiteral("Cancela&r"));
    ASSERT_TRUE(f.carrega());
    f.show();
    QTableView* g = f.grade();
    // The rows start ordered by name, so ABADIA PREVIDÊNCIA is first.
    EXPECT_EQ(colunaDaGrade(g, 1).first(), QStringLiteral("ABADIA PREVIDÊNCIA"));
    // Positioned on the entity of the client record (the one with its CNPJ).
    EXPECT_EQ(f.escolhida()->empresa, QStringLiteral("1"));
    EXPECT_EQ(f.escolhida()->nome, QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO"));

    // One key, one jump: "S" then "A" lands on the first name with "A".
    g->setFocus();
    QTest::keyClick(g, Qt::Key_S);
    EXPECT_EQ(f.escolhida()->nome, QStringLiteral("SAÚDE FUNDO"));
    QTest::keyClick(g, Qt::Key_A);
    EXPECT_EQ(f.escolhida()->nome, QStringLiteral("ABADIA PREVIDÊNCIA"));
    QTest::keyClick(g, Qt::Key_C);
    EXPECT_EQ(f.escolhida()->nome, QStringLiteral("CÂMARA MUNICIPAL"));

    // The rows come by name: a click on its title turns them; on the code, by code.
    QHeaderView* h = g->horizontalHeader();
    // Clicking the name title reverses the name order and moves the current row to 0.
    emit h->sectionClicked(1);
    EXPECT_EQ(colunaDaGrade(g, 1).first(), QStringLiteral("SERVIÇO AUTÔNOMO DE ÁGUA"));
    EXPECT_EQ(g->currentIndex().row(), 0);
    // Clicking the code title orders the codes numerically: 12 comes after 6, not after 1.
    emit h->sectionClicked(0);
    EXPECT_EQ(colunaDaGrade(g, 0), QStringList({"1", "2", "3", "4", "5", "6", "12"}));

    // Enter confirms with the current row.
    g->setCurrentIndex(g->model()->index(2, 1));
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    EXPECT_EQ(f.escolhida()->empresa, QStringLiteral("3"));

    // Asked for an entity, it starts there.
    TFrmLocalizaEmpresa f2(*dm);
    // carrega with a code starts the dialog on that entity.
    ASSERT_TRUE(f2.carrega(QStringLiteral("5")));
    EXPECT_EQ(f2.escolhida()->nome, QStringLiteral("SAÚDE FUNDO"));
}

TEST_F(Pesquisas, GenericSearchFiltersInMemoryByTheColumnOfTheSelectedCell)
{
    TFrmPesquisa f(*dm, QStringLiteral("Pesquisar Entidades"), QStringLiteral("select EMPRESA, NOME from TABEMPRESA order by EMPRESA"));
    f.show();   // the query opens with the dialog
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("LbTitulo"))->text(), QStringLiteral("Pesquisar Entidades"));
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("LbDica"))->text(),
              QStringLiteral("Digite abaixo para Filtrar... (Para pesquisar outras colunas basta clicar na coluna desejada e digitar)"));
    // The grid holds 7 rows: entities 1 to 6 and 12.
    EXPECT_EQ(f.linhasVisiveis(), 7);
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("LbPesquisando"))->text(), QStringLiteral("Pesquisando por Código"));
    // The titles are captions, not the query's column names.
    QStringList titulos;
    for (int c = 0; c < f.grade()->model()->columnCount(); ++c)
        titulos << f.grade()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, QStringList({"Código", "Nome"}));

    QLineEdit* filtro = f.caixaFiltro();
    // The code column is an integer: digits only, matched exactly.
    QTest::keyClicks(filtro, QStringLiteral("12"));
    EXPECT_EQ(f.linhasVisiveis(), 1);
    // Typing "a" makes the filter "12a". It is refused with one box and the filter stays "12".
    QTest::keyClicks(filtro, QStringLiteral("a"));
    ASSERT_EQ(dlg.mensagens.size(), 1u);
    EXPECT_EQ(dlg.mensagens[0].m.text,
              QStringLiteral("A Pesquisa por Código aceita somente números! Clique na coluna que deseja pesquisar !"));
    EXPECT_EQ(f.filtroAtual(), QStringLiteral("12"));   // the previous filter stays
    EXPECT_EQ(f.linhasVisiveis(), 1);
    // clear() does not emit textEdited, and Backspace in an empty box changes nothing, so the
    // signal is sent by hand to reset the filter.
    filtro->clear();
    QTest::keyClick(filtro, Qt::Key_Backspace);
    emit filtro->textEdited(QString());
    EXPECT_EQ(f.linhasVisiveis(), 7);

    // Another column: a click on a cell of it; the text is looked for anywhere, any case.
    f.grade()->setCurrentIndex(f.grade()->model()->index(0, 1));
    EXPECT_EQ(f.colunaFiltro(), QStringLiteral("NOME"));
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("LbPesquisando"))->text(), QStringLiteral("Pesquisando por Nome"));
    struct Caso {
        const char* texto;
        int linhas;
    } casos[] = {{"água", 2}, {"MUNICIPAL", 2}, {"d'á", 1}, {"'", 1}, {"%", 0}, {"zzz", 0}, {"", 7}};
    for (const Caso& c : casos) {
        // setText does not emit textEdited, so the signal is sent by hand to filter as typing
        // would.
        filtro->setText(QString::fromUtf8(c.texto));
        emit filtro->textEdited(filtro->text());
        EXPECT_EQ(f.linhasVisiveis(), c.linhas) << c.texto;
    }
    filtro->setText(QStringLiteral("câmara"));
    emit filtro->textEdited(filtro->text());
    f.grade()->setCurrentIndex(f.grade()->model()->index(0, 1));
    const auto r = f.resultado();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->value(QStringLiteral("EMPRESA")), QStringLiteral("3"));
    EXPECT_EQ(r->value(QStringLiteral("NOME")), QStringLiteral("CÂMARA MUNICIPAL"));
    // Only the box from the code-column refusal was ever raised.
    EXPECT_EQ(dlg.mensagens.size(), 1u);
}

// ---------------------------------------------------------------- form utilities

TEST(Traducoes, QuestionsAnswerSimOrNaoWithOrWithoutQtsOwnFile)
{
    // The first case points to Qt's own translation folder and the second to a folder that does
    // not exist.
    struct Caso {
        QString pasta;
        bool arquivoDoQt;
    } casos[] = {{pastaTraducoesQt(), true}, {QStringLiteral("/pasta/que/nao/existe"), false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pasta.toStdString());
        // instalaTraducoes reports whether Qt's own file was loaded. Sim and Não appear either
        // way.
        EXPECT_EQ(instalaTraducoes(c.pasta), c.arquivoDoQt);
        const std::unique_ptr<QMessageBox> box =
            caixaPergunta(nullptr, QStringLiteral("Atenção"), QStringLiteral("Deseja Finalizar o Módulo TCE/MG?"));
        EXPECT_EQ(box->button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Sim"));
        EXPECT_EQ(box->button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Não"));
        // The question's default button is No.
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        // The folder picker and the print preview speak Portuguese with Qt's file.
        if (c.arquivoDoQt) {
            // A translated string differs from its English source only when Qt's file is loaded.
            EXPECT_NE(QCoreApplication::translate("QPrintPreviewDialog", "Fit width"), QStringLiteral("Fit width"));
            box->show();
            test::salvaCaptura(box.get(), QStringLiteral("dialogo_pergunta"));
            const std::unique_ptr<QFileDialog> pasta = caixaPasta(nullptr, QDir::tempPath());
            pasta->resize(760, 460);
            pasta->show();
            QStringList textos;
            for (const QLabel* l : pasta->findChildren<QLabel*>())
                textos << l->text();
            for (const QPushButton* b : pasta->findChildren<QPushButton*>())
                textos << b->text();
            // None of the folder picker's English captions may remain.
            EXPECT_FALSE(textos.contains(QStringLiteral("Look in:")) || textos.contains(QStringLiteral("&Choose")) ||
                         textos.contains(QStringLiteral("Cancel")))
                << textos.join(QLatin1Char('|')).toStdString();
            test::salvaCaptura(pasta.get(), QStringLiteral("dialogo_pasta"));
        }
    }
    // Qt's translations are installed again, so later tests in the same process find them.
    instalaTraducoes(pastaTraducoesQt());
}

TEST(Utilitarios, OrdenaGradeStartsAscendingThenAlternates)
{
    QStandardItemModel m(0, 2);
    // The codes are stored in the display role as integers, so the sort is numeric. The rows are
    // inserted as 3, 1, 2.
    for (const auto& [a, b] : std::vector<std::pair<int, const char*>>{{3, "C"}, {1, "A"}, {2, "B"}}) {
        auto* i = new QStandardItem;
        i->setData(a, Qt::DisplayRole);
        m.appendRow({i, new QStandardItem(QString::fromLatin1(b))});
    }
    QSortFilterProxyModel p;
    p.setSourceModel(&m);
    QTableView v;
    v.setModel(&p);
    auto primeiro = [&](int c) { return p.index(0, c).data().toString(); };
    // The first call on a column sorts ascending and each further call reverses it: 1, then 3,
    // then 1. Moving to another column starts ascending again, puts the current row at 0 and moves
    // the sort indicator to that column.
    OrdenaGrade(&v, 0);
    EXPECT_EQ(primeiro(0), QStringLiteral("1"));
    OrdenaGrade(&v, 0);
    EXPECT_EQ(primeiro(0), QStringLiteral("3"));
    OrdenaGrade(&v, 0);
    EXPECT_EQ(primeiro(0), QStringLiteral("1"));
    OrdenaGrade(&v, 1);
    EXPECT_EQ(primeiro(1), QStringLiteral("A"));
    EXPECT_EQ(v.currentIndex().row(), 0);
    EXPECT_EQ(v.horizontalHeader()->sortIndicatorSection(), 1);

    // A grid whose rows come ordered by a column turns them on the first click.
    QTableView v2;
    QSortFilterProxyModel p2;
    p2.setSourceModel(&m);
    v2.setModel(&p2);
    // The property marks rows that already come ascending by column 1, so the first call on that
    // column sorts descending and "C" comes first.
    v2.setProperty("colunaOrdenada", 1);
    OrdenaGrade(&v2, 1);
    EXPECT_EQ(p2.index(0, 1).data().toString(), QStringLiteral("C"));
}

TEST(Utilitarios, BloqueiaAndLiberaCamposFollowTheTagsAndButtonNames)
{
    QWidget form;
    auto* l = new QVBoxLayout(&form);
    // Names the widget, sets its "tag" property only when the tag is not zero, and adds it to the
    // form's layout.
    auto add = [&](QWidget* w, const char* nome, int tag = 0) {
        w->setObjectName(QString::fromLatin1(nome));
        if (tag)
            w->setProperty("tag", tag);
        l->addWidget(w);
        return w;
    };
    auto* edit = static_cast<QLineEdit*>(add(new QLineEdit(QStringLiteral("texto")), "edit"));
    auto* memo = static_cast<QPlainTextEdit*>(add(new QPlainTextEdit(QStringLiteral("memo")), "memo"));
    auto* memo99 = static_cast<QPlainTextEdit*>(add(new QPlainTextEdit(QStringLiteral("fica")), "memo99", 99));
    auto* combo = static_cast<QComboBox*>(add(new QComboBox, "combo"));
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    combo->setCurrentIndex(1);
    auto* spin = add(new QSpinBox, "spin");
    auto* data = add(new QDateEdit, "data");
    auto* check = add(new QCheckBox, "check");
    auto* tool = add(new QToolButton, "tool");
    auto* ok = add(new QPushButton, "BtnOk");
    auto* cancel = add(new QPushButton, "BtnCancel");
    auto* ok2 = add(new QPushButton, "BtnOK", 2);
    auto* novo = add(new QPushButton, "BtnNovo");
    auto* novo2 = add(new QPushButton, "BtnNovo2", 2);
    auto* grade = add(new QTableView, "grade");
    auto* grade2 = add(new QTableView, "grade2", 2);
    auto* grade55 = add(new QTableView, "grade55", 55);
    auto* grade77 = add(new QTableView, "grade77", 77);
    const QColor botao = QApplication::palette().color(QPalette::Button);

    // Each entry holds the expected enabled state after BloqueiaCampos (navegando) and after
    // LiberaCampos (editando). Inputs, the tool button, BtnOk, BtnCancel, BtnNovo2 and grade2 are
    // off while browsing and on while editing. BtnOK, BtnNovo, grade and grade55 go the other way.
    struct Estado {
        QWidget* w;
        bool navegando, editando;
    } estados[] = {
        {edit, false, true},  {combo, false, true}, {spin, false, true},  {data, false, true},   {check, false, true},
        {tool, false, true},  {ok, false, true},    {cancel, false, true}, {ok2, true, false},   {novo, true, false},
        {novo2, false, true}, {grade, true, false}, {grade2, false, true}, {grade55, true, false},
    };
    // Blocking empties the line edit and the untagged memo and clears the combo to -1. The memo
    // tagged 99 keeps its text. The grids are painted by tag: the untagged one light, while tags 2
    // and 55 get the button colour.
    BloqueiaCampos(&form);
    for (const Estado& e : estados)
        EXPECT_EQ(e.w->isEnabled(), e.navegando) << e.w->objectName().toStdString();
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    EXPECT_EQ(memo99->toPlainText(), QStringLiteral("fica"));
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(edit->palette().color(QPalette::Base), kCorBloqueado);
    EXPECT_EQ(grade->palette().color(QPalette::Base), kCorGradeClara);
    EXPECT_EQ(grade2->palette().color(QPalette::Base), botao);
    EXPECT_EQ(grade55->palette().color(QPalette::Base), botao);
    const bool grade77Antes = grade77->isEnabled();

    // The text typed here shows that freeing the fields clears the line edit again. Its colour
    // returns to the palette's normal base.
    edit->setText(QStringLiteral("x"));
    LiberaCampos(&form);
    for (const Estado& e : estados)
        EXPECT_EQ(e.w->isEnabled(), e.editando) << e.w->objectName().toStdString();
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(edit->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(grade2->palette().color(QPalette::Base), kCorGradeClara);
    EXPECT_EQ(grade->palette().color(QPalette::Base), botao);
    // Freeing the fields swaps the colours: grade2 and grade55 turn light and the untagged grid
    // takes the button colour.
    EXPECT_EQ(grade55->palette().color(QPalette::Base), kCorGradeClara);
    EXPECT_EQ(grade77->isEnabled(), grade77Antes);   // left alone while editing
    EXPECT_EQ(memo99->toPlainText(), QStringLiteral("fica"));
}

TEST(Utilitarios, TheFocusedInputIsPaintedPaleGreenAndGetsItsColourBack)
{
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* a = new QLineEdit;
    auto* b = new QComboBox;
    b->setEditable(true);
    auto* c = new QPushButton(QStringLiteral("botão"));
    l->addWidget(a);
    l->addWidget(b);
    l->addWidget(c);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The button takes focus first, so the line edit's unfocused colour can be read.
    c->setFocus();
    const QColor normal = a->palette().color(QPalette::Base);
    EXPECT_NE(normal, kCorFoco);
    // Each input is painted kCorFoco only while it holds focus and gets back its normal colour
    // when focus moves on.
    a->setFocus();
    EXPECT_EQ(a->palette().color(QPalette::Base), kCorFoco);
    b->setFocus();
    EXPECT_EQ(a->palette().color(QPalette::Base), normal);
    EXPECT_EQ(b->palette().color(QPalette::Base), kCorFoco);
    c->setFocus();
    EXPECT_EQ(b->palette().color(QPalette::Base), normal);
    // The push button is not painted when it receives focus.
    EXPECT_NE(c->palette().color(QPalette::Button), kCorFoco);
}

} // namespace
