#pragma once
// A group of mutually exclusive options, one under the other, that may also
// have none chosen. The group is one stop of the keyboard's Tab order: the
// arrow keys move the choice inside it, and Tab leaves it for the next
// control. Giving it the focus does not choose anything.

#include <QWidget>

class QButtonGroup;
class QRadioButton;

namespace sicom {

class GrupoOpcoes : public QWidget {
    Q_OBJECT
public:
    explicit GrupoOpcoes(const QStringList& opcoes, QWidget* parent = nullptr);

    int count() const;
    QString texto(int indice) const;
    // The chosen option, -1 for none.
    int currentRow() const;
    // Chooses an option; -1 (or any index outside the list) chooses none.
    void setCurrentRow(int indice);
    QRadioButton* botao(int indice) const;

signals:
    void currentRowChanged(int indice);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QButtonGroup* grupo_;
    QList<QRadioButton*> botoes_;
};

} // namespace sicom
