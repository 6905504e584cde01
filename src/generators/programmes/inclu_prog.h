#pragma once
// Generators of the programme inclusion ("INCLUSÃO DE PROGRAMAS"): the
// programmes, actions and budget units added to the plan after the planning
// instruments were sent.

namespace sicom {

class MotorGeracao;

void IncluProg_IDE(MotorGeracao& e);
void IncluProg_INCPRO(MotorGeracao& e);
void IncluProg_INCAMP(MotorGeracao& e);
void IncluProg_IUOC(MotorGeracao& e);

} // namespace sicom
