#pragma once
// "Previsão de Recursos Orçamentários ": the budget forecast of each
// procurement process (CADPRO_FICHA_PREVISTA): which expense record pays it
// and how much. Saving a forecast also makes that record the one of the
// process's planned items (CADPROLIC.FICHA).

#include "registries/cadastro_grade.h"

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace sicom {

class TFrmPrevisao : public QWidget, public BotoesCadastro {
    Q_OBJECT
public:
    explicit TFrmPrevisao(TDM& dm, QWidget* parent = nullptr);

    // Reads the forecasts and waits in browsing state; false after the error box.
    bool carrega();

    GradeRegistros& grade() { return *grade_; }
    Cadastro& cadastro() { return *cad_; }
    QWidget* controle(const QString& coluna) const { return campos_.caixa(coluna); }

public slots:
    void BtnIncluirClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    void BtnConfirmarClick();
    void BtnFecharClick();
    // Opens the expense-record look-up; its choice goes to the record box.
    void BtnConsultaFichaClick();

public:
    QLineEdit* EdProcLic = nullptr;
    QLineEdit* EdNumLic = nullptr;
    QLineEdit* EdFicha = nullptr;
    QToolButton* BtnConsultaFicha = nullptr;
    QLineEdit* EdValor = nullptr;

private:
    // The process of the box: its NUMLIC, nothing when no process has that number.
    std::optional<qint64> procuraProcesso(bool* falhou = nullptr);
    void EdProcLicExit();
    void EdFichaExit();
    Valores antigos(int linha) const;

    TDM& dm_;
    Campos campos_;
    Cadastro* cad_ = nullptr;
    GradeRegistros* grade_ = nullptr;
    CadastroEmGrade* fluxo_ = nullptr;
    EstruturaTabela estrutura_;
};

} // namespace sicom
