#pragma once
// The frame shared by the registry screens of the "Configurações" group.
//
// A registry screen is a form (a child window, or a QDialog when it opens
// modally) that keeps rows of one table of the accounting database through
// the GUI's connection (TDM::Conexao). It is put together from these pieces:
//
//  - EstruturaTabela: the columns of a table as the database declares them
//    (kind, width, scale), read with one query when the screen opens, so that
//    every box is limited to its column's width and its text is converted to
//    the column's type when saved.
//  - Campos: the boxes and lists of a form bound to columns. It shows a row,
//    tells which boxes the user changed and gives their values as bound
//    parameters (an empty box or a blank date is NULL; a text that is not of
//    the column's kind raises CampoInvalido naming the box).
//  - Cadastro: the object a form creates once its controls exist. It keeps
//    the browsing and editing states (BloqueiaCampos / LiberaCampos, the bound
//    boxes keeping what they show), moves the focus with Enter, Up and Down
//    (Enter never reaches a box as a character), runs an action when the user
//    leaves a box, and puts every message and question through the dialog
//    object (dialogos()), so that tests answer them.
//  - emTransacao with insere / atualiza / exclui: one transaction per save or
//    delete, statements with bound parameters, rolled back on any error. A
//    statement that changes no row is an error (RegistroNaoGravado), so a save
//    is reported only when the row was really written.
//  - GradeEditavel and TelaGrade (registries/tela_grade.h): a grid over one
//    query where a few columns are edited in place and "&OK" writes every
//    pending change by key in one transaction.
//  - GradeRegistros and CadastroEmGrade (registries/cadastro_grade.h): a form
//    over a grid of its rows, the boxes showing the current row, with the
//    flows of "Incluir", "Alterar", "Excluir", "Confirmar" and the close
//    button that cancels an edit (registries/tipo_extra.cpp,
//    registries/previsao.cpp, registries/resp_fase.cpp).
//  - A table without a key (atualizaPelosValores, excluiPelosValores): the
//    row is addressed by the values it had when read.
//
// A form screen, in outline (registries/responsaveis.cpp inserts, changes and
// deletes; registries/entidade.cpp changes rows of two tables at once):
//
//     DisposicaoCampos d(pagina);                  // label and box pairs
//     d.campo("Nome:", campos_.novaCaixa("NOME", pagina), true);
//     cad_ = new Cadastro(dm, this, campos_);      // after the controls exist
//     cad_->habilitaQuando(BtnFechar, Cadastro::Habilitado::Sempre);
//     campos_.aplica(EstruturaTabela::le(dm.Conexao(), "TABELA"));
//     cad_->bloqueia();                            // browsing
//     ...
//     "Alterar":  cad_->libera();
//     "Gravar":   const Valores v = campos_.valores(campos_.alterados());   // may raise CampoInvalido
//                 if (auto erro = emTransacao(dm.Conexao(), [&](db::Transaction& tx) {
//                         atualiza(tx, "TABELA", v, {{"CHAVE", chave}}); }))
//                     cad_->erro("Erro", "Erro ao Gravar o Registro!", *erro);   // stays editing
//                 else
//                     cad_->bloqueia();
//
// A grid screen is only a DefinicaoGrade (registries/grades.cpp).

#include "data/fb.h"

#include <QObject>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QValidator;
class QWidget;

namespace sicom {

class TDM;

// The 27 state abbreviations of the "UF" lists.
const QStringList& siglasEstados();

// ---------------------------------------------------------------- columns

// One column as the database declares it.
struct ColunaBanco {
    enum class Tipo { Texto, Inteiro, Numerico, Data, Outro };
    Tipo tipo = Tipo::Texto;
    int largura = 0;   // characters of a text column (0: unknown)
    int escala = 0;    // decimal places of a numeric column
    // The largest magnitude a number column holds, in units of its last
    // decimal place (2147483647 for an INTEGER, 99999 for a NUMERIC(5,2));
    // 0 when unknown.
    qint64 limite = 0;
};

class EstruturaTabela {
public:
    // The columns of `tabela`, read from the database's own catalogue.
    static EstruturaTabela le(db::Connection& c, const QString& tabela);
    // Nothing for a column the table does not have.
    std::optional<ColunaBanco> coluna(const QString& nome) const;
    // The width of a text column, 0 otherwise.
    int largura(const QString& nome) const;

private:
    QHash<QString, ColunaBanco> colunas_;
};

// A box whose text is not of its column's kind (a date that does not exist,
// letters in a number); the message is for the user.
class CampoInvalido : public std::runtime_error {
public:
    CampoInvalido(QWidget* caixa, const QString& mensagem);
    QWidget* caixa() const { return caixa_; }
    QString mensagem() const { return mensagem_; }
private:
    QWidget* caixa_;
    QString mensagem_;
};

// The date of a "DD/MM/YYYY" text; an invalid QDate when it has no digits
// (a blank date); nothing when it is not a date.
std::optional<QDate> dataDoTexto(const QString& texto);
// "'31/02/2015' não é uma data válida!"
QString mensagemDataInvalida(const QString& texto);

// The text of a box as a parameter of the column's type: empty or blank is
// NULL, dates "DD/MM/YYYY", numbers with a decimal comma. CampoInvalido
// (naming `caixa`) when the text is not of that kind or a number is beyond
// the column's limit.
db::Param parametroDoTexto(const ColunaBanco& coluna, const QString& texto, QWidget* caixa = nullptr);

// The validator of a box of a number column: what the column holds and no
// more (see Campos::aplica).
QValidator* validadorNumero(const ColunaBanco& coluna, QObject* pai);

// The caption of a box as its screen shows it: the text of the label whose
// buddy it is, without "&" and the closing ":"; empty without one.
QString rotuloDaCaixa(const QWidget* caixa);

// Column name and value of a statement.
using Valores = std::vector<std::pair<QString, db::Param>>;

// ---------------------------------------------------------------- bound boxes

class Campos {
public:
    // How a list keeps its value: the item's text, or its first character
    // (the list shows the item that begins with the stored value).
    enum class Lista { Texto, PrimeiroCaractere };

    void adiciona(const QString& coluna, QLineEdit* caixa);
    void adiciona(const QString& coluna, QComboBox* lista, Lista modo = Lista::Texto);
    // A new box "Ed" + coluna, or list "Cb" + coluna with the items, bound to the column.
    QLineEdit* novaCaixa(const QString& coluna, QWidget* pai);
    QComboBox* novaLista(const QString& coluna, const QStringList& itens, QWidget* pai, Lista modo = Lista::Texto);

    // Kinds and widths of the columns: a text box takes at most its column's
    // width, a number box only what fits its column's range, a date box gets
    // a DD/MM/YYYY mask. Columns the structure lacks keep plain text boxes.
    void aplica(const EstruturaTabela& estrutura);

    // Shows a row: `texto` gives the value of a column as the database gives
    // it in text (dates "DD/MM/YYYY", numbers with a decimal comma, empty for
    // NULL). What the boxes show afterwards is the baseline of alterados().
    void mostra(const std::function<QString(const QString& coluna)>& texto);
    // Empties every box and list; the empty form is the baseline.
    void limpa();

    // The value a box holds now, as it would be stored, in text.
    QString texto(const QString& coluna) const;
    QWidget* caixa(const QString& coluna) const;
    QStringList colunas() const;
    // The caption of a column's box on screen (rotuloDaCaixa), else the column's name.
    QString rotulo(const QString& coluna) const;
    // The column a database error text names ("... column "T"."X" ..."), as
    // its caption; empty when the text names none of these columns.
    QString rotuloNoErro(const QString& textoErro) const;
    // The columns whose box differs from what mostra() or limpa() left.
    QStringList alterados() const;
    // The values of the columns as bound parameters, in the order given;
    // CampoInvalido for a box whose text is not of its column's kind, its
    // message beginning with the box's caption.
    Valores valores(const QStringList& colunas) const;

    // What every box shows, to put back after something emptied them.
    struct Estado {
        std::vector<QString> textos;
        std::vector<int> indices;
    };
    Estado estado() const;
    void restaura(const Estado& e);

private:
    struct Campo {
        QString coluna;
        QLineEdit* caixa = nullptr;
        QComboBox* lista = nullptr;
        Lista modo = Lista::Texto;
        ColunaBanco banco;
        QString base;   // the value shown by mostra()/limpa()
    };
    QString valorAtual(const Campo& c) const;
    void mostraValor(Campo& c, const QString& valor);
    const Campo* procura(const QString& coluna) const;

    std::vector<Campo> campos_;
};

// ---------------------------------------------------------------- messages

// A box with caption "Atenção" and a warning icon; the focus then goes to
// `foco`, whose page of a tab widget comes forward.
void avisa(QWidget* pai, const QString& texto, QWidget* foco = nullptr);
// A box with the caption and an error icon; `detalhe` goes below the text.
void mostraFalha(QWidget* pai, const QString& titulo, const QString& texto, const QString& detalhe = {});
// A box with an information icon and the caption ("Atenção" unless given);
// the focus then goes to `foco` as with avisa.
void informa(QWidget* pai, const QString& texto, const QString& titulo = QStringLiteral("Atenção"), QWidget* foco = nullptr);
// A Yes/No question with caption "Atenção" and No as the default; true for Yes.
bool confirma(QWidget* pai, const QString& texto);

// ---------------------------------------------------------------- writing

// A statement that had to change one row changed none: the row was removed
// or its key changed meanwhile, or a trigger of the database skipped it.
class RegistroNaoGravado : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// INSERT INTO tabela (columns) VALUES (?, ...).
void insere(db::Transaction& tx, const QString& tabela, const Valores& valores);
// UPDATE tabela SET column = ?, ... WHERE key = ? AND ...; nothing when
// `valores` is empty. RegistroNaoGravado unless exactly one row changed.
void atualiza(db::Transaction& tx, const QString& tabela, const Valores& valores, const Valores& chave);
// DELETE FROM tabela WHERE key = ? AND ...; RegistroNaoGravado unless exactly one row went.
void exclui(db::Transaction& tx, const QString& tabela, const Valores& chave);

// A table without a key: the row is addressed by all its old values (a NULL
// matches a NULL) and, of identical rows, one changes. RegistroNaoGravado
// when no row holds those values.
void atualizaPelosValores(db::Transaction& tx, const QString& tabela, const Valores& valores, const Valores& antigos);
void excluiPelosValores(db::Transaction& tx, const QString& tabela, const Valores& antigos);
// The values of a row as a grid read them (texts as the database gives
// them, nothing for NULL), as parameters of the table's columns: the old
// values above. An empty text stays an empty text.
Valores valoresLidos(const EstruturaTabela& estrutura, const QStringList& colunas,
                     const std::function<std::optional<QString>(const QString& coluna)>& texto);

// Runs `trabalho` in one transaction and commits it. Any error rolls the
// transaction back and comes back as its text for the user (textoDoErro),
// naming the box (of `campos`) the database's message points at; nothing on
// success.
std::optional<QString> emTransacao(db::Connection& c, const std::function<void(db::Transaction&)>& trabalho,
                                   const std::vector<const Campos*>& campos = {});

// The text of an error for the user, in Portuguese: a database error is
// translated (a row another user holds, a number or a text too large for
// its column, a required column left empty, and the translations of
// TraduzErroBanco), with the server's own words below; `campos` names the
// box of the column the message points at.
QString textoDoErro(const std::exception& e, const std::vector<const Campos*>& campos = {});

// ---------------------------------------------------------------- layout

// The heading of a registry screen: its caption in bold, a size larger.
QLabel* criaTitulo(const QString& texto, QWidget* pai);
// The titles of a registry grid, white on teal.
void destacaTitulos(QTableView* grade);
// A push button named `nome` that Enter does not press, of the registries' width.
QPushButton* criaBotao(const QString& nome, const QString& texto, QWidget* pai);

// Lays a page out as label and control pairs, two pairs to a row; a wide
// control takes a row of its own. The tab order follows the layout.
class DisposicaoCampos {
public:
    explicit DisposicaoCampos(QWidget* pagina);
    void campo(const QString& rotulo, QWidget* controle, bool largo = false);
    // Ends the page: what is left of the height stays empty.
    void fim();
private:
    QGridLayout* grade_;
    QWidget* ultimo_ = nullptr;
    int linha_ = 0, coluna_ = 0;
};

// ---------------------------------------------------------------- the form

class Cadastro : public QObject {
    Q_OBJECT
public:
    // When a control is enabled, overriding BloqueiaCampos/LiberaCampos: the
    // close button of a screen is always usable, a search box only while
    // browsing, a box only while editing.
    enum class Habilitado { Sempre, Navegando, Editando, Nunca };

    // `form` is the screen; `campos` its bound boxes (kept by reference).
    // Installs the keyboard moves on the form's boxes and lists that exist now.
    Cadastro(TDM& dm, QWidget* form, Campos& campos);
    // More bound boxes of the same form (another table's columns), which
    // keep what they show across the changes of state as well.
    void acompanha(Campos& outros);

    TDM& dm() { return dm_; }
    QWidget* form() const { return form_; }
    bool editando() const { return editando_; }

    // Browsing state (BloqueiaCampos) and editing state (LiberaCampos); the
    // bound boxes keep what they show.
    void bloqueia();
    void libera();
    void habilitaQuando(QWidget* controle, Habilitado quando);

    // The screen's save ("Confirmar"). Closing the screen while editing with
    // changed boxes then asks "Existem alterações não salvas. Deseja
    // salvá-las?": "Sim" saves (the screen stays open when the save fails),
    // "Não" drops the changes, "Cancelar" keeps the screen open.
    void defineGravacao(std::function<void()> grava);
    // A box differs from the row shown (or from the empty form when inserting).
    bool alterado() const;

    // Runs `acao` when the user leaves the box (the focus goes to another
    // control of the screen; not when a message box or pop-up takes it).
    void aoSair(QWidget* caixa, std::function<void()> acao);

    // Messages on the form (see avisa, mostraFalha, informa, confirma).
    void aviso(const QString& texto, QWidget* foco = nullptr);
    void erro(const QString& titulo, const QString& texto, const QString& detalhe = {});
    void informacao(const QString& texto, const QString& titulo = QStringLiteral("Atenção"), QWidget* foco = nullptr);
    bool pergunta(const QString& texto);

    // Closes the screen: its MDI sub-window when it has one, the form otherwise.
    static void fechaTela(QWidget* tela);

signals:
    // After bloqueia() or libera(), for the controls whose state depends on
    // the row as well (a box usable only for one kind of record).
    void estadoMudou(bool editando);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void defineEstado(bool editando);
    void instalaNavegacao();

    TDM& dm_;
    QWidget* form_;
    std::vector<Campos*> campos_;
    bool editando_ = false;
    bool mudandoEstado_ = false;
    bool saindo_ = false;
    std::vector<std::pair<QPointer<QWidget>, Habilitado>> habilitacoes_;
    QHash<QObject*, std::function<void()>> aoSair_;
    std::function<void()> grava_;
};

} // namespace sicom
