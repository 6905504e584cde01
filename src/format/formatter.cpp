#include "format/formatter.h"

#include "format/decimal.h"
#include "format/helpers.h"

#include <QDate>

#include <algorithm>
#include <optional>

namespace sicom {
namespace {

// Amounts are read to this many places before they are rounded to the field's.
constexpr int kReadPlaces = 4;

bool isBlankText(QStringView s)
{
    for (QChar c : s)
        if (c != u' ')
            return false;
    return true;
}

// Length without the blanks at either end.
qsizetype lengthWithoutOuterBlanks(QStringView s)
{
    qsizetype begin = 0, end = s.size();
    while (begin < end && s[begin] == u' ')
        ++begin;
    while (end > begin && s[end - 1] == u' ')
        --end;
    return end - begin;
}

// The value without carriage-return/line-feed pairs and without ";": inside a
// field a pair would end the record's line and a ";" would open a new field.
QString withoutBreaksAndSeparators(const QString& valor)
{
    QString out;
    out.reserve(valor.size());
    for (qsizetype i = 0; i < valor.size(); ++i) {
        const QChar c = valor[i];
        if (c == u'\r' && i + 1 < valor.size() && valor[i + 1] == u'\n')
            ++i;
        else if (c != u';')
            out += c;
    }
    return out;
}

QString prepared(const QString& valor, int tamanho)
{
    QString v = withoutBreaksAndSeparators(valor);
    v.truncate(qMax(tamanho, 0));
    return v;
}

// Digit codes: the cleaned value without the given punctuation, zeros in front
// until its length, blanks around it not counted, reaches the width. A value
// with nothing left is a missing value: the empty field, never a run of zeros
// that would read as a code.
QString zeroFilled(const QString& valor, int tamanho, QStringView punctuation)
{
    QString s = withoutBreaksAndSeparators(valor);
    s.removeIf([&](QChar c) { return punctuation.contains(c); });
    if (isBlankText(s))
        return {};
    const qsizetype missing = tamanho - lengthWithoutOuterBlanks(s);
    if (missing > 0)
        s.prepend(QString(missing, u'0'));
    return s;
}

QString trimmedRight(const QString& v)
{
    qsizetype n = v.size();
    while (n > 0 && v[n - 1] == u' ')
        --n;
    return n == 0 ? QStringLiteral(" ") : v.left(n);
}

int placesOf(const QString& tipo)
{
    if (tipo.size() > 2 && tipo[2] >= u'1' && tipo[2] <= u'9')
        return tipo[2].unicode() - u'0';
    return 2;
}

Decimal readAmount(const QString& tipo, const QString& v, const QString& valor)
{
    const auto d = Decimal::tryParse(v);
    if (!d)
        throw ConversionError(tipo, valor, QStringLiteral("um número"));
    return d->rounded(kReadPlaces);
}

// An amount is read whole: cutting its text to the width first would write
// another number (123456789012.34 in 14 characters reads 123456789012.3).
// A result wider than the field is written whole; the record writer reports it.
QString amount(const QString& tipo, const QString& valor)
{
    QString v = withoutBreaksAndSeparators(valor);
    if (isBlankText(v))
        v = QStringLiteral("0");
    return readAmount(tipo, v, valor).toString(placesOf(tipo));
}

// The zero-filled amount of "VZ". A negative amount keeps its "-" in front of
// the zeros; when its digits alone reach the width the sign is added in front
// rather than written over the first digit.
QString zeroFilledAmount(const QString& tipo, const QString& valor, int tamanho)
{
    const Decimal d = readAmount(tipo, withoutBreaksAndSeparators(valor), valor).rounded(2);
    if (d.sign() >= 0)
        return d.toString(2);
    QString digits = d.abs().toString(2);
    const qsizetype missing = tamanho - 1 - digits.size();
    if (missing > 0)
        digits.prepend(QString(missing, u'0'));
    return u'-' + digits;
}

bool readNumber(QStringView s, int minDigits, int maxDigits, int& out)
{
    if (s.size() < minDigits || s.size() > maxDigits)
        return false;
    out = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
        out = out * 10 + (c.unicode() - u'0');
    }
    return true;
}

// DD/MM/YYYY with day and month of one or two digits, or YYYY-MM-DD.
std::optional<QDate> readDate(QStringView text)
{
    const QStringView s = text.trimmed();
    int d = 0, m = 0, y = 0;
    const auto dmy = s.split(u'/');
    const auto ymd = s.split(u'-');
    bool ok = false;
    if (dmy.size() == 3)
        ok = readNumber(dmy[0], 1, 2, d) && readNumber(dmy[1], 1, 2, m) && readNumber(dmy[2], 4, 4, y);
    else if (ymd.size() == 3)
        ok = readNumber(ymd[0], 4, 4, y) && readNumber(ymd[1], 2, 2, m) && readNumber(ymd[2], 2, 2, d);
    const QDate date(y, m, d);
    if (!ok || !date.isValid())
        return std::nullopt;
    return date;
}

// The date read from the value, written by `write`; empty for a blank value.
template <typename Write>
QString date(const QString& tipo, const QString& valor, Write write)
{
    if (isBlankText(valor))
        return {};
    const auto d = readDate(valor);
    if (!d)
        throw ConversionError(tipo, valor, QStringLiteral("uma data DD/MM/AAAA"));
    return write(*d);
}

QString render(const QString& tipo, int tamanho, const QString& valor)
{
    if (tipo == u"ST")
        return trimmedRight(prepared(valor, tamanho));
    if (tipo == u"SE")
        return prepared(valor, tamanho).leftJustified(tamanho, u' ');
    if (tipo == u"TF" || tipo == u"IN")
        return zeroFilled(valor, tamanho, u".,");
    if (tipo == u"SP")
        return zeroFilled(valor, tamanho, u".-/,");
    if (tipo.startsWith(u"VL"))
        return amount(tipo, valor);
    if (tipo == u"VZ")
        return zeroFilledAmount(tipo, valor, tamanho);
    if (tipo == u"DS")
        return date(tipo, valor, [](const QDate& d) { return EscreveData(d); });
    if (tipo == u"DB")
        return date(tipo, valor, [](const QDate& d) { return EscreveData(d, u'/'); });
    if (tipo == u"DTR")
        return date(tipo, valor, EscreveDataIso);
    return prepared(valor, tamanho);
}

} // namespace

QString FormataCampo(const QString& tipo, int tamanho, const QString& valor, const QString& delimitador)
{
    return render(tipo, tamanho, valor) + delimitador;
}

namespace {

bool codigo(const char* tipo, char a, char b)
{
    return tipo[0] == a && tipo[1] == b && tipo[2] == '\0';
}

// A value the cleaning leaves as it is: no ";", no carriage return (a CR/LF
// pair would go), none of the given punctuation.
bool jaLimpo(QStringView v)
{
    for (const QChar c : v)
        if (c == u';' || c == u'\r')
            return false;
    return true;
}

bool jaLimpo(QStringView v, QStringView pontuacao)
{
    for (const QChar c : v) {
        if (c == u';' || c == u'\r')
            return false;
        for (const QChar p : pontuacao)
            if (c == p)
                return false;
    }
    return true;
}

// Copies a text to the write position and moves past it.
void copia(QChar*& p, QStringView texto)
{
    std::copy(texto.begin(), texto.end(), p);
    p += texto.size();
}

void zeros(QChar*& p, qsizetype n)
{
    for (; n > 0; --n)
        *p++ = u'0';
}

} // namespace

qsizetype LimiteCampo(int tamanho, const QString& valor, const QString& delimitador)
{
    // The longest renderings: a digit code padded to its width in front of
    // the whole value, an amount with sign, digits, comma and places.
    return std::max(tamanho, 0) + valor.size() + 32 + delimitador.size();
}

QChar* EscreveCampo(QChar* p, const char* tipo, int tamanho, const QString& valor, const QString& delimitador)
{
    const QStringView v(valor);
    if (codigo(tipo, 'S', 'T') && jaLimpo(v)) {
        QStringView s = v.first(std::clamp<qsizetype>(tamanho, 0, v.size()));
        while (!s.isEmpty() && s.back() == u' ')
            s.chop(1);
        if (s.isEmpty())
            *p++ = u' ';
        else
            copia(p, s);
    } else if ((codigo(tipo, 'T', 'F') || codigo(tipo, 'I', 'N')) && jaLimpo(v, u".,")) {
        if (!isBlankText(v)) {
            zeros(p, tamanho - lengthWithoutOuterBlanks(v));
            copia(p, v);
        }
    } else if (codigo(tipo, 'S', 'P') && jaLimpo(v, u".-/,")) {
        if (!isBlankText(v)) {
            zeros(p, tamanho - lengthWithoutOuterBlanks(v));
            copia(p, v);
        }
    } else if (tipo[0] == 'V' && tipo[1] == 'L' && jaLimpo(v)) {
        // Read whole, as amount() reads it.
        const auto d = isBlankText(v) ? std::optional<Decimal>(Decimal()) : Decimal::tryParse(v);
        if (d)
            copia(p, d->rounded(kReadPlaces).toString(tipo[2] >= '1' && tipo[2] <= '9' ? tipo[2] - '0' : 2));
        else
            copia(p, render(QLatin1String(tipo), tamanho, valor));   // raises the conversion error
    } else {
        copia(p, render(QLatin1String(tipo), tamanho, valor));
    }
    copia(p, delimitador);
    return p;
}

void AnexaCampo(QString& linha, const char* tipo, int tamanho, const QString& valor, const QString& delimitador)
{
    const qsizetype antes = linha.size();
    linha.resize(antes + LimiteCampo(tamanho, valor, delimitador));
    const QChar* fim = EscreveCampo(linha.data() + antes, tipo, tamanho, valor, delimitador);
    linha.truncate(fim - linha.constData());
}

} // namespace sicom
