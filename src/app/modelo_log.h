#pragma once
// The entries of the validation log for the grid of the log tab, and the
// status and file filters over them.

#include "engine/log_erros.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <vector>

namespace sicom {

class ModeloLog : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna { ColMsg, ColArquivo, ColCampo, ColDescricao, ColResolver, ColLinha, ColData, ColHora, NumColunas };
    // The typed value of a cell, to sort by; and its whole text, for the cell viewer.
    static constexpr int PapelOrdem = Qt::UserRole + 1;
    static constexpr int PapelTexto = Qt::UserRole + 2;

    using QAbstractTableModel::QAbstractTableModel;

    void limpa();
    void acrescenta(const std::vector<LogEntry>& entradas);
    const std::vector<LogEntry>& entradas() const { return entradas_; }
    const LogEntry& entrada(int linha) const { return entradas_[size_t(linha)]; }

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

private:
    std::vector<LogEntry> entradas_;
};

// The grid's rows: the status filter ("Erros", "Advertências", both, or the
// empty item) and the file filter ("TODOS" or one file), both applied at once.
class FiltroLog : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit FiltroLog(QObject* pai = nullptr);
    void defineFiltro(FiltroStatus status, const QString& arquivo);
    FiltroStatus status() const { return status_; }
    const QString& arquivo() const { return arquivo_; }
protected:
    bool filterAcceptsRow(int linha, const QModelIndex& pai) const override;
private:
    FiltroStatus status_ = kFiltroStatusInicial;
    QString arquivo_ = kArquivoTodos;
};

// One kind of problem of the log: the entries of one file with the same
// status, field and way to resolve, in the order they first appear.
struct GrupoLog {
    QString status, arquivo, campo, descricao, resolver;   // of the first entry
    int quantidade = 0;
    int primeiraLinha = 0;   // the line of the first entry
};
std::vector<GrupoLog> agrupaLog(const std::vector<LogEntry>& entradas);

// The summary of the log: one row per GrupoLog.
class ModeloResumoLog : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna { ColMsg, ColArquivo, ColCampo, ColDescricao, ColQuantidade, ColLinha, ColResolver, NumColunas };
    using QAbstractTableModel::QAbstractTableModel;

    void define(std::vector<GrupoLog> grupos);
    const std::vector<GrupoLog>& grupos() const { return grupos_; }
    // The summary as an HTML table, to print.
    QString html(const QString& titulo) const;

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

private:
    std::vector<GrupoLog> grupos_;
};

// The counter of the log tab for what the filters show: the run's label
// (`rotuloExecucao`) while every error shows; otherwise the entries shown
// named by their kind, out of the run's: "1 de 2 Erros", "1 Advertência",
// "0 de 3 Advertências", "2 de 2 Erros; 1 Advertência".
QString contadorLog(const std::vector<LogEntry>& entradas, FiltroStatus status, const QString& arquivo,
                    const QString& rotuloExecucao);

} // namespace sicom
