#pragma once
// What the procurement files of the monthly follow-up share (the opening and
// stages of competitive processes, price-registration adhesions,
// dispensations): the month's processes with their identification, and the
// look-ups of suppliers and responsibles, each read once per file.
//
//   FiltroProcessos / filtroProcessosMes   the month's processes of the entity as an SQL condition
//   ProcessosDoMes                         those processes by NumLic: year, number, budget unit, modality, dates
//   adjudicadoNaUltimaSessao(alias)        "has an item awarded in its last session", as an SQL condition
//   kProcessoPorLote                       "is bought by lot", as an SQL condition
//   sqlVencedores(filtro)                  the winners of the processes, as a statement to join
//   naturezaDespesa(catec)                 the six digits of a dotted nature of expense
//   dotacoesPrevistas(...)                 the budget forecast of the processes, by NumLic
//   codigoModalidade(licit)                the court's modality code
//   documentoFornecedor(...)               a supplier's document as these files write it
//   ConfereDocumentos                      logs a written CPF or CNPJ that fails its check digits
//   kUnidadeDoProcesso                     the budget unit of a process, as an SQL expression
//   CertidoesFornecedores                  the certificates of a set of suppliers
//   SociosFornecedores                     the partners of a set of suppliers
//   ResponsaveisFase                       the phase responsibles whose period covers the month
//   loteDe(lotelic)                        the lot number inside a LOTELIC code
//
// A set of suppliers is given as a "select distinct ... as CODIF" statement
// with its bound values, for instance the winners of the month's processes.

#include "data/fb.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

namespace sicom {

class MotorGeracao;
struct RemittanceSession;

// Which processes a file reports, by the modality text (CADLIC.LICIT).
// Competitive processes and dispensations are the entity's own: an adhesion
// (CARONA 'S') is neither.
enum class Modalidades {
    Competitivas,   // 'MAT / SERV%', 'OBRA%', 'LEIL%', 'PREGÃO%', not an adhesion
    Dispensas,      // 'INEXIGIBILIDADE', 'DISPENSA', 'OBRA DISPENSA', not an adhesion
    Todas,
};

// The complete processes (COMP '3') of the run's entity homologated in the
// run's month, as a condition on CADLIC under `alias`, with its values to
// bind in order. The thirteenth month binds no dates: no process.
// A competitive process is reported only once ABERLIC opens it, with an item
// awarded in its last session: every procurement file of the month that
// takes its processes from here (ABERLIC and its stage files) reports the
// same set, and no stage file cites a process that was never opened.
struct FiltroProcessos {
    QString sql;
    db::Params params;
};
FiltroProcessos filtroProcessosMes(const RemittanceSession& s, Modalidades m, const QString& alias = QStringLiteral("cl"));

// The budget unit of a process, as an SQL expression on CADLIC aliased "cl":
// that of its first planned item (by ITEM) with a cost centre, power, "0"
// and unit of the item's expense record, else of the cost centre (the unit
// every procurement file and the contracts write for the process).
inline const QString kUnidadeDoProcesso = QStringLiteral(
    "(select first 1 coalesce(dd.PODER, cc.PODER) || '0' || coalesce(dd.UNIDADE, cc.UNIDADE) "
    "   from CADPROLIC pl "
    "   join CENTROCUSTO cc on cc.CODCCUSTO = pl.CODCCUSTO "
    "   left join DESDIS dd on dd.FICHA = pl.FICHA "
    "  where pl.NUMLIC = cl.NUMLIC "
    "  order by pl.ITEM)");

// A process with an item that stands (CADPRO_FINAL.SUBEM '1') whose bid of
// the last session exists, as a condition on CADLIC under `alias`.
QString adjudicadoNaUltimaSessao(const QString& alias = QStringLiteral("cl"));

// "The process is bought by lot" as an SQL condition on CADLIC aliased "cl":
// a global judgement criterion and every planned item in a lot.
inline const QString kProcessoPorLote = QStringLiteral(
    " (cl.DISCR7 like '%GLOBAL%' and not exists (select 1 from CADPROLIC plx "
    "   where plx.NUMLIC = cl.NUMLIC and coalesce(trim(plx.LOTELIC), '') = '')) ");

// The winners of the processes a filter selects: the suppliers of an item
// that stands in any of them, as "select distinct ... CODIF" (bound with the
// filter's values).
QString sqlVencedores(const FiltroProcessos& f);

// The nature of expense as the files write it (six digits) from its dotted
// form: "3.3.90.30.16" gives "339030".
QString naturezaDespesa(const QString& catec);

// The budget forecast of the processes a filter selects, with the
// classification of its expense records, by NumLic, in record order.
struct DotacaoPrevista {
    QString unidade, funcao, subFuncao, programa, acao, natureza, fonte, valor;
};
QHash<int, std::vector<DotacaoPrevista>> dotacoesPrevistas(MotorGeracao& e, const FiltroProcessos& f);

// The court's modality code of a LICIT text: '1' invitation, '2' price
// taking, '3' competition, '5' and '6' auctions by bid (presential,
// electronic), '7' auction, '0' anything else.
QString codigoModalidade(const QString& licit);

// The lot number of a LOTELIC code: its characters 5 to 8; empty for NULL.
QString loteDe(const db::Value& lotelic);

struct ProcessoLicitacao {
    int numLic = 0;
    QString procLic;        // NNNNNN/YY, as CADLICITACAO keeps it
    QString exercicio;      // 2000 + YY; empty when YY is not two digits
    QString numero;         // the first six characters of ProcLic
    QString codUnidade;     // budget unit of the first planned item: power, "0", unit
    QString licit;          // modality text, trailing blanks dropped
    QString modalidade;     // codigoModalidade(licit)
    QString numPro;         // number within the modality
    bool registroPreco = false;   // REGISTROPRECO 'S'
    QString dataE, dtReal, dtHom, dtAdj, dtEnv;   // DD/MM/YYYY or empty
    QDate dataHomologacao;
    // Position in the order of the files: budget unit, year and number (as
    // the database orders texts), then NumLic.
    int ordem = 0;
};

// The month's processes of the entity, read once per file (one statement),
// by NumLic. The year of a process is derived here: a ProcLic whose
// characters 8 and 9 are not two digits gives an empty year, and the file
// that writes the process logs it once (usa).
class ProcessosDoMes {
public:
    ProcessosDoMes(MotorGeracao& e, Modalidades m);

    const FiltroProcessos& filtro() const { return filtro_; }
    // The process, or nullptr when it is not one of the month's.
    const ProcessoLicitacao* processo(int numLic) const;
    // The same for a process about to be written: the first time a file
    // writes a process whose year could not be read, the error is logged.
    const ProcessoLicitacao* usa(int numLic);
    // Every process of the month, in the order of the files (ordem).
    const std::vector<int>& numLics() const { return ordem_; }

private:
    MotorGeracao& e_;
    FiltroProcessos filtro_;
    QHash<int, ProcessoLicitacao> porNumLic_;
    std::vector<int> ordem_;
    QHash<int, bool> anoLogado_;
};

// A supplier's document in the procurement files: type 1 with the CPF of a
// natural person (CODTIP '02'), 2 with the CNPJ of a company ('01'), 3 with
// the supplier's code for any other. `numero` as stored; files write its digits.
struct DocumentoFornecedor {
    QString tipo;
    QString numero;
};
DocumentoFornecedor documentoFornecedor(const QString& codtip, const QString& insmf, const QString& codif);

// The check of the CPF and CNPJ a procurement file writes, as the persons'
// file checks them: a document that fails its check digits is logged as an
// error naming the file, the process and the person, once per process and
// person; the line is still written (it is what the register holds).
class ConfereDocumentos {
public:
    ConfereDocumentos(MotorGeracao& e, QString arquivo) : e_(e), arquivo_(std::move(arquivo)) {}
    // `onde` names the process or contract ("PROCESSO 000012/2015"); `papel`
    // the person's part ("FORNECEDOR", "SÓCIO", "CONTRATADO").
    void confere(const QString& onde, const QString& papel, const DocumentoFornecedor& d, const QString& codif,
                 const QString& nome);
private:
    MotorGeracao& e_;
    QString arquivo_;
    QSet<QString> vistos_;
};

// The certificates of a set of suppliers, each supplier's in DOCNUMCRC order.
struct Certidao {
    QString descricao, numero, emissao, validade;   // dates DD/MM/YYYY or empty
};
class CertidoesFornecedores {
public:
    CertidoesFornecedores(MotorGeracao& e, const QString& sqlFornecedores, const db::Params& params);
    // The supplier's first certificate whose description holds the marker
    // ("(INSS)", as LIKE '%(INSS)%' finds it); nullptr when none.
    const Certidao* primeiraCom(const QString& codif, const QString& marcador) const;
    // All of the supplier's certificates; nullptr when none.
    const std::vector<Certidao>* doFornecedor(const QString& codif) const;
private:
    QHash<QString, std::vector<Certidao>> porFornecedor_;
};

// The partners of a set of suppliers, each supplier's in CODIF_SOCIO order,
// each partner once; with the document of the partner when the partner is a
// registered person.
struct Socio {
    QString codifSocio, participacao;   // DESFOR_SOCIOS.CARGOSOCIO
    QString dataRegistro, numeroRegistro;   // the company's registration, as the partner row keeps it
    bool cadastrado = false;            // the partner is in DESFOR
    QString nome;                       // DESFOR.NOME of the partner
    DocumentoFornecedor documento;
    QString digitos;                    // of the document's number
};
class SociosFornecedores {
public:
    SociosFornecedores(MotorGeracao& e, const QString& sqlFornecedores, const db::Params& params);
    // nullptr when the supplier has no partner row.
    const std::vector<Socio>* doFornecedor(const QString& codif) const;
private:
    QHash<QString, std::vector<Socio>> porFornecedor_;
};

// The persons responsible for the phases of the entity's processes
// (TCEMG_RESPFASELIC) whose period starts in the fiscal year not after the
// run's month and ends in it not before; in phase and start order.
struct ResponsavelFase {
    int fase = -1;          // -1 when not informed
    QDate inicio, fim;
    QString cpf;            // DESFOR.INSMF of the person
    bool cobre(const QDate& data) const { return data.isValid() && inicio <= data && data <= fim; }
};
class ResponsaveisFase {
public:
    explicit ResponsaveisFase(MotorGeracao& e);
    const std::vector<ResponsavelFase>& todos() const { return todos_; }
private:
    std::vector<ResponsavelFase> todos_;
};

} // namespace sicom
