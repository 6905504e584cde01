#include "registries/telas.h"

namespace sicom {

const std::vector<TelaCadastro>& telasCadastro()
{
    static const std::vector<TelaCadastro> telas = {
        {QStringLiteral("Entidades"), false, {}},
        {QStringLiteral("Extras Orçamentárias"), true, {}},
        {QStringLiteral("Responsáveis"), true, {}},
        {QStringLiteral("Fornecedores"), false, {}},
        {QStringLiteral("Conta Bancária"), false, {}},
        {QStringLiteral("   Licitação : Previsão Orç."), false, {}},
        {QStringLiteral(" Itens da Licit."), false, {}},
        {QStringLiteral(" Responsáveis da Licit."), false, {}},
    };
    return telas;
}

} // namespace sicom
