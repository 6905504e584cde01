/*
 * Implements the generate command. It validates the type, months, entities, LRF and municipality
 * options, makes the chosen configuration the default, then runs MotorGeracao once for each
 * (month, entity) pair, month by month. Each run gets a SaidaTerminal observer, which draws a
 * progress bar on standard error and writes one line per finished file to standard output. The
 * engine of the run in progress is published in motorAtivo so that the termination-signal callback
 * can cancel it. The exit code is the worst of the runs' codes, a cancelled run stops the batch,
 * and a batch ends with a summary table.
 */
#include "cli/cli.h"

#include "data/basedados.h"
#include "data/plataforma.h"
#include "engine/kinds.h"
#include "engine/motor.h"
#include "engine/municipios.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <optional>
#include <set>

#include <atomic>

namespace sicom::cli {
namespace {

// Atomic because the signal callback reads it outside the run loop. It is set just before executa
// and cleared right after, so a signal that arrives between runs finds nullptr and cancels
// nothing.
std::atomic<MotorGeracao*> motorAtivo{nullptr};

// Prints the run as it goes: a progress line on a terminal, one line per
// finished file.
class SaidaTerminal : public GeracaoObserver {
public:
    // The bar is drawn only when standard error is a terminal. Redirected output gets only the
    // per-file lines.
    SaidaTerminal() : terminal_(plataforma::erroPadraoEhTerminal()) {}

    // Only stores the counts. They are drawn with the next file start or record step.
    void progressoGeral(int feitos, int total) override
    {
        feitos_ = feitos;
        total_ = total;
    }
    void arquivoIniciado(const LinhaArquivo& l) override
    {
        arquivo_ = l.arquivo;
        registros_ = 0;
        tempoArquivo_.start();
        // Forced, so every new file shows at once, bypassing the 100 ms throttle.
        desenha(true);
    }
    void registroAvancado(qint64 atual, qint64) override
    {
        registros_ = atual;
        desenha(false);
    }
    void arquivoFinalizado(const LinhaArquivo& l) override
    {
        // The bar is erased first so that the file line does not land after it.
        limpa();
        // An unavailable file prints only its name and its status.
        if (l.imagem == LinhaArquivo::Indisponivel) {
            out() << QStringLiteral("%1 %2").arg(l.arquivo, -14).arg(l.status) << Qt::endl;
            return;
        }
        // Columns are name, lines, size, the file's own seconds with a decimal comma (1.5 s prints
        // "1,50") and the status, or "SEM DADOS" for a file without data and without a status.
        out() << QStringLiteral("%1 %2 linhas %3 %4 s  %5")
                     .arg(l.arquivo, -14)
                     .arg(l.linhas, 7)
                     .arg(l.tamanho, 14)
                     .arg(QString::number(tempoArquivo_.elapsed() / 1000.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')), 7)
                     .arg(l.imagem == LinhaArquivo::SemDados && l.status.isEmpty() ? QStringLiteral("SEM DADOS") : l.status)
              << Qt::endl;
    }
    void mensagem(const UserMessage& m) override
    {
        limpa();
        printMessage(m);
    }
    void limpa()
    {
        if (terminal_ && desenhado_) {
            // A carriage return plus the ANSI erase-to-end-of-line sequence wipes the bar that was
            // drawn in place.
            err() << "\r\033[K";
            err().flush();
            desenhado_ = false;
        }
    }

private:
    void desenha(bool forca)
    {
        // Redraws at most once every 100 ms unless forced. The first draw always passes, because
        // the timer is not yet valid.
        if (!terminal_ || (!forca && relogio_.isValid() && relogio_.elapsed() < 100))
            return;
        relogio_.start();
        const int largura = 30;
        // feitos_ includes the file in progress, hence the minus one. File 4 of 10 fills 30*3/10 =
        // 9 of the 30 cells. With a total of 0 the bar is empty.
        const int cheios = total_ > 0 ? largura * std::max(0, feitos_ - 1) / total_ : 0;
        err() << "\r\033[K[" << QString(cheios, QLatin1Char('#')) << QString(largura - cheios, QLatin1Char(' ')) << "] "
              << feitos_ << "/" << total_ << " " << arquivo_ << " " << registros_ << " registros";
        err().flush();
        desenhado_ = true;
    }

    bool terminal_;
    bool desenhado_ = false;
    QElapsedTimer relogio_;
    QElapsedTimer tempoArquivo_;
    int feitos_ = 0, total_ = 0;
    QString arquivo_;
    qint64 registros_ = 0;
};

// Turns newlines into spaces and cuts the text to n characters, the last of them an ellipsis:
// corta("abcdef", 4) gives "abc…".
QString corta(const QString& s, int n)
{
    QString t = s;
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.size() > n ? t.left(n - 1) + QStringLiteral("…") : t;
}

// Prints the run's log as a table. A log that fails to load, or that has no entries, prints
// nothing at all, not even the header.
void imprimeLog(const QString& caminho)
{
    std::vector<LogEntry> entradas;
    try {
        entradas = carregaXml(caminho);
    } catch (const std::exception&) {
        return;
    }
    if (entradas.empty())
        return;
    // A negative width left-aligns and a positive width right-aligns, so the text columns pad on
    // the right and LINHA pads on the left.
    out() << Qt::endl
          << QStringLiteral("%1 %2 %3 %4 %5 %6")
                 .arg(QStringLiteral("MSG"), -11)
                 .arg(QStringLiteral("ARQUIVO"), -10)
                 .arg(QStringLiteral("LINHA"), 6)
                 .arg(QStringLiteral("CAMPO"), -24)
                 .arg(QStringLiteral("PROBLEMA"), -40)
                 .arg(QStringLiteral("COMO RESOLVER"))
          << Qt::endl;
    for (const LogEntry& e : entradas)
        out() << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(e.STATUS, -11)
                     .arg(e.ARQUIVO, -10)
                     .arg(e.REGISTRO, 6)
                     .arg(corta(e.TIPOARQUIVO, 24), -24)
                     .arg(corta(e.DESCRICAO, 40), -40)
                     .arg(corta(e.RESOLVER, 120))
              << Qt::endl;
}

// A list of numbers: "1", "1,2,3", "01-03" or a mix ("1,3-5"), as ranges
// each within [minimo, maximo]. Read in one pass without enumerating the
// ranges, so that "0-2147483647" costs no more than "1-3". Empty when the
// text is not such a list.
using Intervalos = std::vector<std::pair<qint64, qint64>>;

Intervalos intervalos(const QString& texto, qint64 minimo, qint64 maximo)
{
    Intervalos r;
    auto numero = [](const QString& t, qint64* n) {
        const QString s = t.trimmed();
        // Ten digits at most: no overflow, and anything longer is out of bounds anyway.
        if (s.isEmpty() || s.size() > 10)
            return false;
        for (const QChar c : s)
            if (!c.isDigit() || c.unicode() > 127)
                return false;
        *n = s.toLongLong();
        return true;
    };
    // Each comma part is "n" or "a-b", split at the first dash: "1,3-5" gives {(1,1),(3,5)}. A
    // list such as "3-1", "1,,2" or "1-2-3" comes back empty as a whole.
    for (const QString& parte : texto.split(QLatin1Char(','))) {
        const qsizetype traco = parte.indexOf(QLatin1Char('-'));
        qint64 de = 0, ate = 0;
        // Without a dash the same text is read twice, so "7" becomes the range (7,7).
        if (!numero(traco < 0 ? parte : parte.left(traco), &de) || !numero(traco < 0 ? parte : parte.mid(traco + 1), &ate))
            return {};
        if (de < minimo || ate > maximo || de > ate)
            return {};
        r.emplace_back(de, ate);
    }
    return r;
}

// The numbers of a list of ranges, in ascending order without repeats; only
// for ranges already known to be small (months, entities that exist).
std::vector<int> numeros(const Intervalos& lista)
{
    std::vector<int> r;
    for (const auto& [de, ate] : lista)
        for (qint64 n = de; n <= ate; ++n)
            r.push_back(int(n));
    // Overlapping ranges collapse: "1-3,2" gives 1, 2, 3.
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
    return r;
}

// The entities of the list that the database has, or nothing with the
// unknown ones (the first few) in `desconhecidas`.
std::optional<std::vector<int>> entidadesCadastradas(TDM& dm, const Intervalos& lista, QStringList* desconhecidas, qint64* totalDesconhecidas)
{
    // Every entity code is read once, so each range is counted with two set lookups instead of one
    // query per number.
    std::set<qint64> cadastradas;
    db::ResultSet rs = dm.Conexao().query(QStringLiteral("select empresa from tabempresa"));
    while (rs.next())
        cadastradas.insert(rs[0].toInt());
    std::vector<int> r;
    *totalDesconhecidas = 0;
    for (const auto& [de, ate] : lista) {
        const auto primeira = cadastradas.lower_bound(de);
        const auto fim = cadastradas.upper_bound(ate);
        const qint64 conhecidas = qint64(std::distance(primeira, fim));
        *totalDesconhecidas += (ate - de + 1) - conhecidas;
        for (auto it = primeira; it != fim; ++it)
            r.push_back(int(*it));
        // The first unknown ones, walking past the few known ones.
        for (qint64 n = de; n <= ate && desconhecidas->size() < 10; ++n)
            if (!cadastradas.count(n))
                *desconhecidas << QString::number(n);
    }
    // Any unknown entity rejects the whole list. desconhecidas holds at most ten codes for the
    // message.
    if (*totalDesconhecidas > 0)
        return std::nullopt;
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
    return r;
}

// The result of one (entity, month) of the command.
struct Rodada {
    int entidade = 0;
    int mes = 0;
    // The exit code that codigoDaExecucao gave this run.
    int codigo = Ok;
    int arquivos = 0;
    int erros = 0;
    int advertencias = 0;
    QString arquivoZip;
    bool cancelada = false;
};

int codigoDaExecucao(TDM& dm, const ResultadoExecucao& r)
{
    // Refused and empty runs print their message and return BadArguments. A failure prints either
    // the translated database error or the message, then the log, and returns Failed.
    switch (r.estado) {
    case ResultadoExecucao::Recusado:
    case ResultadoExecucao::NadaGerado:
        printMessage(r.mensagem);
        return BadArguments;
    case ResultadoExecucao::Falhou:
        if (r.erroBanco)
            printMessages(dm.TraduzErroBanco(r.mensagem.text));
        else
            printMessage(r.mensagem);
        imprimeLog(r.arquivoLog);
        return Failed;
    default:
        break;
    }
    // Otherwise the log, the result text, the archive and the log path are printed. A cancelled
    // run gives Failed, any counted error gives ValidationErrors, and anything else gives Ok.
    imprimeLog(r.arquivoLog);
    out() << Qt::endl << r.mensagem.text << Qt::endl;
    if (!r.arquivoZip.isEmpty())
        out() << "Arquivo: " << r.arquivoZip << Qt::endl;
    out() << "Log: " << r.arquivoLog << Qt::endl;
    if (r.estado == ResultadoExecucao::Cancelado)
        return Failed;
    return r.totalErros > 0 ? ValidationErrors : Ok;
}

void imprimeResumo(const std::vector<Rodada>& rodadas)
{
    out() << Qt::endl
          << QStringLiteral("%1 %2 %3 %4 %5  %6")
                 .arg(QStringLiteral("ENTIDADE"), 8)
                 .arg(QStringLiteral("MÊS"), 3)
                 .arg(QStringLiteral("ARQUIVOS"), 8)
                 .arg(QStringLiteral("ERROS"), 6)
                 .arg(QStringLiteral("ADVERTÊNCIAS"), 12)
                 .arg(QStringLiteral("ARQUIVO COMPACTADO"))
          << Qt::endl;
    for (const Rodada& r : rodadas)
        out() << QStringLiteral("%1 %2 %3 %4 %5  %6")
                     .arg(r.entidade, 8)
                     .arg(QStringLiteral("%1").arg(r.mes, 2, 10, QLatin1Char('0')), 3)
                     .arg(r.arquivos, 8)
                     .arg(r.erros, 6)
                     .arg(r.advertencias, 12)
                     .arg(r.arquivoZip.isEmpty() ? (r.cancelada ? QStringLiteral("(cancelada)") : QStringLiteral("-"))
                                                 : QFileInfo(r.arquivoZip).fileName())
              << Qt::endl;
}

} // namespace

int cmdGenerate(const QStringList& args)
{
    const Args a(args,
                 {QStringLiteral("config"), QStringLiteral("tipo"), QStringLiteral("municipio"), QStringLiteral("entidade"),
                  QStringLiteral("mes"), QStringLiteral("saida"), QStringLiteral("lrf"), QStringLiteral("arquivos")},
                 {QStringLiteral("ambiente-teste"), QStringLiteral("manter-csv"), QStringLiteral("nao-exportar-licitacao"),
                  QStringLiteral("sem-verificacao")});
    if (!a.ok() || !a.positional().isEmpty()) {
        // Names only the first unexpected positional argument.
        err() << (a.ok() ? QStringLiteral("Argumento inesperado: ") + a.positional().first() : a.error()) << Qt::endl;
        return BadArguments;
    }
    ParametrosExecucao p;
    // The type is read before the months so that month 13 can be refused for AcompanhamentoMensal
    // below.
    if (a.has(QStringLiteral("tipo"))) {
        const RemittanceKind* tipo = tipoPorCodigo(a.value(QStringLiteral("tipo")));
        if (!tipo) {
            err() << "Tipo desconhecido: " << a.value(QStringLiteral("tipo")) << " (use AM, IP, AIP ou BALANCETE)" << Qt::endl;
            return BadArguments;
        }
        p.tipo = TipoGeracao(tipo->indice);
    }
    // Months and entities: one, a list or a range; without them the engine
    // refuses the run as the screen does.
    // The whole list is checked before the first run; the runs go month by
    // month in ascending order whatever the order typed.
    std::vector<int> meses{0}, entidades;
    Intervalos listaEntidades;
    // Without --mes, meses keeps its single 0, so the loop makes exactly one run with
    // mesReferencia 0.
    if (a.has(QStringLiteral("mes"))) {
        meses = numeros(intervalos(a.value(QStringLiteral("mes")), 1, 13));
        if (meses.empty()) {
            err() << "Mês inválido: " << a.value(QStringLiteral("mes")) << " (01 a 13, uma lista 01,02 ou um intervalo 01-03)" << Qt::endl;
            return BadArguments;
        }
        // numeros sorts the months, so back() is the largest: month 13 anywhere in the list is
        // refused.
        if (p.tipo == AcompanhamentoMensal && meses.back() == 13) {
            printMessage({QStringLiteral("Atenção"), UserMessage::Icon::Information, kMes13SoBalancete, false});
            return BadArguments;
        }
    }
    if (!a.value(QStringLiteral("entidade")).trimmed().isEmpty()) {
        // The upper bound is the largest int, so the later int casts of entity numbers cannot
        // overflow.
        listaEntidades = intervalos(a.value(QStringLiteral("entidade")), 0, std::numeric_limits<int>::max());
        if (listaEntidades.empty()) {
            err() << "Entidade Contábil inválida: " << a.value(QStringLiteral("entidade")) << " (um número, uma lista 1,2,3 ou um intervalo 1-3)"
                  << Qt::endl;
            return BadArguments;
        }
    }
    if (a.has(QStringLiteral("lrf"))) {
        const QString lrf = a.value(QStringLiteral("lrf"));
        // Only the exact texts "1" and "2" are accepted; " 1" or "01" are refused.
        if (lrf != QLatin1String("1") && lrf != QLatin1String("2")) {
            err() << "LRF inválido: " << lrf << " (1 semestral, 2 não semestral)" << Qt::endl;
            return BadArguments;
        }
        p.tipoLrf = lrf.toInt();
    }
    p.pasta = a.value(QStringLiteral("saida"));
    p.ambienteTeste = a.has(QStringLiteral("ambiente-teste"));
    // The archive is zipped unless --manter-csv is given, and the remittance is verified unless
    // --sem-verificacao is given.
    p.zipar = !a.has(QStringLiteral("manter-csv"));
    p.naoExportarLicitacao = a.has(QStringLiteral("nao-exportar-licitacao"));
    p.verificaRemessa = !a.has(QStringLiteral("sem-verificacao"));
    // Split on commas with empty parts skipped and names trimmed: "A, B,,C" gives A, B and C.
    for (const QString& f : a.value(QStringLiteral("arquivos")).split(QLatin1Char(','), Qt::SkipEmptyParts))
        p.arquivos << f.trimmed();

    const config::ConfigContext ctx = contextFor(a.value(QStringLiteral("config")));
    // ctx is passed explicitly to TDM below and also becomes the process default context.
    config::setDefaultContext(ctx);

    // The municipality: a code of the court's table, or one it lacks.
    if (a.has(QStringLiteral("municipio"))) {
        const QString texto = a.value(QStringLiteral("municipio"));
        const std::optional<CodigoMunicipio> codigo = interpretaMunicipio(texto);
        if (!codigo) {
            err() << "Município inválido: " << texto << Qt::endl;
            return BadArguments;
        }
        std::vector<Municipio> lista;
        try {
            // A municipality table that fails to load leaves lista empty. The code is still kept,
            // and its index is looked up in the empty list.
            lista = carregaMunicipios(ctx);
        } catch (const std::exception&) {
        }
        p.municipio = codigo->codigo;
        p.indiceMunicipio = indiceMunicipio(lista, codigo->codigo);
    }

    // Ctrl-C or SIGTERM: the file being written finishes, the rest are
    // skipped and the run ends as cancelled; a batch stops there.
    plataforma::aoSinalDeTermino([] {
        if (MotorGeracao* m = motorAtivo.load())
            m->cancela();
    });
    try {
        // TDM is created inside the try, so a database already in use (BaseEmUso) and any other
        // failure are caught below.
        TDM dm(ctx);
        // A list of entities is checked against the database before the
        // first run: an unknown one refuses the whole batch. A single entity
        // is checked by the run itself.
        if (listaEntidades.size() == 1 && listaEntidades.front().first == listaEntidades.front().second) {
            entidades.push_back(int(listaEntidades.front().first));
        } else if (!listaEntidades.empty()) {
            QStringList desconhecidas;
            qint64 total = 0;
            const std::optional<std::vector<int>> cadastradas = entidadesCadastradas(dm, listaEntidades, &desconhecidas, &total);
            if (!cadastradas) {
                printMessage({QStringLiteral("Atenção"), UserMessage::Icon::Information,
                              QStringLiteral("Entidade Contábil não cadastrada: %1%2. Nenhuma remessa foi gerada.")
                                  .arg(desconhecidas.join(QStringLiteral(", ")),
                                       total > desconhecidas.size() ? QStringLiteral(" e mais %1").arg(total - desconhecidas.size()) : QString()),
                              false});
                return BadArguments;
            }
            entidades = *cadastradas;
        }
        // lote is decided before the -1 is added, so a single run prints no banner and no summary.
        const bool lote = meses.size() > 1 || entidades.size() > 1;
        // With no entity list there is one run with entidade -1, which the loop turns into an
        // empty optional.
        if (entidades.empty())
            entidades.push_back(-1);
        std::vector<Rodada> rodadas;
        int pior = Ok;
        // Month by month, so that each run finds the earlier months' archives
        // of every entity already written.
        for (const int mes : meses) {
            for (const int entidade : entidades) {
                ParametrosExecucao pe = p;
                pe.mesReferencia = mes;
                pe.entidade = entidade >= 0 ? std::optional<int>(entidade) : std::nullopt;
                if (lote)
                    out() << Qt::endl
                          << QStringLiteral("==== Entidade %1, mês %2 ====").arg(entidade).arg(mes, 2, 10, QLatin1Char('0'))
                          << Qt::endl;
                // A new observer and engine for each run, so the counters and timers start fresh.
                SaidaTerminal saida;
                MotorGeracao motor(dm, &saida);
                motorAtivo = &motor;
                const ResultadoExecucao r = motor.executa(pe);
                motorAtivo = nullptr;
                // Erases any bar left on screen before the run's result is printed.
                saida.limpa();
                Rodada rodada;
                rodada.entidade = entidade;
                rodada.mes = mes;
                rodada.codigo = codigoDaExecucao(dm, r);
                // Counts the files of the run that are not Indisponivel.
                rodada.arquivos = int(std::count_if(r.arquivos.begin(), r.arquivos.end(), [](const LinhaArquivo& l) {
                    return l.imagem != LinhaArquivo::Indisponivel;
                }));
                rodada.erros = r.totalErros;
                rodada.advertencias = r.totalAdvertencias;
                rodada.arquivoZip = r.arquivoZip;
                rodada.cancelada = r.estado == ResultadoExecucao::Cancelado;
                rodadas.push_back(rodada);
                // Exit codes rank by value, so max keeps the worst: an Ok, a ValidationErrors and
                // a Failed give Failed (3).
                pior = std::max(pior, rodada.codigo);
                if (rodada.cancelada)
                    break;
            }
            // A cancelled run ends the outer month loop as well, and the summary covers only the
            // runs made.
            if (!rodadas.empty() && rodadas.back().cancelada)
                break;
        }
        if (lote)
            imprimeResumo(rodadas);
        return pior;
    } catch (const BaseEmUso& e) {
        // A database in use returns BadArguments rather than Failed.
        printMessages(e.messages());
        return BadArguments;
    } catch (const std::exception& e) {
        return falhou(e);
    }
}

} // namespace sicom::cli
