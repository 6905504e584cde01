#include "engine/registro.h"

#include "format/cp1252.h"
#include "format/errors.h"
#include "format/formatter.h"

#include <cstring>

namespace sicom {

namespace {

bool ehNumero(const char* tipo)
{
    return (tipo[0] == 'V' && (tipo[1] == 'L' || tipo[1] == 'Z')) || !std::strcmp(tipo, "TF") || !std::strcmp(tipo, "IN") ||
           !std::strcmp(tipo, "SP");
}

// The date of a rendered date field ("DS" DDMMYYYY, "DB" DD/MM/YYYY, "DTR"
// YYYY-MM-DD); null for other codes and for an empty date.
QDate dataDoCampo(const char* tipo, const QString& campo)
{
    if (!std::strcmp(tipo, "DS"))
        return QDate::fromString(campo, QStringLiteral("ddMMyyyy"));
    if (!std::strcmp(tipo, "DB"))
        return QDate::fromString(campo, QStringLiteral("dd/MM/yyyy"));
    if (!std::strcmp(tipo, "DTR"))
        return QDate::fromString(campo, QStringLiteral("yyyy-MM-dd"));
    return {};
}

void verificaCampo(const CampoLayout& c, const QString& campo, std::vector<ProblemaCampo>& problemas)
{
    if (ehNumero(c.tipo)) {
        if (campo.trimmed().size() > c.tamanho)
            problemas.push_back({ProblemaCampo::NaoCabe, &c, campo, {}});
        return;
    }
    const QDate data = dataDoCampo(c.tipo, campo);
    if (data.isValid() && (data.year() < kPrimeiroAnoAceito || data.year() > kUltimoAnoAceito))
        problemas.push_back({ProblemaCampo::DataForaDoIntervalo, &c, campo, data});
}

} // namespace

QString montaLinha(const LayoutRegistro& layout, const std::vector<QString>& valores, const QString& delimitador,
                   const QString& nomeArquivo, std::vector<ProblemaCampo>* problemas)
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
            const QString campo = FormataCampo(QLatin1String(c.tipo), c.tamanho, valores[i], QString());
            if (problemas)
                verificaCampo(c, campo, *problemas);
            linha += campo;
            linha += delimitador;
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
