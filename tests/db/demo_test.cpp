// The demonstration installation, built once at scale 1 and read back as
// the generators will read it.

#include "data/fb.h"
#include "demo/demo.h"
#include "support/support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using namespace sicom;
using namespace sicom::db;

namespace {

// Check digits of a CPF (11 digits) or CNPJ (14 digits), computed here
// independently of the program's own validation.
bool validDocument(const QString& text)
{
    // Only digits are kept, so the dots, slashes and dashes of a formatted document are ignored.
    QString d;
    for (QChar c : text)
        if (c.isDigit())
            d += c;
    if (d.size() != 11 && d.size() != 14)
        return false;
    const bool cnpj = d.size() == 14;
    // dv(n) computes the check digit for the first n digits. It is called with n = 9 (CPF) or 12
    // (CNPJ) for the first check digit, then with one more digit for the second.
    auto dv = [&](int n) {
        int sum = 0;
        for (int i = 0; i < n; ++i) {
            // CPF weights run down from n + 1 to 2. CNPJ weights run down to 2 from the left,
            // restart at 9 and run down to 2 again: for n = 12 that is 5,4,3,2 then 9..2, and for
            // n = 13 it is 6..2 then 9..2.
            const int weight = cnpj ? (i < n - 8 ? n - 7 - i : n + 1 - i) : n + 1 - i;
            sum += d[i].digitValue() * weight;
        }
        const int r = sum % 11;
        // A remainder of 0 or 1 gives check digit 0. For 529.982.247-25, the first nine digits
        // weighted 10..2 sum to 295, and 295 % 11 = 9, so the digit is 11 - 9 = 2, matching the
        // tenth digit.
        return r < 2 ? 0 : 11 - r;
    };
    // n is the index of the first check digit: 9 for a CPF, 12 for a CNPJ.
    const int n = int(d.size()) - 2;
    return dv(n) == d[n].digitValue() && dv(n + 1) == d[n + 1].digitValue();
}

TEST(DocumentCheck, KnownDocuments)
{
    EXPECT_TRUE(validDocument(QStringLiteral("529.982.247-25")));
    EXPECT_FALSE(validDocument(QStringLiteral("529.982.247-24")));
    EXPECT_TRUE(validDocument(QStringLiteral("11.222.333/0001-81")));
    EXPECT_FALSE(validDocument(QStringLiteral("11.222.333/0001-80")));
    // An empty text has no digits and fails the length check.
    EXPECT_FALSE(validDocument(QString()));
}

// The installation is built once per suite, and every test reads the same database, so no test may
// leave data changed. The refusal test checks that row counts and the ini file stay as they were.
class Demo : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The installation goes into the "demo" folder of a temporary directory that lives until
        // teardown. The progress callback stores each line in messages, which a test later expects
        // to be non-empty.
        tmp = new test::TempDir;
        demo::DemoOptions o;
        o.dir = tmp->file(QStringLiteral("demo"));
        summary = new demo::DemoSummary(demo::buildDemo(o, [](const QString& line) { messages << line; }));
        ConnectParams p;
        p.database = summary->accountingDb;
        // The connection is opened on the accounting database path that the build reports.
        conn = new Connection(Connection::open(p));
    }
    static void TearDownTestSuite()
    {
        // Deleted in reverse order of creation: the connection is closed before the summary and
        // the temporary directory holding its file go away.
        delete conn;
        delete summary;
        delete tmp;
    }
    // Returns the first column of the first row as a number, reading NULL as 0, as for a SUM over
    // no rows.
    static qint64 scalar(const QString& sql, const Params& params = {})
    {
        ResultSet rs = conn->query(sql, params);
        rs.next();
        return rs[0].isNull() ? 0 : rs[0].toInt();
    }
    static test::TempDir* tmp;
    static demo::DemoSummary* summary;
    static Connection* conn;
    static QStringList messages;
};
test::TempDir* Demo::tmp = nullptr;
demo::DemoSummary* Demo::summary = nullptr;
Connection* Demo::conn = nullptr;
QStringList Demo::messages;

TEST_F(Demo, WritesTheInstallationFiles)
{
    // absolutePath makes the expected paths comparable with the ones the summary reports.
    const QString dir = QDir(tmp->file(QStringLiteral("demo"))).absolutePath();
    EXPECT_EQ(summary->accountingDb, dir + QStringLiteral("/ARQ2015/KEPL2015.FDB"));
    EXPECT_EQ(summary->pcaspDb, dir + QStringLiteral("/TABDEF/TCE_PCASP.FDB"));
    EXPECT_TRUE(QFile::exists(summary->pcaspDb));
    EXPECT_FALSE(messages.isEmpty());

    QFile ini(summary->keplIni);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray bytes = ini.readAll();
    // The ini file is compared byte for byte: CRLF line ends, the year 2015, and the folder path
    // in Latin-1 with a trailing slash.
    EXPECT_EQ(bytes, QByteArray("[KEPL]\r\nAno=2015\r\nCaminho_Base_Dados=") + dir.toLatin1() + QByteArray("/\r\n"));

    QFile csv(dir + QStringLiteral("/TABDEF/municipios_tce_mg.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // SkipEmptyParts drops the empty piece after the final newline, so every line holds a code and
    // a name.
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("codigo;nome"));
    // The samples include accented names, which checks that the file is written in UTF-8.
    for (const char* line : {"1338;ABADIA DOS DOURADOS", "1339;ABAETÉ", "3563;WENCESLAU BRAZ", "814;BOA ESPERANÇA"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;

    // The counts reported are the rows the database holds.
    for (const QString& table : {QStringLiteral("DESPES"), QStringLiteral("ORDCAI"), QStringLiteral("DESFOR")})
        EXPECT_EQ(summary->rowsPerTable.value(table), scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table)) << table.toStdString();
}

TEST_F(Demo, EveryMonthHasMovementsOfBothEntities)
{
    // Each query counts one kind of movement for a given entity and month. The minimum is the
    // least that every entity and month combination must reach.
    struct Case { const char* what; const char* sql; qint64 minimum; } cases[] = {
        {"commitments", "SELECT COUNT(*) FROM DESPES D JOIN DESDIS DD ON DD.FICHA = D.FICHA WHERE DD.EMPRESA = ? "
                        "AND EXTRACT(MONTH FROM D.DATAE) = ? AND D.TPEM IN ('OR','GL','ES','AD')", 40},
        {"liquidations", "SELECT COUNT(*) FROM VIEWLIQ V JOIN DESPES D ON D.PKEMP = V.PKEMP JOIN DESDIS DD ON "
                         "DD.FICHA = D.FICHA WHERE DD.EMPRESA = ? AND EXTRACT(MONTH FROM V.DATAE) = ? AND V.VADEM > 0", 30},
        {"payment orders", "SELECT COUNT(*) FROM ORDPAG WHERE EMPRESA = ? AND EXTRACT(MONTH FROM DATAE) = ? AND VALOR > 0", 10},
        {"payment parts", "SELECT COUNT(*) FROM RATEIO_PAGAMENTO WHERE EMPRESA = ? AND EXTRACT(MONTH FROM DTLAN) = ? "
                          "AND CHEQN <> 'DESCONTO' AND VALOR > 0", 10},
        {"withholdings", "SELECT COUNT(*) FROM RATEIO_PAGAMENTO WHERE EMPRESA = ? AND EXTRACT(MONTH FROM DTLAN) = ? "
                         "AND CHEQN = 'DESCONTO'", 1},
        {"bank entries", "SELECT COUNT(*) FROM ORDCAI O JOIN DESCON C ON C.CONTA = O.CONTA WHERE C.EMPRESA = ? "
                         "AND EXTRACT(MONTH FROM O.DTLAN) = ?", 5},
    };
    // All three months of the quarter are checked for both entities: six kinds times two entities
    // times three months gives 36 checks.
    for (const Case& c : cases)
        for (int empresa : {1, 2})
            for (int month : {1, 2, 3})
                EXPECT_GE(scalar(QString::fromUtf8(c.sql), {empresa, month}), c.minimum)
                    << c.what << ", entity " << empresa << ", month " << month;

    // Scale 1 is a thousand commitments a month.
    const qint64 total = scalar(QStringLiteral("SELECT COUNT(*) FROM DESPES WHERE TPEM IN ('OR','GL','ES','AD')"));
    // Three months at scale 1 give 3 × 1000 = 3000 ordinary, global, estimated and advance
    // commitments across both entities.
    EXPECT_EQ(total, 3000);
}

TEST_F(Demo, HoldsEveryKindOfMovement)
{
    // Each query counts the rows of one situation the generators must handle; any count above zero
    // is enough.
    struct Case { const char* what; const char* sql; } cases[] = {
        {"ordinary", "SELECT COUNT(*) FROM DESPES WHERE TPEM = 'OR'"},
        {"estimated", "SELECT COUNT(*) FROM DESPES WHERE TPEM = 'ES'"},
        {"global", "SELECT COUNT(*) FROM DESPES WHERE TPEM = 'GL'"},
        {"advance", "SELECT COUNT(*) FROM DESPES WHERE TPEM = 'AD'"},
        {"element 71", "SELECT COUNT(*) FROM DESPES WHERE ELEMENTO = '71'"},
        {"reinforcement of a commitment of the same month",
         "SELECT COUNT(*) FROM DESPES R JOIN DESPES D ON D.PKEMP = R.PKEMPA WHERE R.REFORCO = 'S' "
         "AND EXTRACT(MONTH FROM R.DATAE) = EXTRACT(MONTH FROM D.DATAE)"},
        {"annulment of a balance", "SELECT COUNT(*) FROM DESPES WHERE TPEM = 'AN' AND VADEM < 0"},
        {"annulment of a liquidated commitment", "SELECT COUNT(*) FROM DESPES WHERE TPEM = 'DA' AND VADEM < 0"},
        {"liquidation annulment", "SELECT COUNT(*) FROM VIEWLIQ WHERE VADEM < 0 AND NUMSUBA IS NOT NULL"},
        {"order with several commitments",
         "SELECT COUNT(*) FROM (SELECT ORDPG FROM SUBORD GROUP BY ORDPG HAVING COUNT(*) > 1)"},
        {"order paid from two accounts",
         "SELECT COUNT(*) FROM (SELECT ORDPG FROM RATEIO_PAGAMENTO WHERE CHEQN <> 'DESCONTO' GROUP BY ORDPG "
         "HAVING COUNT(DISTINCT CONTA) > 1)"},
        {"cheque", "SELECT COUNT(*) FROM RATEIO_PAGAMENTO WHERE TIPODOCFINAN = 2"},
        {"transfer", "SELECT COUNT(*) FROM RATEIO_PAGAMENTO WHERE TIPODOCFINAN = 6"},
        {"annulled order", "SELECT COUNT(*) FROM ORDPAG WHERE VALOR < 0"},
        {"contract", "SELECT COUNT(*) FROM DESPES WHERE CONTRATO IS NOT NULL"},
        {"dispensation", "SELECT COUNT(*) FROM DESPES D JOIN CADLICITACAO L ON L.NLICITACAO = D.NUMLIC"},
        {"competitive process", "SELECT COUNT(*) FROM DESPES WHERE FUNDLEGAL = 'LICITAÇÃO' AND PROCLIC IS NOT NULL"},
        {"supplier registered in the quarter", "SELECT COUNT(*) FROM DESFOR WHERE DT_INSERIR >= '01.01.2015'"},
        {"yields of an investment", "SELECT COUNT(*) FROM RECEIT R JOIN RECDIS D ON D.FICHA = R.FICHA WHERE D.CODRE LIKE '1325%'"},
        {"FUNDEB deduction", "SELECT COUNT(*) FROM RECEIT R JOIN RECDIS D ON D.FICHA = R.FICHA WHERE D.CODRE LIKE '95%'"},
        {"reversed receipt", "SELECT COUNT(*) FROM RECEIT R JOIN RECDIS D ON D.FICHA = R.FICHA WHERE R.VAREC < 0 "
                             "AND D.CODRE NOT LIKE '9%'"},
        {"transfer between bank accounts", "SELECT COUNT(*) FROM TRANSFERENCIA T JOIN DESCON O ON O.CONTA = T.CONTAORIGEM "
                                           "JOIN DESCON D ON D.CONTA = T.CONTADESTINO WHERE O.BALCO NOT LIKE '3111%' "
                                           "AND D.BALCO NOT LIKE '3111%'"},
        {"cash deposited", "SELECT COUNT(*) FROM TRANSFERENCIA T JOIN DESCON O ON O.CONTA = T.CONTAORIGEM WHERE O.BALCO LIKE '3111%'"},
        {"cash withdrawn", "SELECT COUNT(*) FROM TRANSFERENCIA T JOIN DESCON D ON D.CONTA = T.CONTADESTINO WHERE D.BALCO LIKE '3111%'"},
        {"transfer from another entity", "SELECT COUNT(*) FROM ORDCAI O JOIN ORDCRE C ON C.ORDCRE = O.ORDCRE "
                                         "WHERE C.TRANSFENTIDADE IS NOT NULL"},
        {"bank fee", "SELECT COUNT(*) FROM ORDCAI WHERE DEBIT > 0 AND ORDPG IS NULL AND NTRANSF IS NULL AND CHEQN IS NULL"},
        {"cash payment without document", "SELECT COUNT(*) FROM RATEIO_PAGAMENTO R JOIN DESCON A ON A.CONTA = R.CONTA "
                                          "WHERE A.BALCO LIKE '3111%' AND R.CHEQN IS NULL"},
        {"two accounts under one court code", "SELECT COUNT(*) FROM (SELECT CODIGO_TCE FROM DESCON WHERE CODIGO_TCE IS NOT NULL "
                                              "GROUP BY CODIGO_TCE HAVING COUNT(*) > 1)"},
        {"dormant account", "SELECT COUNT(*) FROM DESCON A WHERE NOT EXISTS (SELECT 1 FROM ORDCAI O WHERE O.CONTA = A.CONTA "
                            "AND O.DTLAN > '01.01.2015') AND EXISTS (SELECT 1 FROM ORDCAI O WHERE O.CONTA = A.CONTA)"},
        {"carried-over commitment over two records",
         "SELECT COUNT(*) FROM (SELECT ANO_RESTO, NEMPG FROM DESPES WHERE ANO_RESTO IS NOT NULL AND VADEM > 0 "
         "GROUP BY 1, 2 HAVING COUNT(*) > 1)"},
        {"carried-over commitments of two years sharing a number",
         "SELECT COUNT(*) FROM (SELECT NEMPG FROM DESPES WHERE ANO_RESTO IS NOT NULL AND VADEM > 0 "
         "GROUP BY 1 HAVING COUNT(DISTINCT ANO_RESTO) > 1)"},
        {"carried-over reduction on a record without source",
         "SELECT COUNT(*) FROM DESPES D JOIN DESDIS DD ON DD.FICHA = D.FICHA WHERE DD.BALCO LIKE '3211%' AND D.VADEM < 0 "
         "AND DD.FONGRUPO IS NULL"},
    };
    // A zero count is reported with the label of the missing situation.
    for (const Case& c : cases)
        EXPECT_GT(scalar(QString::fromUtf8(c.sql)), 0) << c.what;
}

// Amounts agree between the tables that describe one payment, and nothing
// is liquidated beyond its commitment or paid beyond its liquidation.
TEST_F(Demo, AmountsAgreeAcrossTheTablesOfAPayment)
{
    // Each query counts the rows that break an agreement, so every count must be zero. The
    // withholding check wraps both sums in COALESCE, so a sub-payment with no withholding on
    // either side agrees (0 = 0). The overdraft check pairs each account with the three month-end
    // dates and requires the running sum of credits minus debits up to each date to be
    // non-negative.
    struct Case { const char* what; const char* sql; } cases[] = {
        {"order value and its parts",
         "SELECT COUNT(*) FROM ORDPAG O WHERE O.VALOR <> (SELECT SUM(R.VALOR) FROM RATEIO_PAGAMENTO R WHERE R.ORDPG = O.ORDPG)"},
        {"order value and its sub-payments",
         "SELECT COUNT(*) FROM ORDPAG O WHERE O.VALOR <> (SELECT SUM(S.VAPAG) FROM SUBORD X JOIN DESSUB S ON "
         "S.PKEMP = X.PKEMP AND S.NUMSUB = X.NUMSUB WHERE X.ORDPG = O.ORDPG)"},
        {"withholdings of a sub-payment",
         "SELECT COUNT(*) FROM DESSUB S WHERE S.VAPAG > 0 AND COALESCE((SELECT SUM(C.VALOR) FROM DESCSUB C WHERE "
         "C.PKEMP = S.PKEMP AND C.NUMSUB = S.NUMSUB), 0) <> COALESCE((SELECT SUM(R.VALOR) FROM RATEIO_PAGAMENTO R "
         "WHERE R.PKEMP = S.PKEMP AND R.NUMSUB = S.NUMSUB AND R.CHEQN = 'DESCONTO'), 0)"},
        {"bank debits and documents",
         "SELECT COUNT(*) FROM ORDPAG O WHERE (SELECT SUM(R.VALOR) FROM RATEIO_PAGAMENTO R WHERE R.ORDPG = O.ORDPG "
         "AND R.CHEQN IS DISTINCT FROM 'DESCONTO') <> (SELECT SUM(C.DEBIT) FROM ORDCAI C WHERE C.ORDPG = O.ORDPG)"},
        {"liquidated beyond the commitment",
         "SELECT COUNT(*) FROM DESPES D WHERE D.TPEM IN ('OR','GL','ES','AD') AND "
         "(SELECT COALESCE(SUM(V.VADEM), 0) FROM VIEWLIQ V WHERE V.PKEMP = D.PKEMP) > D.VADEM + "
         "(SELECT COALESCE(SUM(M.VADEM), 0) FROM DESPES M WHERE M.PKEMPA = D.PKEMP AND M.TPEM IN ('RF','AN'))"},
        {"paid beyond the liquidation",
         "SELECT COUNT(*) FROM VIEWLIQ V WHERE V.VADEM > 0 AND (SELECT COALESCE(SUM(S.VAPAG), 0) FROM DESSUB S "
         "WHERE S.PKEMP = V.PKEMP AND S.NUMLIQ = V.NUMSUB) > V.VADEM + (SELECT COALESCE(SUM(A.VADEM), 0) FROM "
         "VIEWLIQ A WHERE A.PKEMP = V.PKEMP AND A.NUMSUBA = V.NUMSUB)"},
        {"paid before liquidated",
         "SELECT COUNT(*) FROM DESSUB S JOIN VIEWLIQ V ON V.PKEMP = S.PKEMP AND V.NUMSUB = S.NUMLIQ WHERE S.DTPAG < V.DATAE"},
        {"paid total kept on the commitment",
         "SELECT COUNT(*) FROM DESPES D WHERE D.TPEM <> 'DA' AND D.VAPAG <> (SELECT COALESCE(SUM(S.VAPAG), 0) FROM "
         "DESSUB S WHERE S.PKEMP = D.PKEMP)"},
        {"bank account overdrawn at a month's end",
         "SELECT COUNT(*) FROM DESCON A, (SELECT CAST('31.01.2015' AS DATE) D FROM RDB$DATABASE UNION ALL SELECT "
         "CAST('28.02.2015' AS DATE) FROM RDB$DATABASE UNION ALL SELECT CAST('31.03.2015' AS DATE) FROM RDB$DATABASE) F "
         "WHERE (SELECT COALESCE(SUM(O.CREDI - O.DEBIT), 0) FROM ORDCAI O WHERE O.CONTA = A.CONTA AND O.DTLAN <= F.D) < 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scalar(QString::fromUtf8(c.sql)), 0) << c.what;
}

// Every receipt and transfer is on the ledger of an account of its entity,
// with the same day and amount; deductions name the revenue they reduce;
// what the chamber receives from the prefeitura leaves the prefeitura; no
// carried-over commitment is reduced below zero.
TEST_F(Demo, TreasuryAgreesWithTheLedger)
{
    // As above, each query counts violations, except the chamber query. It returns what the
    // chamber received in transfers from entity 1 minus what entity 1's ledger paid under the
    // REPASSE DO DUODÉCIMO history, which must be zero. The transfer query needs exactly two
    // matching lines, a debit on the origin and a credit on the destination on the transfer's day,
    // and no other line with that transfer number.
    struct Case { const char* what; const char* sql; } cases[] = {
        // Budget revenue only: an extra-budget receipt of a withholding is
        // kept back from a payment and moves no bank line of its own.
        // A receipt order may hold several receipts (a batch of tax
        // documents, the FPM with its FUNDEB deduction, a yield with a
        // refund): its ledger lines on an account and day hold their sum.
        {"receipts of an order without their ledger lines",
         "SELECT COUNT(*) FROM (SELECT R.ORDCRE, R.CONTA, R.DTLAN, SUM(R.VAREC) AS S FROM RECEIT R "
         "JOIN RECDIS D ON D.FICHA = R.FICHA WHERE COALESCE(D.EXTRA, 'N') <> 'S' GROUP BY 1, 2, 3) G "
         "WHERE G.S IS DISTINCT FROM (SELECT SUM(O.CREDI) FROM ORDCAI O WHERE O.ORDCRE = G.ORDCRE "
         "AND O.CONTA = G.CONTA AND O.DTLAN = G.DTLAN AND O.DEBIT = 0)"},
        {"receipt order on the ledger without a receipt",
         "SELECT COUNT(*) FROM ORDCAI O JOIN ORDCRE C ON C.ORDCRE = O.ORDCRE WHERE C.TRANSFENTIDADE IS NULL "
         "AND NOT EXISTS (SELECT 1 FROM RECEIT R WHERE R.ORDCRE = O.ORDCRE)"},
        {"receipt of another entity's revenue or order",
         "SELECT COUNT(*) FROM RECEIT R JOIN DESCON A ON A.CONTA = R.CONTA JOIN RECDIS D ON D.FICHA = R.FICHA "
         "JOIN ORDCRE C ON C.ORDCRE = R.ORDCRE WHERE A.EMPRESA <> D.EMPRESA OR A.EMPRESA <> C.EMPRESA"},
        {"transfer without its two ledger lines",
         "SELECT COUNT(*) FROM TRANSFERENCIA T WHERE (SELECT COUNT(*) FROM ORDCAI O WHERE O.NTRANSF = T.NTRANSF "
         "AND O.DTLAN = T.DTLAN AND ((O.CONTA = T.CONTAORIGEM AND O.DEBIT = T.VALOR AND O.CREDI = 0) OR "
         "(O.CONTA = T.CONTADESTINO AND O.CREDI = T.VALOR AND O.DEBIT = 0))) <> 2 "
         "OR (SELECT COUNT(*) FROM ORDCAI O WHERE O.NTRANSF = T.NTRANSF) <> 2"},
        {"transfer between entities",
         "SELECT COUNT(*) FROM TRANSFERENCIA T JOIN DESCON O ON O.CONTA = T.CONTAORIGEM JOIN DESCON D "
         "ON D.CONTA = T.CONTADESTINO WHERE O.EMPRESA <> D.EMPRESA"},
        {"deduction without the revenue it reduces",
         "SELECT COUNT(*) FROM RECEIT R JOIN RECDIS D ON D.FICHA = R.FICHA WHERE D.CODRE LIKE '9%' "
         "AND (R.FICHADEDUZ IS NULL OR R.VAREC >= 0)"},
        {"chamber's transfers received and the prefeitura's paid",
         "SELECT (SELECT SUM(O.CREDI) FROM ORDCAI O JOIN ORDCRE C ON C.ORDCRE = O.ORDCRE WHERE C.TRANSFENTIDADE = 1) - "
         "(SELECT SUM(O.DEBIT) FROM ORDCAI O JOIN DESCON A ON A.CONTA = O.CONTA WHERE A.EMPRESA = 1 "
         "AND O.HISTORICO STARTING WITH 'REPASSE DO DUODÉCIMO') FROM RDB$DATABASE"},
        {"ledger line before its account was opened",
         "SELECT COUNT(*) FROM ORDCAI O JOIN DESCON A ON A.CONTA = O.CONTA WHERE O.DTLAN < A.DTLAN"},
        {"carried-over commitment reduced below zero",
         "SELECT COUNT(*) FROM DESPES R WHERE R.ANO_RESTO IS NOT NULL AND R.VADEM > 0 AND R.VADEM + "
         "(SELECT COALESCE(SUM(M.VADEM), 0) FROM DESPES M WHERE M.PKEMPA = R.PKEMP) < 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scalar(QString::fromUtf8(c.sql)), 0) << c.what;
}

// The look-ups that the generators make with singleton subqueries find at
// most one row in every month.
TEST_F(Demo, SingletonLookUpsOfTheGeneratorsHold)
{
    // Each query holds subqueries that must yield at most one row for every outer row; they are
    // run for months 1 to 3 as the generators would.
    const char* queries[] = {
        "SELECT (SELECT DESPES.NEMPG FROM DESPES where D.PKEMPA=DESPES.PKEMP), "
        "case when d.tpem = 'DA' then (select vv.datae from viewliq vv where vv.pkemp=d.pkempa) end "
        "FROM DESPES D WHERE D.PKEMPA IS NOT NULL AND EXTRACT(MONTH FROM D.DATAE) = ?",
        "SELECT case when d.tpem= 'DA' then (select vv.datae from viewliq vv where vv.pkemp=d.pkempa ) else "
        "(SELECT VV.DATAE FROM viewliq VV WHERE VV.PKEMP=V.pkemp AND VV.NUMSUB=V.numsuba) end FROM VIEWLIQ V "
        "LEFT JOIN DESPES D ON D.PKEMP = V.PKEMP WHERE V.VADEM < 0 AND EXTRACT(MONTH FROM V.DATAE) = ?",
        ("select (select vv.numsub from viewliq vv where vv.pkemp= dp.pkempa) from DESPES DP where dp.tpem = 'DA' "
         "and dp.vadem < 0 and dp.vapag < 0 and EXTRACT(MONTH FROM DP.DTPAG) = ?"),
    };
    // Every row is fetched so that each row's subqueries run. A subquery finding more than one row
    // is expected to throw here and fail EXPECT_NO_THROW.
    for (const char* sql : queries)
        for (int month : {1, 2, 3}) {
            // The trace names the query behind any failure.
            SCOPED_TRACE(sql);
            EXPECT_NO_THROW({
                ResultSet rs = conn->query(QString::fromUtf8(sql), {month});
                while (rs.next()) {
                }
            });
        }
}

TEST_F(Demo, DocumentsAreValidExceptTheDeliberateOnes)
{
    // Supplier types 01 and 02 hold a CPF or CNPJ. The codes whose document fails the check are
    // collected.
    QStringList bad;
    ResultSet s = conn->query(QStringLiteral("SELECT CODIF, INSMF FROM DESFOR WHERE CODTIP IN ('01', '02') ORDER BY 1"));
    while (s.next())
        if (!validDocument(s[1].toText()))
            bad << s[0].toText();
    QStringList expected = demo::suppliersWithBadDocument();
    bad.sort();
    // Both lists are sorted so the comparison ignores order. Exactly the suppliers the demo lists
    // as bad must fail, no more and no fewer.
    expected.sort();
    EXPECT_EQ(bad, expected);

    // In these tables every document must pass.
    const char* others[] = {"SELECT CGC FROM CADCLI", "SELECT CGC FROM TABEMPRESA", "SELECT CPF FROM RESPONSAVEIS",
                            "SELECT CPF FROM ORDENPER"};
    for (const char* sql : others) {
        ResultSet rs = conn->query(QString::fromUtf8(sql));
        int n = 0;
        while (rs.next()) {
            ++n;
            EXPECT_TRUE(validDocument(rs[0].toText())) << sql << ": " << rs[0].toText().toStdString();
        }
        // At least one row per table, so the check cannot pass on an empty table.
        EXPECT_GT(n, 0) << sql;
    }
}

TEST_F(Demo, TwoBuildsHoldTheSameData)
{
    // A second build into its own temporary directory, without a progress callback, must give the
    // same data.
    test::TempDir other;
    demo::DemoOptions o;
    o.dir = other.path();
    const demo::DemoSummary again = demo::buildDemo(o);
    EXPECT_EQ(again.rowsPerTable, summary->rowsPerTable);

    ConnectParams p;
    p.database = again.accountingDb;
    Connection second = Connection::open(p);
    // Each query folds a table into a few aggregates. Products of two columns catch values paired
    // with different rows. For example, rows (1,2),(2,1) and (1,1),(2,2) both have column sums 3
    // and 3, but their sums of products are 4 and 5. The CADCLI query compares its first row only.
    const char* aggregates[] = {
        ("SELECT COUNT(*), SUM(VADEM), SUM(PKEMP * NEMPG), SUM(CHAR_LENGTH(PRODU)), SUM(FICHA), "
         "SUM(EXTRACT(DAY FROM DATAE)) FROM DESPES"),
        "SELECT COUNT(*), SUM(VADEM), SUM(NUMSUB * PKEMP) FROM VIEWLIQ",
        "SELECT COUNT(*), SUM(VALOR), SUM(ORDPG * CONTA), SUM(CHAR_LENGTH(CHEQN)) FROM RATEIO_PAGAMENTO",
        "SELECT COUNT(*), SUM(DEBIT), SUM(CREDI), SUM(NLANC * CONTA), SUM(ORDCRE), SUM(NTRANSF) FROM ORDCAI",
        "SELECT COUNT(*), SUM(VAREC), SUM(CODIGO * FICHA), SUM(ORDCRE * CONTA) FROM RECEIT",
        "SELECT COUNT(*), SUM(VALOR), SUM(NTRANSF * CONTAORIGEM * CONTADESTINO) FROM TRANSFERENCIA",
        "SELECT COUNT(*), SUM(VADEM), SUM(PKEMP * ANO_RESTO), SUM(CHAR_LENGTH(CODLO_ANT || CFPRO_ANT || CATEC_ANT)) "
        "FROM DESPES WHERE ANO_RESTO IS NOT NULL",
        "SELECT COUNT(*), SUM(CHAR_LENGTH(NOME)), SUM(CHAR_LENGTH(INSMF)), MAX(NOME) FROM DESFOR",
        "SELECT CGC, CLNT1 FROM CADCLI",
    };
    for (const char* sql : aggregates) {
        ResultSet a = conn->query(QString::fromUtf8(sql));
        ResultSet b = second.query(QString::fromUtf8(sql));
        // Each query returns one row, and both databases must produce it.
        ASSERT_TRUE(a.next());
        ASSERT_TRUE(b.next());
        // Values are compared as text, so numbers, dates and strings are all checked the same way.
        for (int i = 0; i < a.columnCount(); ++i)
            EXPECT_EQ(a[i].toText(), b[i].toText()) << sql << " column " << i;
    }
}

TEST_F(Demo, RefusesAFolderThatAlreadyHoldsTheDatabases)
{
    demo::DemoOptions o;
    o.dir = tmp->file(QStringLiteral("demo"));
    // The ini file's bytes are read before the second build, so any rewrite of it shows up
    // afterwards.
    const QByteArray before = [&] {
        QFile f(summary->keplIni);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    try {
        // Building into the folder of the suite's installation must throw, and the message has to
        // name the accounting database that already exists.
        demo::buildDemo(o);
        FAIL() << "a second build into the same folder was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(summary->accountingDb)) << e.what();
    }
    // Nothing of the existing installation was touched.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DESPES")), summary->rowsPerTable.value(QStringLiteral("DESPES")));
    QFile f(summary->keplIni);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);

    // The PCASP database alone is enough to refuse.
    test::TempDir partial;
    // Only an empty TCE_PCASP.FDB under TABDEF is created. That alone is enough to refuse, and the
    // refusal comes before any accounting database is written, as the last check shows.
    QDir(partial.path()).mkpath(QStringLiteral("TABDEF"));
    QFile stray(partial.file(QStringLiteral("TABDEF/TCE_PCASP.FDB")));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    o.dir = partial.path();
    EXPECT_THROW(demo::buildDemo(o), std::runtime_error);
    EXPECT_FALSE(QFile::exists(partial.file(QStringLiteral("ARQ2015/KEPL2015.FDB"))));
}

} // namespace
