#include "app/modelo_log.h"

#include "app/imagens.h"
#include "engine/motor.h"

namespace sicom {

void ModeloLog::limpa()
{
    beginResetModel();
    entradas_.clear();
    endResetModel();
}

void ModeloLog::acrescenta(const std::vector<LogEntry>& entradas)
{
    if (entradas.empty())
        return;
    const int primeira = int(entradas_.size());
    beginInsertRows({}, primeira, primeira + int(entradas.size()) - 1);
    entradas_.insert(entradas_.end(), entradas.begin(), entradas.end());
    endInsertRows();
}

int ModeloLog::rowCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : int(entradas_.size());
}

int ModeloLog::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : NumColunas;
}

QVariant ModeloLog::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || size_t(indice.row()) >= entradas_.size())
        return {};
    const LogEntry& e = entradas_[size_t(indice.row())];
    const int c = indice.column();
    auto texto = [&]() -> QString {
        switch (c) {
        case ColMsg: return e.STATUS;
        case ColArquivo: return e.ARQUIVO;
        case ColCampo: return e.TIPOARQUIVO;
        case ColDescricao: return e.DESCRICAO;
        case ColResolver: return e.RESOLVER;
        case ColLinha: return QString::number(e.REGISTRO);
        case ColData: return e.DATA.toString(QStringLiteral("dd/MM/yyyy"));
        case ColHora: return e.HORA.toString(QStringLiteral("hh:mm:ss"));
        default: return {};
        }
    };
    switch (papel) {
    case Qt::DisplayRole:
        // The status is drawn as its icon; long texts show their first line.
        if (c == ColMsg)
            return {};
        return texto().section(QLatin1Char('\n'), 0, 0);
    case Qt::DecorationRole:
        if (c == ColMsg)
            return TDMImg::imagemStatus(e.STATUS == kStatusErro ? LinhaArquivo::Erros : LinhaArquivo::Advertencia);
        return {};
    case Qt::ToolTipRole:
        return c == ColMsg ? e.STATUS : QVariant();
    case PapelTexto:
        return texto();
    case PapelOrdem:
        switch (c) {
        case ColLinha: return e.REGISTRO;
        case ColData: return e.DATA;
        case ColHora: return e.HORA;
        default: return texto();
        }
    case Qt::TextAlignmentRole:
        if (c == ColLinha)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (c == ColMsg)
            return int(Qt::AlignCenter);
        return {};
    default:
        return {};
    }
}

QVariant ModeloLog::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    switch (secao) {
    case ColMsg: return QStringLiteral("MSG");
    case ColArquivo: return QStringLiteral("Arquivo");
    case ColCampo: return QStringLiteral("Campo");
    case ColDescricao: return QStringLiteral("Descrição do Erro / Advertência");
    case ColResolver: return QStringLiteral("Como Resolver");
    case ColLinha: return QStringLiteral("N.º da Linha");
    case ColData: return QStringLiteral("Data de Geração");
    case ColHora: return QStringLiteral("Hora");
    default: return {};
    }
}

FiltroLog::FiltroLog(QObject* pai) : QSortFilterProxyModel(pai)
{
    setSortRole(ModeloLog::PapelOrdem);
}

void FiltroLog::defineFiltro(FiltroStatus status, const QString& arquivo)
{
    status_ = status;
    arquivo_ = arquivo;
    invalidateFilter();
}

bool FiltroLog::filterAcceptsRow(int linha, const QModelIndex& pai) const
{
    if (pai.isValid())
        return false;
    const auto* m = static_cast<const ModeloLog*>(sourceModel());
    return passaFiltro(m->entrada(linha), status_, arquivo_);
}

} // namespace sicom
