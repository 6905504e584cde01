#pragma once
// The demonstration installation: a configuration file, the year's
// accounting database of a fictitious municipality with three months of
// budget execution, the PCASP database and the court's municipality table,
// all built from fixed seeds so that two builds hold the same data.

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace sicom::demo {

struct DemoOptions {
    QString dir;        // folder of the installation; created when missing
    int escala = 1;     // volume: escala x 1,000 commitments a month
    int ano = 2015;     // fiscal year
};

struct DemoSummary {
    QString keplIni;        // <dir>/kepl.ini
    QString accountingDb;   // <dir>/ARQ<ano>/KEPL<ano>.FDB
    QString pcaspDb;        // <dir>/TABDEF/TCE_PCASP.FDB
    QMap<QString, qint64> rowsPerTable;   // accounting tables by name, upper case
};

// Builds the installation in options.dir. Throws std::runtime_error (with a
// message naming the path) when a database file is already there, and the
// database layer's errors when a database cannot be created.
// progress, when given, receives a short line per step.
DemoSummary buildDemo(const DemoOptions& options, std::function<void(const QString&)> progress = {});

// Codes (DESFOR.CODIF) of the suppliers that the demonstration stores, on
// purpose, with a CPF or CNPJ whose check digits are wrong, or with none.
QStringList suppliersWithBadDocument();

} // namespace sicom::demo
