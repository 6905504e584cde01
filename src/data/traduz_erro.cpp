/*
 * Turns the database's error text into Portuguese messages for the user, tells from the status
 * codes whether a connection was lost, and builds the message for a record held by another
 * transaction. TraduzErroBanco checks an ASCII-uppercased copy of the text against each known
 * marker in turn and adds one message per match, so one error can give several messages. The
 * caller's block-record reader runs only when a blocked-database marker is found. The
 * locked-record message and its exception both take the table name from the statement's SQL with
 * the same pattern.
 */
#include "data/traduz_erro.h"

#include <QRegularExpression>

#include <ibase.h>

#include <algorithm>

namespace sicom {
namespace {

// Upper case for the ASCII letters only; accented letters stay as they are.
QString upperAscii(const QString& s)
{
    QString out = s;
    // Subtracting 32 maps 'a' (97) to 'A' (65). Accented letters stay as they are, which is why
    // the blocked-database markers below keep ç and ã in lower case.
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return out;
}

// A line feed and the error text from the match up to the next double quote.
QString quoteExtract(const QString& text, qsizetype at)
{
    // The closing quote is kept, and the rest of the text when there is none: for `constraint
    // "FK_ITEM" on table "T"`, with at on F, it gives "\nFK_ITEM\"".
    const qsizetype quote = text.indexOf(QLatin1Char('"'), at);
    return QLatin1Char('\n') + (quote < 0 ? text.mid(at) : text.mid(at, quote - at + 1));
}

UserMessage erro(const QString& text)
{
    return {QStringLiteral("Erro"), UserMessage::Icon::Error, text, false};
}

} // namespace

std::vector<UserMessage> TraduzErroBanco(const QString& errorText, const LeBloqueio& leBloqueio)
{
    // Positions found in this copy are used on errorText, which works because upperAscii never
    // changes the length.
    const QString up = upperAscii(errorText);
    std::vector<UserMessage> out;
    qsizetype at;

    // Each check is a separate if, not else-if, so a deadlock that also names a constraint gives
    // both messages. Only this one sets endsProgram.
    if (up.contains(QLatin1String("DEADLOCK"))) {
        out.push_back({QStringLiteral("Atenção"), UserMessage::Icon::Warning,
                       QStringLiteral("Ocorreram Problemas e o sistema será finalizado!\n\nTente novamente! Se persistir o problema "
                                      "entre em contato com seu representante ou suporte técnico, informando o problema abaixo.\n\n"
                                      "Descrição do problema: \n") + errorText,
                       true});
    }
    if ((at = up.indexOf(QLatin1String("VALOR_MENOR_ANULADO"))) >= 0) {
        out.push_back(erro(QStringLiteral("Atenção!!! \n\nErro de checagem! Com essa alteração o valor poderá ficar negativo devido "
                                          "já existir uma anulação! \nA Operação será cancelada.\n\n Checagem:") +
                           quoteExtract(errorText, at)));
    }
    // Matches the first "FK_" anywhere in the text.
    if ((at = up.indexOf(QLatin1String("FK_"))) >= 0) {
        out.push_back(erro(QStringLiteral("Atenção!!! \n\nExistem Registros que dependem do Registro que você está tentando alterar "
                                          "ou excluir...\nA Operação será cancelada.\n\n Erro de chave estrangeira:") +
                           quoteExtract(errorText, at)));
    }
    // Appends the uppercased text, not the original.
    if (up.contains(QLatin1String("UNIQUE INDEX")) || up.contains(QLatin1String("PK_"))) {
        out.push_back(erro(QStringLiteral("Atenção!!! \n\nViolação de Chave Primária! Registro já Existe...\n\nA Operação será "
                                          "cancelada.\n") + up));
    }
    if (up.contains(QLatin1String("MUST HAVE A VALUE"))) {
        out.push_back(erro(QStringLiteral("Atenção!!! \n\nCampo de Preenchimento Obrigatório!!!\n\nFavor Informar um Valor")));
    }
    if (up.contains(QLatin1String("COLUMN UNKNOWN"))) {
        out.push_back(erro(QStringLiteral("Atenção!!! \n\nCampo não encontrado na Tabela do Banco de Dados...\nEfetuar Atualização do "
                                          "TABDEF...\n\nPode ser Necessário Atualizar o Banco do Exercicio Anterior\n\nErro Campo Não "
                                          "Encontrado:") + up));
    }
    const bool bloqueado = up.contains(QStringLiteral("OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!")) ||
                           up.contains(QStringLiteral("FALHA CATASTRóFICA"));
    if (bloqueado) {
        // An empty reader, or one that returns nothing, falls back to the generic message.
        std::optional<BloqueioBanco> b;
        if (leBloqueio)
            b = leBloqueio();
        if (!b) {
            out.push_back(erro(QStringLiteral("Ocorreram Problemas...\n") + errorText));
        } else if (b->bloqBanco.trimmed() == QLatin1String("S")) {
            out.push_back(erro(QStringLiteral("Atenção!!! \n\nOperação não permitida, banco de dados bloqueado para manutenção!\n\nA "
                                              "Operação será cancelada.\n\nUsuário responsável pelo bloqueio: ") +
                               b->bloqNome + QStringLiteral("\nMensagem do usuário: ") + b->bloqMsg +
                               QStringLiteral("\n\nErro:") + errorText));
        } else {
            out.push_back(erro(errorText));
        }
    }
    // With no marker matched, the generic message keeps the result from ever being empty.
    if (out.empty())
        out.push_back(erro(QStringLiteral("Ocorreram Problemas...\n") + errorText));
    return out;
}

std::optional<QString> textoConexaoPerdida(std::span<const std::intptr_t> codigos)
{
    // True when any code in the span is one of quais.
    const auto tem = [&](std::initializer_list<std::intptr_t> quais) {
        return std::any_of(codigos.begin(), codigos.end(),
                           [&](std::intptr_t c) { return std::find(quais.begin(), quais.end(), c) != quais.end(); });
    };
    // The network error heads both a connection that broke and one that
    // was never made; the codes after it tell them apart.
    const bool perdida = tem({isc_net_read_err, isc_net_write_err, isc_conn_lost, isc_lost_db_connection, isc_att_shutdown}) ||
                         (tem({isc_network_error}) &&
                          !tem({isc_net_connect_err, isc_net_connect_listen_err, isc_net_lookup_err, isc_net_init_error,
                                isc_net_event_connect_err}));
    // For example, isc_network_error followed by isc_net_connect_err is a connection never made,
    // so it gives nullopt.
    if (!perdida)
        return std::nullopt;
    return QStringLiteral("Conexão com o servidor de banco de dados perdida: o servidor parou ou a rede caiu. "
                          "Verifique se o servidor está no ar e gere a remessa novamente.");
}

namespace {

// The table a writing statement names: INSERT INTO, UPDATE, DELETE FROM,
// MERGE INTO or UPDATE OR INSERT INTO; empty for any other statement.
QString tabelaDoComando(const QString& sql)
{
    // UPDATE OR INSERT INTO comes before UPDATE in the alternatives, so that "OR" is not captured
    // as the table. A quoted name keeps its quotes.
    static const QRegularExpression alvo(
        QStringLiteral("^\\s*(?:UPDATE\\s+OR\\s+INSERT\\s+INTO|INSERT\\s+INTO|MERGE\\s+INTO|DELETE\\s+FROM|UPDATE)\\s+(\"[^\"]+\"|[\\w$]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // A statement that does not match gives an empty string.
    return alvo.match(sql).captured(1);
}

} // namespace

UserMessage mensagemRegistroBloqueado(const QString& sql)
{
    // "update ITENS set ..." gives "Registro bloqueado por outro usuário em ITENS; tente
    // novamente".
    const QString tabela = tabelaDoComando(sql);
    // The run fails on it: an error, never a warning.
    return {QStringLiteral("Erro"), UserMessage::Icon::Error,
            QStringLiteral("Registro bloqueado por outro usuário") +
                (tabela.isEmpty() ? QString() : QStringLiteral(" em ") + tabela) + QStringLiteral("; tente novamente"),
            false};
}

// tabela_ is found with the same pattern as the message, so the two always name the same table.
ErroRegistroBloqueado::ErroRegistroBloqueado(const QString& sql)
    : UserMessageError(mensagemRegistroBloqueado(sql)), tabela_(tabelaDoComando(sql))
{
}

} // namespace sicom
