// sicomgen-bench: how much a remittance costs beyond reading its rows.
//
// For one installation, kind and month (optionally a set of files) it
//   0. for a monthly kind, generates the months before it, untimed and in a
//      process of its own, into the output folder: the trial balance opens
//      with their stored closings, and the check of the archive reads their
//      archives, as in a user's folder;
//   1. runs the remittance through the engine, timing each file, while the
//      connection records the statements each file opens with their values;
//   2. replays those statements on a connection of its own, fetching every row
//      without decoding it (the engine's own work and nothing else);
//   3. prints per file and in total the generation seconds (wall clock and
//      processor), the raw-fetch seconds, their ratio, the rows fetched and
//      the peak resident memory;
//      for the whole run, the same against every statement it opened, its
//      peak memory with the check, and the processor time spent after the
//      last file (archive, check and log).
// Both sides run several times, alternating, and the medians are printed; a
// ratio is the median of the ratios of each round (generation and replay side
// by side), which holds when the machine's speed drifts between rounds. The
// memory is that of the first round, the one a fresh process makes (later
// rounds start with what the earlier ones left in the allocators). The lines
// "run: generate=<s> raw=<s> ratio=<r> rss_mib=<m> ..." (the whole run) and,
// last, "total: generate=<s> raw=<s> ratio=<r> rss_mib=<m>" (the files alone,
// memory up to the end of the last file) let scripts hold a target.

#include "config/config.h"
#include "data/basedados.h"
#include "data/fb.h"
#include "engine/kinds.h"
#include "engine/motor.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <vector>

namespace {

using namespace sicom;

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

// Peak resident memory of this process in KiB, and its reset (Linux: writing
// 5 to clear_refs starts the peak again from the present size).
qint64 picoRssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith("VmHWM:"))
            return linha.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

void reiniciaPicoRss()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// Seconds of the wall clock and of processor time (every thread of the
// process, the embedded engine's included) since start().
class Tempo {
public:
    void start()
    {
        parede_.start();
        cpu_ = cpuAgora();
    }
    double parede() const { return double(parede_.nsecsElapsed()) / 1e9; }
    double cpu() const { return cpuAgora() - cpu_; }

private:
    static double cpuAgora()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    }
    QElapsedTimer parede_;
    double cpu_ = 0;
};

struct Arquivo {
    QString nome;
    double segundos = 0;
    double cpu = 0;
    qint64 linhas = 0;
    qint64 rssKb = 0;
    std::vector<db::RecordedQuery> comandos;
};

// Times each file of a run and takes the statements it opened.
class Cronometro : public GeracaoObserver {
public:
    explicit Cronometro(db::Connection& c) : conexao_(c) {}

    void arquivoIniciado(const LinhaArquivo& l) override
    {
        if (l.imagem == LinhaArquivo::Indisponivel)   // a file not built yet: no line of its own
            return;
        auto antes = conexao_.takeRecorded();   // preparation and checks: the run's, no file's
        std::move(antes.begin(), antes.end(), std::back_inserter(foraDosArquivos));
        picoRss = std::max(picoRss, picoRssKb());
        reiniciaPicoRss();
        relogio_.start();
    }
    void arquivoFinalizado(const LinhaArquivo& l) override
    {
        if (l.imagem == LinhaArquivo::Indisponivel)
            return;
        const double s = relogio_.parede(), cpu = relogio_.cpu();
        const qint64 rss = picoRssKb();
        picoRss = std::max(picoRss, rss);
        arquivos.push_back({l.arquivo, s, cpu, l.linhas, rss, conexao_.takeRecorded()});
        depoisDoUltimo.start();
    }
    void mensagem(const UserMessage& m) override { out() << "[" << m.caption << "] " << m.text << Qt::endl; }

    std::vector<Arquivo> arquivos;
    std::vector<db::RecordedQuery> foraDosArquivos;
    qint64 picoRss = 0;
    Tempo depoisDoUltimo;   // since the end of the last file

private:
    db::Connection& conexao_;
    Tempo relogio_;
};

struct Rodada {
    std::vector<Arquivo> arquivos;
    double execucao = 0;                       // the whole run: preparation, files, archive, log
    double cpu = 0;                            // its processor time
    double cpuFinal = 0;                       // of it, after the last file: archive, check and log
    std::vector<db::RecordedQuery> foraDosArquivos;
    qint64 picoRssKb = 0;                      // the whole run's
};

Rodada gera(const config::ConfigContext& ctx, const ParametrosExecucao& p)
{
    TDM dm(ctx);
    db::Connection& conexao = dm.Conexao();
    conexao.setRecording(true);
    Cronometro cronometro(conexao);
    MotorGeracao motor(dm, &cronometro);
    reiniciaPicoRss();
    Tempo relogio;
    relogio.start();
    cronometro.depoisDoUltimo.start();
    const ResultadoExecucao r = motor.executa(p);
    Rodada rodada;
    rodada.execucao = relogio.parede();
    rodada.cpu = relogio.cpu();
    rodada.cpuFinal = cronometro.arquivos.empty() ? 0 : cronometro.depoisDoUltimo.cpu();
    if (r.estado == ResultadoExecucao::Falhou || r.estado == ResultadoExecucao::Recusado ||
        r.estado == ResultadoExecucao::NadaGerado)
        throw std::runtime_error(("a geração falhou: " + r.mensagem.text).toStdString());
    rodada.arquivos = std::move(cronometro.arquivos);
    rodada.foraDosArquivos = std::move(cronometro.foraDosArquivos);
    auto depois = conexao.takeRecorded();
    std::move(depois.begin(), depois.end(), std::back_inserter(rodada.foraDosArquivos));
    rodada.picoRssKb = std::max(cronometro.picoRss, picoRssKb());
    return rodada;
}

struct Leitura {
    double segundos = 0;
    double cpu = 0;
    qint64 linhas = 0;
};

// The bare fetch of a list of statements on the given connection.
Leitura le(db::Connection& conexao, const std::vector<db::RecordedQuery>& comandos)
{
    Tempo relogio;
    relogio.start();
    Leitura l;
    for (const db::RecordedQuery& c : comandos) {
        db::ResultSet rs = conexao.query(c.sql, c.params);
        l.linhas += rs.discardRemaining();
    }
    l.segundos = relogio.parede();
    l.cpu = relogio.cpu();
    return l;
}

double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

QString num(double v, int casas = 3) { return QString::number(v, 'f', casas); }

// The months before the measured one, generated in order without timing
// them: the trial balance's stored closings, and the archives the check of
// the measured month reads. Their own check is left off (it changes nothing
// on disk).
void geraAnteriores(const config::ConfigContext& ctx, const ParametrosExecucao& p)
{
    for (int antes = 1; antes < p.mesReferencia; ++antes) {
        ParametrosExecucao anterior = p;
        anterior.mesReferencia = antes;
        anterior.verificaRemessa = false;
        if (*p.tipo == BalanceteContabil)
            anterior.arquivos = {QStringLiteral("BALANCETE")};
        gera(ctx, anterior);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser cl;
    cl.setApplicationDescription(QStringLiteral("Tempo de uma remessa contra a leitura pura dos seus comandos."));
    cl.addHelpOption();
    const QCommandLineOption oConfig(QStringLiteral("config"), QStringLiteral("Pasta do kepl.ini."), QStringLiteral("DIR"));
    const QCommandLineOption oTipo(QStringLiteral("tipo"), QStringLiteral("AM, IP, AIP ou BALANCETE (padrão AM)."),
                                   QStringLiteral("TIPO"), QStringLiteral("AM"));
    const QCommandLineOption oMes(QStringLiteral("mes"), QStringLiteral("Mês de referência, 01 a 13 (padrão 01)."),
                                  QStringLiteral("MM"), QStringLiteral("01"));
    const QCommandLineOption oMunicipio(QStringLiteral("municipio"), QStringLiteral("Código do município (padrão 1338)."),
                                        QStringLiteral("CODIGO"), QStringLiteral("1338"));
    const QCommandLineOption oEntidade(QStringLiteral("entidade"), QStringLiteral("Entidade contábil (padrão 1)."),
                                       QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption oArquivos(QStringLiteral("arquivos"), QStringLiteral("Arquivos marcados, ex. EMP,LQD (padrão: todos)."),
                                       QStringLiteral("LISTA"));
    const QCommandLineOption oLrf(QStringLiteral("lrf"), QStringLiteral("Relatório LRF dos instrumentos: 1 ou 2."), QStringLiteral("N"));
    const QCommandLineOption oVezes(QStringLiteral("vezes"), QStringLiteral("Rodadas de cada lado (padrão 5)."),
                                    QStringLiteral("N"), QStringLiteral("5"));
    // Internal: the process that generates the months before --mes into DIR.
    const QCommandLineOption oAnteriores(QStringLiteral("so-anteriores"),
                                         QStringLiteral("Só gera, sem medir, os meses antes de --mes na pasta DIR (uso interno)."),
                                         QStringLiteral("DIR"));
    cl.addOptions({oConfig, oTipo, oMes, oMunicipio, oEntidade, oArquivos, oLrf, oVezes, oAnteriores});
    cl.process(app);

    const RemittanceKind* tipo = tipoPorCodigo(cl.value(oTipo));
    const int mes = cl.value(oMes).toInt();
    const int vezes = cl.value(oVezes).toInt();
    if (!cl.isSet(oConfig) || !tipo || mes < 1 || mes > 13 || vezes < 1) {
        std::fputs("uso: sicomgen-bench --config DIR [--tipo AM] [--mes MM] [--arquivos EMP,LQD] [--vezes N]\n", stderr);
        return 2;
    }

    config::ConfigContext ctx = config::defaultContext();
    ctx.programDir = QFileInfo(cl.value(oConfig)).absoluteFilePath() + QLatin1Char('/');
    config::setDefaultContext(ctx);
    QTemporaryDir saida;
    ParametrosExecucao p;
    p.tipo = TipoGeracao(tipo->indice);
    p.municipio = cl.value(oMunicipio).toInt();
    p.entidade = cl.value(oEntidade).toInt();
    p.mesReferencia = mes;
    p.tipoLrf = cl.isSet(oLrf) ? cl.value(oLrf).toInt() : 0;
    p.pasta = saida.path();
    p.salvaParametros = false;
    for (const QString& a : cl.value(oArquivos).split(QLatin1Char(','), Qt::SkipEmptyParts))
        p.arquivos << a.trimmed();

    try {
        if (cl.isSet(oAnteriores)) {
            p.pasta = cl.value(oAnteriores);
            geraAnteriores(ctx, p);
            return 0;
        }
        // The months before, in a process of their own, so that the measured
        // rounds start in a fresh process as a user's run does.
        if (tipo->arquivoMensal && mes > 1) {
            out() << QStringLiteral("months 01 to %1 generated first, untimed").arg(mes - 1, 2, 10, QLatin1Char('0')) << Qt::endl;
            const int rc = QProcess::execute(QCoreApplication::applicationFilePath(),
                                             QCoreApplication::arguments().mid(1) << QStringLiteral("--so-anteriores") << saida.path());
            if (rc != 0)
                throw std::runtime_error("a geração dos meses anteriores falhou");
        }

        // Per file, in the order of the run: the times of each round.
        std::vector<QString> ordem;
        std::map<QString, std::vector<double>> geracao, geracaoCpu, leitura, razao, razaoCpu;
        std::map<QString, qint64> linhasLidas, linhasGravadas;
        std::map<QString, double> rss;   // of the first round, made by a fresh process as a user's run is
        std::vector<double> execucoes, leiturasTotais, geracoesArquivos, leiturasArquivos, razoesExecucao, razoesTotal, razoesCpu;
        std::vector<double> cpusExecucao, cpusFinais;
        double rssExecucao = 0, rssArquivos = 0;   // of the first round

        for (int i = 0; i < vezes; ++i) {
            const Rodada r = gera(ctx, p);
            double somaGeracao = 0, somaLeitura = 0, somaGeracaoCpu = 0, somaLeituraCpu = 0;
            TDM dm(ctx);   // the replay reads through a connection of its own
            db::Connection& conexao = dm.Conexao();
            for (const Arquivo& a : r.arquivos) {
                if (i == 0)
                    ordem.push_back(a.nome);
                const Leitura l = le(conexao, a.comandos);
                geracao[a.nome].push_back(a.segundos);
                geracaoCpu[a.nome].push_back(a.cpu);
                leitura[a.nome].push_back(l.segundos);
                if (l.segundos > 0)
                    razao[a.nome].push_back(a.segundos / l.segundos);
                if (l.cpu > 0)
                    razaoCpu[a.nome].push_back(a.cpu / l.cpu);
                if (i == 0) {
                    rss[a.nome] = double(a.rssKb) / 1024;
                    rssArquivos = std::max(rssArquivos, double(a.rssKb) / 1024);
                }
                linhasLidas[a.nome] = l.linhas;
                linhasGravadas[a.nome] = a.linhas;
                somaGeracao += a.segundos;
                somaLeitura += l.segundos;
                somaGeracaoCpu += a.cpu;
                somaLeituraCpu += l.cpu;
            }
            const Leitura fora = le(conexao, r.foraDosArquivos);
            execucoes.push_back(r.execucao);
            cpusExecucao.push_back(r.cpu);
            cpusFinais.push_back(r.cpuFinal);
            leiturasTotais.push_back(somaLeitura + fora.segundos);
            geracoesArquivos.push_back(somaGeracao);
            leiturasArquivos.push_back(somaLeitura);
            if (i == 0)
                rssExecucao = double(r.picoRssKb) / 1024;
            if (somaLeitura > 0)
                razoesTotal.push_back(somaGeracao / somaLeitura);
            if (somaLeituraCpu > 0)
                razoesCpu.push_back(somaGeracaoCpu / somaLeituraCpu);
            if (somaLeitura + fora.segundos > 0)
                razoesExecucao.push_back(r.execucao / (somaLeitura + fora.segundos));
        }

        out() << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                     .arg(QStringLiteral("arquivo"), -12)
                     .arg(QStringLiteral("generate"), 9)
                     .arg(QStringLiteral("cpu"), 7)
                     .arg(QStringLiteral("raw"), 9)
                     .arg(QStringLiteral("ratio"), 7)
                     .arg(QStringLiteral("cpu_ratio"), 9)
                     .arg(QStringLiteral("rows"), 9)
                     .arg(QStringLiteral("lines"), 9)
                     .arg(QStringLiteral("rss_mib"), 8)
              << Qt::endl;
        for (const QString& nome : ordem) {
            const double g = mediana(geracao[nome]), l = mediana(leitura[nome]);
            out() << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                         .arg(nome, -12)
                         .arg(num(g), 9)
                         .arg(num(mediana(geracaoCpu[nome])), 7)
                         .arg(num(l), 9)
                         .arg(razao[nome].empty() ? QStringLiteral("-") : num(mediana(razao[nome]), 2), 7)
                         .arg(razaoCpu[nome].empty() ? QStringLiteral("-") : num(mediana(razaoCpu[nome]), 2), 9)
                         .arg(linhasLidas[nome], 9)
                         .arg(linhasGravadas[nome], 9)
                         .arg(num(rss[nome], 0), 8)
                  << Qt::endl;
        }
        const double g = mediana(geracoesArquivos), l = mediana(leiturasArquivos);
        const double e = mediana(execucoes), leituraExecucao = mediana(leiturasTotais);
        const double cpuExecucao = mediana(cpusExecucao), cpuFinal = mediana(cpusFinais);
        out() << QStringLiteral("end: cpu=%1 of the run's %2 (%3 %) after the last file: archive, check and log")
                     .arg(num(cpuFinal), num(cpuExecucao), num(cpuExecucao > 0 ? 100 * cpuFinal / cpuExecucao : 0, 0))
              << Qt::endl;
        out() << QStringLiteral("run: generate=%1 raw=%2 ratio=%3 rss_mib=%4 (the whole remittance: checks, files, archive and log; %5 rounds)")
                     .arg(num(e), num(leituraExecucao), razoesExecucao.empty() ? QStringLiteral("-") : num(mediana(razoesExecucao), 2),
                          num(rssExecucao, 0))
                     .arg(vezes)
              << Qt::endl;
        out() << QStringLiteral("files: cpu_ratio=%1 (processor time of the files against that of their reads)")
                     .arg(razoesCpu.empty() ? QStringLiteral("-") : num(mediana(razoesCpu), 2))
              << Qt::endl;
        out() << QStringLiteral("total: generate=%1 raw=%2 ratio=%3 rss_mib=%4")
                     .arg(num(g), num(l), razoesTotal.empty() ? QStringLiteral("-") : num(mediana(razoesTotal), 2),
                          num(rssArquivos, 0))
              << Qt::endl;
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sicomgen-bench: %s\n", e.what());
        return 3;
    }
}
