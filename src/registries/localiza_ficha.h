#pragma once
// "Localizar...": finds an expense record ("ficha") of DESDIS by its number,
// extra-budget record, entity or fund and by its kind (budget, special
// credit, carried-over expense, other extra-budget records), showing where
// it is spent, its classification, its balance and its credit kind.

#include <QDialog>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sicom {

class TDM;
class GradeRegistros;

class TFrmLocalizaFicha : public QDialog {
    Q_OBJECT
public:
    explicit TFrmLocalizaFicha(TDM& dm, QWidget* parent = nullptr);

    // Lists the records of the filters and kinds; false after the error box.
    bool pesquisa();
    // The record of the current row.
    std::optional<qint64> escolhida() const;
    GradeRegistros& grade() { return *grade_; }

    QLineEdit* EdFicha = nullptr;
    QLineEdit* EdFichaExtra = nullptr;
    QLineEdit* EdEmpresa = nullptr;
    QLineEdit* EdFundo = nullptr;
    QCheckBox* CkOrcamentaria = nullptr;
    QCheckBox* CkEspecial = nullptr;
    QCheckBox* CkRestos = nullptr;
    QCheckBox* CkOutras = nullptr;
    QPushButton* BtnPesquisar = nullptr;
    QPushButton* BtnConfirmar = nullptr;
    QPushButton* BtnCancelar = nullptr;

protected:
    // Enter on the grid confirms; in a filter box it searches.
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void confirma();

    TDM& dm_;
    GradeRegistros* grade_ = nullptr;
};

} // namespace sicom
