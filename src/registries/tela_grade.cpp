/*
 * Shows one query's rows in a grid where a few declared columns can be edited in place, and writes
 * the changes back with one UPDATE per changed row. GradeEditavel adds two maps to TabelaConsulta:
 * one of editable columns with their database definition, and one of pending edits by row and
 * column. data overlays the pending edits on the loaded text, and grava turns them into
 * parameters. EditorGrade builds a line-edit per cell, reaching the GradeEditavel beneath any
 * proxy models to learn the column's type. TelaGrade wires the model, a sort proxy and the view
 * together. Its carrega must run before editing, since it both loads the rows and declares the
 * editable columns, and a successful write reloads them.
 */
#include "registries/tela_grade.h"

#include "app/dialogos.h"
#include "app/utilitarios.h"
#include "data/basedados.h"
#include "format/helpers.h"

#include <QAbstractProxyModel>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

namespace sicom {

namespace {

// A key value read by the query as a bound parameter.
db::Param parametroDoValor(const QVariant& v)
{
    // Turns the typed value read from PapelValor into a parameter of matching type. Int and
    // LongLong both widen to a 64-bit integer.
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return db::Param(v.toLongLong());
    case QMetaType::QDate:
        return db::Param(v.toDate());
    case QMetaType::QDateTime:
        return db::Param(v.toDateTime());
    case QMetaType::Double:
        return db::Param(v.toDouble());
    default:
        // Strings and all other types go as text. An invalid QVariant, which is what a null cell
        // holds, becomes a default Param.
        return v.isValid() ? db::Param(v.toString()) : db::Param();
    }
}

// The value a date cell keeps: empty for a mask without digits.
QString textoDaCelula(const ColunaBanco& banco, const QString& texto)
{
    // The mask's placeholder characters are therefore never kept as a date cell's text.
    if (banco.tipo == ColunaBanco::Tipo::Data && SoNumeros(texto).isEmpty())
        return {};
    return texto;
}

} // namespace

// ---------------------------------------------------------------- model

void GradeEditavel::defineEditavel(const QString& coluna, const ColunaBanco& banco, bool soDigitos)
{
    // The name is resolved against the loaded columns, so this only works after abre. An unknown
    // name is silently ignored, and calling it again for the same column replaces the earlier
    // entry.
    const int c = this->coluna(coluna);
    if (c >= 0)
        editaveis_.insert(c, {banco, soDigitos});
}

bool GradeEditavel::editavel(int coluna) const
{
    return editaveis_.contains(coluna);
}

bool GradeEditavel::soDigitos(int coluna) const
{
    // QMap::value gives a default Editavel for a column that was never declared, so the answer is
    // false.
    return editaveis_.value(coluna).soDigitos;
}

const ColunaBanco* GradeEditavel::banco(int coluna) const
{
    const auto it = editaveis_.constFind(coluna);
    // Null for a column that is not editable. setData and grava only call this for columns already
    // known to be editable or edited.
    return it == editaveis_.constEnd() ? nullptr : &it->banco;
}

void GradeEditavel::abre(db::ResultSet& rs)
{
    // Edits and editable columns are both keyed by row and column number, which the new rows need
    // not match, so both are dropped before the reload.
    alteracoes_.clear();
    editaveis_.clear();
    carrega(rs);
}

Qt::ItemFlags GradeEditavel::flags(const QModelIndex& indice) const
{
    // The editable flag is added only for declared columns.
    Qt::ItemFlags f = TabelaConsulta::flags(indice);
    if (indice.isValid() && editavel(indice.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant GradeEditavel::data(const QModelIndex& indice, int papel) const
{
    // Only the display, edit and background roles consult pending edits. PapelValor and alignment
    // keep the values as loaded, so sorting uses the value read from the database, not the edited
    // text.
    if (indice.isValid() && (papel == Qt::DisplayRole || papel == Qt::EditRole || papel == Qt::BackgroundRole)) {
        const auto linha = alteracoes_.constFind(indice.row());
        if (linha != alteracoes_.constEnd()) {
            const auto celula = linha->constFind(indice.column());
            if (celula != linha->constEnd())
                // A pending change is tinted until it is written.
                return papel == Qt::BackgroundRole ? QVariant(QColor(255, 246, 200)) : QVariant(*celula);
        }
        // Editing starts from the loaded text of the cell.
        if (papel == Qt::EditRole)
            return texto(indice.row(), indice.column());
    }
    return TabelaConsulta::data(indice, papel);
}

bool GradeEditavel::setData(const QModelIndex& indice, const QVariant& valor, int papel)
{
    // Refuses anything except an edit-role write to a declared column.
    if (!indice.isValid() || papel != Qt::EditRole || !editavel(indice.column()))
        return false;
    const ColunaBanco& b = *banco(indice.column());
    // For a date column, a mask with no digits becomes empty text before the checks.
    const QString t = textoDaCelula(b, valor.toString());
    // For example, "12a" is refused because SoNumeros drops the letter, while empty text passes.
    if (soDigitos(indice.column()) && SoNumeros(t) != t)
        return false;
    try {
        // The text is converted only to test it; the result is thrown away, and grava converts it
        // again when writing.
        parametroDoTexto(b, t);
    } catch (const CampoInvalido&) {
        return false;
    }
    const int linha = indice.row(), coluna = indice.column();
    // Typing back the loaded text removes the pending entry, and removes the row's map when it
    // empties, so pendentes counts only rows that really differ.
    if (t == texto(linha, coluna)) {
        if (alteracoes_.contains(linha)) {
            alteracoes_[linha].remove(coluna);
            if (alteracoes_[linha].isEmpty())
                alteracoes_.remove(linha);
        }
    } else {
        alteracoes_[linha][coluna] = t;
    }
    // Emitted in both branches, so the tint appears or disappears.
    emit dataChanged(indice, indice);
    return true;
}

// For each changed row, the SET part comes from the pending texts converted by column type, and
// the WHERE part from the key columns' PapelValor, which is still the loaded value. A changed key
// column is therefore addressed by its old value. The pending map is not cleared here; the caller
// reloads through abre.
void GradeEditavel::grava(db::Transaction& tx, const QString& tabela, const QStringList& chave) const
{
    for (auto linha = alteracoes_.constBegin(); linha != alteracoes_.constEnd(); ++linha) {
        Valores valores, onde;
        for (auto celula = linha->constBegin(); celula != linha->constEnd(); ++celula)
            valores.emplace_back(colunas().at(celula.key()), parametroDoTexto(*banco(celula.key()), celula.value()));
        for (const QString& k : chave)
            onde.emplace_back(k, parametroDoValor(index(linha.key(), coluna(k)).data(PapelValor)));
        atualiza(tx, tabela, valores, onde);
    }
}

// ---------------------------------------------------------------- editor

namespace {

// Walks down any chain of proxy models, mapping indice in place to each source. The caller ends up
// with the GradeEditavel's own column numbering, or null when the bottom model is a different
// kind.
const GradeEditavel* modeloDe(QModelIndex& indice)
{
    const QAbstractItemModel* m = indice.model();
    while (const auto* p = qobject_cast<const QAbstractProxyModel*>(m)) {
        indice = p->mapToSource(indice);
        m = p->sourceModel();
    }
    return qobject_cast<const GradeEditavel*>(m);
}

} // namespace

QWidget* EditorGrade::createEditor(QWidget* pai, const QStyleOptionViewItem&, const QModelIndex& indice) const
{
    auto* e = new QLineEdit(pai);
    e->setFrame(false);
    QModelIndex origem = indice;
    const GradeEditavel* m = modeloDe(origem);
    const ColunaBanco* b = m ? m->banco(origem.column()) : nullptr;
    // A column with no definition gets a plain box.
    if (!b)
        return e;
    // The underscore placeholder is what textoDaCelula strips, by finding no digits.
    if (b->tipo == ColunaBanco::Tipo::Data)
        e->setInputMask(QStringLiteral("00/00/0000;_"));
    else if (b->largura > 0)
        e->setMaxLength(b->largura);
    // Numeric columns take their validator from the column definition. The digits-only pattern
    // applies only to other types; m is non-null here because b is.
    if (b->tipo == ColunaBanco::Tipo::Inteiro || b->tipo == ColunaBanco::Tipo::Numerico)
        e->setValidator(validadorNumero(*b, e));
    else if (m->soDigitos(origem.column()))
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    return e;
}

void EditorGrade::setEditorData(QWidget* editor, const QModelIndex& indice) const
{
    if (auto* e = qobject_cast<QLineEdit*>(editor)) {
        // EditRole gives the pending text when there is one, otherwise the loaded text. Everything
        // is selected so that typing replaces it.
        e->setText(indice.data(Qt::EditRole).toString());
        e->selectAll();
    }
}

void EditorGrade::setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const
{
    auto* e = qobject_cast<QLineEdit*>(editor);
    if (!e)
        return;
    QModelIndex origem = indice;
    const GradeEditavel* m = modeloDe(origem);
    const ColunaBanco* b = m ? m->banco(origem.column()) : nullptr;
    const QString t = b ? textoDaCelula(*b, e->text()) : e->text();
    // An impossible date leaves the model untouched, so the cell keeps its previous text.
    if (b && b->tipo == ColunaBanco::Tipo::Data && !dataDoTexto(t)) {
        // Shown once, even when closing the box moves the focus again.
        static bool avisando = false;
        // The flag is static, so it is shared by every delegate. It stops a second box while the
        // first one is open.
        if (!avisando) {
            avisando = true;
            avisa(editor->window(), mensagemDataInvalida(e->text()));
            avisando = false;
        }
        return;
    }
    // Written through the view's proxy index; setData may still refuse the text.
    modelo->setData(indice, t, Qt::EditRole);
}

void GradeCadastro::confirmaEdicao()
{
    // Does nothing when no editor is open, so callers may call it before any save, sort or close.
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        // commitData first writes the editor's text through the delegate, and only then is the
        // editor removed.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// ---------------------------------------------------------------- screen

TelaGrade::TelaGrade(TDM& dm, DefinicaoGrade definicao, QWidget* parent)
    : QWidget(parent), dm_(dm), def_(std::move(definicao))
{
    setObjectName(def_.objeto);
    setWindowTitle(def_.titulo);

    LbTitulo = criaTitulo(def_.titulo, this);
    LbDica = new QLabel(def_.dica, this);
    LbDica->setObjectName(QStringLiteral("LbDica"));
    LbDica->setWordWrap(true);
    LbDica->setStyleSheet(QStringLiteral("color: #8a1c1c;"));
    LbDica->setVisible(!def_.dica.isEmpty());

    // The model and the proxy are both owned by the screen.
    modelo_ = new GradeEditavel(this);
    ordem_ = new QSortFilterProxyModel(this);
    ordem_->setSourceModel(modelo_);
    // Sorting by PapelValor orders numbers and dates by value, and text without regard to case.
    ordem_->setSortRole(TabelaConsulta::PapelValor);
    ordem_->setSortCaseSensitivity(Qt::CaseInsensitive);

    Grade = new GradeCadastro(this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setModel(ordem_);
    Grade->setItemDelegate(new EditorGrade(Grade));
    // Single cells are selected so that any one can become current for editing; AnyKeyPressed
    // starts an edit by typing.
    Grade->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    Grade->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    Grade->setAlternatingRowColors(true);
    Grade->verticalHeader()->setDefaultSectionSize(Grade->fontMetrics().height() + 8);
    Grade->verticalHeader()->hide();
    Grade->horizontalHeader()->setStretchLastSection(true);
    ColunasNaLargura(Grade);
    destacaTitulos(Grade);
    if (def_.ordenaPorTitulo) {
        Grade->horizontalHeader()->setSectionsClickable(true);
        connect(Grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
            // The open edit is stored on its own row before the rows are reordered.
            Grade->confirmaEdicao();
            OrdenaGrade(Grade, coluna);
        });
    }

    BtnOk = new QPushButton(QStringLiteral("&OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    for (QPushButton* b : {BtnOk, BtnCancelar}) {
        // Neither button becomes a default button when it gets focus.
        b->setAutoDefault(false);
        b->setMinimumWidth(100);
    }
    connect(BtnOk, &QPushButton::clicked, this, &TelaGrade::BtnOkClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TelaGrade::BtnCancelarClick);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LbTitulo);
    layout->addWidget(LbDica);
    layout->addWidget(Grade, 1);
    layout->addLayout(botoes);
    resize(960, 600);
}

// The table's structure is read before the query, so that the editable columns get their database
// definitions. Any exception shows the error box and returns false, leaving the grid's layout as
// it was.
bool TelaGrade::carrega()
{
    try {
        db::Connection& c = dm_.Conexao();
        const EstruturaTabela estrutura = EstruturaTabela::le(c, def_.tabela);
        db::ResultSet rs = c.query(def_.sql);
        modelo_->abre(rs);
        QStringList titulos;
        for (const QString& nome : modelo_->colunas()) {
            QString titulo;
            // Names match without regard to case, and the last matching definition wins. A query
            // column with no definition gets an empty title, which falls back to its name.
            for (const DefinicaoGrade::Coluna& col : def_.colunas)
                if (col.nome.compare(nome, Qt::CaseInsensitive) == 0)
                    titulo = col.titulo;
            titulos << titulo;
        }
        modelo_->defineTitulos(titulos);
        for (const DefinicaoGrade::Coluna& col : def_.colunas)
            if (col.editavel)
                modelo_->defineEditavel(col.nome, estrutura.coluna(col.nome).value_or(ColunaBanco()), col.soDigitos);
    } catch (const std::exception& e) {
        mostraErro(this, dm_, e);
        return false;
    }
    // The columns of the definition, in its order; the others hidden.
    QHeaderView* h = Grade->horizontalHeader();
    // Example: for definition columns B, A and query columns A, B, C, everything is hidden, then B
    // moves to visual 0 and A to visual 1, and C stays hidden.
    for (int i = 0; i < modelo_->columnCount(); ++i)
        Grade->setColumnHidden(i, true);
    int visual = 0;
    for (const DefinicaoGrade::Coluna& col : def_.colunas) {
        const int c = modelo_->coluna(col.nome);
        // A definition column that the query lacks is skipped and takes no visual slot.
        if (c < 0)
            continue;
        Grade->setColumnHidden(c, false);
        h->moveSection(h->visualIndex(c), visual++);
    }
    // Content width plus a 16-pixel margin, capped at 420.
    Grade->resizeColumnsToContents();
    for (int i = 0; i < modelo_->columnCount(); ++i)
        if (!Grade->isColumnHidden(i))
            Grade->setColumnWidth(i, std::min(Grade->columnWidth(i) + 16, 420));
    // The widths the user left, per column.
    {
        const std::unique_ptr<QSettings> p = PreferenciasUsuario();
        p->beginGroup(def_.objeto + QStringLiteral("/colunas"));
        for (const DefinicaoGrade::Coluna& col : def_.colunas) {
            const int c = modelo_->coluna(col.nome);
            // Saved widths are keyed by the upper-case column name under the screen's object name
            // plus "/colunas", the same keys closeEvent writes. A zero or missing width keeps the
            // computed one.
            const int largura = p->value(col.nome.toUpper(), 0).toInt();
            if (c >= 0 && largura > 0)
                Grade->setColumnWidth(c, largura);
        }
        p->endGroup();
    }
    // The first row in sort order becomes current, on the first editable definition column. The
    // column is 0 when there is none, or when that column is missing from the query (-1).
    if (ordem_->rowCount() > 0) {
        int primeira = 0;
        for (const DefinicaoGrade::Coluna& col : def_.colunas)
            if (col.editavel) {
                primeira = modelo_->coluna(col.nome);
                break;
            }
        Grade->setCurrentIndex(ordem_->index(0, std::max(primeira, 0)));
    }
    return true;
}

int TelaGrade::linhaDaChave(const QString& valor) const
{
    // Only the first key column is compared, with both sides trimmed, and the first matching
    // source row is returned. The result is -1 without a key or when the key column is missing.
    const int c = def_.chave.isEmpty() ? -1 : modelo_->coluna(def_.chave.first());
    for (int i = 0; c >= 0 && i < modelo_->rowCount(); ++i)
        if (modelo_->texto(i, c).trimmed() == valor.trimmed())
            return i;
    return -1;
}

QModelIndex TelaGrade::indice(int linha, const QString& coluna) const
{
    // Maps the source row to the proxy, so the result follows the current sort.
    return ordem_->mapFromSource(modelo_->index(linha, modelo_->coluna(coluna)));
}

void TelaGrade::BtnOkClick()
{
    grava();
}

bool TelaGrade::grava()
{
    // The open editor's text is committed first, so it is written too.
    Grade->confirmaEdicao();
    // When the transaction reports an error, the pending edits stay in place and false is
    // returned.
    if (const std::optional<QString> erro =
            emTransacao(dm_.Conexao(), [this](db::Transaction& tx) { modelo_->grava(tx, def_.tabela, def_.chave); })) {
        mostraFalha(this, QStringLiteral("Erro"), QStringLiteral("Erro ao Gravar o Registro!"), *erro);
        return false;
    }
    // The grid shows the rows as written, on the same cell.
    const QModelIndex atual = Grade->currentIndex();
    const int colunaAtual = atual.isValid() ? atual.column() : 0;
    const QString chaveAtual = atual.isValid() && !def_.chave.isEmpty()
                                   ? modelo_->texto(ordem_->mapToSource(atual).row(), modelo_->coluna(def_.chave.first()))
                                   : QString();
    // The sort column and order are read from dynamic properties on the grid and applied again
    // after the reload; -1 means no sort is recorded.
    const int ordenada = Grade->property("ordenacaoColuna").isValid() ? Grade->property("ordenacaoColuna").toInt() : -1;
    // If the reload fails, its error box has already been shown; the write itself succeeded, so
    // success is still reported.
    if (carrega()) {
        if (ordenada >= 0)
            ordem_->sort(ordenada, Qt::SortOrder(Grade->property("ordenacaoOrdem").toInt()));
        const int linha = linhaDaChave(chaveAtual);
        if (linha >= 0)
            Grade->setCurrentIndex(ordem_->mapFromSource(modelo_->index(linha, colunaAtual)));
    }
    informa(this, QStringLiteral("Alteração Salva Com Sucesso!"));
    return true;
}

void TelaGrade::BtnCancelarClick()
{
    Cadastro::fechaTela(this);
}

void TelaGrade::closeEvent(QCloseEvent* e)
{
    // The open edit is committed so that it counts as pending before the question.
    Grade->confirmaEdicao();
    if (modelo_->pendentes() > 0) {
        switch (dialogos().perguntaSalvar(this, QStringLiteral("Atenção"), kPerguntaAlteracoesNaoSalvas)) {
        case Dialogos::Resposta::Sim:
            // A failed write keeps the screen open with its edits.
            if (!grava()) {
                e->ignore();
                return;
            }
            break;
        case Dialogos::Resposta::Nao:
            break;
        case Dialogos::Resposta::Cancelar:
            e->ignore();
            Grade->setFocus();
            return;
        }
    }
    // Widths are saved only when closing goes ahead, for each definition column the query has,
    // under the keys carrega reads.
    const std::unique_ptr<QSettings> p = PreferenciasUsuario();
    p->beginGroup(def_.objeto + QStringLiteral("/colunas"));
    for (const DefinicaoGrade::Coluna& col : def_.colunas)
        if (const int c = modelo_->coluna(col.nome); c >= 0)
            p->setValue(col.nome.toUpper(), Grade->columnWidth(c));
    p->endGroup();
    QWidget::closeEvent(e);
}

} // namespace sicom
