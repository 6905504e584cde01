#include "engine/registro.h"

#include "format/cp1252.h"
#include "format/errors.h"
#include "format/formatter.h"

namespace sicom {

QString montaLinha(const LayoutRegistro& layout, const std::vector<QString>& valores, const QString& delimitador,
                   const QString& nomeArquivo)
{
    if (valores.size() != layout.campos.size())
        throw ErroRegistro(QStringLiteral("Arquivo %1, registro %2: o layout tem %3 campos e foram informados %4 valores.")
                               .arg(nomeArquivo, QLatin1String(layout.tipoRegistro))
                               .arg(layout.campos.size())
                               .arg(valores.size()));
    QString linha;
    for (size_t i = 0; i < valores.size(); ++i) {
        const CampoLayout& c = layout.campos[i];
        try {
            linha += FormataCampo(QLatin1String(c.tipo), c.tamanho, valores[i], delimitador);
        } catch (const ConversionError& e) {
            throw ErroRegistro(QStringLiteral("Arquivo %1, registro %2, campo %3: %4")
                                   .arg(nomeArquivo, QLatin1String(layout.tipoRegistro), QLatin1String(c.nome),
                                        QString::fromStdString(e.what())));
        }
    }
    return linha;
}

QByteArray bytesDaLinha(const QString& linha)
{
    QString out;
    out.reserve(linha.size() + 8);
    QChar anterior;
    for (const QChar c : linha) {
        if (c == QLatin1Char(';') && anterior == QLatin1Char(';'))
            out += QLatin1Char(' ');
        out += c;
        anterior = c;
    }
    out += QLatin1String("\r\n");
    return toCp1252(out);
}

} // namespace sicom
