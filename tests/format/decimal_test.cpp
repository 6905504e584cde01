/*
 * Tests Decimal, a 64-bit count of units with a scale of 0 to 18 decimal places. They cover
 * parsing with a comma or a dot, and building from Firebird scaled integers and from doubles. They
 * also cover exact arithmetic that raises DecimalOverflow rather than wrapping, ordering by value
 * across scales, and half-away-from-zero rounding when the value is turned into text.
 */
#include "format/decimal.h"
#include "format/errors.h"
#include "printers.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using sicom::ConversionError;
using sicom::Decimal;
using sicom::DecimalOverflow;

namespace {

// Boundary values for the overflow and comparison cases. kMin has no positive counterpart within
// qint64.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// Uses the throwing parse. tryParse returns an empty optional instead.
Decimal dec(const char* text)
{
    return Decimal::parse(QString::fromUtf8(text));
}

TEST(Decimal, ParsesBrazilianAndDatabaseNotation)
{
    // Each case gives the expected units and scale, so the value is units divided by 10^scale.
    // Beyond 18 fraction digits the 19th decides the rounding: "0,1234567890123456789" rounds the
    // kept 8 up to 9. In "92233720368547758,089" only one fraction digit still fits 64 bits, so
    // the following 8 rounds 922337203685477580 up to ...581 at scale 1.
    struct Case { const char* text; qint64 units; int scale; };
    const Case cases[] = {
        {"1234,56", 123456, 2},
        {"-0,5", -5, 1},
        {",5", 5, 1},
        {"7,", 7, 0},
        {"+3", 3, 0},
        {"  12,30  ", 1230, 2},
        {"-0,00", 0, 2},
        {"1234.56", 123456, 2},           // the database's plain form
        {"9223372036854775807", kMax, 0},
        {"-9223372036854775807", -kMax, 0},
        // Beyond 18 places the first dropped digit rounds, half away from zero.
        {"0,1234567890123456789", 123456789012345679LL, 18},
        {"-0,0000000000000000005", -1, 18},
        {"0,0000000000000000004999", 0, 18},
        // Fractional digits that no longer fit 64 bits are rounded off too.
        {"92233720368547758,089", 922337203685477581LL, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto d = Decimal::tryParse(QString::fromUtf8(c.text));
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->units(), c.units);
        EXPECT_EQ(d->scale(), c.scale);
    }
}

TEST(Decimal, RefusesTextThatIsNotAPlainNumber)
{
    // Refused texts include a lone sign or separator, two separators, grouping marks, exponents,
    // hex and inner blanks. Also refused is an integer part one past kMax, which is not rounded
    // the way extra fraction digits are.
    const char* cases[] = {
        "", " ", "-", ",", "+,", "--1", "1,2,3", "1.2.3", "1.234,56", "1,234.56",
        "1e3", "abc", "12a", "1 234", "9223372036854775808", "0x10", "\xC2\xBD",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Decimal::tryParse(QString::fromUtf8(text)).has_value());
    }
}

TEST(Decimal, ParseErrorNamesTheValue)
{
    // The error keeps the raw text and quotes it in what().
    try {
        dec("12,3x");
        FAIL() << "no ConversionError";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.valor(), QStringLiteral("12,3x"));
        EXPECT_NE(std::string(e.what()).find("\"12,3x\""), std::string::npos) << e.what();
    }
}

TEST(Decimal, BuildsFromFirebirdScaledIntegers)
{
    // A negative Firebird scale becomes that many places, and a positive one multiplies: 5 with
    // scale 2 gives 500. Scaling kMax up overflows, and scales beyond 18 places, or a negative
    // Decimal scale, raise invalid_argument.
    struct Case { qint64 value; int scale; const char* text; };
    const Case cases[] = {
        {123456, -2, "1234,56"},
        {-5, -2, "-0,05"},
        {70000, -4, "7,0000"},
        {42, 0, "42"},
        {5, 2, "500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Decimal::fromFirebird(c.value, c.scale).toString(), QString::fromUtf8(c.text));
    }
    EXPECT_THROW(Decimal::fromFirebird(kMax, 1), DecimalOverflow);
    EXPECT_THROW(Decimal::fromFirebird(1, -19), std::invalid_argument);
    EXPECT_THROW(Decimal(1, 19), std::invalid_argument);
    EXPECT_THROW(Decimal(1, -1), std::invalid_argument);
}

TEST(Decimal, ArithmeticIsExact)
{
    // The sums are exact where binary doubles would not be. A sum takes the larger scale of its
    // operands, so 1,5 plus 0,125 shows three places.
    EXPECT_EQ(dec("0,1") + dec("0,2"), dec("0,3"));
    EXPECT_EQ((dec("0,1") + dec("0,2")).toString(), QStringLiteral("0,3"));
    EXPECT_EQ((dec("1000000,01") - dec("0,02")).toString(), QStringLiteral("999999,99"));
    EXPECT_EQ((dec("1,5") + dec("0,125")).toString(), QStringLiteral("1,625"));
    EXPECT_EQ((-dec("2,50")).toString(), QStringLiteral("-2,50"));
    EXPECT_EQ(dec("-3,1").abs(), dec("3,1"));
    EXPECT_EQ(dec("3,1").abs(), dec("3,1"));

    // A default Decimal is zero, and ten additions of 0,1 give exactly 1.
    Decimal total;
    for (int i = 0; i < 10; ++i)
        total += dec("0,1");
    EXPECT_EQ(total, Decimal::fromInt(1));
    total -= dec("1,00");
    EXPECT_TRUE(total.isZero());
}

TEST(Decimal, OverflowIsDetectedNotWrapped)
{
    // Negating or taking the absolute value of kMin has no 64-bit result, so it raises
    // DecimalOverflow.
    EXPECT_THROW(Decimal(kMax, 0) + Decimal(1, 0), DecimalOverflow);
    EXPECT_THROW(Decimal(kMin, 0) - Decimal(1, 0), DecimalOverflow);
    EXPECT_THROW(-Decimal(kMin, 2), DecimalOverflow);
    EXPECT_THROW(Decimal(kMin, 2).abs(), DecimalOverflow);
    // Aligning scales can overflow on its own.
    EXPECT_THROW(Decimal(kMax / 10, 0) + Decimal(1, 2), DecimalOverflow);
    // Reaching exactly kMax is still allowed.
    EXPECT_EQ(Decimal(kMax - 1, 0) + Decimal(1, 0), Decimal(kMax, 0));
}

TEST(Decimal, ComparesValuesAcrossScales)
{
    // Equality is by value, so 1,5 equals 1,50. The last four cases order correctly even though
    // kMax cannot be multiplied by 10^18 to match the other scale.
    struct Case { Decimal a; Decimal b; int expected; };
    const Case cases[] = {
        {dec("1,5"), dec("1,50"), 0},
        {dec("0,00"), dec("-0"), 0},
        {dec("1,49"), dec("1,5"), -1},
        {dec("-1,5"), dec("-1,49"), -1},
        {dec("10"), dec("9,999"), 1},
        // The operand with fewer places cannot be scaled within 64 bits.
        {Decimal(kMax, 0), Decimal(1, 18), 1},
        {Decimal(-kMax, 0), Decimal(-1, 18), -1},
        {Decimal(1, 18), Decimal(kMax, 0), -1},
        {Decimal(-1, 18), Decimal(-kMax, 0), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.toString().toStdString() + " vs " + c.b.toString().toStdString());
        const auto order = c.a <=> c.b;
        EXPECT_EQ(order < 0 ? -1 : (order > 0 ? 1 : 0), c.expected);
    }
}

TEST(Decimal, RoundsHalfAwayFromZero)
{
    // In "9,995" the rounding carries into a new integer digit, giving 10,00. A negative value
    // that rounds to zero loses its sign.
    struct Case { const char* value; int places; const char* text; };
    const Case cases[] = {
        {"1,15", 1, "1,2"},
        {"0,125", 2, "0,13"},
        {"-2,5", 0, "-3"},
        {"2,5", 0, "3"},
        {"-0,125", 2, "-0,13"},
        {"1,14999", 1, "1,1"},
        {"0,005", 2, "0,01"},
        {"-0,004", 2, "0,00"},      // rounds to zero: no sign
        {"9,995", 2, "10,00"},
        {"1,5", 3, "1,500"},        // more places than held: zeros appended
        {"-7", 2, "-7,00"},
        {"0,000000000000000001", 18, "0,000000000000000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(dec(c.value).toString(c.places), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(dec("1,15").rounded(1), dec("1,2"));
    EXPECT_EQ(dec("1,15").rounded(1).scale(), 1);
    // rounded() never widens: asking for 4 places on a scale-1 value keeps scale 1.
    EXPECT_EQ(dec("1,1").rounded(4).scale(), 1);
    // Appending zeros is textual: no overflow for a value already at its limit.
    EXPECT_EQ(Decimal(kMax, 0).toString(2), QStringLiteral("9223372036854775807,00"));
    EXPECT_EQ(Decimal(kMin, 0).toString(), QStringLiteral("-9223372036854775808"));
}

TEST(Decimal, ReadsDoublesThroughTheirShortestDecimalText)
{
    // A double is read through its shortest decimal text, so 0.1 becomes exactly 0,1. 1e-30 rounds
    // to zero at 18 places. NaN and infinity raise ConversionError, and 1e20 exceeds qint64 and
    // raises DecimalOverflow.
    EXPECT_EQ(Decimal::fromDouble(0.1), dec("0,1"));
    EXPECT_EQ(Decimal::fromDouble(0.1) + Decimal::fromDouble(0.2), dec("0,3"));
    EXPECT_EQ(Decimal::fromDouble(-1234.5), dec("-1234,5"));
    EXPECT_EQ(Decimal::fromDouble(1e-30), Decimal());
    EXPECT_THROW(Decimal::fromDouble(std::nan("")), ConversionError);
    EXPECT_THROW(Decimal::fromDouble(HUGE_VAL), ConversionError);
    EXPECT_THROW(Decimal::fromDouble(1e20), DecimalOverflow);
}

} // namespace
