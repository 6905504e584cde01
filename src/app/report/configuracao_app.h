#pragma once
// Settings of the desktop program and of its printed report, kept in
// "sicomgen.ini" (section "SICOMGEN") beside "kepl.ini":
//   Fabricante      the maker's name, on the main window and the report footer
//   SiteFabricante  the maker's web address, on the main window
//   PortalSicom     the address " Portal SICOM" opens

#include "config/config.h"

#include <QString>

namespace sicom {

struct ConfiguracaoApp {
    QString fabricante = QStringLiteral("SICOM-MG - Gerador de Remessas");
    QString siteFabricante;
    QString portalSicom = QStringLiteral("https://portalsicom1.tce.mg.gov.br/");

    // Missing keys (or a missing file) keep the defaults above.
    static ConfiguracaoApp load(const config::ConfigContext& contexto);
};

} // namespace sicom
