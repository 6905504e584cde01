#pragma once
// The generation engine: one remittance run, headless. It owns the run
// values, the validation log and the file being written, calls the generators
// of the chosen kind and packs the result. The desktop screen and the command
// line observe it through GeracaoObserver and may cancel it from another
// thread.

#include "data/basedados.h"
#include "data/fb.h"
#include "engine/kinds.h"
#include "engine/log_erros.h"
#include "engine/registro.h"
#include "engine/session.h"
#include "format/decimal.h"
#include "generators/registry.h"

#include <QDateTime>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace sicom {

class PastaRemessa;

// The status of a ticked file whose generator is not built yet.
inline const QString kStatusIndisponivel = QStringLiteral("NÃO DISPONÍVEL");
// The end of a run that wrote no file.
inline const QString kNenhumArquivoGerado = QStringLiteral("Nenhum Arquivo Gerado!");
// The refusal of month 13 for the monthly follow-up.
inline const QString kMes13SoBalancete =
    QStringLiteral("O Mês 13 (encerramento do exercício) é gerado somente no BALANCETE CONTÁBIL!");

// The row of one remittance file in the file list.
struct LinhaArquivo {
    // Indisponivel: a ticked file whose generator is not built yet; nothing
    // is written for it.
    enum Imagem { Erros = 0, Sucesso = 1, Preenchendo = 2, SemDados = 3, Advertencia = 4, Indisponivel = 5 };
    QString arquivo;        // "EMP.CSV"
    QString tipoArquivo;    // the archive base name of the run
    QString caminho;        // full path of the file
    qint64 linhas = 0;
    QDate data;
    qint64 bytes = 0;
    QString tamanho;        // "1,234 Kb"
    QString status;         // "3 REGISTROS COM ERROS!", "COM ADVERTÊNCIA!", "NÃO DISPONÍVEL" or empty
    Imagem imagem = Preenchendo;
};

// What the front ends are told while a run goes on. Called on the thread
// that runs the engine.
class GeracaoObserver {
public:
    virtual ~GeracaoObserver() = default;
    virtual void arquivoIniciado(const LinhaArquivo&) {}
    virtual void arquivoFinalizado(const LinhaArquivo&) {}
    // Rows of the main query read so far; total is -1 when unknown.
    virtual void registroAvancado(qint64 /*atual*/, qint64 /*total*/) {}
    virtual void progressoGeral(int /*feitos*/, int /*total*/) {}
    virtual void entradaLog(const LogEntry&, const QString& /*rotuloErros*/) {}
    virtual void rotuloArquivo(const QString&) {}
    virtual void rotuloRegistro(const QString&) {}
    // The diagnostic text: queries as they are opened, and failed commands.
    virtual void textoSql(const QString&) {}
    // A message the user must see (boxes of the screen).
    virtual void mensagem(const UserMessage&) {}
};

// The main query of the file being written, read forward.
class Consulta {
public:
    explicit Consulta(db::ResultSet rs);
    bool Eof() const { return eof_; }
    const db::Value& operator[](const QString& nome) const { return rs_[nome]; }
    const db::Value& operator[](const char* nome) const { return rs_[nome]; }
    const db::Value& operator[](int i) const { return rs_[i]; }
    // Shortcut for the text of a column, as the screen would show it.
    QString texto(const char* nome) const { return rs_[nome].toText(); }
    QString texto(int i) const { return rs_[i].toText(); }
    // The indexes of the named columns, looked up once instead of per row:
    //     const auto [nempg, datae] = q.indices("NEMPG", "DATAE");
    //     while (!q.Eof()) { ... q.texto(nempg) ... q[datae].toDate() ...; e.ProximoRegistro(); }
    template <typename... Nomes>
    auto indices(const Nomes&... nomes) const { return rs_.columnIndexes(nomes...); }
    bool proximo();
    qint64 lidos() const { return lidos_; }   // rows read so far
    db::ResultSet& resultado() { return rs_; }
    // The DATE and TIMESTAMP columns, by index.
    const std::vector<int>& colunasDeData() const { return colunasDeData_; }
private:
    db::ResultSet rs_;
    std::vector<int> colunasDeData_;
    bool eof_ = false;
    qint64 lidos_ = 0;
};


// The choices of a run, typed: each front end sets them once from its own
// controls or arguments, and the engine reads them as they are.
struct ParametrosExecucao {
    std::optional<TipoGeracao> tipo;  // the kind; none when nothing is chosen
    int municipio = 0;                // the court's municipality code (1338); 0 none
    std::optional<int> entidade;      // the accounting entity number; none when not chosen
    int mesReferencia = 0;            // 1..13; 0 none
    int tipoLrf = 0;                  // 1 semestral, 2 not semestral; 0 none
    QString pasta;                    // output folder
    bool ambienteTeste = false;
    bool zipar = true;                // remove the CSV files once zipped
    bool naoExportarLicitacao = false;
    // Ticked checklist items by file name ("EMP") or number ("4.24"); empty
    // ticks every item of the kind.
    QStringList arquivos;
    // Whether the choices are remembered in "TCEMGPARAM.ini".
    bool salvaParametros = true;
    // Index of the municipality in the court's list, saved in TCEMGPARAM.ini.
    int indiceMunicipio = -1;
    // Whether the archive is checked once packed (line layouts, references
    // between the files and to the earlier months' archives of the folder);
    // the findings join the run's log.
    bool verificaRemessa = true;
    // Where that check looks for the earlier months' archives (in the folder
    // and in its folder of the kind); empty: the output folder.
    QString pastaAnteriores;
};

struct ResultadoExecucao {
    // NadaGerado: the run wrote no file (nothing ticked, or no ticked file
    // has a generator yet).
    enum Estado { Sucesso, ComAdvertencias, ComErros, Recusado, Cancelado, Falhou, NadaGerado };
    Estado estado = Falhou;
    UserMessage mensagem;             // the closing box (or the refused check)
    QString controle;                 // the control a refused check puts the focus on
    QString arquivoZip;               // empty when no archive was made
    QString arquivoLog;               // LOG_ERROS.XML
    QString arquivoLogRemessa;        // the same log beside the archive; empty without archive
    std::vector<LinhaArquivo> arquivos;
    int totalErros = 0;
    int totalAdvertencias = 0;
    int indisponiveis = 0;            // ticked files without a generator
    bool erroBanco = false;           // the failure is a database error (front ends translate it)
};

class MotorGeracao {
public:
    explicit MotorGeracao(TDM& dm, GeracaoObserver* observer = nullptr);
    ~MotorGeracao();

    // One whole run (preparation, checks, generators, archive, report).
    ResultadoExecucao executa(const ParametrosExecucao& p);
    // Safe from any thread: the file being written finishes, the rest are skipped.
    void cancela() { cancelado_ = true; }
    bool cancelado() const { return cancelado_; }

    // Replaces the generators of the kinds (tests; the default is the full registry).
    void defineGeradores(std::function<Gerador(const QString& nome)> busca) { buscaGerador_ = std::move(busca); }
    // The clock of the run (tests).
    void defineRelogio(std::function<QDateTime()> relogio);

    // ---- what generators use
    RemittanceSession& sessao() { return sessao_; }
    const RemittanceSession& sessao() const { return sessao_; }
    TDM& dm() { return dm_; }
    db::Connection& conexao() { return dm_.Conexao(); }
    LogErros& log() { return log_; }
    bool ChLicitacao() const { return sessao_.ChLicitacao; }

    bool IniciaArquivo(const QString& descricao);
    Consulta& AbreConsulta(const QString& sql, const db::Params& params = {});
    // A secondary query, read forward by the generator (load it once per file).
    db::ResultSet AbreConsultaAux(const QString& sql, const db::Params& params = {});
    Consulta& CdsAux();
    void GravaLinha(const QString& linha);
    // Renders one record by its layout and writes it as a line; the values in
    // layout order, as a braced list or a vector.
    void GravaRegistro(const LayoutRegistro& layout, std::initializer_list<QString> valores)
    {
        GravaRegistro(layout, std::span<const QString>(valores.begin(), valores.size()));
    }
    void GravaRegistro(const LayoutRegistro& layout, std::span<const QString> valores);
    bool ProximoRegistro();
    void GravaRegistro99();
    void FinalizaArquivo();
    // Runs one statement and commits it; an error is kept in the diagnostic
    // text and otherwise ignored, but a row held by another user ends the run
    // ("Registro bloqueado por outro usuário em <table>; tente novamente")
    // once the configured wait is over.
    void ExecutaComando(const QString& sql, const db::Params& params = {});
    bool UsaItemAgrupado();
    static QString NaturezaSaldo(const QString& conta, const Decimal& valor);
    static Decimal ValorAbsoluto(const Decimal& valor);
    void RegistraErro(const QString& campo, const QString& problema, const QString& resolver);
    // The next entry is a warning.
    void RegistrarComoAdvertencia() { log_.RegistrarComoAdvertencia = true; }
    // The organ-type code of an entity's TIPO; an unknown type ("00") is
    // logged as an error naming the entity.
    QString CodigoTipoOrgao(int tipo, const QString& nomeEntidade);
    // The description of a stock item (CadEst) as the court must receive it,
    // given its code (CadPro) and its description as stored (Disc1): when
    // another item has the same first 250 characters and the same unit, the
    // first 250 characters followed by " - " and the code, so that every item
    // of the remittance has a description of its own; otherwise the stored
    // text. The items that share a description are found once per run;
    // CadEst itself is never changed.
    QString DescricaoItem(const QString& cadPro, const QString& disc1) const;
    // The moment of the run's clock (the generation date of the files).
    QDateTime agora() const { return relogio_(); }
    // Lines written to the current file so far (LinhaAtual - 1).
    qint64 linhasGravadas() const { return sessao_.LinhaAtual - 1; }

    // The name of the file a description starts: its second word ("REC" for
    // "4.06 REC - Detalhamento das Receitas do Mês"); the long dash is no separator.
    static QString nomeDaDescricao(const QString& descricao, QString* primeiraPalavra = nullptr);
    // The checklist of the kind with the ticks of the run.
    const std::vector<std::pair<QString, bool>>& checklist() const { return checklist_; }

private:
    struct ArquivoAberto;
    void montaChecklist(const ParametrosExecucao& p);
    void preparaBanco();
    void carregaItensDuplicados();
    void removeTemporariosAntigos();
    void registraNaoGerados(const QStringList& incluidos);
    void verificaDatasDaLinha();
    void registraProblemas(const LayoutRegistro& layout, const std::vector<ProblemaCampo>& problemas);
    std::optional<ResultadoExecucao> verifica(const ParametrosExecucao& p);
    std::optional<ResultadoExecucao> verificaPeriodo(const ParametrosExecucao& p);
    void calculaSessao(const ParametrosExecucao& p);
    void salvaParametros(const ParametrosExecucao& p);
    void descartaArquivoAberto();
    void informaIndisponivel(const QString& item);
    void verificaArquivoZip(const RemittanceKind& tipo, const QString& arquivoZip, const ParametrosExecucao& p);
    QString pastaLog() const;
    std::optional<ResultadoExecucao> abreBanco();
    std::optional<ResultadoExecucao> travaPastaDestino();
    void publicaArquivos(const RemittanceKind& tipo);
    QStringList arquivosDaRemessa(const RemittanceKind& tipo, const ParametrosExecucao& p);
    QString identidadeRemessa(const RemittanceKind& tipo) const;
    QString sqlDiagnostico(const QString& sql);

    TDM& dm_;
    GeracaoObserver nulo_;
    GeracaoObserver* obs_;
    std::function<Gerador(const QString&)> buscaGerador_;
    std::function<QDateTime()> relogio_;
    std::atomic<bool> cancelado_{false};
    RemittanceSession sessao_;
    LogErros log_;
    std::vector<std::pair<QString, bool>> checklist_;
    QString tipoArquivo_;
    bool zipar_ = true;
    QStringList nomesArquivos_;     // CSV files written in the run
    std::vector<LinhaArquivo> linhas_;
    std::unique_ptr<ArquivoAberto> aberto_;
    std::unique_ptr<PastaRemessa> pastaRemessa_;   // the kind's folder, locked for the run
    QByteArray bytesLinha_;         // the line being written, its buffer kept from line to line
    std::unique_ptr<Consulta> cdsAux_;
    int feitos_ = 0, totalMarcados_ = 0;
    QSet<QString> itensDuplicados_;   // CadPro of items that share description and unit
    QSet<QDate> datasLogadas_;        // dates out of range already logged for the main query's row
    std::vector<ProblemaCampo> problemas_;
    // The layouts each file of the run was written with, for the check of
    // the archive (a generator that declares none is checked by these).
    QHash<QString, std::vector<const LayoutRegistro*>> layoutsUsados_;
    const LayoutRegistro* ultimoLayout_ = nullptr;
};

} // namespace sicom
