/*
 * Builds, once, the ordered list of registry screens, each with its side-bar caption, a modal flag
 * and a factory. Screens with their own class use criaECarrega, which constructs and loads them in
 * one call; the others use free factory functions. The vector's order is the order of the side
 * bar.
 */
#include "registries/telas.h"

#include "registries/entidade.h"
#include "registries/grades.h"
#include "registries/previsao.h"
#include "registries/resp_fase.h"
#include "registries/responsaveis.h"
#include "registries/tipo_extra.h"

namespace sicom {

namespace {

// A screen that reads its rows once built.
template <class Tela>
QWidget* criaECarrega(TDM& dm, QWidget* pai)
{
    auto* t = new Tela(dm, pai);
    // The screen is returned whatever carrega reports.
    t->carrega();
    return t;
}

} // namespace

const std::vector<TelaCadastro>& telasCadastro()
{
    // A function-local static: built on the first call, and the same vector afterwards.
    static const std::vector<TelaCadastro> telas = {
        {QStringLiteral("Entidades"), false, criaECarrega<TFrmEntidade>},
        {QStringLiteral("Extras Orçamentárias"), true, criaECarrega<TFrmExtraConfig>},
        {QStringLiteral("Responsáveis"), true, criaECarrega<TFrmCadResponsavel>},
        {QStringLiteral("Fornecedores"), false, [](TDM& dm, QWidget* pai) { return criaTelaFornecedores(dm, pai); }},
        {QStringLiteral("Conta Bancária"), false, [](TDM& dm, QWidget* pai) { return criaTelaContaBancaria(dm, pai); }},
        {QStringLiteral("Licitação : Previsão Orç."), false, criaECarrega<TFrmPrevisao>},
        {QStringLiteral("Itens da Licit."), false, [](TDM& dm, QWidget* pai) { return criaTelaItens(dm, pai); }},
        {QStringLiteral("Responsáveis da Licit."), false, criaECarrega<TFrmRespFaseLic>},
    };
    return telas;
}

} // namespace sicom
