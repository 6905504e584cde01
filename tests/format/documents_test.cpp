#include "format/documents.h"

#include <gtest/gtest.h>

using sicom::ValidaCNPJ;
using sicom::ValidaCPF;

namespace {

struct Case {
    const char* text;
    bool valid;
};

// Check digits below were worked out by hand with the usual descending-weight
// rule (11 minus the remainder, 0 for 10 or 11).
TEST(ValidaCPF, ChecksBothDigits)
{
    const Case cases[] = {
        {"52998224725", true},
        {"529.982.247-25", true},           // punctuation does not matter
        {" 529 982 247/25_", true},
        {"111.444.777-35", true},
        {"123.456.789-09", true},           // first check digit from remainder 10
        {"987.654.321-00", true},           // remainders 0 and 10
        {"000.000.001-91", true},
        {"52998224724", false},             // second check digit wrong
        {"52998224715", false},             // first check digit wrong
        {"12345678900", false},
        {"00000000000", false},             // all digits equal, though the sums match
        {"000.000.000-00", false},
        {"11111111111", false},
        {"999.999.999-99", false},
        {"5299822472", false},              // 10 digits
        {"529982247250", false},            // 12 digits
        {"5299822472a", false},             // a letter
        {"529.982.247-2X", false},
        {"529,982,247-25", false},          // "," is not accepted punctuation
        {"11222333000181", false},          // a valid CNPJ is no CPF
        {"", true},                         // nothing to check
        {" .-/_", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ValidaCPF(QString::fromUtf8(c.text)), c.valid);
    }
}

TEST(ValidaCNPJ, ChecksBothDigits)
{
    const Case cases[] = {
        {"11222333000181", true},
        {"11.222.333/0001-81", true},
        {"60.446.118/0001-70", true},       // second check digit from remainder 10
        {"12.312.312/0001-10", true},       // remainders 1 and 10 (ascending weights)
        {"00.000.000/0001-91", true},
        {"11222333000182", false},          // second check digit wrong
        {"11222333000191", false},          // first check digit wrong
        {"00000000000000", false},
        {"11.111.111/1111-11", false},
        {"112223330001", false},            // 12 digits
        {"1122233300018", false},           // 13 digits
        {"112223330001810", false},         // 15 digits
        {"52998224725", false},             // a valid CPF is no CNPJ
        {"11.222.333/0001-8A", false},
        {"", true},
        {"  ./-", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ValidaCNPJ(QString::fromUtf8(c.text)), c.valid);
    }
}

TEST(ValidaDocumentos, TwelveOrThirteenDigitsFailBoth)
{
    for (const char* text : {"123456789012", "1234567890123", "12.345.678/9012-3"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ValidaCPF(QString::fromUtf8(text)));
        EXPECT_FALSE(ValidaCNPJ(QString::fromUtf8(text)));
    }
}

} // namespace
