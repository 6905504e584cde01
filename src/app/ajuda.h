#pragma once
// The help of the desktop program: a short text per screen (F1), kept as
// resources under ":/ajuda/<object name of the screen>.html", and the
// "Sobre" box with the versions and the configuration folder in use.

#include <QString>

class QDialog;
class QWidget;

namespace sicom {

class TDM;

// The help text (HTML) of the screen named `tela` (its object name); the
// main window's text for a screen without one of its own.
QString textoAjuda(const QString& tela);

// Shows the help of `tela` in the help window ("TFrmAjuda", not modal, one
// at a time); gives the window.
QDialog* mostraAjuda(QWidget* pai, const QString& tela);

// The lines of "Sobre": the program's version, the Qt version it runs on,
// the Firebird server's (or client's) version and the configuration folder.
QString textoSobre(TDM& dm);

// Shows "Sobre" ("TFrmSobre", modal to its window without holding the caller).
QDialog* mostraSobre(QWidget* pai, TDM& dm);

} // namespace sicom
