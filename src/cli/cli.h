#pragma once
// The command line: one function per command, sharing argument and output helpers.

#include "config/config.h"
#include "data/messages.h"

#include <QMap>
#include <QStringList>
#include <QTextStream>

namespace sicom::cli {

// Exit codes shared by every command.
enum Exit { Ok = 0, ValidationErrors = 1, BadArguments = 2, Failed = 3 };

QTextStream& out();
QTextStream& err();

// Options of the form "--name value" or "--flag"; anything else is positional.
class Args {
public:
    Args(const QStringList& args, const QStringList& valueOptions, const QStringList& flagOptions);
    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    bool has(const QString& name) const { return values_.contains(name) || flags_.contains(name); }
    QString value(const QString& name, const QString& def = {}) const { return values_.value(name, def); }
    const QStringList& positional() const { return positional_; }
private:
    QMap<QString, QString> values_;
    QStringList flags_;
    QStringList positional_;
    QString error_;
};

// The configuration context for --config DIR (the folder of kepl.ini, or the
// file itself); without it, the program's own folder.
config::ConfigContext contextFor(const QString& configOption);

void printMessage(const UserMessage& m);
void printMessages(const std::vector<UserMessage>& ms);
// A command that raised: its messages (or its text) on the error output; gives Failed.
int falhou(const std::exception& e);

int cmdInfo(const QStringList& args);
int cmdDemo(const QStringList& args);
int cmdGenerate(const QStringList& args);
// 0 nothing found, 1 errors found, 3 unreadable archive.
int cmdVerifica(const QStringList& args);
// 0 the same, 1 differences, 3 unreadable archive.
int cmdCompara(const QStringList& args);
#ifdef SICOM_COM_RELATORIO
// Needs a QGuiApplication (fonts).
int cmdLog(const QStringList& args);
#endif

} // namespace sicom::cli
