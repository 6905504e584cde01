#pragma once
// What depends on the operating system, kept in one place: private folders,
// regular files opened without following links, the system's reason for a
// failed write, the signals that ask the program to end, the program's own
// folder and whether a stream is a terminal. Nothing else in the program
// calls the system directly, so that a port to another system rewrites this
// file only.

#include <QString>

#include <cstdio>
#include <functional>
#include <stdexcept>

namespace sicom::plataforma {

// A folder that another user could use against us (a link, someone else's
// folder, a folder open to others). The message names it.
class PastaInsegura : public std::runtime_error {
public:
    explicit PastaInsegura(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }
private:
    QString message_;
};

// A folder only this user may use: created with mode 0700 when missing (its
// parents as usual); refused with PastaInsegura when it is a symbolic link or
// no folder, belongs to another user, or is open to its group or to others.
QString pastaPrivada(const QString& caminho);

// The folder of the embedded database engine's lock files: "sicomgen-fblock"
// under $XDG_RUNTIME_DIR, else under the user's cache folder; private as above.
QString pastaTravasFirebird();

// The system's text for an error number, in Portuguese for the usual ones
// ("Disco cheio", "Permissão negada", ...).
QString textoErroSistema(int codigo);

// Why writing the file `caminho` failed, in Portuguese. The target is looked
// at first (a folder in the file's place, a missing folder, a folder we may
// not write in); otherwise the system's text `erro` (as the C library or Qt
// gave it) is translated; an unknown text is kept as it is.
QString motivoFalhaGravacao(const QString& caminho, const QString& erro);

// Opens a regular file for reading without following a symbolic link. A
// link, a folder or a device gives nullptr with the reason in `erro`.
std::FILE* abreArquivoRegular(const QString& caminho, QString* erro);

// Sets the modification time of a file to now without opening it (a lock
// file must not be opened by anyone but its holder).
bool renovaDataDoArquivo(const QString& caminho);

// From now on Ctrl-C (SIGINT), SIGTERM and SIGHUP (the terminal or the
// session closed) run `acao` on a thread of their own
// instead of ending the program, and the database client is told not to shut
// its connections down for them. `acao` must be safe to call from any thread
// and more than once. An empty function makes the signals end the program again.
void aoSinalDeTermino(std::function<void()> acao);

// The name of another running program that holds the file `caminho` open
// ("isql", "sicomgen-desktop"); empty when none can be told (another user's
// process, or a system that does not say).
QString programaComArquivoAberto(const QString& caminho);

// Ends the program with `codigo` after `milissegundos` unless it has ended by
// then: the database connections are shut down first, so that the database
// is never left held. The last resort after a signal asked the program to end.
void encerraEm(int milissegundos, int codigo);

// The folder of the running program file, without asking the application
// object (there may be none yet); empty when the system does not say.
QString pastaDoExecutavel();

// Whether the standard error stream is a terminal (a progress line that
// rewrites itself is drawn only there).
bool erroPadraoEhTerminal();

} // namespace sicom::plataforma
