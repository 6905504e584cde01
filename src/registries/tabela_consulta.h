#pragma once
// The rows of a query held in memory for a grid: the text each cell shows
// (as the workstation would write it, amounts with all their places) and a
// typed value to sort by.

#include "data/fb.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>

#include <vector>

namespace sicom {

class TabelaConsulta : public QAbstractTableModel {
    Q_OBJECT
public:
    // The typed value of a cell (numbers as numbers, dates as dates).
    static constexpr int PapelValor = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    // Reads every row of the result; the column names are the query's aliases.
    void carrega(db::ResultSet& rs);
    // Titles shown instead of the column names, by column.
    void defineTitulos(const QStringList& titulos);

    const QStringList& colunas() const { return colunas_; }
    int coluna(const QString& nome) const;
    // A column whose values are all whole numbers (integer columns).
    bool colunaInteira(int coluna) const;
    QString texto(int linha, int coluna) const;

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

private:
    struct Celula {
        QString texto;
        QVariant valor;
    };
    QStringList colunas_;
    QStringList titulos_;
    std::vector<bool> inteira_;
    std::vector<std::vector<Celula>> linhas_;
};

// A read-only grid of look-up rows: whole rows selected one at a time,
// alternating colours, no row numbers, the last column stretched.
QTableView* criaGradeConsulta(const QString& nome, QAbstractItemModel* modelo, QWidget* pai);

} // namespace sicom
