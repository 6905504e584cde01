#pragma once
// Generators of the monthly follow-up ("ACOMPANHAMENTO MENSAL").

namespace sicom {

class MotorGeracao;

// Identification, persons, organs and consortia.
void AcompMens_IDE(MotorGeracao& e);
void AcompMens_PESSOA(MotorGeracao& e);
void AcompMens_ORGAO(MotorGeracao& e);
void AcompMens_CONSOR(MotorGeracao& e);

// Revenue: updates of the estimate, collections and their reversals.
void AcompMens_PAREC(MotorGeracao& e);
void AcompMens_REC(MotorGeracao& e);
void AcompMens_ARC(MotorGeracao& e);

// Budget changes: their laws and decrees.
void AcompMens_LAO(MotorGeracao& e);
void AcompMens_AOC(MotorGeracao& e);

// Procurement: items, decrees and the opening of competitive processes.
void AcompMens_ITEM(MotorGeracao& e);
void AcompMens_REGLIC(MotorGeracao& e);
void AcompMens_ABERLIC(MotorGeracao& e);

// Procurement stages: responsibles, qualification, judgement, homologation, opinions.
void AcompMens_RESPLIC(MotorGeracao& e);
void AcompMens_HABLIC(MotorGeracao& e);
void AcompMens_JULGLIC(MotorGeracao& e);
void AcompMens_HOMOLIC(MotorGeracao& e);
void AcompMens_PARELIC(MotorGeracao& e);

// Price-registration adhesions and dispensations.
void AcompMens_REGADESAO(MotorGeracao& e);
void AcompMens_DISPENSA(MotorGeracao& e);

// Contracts with their additive terms, and agreements.
void AcompMens_CONTRATOS(MotorGeracao& e);
void AcompMens_CONV(MotorGeracao& e);

// Commitments and their annulments.
void AcompMens_EMP(MotorGeracao& e);
void AcompMens_ANL(MotorGeracao& e);

// Liquidations and their annulments.
void AcompMens_LQD(MotorGeracao& e);
void AcompMens_ALQ(MotorGeracao& e);

// Commitments carried over from earlier years.
void AcompMens_RSP(MotorGeracao& e);

// Bank accounts and cash.
void AcompMens_CTB(MotorGeracao& e);
void AcompMens_CAIXA(MotorGeracao& e);

// Payment orders, other write-offs and their annulments.
void AcompMens_OPS(MotorGeracao& e);
void AcompMens_AOP(MotorGeracao& e);
void AcompMens_OBELAC(MotorGeracao& e);
void AcompMens_AOB(MotorGeracao& e);

// Extra-budget movements and financial transfers, and their annulments.
void AcompMens_EXT(MotorGeracao& e);
void AcompMens_AEX(MotorGeracao& e);

// Invoices of the month's liquidations; the fleet's vehicles and equipment.
void AcompMens_NTF(MotorGeracao& e);
void AcompMens_CVC(MotorGeracao& e);

// Debt and fiscal reports, sent without data.
void AcompMens_DDC(MotorGeracao& e);
void AcompMens_PARPPS(MotorGeracao& e);
void AcompMens_DCLRF(MotorGeracao& e);
void AcompMens_SUPDEF(MotorGeracao& e);
void AcompMens_CONSID(MotorGeracao& e);

} // namespace sicom
