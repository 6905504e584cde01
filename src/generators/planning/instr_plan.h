#pragma once
// Generators of the planning instruments ("INSTRUMENTOS DE PLANEJAMENTO"):
// the plan, the budget-guidelines law and the annual budget, once a year.

#include "engine/registro.h"

namespace sicom {

class MotorGeracao;

// Record 12 of an action (AMP), which INCAMP sends in the same layout.
extern const LayoutRegistro kMetasRecursosAcao12;

// Identification of the remittance, organs and the laws.
void InstrPlan_IDE(MotorGeracao& e);
void InstrPlan_ORGAO(MotorGeracao& e);
void InstrPlan_LPP(MotorGeracao& e);
void InstrPlan_LOA(MotorGeracao& e);
void InstrPlan_LDO(MotorGeracao& e);

// Budget units, programmes and actions.
void InstrPlan_UOC(MotorGeracao& e);
void InstrPlan_PRO(MotorGeracao& e);
void InstrPlan_AMP(MotorGeracao& e);

// The budget's expense and revenue.
void InstrPlan_DSP(MotorGeracao& e);
void InstrPlan_REC(MotorGeracao& e);

// Annexes of the guidelines law.
void InstrPlan_MTFIS(MotorGeracao& e);
void InstrPlan_RFIS(MotorGeracao& e);
void InstrPlan_MTBIARREC(MotorGeracao& e);
void InstrPlan_PERC(MotorGeracao& e);

} // namespace sicom
