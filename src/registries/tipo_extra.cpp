/*
 * Three dialogs over the TIPO_EXTRA table of extra-budget entry types. TFrmCadTipoExtra maintains
 * its records (code, type 1 to 5, subtype, breakdown, descriptions) through a grid, entry boxes
 * and a CadastroEmGrade flow. It proposes the next numbers from MAX+1 queries when fields are
 * left, and checks subtype and breakdown with desdobramentoRecusado and a duplicate query before
 * inserting or updating. After vincula it switches to link mode, where a double click writes the
 * chosen code into one EXTRA row. TFrmLocSubTipo searches descriptions and hands back a chosen
 * code, and TFrmExtraConfig lists an entity's EXTRA rows and opens the registry in link mode,
 * reloading after it closes.
 */
#include "registries/tipo_extra.h"

#include "app/dialogos.h"
#include "app/utilitarios.h"
#include "config/config.h"
#include "config/ini_file.h"
#include "data/basedados.h"
#include "format/helpers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace sicom {

namespace {

const QString kTituloCadastro = QStringLiteral("Cadastro de Tipo, Sub Tipo e Desdobramento de Ficha Extra-Orçamentária");
const QString kTituloConfig = QStringLiteral("Configuração do Tipo de Lançamento da Ficha Extra Orçamentária");
const QString kFechar = QStringLiteral("&Fechar");
const QString kCancelar = QStringLiteral("Cancela&r");
const QString kTabela = QStringLiteral("TIPO_EXTRA");

// The combo's index i stands for type i + 1; every CbTipo->currentIndex() + 1 in this file relies
// on this order.
const QStringList& tiposExtra()
{
    static const QStringList tipos = {QStringLiteral("01 - Depósitos e Consignações"), QStringLiteral("02 - Débitos de Tesouraria"),
                                      QStringLiteral("03 - Ativo Realizável"), QStringLiteral("04 - Transferências Financeiras"),
                                      QStringLiteral("05 - Diversos")};
    return tipos;
}

// A type and subtype pair whose description is fixed; the same pairs are listed in EdSubTipo's
// tooltip.
struct SubTipoFixo {
    int tipo, subTipo;
    const char* descricao;
};
constexpr SubTipoFixo kSubTiposFixos[] = {
    {1, 1, "INSS"}, {1, 2, "RPPS"}, {1, 3, "IRRF"}, {1, 4, "ISSQN"},
    {4, 1, "Câmara Municipal"}, {4, 2, "FUNDEB"}, {4, 3, "FMS"},
};

// A number typed in a box; nothing when the box is blank.
std::optional<int> numero(const QLineEdit* e)
{
    // A non-numeric text such as "abc" gives 0 from toInt, so it counts as zero rather than as
    // blank.
    const QString t = e->text().trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return t.toInt();
}

// A type and subtype that ask for a breakdown of their own.
bool pedeDesdobramento(int tipo, int subTipo)
{
    // The same pairs that desdobramentoRecusado requires a non-zero breakdown for. For example,
    // type 4 with subtype 2 gives false, so the breakdown box is set to 0.
    return (tipo == 1 && subTipo >= 1 && subTipo <= 4) || (tipo == 4 && (subTipo == 1 || subTipo == 3));
}

} // namespace

// Returns the refusal message, or nullopt when the breakdown is allowed. Pairs 1/1 to 1/4 and 4/1
// need a non-zero breakdown; 4/3 takes only 1 or 2; every other pair needs exactly 0. Examples:
// (4, 3, 3) gives the "diferente de 001 ou 002" message, and (2, 5, 0) is accepted.
std::optional<QString> desdobramentoRecusado(int tipo, int subTipo, int desdobramento)
{
    if (tipo == 1 && subTipo >= 1 && subTipo <= 4) {
        if (desdobramento == 0)
            return QStringLiteral("O Desdobramento de Subtipo do Lançamento não pode ser Zero quando o Tipo for 1 e o SubTipo for "
                                  "001,002,003 ou 004");
        return std::nullopt;
    }
    if (tipo == 4 && subTipo == 1) {
        if (desdobramento == 0)
            return QStringLiteral("O Desdobramento de Subtipo do Lançamento não pode ser Zero quando o Tipo for 4 e o SubTipo for 001");
        return std::nullopt;
    }
    if (tipo == 4 && subTipo == 3) {
        if (desdobramento == 0)
            return QStringLiteral("O Desdobramento de Subtipo do Lançamento não pode ser Zero quando o Tipo for 4 e o SubTipo for 003");
        if (desdobramento != 1 && desdobramento != 2)
            return QStringLiteral("O Desdobramento de Subtipo do Lançamento não pode ser diferente de 001 ou 002 quando o Tipo for 4 "
                                  "e o SubTipo for 003");
        return std::nullopt;
    }
    if (desdobramento != 0)
        return QStringLiteral("O Desdobramento de Subtipo do Lançamento precisa ser Zero.");
    return std::nullopt;
}

// Linear search of the fixed pairs. nullopt leaves the typed description as it is.
std::optional<QString> descricaoAutomatica(int tipo, int subTipo)
{
    for (const SubTipoFixo& s : kSubTiposFixos)
        if (s.tipo == tipo && s.subTipo == subTipo)
            return QString::fromUtf8(s.descricao);
    return std::nullopt;
}

// ---------------------------------------------------------------- type registry

TFrmCadTipoExtra::TFrmCadTipoExtra(TDM& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("TFrmCadTipoExtra"));
    setWindowTitle(kTituloCadastro);

    QLabel* titulo = criaTitulo(kTituloCadastro, this);
    LbVinculo = new QLabel(this);
    LbVinculo->setObjectName(QStringLiteral("LbVinculo"));
    LbVinculo->setStyleSheet(QStringLiteral("color: #1f5357; font-weight: bold;"));
    LbDica = new QLabel(this);
    LbDica->setObjectName(QStringLiteral("LbDica"));
    LbDica->setStyleSheet(QStringLiteral("color: #8a1c1c;"));

    grade_ = new GradeRegistros(QStringLiteral("GridTipos"),
                                {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("CODTIPO"), QStringLiteral("Tipo")},
                                 {QStringLiteral("CODSUBTIPO"), QStringLiteral("SubTipo")},
                                 {QStringLiteral("CODDESDSUBTIPO"), QStringLiteral("Desdobram.")},
                                 {QStringLiteral("DESCR_SUBTIPO"), QStringLiteral("Descrição do SubTipo")},
                                 {QStringLiteral("DESCR_DESDOBRA"), QStringLiteral("Descrição do Desdobramento do SubTipo")},
                                 {QStringLiteral("CODIGO_TCE"), QStringLiteral("Código TCE")}},
                                this);
    connect(grade_, &GradeRegistros::duploClique, this, &TFrmCadTipoExtra::duploClique);

    PnEntrada = new QWidget(this);
    PnEntrada->setObjectName(QStringLiteral("PnEntrada"));
    DisposicaoCampos d(PnEntrada);
    CbTipo = new QComboBox(PnEntrada);
    CbTipo->setObjectName(QStringLiteral("CbTipo"));
    CbTipo->addItems(tiposExtra());
    d.campo(QStringLiteral("Tipo"), CbTipo);
    EdCodigo = campos_.novaCaixa(QStringLiteral("CODIGO"), PnEntrada);
    d.campo(QStringLiteral("Código"), EdCodigo);
    EdSubTipo = campos_.novaCaixa(QStringLiteral("CODSUBTIPO"), PnEntrada);
    EdSubTipo->setToolTip(QStringLiteral("Sub Tipos fixos:\n"
                                         "  Tipo 01: 001 - INSS, 002 - RPPS, 003 - IRRF, 004 - ISSQN\n"
                                         "  Tipo 04: 001 - Câmara Municipal, 002 - FUNDEB, 003 - FMS\n"
                                         "Tipo 01: XXX – Crie a partir do código 005 em diante. (Obrigatório)\n"
                                         "Tipo 04: crie a partir do código 004 em diante.\n"
                                         "Demais tipos: crie a partir do código 001."));
    d.campo(QStringLiteral("Sub Tipo"), EdSubTipo);
    EdDesdobramento = campos_.novaCaixa(QStringLiteral("CODDESDSUBTIPO"), PnEntrada);
    d.campo(QStringLiteral("Desdobram."), EdDesdobramento);
    EdDescrSubTipo = campos_.novaCaixa(QStringLiteral("DESCR_SUBTIPO"), PnEntrada);
    // textEdited fires only on user edits, so the setText here does not loop. The cursor is
    // restored so that typing in the middle does not jump to the end.
    connect(EdDescrSubTipo, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int cursor = EdDescrSubTipo->cursorPosition();
        EdDescrSubTipo->setText(t.toUpper());
        EdDescrSubTipo->setCursorPosition(cursor);
    });
    d.campo(QStringLiteral("Descrição do SubTipo"), EdDescrSubTipo, true);
    EdDescrDesdobra = campos_.novaCaixa(QStringLiteral("DESCR_DESDOBRA"), PnEntrada);
    d.campo(QStringLiteral("Descrição do Desdobramento do SubTipo"), EdDescrDesdobra, true);
    EdCodigoTce = campos_.novaCaixa(QStringLiteral("CODIGO_TCE"), PnEntrada);
    d.campo(QStringLiteral("Código TCE"), EdCodigoTce);
    d.fim();

    BtnLocalizar = criaBotao(QStringLiteral("BtnLocalizar"), QStringLiteral("Localizar"), this);
    BtnAdicionarAlterar = criaBotao(QStringLiteral("BtnAdicionarAlterar"), QStringLiteral("Adicionar/Alterar"), this);
    connect(BtnLocalizar, &QPushButton::clicked, this, &TFrmCadTipoExtra::BtnLocalizarClick);
    connect(BtnAdicionarAlterar, &QPushButton::clicked, this, &TFrmCadTipoExtra::BtnAdicionarAlterarClick);
    QHBoxLayout* botoes = criaBotoes(this, QStringLiteral("BtnFechar"), kFechar, {BtnLocalizar, BtnAdicionarAlterar});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(LbVinculo);
    layout->addWidget(grade_->grade(), 1);
    layout->addWidget(LbDica);
    layout->addWidget(PnEntrada);
    layout->addLayout(botoes);

    // Cadastro is built after the boxes exist. Confirm is routed to BtnConfirmarClick, and
    // EdCodigo is never enabled because BtnIncluirClick fills it.
    cad_ = new Cadastro(dm_, this, campos_);

    cad_->defineGravacao([this] { BtnConfirmarClick(); });
    cad_->habilitaQuando(EdCodigo, Cadastro::Habilitado::Nunca);
    MensagensGrade m;
    m.semLinhaAlterar = QStringLiteral("Não existem registros para alterar!!!");
    m.semLinhaExcluir = QStringLiteral("Não existem registros para excluir!!!");
    m.tituloSemLinha = QStringLiteral("Informação");
    m.semLinhaComoAviso = false;
    m.excluido = QStringLiteral("Registro Excluído com Sucesso!!!");
    m.erroExcluir = QStringLiteral("Erro ao Excluir o Regitro!!!");
    m.fechar = kFechar;
    m.cancelar = kCancelar;
    fluxo_ = new CadastroEmGrade(*cad_, campos_, *grade_, BtnFechar, m, this);
    fluxo_->defineConsulta(QStringLiteral("select * from tipo_extra te order by 2,3,4,5 "));
    // The list shows the type of the row (1 to 5; anything else, none).
    connect(fluxo_, &CadastroEmGrade::linhaMostrada, this, [this](int linha) {
        // Example: CODTIPO 4 selects combo index 3; no row, or a code outside 1 to 5, clears the
        // selection.
        const int tipo = linha < 0 ? 0 : grade_->texto(linha, QStringLiteral("CODTIPO")).toInt();
        CbTipo->setCurrentIndex(tipo >= 1 && tipo <= 5 ? tipo - 1 : -1);
    });
    // activated fires only on a user's pick, and aoSair on leaving the box; both run the same
    // subtype proposal.
    connect(CbTipo, &QComboBox::activated, this, [this] { CbTipoExit(); });
    cad_->aoSair(CbTipo, [this] { CbTipoExit(); });
    cad_->aoSair(EdSubTipo, [this] { EdSubTipoExit(); });
    cad_->aoSair(EdDescrSubTipo, [this] { EdDescrSubTipoExit(); });
    cad_->aoSair(EdDesdobramento, [this] { EdDesdobramentoExit(); });
    // Starts in maintenance mode until vincula switches it.
    defineModo(false);
    LembraTamanho(this, QSize(1000, 640));
}

// Called before carrega by TFrmExtraConfig. The EXTRA row is addressed by both numbers.
void TFrmCadTipoExtra::vincula(qint64 empresa, qint64 extra)
{
    empresa_ = empresa;
    extra_ = extra;
    LbVinculo->setText(QStringLiteral("Vinculando na FICHA: \"") + QString::number(extra) + QLatin1Char('"'));
    defineModo(true);
}

void TFrmCadTipoExtra::defineModo(bool vinculando)
{
    vinculando_ = vinculando;
    LbVinculo->setVisible(vinculando);
    // Link mode hides the editing buttons and the entry panel, leaving the grid and the double
    // click.
    for (QWidget* w : std::initializer_list<QWidget*>{BtnIncluir, BtnAlterar, BtnExcluir, BtnConfirmar, PnEntrada})
        w->setVisible(!vinculando);
    LbDica->setText(vinculando ? QStringLiteral("Clique 2 vezes na grade acima para vincular o código escolhido a ficha selecionada.")
                               : QStringLiteral("Clique 2 vezes na grade acima para alterar o código escolhido."));
}

bool TFrmCadTipoExtra::carrega()
{
    try {
        // Field limits come from the table structure first; subtype and breakdown are then capped
        // at 3 characters, and this order keeps the cap from being overwritten.
        campos_.aplica(EstruturaTabela::le(dm_.Conexao(), kTabela));
    } catch (const std::exception& e) {
        mostraErro(this, dm_, e);
        return false;
    }
    for (QLineEdit* e : {EdSubTipo, EdDesdobramento})
        e->setMaxLength(3);
    const bool ok = fluxo_->recarrega();
    // After the reload the form is put back into its locked browsing state.
    cad_->bloqueia();
    BtnFechar->setText(kFechar);
    return ok;
}

// Takes the first column of the first row; a null or missing row gives 1. A query error shows its
// box and gives nullopt, so callers leave their box unchanged.
std::optional<qint64> TFrmCadTipoExtra::proximo(const QString& sql, const db::Params& params)
{
    try {
        db::ResultSet rs = dm_.Conexao().query(sql, params);
        return rs.next() && !rs[0].isNull() ? rs[0].toInt() : 1;
    } catch (const std::exception& e) {
        mostraErro(this, dm_, e);
        return std::nullopt;
    }
}

void TFrmCadTipoExtra::duploClique(int linha)
{
    // A double click links in link mode and starts an alteration otherwise.
    if (vinculando_)
        vinculaTipo(linha);
    else
        BtnAlterarClick();
}

void TFrmCadTipoExtra::vinculaTipo(int linha)
{
    const QString codigo = linha < 0 ? QString() : grade_->texto(linha, QStringLiteral("CODIGO"));
    // Refused when there is no row or when no EXTRA row was given through vincula (extra_ is 0).
    if (codigo.isEmpty() || extra_ == 0) {
        cad_->aviso(QStringLiteral("É necessário escolher um código antes de gravar!\rProcesso Cancelado!"));
        return;
    }
    // Only the chosen record of its own entity is linked.
    const std::optional<QString> erro = emTransacao(dm_.Conexao(), [&](db::Transaction& tx) {
        // Sets COD_TIPOEXTRA on the EXTRA rows that match both the extra and its entity.
        atualiza(tx, QStringLiteral("EXTRA"), {{QStringLiteral("COD_TIPOEXTRA"), db::Param(codigo.toLongLong())}},
                 {{QStringLiteral("EXTRA"), db::Param(extra_)}, {QStringLiteral("EMPRESA"), db::Param(empresa_)}});
    });
    if (erro) {
        cad_->erro(ExecutaSQLTitulo, ExecutaSQLMensagem, *erro);
        return;
    }
    cad_->informacao(QStringLiteral("Gravação na Ficha Extra \"") + QString::number(extra_) + QStringLiteral("\" efetuada com Sucesso!"));
    // accept closes the dialog, and TFrmExtraConfig's finished handler reloads its list.
    accept();
}

void TFrmCadTipoExtra::BtnIncluirClick()
{
    // Codes count from the highest one; the first type of an empty table is 1.
    const std::optional<qint64> codigo =
        proximo(QStringLiteral("Select Coalesce(Max(te.codigo),0)+1 as codigo from tipo_extra te "), {});
    // The next code is computed first, and the grid is then reloaded keeping the current row. A
    // failure in either one stops the insertion.
    if (!codigo || !fluxo_->recarrega(grade_->textos(grade_->linhaAtual())))
        return;
    fluxo_->inclui();
    // The code is shown in the always-disabled EdCodigo, and the type starts at the first entry.
    EdCodigo->setText(QString::number(*codigo));
    CbTipo->setCurrentIndex(0);
    CbTipo->setFocus();
}

void TFrmCadTipoExtra::BtnAlterarClick()
{
    if (!fluxo_->altera())
        return;
    CbTipo->setFocus();
}

void TFrmCadTipoExtra::BtnExcluirClick()
{
    // Each selected row is deleted by its CODIGO inside the flow's transaction.
    fluxo_->exclui([this](db::Transaction& tx, int linha) {
        exclui(tx, kTabela, {{QStringLiteral("CODIGO"), db::Param(grade_->texto(linha, QStringLiteral("CODIGO")).toLongLong())}});
    });
}

void TFrmCadTipoExtra::CbTipoExit()
{
    // A subtype is proposed only while editing with a type chosen, and when inserting or when the
    // subtype box is blank, so an alteration keeps its subtype. Example: type 1 whose largest
    // subtype is 6 gets 7.
    if (!cad_->editando() || CbTipo->currentIndex() < 0 || (!fluxo_->inserindo() && !EstaVazio(EdSubTipo->text())))
        return;
    if (const std::optional<qint64> sub =
            proximo(QStringLiteral("Select Coalesce(Max(te.CodSubTipo),0)+1 as codigo from tipo_extra te where te.CodTipo = ?"),
                    {CbTipo->currentIndex() + 1}))
        EdSubTipo->setText(QString::number(*sub));
}

void TFrmCadTipoExtra::EdSubTipoExit()
{
    const std::optional<int> sub = numero(EdSubTipo);
    // Same guard for the breakdown: only when a numeric subtype and a type exist, and on insertion
    // or with a blank breakdown.
    if (!cad_->editando() || !sub || CbTipo->currentIndex() < 0 || (!fluxo_->inserindo() && !EstaVazio(EdDesdobramento->text())))
        return;
    const int tipo = CbTipo->currentIndex() + 1;
    // The fixed description is filled in before the breakdown is decided.
    EdDescrSubTipoExit();
    // Pairs with no breakdown of their own always get 0, the only value desdobramentoRecusado
    // accepts for them.
    if (!pedeDesdobramento(tipo, *sub)) {
        EdDesdobramento->setText(QStringLiteral("0"));
        return;
    }
    // The next breakdown for this type and subtype; for example, breakdowns 1 and 2 already used
    // give 3.
    if (const std::optional<qint64> desd = proximo(QStringLiteral("Select Coalesce(Max(te.CodDesdSubTipo),0)+1 as codigo "
                                                                  "from tipo_extra te where te.CodTipo = ? and te.CodSubTipo = ?"),
                                                   {tipo, *sub}))
        EdDesdobramento->setText(QString::number(*desd));
}

void TFrmCadTipoExtra::EdDescrSubTipoExit()
{
    const std::optional<int> sub = numero(EdSubTipo);
    if (!cad_->editando() || !sub || CbTipo->currentIndex() < 0)
        return;
    // The typed description is replaced only for the fixed pairs, in upper case.
    if (const std::optional<QString> d = descricaoAutomatica(CbTipo->currentIndex() + 1, *sub))
        EdDescrSubTipo->setText(d->toUpper());
}

void TFrmCadTipoExtra::EdDesdobramentoExit()
{
    // The subtype's description is copied only into a blank breakdown description.
    if (cad_->editando() && EstaVazio(EdDescrDesdobra->text()))
        EdDescrDesdobra->setText(EdDescrSubTipo->text());
}

void TFrmCadTipoExtra::BtnConfirmarClick()
{
    if (!cad_->editando())
        return;
    // Shows an information box and moves focus to the offending box; `return recusa(...)` works
    // because both are void.
    auto recusa = [this](const QString& texto, QWidget* foco) { cad_->informacao(texto, QString(), foco); };
    const std::optional<int> sub = numero(EdSubTipo), desd = numero(EdDesdobramento);
    // Checks run in this order: type chosen, subtype given, subtype non-zero, breakdown given,
    // breakdown rule.
    if (CbTipo->currentIndex() < 0)
        return recusa(QStringLiteral("Selecione o Tipo de Lançamento!!!"), CbTipo);
    if (!sub)
        return recusa(QStringLiteral("Informe o Código do SubTipo!!!"), EdSubTipo);
    if (*sub == 0)
        return recusa(QStringLiteral("O Códido do SubTipo do Lançamento Extra não pode ser ZERO."), EdSubTipo);
    if (!desd)
        return recusa(QStringLiteral("Informe o Código do Desdobramento do SubTipo!!!"), EdDesdobramento);
    const int tipo = CbTipo->currentIndex() + 1;
    if (const std::optional<QString> m = desdobramentoRecusado(tipo, *sub, *desd))
        return recusa(*m, EdDesdobramento);

    // A type, subtype and breakdown that another type already has.
    const qint64 codigo = fluxo_->inserindo() ? EdCodigo->text().toLongLong()
                                              : grade_->texto(fluxo_->linhaEditada(), QStringLiteral("CODIGO")).toLongLong();
    try {
        // Any row found means another record already has this type, subtype and breakdown; the
        // next free breakdown is then offered instead.
        db::ResultSet rs = dm_.Conexao().query(QStringLiteral("SELECT FIRST 1 CODIGO FROM TIPO_EXTRA WHERE CODTIPO = ? "
                                                              "AND CODSUBTIPO = ? AND CODDESDSUBTIPO = ? AND CODIGO <> ?"),
                                               {tipo, *sub, *desd, codigo});
        if (rs.next()) {
            const std::optional<qint64> sugestao = proximo(
                QStringLiteral("Select Coalesce(Max(te.CodDesdSubTipo),0)+1 from tipo_extra te where te.CodTipo = ? and te.CodSubTipo = ?"),
                {tipo, *sub});
            // When the suggestion query fails, its error box has already been shown, and saving
            // still stops.
            if (sugestao)
                recusa(QStringLiteral("Este código de Desdobramento já foi utilizado!\rCódigo indicado para utilização: \"") +
                           QString::number(*sugestao) + QLatin1Char('"'),
                       EdDesdobramento);
            return;
        }
    } catch (const std::exception& e) {
        mostraErro(this, dm_, e);
        return;
    }

    Valores valores;
    try {
        // An insertion writes every column and an alteration only the changed ones; CampoInvalido
        // carries the message and the box to focus.
        valores = campos_.valores(fluxo_->inserindo() ? campos_.colunas() : campos_.alterados());
    } catch (const CampoInvalido& e) {
        cad_->aviso(e.mensagem(), e.caixa());
        return;
    }
    // CODTIPO comes from the combo, which is not one of the bound boxes.
    valores.emplace_back(QStringLiteral("CODTIPO"), db::Param(tipo));
    // Read once so that the write and its WHERE part agree.
    const bool inserindo = fluxo_->inserindo();
    // After the write, the grid is placed back on the record by its CODIGO.
    if (fluxo_->grava(
            [&](db::Transaction& tx) {
                if (inserindo)
                    insere(tx, kTabela, valores);
                else
                    atualiza(tx, kTabela, valores, {{QStringLiteral("CODIGO"), db::Param(codigo)}});
            },
            {{QStringLiteral("CODIGO"), QString::number(codigo)}}))
        cad_->informacao(QStringLiteral("Salvo com sucesso!"));
}

void TFrmCadTipoExtra::BtnFecharClick()
{
    // While editing, Fechar cancels the edit and the dialog stays open. reject, which also covers
    // Esc, comes here too.
    if (cad_->editando()) {
        fluxo_->cancela();
        return;
    }
    QDialog::reject();
}

void TFrmCadTipoExtra::reject()
{
    BtnFecharClick();
}

void TFrmCadTipoExtra::BtnLocalizarClick()
{
    // The search dialog deletes itself when closed; on a failed load it is deleted without being
    // shown.
    auto* f = new TFrmLocSubTipo(dm_, this);
    f->setAttribute(Qt::WA_DeleteOnClose);
    connect(f, &QDialog::accepted, this, [this, f] {
        // On accept, the grid moves to the chosen code.
        if (const std::optional<qint64> codigo = f->escolhido())
            grade_->posiciona({{QStringLiteral("CODIGO"), QString::number(*codigo)}});
    });
    if (f->carrega())
        f->open();
    else
        f->deleteLater();
}

void TFrmCadTipoExtra::BtnAdicionarAlterarClick()
{
    if (cad_->editando())
        return;
    // In link mode this returns to maintenance mode; in maintenance mode it enters link mode only
    // when an extra was given through vincula.
    defineModo(!vinculando_ && extra_ != 0);
}

// ---------------------------------------------------------------- search

TFrmLocSubTipo::TFrmLocSubTipo(TDM& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("TFrmLocSubTipo"));
    setWindowTitle(QStringLiteral("Localizar Sub Tipo"));
    auto* rotulo = new QLabel(QStringLiteral("Descrição do SubTipo ou do Desdobramento:"), this);
    EdPesquisa = new QLineEdit(this);
    EdPesquisa->setObjectName(QStringLiteral("EdPesquisa"));
    rotulo->setBuddy(EdPesquisa);
    grade_ = new GradeRegistros(QStringLiteral("GridSubTipos"),
                                {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("CODTIPO"), QStringLiteral("Tipo")},
                                 {QStringLiteral("CODSUBTIPO"), QStringLiteral("SubTipo")},
                                 {QStringLiteral("CODDESDSUBTIPO"), QStringLiteral("Desdobram.")},
                                 {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                                 {QStringLiteral("CODIGO_TCE"), QStringLiteral("Código TCE")}},
                                this);
    connect(grade_, &GradeRegistros::duploClique, this, &TFrmLocSubTipo::confirma);
    // Every change of the text runs the query again.
    connect(EdPesquisa, &QLineEdit::textChanged, this, &TFrmLocSubTipo::carrega);
    BtnConfirmar = criaBotao(QStringLiteral("BtnConfirmar"), QStringLiteral("Confirmar"), this);
    BtnCancelar = criaBotao(QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"), this);
    connect(BtnConfirmar, &QPushButton::clicked, this, &TFrmLocSubTipo::confirma);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* busca = new QHBoxLayout;
    busca->addWidget(rotulo);
    busca->addWidget(EdPesquisa, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(busca);
    layout->addWidget(grade_->grade(), 1);
    layout->addLayout(botoes);
    LembraTamanho(this, QSize(760, 460));
}

bool TFrmLocSubTipo::carrega()
{
    const QString texto = EdPesquisa->text();
    // In SQL, concatenating with null gives null, so a null breakdown description drops the whole
    // " - " part.
    QString sql = QStringLiteral("SELECT te.*, Coalesce(TE.descr_subtipo, '')||Coalesce(' - '||TE.DESCR_DESDOBRA, '') as descricao "
                                 "FROM TIPO_EXTRA te ");
    db::Params params;
    if (texto.isEmpty()) {
        sql += QStringLiteral("ORDER BY te.CODTIPO, te.CODSUBTIPO, te.CODDESDSUBTIPO ASCENDING");
    } else {
        // CONTAINING ignores case and takes the text as it is: quotes and "%"
        // are searched for as typed.
        sql += QStringLiteral("WHERE (te.DESCR_SUBTIPO CONTAINING ?) OR (te.DESCR_DESDOBRA CONTAINING ?) "
                              "ORDER BY te.DESCR_SUBTIPO, te.DESCR_DESDOBRA ASCENDING");
        // The same text is bound twice, once for each CONTAINING.
        params = {texto, texto};
    }
    try {
        grade_->carrega(dm_.Conexao(), sql, params);
    } catch (const std::exception& e) {
        mostraErro(this, dm_, e);
        return false;
    }
    return true;
}

std::optional<qint64> TFrmLocSubTipo::escolhido() const
{
    // nullopt without a current row, so confirma closes only when a row is chosen.
    const int linha = grade_->linhaAtual();
    if (linha < 0)
        return std::nullopt;
    return grade_->texto(linha, QStringLiteral("CODIGO")).toLongLong();
}

void TFrmLocSubTipo::confirma()
{
    if (escolhido())
        accept();
}

// ---------------------------------------------------------------- configuration list

TFrmExtraConfig::TFrmExtraConfig(TDM& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("TFrmExtraConfig"));
    setWindowTitle(kTituloConfig);
    QLabel* titulo = criaTitulo(kTituloConfig, this);
    auto* rotulo = new QLabel(QStringLiteral("Tipo de Entidade"), this);
    CbEntidade = new QComboBox(this);
    CbEntidade->setObjectName(QStringLiteral("CbEntidade"));
    CbEntidade->setMinimumWidth(420);
    rotulo->setBuddy(CbEntidade);
    grade_ = new GradeRegistros(QStringLiteral("GridExtras"),
                                {{QStringLiteral("EMPRESA"), QStringLiteral("Empresa")},
                                 {QStringLiteral("EXTRA"), QStringLiteral("Extra")},
                                 {QStringLiteral("CODTIPO"), QStringLiteral("Tipo")},
                                 {QStringLiteral("CODSUBTIPO"), QStringLiteral("SubTipo")},
                                 {QStringLiteral("CODDESDSUBTIPO"), QStringLiteral("Desdobr.")},
                                 {QStringLiteral("DESCRICAO_TIPO"), QStringLiteral("Descrição do SubTipo e do Desdobramento")},
                                 {QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("BALCO"), QStringLiteral("Balco")},
                                 {QStringLiteral("VINGRUPO"), QStringLiteral("VinGrupo")},
                                 {QStringLiteral("VINCODIGO"), QStringLiteral("VinCodigo")}},
                                this);
    LbDescricao = new QLabel(this);
    LbDescricao->setObjectName(QStringLiteral("LbDescricao"));
    LbDescricao->setStyleSheet(QStringLiteral("color: #1f5357; font-weight: bold;"));
    connect(grade_, &GradeRegistros::linhaMudou, this, [this](int linha) {
        // A blank description shows "...".
        const QString d = linha < 0 ? QString() : grade_->texto(linha, QStringLiteral("DESCRICAO_EXTRA"));
        LbDescricao->setText(QStringLiteral("Descr. Ficha Extra: ") + (EstaVazio(d) ? QStringLiteral("...") : d));
    });
    connect(grade_, &GradeRegistros::duploClique, this, &TFrmExtraConfig::abreRegistro);
    // Every change of entity reloads the list; carrega blocks this signal while it fills the
    // combo, then loads once.
    connect(CbEntidade, &QComboBox::currentIndexChanged, this, [this] { listaRegistros(); });

    BtnAdicionarAlterar = criaBotao(QStringLiteral("BtnAdicionarAlterar"), QStringLiteral("Adicionar/Alterar"), this);
    BtnAdicionarAlterar->setVisible(false);
    // A click on Adicionar/Alterar passes row -1, so the registry opens in maintenance mode with
    // no link.
    connect(BtnAdicionarAlterar, &QPushButton::clicked, this, [this] { abreRegistro(-1); });
    BtnFechar = criaBotao(QStringLiteral("BtnFechar"), QStringLiteral("&Fechar"), this);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);

    auto* topo = new QHBoxLayout;
    topo->addWidget(rotulo);
    topo->addWidget(CbEntidade);
    topo->addStretch();
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(new QLabel(QStringLiteral("Clique 2 vezes na ficha para vincular o seu Tipo de Lançamento."), this));
    botoes->addStretch();
    botoes->addWidget(BtnAdicionarAlterar);
    botoes->addWidget(BtnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(topo);
    layout->addWidget(grade_->grade(), 1);
    layout->addWidget(LbDescricao);
    layout->addLayout(botoes);
    LembraTamanho(this, QSize(1100, 620));
}

bool TFrmExtraConfig::carrega()
{
    QStringList itens;
    try {
        // entidades_ runs parallel to the combo: item i is entity entidades_[i]. The entity code
        // is padded to 4 digits, so 7 shows as "0007 - " followed by the name.
        db::ResultSet rs = dm_.Conexao().query(QStringLiteral("SELECT * FROM TABEMPRESA ORDER BY EMPRESA "));
        entidades_.clear();
        while (rs.next()) {
            entidades_ << rs["EMPRESA"].toInt();
            itens << QStringLiteral("%1 - %2").arg(rs["EMPRESA"].toInt(), 4, 10, QLatin1Char('0')).arg(rs["NOME"].toText().trimmed());
        }
    } catch (const std::exception& e) {
        mostraErro(this, dm_, e);
        return false;
    }
    // The entity last chosen, when another program left it in TCEMSPARAM.INI.
    int indice = 0;
    try {
        config::IniFile ini;
        // COMBOTIPOENT is read as a combo index, not an entity code; an index out of range falls
        // back to 0.
        if (ini.load(config::findFileNoCase(config::ResolvePasta(dm_.context(), QStringLiteral("D")), QStringLiteral("TCEMSPARAM.INI"))))
            indice = ini.value(QStringLiteral("TCEMS"), QStringLiteral("COMBOTIPOENT"), QStringLiteral("0")).toInt();
    } catch (const std::exception&) {
        indice = 0;   // an unreadable folder leaves the first entity
    }
    if (indice < 0 || indice >= itens.size())
        indice = 0;
    {
        const QSignalBlocker bloqueio(CbEntidade);
        CbEntidade->clear();
        CbEntidade->addItems(itens);
        // The signal blocker stops this from reloading once per item. An empty list gives index
        // -1.
        CbEntidade->setCurrentIndex(itens.isEmpty() ? -1 : indice);
    }
    return listaRegistros();
}

bool TFrmExtraConfig::listaRegistros(const QMap<QString, QString>& posicao)
{
    const int i = CbEntidade->currentIndex();
    // -1 when no entity is selected or the index is outside entidades_.
    const qint64 empresa = i >= 0 && i < entidades_.size() ? entidades_[i] : -1;
    try {
        // posicao lets the grid reselect the row whose EXTRA matches after the reload.
        grade_->carrega(dm_.Conexao(),
                        QStringLiteral("SELECT   E.EMPRESA,   E.EXTRA,   E.BALCO,   E.DESCRICAO AS DESCRICAO_EXTRA,   E.VINGRUPO,   "
                                       "E.VINCODIGO,   TE.codtipo,   TE.codsubtipo,   TE.coddesdsubtipo,   E.cod_tipoextra as codigo,   "
                                       "Coalesce(TE.descr_subtipo, '')||Coalesce(' - '||TE.DESCR_DESDOBRA, '') as DESCRICAO_TIPO FROM   "
                                       "EXTRA E   left join tipo_extra TE on TE.codigo = E.cod_tipoextra WHERE   e.BALCO NOT LIKE '3211%' "
                                       " and e.empresa = ? ORDER BY 7,8,9,11,2 "),
                        {empresa}, posicao);
    } catch (const std::exception& e) {
        mostraErro(this, dm_, e);
        return false;
    }
    return true;
}

void TFrmExtraConfig::abreRegistro(int linha)
{
    auto* f = new TFrmCadTipoExtra(dm_, this);
    f->setAttribute(Qt::WA_DeleteOnClose);
    QMap<QString, QString> posicao;
    // With a row, the registry opens in link mode for that entity and extra, before its carrega
    // runs.
    if (linha >= 0) {
        f->vincula(grade_->texto(linha, QStringLiteral("EMPRESA")).toLongLong(), grade_->texto(linha, QStringLiteral("EXTRA")).toLongLong());
        posicao = {{QStringLiteral("EXTRA"), grade_->texto(linha, QStringLiteral("EXTRA"))}};
    }
    // The list shows what the registry changed, on the same record.
    connect(f, &QDialog::finished, this, [this, posicao] { listaRegistros(posicao); });
    // When loading fails, the dialog is deleted without being shown.
    if (f->carrega())
        f->open();
    else
        f->deleteLater();
}

} // namespace sicom
