#include "format/formatter.h"
#include "printers.h"

#include <QLocale>
#include <gtest/gtest.h>

using sicom::ConversionError;
using sicom::FormataCampo;

namespace {

struct Case {
    const char* code;
    int width;
    const char* value;
    const char* expected;
};

void expectRendered(const Case* begin, const Case* end)
{
    for (const Case* c = begin; c != end; ++c) {
        SCOPED_TRACE(std::string(c->code) + " " + std::to_string(c->width) + " [" + c->value + "]");
        EXPECT_EQ(FormataCampo(QString::fromUtf8(c->code), c->width, QString::fromUtf8(c->value)),
                  QString::fromUtf8(c->expected));
        // The line writer's path appends the same text after what the line holds.
        QString linha = QStringLiteral("10;");
        sicom::AnexaCampo(linha, c->code, c->width, QString::fromUtf8(c->value), QStringLiteral(";"));
        EXPECT_EQ(linha, QStringLiteral("10;") + QString::fromUtf8(c->expected));
    }
}

TEST(FormataCampo, WorkedExamples)
{
    const Case cases[] = {
        {"ST", 5, "Belo Horizonte", "Belo;"},
        {"ST", 10, "", " ;"},
        {"ST", 20, "  abc  ", "  abc;"},
        {"SE", 6, "ab", "ab    ;"},
        {"TF", 2, "5", "05;"},
        {"TF", 2, "123", "123;"},
        {"IN", 4, "1.234,5", "12345;"},
        {"SP", 11, "123.456.789-01", "12345678901;"},
        {"VL", 14, "1234,5", "1234,50;"},
        {"VL", 14, "", "0,00;"},
        {"VL", 14, "-0,5", "-0,50;"},
        {"VL4", 14, "2,5", "2,5000;"},
        {"VL3", 7, "10", "10,000;"},
        {"VL", 6, "1234567,89", "1234567,89;"},  // read whole, never cut to another number
        {"VZ", 10, "-12,5", "-000012,50;"},
        {"DS", 8, "05/03/2015", "05032015;"},
        {"DTR", 10, "05/03/2015", "2015-03-05;"},
        {"DS", 8, "", ";"},
        {"TF", 2, "99", "99;"},
    };
    expectRendered(std::begin(cases), std::end(cases));
}

TEST(FormataCampo, TextCodes)
{
    const Case cases[] = {
        {"ST", 10, "a;b;", "ab;"},              // ";" never reaches the file
        {"ST", 10, "ab\r\ncd", "abcd;"},        // CR/LF pair removed ...
        {"ST", 10, "ab\ncd", "ab\ncd;"},        // ... a lone line feed stays
        {"ST", 10, "ab\rcd", "ab\rcd;"},
        {"ST", 3, "ab;cdef", "abc;"},           // cleaned, then cut
        {"ST", 4, "ab  cd", "ab;"},             // cut, then trailing blanks removed
        {"ST", 5, "   ", " ;"},
        {"ST", 0, "abc", " ;"},
        {"SE", 4, "abcdefgh", "abcd;"},
        {"SE", 4, "a;b", "ab  ;"},
        {"SE", 3, "", "   ;"},
        {"XX", 3, "abcdef", "abc;"},            // unknown code: the cleaned value as it is
        {"XX", 10, "a;b ", "ab ;"},
    };
    expectRendered(std::begin(cases), std::end(cases));
}

TEST(FormataCampo, DigitCodes)
{
    const Case cases[] = {
        // A missing value is the empty field (the line writer puts its one
        // blank), never zeros that read as a code: width 1, 2 and 5, blank or
        // empty, and punctuation with no digit.
        {"TF", 1, "", ";"},
        {"TF", 2, "", ";"},
        {"TF", 2, "  ", ";"},
        {"IN", 5, "", ";"},
        {"SP", 5, " ", ";"},
        {"SP", 14, "./-", ";"},
        {"TF", 2, ",", ";"},
        {"TF", 1, "0", "0;"},                   // a real zero stays
        {"TF", 4, "12,5", "0125;"},
        {"TF", 0, "7", "7;"},
        {"TF", 2, "12345", "12345;"},           // never cut
        {"TF", 3, " 5", "00 5;"},               // blanks around are not counted
        {"IN", 3, "1.2", "012;"},
        {"SP", 14, "11.222.333/0001-81", "11222333000181;"},
        {"SP", 8, "1/2-3", "00000123;"},
        // ";" and CR/LF pairs are dropped from digit codes too, so a stray
        // separator cannot add a column to the record.
        {"TF", 3, "1;2", "012;"},
        {"IN", 3, "1\r\n2", "012;"},
        {"SP", 3, "1;-2", "012;"},
    };
    expectRendered(std::begin(cases), std::end(cases));
}

TEST(FormataCampo, AmountCodes)
{
    const Case cases[] = {
        // Places from the third character of the code, 2 otherwise.
        {"VL", 14, "1", "1,00;"},
        {"VL0", 14, "1", "1,00;"},
        {"VL1", 14, "1", "1,0;"},
        {"VL2", 14, "1", "1,00;"},
        {"VL9", 20, "1", "1,000000000;"},
        {"VLX", 14, "1", "1,00;"},
        // One tie rule, half away from zero.
        {"VL1", 14, "1,15", "1,2;"},
        {"VL", 14, "0,125", "0,13;"},
        {"VL", 14, "-2,345", "-2,35;"},
        {"VL", 14, "-0,001", "0,00;"},          // rounds to zero: no sign
        // Read to four places first, then to the code's places.
        {"VL3", 14, "0,12345", "0,124;"},
        {"VL4", 14, "1,23456", "1,2346;"},
        // Notation and cleaning.
        {"VL", 14, "1234.5", "1234,50;"},       // the database's plain form
        {"VL", 14, " 12,3 ", "12,30;"},
        {"VL", 14, " ", "0,00;"},               // a blank amount is zero
        {"VL", 14, "1;5", "15,00;"},
        {"VL", 14, "12345678901234,5", "12345678901234,50;"},
        {"VL", 14, "123456789012.34", "123456789012,34;"},
        {"VL", 20, "123456789012345678", "123456789012345678,00;"},
    };
    expectRendered(std::begin(cases), std::end(cases));
}

TEST(FormataCampo, ZeroFilledAmount)
{
    const Case cases[] = {
        {"VZ", 10, "12,5", "12,50;"},           // positive: not filled
        {"VZ", 10, "-1;5", "-000015,00;"},
        {"VZ", 10, "-0,001", "0,00;"},
        {"VZ", 10, "-0,005", "-000000,01;"},
        // Digits that already fill the width keep every digit, "-" in front.
        {"VZ", 3, "-12", "-12,00;"},
        {"VZ", 6, "-1234,56", "-1234,56;"},     // read whole, never cut to another number
        {"VZ", 4, "-1,5", "-1,50;"},
        {"VZ", 5, "-1,5", "-1,50;"},
        {"VZ", 6, "-1,5", "-01,50;"},
    };
    expectRendered(std::begin(cases), std::end(cases));
}

TEST(FormataCampo, DateCodes)
{
    const Case cases[] = {
        {"DB", 10, "05/03/2015", "05/03/2015;"},
        {"DS", 8, "5/3/2015", "05032015;"},
        {"DS", 8, " 05/03/2015 ", "05032015;"},
        {"DS", 8, "2015-03-05", "05032015;"},
        {"DS", 8, "29/02/2016", "29022016;"},
        {"DS", 2, "31/12/1999", "31121999;"},    // the width does not cut a date
        {"DS", 8, "   ", ";"},
        {"DB", 10, " ", ";"},
        {"DTR", 10, "", ";"},
    };
    expectRendered(std::begin(cases), std::end(cases));
}

TEST(FormataCampo, UnreadableValuesRaiseConversionErrorNamingCodeAndValue)
{
    const Case cases[] = {
        {"VL", 14, "abc", ""},
        {"VL2", 14, "1.234,56", ""},
        {"VL4", 14, "1e3", ""},
        {"VZ", 10, "", ""},                     // VZ has no empty-to-zero rule
        {"VZ", 10, "x", ""},
        {"DS", 8, "31/02/2015", ""},
        {"DS", 8, "05/03/15", ""},
        {"DB", 10, "2015/03/05", ""},
        {"DTR", 10, "05-03-2015", ""},
        {"DS", 8, "05/03/2015 10:00", ""},
        {"DS", 8, "05/03/2015;", ""},
    };
    for (const Case& c : cases) {
        const QString code = QString::fromUtf8(c.code);
        const QString value = QString::fromUtf8(c.value);
        SCOPED_TRACE(std::string(c.code) + " [" + c.value + "]");
        try {
            FormataCampo(code, c.width, value);
            ADD_FAILURE() << "no ConversionError";
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.campo(), code);
            EXPECT_EQ(e.valor(), value);
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.contains(code)) << e.what();
            EXPECT_TRUE(message.contains(u'"' + value + u'"')) << e.what();
        }
        QString linha;
        EXPECT_THROW(sicom::AnexaCampo(linha, c.code, c.width, value, QStringLiteral(";")), ConversionError);
    }
}

TEST(FormataCampo, SeparatorIsAnArgument)
{
    EXPECT_EQ(FormataCampo("ST", 5, "abc", ""), QStringLiteral("abc"));
    EXPECT_EQ(FormataCampo("VL", 14, "1", "|"), QStringLiteral("1,00|"));
    EXPECT_EQ(FormataCampo("DS", 8, "", ""), QString());
}

TEST(FormataCampo, IgnoresTheProcessLocale)
{
    const QLocale before;
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German),
                                  QLocale(QLocale::Portuguese, QLocale::Brazil)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        EXPECT_EQ(FormataCampo("VL", 14, "1234,5"), QStringLiteral("1234,50;"));
        EXPECT_EQ(FormataCampo("VL", 14, "1234.5"), QStringLiteral("1234,50;"));
        EXPECT_EQ(FormataCampo("DS", 8, "05/03/2015"), QStringLiteral("05032015;"));
        EXPECT_EQ(FormataCampo("DTR", 10, "05/03/2015"), QStringLiteral("2015-03-05;"));
    }
    QLocale::setDefault(before);
}

} // namespace
