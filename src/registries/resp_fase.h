#pragma once
// "Responsáveis pelas Fases da Licitação": the person (a natural person of
// DESFOR) responsible for each phase of the procurement processes of an
// entity over a period (TCEMG_RESPFASELIC).

#include "registries/cadastro_grade.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace sicom {

class TFrmRespFaseLic : public QWidget, public BotoesCadastro {
    Q_OBJECT
public:
    explicit TFrmRespFaseLic(TDM& dm, QWidget* parent = nullptr);

    // Reads the rows and waits in browsing state; false after the error box.
    bool carrega();

    GradeRegistros& grade() { return *grade_; }
    Cadastro& cadastro() { return *cad_; }

public slots:
    void BtnIncluirClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    void BtnConfirmarClick();
    // "Cancelar" closes the screen.
    void BtnFecharClick();

public:
    QLineEdit* EdEmpresa = nullptr;
    QLabel* LbNomeEmpresa = nullptr;
    QComboBox* CbFase = nullptr;
    QLineEdit* EdCodif = nullptr;
    QLabel* LbNome = nullptr;
    QLineEdit* EdDtIni = nullptr;
    QLineEdit* EdDtFim = nullptr;

private:
    void EdEmpresaExit();
    void EdCodifExit();
    // The name of the entity or of the person of the boxes; empty when not found.
    QString nomeEmpresa();
    QString nomePessoa();
    Valores antigos(int linha) const;
    // A period of the same entity, phase and person that meets the one on
    // screen (the row being changed left out).
    bool periodoOcupado(const QDate& inicio, const QDate& fim, bool& falhou);

    TDM& dm_;
    Campos campos_;
    Cadastro* cad_ = nullptr;
    GradeRegistros* grade_ = nullptr;
    CadastroEmGrade* fluxo_ = nullptr;
    EstruturaTabela estrutura_;
};

} // namespace sicom
