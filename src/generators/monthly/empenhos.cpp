#include "generators/monthly/acomp_mens.h"

#include "engine/motor.h"

namespace sicom {

void AcompMens_EMP(MotorGeracao&) {}
void AcompMens_ANL(MotorGeracao&) {}

} // namespace sicom
