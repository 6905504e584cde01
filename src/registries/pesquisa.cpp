/*
 * Offers a generic search dialog over any query. It runs the caller's SQL into a TabelaConsulta,
 * captions each column with legendaDaColuna, and filters the rows through FiltroPesquisa on one
 * chosen column. That column is set by a header click or by the current cell, and the text typed
 * in EdFiltro becomes a numeric equality on integer columns or a case-insensitive substring match
 * otherwise. resultado returns every column of the current row, keyed by the query's column name.
 * The static pesquisa runs carrega, exec and resultado in turn. showEvent loads the rows only if
 * carrega has not run yet.
 */
#include "registries/pesquisa.h"

#include "app/dialogos.h"
#include "app/utilitarios.h"
#include "data/basedados.h"
#include "registries/tabela_consulta.h"

#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace sicom {

// Keeps the rows whose cell of one column equals a number (integer columns)
// or contains a text, without regard to case. The text is only compared,
// never put into a query, so any character may be typed.
class FiltroPesquisa : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // invalidateFilter makes the proxy re-test every row against the new column and value.
    void define(int coluna, const QString& texto, std::optional<qlonglong> numero)
    {
        coluna_ = coluna;
        texto_ = texto;
        numero_ = numero;
        invalidateFilter();
    }
    void limpa()
    {
        coluna_ = -1;
        texto_.clear();
        numero_.reset();
        invalidateFilter();
    }
    int coluna() const { return coluna_; }
    // Empty when no filter is set; otherwise the number when one is set, else the text.
    QString descricao() const { return coluna_ < 0 ? QString() : numero_ ? QString::number(*numero_) : texto_; }

protected:
    bool filterAcceptsRow(int linha, const QModelIndex& pai) const override
    {
        // A column of -1 means no filter, so every row passes.
        if (coluna_ < 0)
            return true;
        const QModelIndex i = sourceModel()->index(linha, coluna_, pai);
        // Compares the typed value, not the text. Example: 12 keeps a row worth 12 but not one
        // worth 120, which a text filter "12" would keep. A row with no valid value is dropped.
        if (numero_) {
            const QVariant v = i.data(TabelaConsulta::PapelValor);
            return v.isValid() && v.toLongLong() == *numero_;
        }
        return i.data().toString().contains(texto_, Qt::CaseInsensitive);
    }

private:
    int coluna_ = -1;
    QString texto_;
    std::optional<qlonglong> numero_;
};

namespace {

// The caption of a column of a search, from the name the query gives it:
// the common names of the accounting tables by their meaning, any other
// with its underscores as blanks and only its first letters capital.
QString legendaDaColuna(const QString& coluna)
{
    static const QHash<QString, QString> conhecidas = {
        {QStringLiteral("EMPRESA"), QStringLiteral("Código")},   {QStringLiteral("CODIGO"), QStringLiteral("Código")},
        {QStringLiteral("CODIF"), QStringLiteral("Código")},     {QStringLiteral("NOME"), QStringLiteral("Nome")},
        {QStringLiteral("CPF"), QStringLiteral("CPF")},          {QStringLiteral("CGC"), QStringLiteral("CNPJ")},
        {QStringLiteral("INSMF"), QStringLiteral("CPF/CNPJ")},   {QStringLiteral("ENDERECO"), QStringLiteral("Endereço")},
        {QStringLiteral("CEP"), QStringLiteral("CEP")},          {QStringLiteral("CIDADE"), QStringLiteral("Cidade")},
        {QStringLiteral("UF"), QStringLiteral("UF")},            {QStringLiteral("BAIRRO"), QStringLiteral("Bairro")},
        {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}, {QStringLiteral("FICHA"), QStringLiteral("Ficha")},
        {QStringLiteral("VALOR"), QStringLiteral("Valor")},      {QStringLiteral("DATA"), QStringLiteral("Data")},
    };
    // Upper-casing first lets both the table lookup and the word capitalising below ignore the
    // case the query used.
    const QString nome = coluna.trimmed().toUpper();
    if (const auto it = conhecidas.constFind(nome); it != conhecidas.cend())
        return *it;
    // Example: "dt_inserir" becomes "DT_INSERIR", then the words "Dt" and "Inserir", joined as "Dt
    // Inserir". Empty pieces from repeated underscores are skipped.
    QStringList palavras = nome.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    for (QString& p : palavras)
        p = p.left(1) + p.mid(1).toLower();
    return palavras.join(QLatin1Char(' '));
}

} // namespace

TFrmPesquisa::TFrmPesquisa(TDM& dm, const QString& titulo, const QString& sql, QWidget* parent)
    : QDialog(parent), dm_(dm), sql_(sql)
{
    setObjectName(QStringLiteral("TFrmPesquisa"));
    setWindowTitle(titulo);

    LbTitulo = new QLabel(titulo, this);
    LbTitulo->setObjectName(QStringLiteral("LbTitulo"));
    QFont ft = LbTitulo->font();
    ft.setBold(true);
    ft.setPointSizeF(ft.pointSizeF() * 1.25);
    LbTitulo->setFont(ft);
    LbDica = new QLabel(QStringLiteral("Digite abaixo para Filtrar... (Para pesquisar outras colunas basta clicar na coluna desejada e digitar)"), this);
    LbDica->setObjectName(QStringLiteral("LbDica"));
    LbDica->setWordWrap(true);
    LbPesquisando = new QLabel(this);
    LbPesquisando->setObjectName(QStringLiteral("LbPesquisando"));
    EdFiltro = new QLineEdit(this);
    EdFiltro->setObjectName(QStringLiteral("EdFiltro"));

    tabela_ = new TabelaConsulta(this);
    filtro_ = new FiltroPesquisa(this);
    filtro_->setSourceModel(tabela_);
    filtro_->setSortRole(TabelaConsulta::PapelValor);
    filtro_->setSortCaseSensitivity(Qt::CaseInsensitive);

    GridPesquisa = criaGradeConsulta(QStringLiteral("GridPesquisa"), filtro_, this);
    connect(GridPesquisa, &QTableView::doubleClicked, this, [this] {
        if (resultado())
            accept();
    });
    // Clicking a header only changes the filter column. A filter already in place keeps its old
    // column until the text is edited again.
    connect(GridPesquisa->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        defineColunaFiltro(coluna);
        EdFiltro->setFocus();
    });
    connect(GridPesquisa->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& atual) {
        if (atual.isValid())
            defineColunaFiltro(atual.column());
    });
    // textEdited fires only for user edits, so clearing or setting the box in code does not
    // refilter.
    connect(EdFiltro, &QLineEdit::textEdited, this, &TFrmPesquisa::EdFiltroChange);

    BtnConfirma = new QPushButton(QStringLiteral("Confirmar"), this);
    BtnConfirma->setObjectName(QStringLiteral("BtnConfirma"));
    BtnCancela = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnCancela->setObjectName(QStringLiteral("BtnCancela"));
    // With autoDefault off, Enter in the filter box does not press Confirmar.
    BtnConfirma->setAutoDefault(false);
    BtnCancela->setAutoDefault(false);
    connect(BtnConfirma, &QPushButton::clicked, this, [this] {
        if (resultado())
            accept();
    });
    connect(BtnCancela, &QPushButton::clicked, this, &QDialog::reject);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnConfirma);
    botoes->addWidget(BtnCancela);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LbTitulo);
    layout->addWidget(LbDica);
    layout->addWidget(LbPesquisando);
    layout->addWidget(EdFiltro);
    layout->addWidget(GridPesquisa, 1);
    layout->addLayout(botoes);
    LembraTamanho(this, QSize(720, 480));
}

TFrmPesquisa::~TFrmPesquisa() = default;

bool TFrmPesquisa::carrega()
{
    // Set before the query, so a failed load is not retried when the dialog is shown.
    carregado_ = true;
    try {
        db::ResultSet rs = dm_.Conexao().query(sql_);
        tabela_->carrega(rs);
        QStringList titulos;
        for (const QString& c : tabela_->colunas())
            titulos << legendaDaColuna(c);
        tabela_->defineTitulos(titulos);
    } catch (const std::exception& e) {
        mostraErro(parentWidget() ? parentWidget() : this, dm_, e);
        return false;
    }
    // Drops any filter left from an earlier load; the search starts on column 0 with the first row
    // current.
    filtro_->limpa();
    GridPesquisa->resizeColumnsToContents();
    defineColunaFiltro(0);
    if (filtro_->rowCount() > 0)
        GridPesquisa->setCurrentIndex(filtro_->index(0, 0));
    return true;
}

void TFrmPesquisa::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // When the dialog is shown unloaded and the load fails, the rejection is queued so it runs
    // after the show has finished.
    if (!carregado_ && !carrega())
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    EdFiltro->setFocus();
}

void TFrmPesquisa::defineColunaFiltro(int coluna)
{
    // Out-of-range columns, including -1 from an invalid index, leave the current filter column
    // unchanged.
    if (coluna < 0 || coluna >= tabela_->columnCount())
        return;
    coluna_ = coluna;
    LbPesquisando->setText(QStringLiteral("Pesquisando por ") + legendaDaColuna(tabela_->colunas().value(coluna)));
}

QString TFrmPesquisa::colunaFiltro() const
{
    // QList::value gives an empty string for an index out of range.
    return tabela_->colunas().value(coluna_);
}

QString TFrmPesquisa::filtroAtual() const
{
    return filtro_->descricao();
}

int TFrmPesquisa::linhasVisiveis() const
{
    return filtro_->rowCount();
}

void TFrmPesquisa::EdFiltroChange(const QString& texto)
{
    // An empty box removes the filter and shows all rows.
    if (texto.isEmpty()) {
        filtro_->limpa();
        return;
    }
    // Only digits count as a number. Example: "12a" is refused, and so is a 20-digit value, which
    // toLongLong reports as overflowing. Either way the message is shown and the previous filter
    // stays.
    if (tabela_->colunaInteira(coluna_)) {
        bool numero = !texto.isEmpty();
        for (const QChar c : texto)
            numero = numero && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const qlonglong valor = numero ? texto.toLongLong(&numero) : 0;
        if (!numero) {
            dialogos().mensagem(this, {QStringLiteral("Atenção"), UserMessage::Icon::Information,
                                       QStringLiteral("A Pesquisa por ") + legendaDaColuna(colunaFiltro()) +
                                           QStringLiteral(" aceita somente números! Clique na coluna que deseja pesquisar !"),
                                       false});
            return;
        }
        filtro_->define(coluna_, {}, valor);
    } else {
        filtro_->define(coluna_, texto, std::nullopt);
    }
    // When filtering leaves no current cell, the first visible row's cell in the filter column
    // becomes current, so confirming still has a row to return.
    if (filtro_->rowCount() > 0 && !GridPesquisa->currentIndex().isValid())
        GridPesquisa->setCurrentIndex(filtro_->index(0, coluna_));
}

std::optional<QMap<QString, QString>> TFrmPesquisa::resultado() const
{
    const QModelIndex atual = GridPesquisa->currentIndex();
    if (!atual.isValid())
        return std::nullopt;
    // Maps to the source row, because the proxy's rows are the filtered and sorted ones.
    const int linha = filtro_->mapToSource(atual).row();
    QMap<QString, QString> r;
    for (int c = 0; c < tabela_->columnCount(); ++c)
        r.insert(tabela_->colunas()[c], tabela_->texto(linha, c));
    return r;
}

std::optional<QMap<QString, QString>> TFrmPesquisa::pesquisa(TDM& dm, const QString& titulo, const QString& sql, QWidget* parent)
{
    // The dialog lives on the stack. carrega runs before exec, so showEvent does not load the rows
    // a second time.
    TFrmPesquisa f(dm, titulo, sql, parent);
    // Nothing is returned when the load fails or the user cancels.
    if (!f.carrega() || f.exec() != QDialog::Accepted)
        return std::nullopt;
    return f.resultado();
}

} // namespace sicom
