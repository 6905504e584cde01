// sicomgen: the command line of the SICOM-MG remittance generator.

#include "cli/cli.h"

#include <QCoreApplication>
#ifdef SICOM_COM_RELATORIO
#include <QGuiApplication>
#endif

#include <cstring>
#include <memory>

using namespace sicom::cli;

namespace {

// The log usage is compiled into the text only under SICOM_COM_RELATORIO, the same condition that
// adds the log command to the dispatch below.
const char* const kHelp =
    "sicomgen - gerador das remessas SICOM (TCE-MG, layout 4.1)\n"
    "\n"
    "Uso:\n"
    "  sicomgen --help | --version\n"
    "  sicomgen info --config DIR\n"
    "      Mostra as pastas resolvidas, as bases de dados, se cada conexão abre e o registro do cliente.\n"
    "  sicomgen demo --dir DIR [--escala N] [--ano 2015]\n"
    "      Cria em DIR uma instalação de demonstração (kepl.ini, ARQ<ano>/KEPL<ano>.FDB, TABDEF/TCE_PCASP.FDB)\n"
    "      com um município fictício; --escala N multiplica o volume de movimentos (N x 1000 empenhos por mês).\n"
    "  sicomgen generate --config DIR --tipo AM|IP|AIP|BALANCETE --municipio CODIGO --entidade N\n"
    "                   --mes MM --saida DIR [--lrf 1|2] [--arquivos EMP,ANL,...] [--ambiente-teste]\n"
    "                   [--manter-csv] [--nao-exportar-licitacao] [--sem-verificacao]\n"
    "      Gera uma remessa: um arquivo CSV por item marcado (todos, sem --arquivos), o ZIP e o LOG_ERROS.XML.\n"
    "      --manter-csv mantém os CSV depois de zipados. As escolhas ficam em TCEMGPARAM.ini, como na tela.\n"
    "      --entidade 1,2,3 e --mes 01-03 (listas ou intervalos) geram uma remessa por entidade e mês, mês a mês,\n"
    "      com um quadro-resumo no fim; o código de saída é o pior entre elas. Cada remessa é verificada depois de\n"
    "      zipada (como em verifica) e os achados entram no log; --sem-verificacao deixa de verificar.\n"
    "  sicomgen verifica ARQUIVO.ZIP|PASTA [--anteriores PASTA] [--config DIR]\n"
    "      Verifica uma remessa antes do envio: o leiaute de cada linha, os detalhamentos por fonte, as referências\n"
    "      entre os arquivos e às remessas dos meses anteriores (na pasta do arquivo ou em --anteriores, e na\n"
    "      pasta do tipo dentro dela, como ACOMP_MENS); com --config, os credores cadastrados em exercícios\n"
    "      anteriores contam como já enviados em PESSOA, e os empenhos, liquidações e ordens de um mês cuja\n"
    "      remessa falta são procurados na base de dados.\n"
    "      Saída 0 nada encontrado, 1 erros encontrados, 3 arquivo ilegível.\n"
    "  sicomgen compara ANTIGO.ZIP NOVO.ZIP\n"
    "      Lista, por arquivo, os registros incluídos, excluídos e alterados de uma remessa para a outra.\n"
#ifdef SICOM_COM_RELATORIO
    "  sicomgen log --config DIR --pdf ARQUIVO\n"
    "      Grava em PDF o relatório do LOG_ERROS.XML da última geração (o mesmo da tela).\n"
#endif
    "\n"
    "--config indica a pasta que contém kepl.ini (ou o próprio arquivo); sem ela, a pasta do programa.\n"
    "Códigos de saída: 0 sucesso, 1 arquivos gerados com erros de validação, 2 argumentos inválidos,\n"
    "verificação recusada, nenhum arquivo gerado ou outra geração em andamento, 3 falha (arquivo que não\n"
    "pôde ser gravado, geração cancelada, configuração ou base de dados inacessível).\n";

} // namespace

int main(int argc, char** argv)
{
    // The printed log needs fonts, hence a GUI application; without a display
    // it draws offscreen.
    std::unique_ptr<QCoreApplication> app;
#ifdef SICOM_COM_RELATORIO
    // The raw argv is checked because the application object has to be constructed before
    // QCoreApplication::arguments can be used.
    if (argc > 1 && std::strcmp(argv[1], "log") == 0) {
        // The offscreen platform is forced only when the user chose no platform and neither an X11
        // nor a Wayland display variable is set. A QT_QPA_PLATFORM the user set is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
#endif
    // Every other command, and every command in builds without the report, needs only the core
    // application.
    if (!app)
        app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sicomgen"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SICOM_VERSION));
    // mid(1) drops the program path, so the first entry is the command or option.
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h") ||
        args.first() == QLatin1String("help")) {
        out() << kHelp;
        // A bare call prints the help but counts as bad arguments. An explicit request for help
        // succeeds.
        return args.isEmpty() ? BadArguments : Ok;
    }
    // Recognised only as the first argument. After a command it is left for that command's own
    // parser.
    if (args.first() == QLatin1String("--version")) {
        out() << "sicomgen " << SICOM_VERSION << Qt::endl;
        return Ok;
    }
    // The command is removed so that each command parser receives only its own arguments.
    const QString command = args.takeFirst();
    if (command == QLatin1String("info"))
        return cmdInfo(args);
    if (command == QLatin1String("demo"))
        return cmdDemo(args);
    if (command == QLatin1String("generate"))
        return cmdGenerate(args);
    if (command == QLatin1String("verifica"))
        return cmdVerifica(args);
    if (command == QLatin1String("compara"))
        return cmdCompara(args);
#ifdef SICOM_COM_RELATORIO
    if (command == QLatin1String("log"))
        return cmdLog(args);
#endif
    // The help goes to the error stream here, since the call failed.
    err() << "Comando desconhecido: " << command << "\n\n" << kHelp;
    return BadArguments;
}
