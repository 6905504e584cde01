/*
 * Builds three grid screens by filling a DefinicaoGrade with an object name, a title, the query
 * that reads the rows, the table and key column, and the column captions, then handing it to
 * TelaGrade through cria. Each factory is independent of the others and shares only cria. In every
 * definition the captions in d.colunas follow the order of the columns in the query's select list.
 * The widget is created with `pai` as its parent and has already been loaded when it is returned.
 */
#include "registries/grades.h"

#include "registries/tela_grade.h"

namespace sicom {

namespace {

// Loading right after construction means a caller gets a screen that already holds its rows. The
// widget is returned whatever carrega reports.
QWidget* cria(TDM& dm, DefinicaoGrade d, QWidget* pai)
{
    auto* t = new TelaGrade(dm, std::move(d), pai);
    t->carrega();
    return t;
}

} // namespace

QWidget* criaTelaContaBancaria(TDM& dm, QWidget* pai)
{
    DefinicaoGrade d;
    d.objeto = QStringLiteral("TFrmContaBancaria");
    d.titulo = QStringLiteral("Relacionamento das Contas Bancárias");
    d.dica = QStringLiteral("Preencha a coluna \"Cod. TCE\" com o código de cada conta bancária informado ao TCE-MG.");
    // The rows come in CONTA order. CONTA is also the column named in d.chave.
    d.sql = QStringLiteral("select CODIGO_TCE, BANCO, AGENCIA, CONTA, BALCO, NOME_COMPLETO from descon order by CONTA");
    d.tabela = QStringLiteral("DESCON");
    d.chave = {QStringLiteral("CONTA")};
    d.colunas = {{QStringLiteral("CODIGO_TCE"), QStringLiteral("Cod. TCE"), true, true},
                 {QStringLiteral("BANCO"), QStringLiteral("Banco")},
                 {QStringLiteral("AGENCIA"), QStringLiteral("Agência")},
                 {QStringLiteral("CONTA"), QStringLiteral("Conta Cod.Red")},
                 {QStringLiteral("BALCO"), QStringLiteral("Classif.Contabil")},
                 {QStringLiteral("NOME_COMPLETO"), QStringLiteral("Nome")}};
    return cria(dm, std::move(d), pai);
}

QWidget* criaTelaFornecedores(TDM& dm, QWidget* pai)
{
    DefinicaoGrade d;
    d.objeto = QStringLiteral("TFrmFornecedores");
    d.titulo = QStringLiteral("Informações dos Fornecedores (Ordenação por Nome)");
    // `Codif <> '0'` leaves out the supplier whose code is '0'. `Order By 1` sorts on the first
    // selected column, Nome, which the title promises.
    d.sql = QStringLiteral("select Nome,Codif,CodTip,InsMf,Dt_Inserir,Dt_Alterar from desFor where Codif <> '0' Order By 1");
    d.tabela = QStringLiteral("DESFOR");
    d.chave = {QStringLiteral("CODIF")};
    d.colunas = {{QStringLiteral("NOME"), QStringLiteral("Nome")},
                 {QStringLiteral("CODIF"), QStringLiteral("Código")},
                 {QStringLiteral("CODTIP"), QStringLiteral("Tipo")},
                 {QStringLiteral("INSMF"), QStringLiteral("CPF/CNPJ")},
                 {QStringLiteral("DT_INSERIR"), QStringLiteral("Dt Inclusão"), true},
                 {QStringLiteral("DT_ALTERAR"), QStringLiteral("Dt Alteração"), true}};
    return cria(dm, std::move(d), pai);
}

QWidget* criaTelaItens(TDM& dm, QWidget* pai)
{
    DefinicaoGrade d;
    d.objeto = QStringLiteral("TFrmItens");
    d.titulo = QStringLiteral("Informações dos Itens");
    // `Order By 1` sorts the items by Disc1, their description.
    d.sql = QStringLiteral("select Disc1,CadPro,DtaInsere,DtaAlt from CadEst Order By 1");
    d.tabela = QStringLiteral("CADEST");
    d.chave = {QStringLiteral("CADPRO")};
    d.colunas = {{QStringLiteral("DISC1"), QStringLiteral("Descrição"), true},
                 {QStringLiteral("CADPRO"), QStringLiteral("Código")},
                 {QStringLiteral("DTAINSERE"), QStringLiteral("Dt.Inclusão")},
                 {QStringLiteral("DTAALT"), QStringLiteral("Dt.Alteração")}};
    d.ordenaPorTitulo = true;
    return cria(dm, std::move(d), pai);
}

} // namespace sicom
