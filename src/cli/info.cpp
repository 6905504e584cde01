/*
 * Prints a diagnostic report of one installation for the info command. After parsing only
 * `--config` and making that context the default, it prints the configuration folder, the kepl.ini
 * path, the year, local or server mode and four resolved folder codes. It then opens the database
 * through TDM, reads the client record and tests the PCASP base separately. A configuration error
 * ends the command with Failed. A connection or read failure is reported while the rest of the
 * report still prints, and the client fields print only when the read succeeded.
 */
#include "cli/cli.h"

#include "data/basedados.h"

#include <QFileInfo>

namespace sicom::cli {

int cmdInfo(const QStringList& args)
{
    const Args a(args, {QStringLiteral("config")}, {});
    if (!a.ok() || !a.positional().isEmpty()) {
        // When parsing succeeded, the only failure left is a stray positional argument, so the
        // first one is named in the message.
        err() << (a.ok() ? QStringLiteral("Argumento inesperado: ") + a.positional().first() : a.error()) << Qt::endl;
        return BadArguments;
    }
    const config::ConfigContext ctx = contextFor(a.value(QStringLiteral("config")));
    // Made the default so that code working without an explicit context, such as what TDM calls,
    // resolves the same folders.
    config::setDefaultContext(ctx);

    try {
        const QString pasta = config::PastaConfiguracao(ctx, QStringLiteral("KEPL.INI"));
        // The name is matched without regard to case. When no file matches, the path is answered
        // as given, which is what the existence check below reports as not found.
        const QString ini = config::findFileNoCase(pasta, QStringLiteral("kepl.ini"));
        const config::KeplIni kepl = config::LeKeplIni(ctx);
        out() << "Pasta de configuração: " << pasta << Qt::endl;
        out() << "Arquivo de configuração: " << ini << (QFileInfo::exists(ini) ? "" : " (não encontrado: valores padrão)") << Qt::endl;
        out() << "Ano: " << kepl.Ano << Qt::endl;
        out() << "Modo: " << (kepl.modoServidor() ? QStringLiteral("servidor (%1)").arg(kepl.Servidor) : QStringLiteral("local")) << Qt::endl;
        // ResolvePasta may create these folders and can raise DirectoryCreationError or
        // ConversionError. Both are ConfigErrors, so either one ends the command in the outer
        // handler.
        for (const char* code : {"D", "B", "TB", "TD"})
            out() << "Pasta " << code << ": " << config::ResolvePasta(ctx, QLatin1String(code)) << Qt::endl;
        // Flushed so the configuration part is already shown before the database is opened, which
        // may take a while or fail.
        out().flush();

        TDM dm(ctx);
        int rc = Ok;
        const QString base = dm.caminhoConexao();
        out() << "Base de dados: " << base << Qt::endl;
        // Declared outside the try so its fields can be printed later. They are printed only when
        // rc is still Ok.
        Cliente cliente;
        try {
            cliente = dm.CdsCliente();
            out() << "  conexão: OK (" << dm.Conexao().database() << ")" << Qt::endl;
        } catch (const UserMessageError& e) {
            out() << "  conexão: FALHOU" << Qt::endl;
            printMessages(e.messages());
            rc = Failed;
        } catch (const db::DbError& e) {
            out() << "  conexão: OK, mas a leitura do cliente falhou" << Qt::endl;
            printMessages(dm.TraduzErroBanco(e.message()));
            rc = Failed;
        }
        const QString pcasp = dm.caminhoConexaoPCASP();
        out() << "Base PCASP: " << pcasp << Qt::endl;
        // Tested on its own: a failing PCASP base is shown but leaves rc unchanged.
        out() << "  conexão: " << (dm.TestaBanco(QStringLiteral("TCE_PCASP.FDB"), QStringLiteral("TD")) ? "OK" : "FALHOU") << Qt::endl;
        if (rc == Ok) {
            out() << "Cliente:" << Qt::endl;
            out() << "  Exercício (MEXER): " << cliente.MEXER << Qt::endl;
            out() << "  Nome (CLNT1): " << cliente.CLNT1 << Qt::endl;
            out() << "  Habitantes: " << cliente.HABITANTES << Qt::endl;
            out() << "  CNPJ: " << cliente.CGC << Qt::endl;
            out() << "  Estado: " << cliente.EST << Qt::endl;
        }
        return rc;
    } catch (const config::ConfigError& e) {
        err() << e.message() << Qt::endl;
        return Failed;
    }
}

} // namespace sicom::cli
