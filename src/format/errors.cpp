/*
 * Builds the ConversionError message from the field kind, the value as received and the expected
 * form, and keeps the field kind and the value for callers.
 */
#include "format/errors.h"

namespace sicom {
namespace {

std::string mensagem(const QString& campo, const QString& valor, const QString& esperado)
{
    return QStringLiteral("Erro de conversão no campo do tipo %1: o valor \"%2\" não é %3.")
        .arg(campo, valor, esperado)
        .toStdString();
}

} // namespace

ConversionError::ConversionError(const QString& campo, const QString& valor, const QString& esperado)
    : std::runtime_error(mensagem(campo, valor, esperado)), campo_(campo), valor_(valor)
{
}

} // namespace sicom
