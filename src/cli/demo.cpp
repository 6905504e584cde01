/*
 * Runs the demo command. It requires --dir and accepts --escala (1 to 1000) and --ano (2000 to
 * 2099). The options go to buildDemo, whose progress lines are echoed to standard output. It then
 * prints the configuration file and databases written, the total row count and the elapsed
 * seconds. Bad options give BadArguments; a database error or any other exception gives Failed.
 */
#include "cli/cli.h"

#include "data/fb.h"
#include "demo/demo.h"

#include <QElapsedTimer>

namespace sicom::cli {

int cmdDemo(const QStringList& args)
{
    const Args a(args, {QStringLiteral("dir"), QStringLiteral("escala"), QStringLiteral("ano")}, {});
    // A parse error prints that error. A positional argument or an empty --dir prints the usage
    // line. All three return BadArguments.
    if (!a.ok() || !a.positional().isEmpty() || a.value(QStringLiteral("dir")).isEmpty()) {
        err() << (!a.ok() ? a.error() : QStringLiteral("Uso: sicomgen demo --dir DIR [--escala N] [--ano 2015]")) << Qt::endl;
        return BadArguments;
    }
    demo::DemoOptions o;
    o.dir = a.value(QStringLiteral("dir"));
    bool ok = true;
    if (a.has(QStringLiteral("escala")))
        o.escala = a.value(QStringLiteral("escala")).toInt(&ok);
    // Without --escala, ok stays true and the range check applies to the default value in
    // DemoOptions.
    if (!ok || o.escala < 1 || o.escala > 1000) {
        err() << "Escala inválida: " << a.value(QStringLiteral("escala")) << " (1 a 1000)" << Qt::endl;
        return BadArguments;
    }
    if (a.has(QStringLiteral("ano")))
        o.ano = a.value(QStringLiteral("ano")).toInt(&ok);
    if (!ok || o.ano < 2000 || o.ano > 2099) {
        err() << "Ano inválido: " << a.value(QStringLiteral("ano")) << Qt::endl;
        return BadArguments;
    }
    QElapsedTimer relogio;
    relogio.start();
    try {
        const demo::DemoSummary s = demo::buildDemo(o, [](const QString& linha) { out() << linha << Qt::endl; });
        qint64 total = 0;
        // Sums the rows of every table: tables of 10, 20 and 5 rows print "(35 linhas)".
        for (auto it = s.rowsPerTable.cbegin(); it != s.rowsPerTable.cend(); ++it)
            total += it.value();
        out() << "Configuração: " << s.keplIni << Qt::endl
              << "Base de dados: " << s.accountingDb << " (" << total << " linhas)" << Qt::endl
              << "Base PCASP: " << s.pcaspDb << Qt::endl
              << "Pronto em " << QString::number(relogio.elapsed() / 1000.0, 'f', 1) << " s" << Qt::endl;
        return Ok;
    } catch (const db::DbError& e) {
        err() << e.message() << Qt::endl;
        return Failed;
    } catch (const std::exception& e) {
        err() << QString::fromUtf8(e.what()) << Qt::endl;
        return Failed;
    }
}

} // namespace sicom::cli
