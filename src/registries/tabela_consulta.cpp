/*
 * Loads a query result into memory as rows of cells and serves them to Qt views through the
 * table-model interface. Each cell holds a trimmed display text and a typed value. carrega
 * rebuilds everything inside one model reset. While it reads, it also works out, per column,
 * whether every non-null value was a whole number, which data uses to right-align. defineTitulos
 * changes only the header captions. criaGradeConsulta builds a read-only view that selects one
 * whole row at a time for such a model.
 */
#include "registries/tabela_consulta.h"

#include "app/utilitarios.h"

#include "format/decimal.h"
#include "format/helpers.h"

#include <QHeaderView>

namespace sicom {

// The ResultSet is read to its end. Because columns, rows and flags are all replaced between
// beginResetModel and endResetModel, attached views never see old and new rows mixed.
void TabelaConsulta::carrega(db::ResultSet& rs)
{
    beginResetModel();
    colunas_.clear();
    linhas_.clear();
    const int n = rs.columnCount();
    for (int c = 0; c < n; ++c)
        colunas_ << rs.columnName(c);
    // Every column starts out as whole-number. The first non-null value of any other kind or scale
    // clears it, and a column that stays all-null is cleared after the loop.
    inteira_.assign(size_t(n), true);
    // Records which columns had at least one non-null value, so that a column of nulls alone is
    // not reported as whole-number.
    std::vector<bool> algumValor(size_t(n), false);
    while (rs.next()) {
        std::vector<Celula> linha(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c) {
            const db::Value& v = rs[c];
            Celula& cel = linha[size_t(c)];
            cel.texto = v.toText();
            // Only trailing blanks are removed, for example the padding of fixed-width text.
            // Leading blanks stay.
            while (!cel.texto.isEmpty() && cel.texto.back() == QLatin1Char(' '))
                cel.texto.chop(1);
            switch (v.kind()) {
            // A null cell keeps an invalid QVariant as its value and leaves both column flags as
            // they were.
            case db::Value::Kind::Null:
                break;
            case db::Value::Kind::Number: {
                const db::Scaled s = v.toScaled();
                cel.valor = s.scale == 0 ? QVariant(qlonglong(s.value)) : QVariant(v.toDouble());
                // A scaled number marks the column as not whole even when the amount is round,
                // such as 750,00.
                if (s.scale != 0)
                    inteira_[size_t(c)] = false;
                // An amount shows all its places: 750,00.
                if (s.scale < 0)
                    cel.texto = FormataNumero(-s.scale, Decimal::fromFirebird(s.value, s.scale));
                algumValor[size_t(c)] = true;
                break;
            }
            case db::Value::Kind::Double:
                cel.valor = v.toDouble();
                inteira_[size_t(c)] = false;
                algumValor[size_t(c)] = true;
                break;
            case db::Value::Kind::Date:
                cel.valor = v.toDate();
                inteira_[size_t(c)] = false;
                algumValor[size_t(c)] = true;
                break;
            case db::Value::Kind::Timestamp:
            case db::Value::Kind::Time:
                cel.valor = v.toDateTime();
                inteira_[size_t(c)] = false;
                algumValor[size_t(c)] = true;
                break;
            // Any other kind keeps its text as the value, so it sorts as a string.
            default:
                cel.valor = cel.texto;
                inteira_[size_t(c)] = false;
                algumValor[size_t(c)] = true;
                break;
            }
        }
        linhas_.push_back(std::move(linha));
    }
    // A column where every cell was null is not reported as whole-number.
    for (int c = 0; c < n; ++c)
        if (!algumValor[size_t(c)])
            inteira_[size_t(c)] = false;
    endResetModel();
}

// Only the header is announced as changed; rows are untouched. A list shorter than the columns, or
// an empty title, falls back to the column name in headerData.
void TabelaConsulta::defineTitulos(const QStringList& titulos)
{
    titulos_ = titulos;
    // With no columns loaded, the range would run from 0 to -1, so no signal is emitted.
    if (!colunas_.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(colunas_.size()) - 1);
}

// Linear, case-insensitive search. With duplicate aliases the first one wins, and -1 is returned
// when the name is absent.
int TabelaConsulta::coluna(const QString& nome) const
{
    for (qsizetype i = 0; i < colunas_.size(); ++i)
        if (colunas_[i].compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

bool TabelaConsulta::colunaInteira(int coluna) const
{
    // Out-of-range columns answer false instead of indexing the vector.
    return coluna >= 0 && size_t(coluna) < inteira_.size() && inteira_[size_t(coluna)];
}

QString TabelaConsulta::texto(int linha, int coluna) const
{
    // Out-of-range positions give an empty string, so callers may probe without checking the
    // bounds first.
    if (linha < 0 || size_t(linha) >= linhas_.size() || coluna < 0 || coluna >= colunas_.size())
        return {};
    return linhas_[size_t(linha)][size_t(coluna)].texto;
}

int TabelaConsulta::rowCount(const QModelIndex& pai) const
{
    // A flat table: a valid parent has no child rows or columns.
    return pai.isValid() ? 0 : int(linhas_.size());
}

int TabelaConsulta::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : int(colunas_.size());
}

QVariant TabelaConsulta::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || size_t(indice.row()) >= linhas_.size() || indice.column() >= colunas_.size())
        return {};
    const Celula& c = linhas_[size_t(indice.row())][size_t(indice.column())];
    switch (papel) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return c.texto;
    case PapelValor:
        return c.valor;
    case Qt::TextAlignmentRole: {
        // Cells are right-aligned when their own value is numeric or when their column is
        // whole-number, so the null cells of an integer column line up with its numbers.
        const bool numero = c.valor.typeId() == QMetaType::LongLong || c.valor.typeId() == QMetaType::Double;
        return colunaInteira(indice.column()) || numero ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    }
    default:
        return {};
    }
}

QVariant TabelaConsulta::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < colunas_.size())
        return secao < titulos_.size() && !titulos_[secao].isEmpty() ? titulos_[secao] : colunas_[secao];
    // Vertical headers and other roles go to the base class.
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

// The view is parented to pai; the model is only attached to it, not given to it.
QTableView* criaGradeConsulta(const QString& nome, QAbstractItemModel* modelo, QWidget* pai)
{
    auto* grade = new QTableView(pai);
    grade->setObjectName(nome);
    grade->setModel(modelo);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setAlternatingRowColors(true);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setStretchLastSection(true);
    // Enter on a row does what its double click does.
    EnterComoDuploClique(grade);
    ColunasNaLargura(grade);
    return grade;
}

} // namespace sicom
