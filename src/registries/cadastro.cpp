/*
 * Supports the record-editing screens over a Firebird database. EstruturaTabela reads a table's
 * column types, scales, limits and widths from the system tables. Campos binds line edits and
 * combo boxes to columns, applies that structure as validators, lengths and masks, shows values,
 * remembers what each box last showed, and turns the text back into typed parameters, raising
 * CampoInvalido with the box's label. insere, atualiza, exclui and their by-value forms build SQL
 * that emTransacao runs, commits or rolls back, turning any error into text for the user. Cadastro
 * watches one form: Enter and the arrows move the focus, closing asks to save, leave actions run,
 * and defineEstado switches between browsing and editing.
 */
#include "registries/cadastro.h"

#include "app/dialogos.h"
#include "app/utilitarios.h"
#include "data/basedados.h"
#include "format/helpers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QValidator>

#include <algorithm>
#include <memory>
#include <limits>

namespace sicom {

const QStringList& siglasEstados()
{
    // Built once on the first call. The order is not that of TPCASPUF, so an index in this list is
    // not a state position there.
    static const QStringList siglas = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AP"), QStringLiteral("AM"), QStringLiteral("BA"),
        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
        QStringLiteral("MT"), QStringLiteral("MS"), QStringLiteral("MG"), QStringLiteral("PA"), QStringLiteral("PB"),
        QStringLiteral("PR"), QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RS"), QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("SC"), QStringLiteral("SP"),
        QStringLiteral("SE"), QStringLiteral("TO")};
    return siglas;
}

// ---------------------------------------------------------------- columns

EstruturaTabela EstruturaTabela::le(db::Connection& c, const QString& tabela)
{
    // The table name is uppercased because Firebird keeps unquoted names in upper case; the names
    // the system tables return are CHAR-padded, hence the trimming.
    EstruturaTabela e;
    db::ResultSet rs = c.query(QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME) AS NOME, F.RDB$FIELD_TYPE AS TIPO, "
                                              "       F.RDB$FIELD_SCALE AS ESCALA, F.RDB$CHARACTER_LENGTH AS LARGURA, "
                                              "       F.RDB$FIELD_PRECISION AS PRECISAO "
                                              "  FROM RDB$RELATION_FIELDS RF "
                                              "  JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                              " WHERE RF.RDB$RELATION_NAME = ?"),
                               {tabela.toUpper()});
    while (rs.next()) {
        ColunaBanco col;
        const int tipo = int(rs["TIPO"].toInt());
        const int escala = rs["ESCALA"].isNull() ? 0 : int(rs["ESCALA"].toInt());
        const int precisao = rs["PRECISAO"].isNull() ? 0 : int(rs["PRECISAO"].toInt());
        switch (tipo) {
        case 7:    // SMALLINT
        case 8:    // INTEGER
        case 16:   // BIGINT, NUMERIC and DECIMAL of more than nine digits
            col.tipo = escala < 0 ? ColunaBanco::Tipo::Numerico : ColunaBanco::Tipo::Inteiro;
            // Firebird stores the scale as a negative number: NUMERIC(9,2) has scale -2, so escala
            // becomes 2 and the type Numerico.
            col.escala = -escala;
            // What the storage holds, narrowed to the declared digits of a NUMERIC or DECIMAL.
            col.limite = tipo == 7 ? 32767 : tipo == 8 ? 2147483647 : std::numeric_limits<qint64>::max();
            // For NUMERIC(9,2), kept as an INTEGER, the limit becomes min(2147483647, 999999999) =
            // 999999999 units, that is 9999999,99. Precision stays below 19, so 10 to that power
            // still fits a qint64.
            if (precisao > 0 && precisao < 19) {
                qint64 digitos = 1;
                for (int i = 0; i < precisao; ++i)
                    digitos *= 10;
                col.limite = std::min(col.limite, digitos - 1);
            }
            break;
        case 10:   // FLOAT
        case 27:   // DOUBLE PRECISION
            col.tipo = ColunaBanco::Tipo::Numerico;
            // Floating columns are always shown and validated with two decimals.
            col.escala = 2;
            break;
        case 12:
            col.tipo = ColunaBanco::Tipo::Data;
            break;
        case 14:   // CHAR
        case 37:   // VARCHAR
            col.tipo = ColunaBanco::Tipo::Texto;
            // A null length gives 0, and aplica then sets no maximum length.
            col.largura = rs["LARGURA"].isNull() ? 0 : int(rs["LARGURA"].toInt());
            break;
        default:
            col.tipo = ColunaBanco::Tipo::Outro;
            break;
        }
        // Keys are uppercased and trimmed; a repeated name overwrites the earlier column.
        e.colunas_.insert(rs["NOME"].toText().trimmed().toUpper(), col);
    }
    return e;
}

std::optional<ColunaBanco> EstruturaTabela::coluna(const QString& nome) const
{
    // The name is uppercased to match the keys stored by le.
    const auto it = colunas_.constFind(nome.toUpper());
    if (it == colunas_.constEnd())
        return std::nullopt;
    return *it;
}

int EstruturaTabela::largura(const QString& nome) const
{
    const std::optional<ColunaBanco> c = coluna(nome);
    // 0 for a column that is not text or is unknown; callers cannot tell these apart from a text
    // column of unknown width.
    return c && c->tipo == ColunaBanco::Tipo::Texto ? c->largura : 0;
}

CampoInvalido::CampoInvalido(QWidget* caixa, const QString& mensagem)
    : std::runtime_error(mensagem.toStdString()), caixa_(caixa), mensagem_(mensagem)
{
}

// Three outcomes: text without digits, such as only the separators of an empty mask, gives an
// invalid QDate meaning "no date"; text that is not a real date gives nullopt; otherwise the date.
std::optional<QDate> dataDoTexto(const QString& texto)
{
    if (SoNumeros(texto).isEmpty())
        return QDate();
    // The format is strict: day 31 of month 02 is not valid and gives nullopt.
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString mensagemDataInvalida(const QString& texto)
{
    return QLatin1Char('\'') + texto + QStringLiteral("' não é uma data válida!");
}

namespace {

// The largest value of a number column, as the screens write it ("2.147.483.647", "999,99").
QString textoLimite(const ColunaBanco& coluna)
{
    if (coluna.escala == 0)
        return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(coluna.limite);
    return FormataNumero(coluna.escala, Decimal(coluna.limite, coluna.escala));
}

// A number beyond its column's limit: refused before the database does.
void verificaLimite(const ColunaBanco& coluna, const Decimal& valor, const QString& texto, QWidget* caixa)
{
    // The limit counts units at the column's scale, so 99999 with scale 2 is 999,99. The absolute
    // value is compared, so -1000,00 is refused as well. A limit of 0 means none.
    if (coluna.limite > 0 && valor.abs() > Decimal(coluna.limite, coluna.escala))
        throw CampoInvalido(caixa, QStringLiteral("o valor %1 ultrapassa o limite do campo (máximo %2).").arg(texto.trimmed(), textoLimite(coluna)));
}

// A number box takes what its column holds: digits (a sign and a decimal
// comma where the column has decimals), no more decimals than the column
// keeps, and no value beyond its limit.
class ValidadorNumero : public QValidator {
public:
    ValidadorNumero(const ColunaBanco& coluna, QObject* pai) : QValidator(pai), coluna_(coluna) {}
    // Runs on every keystroke: Invalid rejects the key, Intermediate lets the user keep typing,
    // and Acceptable marks a complete value.
    State validate(QString& texto, int&) const override
    {
        // Integer columns accept digits only, with no sign; decimal columns accept an optional
        // leading minus and at most one comma.
        const bool inteiro = coluna_.tipo == ColunaBanco::Tipo::Inteiro;
        static const QRegularExpression numeroInteiro(QStringLiteral("^\\d*$"));
        static const QRegularExpression numeroDecimal(QStringLiteral("^-?\\d*(,\\d*)?$"));
        if (!(inteiro ? numeroInteiro : numeroDecimal).match(texto).hasMatch())
            return Invalid;
        const qsizetype virgula = texto.indexOf(QLatin1Char(','));
        // Too many decimals are refused only when the column has a limit: with escala 2, "1,234"
        // has 3 decimals and is Invalid.
        if (coluna_.limite > 0 && virgula >= 0 && texto.size() - virgula - 1 > coluna_.escala)
            return Invalid;
        // "", "-" or "," have no digits yet and may still become a number.
        if (SoNumeros(texto).isEmpty())
            return Intermediate;
        // A trailing comma is dropped so that "12," is read as 12 while the user is still typing.
        const std::optional<Decimal> d = Decimal::tryParse(texto.endsWith(QLatin1Char(',')) ? texto.chopped(1) : texto);
        if (!d)
            return SoNumeros(texto).size() > 18 ? Invalid : Intermediate;
        if (coluna_.limite > 0 && d->abs() > Decimal(coluna_.limite, coluna_.escala))
            return Invalid;
        return Acceptable;
    }

private:
    ColunaBanco coluna_;
};

} // namespace

// The validator is a child of pai and is deleted with it.
QValidator* validadorNumero(const ColunaBanco& coluna, QObject* pai)
{
    return new ValidadorNumero(coluna, pai);
}

db::Param parametroDoTexto(const ColunaBanco& coluna, const QString& texto, QWidget* caixa)
{
    // Blank text, as EstaVazio judges it, becomes a null parameter for any column type.
    if (EstaVazio(texto))
        return {};
    switch (coluna.tipo) {
    case ColunaBanco::Tipo::Inteiro: {
        // Only digits are accepted after trimming, so a minus sign or a comma makes the text
        // invalid.
        bool ok = !texto.trimmed().isEmpty();
        for (const QChar c : texto.trimmed())
            ok = ok && EhDigito(c);
        if (ok && coluna.limite > 0) {
            // Digits only, but more than any column holds: the limit says so.
            const std::optional<Decimal> d = Decimal::tryParse(texto.trimmed());
            if (!d)
                throw CampoInvalido(caixa, QStringLiteral("o valor %1 ultrapassa o limite do campo (máximo %2).")
                                               .arg(texto.trimmed(), textoLimite(coluna)));
            verificaLimite(coluna, *d, texto, caixa);
        }
        // toLongLong can still fail without a limit, for example on more digits than a qlonglong
        // holds; that falls into the message below.
        const qlonglong n = ok ? texto.trimmed().toLongLong(&ok) : 0;
        if (!ok)
            throw CampoInvalido(caixa, QLatin1Char('\'') + texto + QStringLiteral("' não é um número inteiro válido!"));
        return db::Param(n);
    }
    case ColunaBanco::Tipo::Numerico: {
        const std::optional<Decimal> d = Decimal::tryParse(texto);
        if (!d)
            throw CampoInvalido(caixa, QLatin1Char('\'') + texto + QStringLiteral("' não é um valor numérico válido!"));
        verificaLimite(coluna, *d, texto, caixa);
        // The Decimal scale counts decimals (2 for "12,34", units 1234), while the parameter takes
        // it negative as the database does, hence the minus sign.
        return db::Param(db::Scaled{d->units(), -d->scale()});
    }
    case ColunaBanco::Tipo::Data: {
        const std::optional<QDate> d = dataDoTexto(texto);
        if (!d)
            throw CampoInvalido(caixa, mensagemDataInvalida(texto));
        // A date box left empty becomes a null parameter rather than an error.
        return d->isValid() ? db::Param(*d) : db::Param();
    }
    case ColunaBanco::Tipo::Texto:
    case ColunaBanco::Tipo::Outro:
        break;
    }
    // Text and other columns are passed as typed, without trimming.
    return db::Param(texto);
}

// ---------------------------------------------------------------- bound boxes

namespace {

// A bound control shows its row while browsing: its text stays readable
// when the control is disabled.
void textoLegivel(QWidget* w)
{
    // The same dark grey is used for edit and button text, so a disabled box still shows its
    // value.
    QPalette p = w->palette();
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(45, 45, 45));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(45, 45, 45));
    w->setPalette(p);
}

} // namespace

void Campos::adiciona(const QString& coluna, QLineEdit* caixa)
{
    textoLegivel(caixa);
    Campo c;
    // Columns are kept uppercased; the column information stays default until aplica finds it in
    // the structure.
    c.coluna = coluna.toUpper();
    c.caixa = caixa;
    campos_.push_back(c);
}

void Campos::adiciona(const QString& coluna, QComboBox* lista, Lista modo)
{
    textoLegivel(lista);
    Campo c;
    c.coluna = coluna.toUpper();
    c.lista = lista;
    c.modo = modo;
    campos_.push_back(c);
}

QLineEdit* Campos::novaCaixa(const QString& coluna, QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QStringLiteral("Ed") + coluna);
    adiciona(coluna, e);
    return e;
}

QComboBox* Campos::novaLista(const QString& coluna, const QStringList& itens, QWidget* pai, Lista modo)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QStringLiteral("Cb") + coluna);
    c->addItems(itens);
    adiciona(coluna, c, modo);
    return c;
}

void Campos::aplica(const EstruturaTabela& estrutura)
{
    // A box whose column is not in the structure keeps the default column information, so its text
    // is passed on unconverted. Combo boxes only receive the column information.
    for (Campo& c : campos_) {
        const std::optional<ColunaBanco> col = estrutura.coluna(c.coluna);
        if (!col)
            continue;
        c.banco = *col;
        if (!c.caixa)
            continue;
        switch (col->tipo) {
        case ColunaBanco::Tipo::Texto:
            if (col->largura > 0)
                c.caixa->setMaxLength(col->largura);
            break;
        case ColunaBanco::Tipo::Inteiro:
        case ColunaBanco::Tipo::Numerico:
            c.caixa->setValidator(validadorNumero(*col, c.caixa));
            // 18 characters match the validator's 18-digit limit; decimal boxes get room for a
            // sign, a comma and decimals.
            c.caixa->setMaxLength(col->tipo == ColunaBanco::Tipo::Inteiro ? 18 : 22);
            break;
        case ColunaBanco::Tipo::Data:
            // The "_" shows blank positions; valorAtual treats a mask with no digits as empty.
            c.caixa->setInputMask(QStringLiteral("00/00/0000;_"));
            break;
        case ColunaBanco::Tipo::Outro:
            break;
        }
    }
}

QString Campos::valorAtual(const Campo& c) const
{
    if (c.caixa) {
        const QString t = c.caixa->text();
        // An empty date mask still has its separators in the text; returning "" keeps it from
        // counting as changed or as an invalid date.
        if (c.banco.tipo == ColunaBanco::Tipo::Data && SoNumeros(t).isEmpty())
            return {};
        return t;
    }
    // With nothing selected, an editable list gives its typed text and a fixed list an empty
    // string.
    if (c.lista->currentIndex() < 0)
        return c.lista->isEditable() ? c.lista->currentText() : QString();
    // In PrimeiroCaractere mode only the first character is the value: an item "S - Sim" gives
    // "S".
    return c.modo == Lista::PrimeiroCaractere ? c.lista->currentText().left(1) : c.lista->currentText();
}

void Campos::mostraValor(Campo& c, const QString& valor)
{
    if (c.caixa) {
        QString t = valor;
        // Numbers are redrawn with the column's decimals; a value that does not parse is shown as
        // given.
        if (c.banco.tipo == ColunaBanco::Tipo::Numerico && !valor.isEmpty())
            if (const std::optional<Decimal> d = Decimal::tryParse(valor))
                t = FormataNumero(c.banco.escala, *d);
        c.caixa->setText(t);
        // Keeps the start of a long text in view.
        c.caixa->setCursorPosition(0);
    } else {
        const QString v = valor.trimmed();
        int indice = -1;
        // The first matching item wins: a prefix match in PrimeiroCaractere mode, otherwise an
        // exact match. An empty value skips the search and clears the selection.
        for (int i = 0; i < c.lista->count() && indice < 0 && !v.isEmpty(); ++i) {
            const QString item = c.lista->itemText(i);
            if (c.modo == Lista::PrimeiroCaractere ? item.startsWith(v) : item == v)
                indice = i;
        }
        c.lista->setCurrentIndex(indice);
        // An editable list with no matching item still shows the value as free text.
        if (indice < 0 && c.lista->isEditable())
            c.lista->setEditText(valor);
    }
    // The base is what the box shows after formatting, so "5" in a two-decimal column shows "5,00"
    // and counts as unchanged until the user edits it.
    c.base = valorAtual(c);
}

void Campos::mostra(const std::function<QString(const QString&)>& texto)
{
    // The callback receives each uppercased column name and returns the text to show.
    for (Campo& c : campos_)
        mostraValor(c, texto(c.coluna));
}

void Campos::limpa()
{
    for (Campo& c : campos_)
        mostraValor(c, {});
}

const Campos::Campo* Campos::procura(const QString& coluna) const
{
    // Case-insensitive; for a column bound twice, the first box wins.
    for (const Campo& c : campos_)
        if (c.coluna.compare(coluna, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QString Campos::texto(const QString& coluna) const
{
    const Campo* c = procura(coluna);
    return c ? valorAtual(*c) : QString();
}

QWidget* Campos::caixa(const QString& coluna) const
{
    const Campo* c = procura(coluna);
    if (!c)
        return nullptr;
    return c->caixa ? static_cast<QWidget*>(c->caixa) : static_cast<QWidget*>(c->lista);
}

QStringList Campos::colunas() const
{
    QStringList r;
    for (const Campo& c : campos_)
        r << c.coluna;
    return r;
}

// Compares with the base set by the last mostra, limpa or mostraValor; restaura does not move the
// base.
QStringList Campos::alterados() const
{
    QStringList r;
    for (const Campo& c : campos_)
        if (valorAtual(c) != c.base)
            r << c.coluna;
    return r;
}

Valores Campos::valores(const QStringList& colunas) const
{
    Valores r;
    // Names without a box are skipped, and the values come in the order of the list passed.
    for (const QString& nome : colunas) {
        const Campo* c = procura(nome);
        if (!c)
            continue;
        try {
            r.emplace_back(c->coluna, parametroDoTexto(c->banco, valorAtual(*c), caixa(nome)));
        } catch (const CampoInvalido& e) {
            // The message names the box, as the screen captions it.
            QString m = e.mensagem();
            // A message such as "o valor 1000 ultrapassa..." becomes "Valor: O valor 1000
            // ultrapassa...", headed by the box's label.
            if (!m.isEmpty() && m.at(0).isLower())
                m[0] = m.at(0).toUpper();
            throw CampoInvalido(e.caixa(), QStringLiteral("%1: %2").arg(rotulo(nome), m));
        }
    }
    return r;
}

QString rotuloDaCaixa(const QWidget* caixa)
{
    if (!caixa)
        return {};
    // Searches the whole window for a label whose buddy is the box, such as those DisposicaoCampos
    // creates; "&Nome:" gives "Nome".
    for (const QLabel* l : caixa->window()->findChildren<QLabel*>())
        if (l->buddy() == caixa) {
            QString t = l->text();
            t.remove(QLatin1Char('&'));
            t = t.trimmed();
            if (t.endsWith(QLatin1Char(':')))
                t.chop(1);
            return t.trimmed();
        }
    return {};
}

QString Campos::rotulo(const QString& coluna) const
{
    const QString r = rotuloDaCaixa(caixa(coluna));
    // Without a label, the uppercased column name is used.
    return r.isEmpty() ? coluna.toUpper() : r;
}

QString Campos::rotuloNoErro(const QString& textoErro) const
{
    // Firebird names a column as "TABLE"."COLUMN" or, in some messages, as COLUMN alone after "column".
    static const QRegularExpression nome(QStringLiteral("column\\s+(?:\"?[\\w$]+\"?\\.)?\"?([\\w$]+)\"?"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = nome.match(textoErro);
    // Only columns bound in this Campos give a label, so another Campos in the list may answer
    // instead.
    if (!m.hasMatch() || !procura(m.captured(1)))
        return {};
    return rotulo(m.captured(1));
}

Campos::Estado Campos::estado() const
{
    // The texts and indices are stored by position, and restaura relies on the same boxes in the
    // same order.
    Estado e;
    for (const Campo& c : campos_) {
        e.textos.push_back(c.caixa ? c.caixa->text() : c.lista->currentText());
        e.indices.push_back(c.lista ? c.lista->currentIndex() : -1);
    }
    return e;
}

void Campos::restaura(const Estado& e)
{
    // Stops at the shorter of the two lists, so a state taken before more boxes were added still
    // restores.
    for (std::size_t i = 0; i < campos_.size() && i < e.textos.size(); ++i) {
        Campo& c = campos_[i];
        if (c.caixa) {
            c.caixa->setText(e.textos[i]);
            c.caixa->setCursorPosition(0);
        } else {
            // The index is restored before the text, since setting the index replaces an editable
            // list's text.
            c.lista->setCurrentIndex(e.indices[i]);
            if (e.indices[i] < 0 && c.lista->isEditable())
                c.lista->setEditText(e.textos[i]);
        }
    }
}

// ---------------------------------------------------------------- messages

namespace {

// The focus goes to the box after a message; its page comes forward first.
void focaliza(QWidget* foco)
{
    // A missing or disabled box gets no focus and no page change.
    if (!foco || !foco->isEnabled())
        return;
    // A box on a page not shown: its page comes forward first.
    for (QWidget* w = foco; w && w->parentWidget(); w = w->parentWidget()) {
        // Each ancestor shown inside a QStackedWidget is brought forward, so a box on nested pages
        // is reached. A QTabWidget keeps its pages in such a stack, and switching through the tab
        // widget keeps its tab bar in step.
        auto* paginas = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!paginas)
            continue;
        if (auto* abas = qobject_cast<QTabWidget*>(paginas->parentWidget()))
            abas->setCurrentWidget(w);
        else
            paginas->setCurrentWidget(w);
    }
    foco->setFocus();
}

} // namespace

void avisa(QWidget* pai, const QString& texto, QWidget* foco)
{
    // The dialog is modal, so the focus moves only after the user closes it.
    dialogos().mensagem(pai, {QStringLiteral("Atenção"), UserMessage::Icon::Warning, texto, false});
    focaliza(foco);
}

void mostraFalha(QWidget* pai, const QString& titulo, const QString& texto, const QString& detalhe)
{
    dialogos().mensagem(pai, {titulo, UserMessage::Icon::Error, texto, false}, detalhe);
}

void informa(QWidget* pai, const QString& texto, const QString& titulo, QWidget* foco)
{
    dialogos().mensagem(pai, {titulo, UserMessage::Icon::Information, texto, false});
    focaliza(foco);
}

bool confirma(QWidget* pai, const QString& texto)
{
    return dialogos().pergunta(pai, QStringLiteral("Atenção"), texto);
}

// ---------------------------------------------------------------- writing

namespace {

// By key ("column = ?") or, for a table without one, by every old value
// ("column IS NOT DISTINCT FROM ?", a NULL matching a NULL).
QString condicao(const Valores& chave, db::Params& params, bool porValores = false)
{
    // The parameters are appended in the order of the text, so callers must build the SET part
    // before the WHERE part to keep the placeholders in line.
    QStringList partes;
    for (const auto& [coluna, valor] : chave) {
        partes << coluna + (porValores ? QStringLiteral(" IS NOT DISTINCT FROM ?") : QStringLiteral(" = ?"));
        params.push_back(valor);
    }
    return partes.join(QStringLiteral(" AND "));
}

QString sets(const Valores& valores, db::Params& params)
{
    QStringList partes;
    for (const auto& [coluna, valor] : valores) {
        partes << coluna + QStringLiteral(" = ?");
        params.push_back(valor);
    }
    return partes.join(QStringLiteral(", "));
}

// Shared by every update and delete that finds no row or more than one.
const char* const kNaoEncontrado = "o registro não foi encontrado no banco de dados (excluído ou alterado por outro usuário).";

} // namespace

void insere(db::Transaction& tx, const QString& tabela, const Valores& valores)
{
    // Table and column names go into the SQL text; only the values are bound as parameters.
    QStringList colunas, marcas;
    db::Params params;
    for (const auto& [coluna, valor] : valores) {
        colunas << coluna;
        marcas << QStringLiteral("?");
        params.push_back(valor);
    }
    const std::int64_t n = tx.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                                      params);
    // Any count other than one row raises RegistroNaoGravado, and emTransacao then rolls back the
    // whole transaction.
    if (n != 1)
        throw RegistroNaoGravado("o registro não foi incluído no banco de dados.");
}

void atualiza(db::Transaction& tx, const QString& tabela, const Valores& valores, const Valores& chave)
{
    // With nothing to change the database is not touched, so no "not found" error can arise.
    if (valores.empty())
        return;
    db::Params params;
    const QString novos = sets(valores, params);
    const QString onde = condicao(chave, params);
    // No row, when the key was deleted, or more than one row both count as a failure.
    if (tx.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(tabela, novos, onde), params) != 1)
        throw RegistroNaoGravado(kNaoEncontrado);
}

void exclui(db::Transaction& tx, const QString& tabela, const Valores& chave)
{
    db::Params params;
    const QString onde = condicao(chave, params);
    if (tx.execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabela, onde), params) != 1)
        throw RegistroNaoGravado(kNaoEncontrado);
}

void atualizaPelosValores(db::Transaction& tx, const QString& tabela, const Valores& valores, const Valores& antigos)
{
    if (valores.empty())
        return;
    db::Params params;
    const QString novos = sets(valores, params);
    const QString onde = condicao(antigos, params, true);
    // ROWS 1 limits the change to one row, so a table holding identical rows updates just one of
    // them; IS NOT DISTINCT FROM lets NULL old values match.
    if (tx.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 ROWS 1").arg(tabela, novos, onde), params) != 1)
        throw RegistroNaoGravado(kNaoEncontrado);
}

void excluiPelosValores(db::Transaction& tx, const QString& tabela, const Valores& antigos)
{
    db::Params params;
    const QString onde = condicao(antigos, params, true);
    if (tx.execute(QStringLiteral("DELETE FROM %1 WHERE %2 ROWS 1").arg(tabela, onde), params) != 1)
        throw RegistroNaoGravado(kNaoEncontrado);
}

Valores valoresLidos(const EstruturaTabela& estrutura, const QStringList& colunas,
                     const std::function<std::optional<QString>(const QString&)>& texto)
{
    Valores r;
    for (const QString& c : colunas) {
        const std::optional<QString> t = texto(c);
        // A column not in the structure falls back to a default ColunaBanco.
        const ColunaBanco banco = estrutura.coluna(c).value_or(ColunaBanco());
        // nullopt from the callback means a null parameter; text and other columns keep the text
        // as read, and the rest go through parametroDoTexto, which may throw CampoInvalido.
        if (!t)
            r.emplace_back(c, db::Param());
        else if (banco.tipo == ColunaBanco::Tipo::Texto || banco.tipo == ColunaBanco::Tipo::Outro)
            r.emplace_back(c, db::Param(*t));
        else
            r.emplace_back(c, parametroDoTexto(banco, *t));
    }
    return r;
}

namespace {

// A database error in the words of the user: what went wrong and, where the
// server names it, the field.
QString traduzErro(const db::DbError& d, const std::vector<const Campos*>& campos)
{
    const QString texto = d.message();
    const QString minusculo = texto.toLower();
    QString campo;
    // The label comes from the first Campos that recognises the column named in the message.
    for (const Campos* c : campos)
        if (campo.isEmpty() && c)
            campo = c->rotuloNoErro(texto);
    const QString doCampo = campo.isEmpty() ? QString() : QStringLiteral(" \"") + campo + QLatin1Char('"');
    // A lock conflict has its own message and never names a field.
    if (db::isLockConflict(d))
        return mensagemRegistroBloqueado({}).text;
    // Firebird opens both with "arithmetic exception, numeric overflow, or
    // string truncation"; the next line tells which.
    if (minusculo.contains(QLatin1String("string right truncation")))
        return QStringLiteral("O texto informado no campo%1 é maior do que o banco de dados permite.").arg(doCampo);
    if (minusculo.contains(QLatin1String("numeric overflow")) || minusculo.contains(QLatin1String("numeric value is out of range")) ||
        minusculo.contains(QLatin1String("integer overflow")))
        return QStringLiteral("O valor informado no campo%1 é maior do que o banco de dados permite.").arg(doCampo);
    if (minusculo.contains(QLatin1String("validation error for column")) && minusculo.contains(QLatin1String("null")))
        return QStringLiteral("O campo%1 é de preenchimento obrigatório.").arg(doCampo);
    if (minusculo.contains(QLatin1String("conversion error")))
        return QStringLiteral("O valor informado no campo%1 não é do tipo que o banco de dados espera.").arg(doCampo);
    QStringList textos;
    for (const UserMessage& m : TraduzErroBanco(texto))
        textos << m.text;
    QString r = textos.join(QLatin1Char('\n'));
    // The general translation gets the field as a prefix, since its text does not name it.
    if (!campo.isEmpty())
        r = QStringLiteral("Campo \"%1\": ").arg(campo) + r;
    return r;
}

} // namespace

QString textoDoErro(const std::exception& e, const std::vector<const Campos*>& campos)
{
    // The database error is checked first; CampoInvalido already carries its label when it comes
    // from Campos::valores.
    if (const auto* d = dynamic_cast<const db::DbError*>(&e))
        return traduzErro(*d, campos);
    if (const auto* c = dynamic_cast<const CampoInvalido*>(&e))
        return c->mensagem();
    if (const auto* u = dynamic_cast<const UserMessageError*>(&e)) {
        QStringList textos;
        for (const UserMessage& m : u->messages())
            textos << m.text;
        return textos.join(QLatin1Char('\n'));
    }
    return QString::fromUtf8(e.what());
}

std::optional<QString> emTransacao(db::Connection& c, const std::function<void(db::Transaction&)>& trabalho, const std::vector<const Campos*>& campos)
{
    try {
        // A failure to begin is caught by the outer handler as well and reported as text.
        db::Transaction tx = c.begin();
        try {
            // Returns nullopt when the work and the commit succeed, and the error text otherwise.
            trabalho(tx);
            tx.commit();
        } catch (...) {
            try {
                if (tx.isActive())
                    tx.rollback();
            } catch (...) {
                // The first error is the one the user must see.
            }
            // Rethrows the original exception after the rollback. Exceptions not derived from
            // std::exception pass on to the caller instead of becoming text.
            throw;
        }
    } catch (const std::exception& e) {
        return textoDoErro(e, campos);
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- layout

QLabel* criaTitulo(const QString& texto, QWidget* pai)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QStringLiteral("LbTitulo"));
    QFont f = l->font();
    f.setBold(true);
    // 1.3 times the inherited point size.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    l->setFont(f);
    return l;
}

void destacaTitulos(QTableView* grade)
{
    grade->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background-color: #2c6e73; color: white; padding: 3px; border: 1px solid #1f5357; }"));
    QPalette p = grade->palette();
    p.setColor(QPalette::AlternateBase, QColor(226, 240, 240));
    grade->setPalette(p);
}

QPushButton* criaBotao(const QString& nome, const QString& texto, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    // Not auto-default, so the button does not become the one Enter presses in a dialog; Enter in
    // the boxes moves the focus instead.
    b->setAutoDefault(false);
    b->setMinimumWidth(96);
    return b;
}

DisposicaoCampos::DisposicaoCampos(QWidget* pagina) : grade_(new QGridLayout(pagina))
{
    // Four grid columns: label, control, label, control; only the two control columns stretch.
    grade_->setHorizontalSpacing(8);
    grade_->setVerticalSpacing(6);
    grade_->setColumnStretch(1, 1);
    grade_->setColumnStretch(3, 1);
}

void DisposicaoCampos::campo(const QString& rotulo, QWidget* controle, bool largo)
{
    // A wide control always starts a fresh row: after a narrow A (row 0, column 0), a wide B goes
    // to row 1 spanning columns 1 to 3, and a narrow C to row 2.
    if (largo && coluna_ != 0) {
        ++linha_;
        coluna_ = 0;
    }
    auto* l = new QLabel(rotulo, grade_->parentWidget());
    l->setBuddy(controle);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grade_->addWidget(l, linha_, coluna_);
    grade_->addWidget(controle, linha_, coluna_ + 1, 1, largo ? 3 : 1);
    // The tab order follows the order of the calls.
    if (ultimo_)
        QWidget::setTabOrder(ultimo_, controle);
    ultimo_ = controle;
    if (largo || coluna_ == 2) {
        ++linha_;
        coluna_ = 0;
    } else {
        coluna_ = 2;
    }
}

void DisposicaoCampos::fim()
{
    // The stretch row below the last filled row keeps the fields packed at the top.
    grade_->setRowStretch(linha_ + 1, 1);
}

// ---------------------------------------------------------------- the form

Cadastro::Cadastro(TDM& dm, QWidget* form, Campos& campos) : QObject(form), dm_(dm), form_(form), campos_{&campos}
{
    // Runs once here, so boxes created after the constructor get no Enter and arrow navigation. As
    // a child of the form, the object is deleted with it.
    instalaNavegacao();
    form_->installEventFilter(this);
    for (QTabWidget* abas : form_->findChildren<QTabWidget*>())
        TrocaAbasPorTeclado(abas);
}

void Cadastro::defineGravacao(std::function<void()> grava)
{
    grava_ = std::move(grava);
}

bool Cadastro::alterado() const
{
    // True as soon as any tracked Campos has a box that differs from its base.
    for (const Campos* c : campos_)
        if (!c->alterados().isEmpty())
            return true;
    return false;
}

void Cadastro::acompanha(Campos& outros)
{
    campos_.push_back(&outros);
}

namespace {

// The editor of a grid cell is left to its grid.
bool dentroDeGrade(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

// A list or a spin box (or the line edit inside one) keeps Up and Down.
bool ehLista(const QObject* o)
{
    const auto* w = qobject_cast<const QWidget*>(o);
    return qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractSpinBox*>(o) ||
           (w && (qobject_cast<const QComboBox*>(w->parentWidget()) || qobject_cast<const QAbstractSpinBox*>(w->parentWidget())));
}

} // namespace

void Cadastro::instalaNavegacao()
{
    for (QWidget* w : form_->findChildren<QWidget*>()) {
        // Grid cell editors are skipped, so Enter and the arrows keep their grid meaning.
        if (dentroDeGrade(w))
            continue;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w))
            w->installEventFilter(this);
    }
}

void Cadastro::defineEstado(bool editando)
{
    // mudandoEstado_ keeps the leave actions from running while disabling boxes moves the focus.
    mudandoEstado_ = true;
    // The values are saved before LiberaCampos or BloqueiaCampos and restored after, so the switch
    // never changes what the boxes show.
    std::vector<Campos::Estado> guardados;
    for (const Campos* c : campos_)
        guardados.push_back(c->estado());
    editando_ = editando;
    if (editando)
        LiberaCampos(form_);
    else
        BloqueiaCampos(form_);
    for (std::size_t i = 0; i < campos_.size(); ++i)
        campos_[i]->restaura(guardados[i]);
    // Runs after the bulk switch, so these rules override it; controls already destroyed are
    // skipped through the null QPointer.
    for (const auto& [controle, quando] : habilitacoes_) {
        if (!controle)
            continue;
        bool habilitado = false;
        switch (quando) {
        case Habilitado::Sempre: habilitado = true; break;
        case Habilitado::Navegando: habilitado = !editando; break;
        case Habilitado::Editando: habilitado = editando; break;
        case Habilitado::Nunca: habilitado = false; break;
        }
        controle->setEnabled(habilitado);
        // A box that takes input looks like one, whatever the state.
        if (qobject_cast<QLineEdit*>(controle.data()) && !controle->hasFocus()) {
            QPalette p = controle->palette();
            p.setColor(QPalette::Base, habilitado ? QApplication::palette(controle).color(QPalette::Base) : kCorBloqueado);
            controle->setPalette(p);
        }
    }
    mudandoEstado_ = false;
    emit estadoMudou(editando);
}

void Cadastro::bloqueia()
{
    defineEstado(false);
}

void Cadastro::libera()
{
    defineEstado(true);
}

void Cadastro::habilitaQuando(QWidget* controle, Habilitado quando)
{
    // Rules run in the order added, so a later rule for the same control wins.
    habilitacoes_.emplace_back(controle, quando);
}

void Cadastro::aoSair(QWidget* caixa, std::function<void()> acao)
{
    caixa->installEventFilter(this);
    // One action per box: a second call replaces the first.
    aoSair_.insert(caixa, std::move(acao));
}

bool Cadastro::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == form_) {
        // The prompt appears only when editing, a save function is set, and some box has changed.
        if (evento->type() == QEvent::Close && editando_ && grava_ && alterado()) {
            switch (dialogos().perguntaSalvar(form_, QStringLiteral("Atenção"), kPerguntaAlteracoesNaoSalvas)) {
            case Dialogos::Resposta::Sim:
                grava_();
                if (editando_) {   // the save failed: its message was shown
                    evento->ignore();
                    return true;
                }
                break;
            case Dialogos::Resposta::Nao:
                break;
            case Dialogos::Resposta::Cancelar:
                evento->ignore();
                return true;
            }
        }
        return false;
    }
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        auto* w = qobject_cast<QWidget*>(alvo);
        // Ctrl and Alt combinations are left to shortcuts.
        if (!w || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        if (auto* c = qobject_cast<QComboBox*>(alvo); c && c->view()->isVisible())
            return false;   // the open pop-up takes the keys
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Lists keep Up and Down for their items; Enter moves on everywhere.
        const bool seta = (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) && !ehLista(alvo);
        if (!enter && !seta)
            return false;
        // Enter and Down send Tab, Up sends Shift+Backtab, to the box itself so that Qt's focus
        // chain moves; returning true swallows the original key.
        const bool avanca = k->key() != Qt::Key_Up;
        QKeyEvent tab(QEvent::KeyPress, avanca ? Qt::Key_Tab : Qt::Key_Backtab, avanca ? Qt::NoModifier : Qt::ShiftModifier);
        QCoreApplication::sendEvent(w, &tab);
        return true;
    }
    if (evento->type() == QEvent::FocusOut) {
        const auto* f = static_cast<QFocusEvent*>(evento);
        const auto it = aoSair_.constFind(alvo);
        auto* w = qobject_cast<QWidget*>(alvo);
        // Nothing runs during a state change, during another leave action (its message box also
        // takes the focus), for a disabled or hidden box, or when the focus goes to another window
        // or a pop-up.
        if (it == aoSair_.constEnd() || !w || mudandoEstado_ || saindo_ || !w->isEnabled() || !w->isVisible() ||
            f->reason() == Qt::ActiveWindowFocusReason || f->reason() == Qt::PopupFocusReason)
            return false;
        const std::function<void()> acao = *it;
        // Left for a button by a mouse press: the check waits for the click,
        // so that a message it shows does not take the button's release (the
        // click on "Cancelar" would be lost). It runs after the click, if the
        // box is still being edited and the click did not bring the focus back.
        auto* botao = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        if (f->reason() == Qt::MouseFocusReason && botao && QGuiApplication::mouseButtons() != Qt::NoButton) {
            // A one-shot connection: it disconnects itself on the first release. The queued call
            // then runs after the click is handled, and the QPointer tells whether the box still
            // exists.
            auto conexao = std::make_shared<QMetaObject::Connection>();
            *conexao = connect(botao, &QAbstractButton::released, this, [this, conexao, caixa = QPointer<QWidget>(w), acao] {
                disconnect(*conexao);
                QMetaObject::invokeMethod(
                    this,
                    [this, caixa, acao] {
                        if (!caixa || caixa->hasFocus() || !caixa->isEnabled() || !caixa->isVisible() || mudandoEstado_ || saindo_)
                            return;
                        saindo_ = true;
                        acao();
                        saindo_ = false;
                    },
                    Qt::QueuedConnection);
            });
            return false;
        }
        // saindo_ blocks a nested run while the action shows a message that takes the focus.
        saindo_ = true;
        acao();
        saindo_ = false;
    }
    return false;
}

void Cadastro::aviso(const QString& texto, QWidget* foco)
{
    avisa(form_, texto, foco);
}

void Cadastro::erro(const QString& titulo, const QString& texto, const QString& detalhe)
{
    mostraFalha(form_, titulo, texto, detalhe);
}

void Cadastro::informacao(const QString& texto, const QString& titulo, QWidget* foco)
{
    informa(form_, texto, titulo, foco);
}

bool Cadastro::pergunta(const QString& texto)
{
    return confirma(form_, texto);
}

void Cadastro::fechaTela(QWidget* tela)
{
    // A screen inside an MDI sub-window closes its frame, so the window goes with it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(tela->parentWidget()))
        sub->close();
    else
        tela->close();
}

} // namespace sicom
