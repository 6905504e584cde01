/*
 * Sets up the locale, the translators and the focus colour before the first window, and reads the
 * configuration folder from the command line. Two translators live in file-scope QPointers so that
 * instalaTraducoes can remove and delete the earlier pair before installing a new one. The
 * built-in translator answers only the button captions of Qt's platform theme; Qt's own file,
 * installed after it, is consulted first.
 */
#include "app/aplicacao.h"

#include "app/utilitarios.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace sicom {

namespace {

// The captions of the standard buttons of Qt's message boxes, for when Qt's
// own translation file is not installed.
class BotoesEmPortugues : public QTranslator {
public:
    using QTranslator::QTranslator;
    // Reports itself as non-empty: it loads no file, yet it does answer lookups.
    bool isEmpty() const override { return false; }
    QString translate(const char* contexto, const char* texto, const char* /*desambiguacao*/, int /*n*/) const override
    {
        // Built once, on the first lookup. The keys are Qt's English captions, mnemonic ampersands
        // included.
        static const QHash<QByteArray, QString> botoes = {
            {"OK", QStringLiteral("OK")},
            {"Save", QStringLiteral("Salvar")},
            {"Save All", QStringLiteral("Salvar Todos")},
            {"Open", QStringLiteral("Abrir")},
            {"&Yes", QStringLiteral("&Sim")},
            {"Yes to &All", QStringLiteral("Sim para &Todos")},
            {"&No", QStringLiteral("&Não")},
            {"N&o to All", QStringLiteral("Nã&o para Todos")},
            {"Abort", QStringLiteral("Abortar")},
            {"Retry", QStringLiteral("Tentar Novamente")},
            {"Ignore", QStringLiteral("Ignorar")},
            {"Close", QStringLiteral("Fechar")},
            {"Cancel", QStringLiteral("Cancelar")},
            {"Discard", QStringLiteral("Descartar")},
            {"Help", QStringLiteral("Ajuda")},
            {"Apply", QStringLiteral("Aplicar")},
            {"Reset", QStringLiteral("Redefinir")},
            {"Restore Defaults", QStringLiteral("Restaurar Padrões")},
        };
        // Other contexts get an empty string, which Qt takes as no translation, moving on to the
        // next translator or to the source text.
        if (qstrcmp(contexto, "QPlatformTheme") != 0)
            return {};
        return botoes.value(QByteArray(texto));
    }
};

// Both go null on their own if the application deletes the translators.
QPointer<QTranslator> traducaoPropria;
QPointer<QTranslator> traducaoQt;

} // namespace

config::ConfigContext contextoDosArgumentos(const QStringList& argumentos)
{
    config::ConfigContext ctx = config::defaultContext();
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        QString valor;
        // A trailing "--config" with nothing after it is ignored. When several are given, the last
        // one wins, since the loop runs through every argument.
        if (argumentos[i] == QLatin1String("--config") && i + 1 < argumentos.size())
            valor = argumentos[i + 1];
        else if (argumentos[i].startsWith(QLatin1String("--config=")))
            valor = argumentos[i].mid(9);
        if (!valor.isEmpty()) {
            const QFileInfo fi(valor);
            // An existing file gives its folder, so "/dados/kepl.ini" gives "/dados". Anything
            // else, whether a folder or a path that does not exist, is taken whole as an absolute
            // path.
            ctx.programDir = fi.isFile() ? fi.absolutePath() : fi.absoluteFilePath();
        }
    }
    // The folder ends in a slash, the default context's included, so file names can be appended
    // directly.
    if (!ctx.programDir.endsWith(QLatin1Char('/')))
        ctx.programDir += QLatin1Char('/');
    return ctx;
}

QString pastaTraducoesQt()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool instalaTraducoes(const QString& pasta)
{
    for (QPointer<QTranslator>* t : {&traducaoQt, &traducaoPropria}) {
        if (*t) {
            // Removed before deletion, so QCoreApplication is left holding no pointer to a deleted
            // translator.
            QCoreApplication::removeTranslator(*t);
            delete t->data();
        }
    }
    // The last installed is asked first: Qt's file, then our captions.
    traducaoPropria = new BotoesEmPortugues(qApp);
    QCoreApplication::installTranslator(traducaoPropria);
    auto* qt = new QTranslator(qApp);
    // Looks in `pasta` for a "qtbase_" file named after the Brazilian Portuguese locale, falling
    // back to the shorter names of the same locale.
    if (!qt->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"), pasta)) {
        delete qt;
        // The built-in captions stay installed, and traducaoQt stays null.
        return false;
    }
    traducaoQt = qt;
    QCoreApplication::installTranslator(qt);
    return true;
}

void preparaAplicacao()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The result is ignored: without Qt's file, only the built-in captions apply.
    instalaTraducoes(pastaTraducoesQt());
    CorDeFoco::instala();
}

} // namespace sicom
