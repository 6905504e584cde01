#pragma once
// What the generators share. Look here before writing a helper of your own,
// and move one here the moment a second generator needs it.
//
//   chave(v)             a key compared as the database compares CHAR/VARCHAR
//   comparaTextoBanco    texts ordered as the database orders them
//   TextoChave           a group key's text, NULL apart, as the database groups it
//   periodoMes(s)        the run's month as bound dates: "X >= ? and X < ?";
//                        the fiscal year's first day: "X < ?" for earlier years
//   valorDe(v)           an amount column as an exact Decimal
//   dataSemBarras(v)     a date column as DDMMYYYY
//   textoLivre(t, n)     a free text made safe for a field: no ";" nor line break, cut
//   gravaArquivoSo99(..) the file that reports nothing: "99" alone
//   kRegistro99          the layout of that line, for the generators to declare
//   unidadeDoCodlo(c)    a budget unit's court code from its CODLO
//   nomeDaUnidade(..)    a budget unit's name for a field, checked
//   tipoDeFundo(k)       a budget unit's fund kind as UOC and IUOC send it
//   kUnidadesDaUoc       the FROM/WHERE of the units UOC writes
//   verificaUnidadesNaUoc(..)  the units a file sends, checked against UOC's
//   textosDaAcao(..)     an action's purpose, product and unit of measure, checked
//   verificaCodigoMunicipio(e)  the run's municipality code, checked
//   naturezaReceitaTce(c)   a revenue's nature (8 digits) from its court code
//   identificadorDeducao(c) the court's deduction identifier of a revenue code
//
// Look column indexes up once per statement, in one line, not by name per cell:
//     const auto [nempg, datae] = q.indices("NEMPG", "DATAE");          // Consulta
//     const auto [codif, nome] = rs.columnIndexes("CODIF", "NOME");     // db::ResultSet of a look-up
//     ... q.texto(nempg), q[datae].toDate(), rs[nome].toText() ...
// and read look-ups with constFind and references, never copying a row's
// container (QHash::value copies it).

#include "data/fb.h"
#include "format/decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>

namespace sicom {

class MotorGeracao;
struct LayoutRegistro;
struct RemittanceSession;

// A key as the database compares CHAR and VARCHAR values: trailing blanks do
// not count ('AB' = 'AB  '). Build every in-memory key read from a text
// column with it, on both sides of the look-up:
//     contratos.insert(chave(rs[codigo]), ...);  contratos.constFind(chave(q[contrato]));
QString chave(const db::Value& v);

// Order of two CHAR/VARCHAR texts as the database sorts them: trailing
// blanks dropped, then by their Windows-1252 bytes, a text before the longer
// ones it starts ("A" < "A" + TAB < "A!"). Negative, zero or positive; zero
// exactly when chave() gives the same key. For groups and orders built in
// memory from rows that came unsorted (NULLs, which the database puts first,
// are the caller's to tell apart).
int comparaTextoBanco(const QString& a, const QString& b);

// A text of a group key as the database groups and orders it: NULL apart and
// first, trailing blanks not counted. For groups built in memory:
//     TextoChave::de(q[conta]) == outro.conta;  a.compara(b) < 0
struct TextoChave {
    bool nulo = true;
    QString texto;      // as read, for the line

    static TextoChave de(const db::Value& v) { return {v.isNull(), v.toText()}; }
    bool operator==(const TextoChave& o) const { return nulo == o.nulo && comparaTextoBanco(texto, o.texto) == 0; }
    int compara(const TextoChave& o) const
    {
        if (nulo != o.nulo)
            return nulo ? -1 : 1;
        return comparaTextoBanco(texto, o.texto);
    }
};

// The month of the run as dates to bind, so that an index on the column is used:
//     "where d.DATAE >= ? and d.DATAE < ?", {mes.inicio, mes.fim, ...}
// `fim` is the first day of the NEXT month, so a TIMESTAMP column keeps every
// hour of the last day. The thirteenth month (the closing one) has no
// calendar dates: both are NULL and no row matches.
struct PeriodoMes {
    db::Param inicio;             // first day of the month
    db::Param fim;                // first day of the next month, excluded
    db::Param inicioDoAno;        // 1 January of the fiscal year: "X < ?" reads the earlier years
    QDate primeiroDia;            // the same dates for tests in memory;
    QDate primeiroDiaSeguinte;    // invalid for the thirteenth month
    // The same test in memory: primeiroDia <= data < primeiroDiaSeguinte.
    bool contem(const QDate& data) const;
};
PeriodoMes periodoMes(const RemittanceSession& s);

// An amount column (NUMERIC, DOUBLE or a number as text) as an exact Decimal;
// NULL is zero. Write it with FormataNumero(2, valorDe(q[vadem])).
Decimal valorDe(const db::Value& v);

// A DATE or TIMESTAMP column as the files write dates in "ST" fields:
// "18102015"; empty for NULL. A text column gives its digits.
QString dataSemBarras(const db::Value& v);

// A free text sent in a field: a ";" would open a field and a line break end
// the line, so ";" becomes "," and line breaks and control characters become
// blanks as RemoveQuebrasLinha makes them; then cut to `largura`.
QString textoLivre(const QString& texto, int largura);

// The whole of a file that has nothing to report: "99;" when `sql` returns no
// row, an empty file when it returns any (a file the court must never
// receive with data). Opens the file with `descricao`, the checklist text,
// and finishes it.
void gravaArquivoSo99(MotorGeracao& e, const QString& descricao, const QString& sql, const db::Params& params = {});

// The layout of that "99" line. A generator whose file only ever holds it
// declares it as its file's layout:
//     const DeclaraLayouts kLayoutsCons{"AcompMens_CONSID", {&kRegistro99}};
extern const LayoutRegistro kRegistro99;

// The court's code of a budget unit from its CODLO (power, organ and unit,
// two characters each): the organ, "0" and the unit ("020105" -> "02005").
QString unidadeDoCodlo(const QString& codlo);

// A budget unit's name as the files send it: no line break, 50 characters.
// An empty name is logged as an error naming the unit (`codUnidade`, as
// unidadeDoCodlo gives it).
QString nomeDaUnidade(MotorGeracao& e, const QString& nome, const QString& codUnidade);

// A budget unit's fund kind from CODAUDESP of TABUNIDADE: 1 to 4 give "01"
// to "04", any other value (5, empty, not a number) "99".
QString tipoDeFundo(const QString& idFundo);

// The units UOC writes: those of a budget expense distribution ('N') of an
// existing entity, TABUNIDADE as "tu", DESDIS "dd", TABEMPRESA "te":
//     "select distinct tu.CODLO" + kUnidadesDaUoc
extern const char* const kUnidadesDaUoc;

// After a file is written: one error for every unit it sent that UOC does
// not write, naming the unit and the records that sent it. `enviadas` maps
// each unit sent (as unidadeDoCodlo gives it) to its records, `registro`
// names them ("DESPESA", "AÇÃO") and `arquivos` says where the unit is
// missing ("DO ARQUIVO UOC").
void verificaUnidadesNaUoc(MotorGeracao& e, const std::map<QString, QStringList>& enviadas, const QString& registro,
                           const QString& arquivos);

// The texts of an action's record 10, its parts without line breaks: the
// purpose is the description when empty, the product the purpose, the unit
// of measure "UNIDADE"; an empty description is logged naming the action.
struct TextosAcao {
    QString descricao, finalidade, produto, unidadeMedida;
};
TextosAcao textosDaAcao(MotorGeracao& e, const QString& acao, TextosAcao t);

// The check of the municipality's court code chosen for the run, as the
// planning and inclusion identification files make it.
void verificaCodigoMunicipio(MotorGeracao& e);

// A revenue's nature as the files send it, from its court code: its digits
// ("1112.02.00" -> "11120200"); for a deduction (a code beginning with
// '9') the eight digits after its two-digit identifier ("9517210102" ->
// "17210102"), the nature of the revenue it reduces.
QString naturezaReceitaTce(const QString& codigoTce);

// The court's deduction identifier of a revenue code, by its first two
// characters: 91, 92, 93, 95, 96, 98 and 99 as they are, 97 (the
// entity's own FUNDEB deductions) as 95; empty when the code is no
// deduction the court knows. Every revenue file codes a deduction with it.
QString identificadorDeducao(const QString& codigo);

} // namespace sicom
