/*
 * Maintains the RESPONSAVEIS table through a dialog with a data page for one row and a searchable,
 * sortable list page. carrega reads the table structure into campos_, runs copiaResponsaveis to
 * seed the table from the entity rows when it is empty, fills the list and locks the boxes.
 * abreRegistro loads a row, keeping it in registro_ and its code in codigoAtual_. inserindo_ tells
 * BtnOkClick whether to insert every column or to update only the changed ones by CODIGO. Saving,
 * cancelling and navigating leave the screen in browsing state, and saves and deletes reload the
 * list with the search held in condicao_ and parametros_.
 */
#include "registries/responsaveis.h"

#include "app/dialogos.h"
#include "app/utilitarios.h"
#include "data/basedados.h"
#include "format/documents.h"
#include "format/helpers.h"
#include "registries/grupos_pessoa.h"
#include "registries/tabela_consulta.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace sicom {

namespace {

// Used both for the structure read (column widths) and as the target of insert, update and delete.
const QString kTabela = QStringLiteral("RESPONSAVEIS");

// ---------------------------------------------------------------- first use

// Copies, in one transaction, one responsible person for every named person
// group of every entity, with codes that go on from the highest one. Text
// longer than its column is cut to the column's width.
void copiaResponsaveis(db::Connection& c)
{
    {
        // Any existing row stops the copy, so seeding happens only while the table is empty. The
        // braces end this result set before the transaction begins.
        db::ResultSet existe = c.query(QStringLiteral("SELECT FIRST 1 CODIGO FROM RESPONSAVEIS"));
        if (existe.next())
            return;
    }
    const EstruturaTabela estrutura = EstruturaTabela::le(c, kTabela);
    // Groups are sorted by ordemCopia, so within each entity the codes follow that order, not the
    // order of kGruposPessoa.
    std::vector<const GrupoPessoa*> grupos;
    for (const GrupoPessoa& g : kGruposPessoa)
        grupos.push_back(&g);
    std::sort(grupos.begin(), grupos.end(), [](const GrupoPessoa* a, const GrupoPessoa* b) { return a->ordemCopia < b->ordemCopia; });

    // Any failure inside the lambda comes back as the optional text. It is rethrown as
    // db::DbError, which carrega catches and reports without stopping the screen from loading.
    const std::optional<QString> erro = emTransacao(c, [&](db::Transaction& tx) {
        std::vector<QHash<QString, db::Value>> entidades;
        {
            // All entities are read into memory before any insert. Column names are uppercased so
            // the lookups below find them whatever case the driver reports.
            db::ResultSet e = tx.query(QStringLiteral("SELECT * FROM TABEMPRESA ORDER BY EMPRESA"));
            while (e.next()) {
                QHash<QString, db::Value> linha;
                for (int i = 0; i < e.columnCount(); ++i)
                    linha.insert(e.columnName(i).toUpper(), e[i]);
                entidades.push_back(std::move(linha));
            }
        }
        qint64 codigo = 0;
        {
            // Codes continue from the table's highest one. For example, with a maximum of 0 and
            // two entities each having three named groups, the first entity gets 1 to 3 and the
            // second gets 4 to 6.
            db::ResultSet m = tx.query(QStringLiteral("SELECT COALESCE(MAX(CODIGO), 0) FROM RESPONSAVEIS"));
            if (m.next())
                codigo = m[0].toInt();
        }
        for (const QHash<QString, db::Value>& e : entidades) {
            auto texto = [&](const QString& coluna) { return e.value(coluna).toText().trimmed(); };
            for (const GrupoPessoa* g : grupos) {
                // A group whose NOME_ column is blank for this entity yields no row, so an entity
                // gets between zero and as many rows as there are groups.
                if (EstaVazio(texto(colunaDoGrupo("NOME_", *g))))
                    continue;
                Valores v;
                // Cuts the text to the column width read from the structure; a width of 0 or less
                // leaves it whole. With width 10, "ABCDEFGHIJKL" becomes "ABCDEFGHIJ". Text that
                // is empty after the cut is stored as a null parameter.
                auto poe = [&](const char* coluna, const QString& valor) {
                    const QString nome = QString::fromLatin1(coluna);
                    const int largura = estrutura.largura(nome);
                    const QString t = largura > 0 ? valor.left(largura) : valor;
                    v.emplace_back(nome, EstaVazio(t) ? db::Param() : db::Param(t));
                };
                auto poeData = [&](const char* coluna, const QString& origem) {
                    const db::Value& d = e.value(origem);
                    // Dates are copied as dates; a null source column gives a null parameter
                    // instead of an empty text.
                    v.emplace_back(QString::fromLatin1(coluna), d.isNull() ? db::Param() : db::Param(d.toDate()));
                };
                const QString termo = QString::fromLatin1(g->termo);
                // The phone digits are split below: if SoNumeros leaves 3133334444, DDDFONE gets
                // 31 and FONE gets 33334444. Fewer than three digits leave FONE empty, and so
                // null.
                const QString fone = SoNumeros(texto(colunaDoGrupo("FONE_", *g)));
                v.emplace_back(QStringLiteral("EMPRESA"), db::Param(e.value(QStringLiteral("EMPRESA")).toInt()));
                v.emplace_back(QStringLiteral("CODIGO"), db::Param(++codigo));
                poe("NOME", texto(colunaDoGrupo("NOME_", *g)));
                poe("CARGO", texto(QString::fromLatin1(g->colunaCargo)));
                poe("RG", texto(colunaDoGrupo("RG_", *g)));
                poe("ORGAO_EXP", texto(colunaDoGrupo("RG_EMISSOR_", *g)));
                poe("CPF", texto(colunaDoGrupo("CPF_", *g)));
                poe("ENDERECO", texto(colunaDoGrupo("END_", *g)));
                poe("NUMERO", Direita(SoNumeros(texto(colunaDoGrupo("END_", *g))), 4));
                poe("BAIRRO", texto(colunaDoGrupo("BAIRRO_", *g)));
                // MUNICIPIO and ESTADO are only set for groups flagged cidadeUf; for other groups
                // these columns are absent from the insert.
                if (g->cidadeUf) {
                    poe("MUNICIPIO", texto(colunaDoGrupo("CIDADE_", *g)));
                    poe("ESTADO", texto(colunaDoGrupo("UF_", *g)));
                }
                // The CEP column keeps eight characters: the digits.
                poe("CEP", SoNumeros(texto(colunaDoGrupo("CEP_", *g))));
                poe("DDDFONE", fone.left(2));
                poe("FONE", fone.mid(2, 8));
                // Like cidadeUf above, the filiacao flag decides whether the column is part of the
                // insert at all.
                if (g->filiacao)
                    poe("FILIACAO", texto(colunaDoGrupo("FILIACAO_", *g)));
                poeData("DATA_INICIO", QStringLiteral("INIMANDATO_") + termo);
                poeData("DATA_FIM", QStringLiteral("FIMMANDATO_") + termo);
                poe("EMAIL", texto(colunaDoGrupo("EMAIL_", *g)));
                poe("TIPO_RELAT", QString::fromUtf8(g->tipoRelat));
                // Only the group with sufixo CONT takes CRC and UF_CRC, read from the entity's
                // fixed CRC_CONT columns rather than from a per-group column.
                if (QLatin1String(g->sufixo) == QLatin1String("CONT")) {
                    poe("CRC", texto(QStringLiteral("CRC_CONT")));
                    poe("UF_CRC", texto(QStringLiteral("CRC_CONT_UF")));
                }
                insere(tx, kTabela, v);
            }
        }
    });
    if (erro)
        throw db::DbError(*erro);
}

} // namespace

// ---------------------------------------------------------------- screen

TFrmCadResponsavel::TFrmCadResponsavel(TDM& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("TFrmCadResponsavel"));
    setWindowTitle(QStringLiteral("Cadastro de Responsáveis"));

    QLabel* titulo = criaTitulo(QStringLiteral("Cadastro de Responsáveis"), this);

    // autoDefault is turned off so that pressing Enter in a box does not fire whichever button the
    // dialog would take as default.
    auto botao = [this](const QString& nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        b->setAutoDefault(false);
        return b;
    };
    BtnPrimeiro = botao(QStringLiteral("BtnPrimeiro"), QStringLiteral("<<"));
    BtnAnterior = botao(QStringLiteral("BtnAnterior"), QStringLiteral("<"));
    BtnProximo = botao(QStringLiteral("BtnProximo"), QStringLiteral(">"));
    BtnUltimo = botao(QStringLiteral("BtnUltimo"), QStringLiteral(">>"));
    for (QPushButton* b : {BtnPrimeiro, BtnAnterior, BtnProximo, BtnUltimo})
        b->setMaximumWidth(44);
    BtnInserir = botao(QStringLiteral("BtnInserir"), QStringLiteral("&Inserir"));
    BtnAlterar = botao(QStringLiteral("BtnAlterar"), QStringLiteral("&Alterar"));
    BtnOk = botao(QStringLiteral("BtnOk"), QStringLiteral("&Ok"));
    BtnExcluir = botao(QStringLiteral("BtnExcluir"), QStringLiteral("&Excluir"));
    BtnCancel = botao(QStringLiteral("BtnCancel"), QStringLiteral("Cancela&r"));
    BtnVoltar = botao(QStringLiteral("BtnVoltar"), QStringLiteral("&Voltar"));
    connect(BtnPrimeiro, &QPushButton::clicked, this, &TFrmCadResponsavel::BtnPrimeiroClick);
    connect(BtnAnterior, &QPushButton::clicked, this, &TFrmCadResponsavel::BtnAnteriorClick);
    connect(BtnProximo, &QPushButton::clicked, this, &TFrmCadResponsavel::BtnProximoClick);
    connect(BtnUltimo, &QPushButton::clicked, this, &TFrmCadResponsavel::BtnUltimoClick);
    connect(BtnInserir, &QPushButton::clicked, this, &TFrmCadResponsavel::BtnInserirClick);
    connect(BtnAlterar, &QPushButton::clicked, this, &TFrmCadResponsavel::BtnAlterarClick);
    connect(BtnOk, &QPushButton::clicked, this, &TFrmCadResponsavel::BtnOkClick);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFrmCadResponsavel::BtnExcluirClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TFrmCadResponsavel::BtnCancelClick);
    // Voltar closes the dialog through accept, so it does not pass through the reject override
    // that cancels edits.
    connect(BtnVoltar, &QPushButton::clicked, this, &QDialog::accept);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The tab order must match the Pagina enum: data is index 0 and the list is index 1.
    PageControl->addTab(PaginaRolavel(montaPaginaDados()), QStringLiteral(" Cadastro "));
    PageControl->addTab(montaPaginaLista(), QStringLiteral(" Visualizar "));

    auto* navegacao = new QHBoxLayout;
    for (QPushButton* b : {BtnPrimeiro, BtnAnterior, BtnProximo, BtnUltimo})
        navegacao->addWidget(b);
    navegacao->addStretch();
    auto* acoes = new QHBoxLayout;
    acoes->addStretch();
    for (QPushButton* b : {BtnInserir, BtnAlterar, BtnOk, BtnExcluir, BtnCancel, BtnVoltar}) {
        b->setMinimumWidth(90);
        acoes->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(navegacao);
    layout->addWidget(PageControl, 1);
    layout->addLayout(acoes);

    registro_ = new TabelaConsulta(this);
    cad_ = new Cadastro(dm_, this, campos_);
    // Gives Cadastro BtnOkClick as its save action, so saves started from Cadastro run the same
    // validations as the Ok button.
    cad_->defineGravacao([this] { BtnOkClick(); });
    // The code box is never enabled for typing: BtnInserirClick fills it with the next code, and
    // updates use codigoAtual_.
    cad_->habilitaQuando(EdCodigo, Cadastro::Habilitado::Nunca);
    // The search box only accepts input while browsing, matching BtnPesquisarClick, which ignores
    // clicks while editing.
    cad_->habilitaQuando(EdPesquisa, Cadastro::Habilitado::Navegando);
    cad_->aoSair(EdEmpresa, [this] { EdEmpresaExit(); });
    // On leaving the CPF box, non-empty text is reformatted with FormataCnpjCpf; BtnOkClick still
    // strips and validates it.
    cad_->aoSair(EdCpf, [this] {
        if (!EstaVazio(EdCpf->text()))
            EdCpf->setText(FormataCnpjCpf(EdCpf->text()));
    });
    // The CRC boxes depend on both the cargo type and the edit state, so either change re-runs
    // atualizaCrc.
    connect(CbTipoRelat, &QComboBox::currentIndexChanged, this, &TFrmCadResponsavel::atualizaCrc);
    connect(cad_, &Cadastro::estadoMudou, this, &TFrmCadResponsavel::atualizaCrc);
    LembraTamanho(this, QSize(980, 680));
}

// Each box is created through campos_ under its column name; that registry is what limpa, mostra,
// valores and controle act on.
QLineEdit* TFrmCadResponsavel::caixa(const QString& coluna, QWidget* pai)
{
    return campos_.novaCaixa(coluna, pai);
}

QComboBox* TFrmCadResponsavel::lista(const QString& coluna, const QStringList& itens, QWidget* pai)
{
    return campos_.novaLista(coluna, itens, pai);
}

QWidget* TFrmCadResponsavel::montaPaginaDados()
{
    auto* pagina = new QWidget;
    DisposicaoCampos d(pagina);

    auto* entidade = new QWidget(pagina);
    auto* le = new QHBoxLayout(entidade);
    le->setContentsMargins(0, 0, 0, 0);
    EdEmpresa = caixa(QStringLiteral("EMPRESA"), entidade);
    EdEmpresa->setMaximumWidth(90);
    // The search button takes no focus, so tabbing skips it. It passes the current text to the
    // entity search and fills both the code and the name only when an entity is chosen.
    BtnPesquisaEmpresa = new QToolButton(entidade);
    BtnPesquisaEmpresa->setObjectName(QStringLiteral("BtnPesquisaEmpresa"));
    BtnPesquisaEmpresa->setText(QStringLiteral("..."));
    BtnPesquisaEmpresa->setToolTip(QStringLiteral("Pesquisar Entidades"));
    BtnPesquisaEmpresa->setFocusPolicy(Qt::NoFocus);
    connect(BtnPesquisaEmpresa, &QToolButton::clicked, this, [this] {
        if (const std::optional<EntidadeEscolhida> e = dialogos().localizaEntidade(this, dm_, EdEmpresa->text())) {
            EdEmpresa->setText(e->empresa);
            LbNomeEmpresa->setText(e->nome);
        }
    });
    LbNomeEmpresa = new QLabel(entidade);
    LbNomeEmpresa->setObjectName(QStringLiteral("LbNomeEmpresa"));
    le->addWidget(EdEmpresa);
    le->addWidget(BtnPesquisaEmpresa);
    le->addWidget(LbNomeEmpresa, 1);
    d.campo(QStringLiteral("Entidade:"), entidade, true);

    EdCodigo = caixa(QStringLiteral("CODIGO"), pagina);
    d.campo(QStringLiteral("Código:"), EdCodigo);
    // The items are the text stored in TIPO_RELAT; atualizaCrc compares the current text with
    // CONTADOR.
    CbTipoRelat = lista(QStringLiteral("TIPO_RELAT"),
                        {QStringLiteral("AUTORIDADE"), QStringLiteral("CONTADOR"), QStringLiteral("FINANÇAS"), QStringLiteral("GESTOR"),
                         QStringLiteral("ORDENADOR"), QStringLiteral("TESOUREIRO"), QStringLiteral("CONTROLE INTERNO"),
                         QStringLiteral("SETOR JURIDICO")},
                        pagina);
    d.campo(QStringLiteral("Tipo de Cargo:"), CbTipoRelat);
    EdNome = caixa(QStringLiteral("NOME"), pagina);
    d.campo(QStringLiteral("Nome do Responsável:"), EdNome, true);
    d.campo(QStringLiteral("Cargo do Responsável:"), caixa(QStringLiteral("CARGO"), pagina), true);
    d.campo(QStringLiteral("RG:"), caixa(QStringLiteral("RG"), pagina));
    d.campo(QStringLiteral("Órgão Exped.:"), caixa(QStringLiteral("ORGAO_EXP"), pagina));
    EdCpf = caixa(QStringLiteral("CPF"), pagina);
    d.campo(QStringLiteral("CPF:"), EdCpf);
    d.campo(QStringLiteral("Nº da Matricula:"), caixa(QStringLiteral("MATRICULA"), pagina));
    d.campo(QStringLiteral("Endereço:"), caixa(QStringLiteral("ENDERECO"), pagina), true);
    d.campo(QStringLiteral("Numero:"), caixa(QStringLiteral("NUMERO"), pagina));
    d.campo(QStringLiteral("Complemento:"), caixa(QStringLiteral("COMPLEMENTO"), pagina));
    d.campo(QStringLiteral("Bairro:"), caixa(QStringLiteral("BAIRRO"), pagina));
    d.campo(QStringLiteral("Cidade:"), caixa(QStringLiteral("MUNICIPIO"), pagina));
    d.campo(QStringLiteral("Estado:"), caixa(QStringLiteral("ESTADO"), pagina));
    d.campo(QStringLiteral("Cep:"), caixa(QStringLiteral("CEP"), pagina));
    d.campo(QStringLiteral("DDD:"), caixa(QStringLiteral("DDDFONE"), pagina));
    d.campo(QStringLiteral("Telefone:"), caixa(QStringLiteral("FONE"), pagina));
    d.campo(QStringLiteral("Filiação:"), caixa(QStringLiteral("FILIACAO"), pagina), true);
    d.campo(QStringLiteral("E-Mail:"), caixa(QStringLiteral("EMAIL"), pagina), true);
    d.campo(QStringLiteral("Inicio do Mandato:"), caixa(QStringLiteral("DATA_INICIO"), pagina));
    d.campo(QStringLiteral("Fim do Mandato:"), caixa(QStringLiteral("DATA_FIM"), pagina));
    EdCrc = caixa(QStringLiteral("CRC"), pagina);
    d.campo(QStringLiteral("CRC/OAB"), EdCrc);
    CbUfCrc = lista(QStringLiteral("UF_CRC"), siglasEstados(), pagina);
    d.campo(QStringLiteral("UF CRC/OAB"), CbUfCrc);
    // This second "Tipo de Cargo:" label belongs to the PROVIMENTO column, not to TIPO_RELAT.
    d.campo(QStringLiteral("Tipo de Cargo:"),
            lista(QStringLiteral("PROVIMENTO"),
                  {QStringLiteral("CARGO EFETIVO"), QStringLiteral("CARGO COMISSÃO"), QStringLiteral("TERC. PESSOA FISICA"),
                   QStringLiteral("TERC. PESSOA JURIDICA")},
                  pagina));
    d.campo(QStringLiteral("Data de Alteração:"), caixa(QStringLiteral("DATA_ALTERA"), pagina));
    d.campo(QStringLiteral("CNPJ da Empresa Terceirizada: (Cont. Jur.)"), caixa(QStringLiteral("CNPJ_EMPRESA_TERC"), pagina));
    d.campo(QStringLiteral("Razão Social da Empresa Terceirizada (Cont. e S. Juridico):"),
            caixa(QStringLiteral("RAZAO_EMPRESA_TERC"), pagina), true);
    d.fim();
    return pagina;
}

QWidget* TFrmCadResponsavel::montaPaginaLista()
{
    auto* pagina = new QWidget;
    auto* rotulo = new QLabel(QStringLiteral("Campo para Pesquisa:"), pagina);
    EdPesquisa = new QLineEdit(pagina);
    EdPesquisa->setObjectName(QStringLiteral("EdPesquisa"));
    rotulo->setBuddy(EdPesquisa);
    RbCodigo = new QRadioButton(QStringLiteral("&Código"), pagina);
    RbCodigo->setObjectName(QStringLiteral("RbCodigo"));
    RbDescricao = new QRadioButton(QStringLiteral("&Descrição"), pagina);
    RbDescricao->setObjectName(QStringLiteral("RbDescricao"));
    RbDescricao->setChecked(true);
    BtnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), pagina);
    BtnPesquisar->setObjectName(QStringLiteral("BtnPesquisar"));
    BtnPesquisar->setAutoDefault(false);
    connect(BtnPesquisar, &QPushButton::clicked, this, &TFrmCadResponsavel::BtnPesquisarClick);

    lista_ = new TabelaConsulta(this);
    // The grid shows the proxy, so sorting never reorders lista_. Rows are sorted by the
    // PapelValor role, ignoring case, and any proxy row must be mapped back before reading lista_
    // by row.
    ordemLista_ = new QSortFilterProxyModel(this);
    ordemLista_->setSourceModel(lista_);
    ordemLista_->setSortRole(TabelaConsulta::PapelValor);
    ordemLista_->setSortCaseSensitivity(Qt::CaseInsensitive);
    GridLista = criaGradeConsulta(QStringLiteral("GridLista"), ordemLista_, pagina);
    destacaTitulos(GridLista);
    GridLista->horizontalHeader()->setSectionsClickable(true);
    connect(GridLista->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) { OrdenaGrade(GridLista, coluna); });
    // A double-click switches to the data page only when the row actually opened.
    connect(GridLista, &QTableView::doubleClicked, this, [this] {
        if (abreSelecionado())
            PageControl->setCurrentIndex(PaginaDados);
    });
    auto* dica = new QLabel(QStringLiteral("Clique no título da coluna para ordenar"), pagina);
    dica->setStyleSheet(QStringLiteral("color: #555;"));
    LbContagem = new QLabel(pagina);
    LbContagem->setObjectName(QStringLiteral("LbContagem"));

    auto* busca = new QHBoxLayout;
    busca->addWidget(rotulo);
    busca->addWidget(EdPesquisa, 1);
    busca->addWidget(RbCodigo);
    busca->addWidget(RbDescricao);
    busca->addWidget(BtnPesquisar);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(dica);
    rodape->addStretch();
    rodape->addWidget(LbContagem);
    auto* l = new QVBoxLayout(pagina);
    l->addLayout(busca);
    l->addWidget(GridLista, 1);
    l->addLayout(rodape);
    return pagina;
}

// The structure is applied to the boxes before anything is shown. A failure there returns false,
// while a failure in the copy is only reported and loading goes on.
bool TFrmCadResponsavel::carrega()
{
    try {
        db::Connection& c = dm_.Conexao();
        campos_.aplica(EstruturaTabela::le(c, kTabela));
        PageControl->setCurrentIndex(PaginaDados);
        try {
            copiaResponsaveis(c);
        } catch (const std::exception& e) {
            cad_->erro(QStringLiteral("Erro"), QStringLiteral("Erro ao copiar os responsáveis das entidades!"), textoDoErro(e));
        }
    } catch (const std::exception& e) {
        mostraErro(this, dm_, e);
        return false;
    }
    // The boxes are cleared and locked after the list loads, so the screen always starts in
    // browsing state with no row open. The result is the list's.
    const bool ok = carregaLista();
    campos_.limpa();
    cad_->bloqueia();
    return ok;
}

bool TFrmCadResponsavel::carregaLista()
{
    try {
        // condicao_ is either empty or a WHERE clause with a placeholder, and its value travels in
        // parametros_.
        db::ResultSet rs = dm_.Conexao().query(QStringLiteral("SELECT   EMPRESA, CODIGO, CPF, NOME, TIPO_RELAT FROM RESPONSAVEIS ") +
                                                   condicao_ + QStringLiteral(" ORDER BY EMPRESA, CODIGO"),
                                               parametros_);
        lista_->carrega(rs);
    } catch (const std::exception& e) {
        mostraErro(this, dm_, e);
        return false;
    }
    lista_->defineTitulos({QStringLiteral("Entidade"), QStringLiteral("Código"), QStringLiteral("CPF"), QStringLiteral("Nome"),
                           QStringLiteral("Tipo de Cargo")});
    // After each reload the grid's stored sort column is cleared and sort(-1) puts the proxy back
    // in source order, which is the query's EMPRESA, CODIGO order.
    GridLista->setProperty("ordenacaoColuna", QVariant());
    ordemLista_->sort(-1);
    GridLista->horizontalHeader()->setSortIndicatorShown(false);
    GridLista->resizeColumnsToContents();
    // The count is taken from lista_, so it is the number of rows the query returned.
    LbContagem->setText(QStringLiteral(".: ") + QString::number(lista_->rowCount()) + QStringLiteral(" Registros encontrados."));
    // Marks the list as loaded so navega does not query again before moving.
    listaCarregada_ = true;
    if (ordemLista_->rowCount() > 0)
        GridLista->setCurrentIndex(ordemLista_->index(0, 0));
    return true;
}

int TFrmCadResponsavel::linhasDaLista() const
{
    return ordemLista_->rowCount();
}

// linha is a row in the proxy, that is, in the order shown; the column is found by name in lista_.
QString TFrmCadResponsavel::textoDaLista(int linha, const QString& coluna) const
{
    return ordemLista_->index(linha, lista_->coluna(coluna)).data().toString();
}

bool TFrmCadResponsavel::abreSelecionado()
{
    const QModelIndex i = GridLista->currentIndex();
    if (!i.isValid())
        return false;
    // The current index belongs to the proxy, so it is mapped to lista_'s row before reading
    // EMPRESA and CODIGO.
    const int linha = ordemLista_->mapToSource(i).row();
    return abreRegistro(lista_->index(linha, lista_->coluna(QStringLiteral("EMPRESA"))).data(TabelaConsulta::PapelValor).toLongLong(),
                        lista_->index(linha, lista_->coluna(QStringLiteral("CODIGO"))).data(TabelaConsulta::PapelValor).toLongLong());
}

bool TFrmCadResponsavel::abreRegistro(qint64 empresa, qint64 codigo)
{
    try {
        db::ResultSet rs = dm_.Conexao().query(
            QStringLiteral("SELECT * FROM RESPONSAVEIS RS\r\nWHERE \r\nEMPRESA = ?\r\nAND CODIGO = ?"), {empresa, codigo});
        registro_->carrega(rs);
    } catch (const std::exception& e) {
        cad_->erro(QStringLiteral("Erro"), QStringLiteral("Erro ao Abrir o Registro!"), textoDoErro(e));
        return false;
    }
    // With no matching row, the boxes, codigoAtual_ and inserindo_ stay as they were.
    if (registro_->rowCount() == 0)
        return false;
    campos_.mostra([this](const QString& coluna) { return registro_->texto(0, registro_->coluna(coluna)); });
    // codigoAtual_ is what Alterar, Excluir, saving an update and navega's position search rely
    // on.
    codigoAtual_ = codigo;
    inserindo_ = false;
    mostraNomeEmpresa();
    return true;
}

void TFrmCadResponsavel::mostraNomeEmpresa()
{
    // The label is cleared first, so a code that is not found leaves it empty; EdEmpresaExit reads
    // that emptiness as "not found". Text that is not a number converts to 0.
    LbNomeEmpresa->clear();
    const QString empresa = EdEmpresa->text().trimmed();
    if (empresa.isEmpty())
        return;
    try {
        db::ResultSet rs = dm_.Conexao().query(QStringLiteral("select empresa,nome from TABEMPRESA where empresa = ?"),
                                               {empresa.toLongLong()});
        if (rs.next())
            LbNomeEmpresa->setText(rs["NOME"].toText().trimmed());
    } catch (const std::exception& e) {
        mostraErro(this, dm_, e);
    }
}

void TFrmCadResponsavel::EdEmpresaExit()
{
    if (EstaVazio(EdEmpresa->text()))
        return;
    mostraNomeEmpresa();
    // A filled label means the code matched an entity, so no search is opened.
    if (!LbNomeEmpresa->text().isEmpty())
        return;
    // An entity that does not exist: choose one in the entity search.
    if (const std::optional<EntidadeEscolhida> e = dialogos().localizaEntidade(this, dm_, EdEmpresa->text())) {
        EdEmpresa->setText(e->empresa);
        LbNomeEmpresa->setText(e->nome);
    }
}

void TFrmCadResponsavel::atualizaCrc()
{
    // The CRC boxes are enabled only while editing with CONTADOR chosen; cad_ is checked before
    // use.
    const bool contador = cad_ && cad_->editando() && CbTipoRelat->currentText() == QLatin1String("CONTADOR");
    EdCrc->setEnabled(contador);
    CbUfCrc->setEnabled(contador);
}

void TFrmCadResponsavel::BtnInserirClick()
{
    // The next code is the table-wide maximum plus one. With a maximum of 42 the new row gets 43,
    // and an empty table gives 1. A query error returns before the screen changes.
    qint64 codigo = 0;
    try {
        db::ResultSet rs = dm_.Conexao().query(QStringLiteral("Select COALESCE(Max(Codigo), 0) as Codigo from RESPONSAVEIS "));
        if (rs.next())
            codigo = rs[0].toInt();
    } catch (const std::exception& e) {
        mostraErro(this, dm_, e);
        return;
    }
    PageControl->setCurrentIndex(PaginaDados);
    campos_.limpa();
    LbNomeEmpresa->clear();
    cad_->libera();
    EdCodigo->setText(QString::number(codigo + 1));
    inserindo_ = true;
    // No current code after insert starts, so Cancel clears the boxes instead of restoring an old
    // row.
    codigoAtual_.reset();
    EdEmpresa->setFocus();
}

void TFrmCadResponsavel::BtnAlterarClick()
{
    // On the list page, the selected row is opened first; with no selection nothing happens.
    if (PageControl->currentIndex() == PaginaLista && !abreSelecionado())
        return;
    if (!codigoAtual_)
        return;
    PageControl->setCurrentIndex(PaginaDados);
    mostraNomeEmpresa();
    cad_->libera();
    EdNome->setFocus();
}

void TFrmCadResponsavel::BtnOkClick()
{
    // Clicks outside edit state are ignored, which also covers the save action given to Cadastro.
    if (!cad_->editando())
        return;
    if (EstaVazio(EdEmpresa->text())) {
        cad_->aviso(QStringLiteral("Código da Empresa do Responsável precisa ser Informado!"), EdEmpresa);
        return;
    }
    // An empty CPF is allowed. Otherwise its digits must pass ValidaCPF.
    const QString cpf = RemoveEspacos(EdCpf->text());
    if (!cpf.isEmpty() && !ValidaCPF(SoNumeros(cpf))) {
        cad_->aviso(QStringLiteral("CPF do Responsável Inválido!"), EdCpf);
        return;
    }
    if (EstaVazio(CbTipoRelat->currentText())) {
        cad_->aviso(QStringLiteral("Tipo de Cargo necessário informar!"), CbTipoRelat);
        return;
    }
    Valores valores;
    try {
        // Inserts send every registered column; updates send only the changed ones. CampoInvalido
        // carries the message and the box to focus.
        valores = campos_.valores(inserindo_ ? campos_.colunas() : campos_.alterados());
    } catch (const CampoInvalido& e) {
        cad_->aviso(e.mensagem(), e.caixa());
        return;
    }
    // A new row takes the code shown in EdCodigo; an update keeps the code of the row that was
    // opened.
    const qint64 codigo = inserindo_ ? EdCodigo->text().toLongLong() : *codigoAtual_;
    const std::optional<QString> erro = emTransacao(dm_.Conexao(), [&](db::Transaction& tx) {
        if (inserindo_)
            insere(tx, kTabela, valores);
        else
            atualiza(tx, kTabela, valores, {{QStringLiteral("CODIGO"), db::Param(codigo)}});
    }, {&campos_});
    if (erro) {
        cad_->erro(QStringLiteral("Atenção"), QStringLiteral("ERRO ao Salvar o Registro: ") + *erro);
        return;
    }
    // The entity code is read from the box before locking, then the saved row is reopened so the
    // boxes show what the database now holds.
    const qint64 empresa = EdEmpresa->text().toLongLong();
    cad_->bloqueia();
    carregaLista();
    abreRegistro(empresa, codigo);
}

void TFrmCadResponsavel::BtnExcluirClick()
{
    if (PageControl->currentIndex() == PaginaLista && !abreSelecionado())
        return;
    // Nothing is deleted without a current row and a yes to the question.
    if (!codigoAtual_ || !cad_->pergunta(QStringLiteral("Deseja realmente Excluir o Registro?")))
        return;
    const qint64 codigo = *codigoAtual_;
    const std::optional<QString> erro = emTransacao(dm_.Conexao(), [&](db::Transaction& tx) {
        exclui(tx, kTabela, {{QStringLiteral("CODIGO"), db::Param(codigo)}});
    });
    if (erro) {
        cad_->erro(QStringLiteral("Atenção"), QStringLiteral("ERRO ao Excluir o Registro: ") + *erro);
        return;
    }
    // After a delete no row is open, so Alterar and Excluir do nothing until another row is
    // chosen.
    campos_.limpa();
    LbNomeEmpresa->clear();
    codigoAtual_.reset();
    carregaLista();
    cad_->informacao(QStringLiteral("Responsável excluido com Sucesso!"));
}

void TFrmCadResponsavel::BtnCancelClick()
{
    // An insert or a screen with no loaded row is cleared; otherwise the boxes are restored from
    // registro_, dropping unsaved edits.
    if (inserindo_ || registro_->rowCount() == 0) {
        campos_.limpa();
        codigoAtual_.reset();
    } else {
        campos_.mostra([this](const QString& coluna) { return registro_->texto(0, registro_->coluna(coluna)); });
    }
    inserindo_ = false;
    LbNomeEmpresa->clear();
    cad_->bloqueia();
}

void TFrmCadResponsavel::reject()
{
    // Escape during editing cancels the edits and keeps the dialog open; a second Escape closes
    // it.
    if (cad_->editando())
        BtnCancelClick();
    else
        QDialog::reject();
}

void TFrmCadResponsavel::BtnPesquisarClick()
{
    if (cad_->editando())
        return;
    // Empty text clears the filter, so the next load lists every row.
    const QString texto = EdPesquisa->text().trimmed();
    QString condicao;
    db::Params parametros;
    if (!texto.isEmpty()) {
        if (RbCodigo->isChecked()) {
            // Code search takes only text made entirely of digits that also fits a qlonglong:
            // "123" gives CODIGO = 123, while "12a" or an overflowing number brings a warning and
            // keeps the previous search.
            bool numero = SoNumeros(texto) == texto;
            const qlonglong codigo = numero ? texto.toLongLong(&numero) : 0;
            if (!numero) {
                cad_->aviso(QStringLiteral("A Pesquisa por Código aceita somente números!"), EdPesquisa);
                return;
            }
            condicao = QStringLiteral(" WHERE CODIGO = ?");
            parametros = {codigo};
        } else {
            condicao = QStringLiteral(" WHERE NOME LIKE ?");
            // The description search matches the text anywhere in NOME, for example "SILVA"
            // becomes %SILVA%.
            parametros = {QLatin1Char('%') + texto + QLatin1Char('%')};
        }
    }
    // The search is stored before reloading, so saves and deletes keep the same filter.
    condicao_ = condicao;
    parametros_ = parametros;
    carregaLista();
}

void TFrmCadResponsavel::navega(Destino d)
{
    if (!listaCarregada_ && !carregaLista())
        return;
    const int n = ordemLista_->rowCount();
    if (n == 0)
        return;
    int atual = -1;
    // The position is found by CODIGO in the shown order; without a current code, or if it is not
    // in the list, atual stays -1.
    for (int i = 0; codigoAtual_ && i < n && atual < 0; ++i)
        if (ordemLista_->index(i, lista_->coluna(QStringLiteral("CODIGO"))).data(TabelaConsulta::PapelValor).toLongLong() == *codigoAtual_)
            atual = i;
    int alvo = 0;
    switch (d) {
    case Primeiro: alvo = 0; break;
    // With atual at -1, both Anterior and Proximo land on row 0. With n = 5 and atual = 4, Proximo
    // stays at 4.
    case Anterior: alvo = std::max(atual - 1, 0); break;
    case Proximo: alvo = std::min(atual + 1, n - 1); break;
    case Ultimo: alvo = n - 1; break;
    }
    GridLista->setCurrentIndex(ordemLista_->index(alvo, 0));
    abreSelecionado();
    // Moving while editing replaces the boxes with the opened row and returns the screen to
    // browsing state.
    if (cad_->editando())
        cad_->bloqueia();
}

} // namespace sicom
