#pragma once
// The configuration file "kepl.ini" shared with the accounting product, the
// folder that holds it and the working folders it describes.

#include "config/ini_file.h"

#include <QChar>
#include <QString>
#include <optional>

namespace sicom::config {

// Raised by ResolvePasta when a folder it must create cannot be created.
class DirectoryCreationError : public ConfigError {
public:
    explicit DirectoryCreationError(const QString& path);
    const QString& path() const { return path_; }
private:
    QString path_;
};

// Raised when a text that must be a whole number is not one (the year `Ano`,
// or the tail of a "DA"/"BA" folder code).
class ConversionError : public ConfigError {
public:
    explicit ConversionError(const QString& text);
    const QString& text() const { return text_; }
private:
    QString text_;
};

// The value of an environment variable; empty when it is not set.
QString environmentVariable(const QString& name);

// What the folder functions depend on besides the ini file, so that the
// command line (and the tests) can decide it.
struct ConfigContext {
    // The folder of the program (see pastaProgramaPadrao), or the folder
    // given with --config. A trailing separator is optional.
    QString programDir;
    // The per-user application-data folder. When unset: the APPDATA variable,
    // or the user's configuration folder when that is not set either. Set to
    // an empty text there is no per-user folder.
    std::optional<QString> appData;
    // Separator of the folders this workstation reads or creates.
    QChar nativeSep = u'/';
};

// The program folder when no --config is given: the folder of the program
// file; but when that holds no "kepl.ini" and the installation's system-wide
// configuration folder `pastaSistema` does (an installed package's
// /etc/sicomgen, whose program folder /usr/bin is no place for it), that one.
QString pastaProgramaPadrao(const QString& pastaExecutavel, const QString& pastaSistema);

// The context used by the functions that take none. Until the program sets
// one it is the program folder above, the environment and "/".
const ConfigContext& defaultContext();
void setDefaultContext(const ConfigContext& context);

// The folder (with a trailing separator) that holds the configuration file
// `fileName` ("KEPL.INI"). It is the program folder, unless that folder's file
// has TERMINAL_SERVICES=S: then a per-user copy under
// APPDATA/Marvoni/KEPL_8/ is made on first use and answered from then on.
// Never fails: any problem with the per-user copy answers the program folder.
QString PastaConfiguracao(const QString& fileName);
QString PastaConfiguracao(const ConfigContext& context, const QString& fileName);

// The keys of the section "KEPL" of "kepl.ini", with their defaults applied.
struct KeplIni {
    QString Ano;                       // fiscal year, four digits
    QString Servidor;                  // database server; not empty: server mode
    QString ServidorTABDEF;            // default: Servidor
    QString SO_Servidor = QStringLiteral("WINDOWS");
    QString Caminho_Base_Dados;        // data tree (server's view in server mode)
    QString Diretorio_Servidor;        // data tree as this workstation sees it
    QString Caminho_Base_Dados_TABDEF; // default: Caminho_Base_Dados cut after "KEPL_8"
    QString Diretorio_Servidor_TABDEF; // default (when blank): Diretorio_Servidor
    QString DLL;                       // database client library
    QString TERMINAL_SERVICES = QStringLiteral("N");

    static KeplIni fromIni(const IniFile& ini);
    // Reads "kepl.ini" in `folder`; a missing file gives the defaults.
    static KeplIni load(const QString& folder);

    bool modoServidor() const { return !Servidor.isEmpty(); }
    // Separator of the paths handed to the database server.
    QString separadorServidor() const;
};

// "kepl.ini" of the folder given by PastaConfiguracao.
KeplIni LeKeplIni();
KeplIni LeKeplIni(const ConfigContext& context);

// Checks, before any database or folder is looked for, that "kepl.ini" of the
// configuration folder exists, can be read and names the year (Ano) and the
// data tree (Caminho_Base_Dados, and Diretorio_Servidor in server mode).
// Raises ConfigError: "kepl.ini não encontrado em <folder>", or the folder
// and the key that is missing.
void VerificaKeplIni(const ConfigContext& context);

// The folder of a folder code ("D", "B", "TB", "TD", "DA2", "BKAD", ...),
// compared without regard to case; an unknown code gives an empty text in
// server mode and the TABDEF folder in local mode. A relative path of the
// data tree (this workstation's view of it) is taken from the configuration
// folder, never from the current folder. Creates the folders the
// code asks for, raising DirectoryCreationError when that fails, and raises
// ConversionError when a year arithmetic meets a text that is not a number.
QString ResolvePasta(const QString& code);
QString ResolvePasta(const ConfigContext& context, const QString& code);

} // namespace sicom::config
