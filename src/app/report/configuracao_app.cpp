/*
 * Reads the maker's name, the maker's site and the portal address from the "SICOMGEN" section of
 * sicomgen.ini, a file that findFileNoCase looks up in the configuration folder resolved for
 * "KEPL.INI".
 */
#include "app/report/configuracao_app.h"

#include "config/ini_file.h"

namespace sicom {

ConfiguracaoApp ConfiguracaoApp::load(const config::ConfigContext& contexto)
{
    ConfiguracaoApp c;
    config::IniFile ini;
    ini.load(config::findFileNoCase(config::PastaConfiguracao(contexto, QStringLiteral("KEPL.INI")), QStringLiteral("sicomgen.ini")));
    const QString secao = QStringLiteral("SICOMGEN");
    // Each value is read with the struct's current default as the fallback, so an absent key keeps
    // that default.
    c.fabricante = ini.value(secao, QStringLiteral("Fabricante"), c.fabricante);
    c.siteFabricante = ini.value(secao, QStringLiteral("SiteFabricante"), c.siteFabricante);
    c.portalSicom = ini.value(secao, QStringLiteral("PortalSicom"), c.portalSicom);
    return c;
}

} // namespace sicom
