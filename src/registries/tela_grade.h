#pragma once
// A registry kept in a grid: the rows of one query, a few columns edited in
// place, "&OK" writes every pending change by key in one transaction and
// "&Cancelar" closes. The bank accounts and the suppliers are such screens;
// a new one is a DefinicaoGrade (see registries/grades.cpp).

#include "registries/cadastro.h"
#include "registries/tabela_consulta.h"

#include <QMap>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

class QLabel;
class QPushButton;
class QSortFilterProxyModel;

namespace sicom {

class TDM;

// The rows of a query with in-place edits kept apart until they are written.
class GradeEditavel : public TabelaConsulta {
    Q_OBJECT
public:
    using TabelaConsulta::TabelaConsulta;

    // The column can be edited; `soDigitos` lets only digits in.
    void defineEditavel(const QString& coluna, const ColunaBanco& banco, bool soDigitos = false);
    bool editavel(int coluna) const;
    bool soDigitos(int coluna) const;
    const ColunaBanco* banco(int coluna) const;

    // Reads the rows again; the pending edits are dropped.
    void abre(db::ResultSet& rs);

    // The rows changed and not written yet.
    int pendentes() const { return int(alteracoes_.size()); }
    // Writes the changed columns of every changed row: one UPDATE per row,
    // addressed by the key columns' values as read (RegistroNaoGravado when
    // the row is not there any more).
    void grava(db::Transaction& tx, const QString& tabela, const QStringList& chave) const;

    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    // Takes the text of an edited cell; false for a column that is not
    // editable or a text that is not of the column's kind.
    bool setData(const QModelIndex& indice, const QVariant& valor, int papel = Qt::EditRole) override;

private:
    struct Editavel {
        ColunaBanco banco;
        bool soDigitos = false;
    };
    QMap<int, Editavel> editaveis_;
    QMap<int, QMap<int, QString>> alteracoes_;   // row -> column -> text
};

// The cell editor of a GradeEditavel: a box limited to the column's width,
// digits only where asked, a DD/MM/YYYY mask on dates; a date that does
// not exist is refused with a message and the cell keeps its value.
class EditorGrade : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override;
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override;
};

// A grid that can write the cell being edited before a save.
class GradeCadastro : public QTableView {
public:
    using QTableView::QTableView;
    // Commits the open editor, if any.
    void confirmaEdicao();
};

struct DefinicaoGrade {
    struct Coluna {
        QString nome;            // column of the query
        QString titulo;          // title shown
        bool editavel = false;
        bool soDigitos = false;
    };
    QString objeto;              // object name of the screen
    QString titulo;              // caption and heading
    QString dica;                // line above the grid (empty: none)
    QString sql;                 // the one query of the grid
    QString tabela;              // table the changes are written to
    QStringList chave;           // its key columns (read by the query)
    std::vector<Coluna> colunas; // shown in this order; the other columns are hidden
    bool ordenaPorTitulo = false;   // a click on a title sorts the grid
};

class TelaGrade : public QWidget {
    Q_OBJECT
public:
    TelaGrade(TDM& dm, DefinicaoGrade definicao, QWidget* parent = nullptr);

    // Runs the query; false, after the error box, when it fails.
    bool carrega();

    GradeEditavel& modelo() { return *modelo_; }
    // The source row of a key value (the first key column), or -1.
    int linhaDaChave(const QString& valor) const;
    // The index shown for a source row and a column name.
    QModelIndex indice(int linha, const QString& coluna) const;

public slots:
    // Writes every pending change in one transaction and says so.
    void BtnOkClick();
    // Closes the screen; pending changes are never dropped without the question.
    void BtnCancelarClick();

protected:
    // With pending changes: "Sim" writes them (the screen stays when that
    // fails), "Não" drops them, "Cancelar" keeps the screen open.
    void closeEvent(QCloseEvent* e) override;

private:
    // BtnOkClick's write; false after the error box.
    bool grava();

public:
    QLabel* LbTitulo = nullptr;
    QLabel* LbDica = nullptr;
    GradeCadastro* Grade = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancelar = nullptr;

private:
    TDM& dm_;
    DefinicaoGrade def_;
    GradeEditavel* modelo_ = nullptr;
    QSortFilterProxyModel* ordem_ = nullptr;
};

} // namespace sicom
