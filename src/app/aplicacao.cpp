#include "app/aplicacao.h"

#include "app/utilitarios.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace sicom {

config::ConfigContext contextoDosArgumentos(const QStringList& argumentos)
{
    config::ConfigContext ctx = config::defaultContext();
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        QString valor;
        if (argumentos[i] == QLatin1String("--config") && i + 1 < argumentos.size())
            valor = argumentos[i + 1];
        else if (argumentos[i].startsWith(QLatin1String("--config=")))
            valor = argumentos[i].mid(9);
        if (!valor.isEmpty()) {
            const QFileInfo fi(valor);
            ctx.programDir = fi.isFile() ? fi.absolutePath() : fi.absoluteFilePath();
        }
    }
    if (!ctx.programDir.endsWith(QLatin1Char('/')))
        ctx.programDir += QLatin1Char('/');
    return ctx;
}

void preparaAplicacao()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    auto* qt = new QTranslator(qApp);
    if (qt->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    CorDeFoco::instala();
}

} // namespace sicom
