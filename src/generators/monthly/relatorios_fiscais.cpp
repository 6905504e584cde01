// DDC, PARPPS, DCLRF, SUPDEF and CONSID: the consolidated debt, the
// actuarial projection of the pension scheme, the complementary data of the
// fiscal-responsibility law, the previous year's financial surplus or
// deficit and the considerations. None is kept by the accounting product:
// each file holds the "99" line. The query asks for an entity numbered 0,
// which does not exist; should one exist, the file is left empty and the
// run warns of it.

#include "generators/monthly/acomp_mens.h"

#include "generators/comum.h"
#include "generators/registry.h"

namespace sicom {
namespace {

// The layouts each file is checked against once packed.
const DeclaraLayouts kLayoutsDdc{"AcompMens_DDC", {&kRegistro99}};
const DeclaraLayouts kLayoutsParpps{"AcompMens_PARPPS", {&kRegistro99}};
const DeclaraLayouts kLayoutsDclrf{"AcompMens_DCLRF", {&kRegistro99}};
const DeclaraLayouts kLayoutsSupdef{"AcompMens_SUPDEF", {&kRegistro99}};
const DeclaraLayouts kLayoutsConsid{"AcompMens_CONSID", {&kRegistro99}};

void semDados(MotorGeracao& e, const QString& descricao)
{
    gravaArquivoSo99(e, descricao, QStringLiteral(" select * from TabEmpresa Where Empresa = ? "), {0});
}

} // namespace

void AcompMens_DDC(MotorGeracao& e)
{
    semDados(e, QStringLiteral("4.37 DDC - Dívida Consolidada"));
}

void AcompMens_PARPPS(MotorGeracao& e)
{
    semDados(e, QStringLiteral("4.38 PARPPS - Projeção Atuarial do RPPS"));
}

void AcompMens_DCLRF(MotorGeracao& e)
{
    semDados(e, QStringLiteral("4.39 DCLRF - Dados Complementares à LRF"));
}

void AcompMens_SUPDEF(MotorGeracao& e)
{
    semDados(e, QStringLiteral("4.40 SUPDEF – Superávit ou Déficit Financeiro do Exercício Anterior"));
}

void AcompMens_CONSID(MotorGeracao& e)
{
    semDados(e, QStringLiteral("4.41 CONSID – Considerações"));
}

} // namespace sicom
