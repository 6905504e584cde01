#pragma once
// Record layouts and the shared line writer of every remittance file.
//
// A generator declares each record as a list of fields (name, type code,
// width) and hands the values in the same order; the writer renders each field
// with FormataCampo and applies the rules of the court's CSV: never two ";" in
// a row, CRLF at the end of every line, Windows-1252 bytes.

#include <QByteArray>
#include <QDate>
#include <QString>

#include <initializer_list>
#include <span>
#include <stdexcept>
#include <vector>

namespace sicom {

struct CampoLayout {
    const char* nome;    // the court's field name, for messages
    const char* tipo;    // "ST", "TF", "VL", ... (see FormataCampo)
    int tamanho;
    // A number the court also accepts longer, up to this many characters (a
    // unit with its sub-unit: "02005001" in a field of 5); 0 when it does not.
    int tamanhoAceito = 0;
};

struct LayoutRegistro {
    const char* tipoRegistro;   // "10", "11", ... or "" for files without one
    std::vector<CampoLayout> campos;
};

// A value that could not be rendered, or a record whose value count does not
// match its layout; the message names the file, record and field.
class ErroRegistro : public std::runtime_error {
public:
    explicit ErroRegistro(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }
private:
    QString message_;
};

// A field written although the court would refuse it: a number (codes "TF",
// "IN", "SP", "VZ" and "VL...") longer than the field's width, written whole,
// or a date (codes "DS", "DB", "DTR") before 1900 or after 2100.
struct ProblemaCampo {
    enum Tipo { NaoCabe, DataForaDoIntervalo };
    Tipo tipo;
    const CampoLayout* campo;
    QString valor;   // the field as written, without the separator
    QDate data;      // DataForaDoIntervalo: the date
};

// The years a date of the court's files may fall in.
inline constexpr int kPrimeiroAnoAceito = 1900;
inline constexpr int kUltimoAnoAceito = 2100;

// The rendered fields of one record, each followed by the separator. The
// values come in layout order, as a braced list or a vector. The fields the
// court would refuse are added to `problemas` when given.
QString montaLinha(const LayoutRegistro& layout, std::span<const QString> valores, const QString& delimitador,
                   const QString& nomeArquivo = QString(), std::vector<ProblemaCampo>* problemas = nullptr);
inline QString montaLinha(const LayoutRegistro& layout, std::initializer_list<QString> valores, const QString& delimitador,
                          const QString& nomeArquivo = QString(), std::vector<ProblemaCampo>* problemas = nullptr)
{
    return montaLinha(layout, std::span<const QString>(valores.begin(), valores.size()), delimitador, nomeArquivo, problemas);
}

// The bytes written for one line: a blank between two ";" in a row, CRLF,
// Windows-1252. A character outside the code page raises Cp1252Error.
QByteArray bytesDaLinha(const QString& linha);
// The same bytes appended to `destino`.
void anexaBytesDaLinha(QByteArray& destino, const QString& linha);

} // namespace sicom
