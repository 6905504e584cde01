// The Firebird layer on a real embedded database.

#include "data/fb.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace sicom;
using namespace sicom::db;

namespace {

// Each test starts on a new embedded database file in its own temporary folder, with one table T
// holding a column of each kind the layer converts: text, fixed CHAR, NUMERIC at scales 2, 4 and
// 1, double, date, timestamp, text and binary blobs, and a VARCHAR with no character set.
class FbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn = std::make_unique<Connection>(test::createDatabase(tmp.file("t.fdb")));
        runScript(*conn, QStringLiteral(
            "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60), FIXO CHAR(5), "
            "VALOR NUMERIC(15,2), TAXA NUMERIC(9,4), PEQ NUMERIC(4,1), REAL_ DOUBLE PRECISION, "
            "DATA DATE, MOMENTO TIMESTAMP, OBS BLOB SUB_TYPE TEXT, BIN BLOB SUB_TYPE 0, CRU VARCHAR(10) CHARACTER SET NONE);"));
    }
    test::TempDir tmp;
    std::unique_ptr<Connection> conn;
};

TEST_F(FbTest, TextRoundTripKeepsWindows1252Accents)
{
    // The name mixes accents with a typographic dash, curly quotes and the euro sign, each of
    // which Windows-1252 holds in one byte.
    const QString nome = QStringLiteral("CONCEIÇÃO DAS ALAGOAS – Ñandú “aspas” €");
    conn->execute(QStringLiteral("INSERT INTO T (ID, NOME, FIXO) VALUES (?, ?, ?)"), {1, nome, QStringLiteral("ÁÉ")});
    // The same string is bound in the WHERE clause, so the row is found only if the bound text
    // encodes to the bytes that were stored.
    ResultSet rs = conn->query(QStringLiteral("SELECT NOME, FIXO, CHAR_LENGTH(NOME) AS N FROM T WHERE NOME = ?"), {nome});
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs["nome"].toText(), nome);
    EXPECT_EQ(rs["FIXO"].toText(), QStringLiteral("ÁÉ   "));   // CHAR keeps its padding
    EXPECT_EQ(rs["N"].toInt(), nome.size());                     // one character, one byte
    EXPECT_FALSE(rs.next());
}

TEST_F(FbTest, AnyStoredByteIsReadWithoutError)
{
    // The undefined bytes of the code page and control characters alike.
    conn->execute(QStringLiteral("INSERT INTO T (ID, CRU) VALUES (1, x'81008D8F909D0A41')"));
    ResultSet rs = conn->query(QStringLiteral("SELECT CRU FROM T"));
    ASSERT_TRUE(rs.next());
    // Eight stored bytes come back as eight characters, so neither a byte the code page leaves
    // undefined nor a zero byte stops the decoding; the first byte keeps its number and the last
    // reads as a plain letter.
    const QString s = rs[0].toText();
    ASSERT_EQ(s.size(), 8);
    EXPECT_EQ(s[0].unicode(), 0x81);
    EXPECT_EQ(s[1].unicode(), 0);
    EXPECT_EQ(s[7], QLatin1Char('A'));
}

TEST_F(FbTest, NumericValuesAreExact)
{
    // Each literal goes into NUMERIC(15,2) and is read back as a Scaled pair (integer, power of
    // ten) and as text with a comma decimal and trailing zeros dropped: 1234.50 is 123450 at -2
    // and shows "1234,5", and 3 is 300 at -2 and shows no decimals.
    struct Case { const char* literal; Scaled expected; const char* text; } cases[] = {
        {"0.1 + 0.2", {30, -2}, "0,3"},
        {"1.15", {115, -2}, "1,15"},
        {"1234.50", {123450, -2}, "1234,5"},
        {"-0.05", {-5, -2}, "-0,05"},
        {"9999999999999.99", {999999999999999, -2}, "9999999999999,99"},
        {"3", {300, -2}, "3"},
        {"-7.10", {-710, -2}, "-7,1"},
    };
    int id = 0;
    for (const auto& c : cases) {
        // The literal is spliced into the SQL so that the server, not the binding code, does the
        // arithmetic, as in 0.1 + 0.2.
        conn->execute(QStringLiteral("INSERT INTO T (ID, VALOR) VALUES (?, %1)").arg(QLatin1String(c.literal)), {++id});
        ResultSet rs = conn->query(QStringLiteral("SELECT VALOR FROM T WHERE ID = ?"), {id});
        ASSERT_TRUE(rs.next()) << c.literal;
        EXPECT_EQ(rs[0].toScaled(), c.expected) << c.literal;
        EXPECT_EQ(rs[0].toText(), QLatin1String(c.text)) << c.literal;
    }
    // Sums over NUMERIC stay exact too.
    ResultSet sum = conn->query(QStringLiteral("SELECT SUM(VALOR) FROM T WHERE ID IN (1, 2)"));
    ASSERT_TRUE(sum.next());
    // Rows 1 and 2 hold 0,3 and 1,15, so the exact sum is 1,45.
    EXPECT_EQ(sum[0].toText(), QStringLiteral("1,45"));
}

TEST_F(FbTest, ScaledAndOtherNumericParametersAreBoundExactly)
{
    // Four kinds of parameter: Scaled at the column's scale, Scaled at scale -4 (1.2345), text
    // with a dot decimal for NUMERIC(4,1), and a double for the DOUBLE PRECISION column.
    conn->execute(QStringLiteral("INSERT INTO T (ID, VALOR, TAXA, PEQ, REAL_) VALUES (?, ?, ?, ?, ?)"),
                  {1, Scaled{115, -2}, Scaled{12345, -4}, QStringLiteral("2.5"), 0.25});
    ResultSet rs = conn->query(QStringLiteral("SELECT VALOR, TAXA, PEQ, REAL_, VALOR * 3 AS TRIPLO FROM T"));
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs["VALOR"].toText(), QStringLiteral("1,15"));
    EXPECT_EQ(rs["TAXA"].toText(), QStringLiteral("1,2345"));
    EXPECT_EQ(rs["PEQ"].toText(), QStringLiteral("2,5"));
    EXPECT_EQ(rs["REAL_"].toText(), QStringLiteral("0,25"));
    // The server computes the product: 1,15 times 3 is 3,45.
    EXPECT_EQ(rs["TRIPLO"].toText(), QStringLiteral("3,45"));
}

TEST_F(FbTest, NullsDatesTimestampsAndBlobs)
{
    // The text blob runs to 70012 characters, and nullptr binds SQL NULL for BIN.
    const QString longText = QStringLiteral("Observação: ") + QString(70000, QLatin1Char('x'));
    conn->execute(QStringLiteral("INSERT INTO T (ID, DATA, MOMENTO, OBS, BIN) VALUES (?, ?, ?, ?, ?)"),
                  {1, QDate(2015, 2, 28), QDateTime(QDate(2015, 3, 1), QTime(13, 5, 9)), longText, nullptr});
    // Row 2 gets its timestamp from a date-only literal, so its time is midnight.
    conn->execute(QStringLiteral("INSERT INTO T (ID, MOMENTO) VALUES (2, '01.03.2015')"));
    ResultSet rs = conn->query(QStringLiteral("SELECT ID, NOME, VALOR, DATA, MOMENTO, OBS, BIN FROM T ORDER BY ID"));
    ASSERT_TRUE(rs.next());
    EXPECT_TRUE(rs["NOME"].isNull());
    EXPECT_TRUE(rs["VALOR"].isNull());
    // A NULL numeric reads as an empty string.
    EXPECT_EQ(rs["VALOR"].toText(), QString());
    EXPECT_TRUE(rs["BIN"].isNull());
    // Dates and timestamps are shown day first with slashes.
    EXPECT_EQ(rs["DATA"].toText(), QStringLiteral("28/02/2015"));
    EXPECT_EQ(rs["DATA"].toDate(), QDate(2015, 2, 28));
    EXPECT_EQ(rs["MOMENTO"].toText(), QStringLiteral("01/03/2015 13:05:09"));
    EXPECT_EQ(rs["OBS"].toText(), longText);
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs["MOMENTO"].toText(), QStringLiteral("01/03/2015"));   // midnight shows the date alone
    EXPECT_FALSE(rs.next());
}

// The zone's clocks skipped from 00:00 to 01:00 on 18 October 2015: a date is
// no moment of the local zone and stays that calendar date.
TEST_F(FbTest, DatesAreCalendarDatesWhateverTheLocalTimeZone)
{
    // TZ is saved, set to a zone that skips midnight on that day, and applied with tzset so the C
    // library's local-time functions see it; the old value is put back at the end.
    const QByteArray antes = qgetenv("TZ");
    qputenv("TZ", "America/Sao_Paulo");
    tzset();
    conn->execute(QStringLiteral("INSERT INTO T (ID, DATA, MOMENTO) VALUES (1, '2015-10-18', '2015-10-18 00:30:00')"));
    // Row 2 binds a QDate for both columns, so its timestamp is midnight and must show the date
    // alone.
    conn->execute(QStringLiteral("INSERT INTO T (ID, DATA, MOMENTO) VALUES (2, ?, ?)"), {QDate(2015, 10, 18), QDate(2015, 10, 18)});
    ResultSet rs = conn->query(QStringLiteral("SELECT DATA, MOMENTO, CAST(DATA AS VARCHAR(10)) AS TEXTO FROM T ORDER BY ID"));
    // The rows come in ID order: row 1 from literals with a 00:30 time, row 2 from bound dates.
    for (const char* momento : {"18/10/2015 00:30:00", "18/10/2015"}) {
        SCOPED_TRACE(momento);
        ASSERT_TRUE(rs.next());
        EXPECT_EQ(rs["DATA"].toDate(), QDate(2015, 10, 18));
        EXPECT_EQ(rs["DATA"].toText(), QStringLiteral("18/10/2015"));
        EXPECT_EQ(rs["TEXTO"].toText(), QStringLiteral("2015-10-18"));   // what was stored
        // On a timestamp, toDate gives its calendar date.
        EXPECT_EQ(rs["MOMENTO"].toDate(), QDate(2015, 10, 18));
        EXPECT_EQ(rs["MOMENTO"].toText(), QLatin1String(momento));
    }
    if (antes.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", antes);
    tzset();
}

TEST_F(FbTest, RecordsTheQueriesItIsAskedToWithTheirParameters)
{
    // Rows 1 to 3 get January 1, 2 and 3 of 2015.
    for (int i = 1; i <= 3; ++i)
        conn->execute(QStringLiteral("INSERT INTO T (ID, DATA) VALUES (?, ?)"), {i, QDate(2015, 1, i)});
    const QString sql = QStringLiteral("SELECT ID FROM T WHERE DATA >= ? AND DATA < ?");

    conn->query(sql, {QDate(2015, 1, 1), QDate(2015, 1, 2)});   // before recording: not kept
    conn->setRecording(true);
    // This cursor stays open while the statements below run on the same connection, and is read
    // only at the end.
    ResultSet rs = conn->query(sql, {QDate(2015, 1, 2), QDate(2015, 2, 1)});
    conn->execute(QStringLiteral("UPDATE T SET NOME = 'x'"));    // no cursor: not kept
    conn->query(QStringLiteral("SELECT COUNT(*) FROM T"));
    conn->setRecording(false);
    conn->query(sql, {QDate(2015, 1, 1), QDate(2015, 1, 2)});

    std::vector<RecordedQuery> gravadas = conn->takeRecorded();
    // Only the two queries run while recording was on are kept: the ranged one with its parameters
    // and the count with none.
    ASSERT_EQ(gravadas.size(), 2u);
    EXPECT_EQ(gravadas[0].sql, sql);
    ASSERT_EQ(gravadas[0].params.size(), 2u);
    // The stored parameter keeps its type and is read back as a QDate from the variant storage.
    EXPECT_EQ(std::get<QDate>(gravadas[0].params[0].storage()), QDate(2015, 1, 2));
    EXPECT_TRUE(gravadas[1].params.empty());
    EXPECT_TRUE(conn->takeRecorded().empty());   // handed over once

    // A replay reads the same rows; the bare fetch counts them without decoding.
    ResultSet replay = conn->query(gravadas[0].sql, gravadas[0].params);
    // The range from January 2 up to February 1 holds the rows of January 2 and 3.
    EXPECT_EQ(replay.discardRemaining(), 2);
    EXPECT_FALSE(replay.next());
    ASSERT_TRUE(rs.next());
    // The cursor opened before the other statements still yields its row.
    EXPECT_EQ(rs[0].toInt(), 2);
}

TEST_F(FbTest, BoundTextIsNeverReadAsSql)
{
    const QString tricky = QStringLiteral("O'Brien'); DELETE FROM T; --");
    // The quote, semicolon and comment marks are stored as plain text; had they run as SQL, the
    // later count would not be 2.
    conn->execute(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (?, ?)"), {1, tricky});
    conn->execute(QStringLiteral("INSERT INTO T (ID, NOME) VALUES (?, ?)"), {2, QStringLiteral("outro")});
    ResultSet rs = conn->query(QStringLiteral("SELECT COUNT(*) FROM T WHERE NOME = ?"), {tricky});
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs[0].toInt(), 1);
    ResultSet all = conn->query(QStringLiteral("SELECT COUNT(*) FROM T"));
    ASSERT_TRUE(all.next());
    EXPECT_EQ(all[0].toInt(), 2);
}

TEST_F(FbTest, PreparedStatementRunsManyTimesInOneTransaction)
{
    // The statement is prepared once inside the transaction and run 500 times, each execute
    // reporting one affected row.
    Transaction tx = conn->begin();
    Statement ins = tx.prepare(QStringLiteral("INSERT INTO T (ID, VALOR) VALUES (?, ?)"));
    for (int i = 1; i <= 500; ++i)
        EXPECT_EQ(ins.execute({i, Scaled{i, -2}}), 1);
    tx.commit();
    ResultSet rs = conn->query(QStringLiteral("SELECT COUNT(*), SUM(VALOR) FROM T"));
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs[0].toInt(), 500);
    // The values run from 0,01 to 5,00; their sum is 500 times 501 over 2, or 125250 hundredths,
    // shown as "1252,5".
    EXPECT_EQ(rs[1].toText(), QStringLiteral("1252,5"));
}

TEST_F(FbTest, UncommittedWorkIsRolledBack)
{
    {
        // The transaction leaves scope without a commit, and its work must be undone, so the count
        // below is zero.
        Transaction tx = conn->begin();
        tx.execute(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    }
    ResultSet rs = conn->query(QStringLiteral("SELECT COUNT(*) FROM T"));
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs[0].toInt(), 0);
}

TEST_F(FbTest, ErrorsCarryTheServerMessage)
{
    conn->execute(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    try {
        // The second insert repeats the key; the test only requires "PRIMARY", in any case, inside
        // the message.
        conn->execute(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
        FAIL() << "duplicate key accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("PRIMARY"), Qt::CaseInsensitive)) << e.message().toStdString();
    }
    EXPECT_THROW(conn->query(QStringLiteral("SELECT NADA FROM T")), DbError);
    // The SQL has a placeholder but the parameter list is empty.
    EXPECT_THROW(conn->query(QStringLiteral("SELECT ID FROM T WHERE ID = ?"), {}), DbError);   // missing parameter
    ResultSet rs = conn->query(QStringLiteral("SELECT ID FROM T"));
    ASSERT_TRUE(rs.next());
    // Asking for a column name the result lacks throws instead of giving an empty value.
    EXPECT_THROW(rs["NADA"], DbError);
}

TEST(FbOpen, MissingFileNamesThePath)
{
    test::TempDir tmp;
    ConnectParams p;
    // The file is never created, so open fails, and the message must name the file.
    p.database = tmp.file("nao_existe.fdb");
    try {
        Connection::open(p);
        FAIL() << "opened a missing file";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("nao_existe.fdb"))) << e.message().toStdString();
    }
}

TEST(FbScript, SplitsOnTerminatorsAndSetTerm)
{
    // A terminator sits inside a line comment, a string literal, a block comment and a literal
    // with a doubled quote, and none of these may split; SET TERM switches the terminator to ^ so
    // that the semicolon inside the procedure body stays, then switches it back.
    const QStringList parts = splitScript(QStringLiteral(
        "-- comment; with a terminator\n"
        "CREATE TABLE A (X VARCHAR(5) DEFAULT ';');\n"
        "/* block; comment */ INSERT INTO A VALUES ('it''s;');\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE P AS BEGIN EXIT; END^\n"
        "SET TERM ; ^\n"
        "COMMIT;"));
    // Comments, the two SET TERM lines and the terminators themselves are dropped, leaving four
    // statements.
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0], QStringLiteral("CREATE TABLE A (X VARCHAR(5) DEFAULT ';')"));
    EXPECT_EQ(parts[1], QStringLiteral("INSERT INTO A VALUES ('it''s;')"));
    EXPECT_EQ(parts[2], QStringLiteral("CREATE PROCEDURE P AS BEGIN EXIT; END"));
    EXPECT_EQ(parts[3], QStringLiteral("COMMIT"));
}

} // namespace

namespace {

// The same layer against a Firebird server on loopback, as an installation in
// server mode reaches its database; and the fallback to that server when it
// holds a local file the embedded engine cannot open.
TEST(FbServer, ReachesADatabaseThroughAServerOnLoopback)
{
    // The test is skipped, not failed, where no server is installed.
    if (!test::FirebirdServer::available())
        GTEST_SKIP() << "Firebird server not installed";
    // The server starts with an administrator password and one extra user with its own password,
    // which is the login used below.
    test::FirebirdServer server(QStringLiteral("s3nh@-teste"), {{QStringLiteral("DMOGHXY9"), QStringLiteral("tvqx")}});
    test::TempDir tmp;
    const QString path = tmp.file("srv.fdb");
    {
        Connection c = test::createDatabase(path);
        // The grant gives the extra user read access to the table.
        runScript(c, QStringLiteral("CREATE TABLE CADCLI (MEXER VARCHAR(4), CLNT1 VARCHAR(80)); "
                                    "INSERT INTO CADCLI VALUES ('2015', 'CÂMARA MUNICIPAL'); GRANT SELECT ON CADCLI TO DMOGHXY9;"));
    }
    ConnectParams p;
    // databaseUrl turns the local path into a path on the loopback server.
    p.database = server.databaseUrl(path);
    p.user = QStringLiteral("DMOGHXY9");
    p.password = QStringLiteral("tvqx");
    p.role = QStringLiteral("RoleName");
    Connection remote = Connection::open(p);
    ResultSet rs = remote.query(QStringLiteral("SELECT CLNT1, CURRENT_USER FROM CADCLI WHERE MEXER = ?"), {QStringLiteral("2015")});
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs[0].toText(), QStringLiteral("CÂMARA MUNICIPAL"));
    // CURRENT_USER is trimmed before the comparison, as it may come back padded.
    EXPECT_EQ(rs[1].toText().trimmed(), QStringLiteral("DMOGHXY9"));

    // While the server holds the file, a plain path is served through it.
    ConnectParams local;
    local.database = path;
    local.user = QStringLiteral("DMOGHXY9");
    local.password = QStringLiteral("tvqx");
    // The fallback server is given in host/port form.
    local.localServer = QStringLiteral("127.0.0.1/%1").arg(server.port());
    Connection viaServer = Connection::open(local);
    // The connection reports the server-qualified name, which shows it went through the server and
    // not through the embedded engine.
    EXPECT_TRUE(viaServer.database().startsWith(local.localServer + QLatin1Char(':'))) << viaServer.database().toStdString();
    ResultSet again = viaServer.query(QStringLiteral("SELECT COUNT(*) FROM CADCLI"));
    ASSERT_TRUE(again.next());
    EXPECT_EQ(again[0].toInt(), 1);

    // A wrong password is refused with the server's message, which never repeats the password.
    p.password = QStringLiteral("errada-123");
    try {
        Connection::open(p);
        FAIL() << "wrong password accepted";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("errada-123")));
        EXPECT_FALSE(e.message().isEmpty());
    }
}

} // namespace

namespace {

// A server that stops while a connection is open: the next statement says in
// Portuguese that the connection was lost, whatever the network call that
// failed.
TEST(FbServer, AServerThatStopsMidRunIsALostConnectionInPortuguese)
{
    if (!test::FirebirdServer::available())
        GTEST_SKIP() << "Firebird server not installed";
    // The server is held by unique_ptr so that reset can stop it while the connection stays open.
    auto server = std::make_unique<test::FirebirdServer>(QStringLiteral("s3nh@-teste"));
    test::TempDir tmp;
    const QString path = tmp.file("srv.fdb");
    {
        Connection c = test::createDatabase(path);
        runScript(c, QStringLiteral("CREATE TABLE CADCLI (MEXER VARCHAR(4));"));
    }
    ConnectParams p;
    p.database = server->databaseUrl(path);
    p.user = QStringLiteral("SYSDBA");
    p.password = QStringLiteral("s3nh@-teste");
    // The login is the administrator, with the password the server was started with.
    Connection remote = Connection::open(p);
    // This first query shows that the connection works before the server goes away.
    EXPECT_FALSE(remote.query(QStringLiteral("SELECT MEXER FROM CADCLI")).next());
    server.reset();
    try {
        // RDB$RELATIONS is a system table present in every Firebird database, so this query can
        // fail only because the server has stopped.
        remote.query(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS")).next();
        FAIL() << "a query answered without a server";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Conexão com o servidor de banco de dados perdida"))) << e.message().toStdString();
    }
}

} // namespace
