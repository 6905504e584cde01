#pragma once
// Every generator of the four kinds by name. A generator that is not built
// yet has no function and writes nothing.

#include <QString>

#include <initializer_list>
#include <vector>

namespace sicom {

class MotorGeracao;
struct LayoutRegistro;
using Gerador = void (*)(MotorGeracao&);

// The function of a generator ("AcompMens_EMP"), or nullptr.
Gerador buscaGerador(const QString& nome);
// Whether the name is one of the generators of the four kinds (built or not).
bool registroConhece(const QString& nome);

// The record layouts a generator writes, declared once beside its tables so
// that the check of a packed remittance reads the very tables the line
// writer renders:
//     const DeclaraLayouts kLayouts{"AcompMens_EMP", {&kEmp10, &kEmp11, &kEmp12, &kEmp20}};
class DeclaraLayouts {
public:
    DeclaraLayouts(const char* gerador, std::initializer_list<const LayoutRegistro*> layouts);
};

// The layouts a generator declared; empty when it declared none.
std::vector<const LayoutRegistro*> layoutsDoGerador(const QString& nome);

} // namespace sicom
