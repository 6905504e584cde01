/*
 * Shared plumbing for the commands: one standard output stream and one standard error stream used
 * by all of them, a parser that sorts arguments into value options, flags and positionals, the
 * configuration folder chosen by --config, and the printing of user messages. A command builds an
 * Args, checks ok(), then resolves its context with contextFor. Messages and errors go to err().
 * falhou turns an exception that escapes a command into the Failed exit code.
 */
#include "cli/cli.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace sicom::cli {

QTextStream& out()
{
    // A function-local static: it is created on first use and shared by every caller. Qt::endl
    // flushes it.
    static QTextStream s(stdout);
    return s;
}

QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

Args::Args(const QStringList& args, const QStringList& valueOptions, const QStringList& flagOptions)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (!a.startsWith(QLatin1String("--"))) {
            positional_ << a;
            continue;
        }
        QString name = a.mid(2);
        QString inlineValue;
        // The text is split at the first '=' only, so "--dir=a=b" gives dir the value "a=b".
        const qsizetype eq = name.indexOf(QLatin1Char('='));
        const bool hasInline = eq >= 0;
        if (hasInline) {
            inlineValue = name.mid(eq + 1);
            name = name.left(eq);
        }
        if (valueOptions.contains(name)) {
            if (hasInline) {
                // The inline form is accepted only for value options. A flag written as "--flag=x"
                // falls through to the unknown-option error.
                values_[name] = inlineValue;
            } else if (i + 1 < args.size()) {
                // The next argument is taken as the value even when it starts with "--": "--dir
                // --ano" sets dir to "--ano".
                values_[name] = args[++i];
            } else {
                // Parsing stops at the first error. Later arguments are never read, and ok() stays
                // false.
                error_ = QStringLiteral("A opção --%1 precisa de um valor.").arg(name);
                return;
            }
        } else if (flagOptions.contains(name) && !hasInline) {
            flags_ << name;
        } else {
            error_ = QStringLiteral("Opção desconhecida: %1").arg(a);
            return;
        }
    }
}

config::ConfigContext contextFor(const QString& configOption)
{
    config::ConfigContext ctx = config::defaultContext();
    if (!configOption.isEmpty()) {
        const QFileInfo fi(configOption);
        // An existing file, such as kepl.ini, gives its folder. Anything else, including a path
        // that does not exist, is taken as the folder itself.
        ctx.programDir = fi.isFile() ? fi.absolutePath() : fi.absoluteFilePath();
    }
    // programDir always ends with '/' so that file names can be appended to it directly.
    if (!ctx.programDir.endsWith(QLatin1Char('/')))
        ctx.programDir += QLatin1Char('/');
    return ctx;
}

void printMessage(const UserMessage& m)
{
    const char* kind = "";
    switch (m.icon) {
    case UserMessage::Icon::Error: kind = "ERRO"; break;
    case UserMessage::Icon::Warning: kind = "AVISO"; break;
    case UserMessage::Icon::Information: kind = "INFO"; break;
    case UserMessage::Icon::Question: kind = "PERGUNTA"; break;
    }
    err() << "[" << kind << "] " << m.caption << ": " << m.text << Qt::endl;
}

void printMessages(const std::vector<UserMessage>& ms)
{
    for (const auto& m : ms)
        printMessage(m);
}

int falhou(const std::exception& e)
{
    // A UserMessageError prints each of its messages with its kind. Any other exception prints its
    // what() text, read as UTF-8.
    if (const auto* u = dynamic_cast<const UserMessageError*>(&e))
        printMessages(u->messages());
    else
        err() << QString::fromUtf8(e.what()) << Qt::endl;
    return Failed;
}

} // namespace sicom::cli
