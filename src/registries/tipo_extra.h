#pragma once
// The extra-budget types (TIPO_EXTRA): type, subtype and breakdown of the
// court, and the link of an extra-budget record (EXTRA.COD_TIPOEXTRA) to one
// of them.
//
//  - TFrmCadTipoExtra, "Cadastro de Tipo, Sub Tipo e Desdobramento de Ficha
//    Extra-Orçamentária": the registry of the types; in linking mode a double
//    click on a type links it to the chosen record.
//  - TFrmLocSubTipo: finds a type by its descriptions.
//  - TFrmExtraConfig, "Configuração do Tipo de Lançamento da Ficha Extra
//    Orçamentária": the records of an entity with their types; a double click
//    opens the registry to link the record.

#include "registries/cadastro_grade.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace sicom {

// The breakdown rule of the court: the message of a type, subtype and
// breakdown that break it, nothing when they keep it.
std::optional<QString> desdobramentoRecusado(int tipo, int subTipo, int desdobramento);
// The description the court gives to a fixed subtype ("INSS" for 01/001), or nothing.
std::optional<QString> descricaoAutomatica(int tipo, int subTipo);

class TFrmCadTipoExtra : public QDialog, public BotoesCadastro {
    Q_OBJECT
public:
    explicit TFrmCadTipoExtra(TDM& dm, QWidget* parent = nullptr);

    // Linking mode for the extra-budget record `extra` of entity `empresa`.
    void vincula(qint64 empresa, qint64 extra);
    bool vinculando() const { return vinculando_; }

    // Reads the types and waits in browsing state; false after the error box.
    bool carrega();

    GradeRegistros& grade() { return *grade_; }
    Cadastro& cadastro() { return *cad_; }

public slots:
    void BtnIncluirClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    void BtnConfirmarClick();
    void BtnFecharClick();
    void BtnLocalizarClick();
    void BtnAdicionarAlterarClick();

public:
    QLabel* LbVinculo = nullptr;
    QLabel* LbDica = nullptr;
    QWidget* PnEntrada = nullptr;
    QComboBox* CbTipo = nullptr;
    QLineEdit* EdCodigo = nullptr;
    QLineEdit* EdSubTipo = nullptr;
    QLineEdit* EdDesdobramento = nullptr;
    QLineEdit* EdDescrSubTipo = nullptr;
    QLineEdit* EdDescrDesdobra = nullptr;
    QLineEdit* EdCodigoTce = nullptr;
    QPushButton* BtnLocalizar = nullptr;
    QPushButton* BtnAdicionarAlterar = nullptr;

protected:
    // Escape while editing cancels the edit instead of closing.
    void reject() override;

private:
    void defineModo(bool vinculando);
    void duploClique(int linha);
    void vinculaTipo(int linha);
    void CbTipoExit();
    void EdSubTipoExit();
    void EdDescrSubTipoExit();
    void EdDesdobramentoExit();
    // The next number of a column among the types (1 when there is none).
    std::optional<qint64> proximo(const QString& sql, const db::Params& params);

    TDM& dm_;
    Campos campos_;
    Cadastro* cad_ = nullptr;
    GradeRegistros* grade_ = nullptr;
    CadastroEmGrade* fluxo_ = nullptr;
    bool vinculando_ = false;
    qint64 empresa_ = 0;
    qint64 extra_ = 0;
};

class TFrmLocSubTipo : public QDialog {
    Q_OBJECT
public:
    explicit TFrmLocSubTipo(TDM& dm, QWidget* parent = nullptr);
    // Lists the types for the text of the search box; false after the error box.
    bool carrega();
    // The type of the current row.
    std::optional<qint64> escolhido() const;
    GradeRegistros& grade() { return *grade_; }

    QLineEdit* EdPesquisa = nullptr;
    QPushButton* BtnConfirmar = nullptr;
    QPushButton* BtnCancelar = nullptr;

private:
    void confirma();

    TDM& dm_;
    GradeRegistros* grade_ = nullptr;
};

class TFrmExtraConfig : public QDialog {
    Q_OBJECT
public:
    explicit TFrmExtraConfig(TDM& dm, QWidget* parent = nullptr);
    // Lists the entities and the records of the one chosen; false after the error box.
    bool carrega();
    GradeRegistros& grade() { return *grade_; }

    QComboBox* CbEntidade = nullptr;
    QLabel* LbDescricao = nullptr;
    QPushButton* BtnAdicionarAlterar = nullptr;
    QPushButton* BtnFechar = nullptr;

private:
    bool listaRegistros(const QMap<QString, QString>& posicao = {});
    // Opens the registry, linking the record of the row or (linha -1) to keep the types.
    void abreRegistro(int linha);

    TDM& dm_;
    GradeRegistros* grade_ = nullptr;
    QList<qint64> entidades_;
};

} // namespace sicom
