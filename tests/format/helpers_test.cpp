/*
 * Tests the text, number, date and file helpers under the formatters. These cover digit filtering,
 * accent and symbol replacement, blank and line-break cleanup, trimming and zero filling. Also
 * checked are CNPJ/CPF punctuation, decimal formatting, month length and leap years, the version
 * string, pattern-based file deletion, and a statement runner that reports failures through a
 * callback instead of throwing.
 */
#include "format/helpers.h"
#include "printers.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace sicom;

namespace {

// Turns UTF-8 literals into QString, since many cases hold accented text.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

struct TextCase {
    const char* in;
    const char* out;
};

TEST(Helpers, DigitsOnly)
{
    // Only ASCII 0 to 9 count as digits. Arabic-Indic digits and other numeric symbols are
    // dropped, and both extraction functions must agree.
    const TextCase cases[] = {
        {"123.456.789-01", "12345678901"},
        {"a1b2c3", "123"},
        {"", ""},
        {"abc", ""},
        {"\xD9\xA1\xD9\xA2\xC2\xBD", ""},  // Arabic-Indic digits and ½ are no digits
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(SoNumeros(u8(c.in)), u8(c.out));
        EXPECT_EQ(ApenasDigitos(u8(c.in)), u8(c.out));
    }
    EXPECT_TRUE(EhDigito(u'0'));
    EXPECT_TRUE(EhDigito(u'9'));
    EXPECT_FALSE(EhDigito(u'/'));
    EXPECT_FALSE(EhDigito(u':'));
    // U+0661, a non-ASCII digit, is refused like the ASCII neighbours '/' and ':'.
    EXPECT_FALSE(EhDigito(QChar(0x0661)));
}

TEST(Helpers, RemoveAcentos)
{
    // Listed accented vowels and ç map to their base letters and "&" becomes "E". Ordinal and
    // degree signs become "o" or "a", and each listed symbol becomes one blank, so 15 symbols give
    // 15 blanks. Letters outside the table, such as è or ñ, stay.
    const TextCase cases[] = {
        {"Ação & Cia", "Acao E Cia"},
        {"àâãá êé í ôõó ûúü ç", "aaaa ee i ooo uuu c"},
        {"ÀÂÃÁ ÊÉ Í ÔÕÓ ÛÚÜ Ç", "AAAA EE I OOO UUU C"},
        {"nº 5, 1ª, 30°", "no 5, 1a, 30o"},
        {"*?!@#$%´`¨^~\"'€", "               "},
        {"èÈìñ;-_", "èÈìñ;-_"},            // anything else stays
        {"", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(RemoveAcentos(u8(c.in)), u8(c.out));
    }
}

TEST(Helpers, BlanksAndLineBreaks)
{
    // A run of CR and LF characters becomes one blank so words never merge. A tab or any other
    // control character becomes one blank each, so "a\x01b\x7f" gives "a b ".
    const TextCase quebras[] = {
        {"a\r\nb\rc\nd", "a b c d"},         // words on two lines stay two words
        {"SA\u00daDE\r\n\r\nMARIANA", "SA\u00daDE MARIANA"},  // a run of breaks is one blank
        {"ESPECIAL\tART. 2", "ESPECIAL ART. 2"},   // a tab is a blank
        {"a\x01" "b\x7f", "a b "},            // so is any other control character
        {"sem quebra", "sem quebra"},
        {"", ""},
    };
    for (const TextCase& c : quebras) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(RemoveQuebrasLinha(u8(c.in)), u8(c.out));
    }
    // Every blank is removed, not just the outer ones.
    EXPECT_EQ(RemoveEspacos(u8(" a b  c ")), u8("abc"));

    // Only trailing blanks go. An all-blank text keeps one blank rather than becoming empty, and a
    // trailing tab stays.
    const TextCase finais[] = {
        {"   ", " "},
        {"", ""},
        {"ab  ", "ab"},
        {"  ab", "  ab"},
        {"a", "a"},
        {"a\t", "a\t"},                    // only blanks are removed
    };
    for (const TextCase& c : finais) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(RemoveEspacosFinais(u8(c.in)), u8(c.out));
    }

    // Only blanks count as empty, so a lone tab is not empty.
    EXPECT_TRUE(EstaVazio(u8("")));
    EXPECT_TRUE(EstaVazio(u8("   ")));
    EXPECT_FALSE(EstaVazio(u8(" a ")));
    EXPECT_FALSE(EstaVazio(u8("\t")));
}

TEST(Helpers, CaseAndCharacterReplacement)
{
    // Only ASCII letters are upper-cased, so ç and ã stay lower case.
    EXPECT_EQ(Maiusculas(u8("ação abc xyz 123")), u8("AçãO ABC XYZ 123"));
    EXPECT_EQ(TrocaCaractere(u8("a;b;c"), u';', u','), u8("a,b,c"));
    EXPECT_EQ(TrocaCaractere(u8("a;b"), u';', u' '), u8("a b"));
    EXPECT_EQ(TrocaCaractere(u8("abc"), u';', u','), u8("abc"));
    EXPECT_EQ(Se(true, u8("sim"), u8("não")), u8("sim"));
    EXPECT_EQ(Se(false, u8("sim"), u8("não")), u8("não"));
}

TEST(Helpers, RightPartAndRepetition)
{
    // Direita returns the last n characters, the whole text when n exceeds its length, and an
    // empty text for zero or negative n. Replica follows the same rule for non-positive counts.
    struct Case { const char* text; int count; const char* out; };
    const Case cases[] = {
        {"abcdef", 2, "ef"},
        {"ab", 5, "ab"},
        {"abc", 0, ""},
        {"abc", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Direita(u8(c.text), c.count), u8(c.out));
    }
    EXPECT_EQ(Replica(3, u'0'), u8("000"));
    EXPECT_EQ(Replica(0, u'x'), QString());
    EXPECT_EQ(Replica(-2, u'x'), QString());
}

TEST(Helpers, ZeroFilling)
{
    // Non-digits are dropped first, then the digits are zero-filled or cut from the left: "1.2-3"
    // becomes "123" and then "00123", while "12345" at width 3 keeps "345".
    struct TextWidth { const char* text; int width; const char* out; };
    const TextWidth texts[] = {
        {"7", 2, "07"},
        {"12345", 3, "345"},
        {"1.2-3", 5, "00123"},
        {"", 2, "00"},
        {"abc", 0, ""},
    };
    for (const TextWidth& c : texts) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ZerosEsquerda(u8(c.text), c.width), u8(c.out));
    }

    struct IntWidth { qint64 n; int width; const char* out; };
    // A negative number puts "-" before its digits filled or cut to width minus one: -5 at width 3
    // gives "-05" and -1234 gives "-34". kMin keeps its last three digits "808" with no overflow.
    const IntWidth ints[] = {
        {7, 3, "007"},
        {12345, 3, "345"},
        {0, 2, "00"},
        {5, 0, ""},
        {-5, 3, "-05"},
        {-1234, 3, "-34"},
        {std::numeric_limits<qint64>::min(), 4, "-808"},
    };
    for (const IntWidth& c : ints) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(IntZeros(c.n, c.width), u8(c.out));
    }
}

TEST(Helpers, FormataCnpjCpf)
{
    // Punctuation is rebuilt from the digits alone. 14 digits get the CNPJ mask, 11 the CPF mask,
    // and 12 digits the layout shown. Other lengths come back as bare digits, and an empty text
    // stays empty.
    const TextCase cases[] = {
        {"11222333000181", "11.222.333/0001-81"},
        {"11 222;333.0001/8-1", "11.222.333/0001-81"},  // punctuation rebuilt from the digits
        {"123456789012", "12.345.67890-12"},
        {"52998224725", "529.982.247-25"},
        {"529-982", "529982"},
        {"", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(FormataCnpjCpf(u8(c.in)), u8(c.out));
    }
}

TEST(Helpers, FormataNumero)
{
    struct Case { int places; const char* value; const char* out; };
    // Rounding is half away from zero, with no thousands grouping. Places are clamped to 0..18, so
    // -1 acts as 0 and 25 as 18.
    const Case cases[] = {
        {2, "1234,567", "1234,57"},
        {2, "-1234,565", "-1234,57"},
        {4, "2,5", "2,5000"},
        {0, "2,5", "3"},
        {2, "-0,004", "0,00"},
        {2, "1000000000000", "1000000000000,00"},   // no grouping
        {-1, "2,5", "3"},                           // places kept within 0..18
        {25, "1", "1,000000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormataNumero(c.places, Decimal::parse(u8(c.value))), u8(c.out));
    }
}

TEST(Helpers, UltimoDiaMes)
{
    // The month is read from the part before the year, whether or not a day comes first. A
    // two-digit year uses only divisibility by four ("00" gives 29). A four-digit year also gets
    // the century rule, so 1900 and 2100 give 28.
    struct Case { const char* date; int days; };
    const Case cases[] = {
        {"15/02/2016", 29},
        {"02/2015", 28},
        {"10/11/2015", 30},
        {"31/01/2015", 31},
        {"01/04/15", 30},
        {"06/2015", 30},
        {"01/09/2015", 30},
        {"12/2015", 31},
        {"02/16", 29},
        {"02/15", 28},
        {"15/02/00", 29},
        {"15/02/2000", 29},
        {"15/02/1900", 28},     // a four-digit year gets the century rule
        {"15/02/2100", 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(UltimoDiaMes(u8(c.date)), c.days);
    }
    EXPECT_THROW(UltimoDiaMes(u8("15/02/xx")), ConversionError);
}

TEST(Helpers, LeapYears)
{
    struct Case { const char* year; bool leap; };
    // AnoBissexto on text checks only divisibility by four, so "1900" counts as leap.
    // EhAnoBissexto on an integer applies the full Gregorian rule. Non-numeric or empty text
    // raises ConversionError.
    const Case texts[] = {
        {"00", true},           // 2000
        {"1900", true},         // only divisibility by four
        {"16", true},
        {"15", false},
        {"2016", true},
        {"2015", false},
    };
    for (const Case& c : texts) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(AnoBissexto(u8(c.year)), c.leap);
    }
    EXPECT_THROW(AnoBissexto(u8("abc")), ConversionError);
    EXPECT_THROW(AnoBissexto(u8("")), ConversionError);

    EXPECT_FALSE(EhAnoBissexto(1900));
    EXPECT_FALSE(EhAnoBissexto(2100));
    EXPECT_FALSE(EhAnoBissexto(2015));
    EXPECT_TRUE(EhAnoBissexto(2000));
    EXPECT_TRUE(EhAnoBissexto(2016));
}

TEST(Helpers, VersaoPrograma)
{
    // The version comes from the build's SICOM_VERSION macro and has four dot-separated numbers.
    EXPECT_EQ(VersaoPrograma(), QStringLiteral(SICOM_VERSION));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(VersaoPrograma()).hasMatch());
}

TEST(Helpers, ApagaArquivosDeletesMatchingFilesOnly)
{
    // The set-up mixes the letter case of matching names, adds a non-matching extension, a match
    // inside a subdirectory, and a directory whose name matches.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir d(dir.path());
    for (const char* name : {"A.CSV", "b.csv", "c.txt", "sub/D.CSV"}) {
        d.mkpath(QFileInfo(d.filePath(u8(name))).path());
        QFile f(d.filePath(u8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(d.mkdir(u8("E.CSV")));

    // Both files matching in either letter case are deleted, and the return value counts them.
    // Subdirectories and directories are left alone, and a second run or a missing directory
    // returns 0.
    EXPECT_EQ(ApagaArquivos(d.filePath(u8("*.CSV"))), 2);
    EXPECT_FALSE(d.exists(u8("A.CSV")));
    EXPECT_FALSE(d.exists(u8("b.csv")));
    EXPECT_TRUE(d.exists(u8("c.txt")));
    EXPECT_TRUE(d.exists(u8("sub/D.CSV")));
    EXPECT_TRUE(d.exists(u8("E.CSV")));

    EXPECT_EQ(ApagaArquivos(d.filePath(u8("*.CSV"))), 0);
    EXPECT_EQ(ApagaArquivos(d.filePath(u8("missing/*.CSV"))), 0);
}

TEST(Helpers, ExecutaSQLReportsFailuresWithoutRaising)
{
    // The runner calls the statement, catches standard and non-standard exceptions alike, and
    // returns false after passing a title and message to the callback. On success the callback is
    // never called.
    struct Case { const char* name; std::function<void()> statement; bool ok; };
    const Case cases[] = {
        {"success", [] {}, true},
        {"std exception", [] { throw std::runtime_error("database down"); }, false},
        {"other exception", [] { throw 42; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList shown;
        const bool ok = ExecutaSQL(c.statement, [&](const QString& titulo, const QString& texto) {
            shown << titulo << texto;
        });
        EXPECT_EQ(ok, c.ok);
        if (c.ok)
            EXPECT_TRUE(shown.isEmpty());
        else
            EXPECT_EQ(shown, QStringList({u8("Atenção"), u8("Erro no processo de gravação do registro.\rTente Novamente!")}));
    }
}

} // namespace
