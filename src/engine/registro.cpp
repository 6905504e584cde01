/*
 * Writes the lines of the remittance files and turns them into bytes. montaLinha sizes one buffer
 * for the whole record from LimiteCampo, renders each value into it in place with EscreveCampo,
 * and, when asked, reports fields the court would refuse. anexaBytesDaLinha then encodes such a
 * line as Windows-1252, puts a blank between two adjacent ";" and ends it with CRLF; bytesDaLinha
 * is the same into a fresh array. The helpers read layout type codes as C strings: codigo matches
 * a code exactly, ehNumero picks the numeric codes and dataDoCampo parses the three date
 * renderings. Formatter errors are rethrown as ErroRegistro naming file, record and field.
 */
#include "engine/registro.h"

#include "format/cp1252.h"
#include "format/errors.h"
#include "format/formatter.h"

#include <algorithm>

namespace sicom {

namespace {

// Exact match of a two- or three-letter code. For a two-letter `outro` its third character is NUL,
// so tipo[2] must be NUL as well; for three letters tipo[3] must be NUL. Example: codigo("DTR",
// "DTR") is true, codigo("DT", "DTR") is false at tipo[2], and codigo("DSX", "DS") is false.
// tipo[3] is only read once tipo[2] has matched a non-NUL character.
bool codigo(const char* tipo, const char* outro)
{
    return tipo[0] == outro[0] && tipo[1] == outro[1] && tipo[2] == outro[2] && (outro[2] == '\0' || tipo[3] == '\0');
}

bool ehNumero(const char* tipo)
{
    // Any code beginning "VL" or "VZ" counts, whatever follows ("VL", "VL4"); "TF", "IN" and "SP"
    // count only as the whole code.
    return (tipo[0] == 'V' && (tipo[1] == 'L' || tipo[1] == 'Z')) || codigo(tipo, "TF") || codigo(tipo, "IN") ||
           codigo(tipo, "SP");
}

// Gives -1 as soon as a character is not an ASCII digit, so a bad part turns the QDate built from
// it invalid. An empty view gives 0, which is also invalid as day or month.
int numero(QStringView digitos)
{
    int n = 0;
    for (const QChar c : digitos) {
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

// The date of a rendered date field ("DS" DDMMYYYY, "DB" DD/MM/YYYY, "DTR"
// YYYY-MM-DD); null for other codes and for an empty date.
QDate dataDoCampo(const char* tipo, QStringView campo)
{
    // Every date code starts with 'D', so any other code is turned away before the three
    // comparisons.
    if (tipo[0] != 'D')
        return {};
    // The size checks keep the blank written for a missing date out: " " matches no form and gives
    // a null date. Example: "DS" "15032015" gives 15/03/2015.
    if (codigo(tipo, "DS") && campo.size() == 8)
        return QDate(numero(campo.mid(4, 4)), numero(campo.mid(2, 2)), numero(campo.mid(0, 2)));
    if (codigo(tipo, "DB") && campo.size() == 10)
        return QDate(numero(campo.mid(6, 4)), numero(campo.mid(3, 2)), numero(campo.mid(0, 2)));
    if (codigo(tipo, "DTR") && campo.size() == 10)
        return QDate(numero(campo.mid(0, 4)), numero(campo.mid(5, 2)), numero(campo.mid(8, 2)));
    return {};
}

// Numbers are checked only for length, against the larger of the width and the accepted width.
// Example: "02005001" in a field of 5 with tamanhoAceito 8 has 8 characters and passes; with
// tamanhoAceito 0 it is reported as NaoCabe.
void verificaCampo(const CampoLayout& c, QStringView campo, std::vector<ProblemaCampo>& problemas)
{
    if (ehNumero(c.tipo)) {
        if (campo.trimmed().size() > std::max(c.tamanho, c.tamanhoAceito))
            problemas.push_back({ProblemaCampo::NaoCabe, &c, campo.toString(), {}});
        return;
    }
    // An invalid or null date is not reported here; only a real date whose year falls outside
    // kPrimeiroAnoAceito..kUltimoAnoAceito is.
    const QDate data = dataDoCampo(c.tipo, campo);
    if (data.isValid() && (data.year() < kPrimeiroAnoAceito || data.year() > kUltimoAnoAceito))
        problemas.push_back({ProblemaCampo::DataForaDoIntervalo, &c, campo.toString(), data});
}

} // namespace

QString montaLinha(const LayoutRegistro& layout, std::span<const QString> valores, const QString& delimitador,
                   const QString& nomeArquivo, std::vector<ProblemaCampo>* problemas)
{
    // The count is checked before any rendering, so a mismatched record never yields a partial
    // line.
    if (valores.size() != layout.campos.size())
        throw ErroRegistro(QStringLiteral("Arquivo %1, registro %2: o layout tem %3 campos e foram informados %4 valores.")
                               .arg(nomeArquivo, QLatin1String(layout.tipoRegistro))
                               .arg(layout.campos.size())
                               .arg(valores.size()));
    // Written in place into room for the longest rendering of every field.
    qsizetype limite = 0;
    // The sum of each field's longest rendering is an upper bound for the whole line, so the
    // QString is allocated once and never grows while fields are written.
    for (size_t i = 0; i < valores.size(); ++i)
        limite += LimiteCampo(layout.campos[i].tamanho, valores[i], delimitador);
    // Uninitialized is allowed because every character up to `fim` is written by EscreveCampo and
    // the unwritten tail is cut at the end.
    QString linha(limite, Qt::Uninitialized);
    QChar* fim = linha.data();
    for (size_t i = 0; i < valores.size(); ++i) {
        const CampoLayout& c = layout.campos[i];
        try {
            QChar* const inicio = fim;
            // EscreveCampo returns the position after the field and its separator; the view handed
            // to verificaCampo subtracts the separator's length so only the field's own text is
            // checked.
            fim = EscreveCampo(fim, c.tipo, c.tamanho, valores[i], delimitador);
            if (problemas)
                verificaCampo(c, QStringView(inicio, fim - inicio - delimitador.size()), *problemas);
        } catch (const ConversionError& e) {
            throw ErroRegistro(QStringLiteral("Arquivo %1, registro %2, campo %3: %4")
                                   .arg(nomeArquivo, QLatin1String(layout.tipoRegistro), QLatin1String(c.nome),
                                        QString::fromStdString(e.what())));
        }
    }
    // Cuts the unused room reserved by the upper bound, leaving exactly the rendered fields.
    linha.truncate(fim - linha.constData());
    return linha;
}

void anexaBytesDaLinha(QByteArray& destino, const QString& linha)
{
    // At most one blank per character, and CRLF: written in place, then cut.
    const qsizetype inicio = destino.size();
    // Each character yields at most one byte plus one blank, and CRLF adds two, so 2 * size + 2 is
    // always enough room to write in place.
    destino.resize(inicio + 2 * linha.size() + 2);
    char* d = destino.data() + inicio;
    const char16_t* s = reinterpret_cast<const char16_t*>(linha.constData());
    char16_t anterior = 0;
    for (qsizetype i = 0; i < linha.size(); ++i) {
        const char16_t c = s[i];
        // ASCII other than ";" maps to itself in Windows-1252; ";" is left to the slow path so the
        // blank rule can see it.
        if (c < 0x80 && c != u';') {   // the common case
            *d++ = char(c);
            anterior = c;
            continue;
        }
        // `anterior` is the previous source character, so ";;" becomes "; ;" and ";;;" becomes ";
        // ; ;".
        if (c == u';' && anterior == u';')
            *d++ = ' ';
        // byteCp1252 gives a negative value for a character with no Windows-1252 byte.
        const int b = c < 0x80 ? int(c) : byteCp1252(c);
        if (b < 0) {
            // The array is cut back to its size before the call, so a failed line leaves no
            // partial bytes in `destino`; the exception carries the line and the character's
            // index.
            destino.resize(inicio);
            throw Cp1252Error(linha, i);
        }
        *d++ = char(b);
        anterior = c;
    }
    *d++ = '\r';
    *d++ = '\n';
    // Trims the reserved room to what was written: the encoded characters, the blanks and CRLF.
    destino.resize(d - destino.data());
}

QByteArray bytesDaLinha(const QString& linha)
{
    QByteArray out;
    anexaBytesDaLinha(out, linha);
    return out;
}

} // namespace sicom
