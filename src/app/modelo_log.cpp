/*
 * Presents the validation log in three forms. ModeloLog keeps every LogEntry in arrival order as a
 * table. FiltroLog is the proxy the grid shows, filtering by status and file and sorting by typed
 * values. ModeloResumoLog shows the groups that agrupaLog folds the entries into, and can also
 * render them as printable HTML. ModeloLog only grows through acrescenta and empties through
 * limpa, so the proxy follows through the standard insert and reset notifications. contadorLog
 * applies the same passaFiltro test the proxy uses, so its counts match the grid.
 */
#include "app/modelo_log.h"

#include "app/imagens.h"
#include "engine/motor.h"

#include <QHash>
#include <QLocale>

namespace sicom {

void ModeloLog::limpa()
{
    beginResetModel();
    entradas_.clear();
    endResetModel();
}

void ModeloLog::acrescenta(const std::vector<LogEntry>& entradas)
{
    // An empty batch returns early, since beginInsertRows would otherwise be given a last row
    // before its first.
    if (entradas.empty())
        return;
    const int primeira = int(entradas_.size());
    // New rows go after the existing ones: with 10 entries and a batch of 3, rows 10 to 12 are
    // announced before the vector grows, as the model protocol requires.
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
    // A row past the vector's end yields an empty value instead of reading outside it.
    if (!indice.isValid() || size_t(indice.row()) >= entradas_.size())
        return {};
    const LogEntry& e = entradas_[size_t(indice.row())];
    const int c = indice.column();
    // The full text of a cell, shared by the display, full-text and sort roles. Dates and times
    // become fixed dd/MM/yyyy and hh:mm:ss strings.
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
        // section keeps everything before the first newline; a text without a newline comes back
        // whole.
        return texto().section(QLatin1Char('\n'), 0, 0);
    case Qt::DecorationRole:
        // Any status other than the error status is shown with the warning icon.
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
    // Vertical headers and other roles fall back to the base class defaults.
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
    // Sorting goes through PapelOrdem rather than the display text, which is empty for the status
    // column and cut to one line elsewhere.
    setSortRole(ModeloLog::PapelOrdem);
}

void FiltroLog::defineFiltro(FiltroStatus status, const QString& arquivo)
{
    status_ = status;
    arquivo_ = arquivo;
    // Rebuilds the proxy's rows at once for the new pair of filters.
    invalidateFilter();
}

bool FiltroLog::filterAcceptsRow(int linha, const QModelIndex& pai) const
{
    // The log is a flat table, so a row with a parent is rejected.
    if (pai.isValid())
        return false;
    // The cast relies on the source model being a ModeloLog. linha is a source row, so entrada()
    // reads it directly.
    const auto* m = static_cast<const ModeloLog*>(sourceModel());
    return passaFiltro(m->entrada(linha), status_, arquivo_);
}

// ---------------------------------------------------------------- summary

std::vector<GrupoLog> agrupaLog(const std::vector<LogEntry>& entradas)
{
    std::vector<GrupoLog> grupos;
    QHash<QString, size_t> indices;
    for (const LogEntry& e : entradas) {
        // The key joins file, status, field and resolution with a U+0001 separator, so ("AB","C")
        // and ("A","BC") give different keys. The description is not part of the key, so entries
        // that differ only in description share one group.
        const QString chave = e.ARQUIVO + QChar(1) + e.STATUS + QChar(1) + e.TIPOARQUIVO + QChar(1) + e.RESOLVER;
        const auto it = indices.constFind(chave);
        if (it != indices.constEnd()) {
            // A repeated key only adds to the count. The group keeps the first entry's description
            // and line.
            ++grupos[*it].quantidade;
            continue;
        }
        // Maps the key to the group's position in the vector, which keeps the groups in order of
        // first appearance.
        indices.insert(chave, grupos.size());
        // Only the first line of the description is stored, and the count starts at 1.
        grupos.push_back({e.STATUS, e.ARQUIVO, e.TIPOARQUIVO, e.DESCRICAO.section(QLatin1Char('\n'), 0, 0), e.RESOLVER, 1, e.REGISTRO});
    }
    return grupos;
}

void ModeloResumoLog::define(std::vector<GrupoLog> grupos)
{
    beginResetModel();
    // Replaces all groups at once with a model reset.
    grupos_ = std::move(grupos);
    endResetModel();
}

int ModeloResumoLog::rowCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : int(grupos_.size());
}

int ModeloResumoLog::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : NumColunas;
}

namespace {

QString textoGrupo(const GrupoLog& g, int coluna)
{
    switch (coluna) {
    // Any status other than the error status is named a warning.
    case ModeloResumoLog::ColMsg: return g.status == kStatusErro ? QStringLiteral("Erro") : QStringLiteral("Advertência");
    case ModeloResumoLog::ColArquivo: return g.arquivo;
    case ModeloResumoLog::ColCampo: return g.campo;
    case ModeloResumoLog::ColDescricao: return g.descricao;
    // Counts use Brazilian digit grouping, so 1234 becomes "1.234".
    case ModeloResumoLog::ColQuantidade: return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(g.quantidade);
    case ModeloResumoLog::ColLinha: return QString::number(g.primeiraLinha);
    case ModeloResumoLog::ColResolver: return g.resolver;
    default: return {};
    }
}

} // namespace

QVariant ModeloResumoLog::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || size_t(indice.row()) >= grupos_.size())
        return {};
    const GrupoLog& g = grupos_[size_t(indice.row())];
    switch (papel) {
    case Qt::DisplayRole:
        // The cell shows the first line of its text; the tooltip below carries the whole text.
        return textoGrupo(g, indice.column()).section(QLatin1Char('\n'), 0, 0);
    case Qt::ToolTipRole:
        return textoGrupo(g, indice.column());
    case Qt::DecorationRole:
        if (indice.column() == ColMsg)
            return TDMImg::imagemStatus(g.status == kStatusErro ? LinhaArquivo::Erros : LinhaArquivo::Advertencia);
        return {};
    case Qt::TextAlignmentRole:
        if (indice.column() == ColQuantidade || indice.column() == ColLinha)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant ModeloResumoLog::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    switch (secao) {
    case ColMsg: return QStringLiteral("MSG");
    case ColArquivo: return QStringLiteral("Arquivo");
    case ColCampo: return QStringLiteral("Campo");
    case ColDescricao: return QStringLiteral("Problema (primeira ocorrência)");
    case ColQuantidade: return QStringLiteral("Ocorrências");
    case ColLinha: return QStringLiteral("Primeira Linha");
    case ColResolver: return QStringLiteral("Como Resolver");
    default: return {};
    }
}

QString ModeloResumoLog::html(const QString& titulo) const
{
    // The title and every cell are HTML-escaped, so characters such as "<" or "&" in log text
    // appear as text.
    QString h = QStringLiteral("<html><body><h3>") + titulo.toHtmlEscaped() +
                QStringLiteral("</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><tr>");
    for (int c = 0; c < NumColunas; ++c)
        h += QStringLiteral("<th>") + headerData(c, Qt::Horizontal).toString().toHtmlEscaped() + QStringLiteral("</th>");
    h += QStringLiteral("</tr>");
    for (const GrupoLog& g : grupos_) {
        h += QStringLiteral("<tr>");
        for (int c = 0; c < NumColunas; ++c) {
            const bool numero = c == ColQuantidade || c == ColLinha;
            // Newlines become <br> after escaping, so the tag itself is not escaped. The count and
            // first-line columns are right-aligned, as in the grid.
            h += (numero ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>")) +
                 textoGrupo(g, c).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) + QStringLiteral("</td>");
        }
        h += QStringLiteral("</tr>");
    }
    return h + QStringLiteral("</table></body></html>");
}

// ---------------------------------------------------------------- counter

QString contadorLog(const std::vector<LogEntry>& entradas, FiltroStatus status, const QString& arquivo, const QString& rotuloExecucao)
{
    // kArquivoTodos is the file filter's "all files" choice.
    const bool todosArquivos = arquivo == kArquivoTodos;
    // With all files selected and any status filter except warnings-only, every error is on
    // screen, so the run's own label is kept.
    if (todosArquivos && status != FiltroStatus::Advertencias)
        return rotuloExecucao;   // every error shows
    int erros = 0, advertencias = 0, errosMostrados = 0, advertenciasMostradas = 0;
    for (const LogEntry& e : entradas) {
        // Every entry that is not an error counts as a warning.
        const bool erro = e.STATUS == kStatusErro;
        (erro ? erros : advertencias) += 1;
        if (passaFiltro(e, status, arquivo))
            (erro ? errosMostrados : advertenciasMostradas) += 1;
    }
    // With no errors in the run and a filter other than warnings-only, there is no error count to
    // give, so the run's label is shown.
    if (erros == 0 && status != FiltroStatus::Advertencias)
        return rotuloExecucao;
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    auto nome = [](int n, const char* um, const char* varios) { return QString::fromUtf8(n == 1 ? um : varios); };
    // Under the warnings filter with all files, every warning shows, so only the shown number is
    // given ("1 Advertência"). Otherwise the shown number is given out of the run's total ("0 de 3
    // Advertências").
    const QString textoAdvertencias = status == FiltroStatus::Advertencias && todosArquivos
                                          ? br.toString(advertenciasMostradas) + QLatin1Char(' ') + nome(advertenciasMostradas, "Advertência", "Advertências")
                                          : QStringLiteral("%1 de %2 %3").arg(br.toString(advertenciasMostradas), br.toString(advertencias),
                                                                              nome(advertencias, "Advertência", "Advertências"));
    if (status == FiltroStatus::Advertencias)
        return textoAdvertencias;
    // Example: 2 errors, one of them in the chosen file, with a status filter that passes it: "1
    // de 2 Erros".
    QString r = QStringLiteral("%1 de %2 %3").arg(br.toString(errosMostrados), br.toString(erros), nome(erros, "Erro", "Erros"));
    // Warnings are appended only when some pass the filter, and never under the errors-only
    // filter; for example "2 de 2 Erros; 1 Advertência".
    if (status != FiltroStatus::Erros && advertenciasMostradas > 0)
        r += QStringLiteral("; ") + br.toString(advertenciasMostradas) + QLatin1Char(' ') +
             nome(advertenciasMostradas, "Advertência", "Advertências");
    return r;
}

} // namespace sicom
