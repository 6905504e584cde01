#pragma once
// Turns the text of a database error into the messages the user sees.

#include "data/messages.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace sicom {

// The maintenance lock of the accounting database (columns BLOQBANCO,
// BLOQNOME, BLOQMSG of CADCLI).
struct BloqueioBanco {
    QString bloqBanco, bloqNome, bloqMsg;
};

// Reads the lock; gives nothing when it cannot be read.
using LeBloqueio = std::function<std::optional<BloqueioBanco>()>;

// Every pattern found in the error text gives its message, in a fixed order;
// an error that matches none gives the generic one. The lock is read only for
// the blocked-database patterns.
std::vector<UserMessage> TraduzErroBanco(const QString& errorText, const LeBloqueio& leBloqueio = {});

// The text of an error whose status codes (the isc_* codes of the status
// vector, in order) say the connection to the database server was lost: the
// server stopped, the network went down or the server shut the connection.
// Nothing for any other error, a connection that could not be made included.
std::optional<QString> textoConexaoPerdida(std::span<const std::intptr_t> codigos);

// The message of a write that gave up waiting for a row another user holds:
// "Registro bloqueado por outro usuário em <table>; tente novamente", the
// table taken from the statement (INSERT INTO, UPDATE, DELETE FROM, MERGE
// INTO, UPDATE OR INSERT INTO); without it the text names no table.
UserMessage mensagemRegistroBloqueado(const QString& sql);

// The error that ends a run whose write gave up waiting for a row another
// user holds: its message is mensagemRegistroBloqueado's, and it keeps the
// table the statement writes (empty when the statement names none), so that
// the run logs it.
class ErroRegistroBloqueado : public UserMessageError {
public:
    explicit ErroRegistroBloqueado(const QString& sql);
    const QString& tabela() const { return tabela_; }
private:
    QString tabela_;
};

} // namespace sicom
