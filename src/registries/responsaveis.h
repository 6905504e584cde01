#pragma once
// "Cadastro de Responsáveis": the people responsible for each entity
// (RESPONSAVEIS), one row at a time on the first page and the list on
// " Visualizar ". On first use the table is filled from the person fields of
// the entities.

#include "registries/cadastro.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSortFilterProxyModel;
class QTabWidget;
class QTableView;
class QToolButton;

namespace sicom {

class TabelaConsulta;

class TFrmCadResponsavel : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCadResponsavel(TDM& dm, QWidget* parent = nullptr);

    // Copies the entities' person fields when the table is empty, lists the
    // rows and waits in browsing state. False when the database fails (after
    // the error box).
    bool carrega();

    QWidget* controle(const QString& coluna) const { return campos_.caixa(coluna); }
    Cadastro& cadastro() { return *cad_; }
    // The list as shown (after a search or a sort).
    int linhasDaLista() const;
    QString textoDaLista(int linha, const QString& coluna) const;

    enum Pagina { PaginaDados = 0, PaginaLista = 1 };

public slots:
    void BtnInserirClick();
    void BtnAlterarClick();
    void BtnOkClick();
    void BtnExcluirClick();
    void BtnCancelClick();
    void BtnPesquisarClick();
    void BtnPrimeiroClick() { navega(Primeiro); }
    void BtnAnteriorClick() { navega(Anterior); }
    void BtnProximoClick() { navega(Proximo); }
    void BtnUltimoClick() { navega(Ultimo); }

public:
    QTabWidget* PageControl = nullptr;
    QLineEdit* EdEmpresa = nullptr;
    QToolButton* BtnPesquisaEmpresa = nullptr;
    QLabel* LbNomeEmpresa = nullptr;
    QLineEdit* EdCodigo = nullptr;
    QLineEdit* EdNome = nullptr;
    QLineEdit* EdCpf = nullptr;
    QComboBox* CbTipoRelat = nullptr;
    QLineEdit* EdCrc = nullptr;
    QComboBox* CbUfCrc = nullptr;
    QPushButton* BtnPrimeiro = nullptr;
    QPushButton* BtnAnterior = nullptr;
    QPushButton* BtnProximo = nullptr;
    QPushButton* BtnUltimo = nullptr;
    QPushButton* BtnInserir = nullptr;
    QPushButton* BtnAlterar = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnExcluir = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnVoltar = nullptr;
    QLineEdit* EdPesquisa = nullptr;
    QRadioButton* RbCodigo = nullptr;
    QRadioButton* RbDescricao = nullptr;
    QPushButton* BtnPesquisar = nullptr;
    QTableView* GridLista = nullptr;
    QLabel* LbContagem = nullptr;

protected:
    // Escape while editing cancels the edits instead of closing.
    void reject() override;

private:
    enum Destino { Primeiro, Anterior, Proximo, Ultimo };
    QWidget* montaPaginaDados();
    QWidget* montaPaginaLista();
    QLineEdit* caixa(const QString& coluna, QWidget* pai);
    QComboBox* lista(const QString& coluna, const QStringList& itens, QWidget* pai);
    bool carregaLista();
    // Opens the row of the list's current line; false without one.
    bool abreSelecionado();
    bool abreRegistro(qint64 empresa, qint64 codigo);
    void mostraNomeEmpresa();
    void EdEmpresaExit();
    void atualizaCrc();
    void navega(Destino d);

    TDM& dm_;
    Campos campos_;
    Cadastro* cad_ = nullptr;
    TabelaConsulta* lista_ = nullptr;
    QSortFilterProxyModel* ordemLista_ = nullptr;
    TabelaConsulta* registro_ = nullptr;
    bool listaCarregada_ = false;
    bool inserindo_ = false;
    std::optional<qint64> codigoAtual_;   // the row on the first page
    QString condicao_;                    // the search in force
    db::Params parametros_;
};

} // namespace sicom
