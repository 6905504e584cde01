#pragma once
// What the desktop program sets up before its first window.

#include "config/config.h"

#include <QStringList>

namespace sicom {

// The configuration context for "--config DIR" (the folder of kepl.ini, or
// the file itself) among the program's arguments; without it, the program's
// own folder.
config::ConfigContext contextoDosArgumentos(const QStringList& argumentos);

// Portuguese texts of Qt's own dialogs, and the focus colour of the inputs.
void preparaAplicacao();

} // namespace sicom
