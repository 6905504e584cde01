#pragma once
// Runs one remittance file through the real engine on a test installation.

#include "engine/motor.h"
#include "support/support.h"

#include <functional>
#include <initializer_list>
#include <string>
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
// 05/02/2015 10:30, without the check of the packed remittance. `ajusta`
// may change the run's choices (another kind among them: the file is read
// from that kind's subfolder).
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
// A file expected without any line also expects, after `log`, the warning
// that it went out empty.
void confereArquivo(const SaidaGerador& s, const std::vector<const char*>& linhas,
                    const std::vector<EntradaEsperada>& log = {});

// The log of a file that may go out empty: nothing when it has lines, only
// the warning "ARQUIVO GERADO SEM NENHUMA LINHA" when it has none.
bool logDeArquivoSemDados(const SaidaGerador& s);

// The same for a remittance of any kind (TipoGeracao); the file is read from
// the kind's subfolder. The planning instruments run with the LRF option
// "1 - SEMESTRAL", which their check asks for below 50,000 inhabitants.
SaidaGerador geraArquivoDoTipo(const Instalacao& inst, int tipo, const QString& arquivo, int mes = 1, int entidade = 1,
                               const std::function<void(ParametrosExecucao&)>& ajusta = {});

// Where a treasury file keeps its balances and movements: the record type of
// a balance, the fields of its key and of its opening and closing balances;
// the record type of a movement, the fields of its key, of its direction
// ("1" entry) and of its amount.
struct CamposSaldo {
    const char* saldo;
    std::vector<int> chaveSaldo;
    int inicial, final;
    const char* movimento;
    std::vector<int> chaveMovimento;
    int direcao, valor;
};
// CTB: records 20 and 21 by account and source. CAIXA: records 11 and 12 by source.
extern const CamposSaldo kSaldosCtb, kSaldosCaixa;

// Fails the test unless every balance of `linhas` is its opening balance
// plus the entries minus the exits of the movements under it, each with the
// balance's key. `onde` names the file in the messages.
void confereSaldos(const QStringList& linhas, const CamposSaldo& c, const std::string& onde = {});

// Runs `inicio` followed by each of `valores`, one statement a row:
//     insere(c, "insert into T (A, B) values ", {"(1, 'x')", "(2, 'y')"});
void insere(db::Connection& c, const char* inicio, std::initializer_list<const char*> valores);

// Lines and log entries as std::string, which gtest prints readably: the
// lines as they are, each entry as "field | problem | how to resolve".
std::vector<std::string> comoTexto(const QStringList& linhas);
std::vector<std::string> textosDoLog(const SaidaGerador& s);

} // namespace sicom::test
