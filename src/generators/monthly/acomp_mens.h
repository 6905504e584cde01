#pragma once
// Generators of the monthly follow-up ("ACOMPANHAMENTO MENSAL").

namespace sicom {

class MotorGeracao;

// Identification, persons, organs and consortia.
void AcompMens_IDE(MotorGeracao& e);
void AcompMens_PESSOA(MotorGeracao& e);
void AcompMens_ORGAO(MotorGeracao& e);
void AcompMens_CONSOR(MotorGeracao& e);

// Commitments and their annulments.
void AcompMens_EMP(MotorGeracao& e);
void AcompMens_ANL(MotorGeracao& e);

// Liquidations and their annulments.
void AcompMens_LQD(MotorGeracao& e);
void AcompMens_ALQ(MotorGeracao& e);

// Payment orders, other write-offs and their annulments.
void AcompMens_OPS(MotorGeracao& e);
void AcompMens_AOP(MotorGeracao& e);
void AcompMens_OBELAC(MotorGeracao& e);
void AcompMens_AOB(MotorGeracao& e);

} // namespace sicom
