/*
 * Helpers shared by the program's windows: Enter on a grid acting as a double click, a first-field
 * finder, window sizes kept in the user's INI preferences, a scrolling page wrapper, a wrapping
 * flow layout, columns squeezed to a grid's width, click-to-sort, the browse and edit states of a
 * form, and an application-wide focus colour. Most state lives on the widgets as dynamic
 * properties: "ordenacaoColuna" and "ordenacaoOrdem" for sorting, and kCorGuardada, which the
 * focus colour filter and defineCorFundo both use. Because of that property, a colour set while a
 * field has focus is the one restored when focus leaves. Call CorDeFoco::instala after the
 * QApplication exists, and LembraTamanho after the window has its objectName.
 */
#include "app/utilitarios.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

namespace sicom {

// ---------------------------------------------------------------- keyboard

namespace {

// Turns Return or Enter on a grid into the grid's doubleClicked signal for the current index, so
// the keyboard opens a row the same way the mouse does.
class FiltroEnterGrade : public QObject {
public:
    using QObject::QObject;
protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (evento->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(evento);
        auto* grade = qobject_cast<QAbstractItemView*>(alvo);
        // Masking out KeypadModifier lets keypad Enter through like Return. Shift, Ctrl or Alt
        // with Enter returns false, so the grid gets the key unchanged.
        if (!grade || (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) ||
            (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        const QModelIndex atual = grade->currentIndex();
        if (!atual.isValid() || grade->indexWidget(atual))   // an open editor keeps its Enter
            return false;
        // Returning true consumes the key, so the grid's own handling of Enter never sees it.
        emit grade->doubleClicked(atual);
        return true;
    }
};

} // namespace

// Walks the focus chain from the widget after tela until it comes back round. It takes the first
// descendant that is visible relative to tela, enabled, reachable by Tab, without a focus proxy
// and not a tab bar. Because visibility is checked against tela, this also works on a page that is
// not on screen yet. Gives null for a null tela or when nothing qualifies.
QWidget* PrimeiroCampo(QWidget* tela)
{
    if (!tela)
        return nullptr;
    for (QWidget* w = tela->nextInFocusChain(); w && w != tela; w = w->nextInFocusChain())
        if (tela->isAncestorOf(w) && w->isVisibleTo(tela) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy() && !qobject_cast<QTabBar*>(w))
            return w;
    return nullptr;
}

std::unique_ptr<QSettings> PreferenciasUsuario()
{
    // Each call builds a new QSettings object; all of them read and write the same user-scope INI
    // store, because they share the organisation and application names.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("SICOM-MG"),
                                       QStringLiteral("sicomgen-gui"));
}

// ---------------------------------------------------------------- sizes and layouts

namespace {

// Keeps the size of its window in the user's preferences when it is hidden.
class GuardaTamanho : public QObject {
public:
    using QObject::QObject;
protected:
    // Saves on Hide or Close, but not while maximised or full screen, so the kept size is always a
    // normal window size. Returns false, so the event still reaches the window.
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (evento->type() == QEvent::Hide || evento->type() == QEvent::Close) {
            auto* janela = static_cast<QWidget*>(alvo);
            if (!janela->isMaximized() && !janela->isFullScreen())
                PreferenciasUsuario()->setValue(chave(janela), janela->size());
        }
        return false;
    }
public:
    // The key comes from objectName, so windows with the same or an empty name share one entry.
    static QString chave(const QWidget* janela) { return QStringLiteral("Janelas/%1/tamanho").arg(janela->objectName()); }
};

} // namespace

// Uses the saved size, or inicial when none is saved or the saved one is invalid. The size is
// limited to the free screen area and then raised to the minimum size. Example: saved 1900x1200
// with 1920x1040 free gives 1900x1000. Each call installs another filter, parented to the window.
void LembraTamanho(QWidget* janela, const QSize& inicial)
{
    QSize tamanho = PreferenciasUsuario()->value(GuardaTamanho::chave(janela), inicial).toSize();
    if (!tamanho.isValid())
        tamanho = inicial;
    QScreen* tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    if (tela) {
        // What the window frame leaves of the free area.
        const QSize livre = tela->availableGeometry().size() - QSize(16, 40);
        tamanho = tamanho.boundedTo(livre);
    }
    janela->resize(tamanho.expandedTo(janela->minimumSize()));
    janela->installEventFilter(new GuardaTamanho(janela));
}

// The scroll area becomes the page's parent, and the returned area has no parent until the caller
// places it. It resizes the page to its width, and takes no focus, so Tab goes straight to the
// fields.
QScrollArea* PaginaRolavel(QWidget* pagina)
{
    auto* rolagem = new QScrollArea;
    rolagem->setObjectName(pagina->objectName().isEmpty() ? QStringLiteral("Rolagem") : QStringLiteral("Rolagem") + pagina->objectName());
    rolagem->setWidget(pagina);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setFocusPolicy(Qt::NoFocus);
    return rolagem;
}

// espaco is the horizontal gap between items; rows are separated by half of it.
LayoutFluxo::LayoutFluxo(QWidget* pai, int espaco) : QLayout(pai), espaco_(espaco)
{
    setContentsMargins(0, 0, 0, 0);
}

LayoutFluxo::~LayoutFluxo()
{
    // takeAt removes the item it returns, so the loop ends when the list is empty; the layout owns
    // and deletes every item.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void LayoutFluxo::addItem(QLayoutItem* item)
{
    itens_.append(item);
}

QLayoutItem* LayoutFluxo::itemAt(int i) const
{
    return i >= 0 && i < itens_.size() ? itens_.at(i) : nullptr;
}

QLayoutItem* LayoutFluxo::takeAt(int i)
{
    return i >= 0 && i < itens_.size() ? itens_.takeAt(i) : nullptr;
}

int LayoutFluxo::heightForWidth(int largura) const
{
    // Measures with the same routine that places items, without moving anything.
    return dispoe(QRect(0, 0, largura, 0), false);
}

// The hint is all items on one row. Example: three items 50 wide with a gap of 6 give a width of
// 162, and the height is the tallest item.
QSize LayoutFluxo::sizeHint() const
{
    int largura = 0, altura = 0;
    for (const QLayoutItem* item : itens_) {
        largura += item->sizeHint().width() + (largura ? espaco_ : 0);
        altura = std::max(altura, item->sizeHint().height());
    }
    return {largura, altura};
}

// The minimum is only the widest and tallest single item, so the layout can shrink down to one
// item per row.
QSize LayoutFluxo::minimumSize() const
{
    QSize s;
    for (const QLayoutItem* item : itens_)
        s = s.expandedTo(item->minimumSize());
    return s;
}

void LayoutFluxo::setGeometry(const QRect& r)
{
    QLayout::setGeometry(r);
    dispoe(r, true);
}

// Places items by their size hints, left to right, and starts a new row when the next item would
// pass the right edge. The first item of a row is never moved down, so an item wider than r gets a
// row of its own. r.right()+1 is the edge because QRect's right is x+width-1. Example: width 100,
// two items 60x20 and gap 6: the second wraps to y=23, and the result is 43.
int LayoutFluxo::dispoe(const QRect& r, bool aplica) const
{
    int x = r.x(), y = r.y(), alturaLinha = 0;
    for (QLayoutItem* item : itens_) {
        const QSize s = item->sizeHint();
        if (x > r.x() && x + s.width() > r.right() + 1) {
            x = r.x();
            y += alturaLinha + espaco_ / 2;
            alturaLinha = 0;
        }
        if (aplica)
            item->setGeometry(QRect(QPoint(x, y), s));
        x += s.width() + espaco_;
        alturaLinha = std::max(alturaLinha, s.height());
    }
    return y + alturaLinha - r.y();
}

void EnterComoDuploClique(QAbstractItemView* grade)
{
    // The filter is parented to the grid and watches the view itself, which receives its key
    // presses.
    grade->installEventFilter(new FiltroEnterGrade(grade));
}

void TrocaAbasPorTeclado(QTabWidget* abas)
{
    // Tries at most n-1 other tabs in the given direction, skipping hidden and disabled ones; if
    // none qualifies, the current tab stays. The double modulo wraps negative steps: with 4 tabs,
    // -1 from tab 0 gives ((0-1)%4+4)%4 = 3.
    auto passo = [abas](int sentido) {
        const int n = abas->count();
        for (int i = 1; i < n; ++i) {
            const int j = ((abas->currentIndex() + sentido * i) % n + n) % n;
            if (abas->isTabVisible(j) && abas->isTabEnabled(j)) {
                abas->setCurrentIndex(j);
                if (QWidget* primeiro = PrimeiroCampo(abas->widget(j)))
                    primeiro->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    };
    // Both Backtab and Shift+Tab are listed with Ctrl+Shift, so either form the key arrives in
    // matches.
    const std::pair<QKeySequence, int> teclas[] = {{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                                   {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                                   {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                                                   {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
                                                   {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}};
    for (const auto& [tecla, sentido] : teclas) {
        auto* atalho = new QShortcut(tecla, abas);
        // These shortcuts fire only while focus is inside this tab widget, so several tab widgets
        // in one window do not compete for them.
        atalho->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(atalho, &QShortcut::activated, abas, [passo, s = sentido] { passo(s); });
    }
}

// ---------------------------------------------------------------- sorting

namespace {

// Tables and trees are the only views with a header; for any other view, column fitting and the
// sort indicator are skipped.
QHeaderView* cabecalho(QAbstractItemView* grade)
{
    if (auto* t = qobject_cast<QTableView*>(grade))
        return t->horizontalHeader();
    if (auto* t = qobject_cast<QTreeView*>(grade))
        return t->header();
    return nullptr;
}

} // namespace

namespace {

// Only ever narrows columns, and only when the visible ones together are wider than the viewport.
// No column goes below piso, which is at least 40. The cut is capped by what the columns have
// above that floor.
void encaixaColunas(QAbstractItemView* grade)
{
    QHeaderView* cab = cabecalho(grade);
    if (!cab || !grade->isVisible())
        return;
    const int piso = std::max(cab->minimumSectionSize(), 40);
    QList<int> visiveis;
    int total = 0, acima = 0;
    for (int i = 0; i < cab->count(); ++i) {
        if (cab->isSectionHidden(i))
            continue;
        visiveis << i;
        total += cab->sectionSize(i);
        acima += std::max(0, cab->sectionSize(i) - piso);
    }
    const int corte = std::min(total - grade->viewport()->width(), acima);
    if (corte <= 0)
        return;
    // Each column gives in proportion to what it has above the floor.
    int feito = 0;
    for (int i : visiveis) {
        const int sobra = std::max(0, cab->sectionSize(i) - piso);
        // Each share rounds up, and the min with corte-feito stops the total exactly at corte.
        // qint64 keeps the product from overflowing; acima is above zero whenever corte is.
        // Example: viewport 300, two columns of 200, floor 40: cut 100, each gives
        // ceil(160*100/320)=50.
        const int parte = std::min(corte - feito, int((qint64(sobra) * corte + acima - 1) / acima));
        if (parte > 0) {
            cab->resizeSection(i, cab->sectionSize(i) - parte);
            feito += parte;
        }
    }
}

class FiltroColunas : public QObject {
public:
    using QObject::QObject;
protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        // Installed on the viewport but parented to the grid, so parent() is the view whose
        // columns are fitted. The event is passed on either way.
        if (evento->type() == QEvent::Resize || evento->type() == QEvent::Show)
            encaixaColunas(static_cast<QAbstractItemView*>(parent()));
        return QObject::eventFilter(alvo, evento);
    }
};

} // namespace

void ColunasNaLargura(QAbstractItemView* grade)
{
    // Text is elided at the right because narrowed columns cut it.
    grade->setTextElideMode(Qt::ElideRight);
    grade->viewport()->installEventFilter(new FiltroColunas(grade));
    if (QHeaderView* cab = cabecalho(grade))
        QObject::connect(cab, &QHeaderView::sectionCountChanged, grade,
                         [grade] { QMetaObject::invokeMethod(grade, [grade] { encaixaColunas(grade); }, Qt::QueuedConnection); });
}

// The first click on a column sorts ascending, and a repeated click on it toggles the order.
// Before any click, a "colunaOrdenada" property that names the column makes the first click
// descending. Afterwards the current row goes to the top row, keeping the current column, and the
// view scrolls up.
void OrdenaGrade(QAbstractItemView* grade, int coluna)
{
    QAbstractItemModel* modelo = grade ? grade->model() : nullptr;
    if (!modelo || coluna < 0 || coluna >= modelo->columnCount())
        return;
    // The state lives on the grid: the column and order of the last click.
    const QVariant anterior = grade->property("ordenacaoColuna");
    Qt::SortOrder ordem = Qt::AscendingOrder;
    if (anterior.isValid()) {
        // Clicking a different column always starts ascending again.
        if (anterior.toInt() == coluna)
            ordem = Qt::SortOrder(grade->property("ordenacaoOrdem").toInt()) == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                                                 : Qt::AscendingOrder;
    } else {
        const QVariant natural = grade->property("colunaOrdenada");
        if (natural.isValid() && natural.toInt() == coluna)
            ordem = Qt::DescendingOrder;
    }
    grade->setProperty("ordenacaoColuna", coluna);
    grade->setProperty("ordenacaoOrdem", int(ordem));
    modelo->sort(coluna, ordem);
    if (QHeaderView* h = cabecalho(grade)) {
        h->setSortIndicatorShown(true);
        // Blocked so that moving the indicator emits no sortIndicatorChanged.
        const QSignalBlocker bloqueio(h);
        h->setSortIndicator(coluna, ordem);
    }
    if (modelo->rowCount() > 0) {
        const int colunaAtual = grade->currentIndex().isValid() ? grade->currentIndex().column() : coluna;
        grade->setCurrentIndex(modelo->index(0, colunaAtual));
        grade->scrollToTop();
    }
}

// ---------------------------------------------------------------- browsing and editing

namespace {

int tag(const QWidget* w)
{
    // An unset "tag" property reads as 0.
    return w->property("tag").toInt();
}

// The controls that are parts of another (the line edit of a combo box, the
// list of its pop-up, the editors of a grid) follow their owner.
bool parteDeOutro(const QWidget* w, const QWidget* form)
{
    for (const QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

// A non-editable combo box paints its background with the Button role; every other control uses
// Base.
QPalette::ColorRole papelFundo(const QWidget* w)
{
    if (auto* c = qobject_cast<const QComboBox*>(w); c && !c->isEditable())
        return QPalette::Button;
    return QPalette::Base;
}

// Dynamic property holding a control's colour from before focus; it is valid only while the focus
// colour is shown.
const char* const kCorGuardada = "sicomCorAntesDoFoco";

// The background of a control; while it shows the focus colour, the colour
// it gets back afterwards.
void defineCorFundo(QWidget* w, const QColor& cor)
{
    // While the field is focused, the new colour is stored for FocusOut to restore, instead of
    // covering the focus colour.
    if (w->property(kCorGuardada).isValid()) {
        w->setProperty(kCorGuardada, cor);
        return;
    }
    QPalette p = w->palette();
    p.setColor(papelFundo(w), cor);
    w->setPalette(p);
}

QColor corJanela(const QWidget* w)
{
    return QApplication::palette(w).color(QPalette::Base);
}

QColor corBotao(const QWidget* w)
{
    return QApplication::palette(w).color(QPalette::Button);
}

// Tags change the rules: 99 keeps memo text, 2 inverts buttons and grids, 77 leaves a grid alone
// while editing, and 55 swaps which state gives a grid the light colour. Memos are only cleared,
// never disabled. Line edits are cleared in both states. Combo boxes lose their selection only
// when fields are blocked.
void defineEstado(QWidget* form, bool editando)
{
    if (!form)
        return;
    const QList<QWidget*> filhos = form->findChildren<QWidget*>();
    for (QWidget* w : filhos) {
        if (parteDeOutro(w, form))
            continue;
        const int t = tag(w);
        if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            if (t != 99)
                memo->clear();
        } else if (auto* memo2 = qobject_cast<QTextEdit*>(w)) {
            if (t != 99)
                memo2->clear();
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->setEnabled(editando);
            edit->clear();
            defineCorFundo(edit, editando ? corJanela(edit) : kCorBloqueado);
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            spin->setEnabled(editando);
            defineCorFundo(spin, editando ? corJanela(spin) : kCorBloqueado);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            combo->setEnabled(editando);
            if (!editando)
                combo->setCurrentIndex(-1);
            defineCorFundo(combo, editando ? corJanela(combo) : kCorBloqueado);
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QToolButton*>(w)) {
            w->setEnabled(editando);
        } else if (auto* botao = qobject_cast<QPushButton*>(w)) {
            const QString nome = botao->objectName().toUpper();
            // The name test ignores case, because the name is upper-cased before comparing.
            const bool okCancel = nome == QLatin1String("BTNOK") || nome == QLatin1String("BTNCANCEL");
            // OK and Cancel take input only while editing; the others only while browsing.
            bool habilitado = okCancel ? editando : !editando;
            if (t == 2)
                habilitado = !habilitado;
            botao->setEnabled(habilitado);
        } else if (auto* grade = qobject_cast<QAbstractItemView*>(w)) {
            if (editando && t == 77)
                continue;
            bool habilitada;
            QColor cor;
            if (t == 2) {
                habilitada = editando;
                cor = editando ? kCorGradeClara : corBotao(grade);
            } else {
                habilitada = !editando;
                // Example: while browsing, an untagged grid is light and a tag-55 grid takes the
                // button colour; while editing it is the reverse.
                const bool clara = editando ? t == 55 : t != 55;
                cor = clara ? kCorGradeClara : corBotao(grade);
            }
            grade->setEnabled(habilitada);
            QPalette p = grade->palette();
            p.setColor(QPalette::Base, cor);
            grade->setPalette(p);
        }
    }
}

} // namespace

void BloqueiaCampos(QWidget* form)
{
    defineEstado(form, false);
}

void LiberaCampos(QWidget* form)
{
    defineEstado(form, true);
}

// ---------------------------------------------------------------- focus colour

void CorDeFoco::instala()
{
    // The static pointer limits this to one filter per process, which qApp owns; nothing happens
    // before the application exists.
    static CorDeFoco* filtro = nullptr;
    if (filtro || !qApp)
        return;
    filtro = new CorDeFoco(qApp);
    qApp->installEventFilter(filtro);
}

namespace {

bool recebeCorDeFoco(const QWidget* w)
{
    // Line edits inside a combo or spin box are skipped, because their owner gets the colour;
    // read-only fields are skipped too.
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return !e->isReadOnly() && !qobject_cast<const QComboBox*>(w->parentWidget()) &&
               !qobject_cast<const QAbstractSpinBox*>(w->parentWidget());
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w))
        return !t->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return !t->isReadOnly();
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

} // namespace

bool CorDeFoco::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() != QEvent::FocusIn && evento->type() != QEvent::FocusOut)
        return false;
    auto* w = qobject_cast<QWidget*>(alvo);
    if (!w || !recebeCorDeFoco(w))
        return false;
    const QPalette::ColorRole papel = papelFundo(w);
    if (evento->type() == QEvent::FocusIn) {
        // A second FocusIn without a FocusOut keeps the colour saved first, so the focus colour is
        // never saved as the one to restore.
        if (w->property(kCorGuardada).isValid())
            return false;
        QPalette p = w->palette();
        w->setProperty(kCorGuardada, p.color(papel));
        p.setColor(papel, kCorFoco);
        w->setPalette(p);
    } else {
        const QVariant guardada = w->property(kCorGuardada);
        if (!guardada.isValid())
            return false;
        w->setProperty(kCorGuardada, QVariant());
        QPalette p = w->palette();
        p.setColor(papel, guardada.value<QColor>());
        w->setPalette(p);
    }
    // Focus events always continue to the widget; the filter only repaints.
    return false;
}

} // namespace sicom
