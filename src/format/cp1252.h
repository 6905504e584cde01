#pragma once
// Windows-1252, the code page of the accounting database's text and of every
// file written for the court.

#include <QString>
#include <QByteArray>
#include <stdexcept>

namespace sicom {

// Thrown when a text holds a character that Windows-1252 cannot represent.
class Cp1252Error : public std::runtime_error {
public:
    Cp1252Error(const QString& text, qsizetype position);
    qsizetype position() const { return position_; }
private:
    qsizetype position_;
};

// Decodes any byte sequence. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same
// number, as Windows does, so no byte is ever lost or rejected.
QString fromCp1252(const char* data, qsizetype size);
inline QString fromCp1252(const QByteArray& bytes) { return fromCp1252(bytes.constData(), bytes.size()); }
// The same into `out`, whose buffer is reused when it is not shared.
void decodeCp1252Into(QString& out, const char* data, qsizetype size);

// Encodes strictly: a character outside the code page raises Cp1252Error.
QByteArray toCp1252(const QString& text);

// Encodes leniently, for text typed by a user or sent to the database:
// a character outside the code page becomes '?'.
QByteArray toCp1252Lossy(const QString& text);

// The Windows-1252 byte of a character, or -1 when the code page lacks it.
int byteCp1252(char16_t c);

// True when every character of the text has a Windows-1252 byte.
bool isCp1252(const QString& text);

} // namespace sicom
