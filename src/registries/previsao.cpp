/*
 * Keeps the budget forecasts of CADPRO_FICHA_PREVISTA in a grid above an edit panel. The
 * constructor builds the boxes into campos_, then hands them to a Cadastro, which owns the edit
 * state, the exit hooks and the save hook, and to a CadastroEmGrade, which lists the query and
 * drives include, change, delete and save. carrega must run before use: it reads the table
 * structure into campos_ and fills the list. Saving turns the typed process number into its NUMLIC
 * through CADLIC, and writes the forecast and the CADPROLIC.FICHA update in one transaction.
 */
#include "registries/previsao.h"

#include "app/dialogos.h"
#include "data/basedados.h"
#include "format/helpers.h"
#include "registries/localiza_ficha.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace sicom {

namespace {

const QString kTitulo = QStringLiteral("Previsão de Recursos Orçamentários ");
const QString kTabela = QStringLiteral("CADPRO_FICHA_PREVISTA");
const QString kFechar = QStringLiteral("&Fechar");
const QString kCancelar = QStringLiteral("Cancela&r");

// The columns of the table (the process number comes from CADLIC).
const QStringList& colunasTabela()
{
    // Only these columns are ever written. PROCLIC is also a box and a grid column, but it comes
    // from the CadLic join, so BtnConfirmarClick drops it from what it saves.
    static const QStringList c = {QStringLiteral("NUMLIC"),      QStringLiteral("FICHA"),     QStringLiteral("ELEMENTO"),
                                  QStringLiteral("DESDOBRO"),    QStringLiteral("SUBDESDOBRO"), QStringLiteral("BALCO_TCE"),
                                  QStringLiteral("VALOR")};
    return c;
}

} // namespace

TFrmPrevisao::TFrmPrevisao(TDM& dm, QWidget* parent) : QWidget(parent), dm_(dm)
{
    setObjectName(QStringLiteral("TFrmPrevisao"));
    setWindowTitle(kTitulo);
    QLabel* titulo = criaTitulo(kTitulo, this);

    // PROCLIC comes first although the table lacks it; its values come from the join in the query
    // set at the end of the constructor.
    grade_ = new GradeRegistros(QStringLiteral("GridPrevisao"),
                                {{QStringLiteral("PROCLIC"), QStringLiteral("Processo")},
                                 {QStringLiteral("NUMLIC"), QStringLiteral("Nº Licitação")},
                                 {QStringLiteral("FICHA"), QStringLiteral("Ficha")},
                                 {QStringLiteral("ELEMENTO"), QStringLiteral("Elemento")},
                                 {QStringLiteral("DESDOBRO"), QStringLiteral("Desdobro")},
                                 {QStringLiteral("SUBDESDOBRO"), QStringLiteral("Sub Desdobro")},
                                 {QStringLiteral("BALCO_TCE"), QStringLiteral("Balco TCE")},
                                 {QStringLiteral("VALOR"), QStringLiteral("Valor da Previsão")}},
                                this);

    auto* painel = new QWidget(this);
    DisposicaoCampos d(painel);
    EdProcLic = campos_.novaCaixa(QStringLiteral("PROCLIC"), painel);
    // Six digits, a slash and two digits, with '_' as the blank. Qt keeps the '/' in text() even
    // when no digit is typed, which is why this box's emptiness is tested through SoNumeros rather
    // than on the raw text.
    EdProcLic->setInputMask(QStringLiteral("999999/99;_"));
    d.campo(QStringLiteral("Processo:"), EdProcLic);
    EdNumLic = campos_.novaCaixa(QStringLiteral("NUMLIC"), painel);
    d.campo(QStringLiteral("Nº Licitação:"), EdNumLic);

    auto* ficha = new QWidget(painel);
    auto* lf = new QHBoxLayout(ficha);
    lf->setContentsMargins(0, 0, 0, 0);
    EdFicha = campos_.novaCaixa(QStringLiteral("FICHA"), ficha);
    BtnConsultaFicha = new QToolButton(ficha);
    BtnConsultaFicha->setObjectName(QStringLiteral("BtnConsultaFicha"));
    BtnConsultaFicha->setText(QStringLiteral("..."));
    BtnConsultaFicha->setToolTip(QStringLiteral("Consulta tabela de Fichas da Despesa"));
    BtnConsultaFicha->setFocusPolicy(Qt::NoFocus);
    connect(BtnConsultaFicha, &QToolButton::clicked, this, &TFrmPrevisao::BtnConsultaFichaClick);
    lf->addWidget(EdFicha, 1);
    lf->addWidget(BtnConsultaFicha);
    d.campo(QStringLiteral("Ficha:"), ficha);
    EdValor = campos_.novaCaixa(QStringLiteral("VALOR"), painel);
    d.campo(QStringLiteral("Valor da Previsão:"), EdValor);
    d.campo(QStringLiteral("Elemento:"), campos_.novaCaixa(QStringLiteral("ELEMENTO"), painel));
    d.campo(QStringLiteral("Desdobro:"), campos_.novaCaixa(QStringLiteral("DESDOBRO"), painel));
    d.campo(QStringLiteral("Sub Desdobro:"), campos_.novaCaixa(QStringLiteral("SUBDESDOBRO"), painel));
    d.campo(QStringLiteral("Balco TCE:"), campos_.novaCaixa(QStringLiteral("BALCO_TCE"), painel));
    d.fim();

    QHBoxLayout* botoes = criaBotoes(this, QStringLiteral("BtnFechar"), kFechar);
    // A double click on a row starts a change, as the Alterar button does.
    connect(grade_, &GradeRegistros::duploClique, this, &TFrmPrevisao::BtnAlterarClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(grade_->grade(), 1);
    layout->addWidget(painel);
    layout->addLayout(botoes);

    cad_ = new Cadastro(dm_, this, campos_);

    cad_->defineGravacao([this] { BtnConfirmarClick(); });
    // NUMLIC is never typed: it is filled only from the process lookup, on leaving the process box
    // or on saving.
    cad_->habilitaQuando(EdNumLic, Cadastro::Habilitado::Nunca);
    cad_->aoSair(EdProcLic, [this] { EdProcLicExit(); });
    cad_->aoSair(EdFicha, [this] { EdFichaExit(); });
    MensagensGrade m;
    m.fechar = kFechar;
    m.cancelar = kCancelar;
    fluxo_ = new CadastroEmGrade(*cad_, campos_, *grade_, BtnFechar, m, this);
    // The INNER JOIN lists only forecasts whose NUMLIC has a CadLic row, so a forecast saved with
    // no such process would stay in the table but not in this list.
    fluxo_->defineConsulta(QStringLiteral("SELECT CADPRO_FICHA_PREVISTA.*, CadLic.ProcLic FROM CADPRO_FICHA_PREVISTA\r\n"
                                          " INNER JOIN CadLic ON CadLic.NumLic = CADPRO_FICHA_PREVISTA.NumLic"
                                          " ORDER BY CadLic.ProcLic, CADPRO_FICHA_PREVISTA.Ficha"));
    resize(1000, 600);
}

// The structure comes first because the boxes take their column types from it, so a failure there
// skips the reload. The panel is locked and the close caption reset whether or not the reload
// succeeded; the result only reports it.
bool TFrmPrevisao::carrega()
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
    BtnFechar->setText(kFechar);
    return ok;
}

// Looks up the trimmed box text in CADLIC.ProcLic and takes the NUMLIC of the first row found.
// Both a missing process and a failed query give nothing. Only the failure sets *falhou, after its
// error box, so callers can tell the two apart; falhou may be null.
std::optional<qint64> TFrmPrevisao::procuraProcesso(bool* falhou)
{
    try {
        db::ResultSet rs =
            dm_.Conexao().query(QStringLiteral("SELECT NUMLIC FROM CADLIC WHERE ProcLic = ? "), {EdProcLic->text().trimmed()});
        if (rs.next())
            return rs[0].toInt();
    } catch (const std::exception& e) {
        mostraErro(this, dm_, e);
        if (falhou)
            *falhou = true;
    }
    return std::nullopt;
}

// Runs only while editing and when the process box holds digits. A found NUMLIC fills the box;
// otherwise the box is cleared, so a number from an earlier process cannot stay beside the new
// one.
void TFrmPrevisao::EdProcLicExit()
{
    if (!cad_->editando() || SoNumeros(EdProcLic->text()).isEmpty())
        return;
    bool falhou = false;
    const std::optional<qint64> numlic = procuraProcesso(&falhou);
    EdNumLic->setText(numlic ? QString::number(*numlic) : QString());
    // Said here without holding the focus: the save refuses it and brings the focus back.
    if (!numlic && !falhou)
        cad_->aviso(QStringLiteral("Processo de Licitação \"") + EdProcLic->text() + QStringLiteral("\" não encontrado!"));
}

// Fills ELEMENTO and DESDOBRO from DesDis for the typed record. When DesDis has no such record,
// both boxes are cleared; when the query fails, they are left as they were. Non-numeric text
// converts to 0 before the lookup.
void TFrmPrevisao::EdFichaExit()
{
    if (!cad_->editando() || EstaVazio(EdFicha->text()))
        return;
    QString elemento, desdobro;
    try {
        db::ResultSet rs = dm_.Conexao().query(QStringLiteral("SELECT ELEMENTO,DESDOBRO FROM DesDis WHERE Ficha = ? "),
                                               {EdFicha->text().trimmed().toLongLong()});
        if (rs.next()) {
            elemento = rs[0].toText().trimmed();
            desdobro = rs[1].toText().trimmed();
        }
    } catch (const std::exception& e) {
        mostraErro(this, dm_, e);
        return;
    }
    qobject_cast<QLineEdit*>(campos_.caixa(QStringLiteral("ELEMENTO")))->setText(elemento);
    qobject_cast<QLineEdit*>(campos_.caixa(QStringLiteral("DESDOBRO")))->setText(desdobro);
}

// Works only while editing. The look-up is opened window-modal and deletes itself on close. When
// it is accepted with a choice, the record goes into the box and EdFichaExit is called directly,
// so ELEMENTO and DESDOBRO follow the chosen record; then the focus returns to the box.
void TFrmPrevisao::BtnConsultaFichaClick()
{
    if (!cad_->editando())
        return;
    auto* f = new TFrmLocalizaFicha(dm_, this);
    f->setAttribute(Qt::WA_DeleteOnClose);
    connect(f, &QDialog::accepted, this, [this, f] {
        if (const std::optional<qint64> ficha = f->escolhida()) {
            EdFicha->setText(QString::number(*ficha));
            EdFichaExit();
            EdFicha->setFocus();
        }
    });
    f->open();
    f->pesquisa();
}

// The row as stored: each table column read from grid row linha and typed by the table structure.
// Change and delete use these values to find that row in the table.
Valores TFrmPrevisao::antigos(int linha) const
{
    return valoresLidos(estrutura_, colunasTabela(), [&](const QString& c) { return grade_->lido(linha, c); });
}

void TFrmPrevisao::BtnIncluirClick()
{
    fluxo_->inclui();
    EdProcLic->setFocus();
}

void TFrmPrevisao::BtnAlterarClick()
{
    // The focus moves only when the change actually started.
    if (fluxo_->altera())
        EdProcLic->setFocus();
}

void TFrmPrevisao::BtnExcluirClick()
{
    fluxo_->exclui([this](db::Transaction& tx, int linha) { excluiPelosValores(tx, kTabela, antigos(linha)); });
}

// Also serves as the save hook given to cad_. The checks run in order: process typed, process
// found, record typed. The first that fails warns and puts the focus on its box. The process is
// looked up again here rather than trusting what EdNumLic holds.
void TFrmPrevisao::BtnConfirmarClick()
{
    if (!cad_->editando())
        return;
    // A forecast belongs to a process that exists: without one it would be
    // saved with no process and vanish from the list.
    if (SoNumeros(EdProcLic->text()).isEmpty()) {
        cad_->aviso(QStringLiteral("Informe o Processo da Licitação!"), EdProcLic);
        return;
    }
    bool falhou = false;
    const std::optional<qint64> numlic = procuraProcesso(&falhou);
    // procuraProcesso has already shown the error box.
    if (falhou)
        return;
    if (!numlic) {
        EdNumLic->clear();
        cad_->aviso(QStringLiteral("Processo de Licitação \"") + EdProcLic->text() + QStringLiteral("\" não encontrado!"), EdProcLic);
        return;
    }
    // Set before campos_.valores below, so the NUMLIC written is the one just found.
    EdNumLic->setText(QString::number(*numlic));
    if (EstaVazio(EdFicha->text())) {
        cad_->aviso(QStringLiteral("Informe a Ficha da Despesa!"), EdFicha);
        return;
    }
    const bool inserindo = fluxo_->inserindo();
    const int linha = fluxo_->linhaEditada();
    Valores valores, anteriores;
    try {
        QStringList colunas;
        // Inserting writes every table column; a change writes only the changed boxes that are
        // table columns. For example, alterados {PROCLIC, VALOR} gives just VALOR, since PROCLIC
        // is not a column of CADPRO_FICHA_PREVISTA.
        for (const QString& c : inserindo ? colunasTabela() : campos_.alterados())
            if (colunasTabela().contains(c))
                colunas << c;
        valores = campos_.valores(colunas);
        if (!inserindo)
            anteriores = antigos(linha);
    } catch (const CampoInvalido& e) {
        cad_->aviso(e.mensagem(), e.caixa());
        return;
    }
    const qint64 ficha = EdFicha->text().trimmed().toLongLong();
    fluxo_->grava(
        [&](db::Transaction& tx) {
            // The process's items are paid by the record foreseen, in the same transaction.
            tx.execute(QStringLiteral("UPDATE CADPROLIC SET FICHA = ? WHERE NumLic = ? "), {ficha, *numlic});
            if (inserindo)
                insere(tx, kTabela, valores);
            else
                atualizaPelosValores(tx, kTabela, valores, anteriores);
        },
        {{QStringLiteral("NUMLIC"), QString::number(*numlic)}, {QStringLiteral("FICHA"), QString::number(ficha)}});
}

void TFrmPrevisao::BtnFecharClick()
{
    fluxo_->fechaOuCancela();
}

} // namespace sicom
