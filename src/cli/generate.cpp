#include "cli/cli.h"

#include "data/basedados.h"
#include "data/plataforma.h"
#include "engine/kinds.h"
#include "engine/motor.h"
#include "engine/municipios.h"

#include <QElapsedTimer>

#include <atomic>

namespace sicom::cli {
namespace {

std::atomic<MotorGeracao*> motorAtivo{nullptr};

// Prints the run as it goes: a progress line on a terminal, one line per
// finished file.
class SaidaTerminal : public GeracaoObserver {
public:
    SaidaTerminal() : terminal_(plataforma::erroPadraoEhTerminal()) {}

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
        desenha(true);
    }
    void registroAvancado(qint64 atual, qint64) override
    {
        registros_ = atual;
        desenha(false);
    }
    void arquivoFinalizado(const LinhaArquivo& l) override
    {
        limpa();
        if (l.imagem == LinhaArquivo::Indisponivel) {
            out() << QStringLiteral("%1 %2").arg(l.arquivo, -14).arg(l.status) << Qt::endl;
            return;
        }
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
            err() << "\r\033[K";
            err().flush();
            desenhado_ = false;
        }
    }

private:
    void desenha(bool forca)
    {
        if (!terminal_ || (!forca && relogio_.isValid() && relogio_.elapsed() < 100))
            return;
        relogio_.start();
        const int largura = 30;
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

QString corta(const QString& s, int n)
{
    QString t = s;
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.size() > n ? t.left(n - 1) + QStringLiteral("…") : t;
}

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

int indiceDoMes(const QString& mes)
{
    bool ok = false;
    const int m = mes.toInt(&ok);
    return ok && m >= 1 && m <= 13 ? m - 1 : -2;
}

} // namespace

int cmdGenerate(const QStringList& args)
{
    const Args a(args,
                 {QStringLiteral("config"), QStringLiteral("tipo"), QStringLiteral("municipio"), QStringLiteral("entidade"),
                  QStringLiteral("mes"), QStringLiteral("saida"), QStringLiteral("lrf"), QStringLiteral("arquivos")},
                 {QStringLiteral("ambiente-teste"), QStringLiteral("manter-csv"), QStringLiteral("nao-exportar-licitacao")});
    if (!a.ok() || !a.positional().isEmpty()) {
        err() << (a.ok() ? QStringLiteral("Argumento inesperado: ") + a.positional().first() : a.error()) << Qt::endl;
        return BadArguments;
    }
    ParametrosExecucao p;
    if (a.has(QStringLiteral("tipo"))) {
        const RemittanceKind* tipo = tipoPorCodigo(a.value(QStringLiteral("tipo")));
        if (!tipo) {
            err() << "Tipo desconhecido: " << a.value(QStringLiteral("tipo")) << " (use AM, IP, AIP ou BALANCETE)" << Qt::endl;
            return BadArguments;
        }
        p.tipo = tipo->indice;
    }
    if (a.has(QStringLiteral("mes"))) {
        p.mes = indiceDoMes(a.value(QStringLiteral("mes")));
        if (p.mes < -1) {
            err() << "Mês inválido: " << a.value(QStringLiteral("mes")) << " (01 a 13)" << Qt::endl;
            return BadArguments;
        }
    }
    if (a.has(QStringLiteral("lrf"))) {
        const QString lrf = a.value(QStringLiteral("lrf"));
        if (lrf != QLatin1String("1") && lrf != QLatin1String("2")) {
            err() << "LRF inválido: " << lrf << " (1 semestral, 2 não semestral)" << Qt::endl;
            return BadArguments;
        }
        p.lrf = lrf.toInt() - 1;
    }
    p.entidade = a.value(QStringLiteral("entidade"));
    p.pasta = a.value(QStringLiteral("saida"));
    p.ambienteTeste = a.has(QStringLiteral("ambiente-teste"));
    p.zipar = !a.has(QStringLiteral("manter-csv"));
    p.naoExportarLicitacao = a.has(QStringLiteral("nao-exportar-licitacao"));
    for (const QString& f : a.value(QStringLiteral("arquivos")).split(QLatin1Char(','), Qt::SkipEmptyParts))
        p.arquivos << f.trimmed();

    const config::ConfigContext ctx = contextFor(a.value(QStringLiteral("config")));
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
            lista = carregaMunicipios(ctx);
        } catch (const std::exception&) {
        }
        p.indiceMunicipio = indiceMunicipio(lista, codigo->codigo);
        p.municipio = p.indiceMunicipio >= 0 ? lista[size_t(p.indiceMunicipio)].item() : QString::number(codigo->codigo);
    }

    // Ctrl-C or SIGTERM: the file being written finishes, the rest are
    // skipped and the run ends as cancelled.
    plataforma::aoSinalDeTermino([] {
        if (MotorGeracao* m = motorAtivo.load())
            m->cancela();
    });
    try {
        TDM dm(ctx);
        SaidaTerminal saida;
        MotorGeracao motor(dm, &saida);
        motorAtivo = &motor;
        const ResultadoExecucao r = motor.executa(p);
        motorAtivo = nullptr;
        saida.limpa();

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
        imprimeLog(r.arquivoLog);
        out() << Qt::endl << r.mensagem.text << Qt::endl;
        if (!r.arquivoZip.isEmpty())
            out() << "Arquivo: " << r.arquivoZip << Qt::endl;
        out() << "Log: " << r.arquivoLog << Qt::endl;
        if (r.estado == ResultadoExecucao::Cancelado)
            return Failed;
        return r.totalErros > 0 ? ValidationErrors : Ok;
    } catch (const UserMessageError& e) {
        printMessages(e.messages());
        return Failed;
    } catch (const std::exception& e) {
        err() << QString::fromUtf8(e.what()) << Qt::endl;
        return Failed;
    }
}

} // namespace sicom::cli
