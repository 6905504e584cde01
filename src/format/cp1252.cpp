/*
 * Converts between Windows-1252 bytes and QString, one byte per UTF-16 unit. Decoding reads each
 * byte straight across except 0x80..0x9F, which go through the 32-entry table. Encoding asks
 * byteOf for each unit, and the strict and lenient encoders differ only in the callback given for
 * a unit with no byte: one throws, the other supplies '?'.
 */
#include "format/cp1252.h"

namespace sicom {
namespace {

// Unicode code points of the bytes 0x80..0x9F; the undefined five map to themselves.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte of a character, or -1 when the code page lacks it.
int byteOf(char16_t c)
{
    // A unit in 0x80..0x9F is not its own byte, since those bytes stand for the table's
    // characters; such a unit is encodable only when the table lists it.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

template <typename OnMissing>
QByteArray encode(const QString& text, OnMissing onMissing)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = byteOf(text.at(i).unicode());
        out.append(b >= 0 ? char(b) : onMissing(i));
    }
    return out;
}

} // namespace

// The message counts positions from 1, while position() keeps the 0-based index of the UTF-16
// unit.
Cp1252Error::Cp1252Error(const QString& text, qsizetype position)
    : std::runtime_error(QStringLiteral("Caractere fora da página de código Windows-1252 na posição %1: \"%2\"")
                             .arg(position + 1).arg(text).toStdString()),
      position_(position)
{
}

void decodeCp1252Into(QString& out, const char* data, qsizetype size)
{
    out.resize(size);
    QChar* d = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char b = static_cast<unsigned char>(data[i]);
        d[i] = QChar((b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char16_t(b));
    }
}

QString fromCp1252(const char* data, qsizetype size)
{
    QString out;
    decodeCp1252Into(out, data, size);
    return out;
}

QByteArray toCp1252(const QString& text)
{
    return encode(text, [&](qsizetype i) -> char { throw Cp1252Error(text, i); });
}

QByteArray toCp1252Lossy(const QString& text)
{
    return encode(text, [](qsizetype) { return '?'; });
}

int byteCp1252(char16_t c)
{
    return byteOf(c);
}

bool isCp1252(const QString& text)
{
    for (QChar c : text)
        if (byteOf(c.unicode()) < 0)
            return false;
    return true;
}

} // namespace sicom
