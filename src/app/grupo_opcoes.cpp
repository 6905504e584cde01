/*
 * Builds a column of radio buttons held in an exclusive QButtonGroup whose ids are the list
 * indices, and makes the whole column a single focus stop. The buttons refuse focus, so this
 * widget takes the keys itself and paints one focus frame around the chosen option, or around the
 * first when none is chosen. A choice made by a click, a key or setCurrentRow reaches
 * currentRowChanged through the group's idToggled signal. Choosing none is emitted directly, as
 * -1.
 */
#include "app/grupo_opcoes.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

namespace sicom {

GrupoOpcoes::GrupoOpcoes(const QStringList& opcoes, QWidget* parent) : QWidget(parent), grupo_(new QButtonGroup(this))
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(3);
    for (qsizetype i = 0; i < opcoes.size(); ++i) {
        auto* b = new QRadioButton(opcoes[i], this);
        b->setObjectName(QStringLiteral("Opcao%1").arg(i));
        // The options take no focus of their own: a click gives it to the group.
        b->setFocusPolicy(Qt::NoFocus);
        // The id equals the index, so checkedId() in currentRow() is also the row number, and it
        // is -1 when nothing is checked.
        grupo_->addButton(b, int(i));
        botoes_ << b;
        l->addWidget(b);
    }
    setFocusPolicy(Qt::StrongFocus);
    // idToggled also fires for the button that is turned off. Only the one turned on repaints,
    // which moves the focus frame, and emits its id.
    connect(grupo_, &QButtonGroup::idToggled, this, [this](int id, bool marcado) {
        if (marcado) {
            update();
            emit currentRowChanged(id);
        }
    });
}

int GrupoOpcoes::count() const
{
    return int(botoes_.size());
}

QString GrupoOpcoes::texto(int indice) const
{
    return indice >= 0 && indice < botoes_.size() ? botoes_[indice]->text() : QString();
}

int GrupoOpcoes::currentRow() const
{
    return grupo_->checkedId();
}

QRadioButton* GrupoOpcoes::botao(int indice) const
{
    return indice >= 0 && indice < botoes_.size() ? botoes_[indice] : nullptr;
}

void GrupoOpcoes::setCurrentRow(int indice)
{
    // Choosing the row already chosen emits nothing, and a repeated -1 stops here as well. An
    // out-of-range index other than -1 still runs the clearing below and emits -1 again.
    if (indice == currentRow())
        return;
    if (QRadioButton* b = botao(indice)) {
        b->setChecked(true);
        return;
    }
    // None: an exclusive group keeps one checked, so it lets go for a moment.
    grupo_->setExclusive(false);
    for (QRadioButton* b : botoes_)
        b->setChecked(false);
    grupo_->setExclusive(true);
    update();
    // With exclusivity off, unchecking sends only idToggled(false), which the lambda ignores, so
    // the -1 has to be emitted here.
    emit currentRowChanged(-1);
}

void GrupoOpcoes::keyPressEvent(QKeyEvent* e)
{
    const int atual = currentRow();
    int novo = atual;
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        // With none chosen, Up/Left picks the last option and Down/Right the first. Otherwise
        // moves stop at the ends: Up on row 0 gives 0 again, which setCurrentRow ignores. With no
        // options at all, count()-1 is -1, and that matches the current -1.
        novo = atual < 0 ? count() - 1 : std::max(0, atual - 1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        novo = atual < 0 ? 0 : std::min(count() - 1, atual + 1);
        break;
    case Qt::Key_Home:
        novo = 0;
        break;
    case Qt::Key_End:
        novo = count() - 1;
        break;
    case Qt::Key_Space:
        // Space chooses the first option when none is chosen and leaves a chosen one as it is.
        novo = atual < 0 ? 0 : atual;
        break;
    default:
        QWidget::keyPressEvent(e);
        return;
    }
    setCurrentRow(novo);
    // Each handled key is accepted even when nothing changed, so it does not propagate to the
    // parent.
    e->accept();
}

void GrupoOpcoes::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    if (!hasFocus())
        return;
    // The focus frame goes around the chosen option, or the first.
    const QRadioButton* b = botao(currentRow());
    if (!b)
        b = botao(0);
    if (!b)
        return;
    QPainter p(this);
    QStyleOptionFocusRect o;
    o.initFrom(this);
    // The button's geometry is already in this widget's coordinates because the buttons are its
    // children. The frame sits one pixel outside it.
    o.rect = b->geometry().adjusted(-1, -1, 1, 1);
    o.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
}

void GrupoOpcoes::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    // Repaints so the focus frame, which is drawn only while the widget has focus, appears or
    // disappears.
    update();
}

void GrupoOpcoes::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    update();
}

} // namespace sicom
