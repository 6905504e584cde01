#pragma once
// Every generator of the four kinds by name. A generator that is not built
// yet has no function and writes nothing.

#include <QString>

#include <initializer_list>
#include <optional>
#include <vector>

namespace sicom {

namespace db { class Connection; }

class MotorGeracao;
struct LayoutRegistro;
using Gerador = void (*)(MotorGeracao&);

// The function of a generator ("AcompMens_EMP"), or nullptr.
Gerador buscaGerador(const QString& nome);
// Whether the name is one of the generators of the four kinds (built or not).
bool registroConhece(const QString& nome);

// What a generator needs of the chosen month before a run may start, checked
// with the run's other choices, before anything is written: the text that
// refuses the run (the month box takes the focus), or nothing.
using VerificaMes = std::optional<QString> (*)(db::Connection& conexao, int entidade, int exercicio, int mes);
// The month check of a generator, or nullptr when it has none.
VerificaMes buscaVerificacaoMes(const QString& nome);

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
