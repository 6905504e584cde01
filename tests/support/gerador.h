#pragma once
// Runs one remittance file through the real engine on a test installation.

#include "engine/motor.h"
#include "support/support.h"

#include <functional>
#include <vector>

namespace sicom::test {

struct SaidaGerador {
    ResultadoExecucao resultado;
    bool existe = false;            // the CSV file was written
    QByteArray csv;                 // its bytes
    QStringList linhas;             // its lines, decoded, without CRLF
    std::vector<LogEntry> log;      // the run's log entries
};

// A monthly remittance ("AM") with only `arquivo` ("EMP") ticked, for month
// `mes` (1..12) of entity `entidade`, municipality 1338, on the clock
// 05/02/2015 10:30. `ajusta` may change the run's choices (another kind
// among them: the file is read from that kind's subfolder).
SaidaGerador geraArquivo(const Instalacao& inst, const QString& arquivo, int mes = 1, int entidade = 1,
                         const std::function<void(ParametrosExecucao&)>& ajusta = {});

// A validation-log entry a test expects: the field text as the log keeps it
// (its first 50 characters), the problem and the line it names.
struct EntradaEsperada {
    const char* campo;
    const char* problema;
    int linha;
};

// Fails the test unless the file was written with exactly `linhas` (UTF-8)
// and the run logged exactly `log`, in order.
void confereArquivo(const SaidaGerador& s, const std::vector<const char*>& linhas,
                    const std::vector<EntradaEsperada>& log = {});

} // namespace sicom::test
