// The helpers the generators share, against a real database: the month's
// bound dates and the order of texts as the database gives them.

#include "engine/session.h"
#include "generators/comum.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace sicom;

namespace {

class ComumTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn = std::make_unique<db::Connection>(test::createDatabase(tmp.file("t.fdb")));
        db::runScript(*conn, QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, DIA DATE, MOMENTO TIMESTAMP, "
                                            "TEXTO VARCHAR(10));"));
    }
    test::TempDir tmp;
    std::unique_ptr<db::Connection> conn;
};

QList<int> ids(db::ResultSet rs)
{
    QList<int> r;
    while (rs.next())
        r << int(rs[0].toInt());
    std::sort(r.begin(), r.end());
    return r;
}

TEST_F(ComumTest, MonthFiltersTakeEveryHourOfTheMonthAndNothingElse)
{
    // Each row on both columns: the date, and the last or first second of it.
    const struct { int id; QDate dia; QTime hora; } linhas[] = {
        {0, QDate(2014, 12, 31), QTime(23, 59, 59)},
        {1, QDate(2015, 1, 31), QTime(23, 59, 59)}, {2, QDate(2015, 2, 1), QTime(0, 0)},
        {3, QDate(2015, 2, 28), QTime(23, 59, 59)}, {4, QDate(2015, 3, 1), QTime(0, 0)},
        {5, QDate(2015, 12, 1), QTime(0, 0)},       {6, QDate(2015, 12, 31), QTime(23, 59, 59)},
        {7, QDate(2016, 1, 1), QTime(0, 0)},        {8, QDate(2016, 2, 29), QTime(12, 0)},
        {9, QDate(2016, 3, 1), QTime(0, 0)},
    };
    for (const auto& l : linhas)
        conn->execute(QStringLiteral("INSERT INTO T (ID, DIA, MOMENTO) VALUES (?, ?, ?)"), {l.id, l.dia, QDateTime(l.dia, l.hora)});

    const struct { const char* ano; const char* mes; QList<int> esperados, anosAnteriores; } casos[] = {
        {"2015", "01", {1}, {0}},
        {"2015", "02", {2, 3}, {0}},                   // 28 February, to its last second
        {"2015", "12", {5, 6}, {0}},                   // the next month is in the next year
        {"2016", "02", {8}, {0, 1, 2, 3, 4, 5, 6}},    // a leap year's 29 February
        {"2015", "13", {}, {0}},                       // the closing month has no dates
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ano) + "/" + c.mes);
        RemittanceSession s;
        s.AnoExercicio = QLatin1String(c.ano);
        s.defineMesReferencia(QLatin1String(c.mes));
        const PeriodoMes mes = periodoMes(s);
        EXPECT_EQ(ids(conn->query(QStringLiteral("SELECT ID FROM T WHERE DIA >= ? AND DIA < ?"), {mes.inicio, mes.fim})),
                  c.esperados);
        EXPECT_EQ(ids(conn->query(QStringLiteral("SELECT ID FROM T WHERE MOMENTO >= ? AND MOMENTO < ?"), {mes.inicio, mes.fim})),
                  c.esperados);
        EXPECT_EQ(ids(conn->query(QStringLiteral("SELECT ID FROM T WHERE MOMENTO < ?"), {mes.inicioDoAno})), c.anosAnteriores);
        QList<int> emMemoria;
        for (const auto& l : linhas)
            if (mes.contem(l.dia))
                emMemoria << l.id;
        EXPECT_EQ(emMemoria, c.esperados);
    }
}

TEST_F(ComumTest, TextsCompareAndSortAsTheDatabaseDoes)
{
    // Byte order of the code page ("€" is 0x80, below "Á" 0xC1), a text before
    // the longer ones it starts, even when a TAB (below the blank) follows.
    const QStringList textos = {QStringLiteral("á"), QStringLiteral("A!"), QStringLiteral("€"), QStringLiteral("B"),
                                QStringLiteral("A"), QStringLiteral("A\t"), QStringLiteral("a"), QStringLiteral("Á"),
                                QStringLiteral("AB"), QString()};
    int id = 0;
    for (const QString& t : textos)
        conn->execute(QStringLiteral("INSERT INTO T (ID, TEXTO) VALUES (?, ?)"), {++id, t});
    QStringList doBanco;
    db::ResultSet rs = conn->query(QStringLiteral("SELECT TEXTO FROM T ORDER BY TEXTO"));
    while (rs.next())
        doBanco << rs[0].toText();

    QStringList emMemoria = textos;
    std::sort(emMemoria.begin(), emMemoria.end(),
              [](const QString& a, const QString& b) { return comparaTextoBanco(a, b) < 0; });
    EXPECT_EQ(emMemoria, doBanco);

    // Trailing blanks do not count, on either side.
    EXPECT_EQ(comparaTextoBanco(QStringLiteral("AB"), QStringLiteral("AB  ")), 0);
    EXPECT_EQ(comparaTextoBanco(QStringLiteral(" "), QString()), 0);
    db::ResultSet igual = conn->query(QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE WHERE CAST('AB' AS VARCHAR(5)) = 'AB  '"));
    ASSERT_TRUE(igual.next());
    EXPECT_EQ(igual[0].toInt(), 1);
}

} // namespace
