#pragma once
// The data module: the two database connections (the year's accounting
// database and the PCASP database), the client record, the parameter look-up
// of the accounting product and the connection test.

#include "config/config.h"
#include "data/fb.h"
#include "data/messages.h"
#include "data/traduz_erro.h"

#include <memory>
#include <optional>

namespace sicom {

// The embedded database is held open by another program: the message names
// it ("A base de dados está aberta por outro programa (<program>); feche-o ou
// use o modo servidor"). A refusal, not a failure of the database.
class BaseEmUso : public UserMessageError {
public:
    using UserMessageError::UserMessageError;
};

// How we log in to a database server. An installation may change them in
// "sicomgen.ini" (section "SICOMGEN", keys Usuario, Senha, Papel) beside
// "kepl.ini"; a local file is opened by the embedded engine as SYSDBA.
struct CredenciaisBanco {
    QString usuario = QStringLiteral("DMOGHXY9");
    QString senha = QStringLiteral("tvqx");
    QString papel = QStringLiteral("RoleName");
    // The server asked when the embedded engine cannot open a local file
    // because a running server holds it: "localhost" or "host/port".
    QString servidorLocal = QStringLiteral("localhost");
    // Seconds a write waits for a row another user holds (key
    // TempoEsperaBloqueio) before it gives up.
    int esperaBloqueio = 10;

    static CredenciaisBanco load(const QString& configFolder);
};

// The client record (CADCLI): fiscal year, client name, population, CNPJ, state.
struct Cliente {
    QString MEXER, CLNT1, CGC, EST;
    qint64 HABITANTES = 0;
};

class TDM {
public:
    explicit TDM(config::ConfigContext context = config::defaultContext());
    ~TDM();

    const config::ConfigContext& context() const { return context_; }
    const CredenciaisBanco& credenciais() const { return credenciais_; }

    // The accounting database: folder of code "B" + "KEPL" + Ano + ".FDB",
    // the year read from the program folder's "kepl.ini".
    QString caminhoConexao() const;
    // The PCASP database: folder of code "TB" + "TCE_PCASP.FDB".
    QString caminhoConexaoPCASP() const;

    // Opened on first use and kept open. A failure raises UserMessageError
    // naming the database; the PCASP one ends the program when its file is
    // not reachable.
    db::Connection& Conexao();
    db::Connection& ConexaoPCASP();
    bool conectado() const { return conexao_ != nullptr; }
    void desconecta();

    // "select * from cadcli".
    Cliente CdsCliente();

    // The value of a parameter of CONFIG_KEPL, trimmed; empty without a row.
    QString RETORNA_PARAMETRO(const QString& modulo, const QString& parametro);

    // True when a throw-away connection to `arquivo` in the folder of `codigo`
    // opens (the first "D" of the code read as "B"). Never raises.
    bool TestaBanco(const QString& arquivo, const QString& codigo) const;

    // The messages for a database error text; the lock of a blocked database
    // is read through a connection of its own.
    std::vector<UserMessage> TraduzErroBanco(const QString& errorText) const;

    // Separator appended to every rendered field; ";" while the generation
    // screen is shown.
    QString Delimitador;

    // Connection settings for a database path: a server path logs in with the
    // credentials, a local file with SYSDBA.
    db::ConnectParams parametros(const QString& database) const;

private:
    db::Connection abre(const QString& database) const;

    config::ConfigContext context_;
    CredenciaisBanco credenciais_;
    std::unique_ptr<db::Connection> conexao_;
    std::unique_ptr<db::Connection> conexaoPCASP_;
};

} // namespace sicom
