#pragma once
// Every generator of the four kinds by name. A generator that is not built
// yet has no function and writes nothing.

#include <QString>

namespace sicom {

class MotorGeracao;
using Gerador = void (*)(MotorGeracao&);

// The function of a generator ("AcompMens_EMP"), or nullptr.
Gerador buscaGerador(const QString& nome);
// Whether the name is one of the generators of the four kinds (built or not).
bool registroConhece(const QString& nome);

} // namespace sicom
