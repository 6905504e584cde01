#pragma once
// The registry screens of the side bar's "Configurações" group, in the order
// of the group. A screen that is not built yet has no factory and its button
// is left off the side bar.

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace sicom {

class TDM;

struct TelaCadastro {
    QString legenda;        // caption of the side-bar button
    bool modal = false;     // shown modally instead of as the child window
    // Creates the screen (a QDialog when modal); nullptr until it is built.
    std::function<QWidget*(TDM& dm, QWidget* pai)> cria;
};

// Every registry of the group, built or not, in order.
const std::vector<TelaCadastro>& telasCadastro();

} // namespace sicom
