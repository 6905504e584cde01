#pragma once
// "Configurações da Entidade": the data the court asks of each accounting
// entity (TABEMPRESA) and the municipality's population (CADCLI), in seven
// pages over a grid of the entities; the pages show the grid's current row.

#include "registries/cadastro.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace sicom {

class TabelaConsulta;
struct GrupoPessoa;

class TFrmEntidade : public QWidget {
    Q_OBJECT
public:
    explicit TFrmEntidade(TDM& dm, QWidget* parent = nullptr);

    // Reads the entities and the client record and shows the first entity in
    // browsing state; false, after the error box, when the database fails.
    bool carrega();

    // The box or list of a column of TABEMPRESA (or "HABITANTES").
    QWidget* controle(const QString& coluna) const;
    Cadastro& cadastro() { return *cad_; }

public slots:
    void BtnAlterarClick();
    void BtnConfirmaClick();
    // "Fechar" closes the screen; "Cancelar" discards the edits.
    void BtnFecharClick();

public:
    QTabWidget* PageControl = nullptr;
    QTableView* GridEntidades = nullptr;
    QLineEdit* EdHabitantes = nullptr;
    QComboBox* CbContemplaMG = nullptr;
    QPushButton* BtnAlterar = nullptr;
    QPushButton* BtnConfirma = nullptr;
    QPushButton* BtnFechar = nullptr;

private:
    QWidget* montaPaginaEntidade();
    QWidget* montaPaginaPessoa(const GrupoPessoa& g);
    QLineEdit* caixa(const QString& coluna, QWidget* pai);
    QComboBox* listaEstados(const QString& coluna, QWidget* pai);
    void mostraEntidade(int linha);
    int linhaAtual() const;
    bool leDados();

    TDM& dm_;
    Campos campos_;      // TABEMPRESA
    Campos populacao_;   // CADCLI.HABITANTES
    Cadastro* cad_ = nullptr;
    TabelaConsulta* entidades_ = nullptr;
    TabelaConsulta* cliente_ = nullptr;
};

} // namespace sicom
