#pragma once
// Check-digit validation of the Brazilian taxpayer numbers.

#include <QString>

namespace sicom {

// Both accept the number bare or with its usual punctuation: the text may hold
// only digits, blanks and the characters "-", "." , "/" and "_" (anything else
// gives false). A text without any digit gives true (an absent number is not an
// invalid one). Otherwise the digits must be 11 (CPF) or 14 (CNPJ), not all
// the same, and both check digits must match.
bool ValidaCPF(const QString& texto);
bool ValidaCNPJ(const QString& texto);

} // namespace sicom
