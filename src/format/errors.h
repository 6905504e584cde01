#pragma once
// Errors raised when a text handed to the formatting layer cannot be read.

#include <QString>
#include <stdexcept>

namespace sicom {

// A value that cannot be read as the number or date its field asks for.
// Like every failure of the environment it ends the current operation (for a
// generation run, the whole run) and its message is shown to the user, so the
// message names the field kind and the offending value.
class ConversionError : public std::runtime_error {
public:
    // campo: the field kind or type code ("VL2", "DS", "número" ...);
    // valor: the text as it was received; esperado: what it should have been
    // ("um número", "uma data DD/MM/AAAA").
    ConversionError(const QString& campo, const QString& valor, const QString& esperado);

    const QString& campo() const { return campo_; }
    const QString& valor() const { return valor_; }

private:
    QString campo_;
    QString valor_;
};

} // namespace sicom
