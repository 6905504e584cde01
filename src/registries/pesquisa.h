#pragma once
// The generic search: the rows of a query given by the caller, filtered in
// memory by the text typed over the column of the selected cell.

#include <QDialog>
#include <QMap>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace sicom {

class TDM;
class TabelaConsulta;
class FiltroPesquisa;

class TFrmPesquisa : public QDialog {
    Q_OBJECT
public:
    // `titulo` is the heading ("Pesquisar Pessoa"); the query opens when the
    // dialog is first shown (or with carrega()).
    TFrmPesquisa(TDM& dm, const QString& titulo, const QString& sql, QWidget* parent = nullptr);
    ~TFrmPesquisa() override;

    // Runs the query; false, after the error box, when it fails.
    bool carrega();

    // The current row by column name; nothing without one.
    std::optional<QMap<QString, QString>> resultado() const;

    // Shows the dialog and gives the chosen row.
    static std::optional<QMap<QString, QString>> pesquisa(TDM& dm, const QString& titulo, const QString& sql, QWidget* parent = nullptr);

    // The column the typed text filters (by name) and the filter in force.
    QString colunaFiltro() const;
    QString filtroAtual() const;
    int linhasVisiveis() const;

    QTableView* grade() const { return GridPesquisa; }
    QLineEdit* caixaFiltro() const { return EdFiltro; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void EdFiltroChange(const QString& texto);
    void defineColunaFiltro(int coluna);

    TDM& dm_;
    QString sql_;
    bool carregado_ = false;
    int coluna_ = 0;
    TabelaConsulta* tabela_ = nullptr;
    FiltroPesquisa* filtro_ = nullptr;
    QLabel* LbTitulo = nullptr;
    QLabel* LbDica = nullptr;
    QLabel* LbPesquisando = nullptr;
    QLineEdit* EdFiltro = nullptr;
    QTableView* GridPesquisa = nullptr;
    QPushButton* BtnConfirma = nullptr;
    QPushButton* BtnCancela = nullptr;
};

} // namespace sicom
