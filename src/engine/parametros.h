#pragma once
// "TCEMGPARAM.ini": the choices of the generation screen remembered from one
// use to the next, in the section "TCEMG" of the year's data folder.

#include "config/config.h"

#include <QString>

namespace sicom {

inline const QString ArquivoParametros = QStringLiteral("TCEMGPARAM.ini");
inline const QString SecaoParametros = QStringLiteral("TCEMG");

struct ParametrosTCEMG {
    int Municipio = -1;        // MUNICIPIO: index in the municipality list
    QString Caminho;           // CAMINHO: output folder
    QString Entidade;          // ENTIDADE: entity code, as typed
    int Mes = -1;              // MES: index in the month list
    int TipoDoc = 2;           // TIPODOC: index in the kind list (monthly)
    int TipoLRF = -1;          // TIPOLRF: index in the LRF list
    bool ChLicitacao = false;  // CHLICITACAO: "Não Exportar Nº de Licitação nos Empenhos"
    QString Anteriores;        // ANTERIORES: folder of the earlier months' archives; empty: the output folder

    // Reads the file (its name found without regard to case). Every key that
    // is absent or cannot be read keeps its default; a missing file gives the
    // defaults and true, an unreadable one the defaults and false.
    //
    // Integers are read like the Windows profile functions: the trimmed text
    // as a decimal integer, anything else the default. Truth values are
    // written "1"/"0", which is how the ini classes of Windows desktop
    // programs store them and what the accounting product's own tools read;
    // on reading, any integer (non-zero is true) and "True"/"False" in any
    // case are accepted, so a file edited by hand still works.
    bool load(const QString& caminho);

    // Writes the eight keys, keeping whatever else the file holds. Throws
    // config::ConfigError when the file cannot be written.
    void save(const QString& caminho) const;

    // The file of an installation: "TCEMGPARAM.ini" in the folder of code "D".
    static QString caminho(const config::ConfigContext& contexto);

    bool operator==(const ParametrosTCEMG&) const = default;
};

} // namespace sicom
