/*
 * Compiled only with SICOM_COM_RELATORIO, and implements the log command. It loads the data of an
 * error log through carregaRelatorioLog, using the fabricante of the application configuration. It
 * renders that data as a RelatorioLog and saves it as a PDF at the `--pdf` path. On success it
 * prints the page count and entry count. Each failure, whether loading, saving or an exception,
 * ends with Failed.
 */
#include "cli/cli.h"

#ifdef SICOM_COM_RELATORIO

#include "app/report/configuracao_app.h"
#include "app/report/relatorio_log.h"
#include "data/basedados.h"

namespace sicom::cli {

int cmdLog(const QStringList& args)
{
    // Without ARQUIVO.XML, the data folder's LOG_ERROS.XML (the last run's);
    // with it, any log a run kept beside its archive.
    const Args a(args, {QStringLiteral("config"), QStringLiteral("pdf")}, {});
    // `--pdf` is required, and at most one positional argument, the log file, is accepted.
    if (!a.ok() || a.positional().size() > 1 || a.value(QStringLiteral("pdf")).isEmpty()) {
        err() << (!a.ok() ? a.error() : QStringLiteral("Uso: sicomgen log --config DIR --pdf ARQUIVO [LOG_ERROS.XML]")) << Qt::endl;
        return BadArguments;
    }
    const config::ConfigContext ctx = contextFor(a.value(QStringLiteral("config")));
    config::setDefaultContext(ctx);
    TDM dm(ctx);
    try {
        UserMessage problema;
        // value(0) gives an empty text when no file was named. When nothing can be loaded, the
        // reason is left in problema and printed below.
        const std::optional<DadosRelatorioLog> dados = carregaRelatorioLog(dm, ConfiguracaoApp::load(ctx).fabricante, &problema, a.positional().value(0));
        if (!dados) {
            printMessage(problema);
            return Failed;
        }
        const RelatorioLog relatorio(*dados);
        const QString pdf = a.value(QStringLiteral("pdf"));
        QString erro;
        if (!relatorio.salvaPdf(pdf, &erro)) {
            err() << erro << Qt::endl;
            return Failed;
        }
        const int paginas = relatorio.numeroPaginas();
        const size_t entradas = dados->entradas.size();
        // The singular is chosen when the count is exactly 1, for example "1 página, 12 entradas".
        out() << "Relatório: " << pdf << " (" << paginas << (paginas == 1 ? " página, " : " páginas, ") << entradas
              << (entradas == 1 ? " entrada)" : " entradas)") << Qt::endl;
        return Ok;
    } catch (const UserMessageError& e) {
        printMessages(e.messages());
        return Failed;
    } catch (const db::DbError& e) {
        printMessages(dm.TraduzErroBanco(e.message()));
        return Failed;
    } catch (const std::exception& e) {
        err() << QString::fromUtf8(e.what()) << Qt::endl;
        return Failed;
    }
}

} // namespace sicom::cli

#endif
