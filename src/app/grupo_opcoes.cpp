#include "app/grupo_opcoes.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QRadioButton>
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
        grupo_->addButton(b, int(i));
        botoes_ << b;
        l->addWidget(b);
    }
    setFocusPolicy(Qt::TabFocus);
    connect(grupo_, &QButtonGroup::idToggled, this, [this](int id, bool marcado) {
        if (marcado)
            emit currentRowChanged(id);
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
    emit currentRowChanged(-1);
}

void GrupoOpcoes::focusInEvent(QFocusEvent* e)
{
    // The focus goes on to the chosen option, or to the first; nothing is chosen.
    QWidget::focusInEvent(e);
    QRadioButton* alvo = botao(currentRow());
    if (!alvo)
        alvo = botao(0);
    if (alvo)
        alvo->setFocus(e->reason());
}

} // namespace sicom
