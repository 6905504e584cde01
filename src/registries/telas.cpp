#include "registries/telas.h"

#include "registries/entidade.h"
#include "registries/grades.h"
#include "registries/responsaveis.h"

namespace sicom {

namespace {

QWidget* criaEntidade(TDM& dm, QWidget* pai)
{
    auto* t = new TFrmEntidade(dm, pai);
    t->carrega();
    return t;
}

QWidget* criaResponsaveis(TDM& dm, QWidget* pai)
{
    auto* t = new TFrmCadResponsavel(dm, pai);
    t->carrega();
    return t;
}

} // namespace

const std::vector<TelaCadastro>& telasCadastro()
{
    static const std::vector<TelaCadastro> telas = {
        {QStringLiteral("Entidades"), false, criaEntidade},
        {QStringLiteral("Extras Orçamentárias"), true, {}},
        {QStringLiteral("Responsáveis"), true, criaResponsaveis},
        {QStringLiteral("Fornecedores"), false, [](TDM& dm, QWidget* pai) { return criaTelaFornecedores(dm, pai); }},
        {QStringLiteral("Conta Bancária"), false, [](TDM& dm, QWidget* pai) { return criaTelaContaBancaria(dm, pai); }},
        {QStringLiteral("   Licitação : Previsão Orç."), false, {}},
        {QStringLiteral(" Itens da Licit."), false, {}},
        {QStringLiteral(" Responsáveis da Licit."), false, {}},
    };
    return telas;
}

} // namespace sicom
