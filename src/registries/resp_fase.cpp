/*
 * Keeps TCEMG_RESPFASELIC, the person who answers for each phase of an entity's procurement over a
 * date period, in a grid above an edit panel. The boxes go into campos_, a Cadastro holds the edit
 * state and exit hooks, and a CadastroEmGrade lists the query and drives include, change, delete
 * and save; carrega must run first. The entity and person boxes each show a name beside them,
 * looked up on exit and chosen in a search when the code is unknown. Saving checks the required
 * fields and dates and refuses a period that overlaps another row of the same entity, phase and
 * person.
 */
#include "registries/resp_fase.h"

#include "app/dialogos.h"
#include "data/basedados.h"
#include "format/helpers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace sicom {

namespace {

const QString kTitulo = QStringLiteral("Responsáveis pelas Fases da Licitação");
const QString kTabela = QStringLiteral("TCEMG_RESPFASELIC");

// The columns written and compared. NOME in the grid comes from the DESFOR join and is never
// saved.
const QStringList& colunasTabela()
{
    static const QStringList c = {QStringLiteral("EMPRESA"), QStringLiteral("FASE"), QStringLiteral("CODIF"), QStringLiteral("DTINI"),
                                  QStringLiteral("DTFIM")};
    return c;
}

// The phase code is the leading digit of each item: periodoOcupado reads it with left(1), so "6 -
// Homologação;" stands for 6. This holds only while every code is a single digit.
const QStringList& fases()
{
    static const QStringList f = {
        QStringLiteral("0 - Responsável pela aprovação do pedido de adesão;"),
        QStringLiteral("1 - Autorização para abertura do procedimento licitatório;"),
        QStringLiteral("2 - Emissão do edital;"),
        QStringLiteral("3 - Pesquisa de preços;"),
        QStringLiteral("4 - Informação de existência de recursos orçamentários;"),
        QStringLiteral("5 - Condução do procedimento licitatório;"),
        QStringLiteral("6 - Homologação;"),
        QStringLiteral("7 - Adjudicação;"),
        QStringLiteral("8 - Publicação em órgão Oficial;"),
        QStringLiteral("9 - Avaliação de Bens;"),
    };
    return f;
}

// A box followed by the name it stands for.
QWidget* comNome(QLineEdit* caixa, QLabel*& nome, const QString& objeto, QWidget* pai)
{
    auto* w = new QWidget(pai);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    caixa->setParent(w);
    caixa->setMaximumWidth(110);
    nome = new QLabel(w);
    nome->setObjectName(objeto);
    l->addWidget(caixa);
    l->addWidget(nome, 1);
    return w;
}

} // namespace

TFrmRespFaseLic::TFrmRespFaseLic(TDM& dm, QWidget* parent) : QWidget(parent), dm_(dm)
{
    setObjectName(QStringLiteral("TFrmRespFaseLic"));
    setWindowTitle(kTitulo);
    QLabel* titulo = criaTitulo(kTitulo, this);

    // NOME has no box; its text comes only from the joined query.
    grade_ = new GradeRegistros(QStringLiteral("GridResponsaveis"),
                                {{QStringLiteral("EMPRESA"), QStringLiteral("Entidade")},
                                 {QStringLiteral("FASE"), QStringLiteral("Fase da Licitação")},
                                 {QStringLiteral("CODIF"), QStringLiteral("Responsável pela Fase")},
                                 {QStringLiteral("NOME"), QStringLiteral("Nome")},
                                 {QStringLiteral("DTINI"), QStringLiteral("Data Inicial")},
                                 {QStringLiteral("DTFIM"), QStringLiteral("Data Final")}},
                                this);

    auto* painel = new QWidget(this);
    DisposicaoCampos d(painel);
    EdEmpresa = campos_.novaCaixa(QStringLiteral("EMPRESA"), painel);
    d.campo(QStringLiteral("Entidade:"), comNome(EdEmpresa, LbNomeEmpresa, QStringLiteral("LbNomeEmpresa"), painel), true);
    CbFase = campos_.novaLista(QStringLiteral("FASE"), fases(), painel, Campos::Lista::PrimeiroCaractere);
    d.campo(QStringLiteral("Fase da Licitação:"), CbFase, true);
    EdCodif = campos_.novaCaixa(QStringLiteral("CODIF"), painel);
    d.campo(QStringLiteral("Responsável pela Fase:"), comNome(EdCodif, LbNome, QStringLiteral("LbNome"), painel), true);
    EdDtIni = campos_.novaCaixa(QStringLiteral("DTINI"), painel);
    d.campo(QStringLiteral("Data Inicial:"), EdDtIni);
    EdDtFim = campos_.novaCaixa(QStringLiteral("DTFIM"), painel);
    d.campo(QStringLiteral("Data Final:"), EdDtFim);
    d.fim();

    QHBoxLayout* botoes = criaBotoes(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancela&r"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(grade_->grade(), 1);
    layout->addWidget(painel);
    layout->addLayout(botoes);

    cad_ = new Cadastro(dm_, this, campos_);

    cad_->defineGravacao([this] { BtnConfirmarClick(); });
    // Close stays enabled during an edit too.
    cad_->habilitaQuando(BtnFechar, Cadastro::Habilitado::Sempre);
    cad_->aoSair(EdEmpresa, [this] { EdEmpresaExit(); });
    cad_->aoSair(EdCodif, [this] { EdCodifExit(); });
    MensagensGrade m;
    // No close button is handed to the flow here; closing goes through BtnFecharClick and
    // Cadastro::fechaTela.
    fluxo_ = new CadastroEmGrade(*cad_, campos_, *grade_, nullptr, m, this);
    // The LEFT JOIN keeps rows whose CODIF is missing from DESFOR, listed with an empty name. The
    // order groups rows by entity and phase, with their periods in date order.
    fluxo_->defineConsulta(QStringLiteral("SELECT R.*, D.NOME FROM TCEMG_RESPFASELIC R LEFT JOIN DESFOR D ON D.CODIF = R.CODIF "
                                          "ORDER BY R.EMPRESA, R.FASE, R.DTINI, R.CODIF"));
    // The phase is chosen when the row is included; a change keeps it.
    connect(cad_, &Cadastro::estadoMudou, this, [this](bool editando) { CbFase->setEnabled(editando && fluxo_->inserindo()); });
    // A negative row clears both labels. The person's name is read from the grid, while
    // nomeEmpresa queries the entity box, so it relies on that box already holding the shown row.
    connect(fluxo_, &CadastroEmGrade::linhaMostrada, this, [this](int linha) {
        LbNome->setText(linha < 0 ? QString() : grade_->texto(linha, QStringLiteral("NOME")));
        LbNomeEmpresa->setText(linha < 0 ? QString() : nomeEmpresa());
    });
    resize(1000, 600);
}

// Structure, then list, then the locked panel; a failure reading the structure skips the list.
bool TFrmRespFaseLic::carrega()
{
    try {
        estrutura_ = EstruturaTabela::le(dm_.Conexao(), kTabela);
        campos_.aplica(estrutura_);
    } catch (const std::exception& e) {
        mostraErro(this, dm_, e);
        return false;
    }
    const bool ok = fluxo_->recarrega();
    cad_->bloqueia();
    return ok;
}

// Empty for an empty box, an unknown entity or a failed query (after its error box). The box text
// is converted to a number, so non-numeric text looks up entity 0.
QString TFrmRespFaseLic::nomeEmpresa()
{
    if (EstaVazio(EdEmpresa->text()))
        return {};
    try {
        db::ResultSet rs = dm_.Conexao().query(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ?"),
                                               {EdEmpresa->text().trimmed().toLongLong()});
        if (rs.next())
            return rs[0].toText().trimmed();
    } catch (const std::exception& e) {
        mostraErro(this, dm_, e);
    }
    return {};
}

// Only DESFOR rows of CODTIP '02' count, so a code of any other type yields an empty name, as if
// it did not exist. The code is passed as text, unlike the entity.
QString TFrmRespFaseLic::nomePessoa()
{
    if (EstaVazio(EdCodif->text()))
        return {};
    try {
        db::ResultSet rs = dm_.Conexao().query(QStringLiteral("SELECT NOME FROM DESFOR WHERE CODIF = ? AND CODTIP = '02'"),
                                               {EdCodif->text().trimmed()});
        if (rs.next())
            return rs[0].toText().trimmed();
    } catch (const std::exception& e) {
        mostraErro(this, dm_, e);
    }
    return {};
}

// Runs only while editing and with a code typed. A found name ends it here; otherwise a search
// over TABEMPRESA is shown, and its choice fills both the box and the label. Cancelling the search
// leaves the unknown code with no name.
void TFrmRespFaseLic::EdEmpresaExit()
{
    if (!cad_->editando() || EstaVazio(EdEmpresa->text()))
        return;
    LbNomeEmpresa->setText(nomeEmpresa());
    if (!LbNomeEmpresa->text().isEmpty())
        return;
    // An entity that does not exist: chosen in the search.
    if (const std::optional<QMap<QString, QString>> e = dialogos().pesquisa(
            this, dm_, QStringLiteral("Pesquisar Entidades"), QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"))) {
        EdEmpresa->setText(e->value(QStringLiteral("EMPRESA")));
        LbNomeEmpresa->setText(e->value(QStringLiteral("NOME")));
    }
}

// The label is refreshed even for an empty box, which clears it. The search opens only when a code
// was typed and no '02' person has it.
void TFrmRespFaseLic::EdCodifExit()
{
    if (!cad_->editando())
        return;
    LbNome->setText(nomePessoa());
    if (EstaVazio(EdCodif->text()) || !LbNome->text().isEmpty())
        return;
    // Only natural persons answer for a phase: anyone else is chosen in the search.
    if (const std::optional<QMap<QString, QString>> p =
            dialogos().pesquisa(this, dm_, QStringLiteral("Pesquisar Pessoa"),
                                QStringLiteral("select d.codif as codigo, d.nome, d.insmf as CPF, d.endereco as endereco, d.cep, "
                                               "d.cidade as cidade, d.uf  from desfor d where codtip = '02' ORDER BY 1"))) {
        EdCodif->setText(p->value(QStringLiteral("CODIGO")));
        LbNome->setText(p->value(QStringLiteral("NOME")));
    }
}

Valores TFrmRespFaseLic::antigos(int linha) const
{
    return valoresLidos(estrutura_, colunasTabela(), [&](const QString& c) { return grade_->lido(linha, c); });
}

void TFrmRespFaseLic::BtnIncluirClick()
{
    fluxo_->inclui();
    LbNome->clear();
    LbNomeEmpresa->clear();
    EdEmpresa->setFocus();
}

void TFrmRespFaseLic::BtnAlterarClick()
{
    if (fluxo_->altera())
        EdEmpresa->setFocus();
}

void TFrmRespFaseLic::BtnExcluirClick()
{
    fluxo_->exclui([this](db::Transaction& tx, int linha) { excluiPelosValores(tx, kTabela, antigos(linha)); });
}

// True when another row of the same entity, phase and person shares a day with inicio..fim. For
// example, a stored 01/03–31/03 against a new 15/03–10/04: 01/03 <= 10/04 and 31/03 >= 15/03, so
// they meet. On a failed query it sets falhou and returns false, so the caller must check falhou
// after a false.
bool TFrmRespFaseLic::periodoOcupado(const QDate& inicio, const QDate& fim, bool& falhou)
{
    const int editada = fluxo_->linhaEditada();
    // Two periods meet when each begins before the other ends: one inside
    // the other, one enclosing the other, or one day in common.
    try {
        db::ResultSet rs = dm_.Conexao().query(
            QStringLiteral("SELECT EMPRESA, FASE, CODIF, DTINI, DTFIM FROM TCEMG_RESPFASELIC "
                           "WHERE EMPRESA = ? AND FASE = ? AND CODIF = ? AND DTINI <= ? AND DTFIM >= ?"),
            {EdEmpresa->text().trimmed().toLongLong(), CbFase->currentText().left(1).toLongLong(), EdCodif->text().trimmed(), fim, inicio});
        // When inserting there is no row of its own to skip. During a change, the edited row
        // matches its own period, so the first result equal to the grid row on all five columns is
        // skipped once. Any later row, even an identical one, counts as a clash.
        bool propriaPulada = editada < 0;
        while (rs.next()) {
            bool propria = !propriaPulada;
            for (int i = 0; propria && i < colunasTabela().size(); ++i)
                propria = rs[i].toText().trimmed() == grade_->texto(editada, colunasTabela()[i]).trimmed();
            if (propria) {
                propriaPulada = true;
                continue;
            }
            return true;
        }
    } catch (const std::exception& e) {
        mostraErro(this, dm_, e);
        falhou = true;
    }
    return false;
}

void TFrmRespFaseLic::BtnConfirmarClick()
{
    if (!cad_->editando())
        return;
    const QString dtIni = campos_.texto(QStringLiteral("DTINI")), dtFim = campos_.texto(QStringLiteral("DTFIM"));
    // The first missing field wins: its warning is shown with the focus on its box.
    if (EstaVazio(EdEmpresa->text()))
        return cad_->aviso(QStringLiteral("Campo Entidade Obrigatório!"), EdEmpresa);
    if (EstaVazio(dtIni))
        return cad_->aviso(QStringLiteral("Campo Data Inicial Obrigatório!"), EdDtIni);
    if (EstaVazio(dtFim))
        return cad_->aviso(QStringLiteral("Campo Data Final Obrigatório!"), EdDtFim);
    if (CbFase->currentIndex() < 0)
        return cad_->aviso(QStringLiteral("Campo Fase Obrigatório!"), CbFase);
    if (EstaVazio(EdCodif->text()))
        return cad_->aviso(QStringLiteral("Campo Responsável pela Fase Obrigatório!"), EdCodif);
    // Both dates must parse before they are compared; the warning names the text that failed to
    // parse.
    const std::optional<QDate> inicio = dataDoTexto(dtIni), fim = dataDoTexto(dtFim);
    if (!inicio)
        return cad_->aviso(mensagemDataInvalida(dtIni), EdDtIni);
    if (!fim)
        return cad_->aviso(mensagemDataInvalida(dtFim), EdDtFim);
    if (*fim < *inicio)
        return cad_->aviso(QStringLiteral("Data Inicial não pode ser menor que a Data Final!"), EdDtFim);
    bool falhou = false;
    // A failed check also returns false, so falhou must be tested after it.
    if (periodoOcupado(*inicio, *fim, falhou))
        return cad_->aviso(QStringLiteral("Responsável  ") + EdCodif->text().trimmed() +
                           QStringLiteral("  já registrado para esse intervalo! "));
    if (falhou)
        return;

    const bool inserindo = fluxo_->inserindo();
    Valores valores, anteriores;
    try {
        // All five boxes are table columns, so no filtering is needed: inserting writes them all,
        // and a change writes only those in alterados.
        valores = campos_.valores(inserindo ? colunasTabela() : campos_.alterados());
        if (!inserindo)
            anteriores = antigos(fluxo_->linhaEditada());
    } catch (const CampoInvalido& e) {
        cad_->aviso(e.mensagem(), e.caixa());
        return;
    }
    // The typed text of every table column, passed to grava along with the writer.
    QMap<QString, QString> posicao;
    for (const QString& c : colunasTabela())
        posicao.insert(c, campos_.texto(c));
    fluxo_->grava(
        [&](db::Transaction& tx) {
            if (inserindo)
                insere(tx, kTabela, valores);
            else
                atualizaPelosValores(tx, kTabela, valores, anteriores);
        },
        posicao);
}

// Closes through Cadastro::fechaTela rather than through the flow.
void TFrmRespFaseLic::BtnFecharClick()
{
    Cadastro::fechaTela(this);
}

} // namespace sicom
