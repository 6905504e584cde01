#include "generators/registry.h"

#include "generators/balance/balancete.h"
#include "generators/monthly/acomp_mens.h"

#include <QHash>

namespace sicom {


namespace {

struct Entrada {
    const char* nome;
    Gerador gerador;
};

// The whole list, in the order of the kinds; nullptr until a generator is built.
const Entrada kGeradores[] = {
    {"InstrPlan_IDE", nullptr}, {"InstrPlan_ORGAO", nullptr}, {"InstrPlan_LPP", nullptr}, {"InstrPlan_LOA", nullptr},
    {"InstrPlan_LDO", nullptr}, {"InstrPlan_UOC", nullptr}, {"InstrPlan_PRO", nullptr}, {"InstrPlan_AMP", nullptr},
    {"InstrPlan_DSP", nullptr}, {"InstrPlan_REC", nullptr}, {"InstrPlan_MTFIS", nullptr}, {"InstrPlan_RFIS", nullptr},
    {"InstrPlan_MTBIARREC", nullptr}, {"InstrPlan_PERC", nullptr},

    {"IncluProg_IDE", nullptr}, {"IncluProg_INCPRO", nullptr}, {"IncluProg_INCAMP", nullptr}, {"IncluProg_IUOC", nullptr},

    {"AcompMens_IDE", &AcompMens_IDE}, {"AcompMens_PESSOA", &AcompMens_PESSOA}, {"AcompMens_ORGAO", &AcompMens_ORGAO}, {"AcompMens_CONSOR", &AcompMens_CONSOR},
    {"AcompMens_PAREC", &AcompMens_PAREC}, {"AcompMens_REC", &AcompMens_REC}, {"AcompMens_ARC", &AcompMens_ARC}, {"AcompMens_LAO", &AcompMens_LAO},
    {"AcompMens_AOC", &AcompMens_AOC}, {"AcompMens_ITEM", &AcompMens_ITEM}, {"AcompMens_REGLIC", &AcompMens_REGLIC}, {"AcompMens_ABERLIC", &AcompMens_ABERLIC},
    {"AcompMens_RESPLIC", &AcompMens_RESPLIC}, {"AcompMens_HABLIC", &AcompMens_HABLIC}, {"AcompMens_JULGLIC", &AcompMens_JULGLIC}, {"AcompMens_HOMOLIC", &AcompMens_HOMOLIC},
    {"AcompMens_PARELIC", &AcompMens_PARELIC}, {"AcompMens_REGADESAO", &AcompMens_REGADESAO}, {"AcompMens_DISPENSA", &AcompMens_DISPENSA},
    {"AcompMens_CONTRATOS", &AcompMens_CONTRATOS}, {"AcompMens_CONV", &AcompMens_CONV}, {"AcompMens_CTB", &AcompMens_CTB}, {"AcompMens_CAIXA", &AcompMens_CAIXA},
    {"AcompMens_EMP", &AcompMens_EMP}, {"AcompMens_ANL", &AcompMens_ANL}, {"AcompMens_RSP", &AcompMens_RSP}, {"AcompMens_LQD", &AcompMens_LQD},
    {"AcompMens_ALQ", &AcompMens_ALQ}, {"AcompMens_EXT", &AcompMens_EXT}, {"AcompMens_AEX", &AcompMens_AEX}, {"AcompMens_OPS", &AcompMens_OPS},
    {"AcompMens_AOP", &AcompMens_AOP}, {"AcompMens_OBELAC", &AcompMens_OBELAC}, {"AcompMens_AOB", &AcompMens_AOB}, {"AcompMens_NTF", &AcompMens_NTF},
    {"AcompMens_CVC", &AcompMens_CVC}, {"AcompMens_DDC", &AcompMens_DDC}, {"AcompMens_PARPPS", &AcompMens_PARPPS}, {"AcompMens_DCLRF", &AcompMens_DCLRF},
    {"AcompMens_SUPDEF", &AcompMens_SUPDEF}, {"AcompMens_CONSID", &AcompMens_CONSID},

    {"Balancete_IDE", &Balancete_IDE}, {"Balancete_CONTABIL", &Balancete_CONTABIL}, {"Balancete_CONSID", &Balancete_CONSID},
};

} // namespace

namespace {

const QHash<QString, Gerador>& porNome()
{
    static const QHash<QString, Gerador> h = [] {
        QHash<QString, Gerador> h;
        for (const Entrada& e : kGeradores)
            h.insert(QLatin1String(e.nome), e.gerador);
        return h;
    }();
    return h;
}

} // namespace

Gerador buscaGerador(const QString& nome)
{
    return porNome().value(nome, nullptr);
}

bool registroConhece(const QString& nome)
{
    return porNome().contains(nome);
}

} // namespace sicom
