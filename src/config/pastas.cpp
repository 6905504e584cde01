/*
 * Works out where the program's configuration lives and turns the installation's short folder
 * codes into paths. A process-wide ConfigContext is built on first use from the executable's
 * folder and can be replaced by setDefaultContext. PastaConfiguracao picks either the program
 * folder or a per-user copy under APPDATA, the latter when that folder's kepl.ini sets
 * TERMINAL_SERVICES to "S". KeplIni reads the [KEPL] section of the chosen file and fills derived
 * defaults, VerificaKeplIni insists on the required keys, and ResolvePasta maps a code such as
 * "B", "DA2" or "TD" to a folder, in server or local mode, creating some folders on the way.
 * Failures surface as ConfigError subclasses carrying the Portuguese text.
 */
#include "config/config.h"

#include "data/plataforma.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace sicom::config {

// The path is kept beside the message so a caller can report or retry the folder itself.
DirectoryCreationError::DirectoryCreationError(const QString& path)
    : ConfigError(QStringLiteral("Não é possível criar o diretório: ") + path)
    , path_(path)
{
}

// The offending text is quoted in the message, so an empty Ano shows as "'' não é um valor inteiro
// válido".
ConversionError::ConversionError(const QString& text)
    : ConfigError(QStringLiteral("'%1' não é um valor inteiro válido").arg(text))
    , text_(text)
{
}

QString environmentVariable(const QString& name)
{
    // qEnvironmentVariable takes a C string, hence the local 8-bit conversion; an unset variable
    // gives an empty string.
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

namespace {

// Section of kepl.ini read by KeplIni and by the TERMINAL_SERVICES switch.
const QString kSecao = QStringLiteral("KEPL");
const QString kArquivoIni = QStringLiteral("kepl.ini");
// Both the installation root searched for by cortaRaiz and the last folder of the per-user
// configuration path.
const QString kRaiz = QStringLiteral("KEPL_8");
const QString kMarvoni = QStringLiteral("Marvoni");
const QString kTabdef = QStringLiteral("TABDEF");
const QString kBck = QStringLiteral("BCK");
const QString kTemp = QStringLiteral("TEMP");
const QString kExporta = QStringLiteral("EXPORTA");
const QString kImporta = QStringLiteral("IMPORTA");
const QString kRtm = QStringLiteral("RTM");

// applicationDirPath needs a QCoreApplication, so without one the platform helper is asked; an
// empty answer falls back to the working directory. When SICOM_PASTA_CONFIG_SISTEMA is defined at
// build time, pastaProgramaPadrao may replace the executable folder with that system folder.
ConfigContext initialContext()
{
    ConfigContext context;
    context.nativeSep = QDir::separator();
    QString executavel =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : plataforma::pastaDoExecutavel();
    if (executavel.isEmpty())
        executavel = QDir::currentPath();
#ifdef SICOM_PASTA_CONFIG_SISTEMA
    context.programDir = pastaProgramaPadrao(executavel, QStringLiteral(SICOM_PASTA_CONFIG_SISTEMA));
#else
    context.programDir = executavel;
#endif
    return context;
}

ConfigContext& contextStorage()
{
    // Initialised once, on the first call, with the usual thread-safe static initialisation;
    // setDefaultContext assigns into this same object, so references already returned by
    // defaultContext see the new values.
    static ConfigContext context = initialContext();
    return context;
}

// The program folder with its trailing separator, of the kind it already uses.
QString comSeparador(const QString& dir, QChar nativeSep)
{
    // An empty folder stays empty, so a later load of programa + fileName looks the name up
    // relative to the working directory.
    if (dir.isEmpty() || dir.endsWith(u'/') || dir.endsWith(u'\\'))
        return dir;
    // The kind of separator the path already uses is kept: "C:\\KEPL" gives "C:\\KEPL\\",
    // "/opt/kepl" gives "/opt/kepl/", and "kepl" gets nativeSep.
    if (dir.contains(u'/'))
        return dir + u'/';
    if (dir.contains(u'\\'))
        return dir + u'\\';
    return dir + nativeSep;
}

QString appDataDe(const ConfigContext& context)
{
    // A value set in the context wins even when it is blank, which makes PastaConfiguracao stay in
    // the program folder; otherwise a non-blank APPDATA, and last Qt's generic configuration
    // location.
    if (context.appData)
        return *context.appData;
    const QString fromEnvironment = environmentVariable(QStringLiteral("APPDATA"));
    if (!fromEnvironment.trimmed().isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

bool existeSemCaixa(const QString& folder, const QString& fileName)
{
    // QFileInfo::exists is also true for a directory of that name.
    return QFileInfo::exists(findFileNoCase(folder, fileName));
}

// Called only for code units below 0x80 (cortaRaiz checks that first), so the narrowing to char
// loses nothing; only a to z change.
char asciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? char(c - u'a' + 'A') : char(c); }

// The installation root: the path cut just after its first "KEPL_8", matched
// without regard to (ASCII) case and written back in upper case.
QString cortaRaiz(const QString& path)
{
    // Scans every start position: "D:\\Sist\\kepl_8\\Dados\\" gives "D:\\Sist\\KEPL_8", with no
    // trailing separator. A path without the marker comes back unchanged.
    for (qsizetype i = 0; i + kRaiz.size() <= path.size(); ++i) {
        bool igual = true;
        for (qsizetype j = 0; igual && j < kRaiz.size(); ++j)
            igual = path.at(i + j).unicode() < 0x80 && asciiUpper(path.at(i + j).unicode()) == kRaiz.at(j).toLatin1();
        if (igual)
            return path.left(i) + kRaiz;
    }
    return path;
}

// A workstation path: every separator in the configured value becomes the
// native one.
QString local(QString path, QChar sep)
{
    // "C:/a\\b" with sep '\\' gives "C:\\a\\b"; the string is taken by value so the caller's copy
    // is untouched.
    for (QChar& c : path) {
        if (c == u'\\' || c == u'/')
            c = sep;
    }
    return path;
}

// A workstation path of the data tree: a relative one (an empty one
// included) is taken from the configuration folder.
QString ancorada(const QString& path, const QString& pastaConfig, QChar sep)
{
    // Absolute means a leading separator or a drive letter with a colon. "Dados\\" with
    // configuration folder "C:\\KEPL\\" gives "C:\\KEPL\\Dados\\"; the configuration folder is
    // itself rewritten with sep first.
    const bool absoluto = path.startsWith(u'/') || path.startsWith(u'\\') ||
                          (path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter());
    return absoluto ? path : local(pastaConfig, sep) + path;
}

int inteiro(const QString& text)
{
    // Any text QString::toInt rejects, an empty one included, raises ConversionError, which
    // ResolvePasta lets escape to its caller.
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw ConversionError(text);
    return value;
}

QString criada(const QString& path)
{
    // mkpath also succeeds when the folder already exists, so the returned path is always an
    // existing folder.
    if (!QDir().mkpath(path))
        throw DirectoryCreationError(path);
    return path;
}

} // namespace

// The system folder is chosen only when it is given, holds a kepl.ini, and the executable folder
// holds none; in every other case the executable folder is kept.
QString pastaProgramaPadrao(const QString& pastaExecutavel, const QString& pastaSistema)
{
    if (pastaSistema.isEmpty() || existeSemCaixa(comSeparador(pastaExecutavel, u'/'), kArquivoIni) ||
        !existeSemCaixa(comSeparador(pastaSistema, u'/'), kArquivoIni))
        return pastaExecutavel;
    return pastaSistema;
}

const ConfigContext& defaultContext()
{
    return contextStorage();
}

void setDefaultContext(const ConfigContext& context)
{
    contextStorage() = context;
}

QString PastaConfiguracao(const QString& fileName)
{
    return PastaConfiguracao(defaultContext(), fileName);
}

QString PastaConfiguracao(const ConfigContext& context, const QString& fileName)
{
    // The configuration file is always read from the program folder first, whatever the per-user
    // copy says.
    const QString programa = comSeparador(context.programDir, context.nativeSep);

    // The switch is always read from the program folder, never from the copy.
    IniFile ini;
    ini.load(programa + fileName);
    // Only "S" after trimming, in upper case, turns the switch on; a missing file or key reads as
    // "N".
    if (ini.value(kSecao, QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N")).trimmed() != u"S")
        return programa;

    const QString appData = appDataDe(context).trimmed();
    if (appData.isEmpty())
        return programa;
    // The separator follows the one APPDATA already uses. With APPDATA "C:\\Roaming" the user
    // folder is "C:\\Roaming\\Marvoni\\KEPL_8\\".
    const QChar s = appData.contains(u'/') ? u'/' : u'\\';
    const QString usuario = appData + s + kMarvoni + s + kRaiz + s;

    // On first use the program folder's file is copied into the user folder; if the folder cannot
    // be made or the copy fails, for example because the source is missing, the program folder
    // answers.
    if (!existeSemCaixa(usuario, fileName)) {
        if (!QDir().mkpath(usuario))
            return programa;
        // The copy keeps the source's own name and case, so "KEPL.INI" asked for may be stored as
        // "kepl.ini".
        const QString origem = findFileNoCase(programa, fileName);
        if (!QFile::copy(origem, usuario + QFileInfo(origem).fileName()))
            return programa;
    }
    // Checked again after the copy, so a copy that reported success but left no file still falls
    // back to the program folder.
    return existeSemCaixa(usuario, fileName) ? usuario : programa;
}

KeplIni KeplIni::fromIni(const IniFile& ini)
{
    // Every key is looked up in [KEPL]; a missing key gives the fallback, an empty string unless
    // the field's own initial value is passed.
    const auto v = [&ini](const char* key, const QString& fallback = QString()) {
        return ini.value(kSecao, QString::fromLatin1(key), fallback);
    };
    KeplIni k;
    k.Ano = v("Ano");
    k.Servidor = v("Servidor");
    k.ServidorTABDEF = v("ServidorTABDEF");
    // TABDEF fallbacks: an empty ServidorTABDEF takes Servidor, an empty Caminho_Base_Dados_TABDEF
    // takes the base path cut at KEPL_8, and a blank Diretorio_Servidor_TABDEF takes
    // Diretorio_Servidor.
    if (k.ServidorTABDEF.isEmpty())
        k.ServidorTABDEF = k.Servidor;
    // SO_Servidor and TERMINAL_SERVICES keep the member's initial value when the key is absent,
    // unlike the other fields.
    k.SO_Servidor = v("SO_Servidor", k.SO_Servidor);
    k.Caminho_Base_Dados = v("Caminho_Base_Dados");
    k.Diretorio_Servidor = v("Diretorio_Servidor");
    k.Caminho_Base_Dados_TABDEF = v("Caminho_Base_Dados_TABDEF");
    if (k.Caminho_Base_Dados_TABDEF.isEmpty())
        k.Caminho_Base_Dados_TABDEF = cortaRaiz(k.Caminho_Base_Dados);
    k.Diretorio_Servidor_TABDEF = v("Diretorio_Servidor_TABDEF");
    if (k.Diretorio_Servidor_TABDEF.trimmed().isEmpty())
        k.Diretorio_Servidor_TABDEF = k.Diretorio_Servidor;
    k.DLL = v("DLL");
    k.TERMINAL_SERVICES = v("TERMINAL_SERVICES", k.TERMINAL_SERVICES);
    return k;
}

KeplIni KeplIni::load(const QString& folder)
{
    IniFile ini;
    // A missing file loads as an empty ini, so every field comes out empty or at its initial value
    // and nothing is raised here.
    ini.load(findFileNoCase(folder, kArquivoIni));
    return fromIni(ini);
}

QString KeplIni::separadorServidor() const
{
    // Only exactly "LINUX" selects "/"; any other value, a lower-case "linux" included, gives a
    // backslash.
    return SO_Servidor == u"LINUX" ? QStringLiteral("/") : QStringLiteral("\\");
}

KeplIni LeKeplIni()
{
    return LeKeplIni(defaultContext());
}

KeplIni LeKeplIni(const ConfigContext& context)
{
    // "KEPL.INI" is only used for the case-insensitive look-up, so a per-user "kepl.ini" is found
    // as well.
    return KeplIni::load(PastaConfiguracao(context, QStringLiteral("KEPL.INI")));
}

void VerificaKeplIni(const ConfigContext& context)
{
    // Unlike KeplIni::load, a missing or unreadable file is an error here, each with its own
    // message naming the folder.
    const QString pasta = PastaConfiguracao(context, QStringLiteral("KEPL.INI"));
    const QString arquivo = findFileNoCase(pasta, kArquivoIni);
    if (!QFileInfo(arquivo).isFile())
        throw ConfigError(QStringLiteral("kepl.ini não encontrado em ") + pasta);
    QFile leitura(arquivo);
    if (!leitura.open(QIODevice::ReadOnly))
        throw ConfigError(QStringLiteral("kepl.ini não pôde ser lido em %1: %2").arg(pasta, leitura.errorString()));
    IniFile ini;
    ini.loadData(leitura.readAll());
    const KeplIni k = KeplIni::fromIni(ini);
    QStringList faltam;
    if (k.Ano.trimmed().isEmpty())
        faltam << QStringLiteral("Ano");
    if (k.Caminho_Base_Dados.trimmed().isEmpty())
        faltam << QStringLiteral("Caminho_Base_Dados");
    // Diretorio_Servidor is required only in server mode; Ano and Caminho_Base_Dados are required
    // always. All missing keys are listed in one message, e.g. "faltam as chaves Ano,
    // Caminho_Base_Dados".
    if (k.modoServidor() && k.Diretorio_Servidor.trimmed().isEmpty())
        faltam << QStringLiteral("Diretorio_Servidor");
    if (!faltam.isEmpty())
        throw ConfigError(QStringLiteral("kepl.ini em %1: %2 %3 na seção [KEPL]")
                              .arg(pasta, faltam.size() == 1 ? QStringLiteral("falta a chave") : QStringLiteral("faltam as chaves"),
                                   faltam.join(QStringLiteral(", "))));
}

QString ResolvePasta(const QString& code)
{
    return ResolvePasta(defaultContext(), code);
}

QString ResolvePasta(const ConfigContext& context, const QString& code)
{
    // Folders are read from the chosen configuration folder's kepl.ini, per-user copy included;
    // relative paths in it are anchored to that same folder.
    const QString pastaConfig = PastaConfiguracao(context, QStringLiteral("KEPL.INI"));
    const KeplIni k = KeplIni::load(pastaConfig);
    // Codes are matched upper-cased, so "da2" works like "DA2"; the tail numbers are read from the
    // original code, where case does not matter.
    const QString c = code.toUpper();
    const QChar n = context.nativeSep;
    const QString Y = k.Ano;
    const QString arq = QStringLiteral("ARQ");

    // The year minus a number, written back in decimal.
    const auto anoMenos = [&Y](qint64 menos) { return QString::number(qint64(inteiro(Y)) - menos); };
    // The number after the two letters of a "DA"/"BA" code; none means 1.
    const auto cauda = [&code]() -> qint64 {
        // "DA3" has tail 3, "DA" alone means 1, and a non-numeric tail such as "DAX" raises
        // ConversionError.
        const QString tail = code.mid(2);
        return tail.isEmpty() ? 1 : inteiro(tail);
    };
    // "DA"/"BA" read the year before the tail.
    const auto anoMenosCauda = [&]() {
        // "BA" with Ano "2024" gives "2023"; "BA2" gives "2022".
        const int ano = inteiro(Y);
        return QString::number(qint64(ano) - cauda());
    };
    const auto anoFixo = [&c]() -> int {
        // "B2A", "B3A" and "B4A" give 2, 3 and 4; any other code gives 0, which the callers' if
        // treats as no match.
        for (int back : {2, 3, 4}) {
            if (c.startsWith(QStringLiteral("B%1A").arg(back)))
                return back;
        }
        return 0;
    };

    // In server mode database folders are "server:path" written with the server's separator, while
    // workstation folders come from Diretorio_Servidor with the native one.
    if (k.modoServidor()) {
        const QString S = k.Servidor;
        const QString ST = k.ServidorTABDEF;
        const QString C = k.Caminho_Base_Dados;
        const QString CT = k.Caminho_Base_Dados_TABDEF;
        const QString sep = k.separadorServidor();
        const QString D = ancorada(local(k.Diretorio_Servidor, n), pastaConfig, n);
        const QString D8 = cortaRaiz(D);
        const QString DT8 = cortaRaiz(ancorada(local(k.Diretorio_Servidor_TABDEF, n), pastaConfig, n));
        // Diretorio_Servidor is expected to end with a separator: "F:\\KEPL_8\\" with Ano "2024"
        // gives "F:\\KEPL_8\\ARQ2024\\".
        const QString dAno = D + arq + Y + n;

        if (c == u"D")
            return dAno;
        // Servidor "srv", Caminho_Base_Dados "/dados/KEPL_8/" and separator "/" give
        // "srv:/dados/KEPL_8/ARQ2024/".
        if (c == u"B")
            return S + u':' + C + arq + Y + sep;
        // Order matters: the exact "D" and "B" come before these prefix tests, and "DA"/"BA" come
        // before the fixed-year codes.
        if (c.startsWith(u"DA"))
            return D + arq + anoMenosCauda() + n;
        if (c.startsWith(u"BA"))
            return S + u':' + C + arq + anoMenosCauda() + sep;
        if (const int back = anoFixo())
            return S + u':' + C + arq + anoMenos(back) + sep;
        // The TABDEF folder sits under the workstation installation root, with a separator added
        // only when the cut root lacks one.
        if (c == u"TD")
            return DT8.endsWith(n) ? DT8 + kTabdef + n : DT8 + n + kTabdef + n;
        // The server separator is added unless the TABDEF base path already ends with a backslash.
        if (c == u"TB")
            return ST + u':' + CT + (CT.endsWith(u'\\') ? QString() : sep) + kTabdef + sep;
        // The "BK" codes give the server-side path without the "server:" prefix.
        if (c == u"BK")
            return C + arq + Y + sep;
        if (c == u"BKA")
            return C + arq + anoMenos(1) + sep;
        if (c == u"BKT")
            return C + arq + Y + sep + kTemp + sep;
        // The workstation folder is created and returned; "BKAB" below creates that same folder
        // but returns its server-side path.
        if (c == u"BKAD")
            return criada(dAno + kBck + n);
        if (c == u"BKAB") {
            criada(dAno + kBck + n);
            return C + arq + Y + sep + kBck + sep;
        }
        if (c == u"AP")
            return D;
        if (c == u"TPD")
            return criada(dAno + kTemp + n);
        if (c == u"TPB") {
            criada(dAno + kTemp + n);
            return C + arq + Y + sep + kTemp + sep;
        }
        if (c == u"DE")
            return criada(dAno + kExporta + n);
        if (c == u"DI")
            return criada(dAno + kImporta + n);
        if (c == u"RTM")
            return criada(D + kRtm + n);
        if (c == u"EXE")
            return D8.endsWith(n) ? D8 : D8 + n;
        // An unknown code in server mode gives an empty string.
        return QString();
    }

    // In local mode every folder derives from Caminho_Base_Dados anchored to the configuration
    // folder, always with the native separator.
    const QString C = ancorada(local(k.Caminho_Base_Dados, n), pastaConfig, n);
    const QString C8 = cortaRaiz(C);
    const QString cAno = C + arq + Y + n;

    // Database and workstation codes coincide here, so "B", "D" and "BK" are the same folder.
    if (c == u"B" || c == u"D" || c == u"BK")
        return cAno;
    if (c.startsWith(u"BA") || c.startsWith(u"DA"))
        return C + arq + anoMenosCauda() + n;
    if (const int back = anoFixo())
        return C + arq + anoMenos(back) + n;
    if (c == u"AP")
        return C;
    if (c == u"BKAD" || c == u"BKAB")
        return criada(cAno + kBck + n);
    if (c == u"TPB" || c == u"TPD")
        return criada(cAno + kTemp + n);
    if (c == u"DE")
        return criada(cAno + kExporta + n);
    if (c == u"DI")
        return criada(cAno + kImporta + n);
    if (c == u"RTM")
        return criada(C + kRtm + n);
    if (c == u"EXE")
        return C8.endsWith(n) ? C8 : C8 + n;
    // Any other code, "TD" and "TB" included, gives the TABDEF folder under the installation root.
    return C8.endsWith(n) ? C8 + kTabdef + n : C8 + n + kTabdef + n;
}

} // namespace sicom::config
