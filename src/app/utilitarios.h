#pragma once
// Form utilities shared by every screen (the program's version,
// VersaoPrograma, comes from format/helpers.h): sorting a grid by a click on
// its column title, the browsing and editing states of a
// registry form, and the colour of the input control that has the focus.

#include "format/helpers.h"

#include <QColor>
#include <QLayout>
#include <QObject>
#include <QString>

#include <memory>

class QAbstractItemView;
class QScrollArea;
class QSettings;
class QTabWidget;
class QWidget;

namespace sicom {

// Sorts the grid by the clicked column: ascending on the first click of a
// column, then alternating; a click on another column starts ascending again.
// A grid whose rows already come ordered by that column (the view's property
// "colunaOrdenada" holds the column) starts descending instead. The current
// row becomes the first. The view's model must be sortable (a proxy model).
void OrdenaGrade(QAbstractItemView* grade, int coluna);

// Keeps the grid's columns inside its width: when the window narrows (large
// scaling, small screens) the wider columns give up width (their texts
// elided) down to a floor, so the last column stays in sight; columns already
// narrower than the grid are left as they are.
void ColunasNaLargura(QAbstractItemView* grade);

// Enter (or Return) on a row of the grid does what a double click does: the
// view emits doubleClicked for its current index. A cell being edited keeps
// Enter for its editor.
void EnterComoDuploClique(QAbstractItemView* grade);

// The preferences of the user at this workstation: sizes and positions of
// the windows, column widths, splitter positions, the log's filters. The
// choices of a run stay in TCEMGPARAM.ini.
std::unique_ptr<QSettings> PreferenciasUsuario();

// Gives a window the size the user left it at (per user, by its object
// name), else `inicial`; either bounded to the screen's free area, so that a
// window never opens larger than the screen at large scaling. The size is
// kept when the window is hidden or closed.
void LembraTamanho(QWidget* janela, const QSize& inicial);

// A page that scrolls when the window is shorter or narrower than its
// fields: `pagina` inside a frameless scroll area that takes no focus (the
// focused field is scrolled into view).
QScrollArea* PaginaRolavel(QWidget* pagina);

// Lays widgets out in rows, left to right, starting a new row when the width
// runs out (a legend under a list that must shrink with the window).
class LayoutFluxo : public QLayout {
public:
    explicit LayoutFluxo(QWidget* pai = nullptr, int espaco = 6);
    ~LayoutFluxo() override;
    void addItem(QLayoutItem* item) override;
    int count() const override { return int(itens_.size()); }
    QLayoutItem* itemAt(int i) const override;
    QLayoutItem* takeAt(int i) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largura) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& r) override;
private:
    int dispoe(const QRect& r, bool aplica) const;
    QList<QLayoutItem*> itens_;
    int espaco_;
};

// The first control of a screen (or page) that Tab reaches: visible, enabled
// and taking the focus; nullptr without one.
QWidget* PrimeiroCampo(QWidget* tela);

// Ctrl+Tab and Ctrl+PgDn go to the next tab, Ctrl+Shift+Tab and Ctrl+PgUp to
// the previous one, from anywhere inside the tab widget; hidden and disabled
// tabs are skipped.
void TrocaAbasPorTeclado(QTabWidget* abas);

// The look of a control that does not take input, and of a grid in either state.
inline const QColor kCorBloqueado(232, 232, 232);
inline const QColor kCorGradeClara(239, 239, 230);

// Puts a registry form in browsing state: input controls disabled and greyed
// (edits and memos emptied, combo boxes unselected), check boxes and tool
// buttons disabled, "BTNOK"/"BTNCANCEL" disabled and other push buttons
// enabled (the reverse for a tag of 2), grids enabled (tag 2: disabled).
// The "tag" of a control is its integer property "tag"; a memo with tag 99 is
// left alone, and so is a grid with tag 77 when editing.
void BloqueiaCampos(QWidget* form);
// Puts a registry form in editing state: the reverse of BloqueiaCampos, edits
// and memos emptied.
void LiberaCampos(QWidget* form);

// The pale green of the input control that has the focus.
inline const QColor kCorFoco(192, 220, 192);

// Installed once on the application: paints the focused line edit, combo
// box, spin box or text box in kCorFoco and gives it back its own colours
// when it loses the focus.
class CorDeFoco : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    static void instala();
protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
};

} // namespace sicom
