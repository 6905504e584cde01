/*
 * Generates the demonstration model from one seeded Mersenne Twister stream and a working-day
 * calendar. Because every value comes from that single stream, the order of the draws fixes the
 * data. buildModel fills one Model through a fixed sequence of steps.
 */
#include "demo/model.h"

#include <cmath>

namespace sicom::demo {

std::int64_t Rng::amount(double loReais, double hiReais)
{
    // The interpolation happens in log space, so each order of magnitude is equally likely. With
    // 10 and 1000 reais, a unit() of 0.5 gives 100 reais, returned as 10000 centavos.
    const double a = std::log(loReais), b = std::log(hiReais);
    const double reais = std::exp(a + (b - a) * unit());
    return std::int64_t(std::llround(reais * 100.0));
}

std::size_t Rng::weighted(const std::vector<int>& weights)
{
    std::int64_t total = 0;
    for (int w : weights)
        total += w;
    // r falls in [0, total-1]. With weights {3, 1}, r of 0 to 2 picks index 0 and r of 3 picks
    // index 1.
    std::int64_t r = between(0, total - 1);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (r < weights[i])
            return i;
        r -= weights[i];
    }
    return weights.size() - 1;
}

namespace {

QString checkDigits(const QString& digits, bool cnpj)
{
    // Modulo 11: weights n+1..2 for a CPF, the repeating 2..9 from the right for a CNPJ.
    auto digit = [&](const QString& s) {
        int sum = 0;
        const int n = int(s.size());
        for (int i = 0; i < n; ++i) {
            const int w = cnpj ? 2 + (n - 1 - i) % 8 : (n + 1 - i);
            sum += s[i].digitValue() * w;
        }
        const int r = sum % 11;
        // Remainders 0 and 1 both give check digit 0.
        return r < 2 ? 0 : 11 - r;
    };
    QString s = digits;
    s += QString::number(digit(s));
    // The second check digit is computed over the base plus the first check digit.
    s += QString::number(digit(s));
    return s;
}

QDate easter(int y)
{
    // Anonymous Gregorian algorithm.
    const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(y, month, day);
}

} // namespace

QString cpfFromBase(const QString& nineDigits)
{
    const QString s = checkDigits(nineDigits, false);
    return s.mid(0, 3) + QLatin1Char('.') + s.mid(3, 3) + QLatin1Char('.') + s.mid(6, 3) + QLatin1Char('-') + s.mid(9, 2);
}

QString cnpjFromBase(const QString& twelveDigits)
{
    const QString s = checkDigits(twelveDigits, true);
    return s.mid(0, 2) + QLatin1Char('.') + s.mid(2, 3) + QLatin1Char('.') + s.mid(5, 3) + QLatin1Char('/') + s.mid(8, 4) +
           QLatin1Char('-') + s.mid(12, 2);
}

namespace detail {

bool isBusinessDay(const QDate& d)
{
    // Qt numbers Monday as 1, so 6 and 7 are Saturday and Sunday.
    if (d.dayOfWeek() > 5)
        return false;
    if ((d.month() == 1 && d.day() == 1) || (d.month() == 4 && d.day() == 21) || (d.month() == 5 && d.day() == 1))
        return false;
    const QDate e = easter(d.year());
    // These offsets from Easter Sunday are Carnival Monday, Carnival Tuesday and Good Friday.
    return d != e.addDays(-48) && d != e.addDays(-47) && d != e.addDays(-2);
}

QDate nextBusinessDay(QDate d)
{
    while (!isBusinessDay(d))
        d = d.addDays(1);
    return d;
}

QDate addBusinessDays(QDate d, int n)
{
    // The start is first moved onto a working day. Without holidays, a Saturday with n = 1 becomes
    // Monday, then Tuesday.
    d = nextBusinessDay(d);
    for (int i = 0; i < n; ++i)
        d = nextBusinessDay(d.addDays(1));
    return d;
}

QDate lastBusinessDay(int year, int month)
{
    QDate d(year, month, QDate(year, month, 1).daysInMonth());
    while (!isBusinessDay(d))
        d = d.addDays(-1);
    return d;
}

} // namespace detail

Model buildModel(int escala, int ano)
{
    Model m;
    m.ano = ano;
    // The fixed seed makes every build identical. Registers and movements draw from the same
    // stream, so an extra draw in addRegisters changes every movement.
    Rng rng(20150331u);
    detail::addRegisters(m, rng, escala);
    detail::addMovements(m, rng, escala);
    detail::addRevenue(m, escala);
    detail::addTreasury(m);
    detail::addCarriedOver(m, escala);
    return m;
}

} // namespace sicom::demo
