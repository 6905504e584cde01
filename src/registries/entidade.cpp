/*
 * Builds and runs the entity settings screen: a tab for the entity data, one tab per person group,
 * the TABEMPRESA grid below, and the Alterar, Confirmar and Fechar buttons. Bound boxes live in
 * campos_ (TABEMPRESA columns), except the population box, which lives in populacao_ and is read
 * from the first cadcli row. carrega must run before use: it applies both tables' structures,
 * reads the data through leDados and shows the first entity locked. While browsing, moving in the
 * grid shows that entity; BtnConfirmaClick writes the changed values of both tables in one
 * transaction and reads everything again.
 */
#include "registries/entidade.h"

#include "app/dialogos.h"
#include "app/utilitarios.h"
#include "data/basedados.h"
#include "format/documents.h"
#include "format/helpers.h"
#include "registries/grupos_pessoa.h"
#include "registries/tabela_consulta.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace sicom {

namespace {

const QString kTitulo = QStringLiteral("Configurações da Entidade");
// These are the close button's two captions, swapped according to the editing state.
const QString kFechar = QStringLiteral("&Fechar");
const QString kCancelar = QStringLiteral("Cancela&r");

} // namespace

TFrmEntidade::TFrmEntidade(TDM& dm, QWidget* parent) : QWidget(parent), dm_(dm)
{
    setObjectName(QStringLiteral("TFrmEntidade"));
    setWindowTitle(kTitulo);

    QLabel* titulo = criaTitulo(kTitulo, this);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Each page is wrapped by PaginaRolavel. The entity page comes first, then one page per entry
    // of kGruposPessoa, titled by its pagina text.
    PageControl->addTab(PaginaRolavel(montaPaginaEntidade()), QStringLiteral("Dados Entidade"));
    for (const GrupoPessoa& g : kGruposPessoa)
        PageControl->addTab(PaginaRolavel(montaPaginaPessoa(g)), QString::fromUtf8(g.pagina));

    entidades_ = new TabelaConsulta(this);
    cliente_ = new TabelaConsulta(this);
    GridEntidades = criaGradeConsulta(QStringLiteral("GridEntidades"), entidades_, this);
    destacaTitulos(GridEntidades);
    // The grid uses entidades_ directly with no proxy, so view rows are model rows. Moves made
    // while editing are ignored, so the user's typed values stay in the boxes.
    connect(GridEntidades->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                if (!cad_->editando() && atual.isValid())
                    mostraEntidade(atual.row());
            });

    BtnAlterar = new QPushButton(QStringLiteral("Alterar"), this);
    BtnAlterar->setObjectName(QStringLiteral("BtnAlterar"));
    BtnConfirma = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnConfirma->setObjectName(QStringLiteral("BtnConfirma"));
    BtnConfirma->setProperty("tag", 2);   // usable only while editing
    BtnFechar = new QPushButton(kFechar, this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    for (QPushButton* b : {BtnAlterar, BtnConfirma, BtnFechar}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(100);
    }
    connect(BtnAlterar, &QPushButton::clicked, this, &TFrmEntidade::BtnAlterarClick);
    connect(BtnConfirma, &QPushButton::clicked, this, &TFrmEntidade::BtnConfirmaClick);
    connect(BtnFechar, &QPushButton::clicked, this, &TFrmEntidade::BtnFecharClick);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnAlterar);
    botoes->addWidget(BtnConfirma);
    botoes->addWidget(BtnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(PageControl, 4);
    layout->addLayout(botoes);
    // The pages get stretch 4 and the grid stretch 1, so the pages take four times the extra
    // height.
    layout->addWidget(GridEntidades, 1);

    cad_ = new Cadastro(dm_, this, campos_);

    // A save started by Cadastro runs the same path as the Confirmar button.
    cad_->defineGravacao([this] { BtnConfirmaClick(); });
    // The population box is tracked together with the entity boxes.
    cad_->acompanha(populacao_);
    // The close button stays enabled because it also cancels an edit.
    cad_->habilitaQuando(BtnFechar, Cadastro::Habilitado::Sempre);
    // EMPRESA is never editable; its stored value is the key of the TABEMPRESA update in
    // BtnConfirmaClick.
    cad_->habilitaQuando(controle(QStringLiteral("EMPRESA")), Cadastro::Habilitado::Nunca);
    // An invalid CPF is reported when the box is left; it does not stop a save.
    for (const GrupoPessoa& g : kGruposPessoa) {
        if (!g.mensagemCpf)
            continue;
        QWidget* caixaCpf = controle(colunaDoGrupo("CPF_", g));
        const QString mensagem = QString::fromUtf8(g.mensagemCpf);
        // The CPF is checked only when the box is left, and an empty CPF is not checked; the
        // warning does not block a save.
        cad_->aoSair(caixaCpf, [this, caixaCpf, mensagem] {
            const QString cpf = static_cast<QLineEdit*>(caixaCpf)->text();
            if (!EstaVazio(cpf) && !ValidaCPF(cpf))
                cad_->aviso(mensagem, caixaCpf);
        });
    }
    resize(1100, 700);
}

QLineEdit* TFrmEntidade::caixa(const QString& coluna, QWidget* pai)
{
    return campos_.novaCaixa(coluna, pai);
}

QComboBox* TFrmEntidade::listaEstados(const QString& coluna, QWidget* pai)
{
    // The list offers the state abbreviations from siglasEstados and is capped at 90 pixels wide.
    QComboBox* c = campos_.novaLista(coluna, siglasEstados(), pai);
    c->setMaximumWidth(90);
    return c;
}

QWidget* TFrmEntidade::montaPaginaEntidade()
{
    auto* pagina = new QWidget;
    DisposicaoCampos d(pagina);
    d.campo(QStringLiteral("Cód."), caixa(QStringLiteral("EMPRESA"), pagina));
    d.campo(QStringLiteral("CNPJ"), caixa(QStringLiteral("CGC"), pagina));
    d.campo(QStringLiteral("Nome da Entidade"), caixa(QStringLiteral("NOME"), pagina), true);
    d.campo(QStringLiteral("Endereço"), caixa(QStringLiteral("ENDERECO"), pagina), true);
    d.campo(QStringLiteral("Bairro"), caixa(QStringLiteral("BAIRRO"), pagina));
    d.campo(QStringLiteral("CEP"), caixa(QStringLiteral("CEP"), pagina));
    d.campo(QStringLiteral("Telefone"), caixa(QStringLiteral("FONE"), pagina));
    d.campo(QStringLiteral("FAX"), caixa(QStringLiteral("FAX"), pagina));
    d.campo(QStringLiteral("Código do Órgäo informado\nno Portal SICOM"), caixa(QStringLiteral("CODAUDESP"), pagina));
    d.campo(QStringLiteral("E-Mail"), caixa(QStringLiteral("EMAIL_EMPRESA"), pagina));

    // This box is registered in populacao_ under HABITANTES, so its value is written to CADCLI and
    // not to TABEMPRESA. For the same reason controle handles it separately.
    EdHabitantes = new QLineEdit(pagina);
    EdHabitantes->setObjectName(QStringLiteral("EdHabitantes"));
    populacao_.adiciona(QStringLiteral("HABITANTES"), EdHabitantes);
    d.campo(QStringLiteral("Nº de Habitantes"), EdHabitantes);

    CbContemplaMG = campos_.novaLista(QStringLiteral("CONTEMPLA_MG"), {QStringLiteral("1-SIM"), QStringLiteral("2-NAO")}, pagina,
                                      Campos::Lista::PrimeiroCaractere);
    CbContemplaMG->setToolTip(QStringLiteral(
        "No planejamento anual, o município contemplou percentual de até 25% das aquisições \n"
        "de bens e serviços licitáveis, visando tratamento diferenciado para as microempresas \n"
        "e empresas de pequeno porte?"));
    d.campo(QStringLiteral("Entidade contemplou % das Aquisições de bens e Serviços Licitáveis?"), CbContemplaMG, true);

    // The percentage box and a "%" label share one row widget, so together they fill a single
    // field.
    auto* perc = new QWidget(pagina);
    auto* lp = new QHBoxLayout(perc);
    lp->setContentsMargins(0, 0, 0, 0);
    QLineEdit* edPerc = caixa(QStringLiteral("PERC_MG"), perc);
    edPerc->setToolTip(QStringLiteral("Percentual estabelecido.\nInformar o valor com duas casas decimais"));
    edPerc->setMaximumWidth(120);
    lp->addWidget(edPerc);
    lp->addWidget(new QLabel(QStringLiteral("%"), perc));
    lp->addStretch();
    d.campo(QStringLiteral("Perc. Estabelecido"), perc);

    auto* padrao = new QGroupBox(QStringLiteral("Padrão"), pagina);
    padrao->setObjectName(QStringLiteral("GbPadrao"));
    DisposicaoCampos dp(padrao);
    dp.campo(QStringLiteral("Orgão Orç."), caixa(QStringLiteral("CODIGO_ORG"), padrao));
    dp.campo(QStringLiteral("Unidade Orç."), caixa(QStringLiteral("COD_UNID"), padrao));
    // The group box is added with an empty label.
    d.campo(QString(), padrao, true);
    d.fim();
    return pagina;
}

QWidget* TFrmEntidade::montaPaginaPessoa(const GrupoPessoa& g)
{
    auto* pagina = new QWidget;
    // sufixo selects the extra fields for the group, and termo names its mandate columns.
    const QString sufixo = QString::fromLatin1(g.sufixo), termo = QString::fromLatin1(g.termo);
    DisposicaoCampos d(pagina);
    // Column names come from colunaDoGrupo with each prefix. The group's flags add the optional
    // city/UF, filiação and cargo fields.
    d.campo(QStringLiteral("Nome"), caixa(colunaDoGrupo("NOME_", g), pagina), true);
    d.campo(QStringLiteral("CPF"), caixa(colunaDoGrupo("CPF_", g), pagina));
    d.campo(QStringLiteral("RG"), caixa(colunaDoGrupo("RG_", g), pagina));
    d.campo(QStringLiteral("Emissor"), caixa(colunaDoGrupo("RG_EMISSOR_", g), pagina));
    d.campo(QStringLiteral("Endereço"), caixa(colunaDoGrupo("END_", g), pagina), true);
    d.campo(QStringLiteral("Bairro"), caixa(colunaDoGrupo("BAIRRO_", g), pagina));
    if (g.cidadeUf) {
        d.campo(QStringLiteral("Cidade"), caixa(colunaDoGrupo("CIDADE_", g), pagina));
        d.campo(QStringLiteral("UF"), listaEstados(colunaDoGrupo("UF_", g), pagina));
    }
    d.campo(QStringLiteral("CEP"), caixa(colunaDoGrupo("CEP_", g), pagina));
    d.campo(QStringLiteral("Telefone"), caixa(colunaDoGrupo("FONE_", g), pagina));
    if (g.filiacao)
        d.campo(QStringLiteral("Filiação"), caixa(colunaDoGrupo("FILIACAO_", g), pagina), true);
    d.campo(QStringLiteral("E-Mail"), caixa(colunaDoGrupo("EMAIL_", g), pagina), true);
    if (g.cargoNaPagina)
        d.campo(QStringLiteral("Cargo"), caixa(colunaDoGrupo("CARGO_", g), pagina));
    // Groups with suffix CONT also get the CRC fields, and ORDENA gets the matrícula field.
    if (sufixo == QLatin1String("CONT")) {
        d.campo(QStringLiteral("CRC"), caixa(QStringLiteral("CRC_CONT"), pagina));
        d.campo(QStringLiteral("UF CRC"), listaEstados(QStringLiteral("CRC_CONT_UF"), pagina));
    }
    if (sufixo == QLatin1String("ORDENA"))
        d.campo(QStringLiteral("Matricula"), caixa(QStringLiteral("MATR_ORDENA"), pagina));
    // The mandate date columns use termo, not sufixo.
    d.campo(QStringLiteral("Vigência De"), caixa(QStringLiteral("INIMANDATO_") + termo, pagina));
    d.campo(QStringLiteral("Vigência Até"), caixa(QStringLiteral("FIMMANDATO_") + termo, pagina));
    d.fim();
    return pagina;
}

QWidget* TFrmEntidade::controle(const QString& coluna) const
{
    // HABITANTES is matched without case and returns EdHabitantes from populacao_; every other
    // column is looked up in campos_.
    if (coluna.compare(QLatin1String("HABITANTES"), Qt::CaseInsensitive) == 0)
        return EdHabitantes;
    return campos_.caixa(coluna);
}

bool TFrmEntidade::leDados()
{
    try {
        db::Connection& c = dm_.Conexao();
        // Both queries share one try block: if either fails, the error is shown, false is
        // returned, and the grid titles and visibility are left as they were.
        db::ResultSet e = c.query(QStringLiteral("SELECT * FROM TABEMPRESA ORDER BY EMPRESA ASC"));
        entidades_->carrega(e);
        // Only row 0 of cadcli is used elsewhere: for the population box and for the MEXER key.
        db::ResultSet cli = c.query(QStringLiteral("select MEXER, HABITANTES from cadcli"));
        cliente_->carrega(cli);
    } catch (const std::exception& e) {
        mostraErro(this, dm_, e);
        return false;
    }
    entidades_->defineTitulos({});
    QStringList titulos;
    // Only the exact names EMPRESA and NOME get titles. Every other column gets an empty title and
    // is hidden by the next loop.
    for (const QString& c : entidades_->colunas())
        titulos << (c == QLatin1String("EMPRESA") ? QStringLiteral("Entidade")
                    : c == QLatin1String("NOME")  ? QStringLiteral("Nome da Entidade")
                                                  : QString());
    entidades_->defineTitulos(titulos);
    for (int i = 0; i < entidades_->columnCount(); ++i)
        GridEntidades->setColumnHidden(i, !titulos[i].size());
    GridEntidades->resizeColumnToContents(entidades_->coluna(QStringLiteral("EMPRESA")));
    return true;
}

bool TFrmEntidade::carrega()
{
    try {
        // Both table structures are applied before any data is read; a failure in either aborts
        // the load.
        campos_.aplica(EstruturaTabela::le(dm_.Conexao(), QStringLiteral("TABEMPRESA")));
        populacao_.aplica(EstruturaTabela::le(dm_.Conexao(), QStringLiteral("CADCLI")));
    } catch (const std::exception& e) {
        mostraErro(this, dm_, e);
        return false;
    }
    if (!leDados())
        return false;
    PageControl->setCurrentIndex(0);
    // The first entity becomes current on the EMPRESA column. With no rows nothing is selected and
    // linhaAtual returns -1.
    if (entidades_->rowCount() > 0)
        GridEntidades->setCurrentIndex(entidades_->index(0, entidades_->coluna(QStringLiteral("EMPRESA"))));
    // The row is shown explicitly, so the boxes reflect the data just read whether or not the grid
    // signalled a change.
    mostraEntidade(linhaAtual());
    // The screen always starts locked, with the Fechar caption.
    cad_->bloqueia();
    BtnFechar->setText(kFechar);
    return true;
}

int TFrmEntidade::linhaAtual() const
{
    const QModelIndex i = GridEntidades->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void TFrmEntidade::mostraEntidade(int linha)
{
    campos_.mostra([&](const QString& coluna) { return entidades_->texto(linha, entidades_->coluna(coluna)); });
    // The population box always shows cadcli row 0, whichever entity is selected.
    populacao_.mostra([&](const QString& coluna) { return cliente_->texto(0, cliente_->coluna(coluna)); });
}

void TFrmEntidade::BtnAlterarClick()
{
    // Without a current entity nothing happens and the screen stays locked.
    if (linhaAtual() < 0)
        return;
    // The view switches to the entity page and puts the focus on the CNPJ box, because the EMPRESA
    // box stays disabled.
    PageControl->setCurrentIndex(0);
    cad_->libera();
    BtnFechar->setText(kCancelar);
    controle(QStringLiteral("CGC"))->setFocus();
}

void TFrmEntidade::BtnConfirmaClick()
{
    const int linha = linhaAtual();
    // Nothing happens outside editing or without a row; this matters because Cadastro's save also
    // calls this method.
    if (!cad_->editando() || linha < 0)
        return;
    Valores entidade, populacao;
    try {
        // Only changed boxes go into the updates. A CampoInvalido shows a warning at its box and
        // leaves the form in editing.
        entidade = campos_.valores(campos_.alterados());
        populacao = populacao_.valores(populacao_.alterados());
    } catch (const CampoInvalido& e) {
        cad_->aviso(e.mensagem(), e.caixa());
        return;
    }
    // The keys are read before the write, since leDados later replaces both models. EMPRESA is
    // taken by its value role, and the cadcli row is identified by its MEXER text.
    const QVariant empresa = entidades_->index(linha, entidades_->coluna(QStringLiteral("EMPRESA"))).data(TabelaConsulta::PapelValor);
    const QString mexer = cliente_->texto(0, cliente_->coluna(QStringLiteral("MEXER")));
    // The entity and the population are written together or not at all.
    const std::optional<QString> erro = emTransacao(dm_.Conexao(), [&](db::Transaction& tx) {
        atualiza(tx, QStringLiteral("TABEMPRESA"), entidade, {{QStringLiteral("EMPRESA"), db::Param(empresa.toLongLong())}});
        atualiza(tx, QStringLiteral("CADCLI"), populacao, {{QStringLiteral("MEXER"), db::Param(mexer)}});
    }, {&campos_, &populacao_});
    // On failure the form stays in editing with the typed values.
    if (erro) {
        cad_->erro(QStringLiteral("Erro"), QStringLiteral("Erro ao Gravar o Registro!"), *erro);
        return;
    }
    const QString codigo = empresa.toString();
    // The entity is selected again by comparing the EMPRESA text with the stored value as a
    // string. The loop does not stop early, so the last matching row wins. If the read fails, the
    // boxes are not shown again.
    if (leDados()) {
        for (int i = 0; i < entidades_->rowCount(); ++i)
            if (entidades_->texto(i, entidades_->coluna(QStringLiteral("EMPRESA"))) == codigo)
                GridEntidades->setCurrentIndex(entidades_->index(i, entidades_->coluna(QStringLiteral("EMPRESA"))));
        mostraEntidade(linhaAtual());
    }
    // The screen is locked even when the read failed.
    cad_->bloqueia();
    BtnFechar->setText(kFechar);
}

void TFrmEntidade::BtnFecharClick()
{
    if (!cad_->editando()) {
        Cadastro::fechaTela(this);
        return;
    }
    // The entity and the population go back to what is stored.
    mostraEntidade(linhaAtual());
    cad_->bloqueia();
    BtnFechar->setText(kFechar);
}

} // namespace sicom
