/*
 * Resolves generators by name from a fixed table and collects the record layouts each generator
 * declares. The name table is copied into a hash on the first lookup and reused afterwards. The
 * layout map is filled during static initialization, as each generator file's DeclaraLayouts
 * objects are constructed, and is then read through layoutsDoGerador.
 */
#include "generators/registry.h"

#include "generators/balance/balancete.h"
#include "generators/monthly/acomp_mens.h"
#include "generators/planning/instr_plan.h"
#include "generators/programmes/inclu_prog.h"

#include <QHash>

namespace sicom {


namespace {

// One row of the table: the name a run asks for and the function that writes that file.
struct Entrada {
    const char* nome;
    Gerador gerador;
};

// The whole list, in the order of the kinds; nullptr until a generator is built.
const Entrada kGeradores[] = {
    {"InstrPlan_IDE", &InstrPlan_IDE}, {"InstrPlan_ORGAO", &InstrPlan_ORGAO}, {"InstrPlan_LPP", &InstrPlan_LPP},
    {"InstrPlan_LOA", &InstrPlan_LOA}, {"InstrPlan_LDO", &InstrPlan_LDO}, {"InstrPlan_UOC", &InstrPlan_UOC},
    {"InstrPlan_PRO", &InstrPlan_PRO}, {"InstrPlan_AMP", &InstrPlan_AMP}, {"InstrPlan_DSP", &InstrPlan_DSP},
    {"InstrPlan_REC", &InstrPlan_REC}, {"InstrPlan_MTFIS", &InstrPlan_MTFIS}, {"InstrPlan_RFIS", &InstrPlan_RFIS},
    {"InstrPlan_MTBIARREC", &InstrPlan_MTBIARREC}, {"InstrPlan_PERC", &InstrPlan_PERC},

    {"IncluProg_IDE", &IncluProg_IDE}, {"IncluProg_INCPRO", &IncluProg_INCPRO}, {"IncluProg_INCAMP", &IncluProg_INCAMP},
    {"IncluProg_IUOC", &IncluProg_IUOC},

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
    // The immediately called lambda runs once, on the first call, and C++ makes that
    // initialization thread-safe. If a name appeared twice, insert would keep the later entry.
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
    // An unknown name also answers nullptr, so registroConhece is what separates an unknown name
    // from one without a function.
    return porNome().value(nome, nullptr);
}

bool registroConhece(const QString& nome)
{
    return porNome().contains(nome);
}

// Only Balancete_CONTABIL has a month check. Every other name, known or not, falls through to
// nullptr.
VerificaMes buscaVerificacaoMes(const QString& nome)
{
    // The trial balance opens with the closings stored for the month before.
    if (nome == QLatin1String("Balancete_CONTABIL"))
        return &Balancete_verificaMes;
    return nullptr;
}

namespace {

// Filled while the program starts, by the declarations of the generators'
// files; read only afterwards.
QHash<QString, std::vector<const LayoutRegistro*>>& layoutsDeclarados()
{
    // A function-local static, so the map exists before the first DeclaraLayouts inserts into it,
    // whatever order the files' globals are initialized in.
    static QHash<QString, std::vector<const LayoutRegistro*>> h;
    return h;
}

} // namespace

DeclaraLayouts::DeclaraLayouts(const char* gerador, std::initializer_list<const LayoutRegistro*> layouts)
{
    // operator[] creates an empty list the first time a name is seen. A second declaration under
    // the same name appends to that list rather than replacing it.
    std::vector<const LayoutRegistro*>& v = layoutsDeclarados()[QLatin1String(gerador)];
    v.insert(v.end(), layouts.begin(), layouts.end());
}

std::vector<const LayoutRegistro*> layoutsDoGerador(const QString& nome)
{
    // Returns a copy, which is empty for a name that declared no layouts.
    return layoutsDeclarados().value(nome);
}

} // namespace sicom
