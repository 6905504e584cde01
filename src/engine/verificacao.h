#pragma once
// The check of a packed remittance, before the court receives it: every line
// against the record layouts its generators declare, the references between
// the files of the remittance and to the archives of the earlier months, and
// the source-of-funds breakdowns against their records. Used by the
// generation run (its findings join the run's log) and by `sicomgen verifica`.
//
// And the comparison of two archives of the same remittance (`sicomgen
// compara`): per file, the records added, removed and changed.

#include "data/fb.h"
#include "engine/registro.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace sicom {

struct Achado {
    bool erro = true;         // an error (the court refuses it) or a warning (doubtful)
    QString arquivo;          // "EMP"; empty for the remittance as a whole
    int linha = 0;            // 1-based; 0 for the file as a whole
    QString campo;
    QString problema;
    QString resolver;
};

// The files of one remittance: name without extension, in capitals ("EMP"),
// and bytes. Read from a zip archive or from a folder of CSV files.
struct ConteudoRemessa {
    QString origem;                       // the archive or folder read
    std::map<QString, QByteArray> arquivos;
    // What the reading found about the entries themselves: a name given
    // twice (in any case), a name with folders, a link or something other
    // than a regular file in a folder, NUL bytes in a file. The entry
    // concerned is not read (a duplicate keeps its first copy); each is an
    // error of the remittance.
    std::vector<Achado> achados;
};

// The most a remittance file may hold (a court file is a few MB) and the most
// a whole remittance may; a longer line than kMaximoLinhaRemessa is no line
// of a remittance either. Past them the remittance is not read.
inline constexpr qint64 kMaximoArquivoRemessa = qint64(256) << 20;
inline constexpr qint64 kMaximoTotalRemessa = qint64(512) << 20;
inline constexpr qint64 kMaximoLinhaRemessa = qint64(1) << 20;

// Reads the CSV files of an archive (".ZIP") or of a folder (its own files
// only), within the bounds above, reading each entry as a stream and never
// following a symbolic link (the archive itself included when it is found
// in a folder). Nothing, with the reason in *erro (in Portuguese), when it
// cannot be read: a damaged archive, an entry whose size is not the one
// declared, a file too large.
std::optional<ConteudoRemessa> leRemessa(const QString& caminho, QString* erro = nullptr);

// Who a remittance belongs to, as its archive is named
// ("AM_01338_02_03_2015.ZIP") or, for a folder, as its IDE and ORGAO files say.
struct IdentidadeRemessa {
    int tipo = -1;            // TipoGeracao; -1 unknown
    QString municipio;        // "01338" as in the name
    QString orgao;            // "02"; monthly kinds only
    int mes = 0;              // monthly kinds only
    QString ano;              // "2015"
};
std::optional<IdentidadeRemessa> identidadePeloNome(const QString& nomeArquivoZip);

struct OpcoesVerificacao {
    // Where the earlier months' archives are looked for, in the folder and in
    // its folder of the kind ("ACOMP_MENS"), where a run writes them; empty:
    // the folder of the archive checked.
    QString pastaAnteriores;
    // A file of the kind that is not in the archive is an error. A run that
    // ticked some files only leaves it off.
    bool exigeTodosOsArquivos = true;
    // Numbers wider than their field. The line writer of a run reports them
    // as it writes, with the record's data; the run leaves them off here.
    bool larguraNumerica = true;
    // The layouts of a generator by name; empty uses the generators' own
    // declarations.
    std::function<std::vector<const LayoutRegistro*>(const QString& gerador)> layouts;
    // The persons the court has from earlier years ("1:CPF digits",
    // "2:CNPJ digits"), as the accounting database registers them. With
    // them (and every earlier month's archive found) a person cited and sent
    // in no PESSOA file is an error; without them it is a warning, since the
    // archives cannot show what earlier years sent.
    std::optional<QSet<QString>> pessoasAnteriores;
    // The accounting database and the entities of the remittance's organ.
    // With it, a commitment, liquidation or payment order cited from a month
    // whose archive was not found is looked up there (one query per kind of
    // reference): only one that exists nowhere, or is dated after the month,
    // is an error. Without it each file says, once per kind of reference, how
    // many such citations went unchecked.
    db::Connection* base = nullptr;
    // The entities (TABEMPRESA.EMPRESA) of the remittance; empty: those of
    // its organ code.
    QList<int> entidades;
};

// The entities (TABEMPRESA.EMPRESA) whose court organ code is `orgao`
// ("02"), as the database registers them.
QList<int> entidadesDoOrgao(db::Connection& conexao, const QString& orgao);

// The suppliers registered before `inicioExercicio` with a CPF or CNPJ, in
// the form of OpcoesVerificacao::pessoasAnteriores.
QSet<QString> pessoasCadastradasAntes(db::Connection& conexao, const QDate& inicioExercicio);

struct ResultadoVerificacao {
    bool legivel = true;
    QString erroLeitura;      // why the archive could not be read
    std::optional<IdentidadeRemessa> identidade;
    std::vector<Achado> achados;
    QStringList mesesAnteriores;     // "01/2015" of each earlier archive read
    QStringList pastasAnteriores;    // the folders the earlier archives were looked for in
    QStringList semLeiaute;          // files of the kind whose layouts nobody declared (not checked line by line)
    int erros() const;
    int advertencias() const;
};

// Checks the archive or folder.
ResultadoVerificacao verificaRemessa(const QString& caminho, const OpcoesVerificacao& opcoes = {});
// Checks a remittance already read, of a known identity.
ResultadoVerificacao verificaConteudo(const ConteudoRemessa& remessa, const IdentidadeRemessa& identidade,
                                      const OpcoesVerificacao& opcoes);

// ---- compara -------------------------------------------------------------------

struct DiferencaRegistro {
    enum Tipo { Incluido, Excluido, Alterado };
    Tipo tipo = Alterado;
    QString tipoRegistro;     // "10"
    QString chave;            // the key fields, "nroEmpenho=123 dtEmpenho=05012015"
    int linhaAntiga = 0;      // 0 for an added record
    int linhaNova = 0;        // 0 for a removed record
    QStringList campos;       // Alterado: "vlBruto: 100,00 -> 120,00"
    QString linha;            // Incluido/Excluido: the line
};

struct DiferencaArquivo {
    QString arquivo;
    bool soNoAntigo = false;
    bool soNoNovo = false;
    std::vector<DiferencaRegistro> registros;
};

// The differences between two remittances of the same kind, file by file,
// records matched by record type and key fields.
std::vector<DiferencaArquivo> comparaRemessas(const ConteudoRemessa& antiga, const ConteudoRemessa& nova, int tipo,
                                              const OpcoesVerificacao& opcoes = {});

} // namespace sicom
