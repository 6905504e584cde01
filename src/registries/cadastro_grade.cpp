/*
 * Implements a grid-based registry form in three parts. GradeRegistros runs a query into a
 * TabelaConsulta and shows it in a QTableView through a case-insensitive QSortFilterProxyModel.
 * Every row it reports is mapped back through the proxy, so callers get table rows and not sorted
 * positions. BotoesCadastro builds the action buttons and lays them out in a row. CadastroEmGrade
 * ties a Cadastro and its Campos to one GradeRegistros: while browsing, each linhaMudou fills the
 * boxes, inclui and altera start editing, and grava and exclui write through emTransacao and then
 * reload the query set by defineConsulta.
 */
#include "registries/cadastro_grade.h"

#include "app/dialogos.h"
#include "app/utilitarios.h"
#include "data/basedados.h"
#include "registries/tabela_consulta.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QTableView>

namespace sicom {

// ---------------------------------------------------------------- grid

GradeRegistros::GradeRegistros(const QString& nome, std::vector<Coluna> colunas, QWidget* pai)
    : QObject(pai), colunas_(std::move(colunas))
{
    tabela_ = new TabelaConsulta(this);
    ordem_ = new QSortFilterProxyModel(this);
    ordem_->setSourceModel(tabela_);
    // Sorting uses the value role instead of the display text, so columns order by their stored
    // values and not by their formatted text.
    ordem_->setSortRole(TabelaConsulta::PapelValor);
    ordem_->setSortCaseSensitivity(Qt::CaseInsensitive);
    grade_ = criaGradeConsulta(nome, ordem_, pai);
    destacaTitulos(grade_);
    grade_->horizontalHeader()->setSectionsClickable(true);
    grade_->horizontalHeader()->setStretchLastSection(false);
    // A title click passes the grid and the clicked logical column to OrdenaGrade; carrega later
    // reapplies any sort it finds in the grid's ordenacaoColuna and ordenacaoOrdem properties.
    connect(grade_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) { OrdenaGrade(grade_, coluna); });
    // The proxy index is mapped to the source, so the signal carries a table row. For example, the
    // first shown row of a descending sort may be table row 7. The signal carries -1 when the
    // current index is cleared.
    connect(grade_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { emit linhaMudou(atual.isValid() ? ordem_->mapToSource(atual).row() : -1); });
    connect(grade_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        // A double click outside any cell gives an invalid index and emits nothing.
        if (i.isValid())
            emit duploClique(ordem_->mapToSource(i).row());
    });
}

void GradeRegistros::carrega(db::Connection& c, const QString& sql, const db::Params& params, const QMap<QString, QString>& posicao)
{
    {
        // Selection signals stay blocked for the whole reload, so the model reset, the sort and
        // setCurrentIndex emit no intermediate linhaMudou. The single emit after this block
        // reports only the final row.
        const QSignalBlocker bloqueio(grade_->selectionModel());
        // If the query throws, tabela_ keeps its previous rows and the exception reaches the
        // caller; recarrega catches it.
        db::ResultSet rs = c.query(sql, params);
        tabela_->carrega(rs);
        QStringList titulos;
        // Each query column takes the title of the configured column with the same name, compared
        // without case. A column that is not configured gets an empty title. If names repeat in
        // colunas_, the last entry wins.
        for (const QString& nome : tabela_->colunas()) {
            QString titulo;
            for (const Coluna& col : colunas_)
                if (col.nome.compare(nome, Qt::CaseInsensitive) == 0)
                    titulo = col.titulo;
            titulos << titulo;
        }
        tabela_->defineTitulos(titulos);
        QHeaderView* h = grade_->horizontalHeader();
        // All columns are hidden first, so only configured columns that the query returned become
        // visible again.
        for (int i = 0; i < tabela_->columnCount(); ++i)
            grade_->setColumnHidden(i, true);
        int visual = 0;
        // Visible columns move to consecutive visual slots in configuration order. With {NUMLIC,
        // ANO} at logical 4 and 1, NUMLIC goes to visual 0 and ANO to visual 1. A configured name
        // missing from the query is skipped and uses no slot.
        for (const Coluna& col : colunas_) {
            const int i = tabela_->coluna(col.nome);
            if (i < 0)
                continue;
            grade_->setColumnHidden(i, false);
            h->moveSection(h->visualIndex(i), visual++);
        }
        const QVariant ordenada = grade_->property("ordenacaoColuna");
        if (ordenada.isValid())
            ordem_->sort(ordenada.toInt(), Qt::SortOrder(grade_->property("ordenacaoOrdem").toInt()));
        grade_->resizeColumnsToContents();
        // Each visible column gets 12 pixels of padding, capped at 420: 100 becomes 112, and 415
        // becomes 420.
        for (int i = 0; i < tabela_->columnCount(); ++i)
            if (!grade_->isColumnHidden(i))
                grade_->setColumnWidth(i, std::min(grade_->columnWidth(i) + 12, 420));
        // When posicao is empty or matches no row, the first row in sorted order becomes current
        // at the leftmost visible column. With no rows the current index is cleared, so linhaAtual
        // returns -1.
        if (posicao.isEmpty() || !posiciona(posicao))
            grade_->setCurrentIndex(ordem_->rowCount() > 0 ? ordem_->index(0, h->logicalIndex(0)) : QModelIndex());
    }
    // This runs after the blocker is released, so listeners get exactly one notification per
    // reload, even when the row did not change.
    emit linhaMudou(linhaAtual());
}

int GradeRegistros::linhas() const
{
    return tabela_->rowCount();
}

int GradeRegistros::linhaAtual() const
{
    const QModelIndex i = grade_->currentIndex();
    return i.isValid() ? ordem_->mapToSource(i).row() : -1;
}

int GradeRegistros::linhaNaPosicao(int posicao) const
{
    // A position past the end gives an invalid proxy index, which maps to row -1.
    return ordem_->mapToSource(ordem_->index(posicao, 0)).row();
}

QString GradeRegistros::texto(int linha, const QString& coluna) const
{
    return tabela_->texto(linha, tabela_->coluna(coluna));
}

std::optional<QString> GradeRegistros::lido(int linha, const QString& coluna) const
{
    const QModelIndex i = tabela_->index(linha, tabela_->coluna(coluna));
    // Returns nullopt for an out-of-range row or an unknown column, both of which give an invalid
    // index. It also returns nullopt for a NULL value, whose value role is an invalid QVariant.
    if (!i.isValid() || !i.data(TabelaConsulta::PapelValor).isValid())
        return std::nullopt;
    return tabela_->texto(linha, i.column());
}

QMap<QString, QString> GradeRegistros::textos(int linha) const
{
    QMap<QString, QString> r;
    // A negative row yields an empty map. The keys are the column names as TabelaConsulta reports
    // them.
    for (int c = 0; linha >= 0 && c < tabela_->columnCount(); ++c)
        r.insert(tabela_->colunas()[c], tabela_->texto(linha, c));
    return r;
}

bool GradeRegistros::posiciona(const QMap<QString, QString>& valores)
{
    // Rows are scanned in displayed order, so under a sort the first match on screen wins. Both
    // sides are trimmed before comparing, and an empty map matches the first row.
    for (int p = 0; p < ordem_->rowCount(); ++p) {
        const int linha = ordem_->mapToSource(ordem_->index(p, 0)).row();
        bool igual = true;
        for (auto it = valores.constBegin(); igual && it != valores.constEnd(); ++it)
            igual = texto(linha, it.key()).trimmed() == it.value().trimmed();
        if (igual) {
            // The cursor keeps its current column and moves only to the matching row; without a
            // current index it lands on the leftmost visible column.
            const int coluna = grade_->currentIndex().isValid() ? grade_->currentIndex().column()
                                                                : grade_->horizontalHeader()->logicalIndex(0);
            grade_->setCurrentIndex(ordem_->index(p, coluna));
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- buttons

QHBoxLayout* BotoesCadastro::criaBotoes(QWidget* tela, const QString& nomeFechar, const QString& textoFechar,
                                       const QList<QPushButton*>& outros)
{
    BtnIncluir = criaBotao(QStringLiteral("BtnIncluir"), QStringLiteral("&Incluir"), tela);
    BtnAlterar = criaBotao(QStringLiteral("BtnAlterar"), QStringLiteral("&Alterar"), tela);
    BtnExcluir = criaBotao(QStringLiteral("BtnExcluir"), QStringLiteral("&Excluir"), tela);
    BtnConfirmar = criaBotao(QStringLiteral("BtnConfirmar"), QStringLiteral("&Confirmar"), tela);
    BtnConfirmar->setProperty("tag", 2);   // usable only while editing
    BtnFechar = criaBotao(nomeFechar, textoFechar, tela);
    // The four actions come first, then a stretch, then outros, and the close button sits at the
    // far right.
    auto* linha = new QHBoxLayout;
    for (QPushButton* b : {BtnIncluir, BtnAlterar, BtnExcluir, BtnConfirmar})
        linha->addWidget(b);
    linha->addStretch();
    for (QPushButton* b : outros)
        linha->addWidget(b);
    linha->addWidget(BtnFechar);
    return linha;
}

// ---------------------------------------------------------------- flows

CadastroEmGrade::CadastroEmGrade(Cadastro& cad, Campos& campos, GradeRegistros& grade, QPushButton* fechar,
                                 MensagensGrade mensagens, QObject* pai)
    : QObject(pai), cad_(cad), campos_(campos), grade_(grade), fechar_(fechar), msg_(std::move(mensagens))
{
    // The close button stays enabled at all times, because it also cancels an edit.
    if (fechar_)
        cad_.habilitaQuando(fechar_, Cadastro::Habilitado::Sempre);
    // While editing, moving in the grid does not overwrite the boxes being edited.
    connect(&grade_, &GradeRegistros::linhaMudou, this, [this](int linha) {
        if (!cad_.editando())
            mostra(linha);
    });
}

void CadastroEmGrade::defineConsulta(const QString& sql, const db::Params& params)
{
    sql_ = sql;
    params_ = params;
}

bool CadastroEmGrade::recarrega(const QMap<QString, QString>& posicao)
{
    try {
        // An error from the query is shown in a box and the grid keeps its previous rows.
        grade_.carrega(cad_.dm().Conexao(), sql_, params_, posicao);
    } catch (const std::exception& e) {
        mostraErro(cad_.form(), cad_.dm(), e);
        return false;
    }
    return true;
}

void CadastroEmGrade::mostra(int linha)
{
    // For row -1 the boxes are emptied. Otherwise each bound box looks up its column's text in
    // that table row.
    if (linha < 0)
        campos_.limpa();
    else
        campos_.mostra([&](const QString& coluna) { return grade_.texto(linha, coluna); });
    emit linhaMostrada(linha);
}

void CadastroEmGrade::defineEditando(bool editando)
{
    if (editando)
        cad_.libera();
    else
        cad_.bloqueia();
    // The close button reads msg_.cancelar while editing and msg_.fechar while browsing.
    if (fechar_)
        fechar_->setText(editando ? msg_.cancelar : msg_.fechar);
}

void CadastroEmGrade::inclui()
{
    inserindo_ = true;
    // No stored row is being edited, so editada_ is -1. linhaMostrada(-1) tells the screen to
    // empty its unbound parts.
    editada_ = -1;
    campos_.limpa();
    defineEditando(true);
    emit linhaMostrada(-1);
}

bool CadastroEmGrade::altera()
{
    const int linha = grade_.linhaAtual();
    if (linha < 0) {
        // The icon is a warning or an information icon, depending on semLinhaComoAviso.
        dialogos().mensagem(cad_.form(), {msg_.tituloSemLinha,
                                          msg_.semLinhaComoAviso ? UserMessage::Icon::Warning : UserMessage::Icon::Information,
                                          msg_.semLinhaAlterar, false});
        return false;
    }
    inserindo_ = false;
    editada_ = linha;
    // The stored row is shown again before editing, so editing starts from the stored texts.
    mostra(linha);
    defineEditando(true);
    return true;
}

bool CadastroEmGrade::exclui(const std::function<void(db::Transaction&, int)>& apaga)
{
    const int linha = grade_.linhaAtual();
    if (linha < 0) {
        dialogos().mensagem(cad_.form(), {msg_.tituloSemLinha,
                                          msg_.semLinhaComoAviso ? UserMessage::Icon::Warning : UserMessage::Icon::Information,
                                          msg_.semLinhaExcluir, false});
        return false;
    }
    // Answering no returns false and writes nothing.
    if (!cad_.pergunta(QStringLiteral("Deseja realmente Excluir o Registro?")))
        return false;
    // apaga receives the table row captured before the question. emTransacao returns an error text
    // on failure and an empty optional on success.
    if (const std::optional<QString> erro = emTransacao(cad_.dm().Conexao(), [&](db::Transaction& tx) { apaga(tx, linha); }, {&campos_})) {
        cad_.erro(QStringLiteral("Erro"), msg_.erroExcluir, *erro);
        return false;
    }
    // The reload is done without posicao, so the first row becomes current after the delete.
    recarrega();
    if (!msg_.excluido.isEmpty())
        cad_.informacao(msg_.excluido);
    return true;
}

bool CadastroEmGrade::grava(const std::function<void(db::Transaction&)>& escreve, const QMap<QString, QString>& posicao)
{
    // On failure the state does not change: the form stays in editing and the boxes keep the typed
    // values.
    if (const std::optional<QString> erro = emTransacao(cad_.dm().Conexao(), escreve, {&campos_})) {
        cad_.erro(QStringLiteral("Erro"), QStringLiteral("Erro ao Gravar o Registro!"), *erro);
        return false;
    }
    inserindo_ = false;
    editada_ = -1;
    // Editing ends before the reload because the constructor's handler ignores linhaMudou while
    // cad_.editando() holds. The reload's final linhaMudou then fills the boxes with the row found
    // by posicao.
    defineEditando(false);
    recarrega(posicao);
    return true;
}

void CadastroEmGrade::cancela()
{
    inserindo_ = false;
    editada_ = -1;
    defineEditando(false);
    // The boxes go back to the stored texts of the current row, and the typed values are dropped.
    mostra(grade_.linhaAtual());
}

void CadastroEmGrade::fechaOuCancela()
{
    if (cad_.editando())
        cancela();
    else
        Cadastro::fechaTela(cad_.form());
}

} // namespace sicom
