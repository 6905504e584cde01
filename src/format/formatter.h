#pragma once
// The field formatter: every field of every remittance file is rendered here.

#include "format/errors.h"

#include <QString>

namespace sicom {

// Renders one field from its type code, its width and its value as text, and
// appends the separator. A line is the concatenation of rendered fields.
//
// Values arrive as text in Brazilian notation whatever the machine's locale:
// numbers with a decimal comma (the database's plain "1234.56" is read too,
// see Decimal::tryParse), dates DD/MM/YYYY (day and month of one or two
// digits; the ISO form YYYY-MM-DD is read too).
//
// Most codes start from the cleaned value v: the value without carriage-return/
// line-feed pairs and without ";", cut to its first `tamanho` characters.
//   "ST"   v without trailing blanks; one blank when nothing is left.
//   "SE"   v padded with blanks on the right to exactly `tamanho`.
//   "TF", "IN"  the value without ";", CR/LF pairs, "." and ","; zeros in front
//          until it is `tamanho` long (blanks around it not counted); never cut.
//   "SP"   as "TF", also without "-" and "/".
//   "VL", "VL0".."VL9" and any code starting with "VL": the value without
//          ";" and CR/LF pairs, never cut, as an amount ("0" when blank),
//          rounded to 4 places and then to the code's places (its third
//          character 1..9, otherwise 2), decimal comma, no grouping:
//          "1234,50", "-0,50". A longer result than `tamanho` stays whole.
//   "VZ"   likewise read whole, with 2 places; a negative amount is written
//          as "-" followed by its digits with zeros in front up to `tamanho`
//          in all ("-000012,50" for width 10); a longer one keeps all its digits.
//   "DS"   empty for a blank value, else the date as DDMMYYYY.
//   "DB"   likewise, DD/MM/YYYY.   "DTR"  likewise, YYYY-MM-DD.
//   other  v unchanged.
// Rounding is half away from zero; an amount that rounds to zero has no sign.
//
// An amount ("VL*" once blank became "0", "VZ" always) or a non-blank date
// that cannot be read raises ConversionError naming the code and the value.
//
// `delimitador` is the field separator; the generation run uses ";" (the
// default), and an empty separator renders the bare field.
QString FormataCampo(const QString& tipo, int tamanho, const QString& valor,
                     const QString& delimitador = QStringLiteral(";"));

// The same field and separator appended to `linha`; `tipo` is the code in
// ASCII ("ST", "TF", ...). The common cases are written in place, without a
// text of their own.
void AnexaCampo(QString& linha, const char* tipo, int tamanho, const QString& valor, const QString& delimitador);

// The line writer's form: the field and separator written at `destino`, which
// must have room for LimiteCampo() characters; gives the end of what it wrote.
qsizetype LimiteCampo(int tamanho, const QString& valor, const QString& delimitador);
QChar* EscreveCampo(QChar* destino, const char* tipo, int tamanho, const QString& valor, const QString& delimitador);

} // namespace sicom
