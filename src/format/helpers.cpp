/*
 * Small text, number, date and file helpers for the formatting layer, each a free function with no
 * shared state. The text helpers build a new string by keeping, replacing or padding characters
 * and never change their argument. Dates and times are written digit by digit into a buffer of
 * exactly their size; years outside 1..9999 go through Qt's own formatting instead. Month length
 * and leap years are read from DD/MM/YY or DD/MM/YYYY text. ExecutaSQL turns any exception from
 * its callable into a false result and an optional notice.
 */
#include "format/helpers.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef SICOM_VERSION
// VersaoPrograma gives this text when the build does not define SICOM_VERSION.
#define SICOM_VERSION "0.0.0.0"
#endif

namespace sicom {
namespace {

// Keeps, in order, only the characters `keep` accepts; reserving the input's size avoids regrowth
// while appending.
template <typename Keep>
QString filtered(const QString& texto, Keep keep)
{
    QString out;
    out.reserve(texto.size());
    for (QChar c : texto)
        if (keep(c))
            out += c;
    return out;
}

// Maps one UTF-16 unit to exactly one unit, so the text keeps its length. Symbols become a blank
// and "&" becomes "E". The ordinal signs and the degree sign become "a" or "o". Any unit not
// listed is returned unchanged.
char16_t plainOf(char16_t c)
{
    switch (c) {
    case u'*': case u'?': case u'!': case u'@':
    case u'#': case u'$': case u'%': case u'\u00B4': case u'`': case u'\u00A8':
    case u'^': case u'~': case u'"': case u'\'': case u'\u20AC':
        return u' ';
    case u'&':
        return u'E';
    case u'\u00E0': case u'\u00E2': case u'\u00E3': case u'\u00E1': case u'\u00AA':
        return u'a';
    case u'\u00EA': case u'\u00E9':
        return u'e';
    case u'\u00ED':
        return u'i';
    case u'\u00F4': case u'\u00F5': case u'\u00F3': case u'\u00BA': case u'\u00B0':
        return u'o';
    case u'\u00FB': case u'\u00FA': case u'\u00FC':
        return u'u';
    case u'\u00E7':
        return u'c';
    case u'\u00C0': case u'\u00C2': case u'\u00C3': case u'\u00C1':
        return u'A';
    case u'\u00CA': case u'\u00C9':
        return u'E';
    case u'\u00CD':
        return u'I';
    case u'\u00D4': case u'\u00D5': case u'\u00D3':
        return u'O';
    case u'\u00DB': case u'\u00DA': case u'\u00DC':
        return u'U';
    case u'\u00C7':
        return u'C';
    default:
        return c;
    }
}

} // namespace

QString SoNumeros(const QString& texto)
{
    return filtered(texto, [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Same result as SoNumeros: only ASCII 0..9 count, never other Unicode digits.
QString ApenasDigitos(const QString& texto)
{
    return filtered(texto, EhDigito);
}

bool EhDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QString RemoveAcentos(const QString& texto)
{
    QString out = texto;
    for (QChar& c : out)
        c = QChar(plainOf(c.unicode()));
    return out;
}

// Example: "a\r\n\r\nb" gives "a b" and "a\tb" gives "a b". A text with no control character is
// returned as it is, without a copy being built.
QString RemoveQuebrasLinha(const QString& texto)
{
    // Words on two lines stay two words: a run of line breaks is one blank,
    // and a tab or another control character a blank of its own.
    const bool limpo = std::none_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    if (limpo)
        return texto;
    QString out;
    out.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == u'\r' || c == u'\n') {
            while (i + 1 < texto.size() && (texto[i + 1] == u'\r' || texto[i + 1] == u'\n'))
                ++i;
            out += u' ';
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            out += u' ';
        } else {
            out += c;
        }
    }
    return out;
}

QString RemoveEspacos(const QString& texto)
{
    return filtered(texto, [](QChar c) { return c != u' '; });
}

// The loop stops at one character, so "   " gives " " while "" stays "".
QString RemoveEspacosFinais(const QString& texto)
{
    qsizetype n = texto.size();
    while (n > 1 && texto[n - 1] == u' ')
        --n;
    return texto.left(n);
}

// True for the empty text. Only the plain blank counts; a tab makes the text non-empty.
bool EstaVazio(const QString& texto)
{
    for (QChar c : texto)
        if (c != u' ')
            return false;
    return true;
}

// Only ASCII a..z are raised; accented letters pass unchanged.
QString Maiusculas(const QString& texto)
{
    QString out = texto;
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return out;
}

QString TrocaCaractere(const QString& texto, QChar de, QChar para)
{
    QString out = texto;
    out.replace(de, para);
    return out;
}

QString Direita(const QString& texto, int quantidade)
{
    if (quantidade <= 0)
        return {};
    return texto.right(quantidade);
}

QString Replica(int quantidade, QChar caractere)
{
    return quantidade > 0 ? QString(quantidade, caractere) : QString();
}

// Keeps the digits, pads them with zeros in front and then keeps the rightmost `largura`. ("7", 3)
// gives "007"; ("12.345", 4) gives "2345" because the excess digits are cut from the left.
QString ZerosEsquerda(const QString& texto, int largura)
{
    if (largura <= 0)
        return {};
    return SoNumeros(texto).rightJustified(largura, u'0').right(largura);
}

// A negative number puts its sign in the first position and its digits in the remaining ones:
// (-42, 5) gives "-0042".
QString IntZeros(qint64 numero, int largura)
{
    if (largura <= 0)
        return {};
    if (numero >= 0)
        return ZerosEsquerda(QString::number(numero), largura);
    // The magnitude without its sign, through unsigned so the smallest qint64 works too.
    const QString digits = QString::number(0 - quint64(numero));
    return u'-' + ZerosEsquerda(digits, largura - 1);
}

// Each mask has exactly as many N as the digit count that selects it, so `next` never passes the
// end. "12345678901" gives "123.456.789-01". Any other digit count returns the bare digits.
QString FormataCnpjCpf(const QString& texto)
{
    const QString d = SoNumeros(texto);
    QStringView mascara;
    switch (d.size()) {
    case 14: mascara = u"NN.NNN.NNN/NNNN-NN"; break;
    case 12: mascara = u"NN.NNN.NNNNN-NN"; break;
    case 11: mascara = u"NNN.NNN.NNN-NN"; break;
    default: return d;
    }
    QString out;
    out.reserve(mascara.size());
    qsizetype next = 0;
    for (QChar c : mascara)
        out += c == u'N' ? d[next++] : c;
    return out;
}

QString Se(bool condicao, const QString& seVerdadeiro, const QString& seFalso)
{
    return condicao ? seVerdadeiro : seFalso;
}

// Out-of-range place counts are clamped: -1 writes no decimals, and 25 writes MaxScale.
QString FormataNumero(int casas, const Decimal& valor)
{
    return valor.toString(qBound(0, casas, Decimal::MaxScale));
}

namespace {

// Writes `n` as two digits. Callers pass day, month, hour, minute, second, century or year within
// the century, all 0..99.
void doisDigitos(QChar*& p, int n)
{
    *p++ = QChar(u'0' + n / 10);
    *p++ = QChar(u'0' + n % 10);
}

} // namespace

// An invalid date gives an empty text. The default null separator writes DDMMYYYY, and '/' gives
// "05/03/2024" for 5 March 2024. The year is written as its century and then its last two digits.
QString EscreveData(const QDate& data, QChar separador)
{
    int ano = 0, mes = 0, dia = 0;
    data.getDate(&ano, &mes, &dia);
    if (!data.isValid())
        return {};
    if (ano < 1 || ano > 9999)   // beyond four digits: Qt's own writing
        return data.toString(separador.isNull() ? QStringLiteral("ddMMyyyy")
                                                : QStringLiteral("dd%1MM%1yyyy").arg(separador));
    const bool sep = !separador.isNull();
    // The buffer is sized exactly and every slot is written below, so no uninitialized character
    // remains.
    QString out(sep ? 10 : 8, Qt::Uninitialized);
    QChar* p = out.data();
    doisDigitos(p, dia);
    if (sep)
        *p++ = separador;
    doisDigitos(p, mes);
    if (sep)
        *p++ = separador;
    doisDigitos(p, ano / 100);
    doisDigitos(p, ano % 100);
    return out;
}

// 5 March 2024 gives "2024-03-05"; an invalid date gives an empty text.
QString EscreveDataIso(const QDate& data)
{
    int ano = 0, mes = 0, dia = 0;
    data.getDate(&ano, &mes, &dia);
    if (!data.isValid())
        return {};
    if (ano < 1 || ano > 9999)
        return data.toString(QStringLiteral("yyyy-MM-dd"));
    QString out(10, Qt::Uninitialized);
    QChar* p = out.data();
    doisDigitos(p, ano / 100);
    doisDigitos(p, ano % 100);
    *p++ = u'-';
    doisDigitos(p, mes);
    *p++ = u'-';
    doisDigitos(p, dia);
    return out;
}

// Writes HH:MM:SS; an invalid time gives an empty text.
QString EscreveHora(const QTime& hora)
{
    if (!hora.isValid())
        return {};
    QString out(8, Qt::Uninitialized);
    QChar* p = out.data();
    doisDigitos(p, hora.hour());
    *p++ = u':';
    doisDigitos(p, hora.minute());
    *p++ = u':';
    doisDigitos(p, hora.second());
    return out;
}

int UltimoDiaMes(const QString& data)
{
    // A 5- or 7-character text (MM/YY or MM/YYYY) gets "01/" in front, so the month always sits at
    // positions 3..4.
    const QString d = (data.size() == 5 || data.size() == 7) ? QStringLiteral("01/") + data : data;
    const QStringView mes = QStringView(d).mid(3, 2);
    if (mes == u"04" || mes == u"06" || mes == u"09" || mes == u"11")
        return 30;
    // Any month text other than the listed ones, including unreadable text, gives 31.
    if (mes != u"02")
        return 31;
    // A four-digit year gets the full Gregorian rule, so that 1900 and 2100
    // are not taken as leap years.
    const QString ano = d.mid(6);
    bool ok = false;
    const int anoCompleto = ano.toInt(&ok);
    if (ok && ano.size() == 4 && SoNumeros(ano) == ano)
        return EhAnoBissexto(anoCompleto) ? 29 : 28;
    // Otherwise the last two characters decide: "29/02/24" reads "24", which becomes 2024 and
    // gives 29. A non-numeric year raises ConversionError.
    return AnoBissexto(Direita(d, 2)) ? 29 : 28;
}

bool AnoBissexto(const QString& ano)
{
    bool ok = false;
    int valor = ano.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("ano"), ano, QStringLiteral("um número inteiro"));
    // A year of at most two digits is placed in a century: 00..19 become 2000..2019 and 20..99
    // become 1900..1999.
    if (valor >= 0 && valor < 100 && ano.trimmed().size() <= 2)
        valor += valor < 20 ? 2000 : 1900;
    // Only divisibility by 4 is checked, so "1900" gives true here, unlike EhAnoBissexto.
    return valor % 4 == 0;
}

bool EhAnoBissexto(int ano)
{
    // 2000 is a leap year, 1900 is not, 2024 is.
    return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
}

QString VersaoPrograma()
{
    return QStringLiteral(SICOM_VERSION);
}

// The file part of `padrao` is a wildcard filter applied in its folder, with folders excluded.
// Only successful removals are counted; a failure raises nothing.
int ApagaArquivos(const QString& padrao)
{
    const QFileInfo info(QDir::fromNativeSeparators(padrao));
    QDir pasta = info.dir();
    const QStringList nomes = pasta.entryList({info.fileName()}, QDir::Files);
    int apagados = 0;
    for (const QString& nome : nomes)
        if (QFile::remove(pasta.filePath(nome)))
            ++apagados;
    return apagados;
}

// Any exception from `executa` is swallowed and its details are lost. `avisa`, when set, receives
// the fixed title and message, and the call gives false.
bool ExecutaSQL(const std::function<void()>& executa,
                const std::function<void(const QString& titulo, const QString& texto)>& avisa)
{
    try {
        executa();
        return true;
    } catch (...) {
        if (avisa)
            avisa(ExecutaSQLTitulo, ExecutaSQLMensagem);
        return false;
    }
}

} // namespace sicom
