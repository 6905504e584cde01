#include "generators/monthly/acomp_mens.h"

#include "engine/motor.h"

namespace sicom {

void AcompMens_LQD(MotorGeracao&) {}
void AcompMens_ALQ(MotorGeracao&) {}

} // namespace sicom
