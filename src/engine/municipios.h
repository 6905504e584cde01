#pragma once
// The court's table of municipality codes of Minas Gerais. The table is not
// part of the program: the installation provides "municipios_tce_mg.csv"
// (UTF-8, header line "codigo;nome", names in capitals with accents), beside
// the program or in the table-definition folder.

#include "config/config.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace sicom {

inline const QString ArquivoMunicipios = QStringLiteral("municipios_tce_mg.csv");

// The forms of one court municipality code.
struct CodigoMunicipio {
    int codigo = 0;        // 814
    QString mun4;          // "0814": four digits, the archive name's form
    QString codMunicipio;  // "00814": `CodMunicipio` of the remittance files
};

// The code of an item of the municipality list ("814 - BOA ESPERANÇA") or a
// bare code ("814", "0814", "1338"): the digits before the first " - ", or the
// whole trimmed text. Nothing when that is not made of digits only or its
// value is outside 1..9999.
std::optional<CodigoMunicipio> interpretaMunicipio(const QString& texto);

struct Municipio {
    int codigo = 0;
    QString nome;
    // The list item: code + " - " + name ("1338 - ABADIA DOS DOURADOS").
    QString item() const;
    CodigoMunicipio codigos() const;
};

// The municipalities of one file, sorted by name: compared with the accents
// removed, then as written, then by code, so the order does not depend on the
// workstation's language. The header and malformed lines (no ";", a code that
// is not a number in 1..9999, an empty name, a code already read) are
// skipped. A missing or unreadable file gives an empty list.
std::vector<Municipio> leMunicipios(const QString& caminho);

// The file used: the one beside the program when it exists, else the one in
// the table-definition folder; empty when neither exists. Either folder may
// be empty (not looked at).
QString localizaArquivoMunicipios(const QString& pastaPrograma, const QString& pastaTabelas);
// The same with the program folder and the folder of code "TD" of the
// installation. A configuration that cannot resolve "TD" only loses that
// folder.
QString localizaArquivoMunicipios(const config::ConfigContext& contexto);

// The list of the file found as above; empty when there is none (the caller
// reports it).
std::vector<Municipio> carregaMunicipios(const QString& pastaPrograma, const QString& pastaTabelas);
std::vector<Municipio> carregaMunicipios(const config::ConfigContext& contexto);

// The items of a list, in its order.
QStringList itensMunicipios(const std::vector<Municipio>& municipios);
// The position of a code in the list; -1 when it is not there.
int indiceMunicipio(const std::vector<Municipio>& municipios, int codigo);

} // namespace sicom
