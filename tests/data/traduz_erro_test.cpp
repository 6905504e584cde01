// Database error texts and the messages they give.

#include "data/traduz_erro.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace sicom;

namespace {

// Flattens each message into "caption|text" so that one prefix test checks both fields at once.
// Messages keep the order TraduzErroBanco returned them in, and an empty vector gives an empty
// list.
QStringList texts(const std::vector<UserMessage>& ms)
{
    QStringList out;
    for (const auto& m : ms)
        out << m.caption + QLatin1Char('|') + m.text;
    return out;
}

TEST(TraduzErroBanco, PatternsGiveTheirMessagesInOrder)
{
    // One error text can match more than one pattern. The first case holds both a FOREIGN KEY
    // phrase and a PK_ name, so two messages are expected, the foreign-key one first.
    struct Case {
        QString error;
        // Only prefixes are compared, because the message texts go on to quote parts of the error.
        QStringList starts;   // caption|start of text, one per message
    } cases[] = {
        {QStringLiteral("violation of FOREIGN KEY constraint \"FK_DESPES_EMPRESA\" on table \"DESPES\" and PK_X"),
         {QStringLiteral("Erro|Atenção!!! \n\nExistem Registros que dependem"), QStringLiteral("Erro|Atenção!!! \n\nViolação de Chave Primária")}},
        {QStringLiteral("attempt to store duplicate value (visible to active transactions) in unique index \"RDB$1\""),
         {QStringLiteral("Erro|Atenção!!! \n\nViolação de Chave Primária")}},
        {QStringLiteral("validation error for column \"NOME\", value \"*** null ***\"; field must have a value"),
         {QStringLiteral("Erro|Atenção!!! \n\nCampo de Preenchimento Obrigatório!!!\n\nFavor Informar um Valor")}},
        {QStringLiteral("Column unknown\nXPTO"), {QStringLiteral("Erro|Atenção!!! \n\nCampo não encontrado na Tabela")}},
        {QStringLiteral("deadlock\nupdate conflicts with concurrent update"), {QStringLiteral("Atenção|Ocorreram Problemas e o sistema será finalizado!")}},
        {QStringLiteral("exception VALOR_MENOR_ANULADO \"valor\" x"), {QStringLiteral("Erro|Atenção!!! \n\nErro de checagem!")}},
        {QStringLiteral("arithmetic overflow"), {QStringLiteral("Erro|Ocorreram Problemas...\narithmetic overflow")}},
    };
    for (const auto& c : cases) {
        const QStringList got = texts(TraduzErroBanco(c.error));
        // A wrong count stops the test at once and prints the error and every message received,
        // separated by "---" lines, because comparing prefixes pair by pair would then mean
        // nothing.
        ASSERT_EQ(got.size(), c.starts.size()) << c.error.toStdString() << "\n" << got.join("\n---\n").toStdString();
        for (qsizetype i = 0; i < got.size(); ++i)
            EXPECT_TRUE(got[i].startsWith(c.starts[i])) << got[i].toStdString();
    }
}

TEST(TraduzErroBanco, ExtractsUpToTheNextQuoteAndKeepsAccentsOutOfUpperCase)
{
    const auto fk = TraduzErroBanco(QStringLiteral("violation of FOREIGN KEY constraint \"FK_DESPES\" on table \"DESPES\""));
    ASSERT_EQ(fk.size(), 1u);
    // The name is taken up to the next double quote, and that quote is kept. So the text ends in
    // FK_DESPES followed by the quote, not in the table name that follows.
    EXPECT_TRUE(fk[0].text.endsWith(QStringLiteral("Erro de chave estrangeira:\nFK_DESPES\""))) << fk[0].text.toStdString();

    const auto pk = TraduzErroBanco(QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"PK_Ação\""));
    ASSERT_EQ(pk.size(), 1u);
    // Upper-casing touches only unaccented letters: PK_Ação comes back as PK_AçãO, with ç and ã
    // left as they were and the final o raised.
    EXPECT_TRUE(pk[0].text.endsWith(QStringLiteral("VIOLATION OF PRIMARY OR UNIQUE KEY CONSTRAINT \"PK_AçãO\""))) << pk[0].text.toStdString();
    // A key violation lets the program go on; a deadlock is marked to end it.
    EXPECT_FALSE(pk[0].endsProgram);
    EXPECT_TRUE(TraduzErroBanco(QStringLiteral("deadlock"))[0].endsProgram);
}

TEST(TraduzErroBanco, BlockedDatabaseReadsTheLock)
{
    const QString error = QStringLiteral("Operação não permitida, banco de dados bloqueado!");
    // The callback supplies the lock record. Flag "S" with a user and a note yields the
    // maintenance text naming both, followed by the original error.
    const auto locked = TraduzErroBanco(error, [] { return BloqueioBanco{QStringLiteral("S"), QStringLiteral("ANA"), QStringLiteral("Fechamento")}; });
    ASSERT_EQ(locked.size(), 1u);
    EXPECT_EQ(locked[0].text, QStringLiteral("Atenção!!! \n\nOperação não permitida, banco de dados bloqueado para manutenção!\n\nA Operação "
                                             "será cancelada.\n\nUsuário responsável pelo bloqueio: ANA\nMensagem do usuário: Fechamento\n\nErro:") + error);
    // With flag "N" the database is not locked, and the error text comes back unchanged.
    const auto notLocked = TraduzErroBanco(error, [] { return BloqueioBanco{QStringLiteral("N"), {}, {}}; });
    EXPECT_EQ(notLocked[0].text, error);
    // When the lock record cannot be read (empty optional), the error gets the generic "Ocorreram
    // Problemas..." prefix, like any unrecognised text.
    const auto unreadable = TraduzErroBanco(QStringLiteral("Falha catastrófica"), [] { return std::optional<BloqueioBanco>(); });
    EXPECT_EQ(unreadable[0].text, QStringLiteral("Ocorreram Problemas...\nFalha catastrófica"));
}

} // namespace

TEST(TraduzErroBanco, ALostConnectionIsSaidInPortuguese)
{
    // Status codes as the client library lists them (isc_* numbers).
    constexpr std::intptr_t networkError = 335544721, netReadErr = 335544726, netWriteErr = 335544727, connectErr = 335544722,
                            lookupErr = 335544704, lostDbConnection = 335544741, attShutdown = 335544856, connLost = 335544648,
                            lockConflict = 335544345, ioError = 335544344;
    // Each case lists the status codes of one failure and whether it counts as a lost connection.
    struct Caso {
        const char* nome;
        std::vector<std::intptr_t> codigos;
        bool perdida;
    } casos[] = {
        {"server died during a read", {networkError, netReadErr}, true},
        {"server died during a write", {networkError, netWriteErr}, true},
        {"network error alone", {networkError}, true},
        {"connection lost to database", {lostDbConnection}, true},
        {"connection shut down by the server", {attShutdown}, true},
        {"pipe connection lost", {connLost}, true},
        {"server never reached", {networkError, connectErr}, false},
        {"host name unknown", {networkError, lookupErr}, false},
        {"a row held by another user", {lockConflict}, false},
        {"a file error of the embedded engine", {ioError}, false},
        {"no code", {}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Codes meaning the server was never reached, a lock conflict or a local file error give
        // no lost-connection text, and neither does an empty list.
        const std::optional<QString> texto = textoConexaoPerdida(c.codigos);
        ASSERT_EQ(texto.has_value(), c.perdida);
        if (texto) {
            // Only the start is checked, so the rest of the text may differ.
            EXPECT_TRUE(texto->startsWith(QStringLiteral("Conexão com o servidor de banco de dados perdida"))) << texto->toStdString();
        }
    }
}
