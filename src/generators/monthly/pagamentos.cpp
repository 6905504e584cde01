#include "generators/monthly/acomp_mens.h"

#include "engine/motor.h"

namespace sicom {

void AcompMens_OPS(MotorGeracao&) {}
void AcompMens_AOP(MotorGeracao&) {}
void AcompMens_OBELAC(MotorGeracao&) {}
void AcompMens_AOB(MotorGeracao&) {}

} // namespace sicom
