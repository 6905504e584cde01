#pragma once
// Exact decimal amounts. Money never passes through binary floating point:
// 0,1 + 0,2 is exactly 0,3 and every rounding is decided on decimal digits.

#include <QString>
#include <QStringView>
#include <compare>
#include <optional>
#include <stdexcept>

namespace sicom {

// Raised when a result does not fit the 64-bit representation; values never wrap.
class DecimalOverflow : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

// A signed number held as a 64-bit integer count of units of 10^-scale, with
// scale from 0 to 18 decimal places. The scale is the one the value was built
// with (1,50 keeps two places); equality and ordering compare values, so
// 1,5 == 1,50. Amounts of up to about 9,2 * 10^18 units fit: with the two to
// four places the accounting database uses, far beyond any real amount.
//
// Every rounding uses one rule, half away from zero: 1,15 -> 1,2;
// 0,125 -> 0,13; -2,5 -> -3.
class Decimal {
public:
    static constexpr int MaxScale = 18;

    // Zero.
    constexpr Decimal() = default;
    // units * 10^-scale; a scale outside 0..MaxScale raises std::invalid_argument.
    Decimal(qint64 units, int scale);

    static Decimal fromInt(qint64 value) { return Decimal(value, 0); }

    // A Firebird NUMERIC/DECIMAL column: value * 10^scale, scale as Firebird
    // gives it (-2 for two places). A positive scale multiplies (DecimalOverflow
    // when it does not fit); a scale below -MaxScale raises std::invalid_argument.
    static Decimal fromFirebird(qint64 value, int scale);

    // A DOUBLE PRECISION column. The double is read through its shortest exact
    // decimal text (0.1 gives 0,1, not 0,1000000000000000055...); digits past
    // MaxScale places are rounded. NaN and infinities raise ConversionError,
    // too large a value DecimalOverflow. Amounts kept as NUMERIC never need this.
    static Decimal fromDouble(double value);

    // Reads a number written as text. Accepted, with blanks around it:
    //   an optional sign ("-" or "+"), digits and at most one decimal mark;
    //   the mark is "," (the Brazilian notation of every screen and query text)
    //   or "." (the plain form the database gives), never both, no grouping:
    //   "1234,56", "-0,5", ",5", "7,", "1234.56". "1.234,56", "1e3" and "" are refused.
    // Fractional digits beyond MaxScale places are rounded half away from zero.
    // Gives nothing when the text is not a number or its integer part does not fit.
    static std::optional<Decimal> tryParse(QStringView text);
    // As tryParse, raising ConversionError naming the text when it fails.
    static Decimal parse(QStringView text);

    qint64 units() const { return units_; }
    int scale() const { return scale_; }
    int sign() const { return units_ < 0 ? -1 : (units_ > 0 ? 1 : 0); }
    bool isZero() const { return units_ == 0; }

    Decimal operator-() const;
    Decimal abs() const { return units_ < 0 ? -*this : *this; }
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }

    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

    // Rounded to `places` decimals (half away from zero), scale min(scale, places).
    // A value with no more places than asked is returned as it is.
    Decimal rounded(int places) const;

    // Decimal comma, no grouping, "-" in front of a negative value, at least
    // one digit before the comma: "1234,50", "-0,05", "12".
    QString toString() const;
    // Rounded and written with exactly `places` decimals (0..MaxScale).
    // A value that rounds to zero is written without sign ("0,00", never "-0,00").
    QString toString(int places) const;

private:
    qint64 units_ = 0;
    int scale_ = 0;
};

} // namespace sicom
