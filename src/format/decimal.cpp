/*
 * Implements Decimal, a fixed-point number held as a 64-bit count of units and a scale, so that
 * its value is units / 10^scale (units 12345, scale 2: 123,45). Sums, differences and comparisons
 * first bring both operands to the larger scale. Every step that could leave the 64-bit range
 * throws DecimalOverflow instead of wrapping. Text is read with a comma or a period and written
 * with a comma, rounding half away from zero wherever digits are dropped.
 */
#include "format/decimal.h"

#include "format/errors.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace sicom {
namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// 10^0 through 10^18, the largest power of ten a qint64 holds, indexed by a difference of scales.
constexpr qint64 kPow10[Decimal::MaxScale + 1] = {
    1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL, 100000000LL,
    1000000000LL, 10000000000LL, 100000000000LL, 1000000000000LL, 10000000000000LL,
    100000000000000LL, 1000000000000000LL, 10000000000000000LL, 100000000000000000LL,
    1000000000000000000LL,
};

[[noreturn]] void overflow()
{
    throw DecimalOverflow("decimal value out of range");
}

qint64 checkedAdd(qint64 a, qint64 b)
{
    // Tested before adding, as signed overflow is undefined: a = kMax - 1 and b = 2 give a > kMax
    // - 2, so it throws.
    if ((b > 0 && a > kMax - b) || (b < 0 && a < kMin - b))
        overflow();
    return a + b;
}

// value * 10^k, 0 <= k <= MaxScale.
qint64 checkedScaleUp(qint64 value, int k)
{
    const qint64 p = kPow10[k];
    // The bounds kMax / p and kMin / p catch any product outside the range: 10^17 scaled by k = 2
    // exceeds kMax / 100 and throws.
    if (value > kMax / p || value < kMin / p)
        overflow();
    return value * p;
}

// Both operands brought to the larger of their scales.
struct Aligned {
    qint64 a;
    qint64 b;
    int scale;
};

Aligned align(const Decimal& a, const Decimal& b)
{
    // Only the operand with fewer places is scaled, and only that step can overflow: 1,5 (15,
    // scale 1) and 2 (2, scale 0) become 15 and 20 at scale 1.
    if (a.scale() == b.scale())
        return {a.units(), b.units(), a.scale()};
    if (a.scale() < b.scale())
        return {checkedScaleUp(a.units(), b.scale() - a.scale()), b.units(), b.scale()};
    return {a.units(), checkedScaleUp(b.units(), a.scale() - b.scale()), a.scale()};
}

bool isBlank(QChar c)
{
    // Only spaces are trimmed; a tab or other blank then fails the digit test and rejects the
    // text.
    return c == u' ';
}

} // namespace

Decimal::Decimal(qint64 units, int scale) : units_(units), scale_(scale)
{
    if (scale < 0 || scale > MaxScale)
        throw std::invalid_argument("decimal scale out of range");
}

Decimal Decimal::fromFirebird(qint64 value, int scale)
{
    // A positive scale multiplies the value and leaves no places. A negative one counts the
    // fractional digits: 12345 with scale -2 becomes units 12345, scale 2.
    if (scale > 0) {
        if (scale > MaxScale)
            overflow();
        return Decimal(checkedScaleUp(value, scale), 0);
    }
    return Decimal(value, -scale);
}

Decimal Decimal::fromDouble(double value)
{
    // The shortest fixed-notation text that reads back as the same double keeps 0.1 as units 1,
    // scale 1. A magnitude past 64 bits fails the parse and ends in overflow().
    const QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!std::isfinite(value))
        throw ConversionError(QStringLiteral("número"), text, QStringLiteral("um número finito"));
    if (auto d = tryParse(text))
        return *d;
    overflow();
}

std::optional<Decimal> Decimal::tryParse(QStringView text)
{
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && isBlank(text[i]))
        ++i;
    while (end > i && isBlank(text[end - 1]))
        --end;

    bool negative = false;
    if (i < end && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';

    // The magnitude is limited to kMax, so negating it never overflows.
    quint64 magnitude = 0;
    int scale = 0;
    bool digits = false;
    bool inFraction = false;
    bool full = false;        // no room for more fractional digits
    bool roundUp = false;     // first dropped fractional digit was 5 or more
    for (; i < end; ++i) {
        const QChar c = text[i];
        // Either separator is accepted, but only once: "1.234,5" is rejected, while ",5" reads as
        // 0,5 and "5." as 5.
        if (c == u',' || c == u'.') {
            if (inFraction)
                return std::nullopt;
            inFraction = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        digits = true;
        const int digit = c.unicode() - u'0';
        if (full)
            continue;
        const bool fits = magnitude <= (quint64(kMax) - digit) / 10;
        // Surplus fractional digits are dropped with rounding, while an integer digit that does
        // not fit rejects the text.
        if (inFraction && (!fits || scale == MaxScale)) {
            full = true;
            roundUp = digit >= 5;
            continue;
        }
        if (!fits)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
        if (inFraction)
            ++scale;
    }
    if (!digits)
        return std::nullopt;
    if (roundUp) {
        if (magnitude == quint64(kMax))
            return std::nullopt;
        ++magnitude;
    }
    const qint64 units = qint64(magnitude);
    return Decimal(negative ? -units : units, scale);
}

Decimal Decimal::parse(QStringView text)
{
    if (auto d = tryParse(text))
        return *d;
    throw ConversionError(QStringLiteral("número"), text.toString(), QStringLiteral("um número"));
}

Decimal Decimal::operator-() const
{
    if (units_ == kMin)
        overflow();
    return Decimal(-units_, scale_);
}

Decimal operator+(const Decimal& a, const Decimal& b)
{
    const Aligned x = align(a, b);
    return Decimal(checkedAdd(x.a, x.b), x.scale);
}

Decimal operator-(const Decimal& a, const Decimal& b)
{
    return a + (-b);
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
{
    // Scaling the operand with fewer places can exceed 64 bits; its magnitude
    // is then larger than anything the other operand holds, so its sign decides.
    if (a.scale() < b.scale()) {
        const int k = b.scale() - a.scale();
        if (a.units() > kMax / kPow10[k] || a.units() < kMin / kPow10[k])
            return a.units() <=> 0;
    } else if (b.scale() < a.scale()) {
        const int k = a.scale() - b.scale();
        if (b.units() > kMax / kPow10[k] || b.units() < kMin / kPow10[k])
            return 0 <=> b.units();
    }
    const Aligned x = align(a, b);
    return x.a <=> x.b;
}

Decimal Decimal::rounded(int places) const
{
    if (places < 0)
        throw std::invalid_argument("negative number of decimal places");
    if (places >= scale_)
        return *this;
    const qint64 p = kPow10[scale_ - places];
    // Division truncates toward zero and the remainder keeps the sign of units_. For -125 at scale
    // 2 rounded to one place, q = -12 and r = -5; 2 × 5 >= 10 makes it -13, that is -1,3.
    qint64 q = units_ / p;
    const qint64 r = units_ % p;     // same sign as units_, |r| < p <= 10^18
    if (2 * (r < 0 ? -r : r) >= p)   // half or more: away from zero
        q += units_ < 0 ? -1 : 1;
    return Decimal(q, places);
}

QString Decimal::toString() const
{
    return toString(scale_);
}

QString Decimal::toString(int places) const
{
    if (places < 0 || places > MaxScale)
        throw std::invalid_argument("decimal places out of range");
    const Decimal r = rounded(places);
    const quint64 magnitude = r.units_ < 0 ? 0 - quint64(r.units_) : quint64(r.units_);
    QString digits = QString::number(magnitude);
    // At least one integer digit is kept: units 5 at scale 2 pads "5" to "005" and prints 0,05.
    if (digits.size() <= r.scale_)
        digits.prepend(QString(r.scale_ + 1 - digits.size(), u'0'));

    QString out;
    out.reserve(digits.size() + places + 2);
    if (r.units_ < 0)
        out += u'-';
    out += QStringView(digits).first(digits.size() - r.scale_);
    if (places > 0) {
        out += u',';
        out += QStringView(digits).last(r.scale_);
        // rounded() returns the value unchanged when it has no more places than asked, so the
        // missing places are zeros: 1,5 with two places gives 1,50.
        out += QString(places - r.scale_, u'0');
    }
    return out;
}

} // namespace sicom
