#pragma once
// Small text, number and date helpers shared by the formatter, the generators
// and the registries. "Blank" always means the space character U+0020.

#include "format/decimal.h"
#include "format/errors.h"

#include <QChar>
#include <QDate>
#include <QTime>
#include <QString>
#include <functional>

namespace sicom {

// ---- Text ------------------------------------------------------------------

// Only the characters "0" to "9", in order.
QString SoNumeros(const QString& texto);
// Same result as SoNumeros, testing each character with EhDigito.
QString ApenasDigitos(const QString& texto);
// True for "0" to "9" (ASCII digits only).
bool EhDigito(QChar c);
// Plain letters for the accented ones of Portuguese, "E" for "&", "o"/"a" for
// the ordinal signs and a blank for * ? ! @ # $ % ´ ` ¨ ^ ~ " ' €; other
// characters (è among them) stay.
QString RemoveAcentos(const QString& texto);
// A free text on one line: each run of carriage returns and line feeds
// becomes one blank, and a tab or another control character a blank.
QString RemoveQuebrasLinha(const QString& texto);
// Without any blank.
QString RemoveEspacos(const QString& texto);
// Without trailing blanks, never removing the first character: a text of
// blanks only keeps one blank, an empty text stays empty.
QString RemoveEspacosFinais(const QString& texto);
// True for an empty text or one of blanks only.
bool EstaVazio(const QString& texto);
// "a".."z" turned into "A".."Z"; every other character, accented ones
// included, stays.
QString Maiusculas(const QString& texto);
// Every `de` replaced by `para`.
QString TrocaCaractere(const QString& texto, QChar de, QChar para);
// The last `quantidade` characters, the whole text when it is not longer,
// empty for a quantity of 0 or less.
QString Direita(const QString& texto, int quantidade);
// `caractere` repeated `quantidade` times; empty for 0 or less.
QString Replica(int quantidade, QChar caractere);
// The digits of the text with zeros in front up to `largura`, of which the
// last `largura` characters are kept ("7",2 -> "07"; "12345",3 -> "345").
QString ZerosEsquerda(const QString& texto, int largura);
// The integer with zeros in front up to `largura`, last `largura` characters
// kept. A negative number keeps its "-" in front of the kept digits, within
// the width ("-5",3 -> "-05").
QString IntZeros(qint64 numero, int largura);
// The digits of a CNPJ or CPF with their usual punctuation: 14 digits
// NN.NNN.NNN/NNNN-NN, 12 digits NN.NNN.NNNNN-NN, 11 digits NNN.NNN.NNN-NN;
// any other count gives the digits alone.
QString FormataCnpjCpf(const QString& texto);
// `seVerdadeiro` when the condition holds, else `seFalso`.
QString Se(bool condicao, const QString& seVerdadeiro, const QString& seFalso);

// ---- Numbers and dates ----------------------------------------------------

// The amount with exactly `casas` decimals (0 to 18; outside, the nearest
// bound), rounded half away from zero, decimal comma, no grouping.
QString FormataNumero(int casas, const Decimal& valor);
// A date written digit by digit (no locale, no time zone): day, month and
// four-digit year with the separator between them when one is given,
// "18/10/2015" for u'/', "18102015" without. Empty for an invalid date.
QString EscreveData(const QDate& data, QChar separador = QChar());
// "2015-10-18"; empty for an invalid date.
QString EscreveDataIso(const QDate& data);
// "HH:MM:SS"; empty for an invalid time.
QString EscreveHora(const QTime& hora);
// Days of the month of a date written "DD/MM/YY", "DD/MM/YYYY", "MM/YY" or
// "MM/YYYY" (five or seven characters are read as "01/" + text). The month
// is characters 4 and 5: "04", "06", "09", "11" give 30, "02" 29 or 28, any
// other 31. February follows EhAnoBissexto for a four-digit year and
// AnoBissexto for a two-digit one, which raises ConversionError when the
// year is not a number.
int UltimoDiaMes(const QString& data);
// The year text read as an integer (ConversionError when it is not one); a
// value below 100 of at most two characters is taken as 20YY below 20, 19YY
// otherwise. True when the year is divisible by four (no century rule).
bool AnoBissexto(const QString& ano);
// The Gregorian rule: divisible by 4 and not by 100, or divisible by 400.
bool EhAnoBissexto(int ano);

// ---- Program, files and statements -------------------------------------------

// The program's version, four numbers joined by ".".
QString VersaoPrograma();
// Deletes every ordinary file of a folder whose name matches the wildcard
// pattern of the path's last component ("/saida/ACOMP_MENS/*.CSV"); names are
// matched without regard to case. Missing files and files that cannot be
// deleted are no error. Gives the number of files deleted.
int ApagaArquivos(const QString& padrao);

// Caption and text shown when a statement run by ExecutaSQL fails.
inline const QString ExecutaSQLTitulo = QStringLiteral("Atenção");
inline const QString ExecutaSQLMensagem =
    QStringLiteral("Erro no processo de gravação do registro.\rTente Novamente!");

// Runs one statement: `executa` opens the connection when closed and runs the
// statement without parameters. Any exception it raises is caught and reported
// once through `avisa` (caption ExecutaSQLTitulo, text ExecutaSQLMensagem; the
// caller shows it as an error box); nothing is raised. Gives true on success.
bool ExecutaSQL(const std::function<void()>& executa,
                const std::function<void(const QString& titulo, const QString& texto)>& avisa);

} // namespace sicom
