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

// Puts Qt's own texts (buttons of the message boxes, the folder picker, the
// print preview and print dialogs) in Brazilian Portuguese: Qt's translation
// from the folder given, and under it captions of our own for the buttons of
// the message boxes, so that a question reads "Sim"/"Não" even when Qt's file
// is missing. Replaces what an earlier call installed. True when Qt's file
// was found.
bool instalaTraducoes(const QString& pastaTraducoesQt);
// The folder where Qt keeps its translation files.
QString pastaTraducoesQt();

} // namespace sicom
