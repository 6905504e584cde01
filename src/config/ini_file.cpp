#include "config/ini_file.h"

#include "format/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <map>
#include <set>
#include <string>

// Only the char interface is used and the bytes must pass through untouched
// (the file is Windows-1252, not UTF-8), so no wide-character converter.
// The packaged header compiles its member definitions only on request.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace sicom::config {

ConfigError::ConfigError(const QString& message)
    : std::runtime_error(message.toStdString())
    , message_(message)
{
}

QString findFileNoCase(const QString& folder, const QString& name)
{
    QString prefix = folder;
    if (!prefix.isEmpty() && !prefix.endsWith(u'/') && !prefix.endsWith(u'\\'))
        prefix += u'/';
    const QString asGiven = prefix + name;
    if (QFileInfo::exists(asGiven))
        return asGiven;

    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return prefix + entry;
    }
    return asGiven;
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Section and key names compare like SimpleIni's SI_NoCase: ASCII letters only.
std::string asciiLower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return text;
}

std::string trimBlanks(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string noLineBreaks(QByteArray bytes)
{
    bytes.replace('\r', ' ').replace('\n', ' ');
    return bytes.toStdString();
}

// What the Windows profile reader hands back: a value enclosed in a pair of
// the same quote character loses the pair.
QString windowsValue(const char* raw)
{
    std::string text(raw);
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        text = text.substr(1, text.size() - 2);
    return fromCp1252(text.data(), qsizetype(text.size()));
}

} // namespace

struct IniFile::Impl {
    CSimpleIniA ini{/*utf8*/ false, /*multiKey*/ true, /*multiLine*/ false};
    // Keys of the first occurrence of each section (lower case): the Windows
    // reader stops at the first matching section, SimpleIni merges repeats.
    std::map<std::string, std::set<std::string>> firstKeys;

    Impl()
    {
        ini.SetSpaces(false); // "Key=Value", as the accounting product writes it
        ini.SetQuotes(false);
        ini.SetAllowKeyOnly(false);
    }

    // Drops the lines the Windows reader would ignore (a "[" without "]", a
    // line without "=" or with an empty key) before SimpleIni sees them: its
    // parser would otherwise take a broken section header as the name of the
    // section for the keys that follow. Records the keys of each section's
    // first occurrence on the way.
    std::string clean(const QByteArray& bytes)
    {
        std::string out;
        out.reserve(std::size_t(bytes.size()));
        std::string section;
        bool firstOccurrence = true;
        firstKeys[section];

        qsizetype pos = 0;
        while (pos < bytes.size()) {
            qsizetype eol = pos;
            while (eol < bytes.size() && bytes[eol] != '\r' && bytes[eol] != '\n')
                ++eol;
            qsizetype next = eol;
            if (next < bytes.size() && bytes[next] == '\r')
                ++next;
            if (next < bytes.size() && bytes[next] == '\n')
                ++next;

            const std::string line(bytes.constData() + pos, std::size_t(eol - pos));
            const std::string text = trimBlanks(line);
            bool keep = true;
            if (text.empty() || text[0] == ';' || text[0] == '#') {
                // blank or comment
            } else if (text[0] == '[') {
                const std::size_t close = text.find(']');
                if (close == std::string::npos) {
                    keep = false;
                } else {
                    section = asciiLower(trimBlanks(text.substr(1, close - 1)));
                    firstOccurrence = firstKeys.find(section) == firstKeys.end();
                    firstKeys[section];
                }
            } else {
                const std::size_t equals = text.find('=');
                const std::string key =
                    equals == std::string::npos ? std::string() : trimBlanks(text.substr(0, equals));
                if (key.empty())
                    keep = false;
                else if (firstOccurrence)
                    firstKeys[section].insert(asciiLower(key));
            }
            if (keep)
                out.append(bytes.constData() + pos, std::size_t(next - pos));
            pos = next;
        }
        return out;
    }

    bool inFirstSection(const std::string& section, const std::string& key) const
    {
        const auto it = firstKeys.find(asciiLower(section));
        return it != firstKeys.end() && it->second.count(asciiLower(key)) > 0;
    }
};

IniFile::IniFile()
    : d_(std::make_unique<Impl>())
{
}

IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

bool IniFile::load(const QString& path)
{
    d_ = std::make_unique<Impl>();
    const QFileInfo info(path);
    QFile file(findFileNoCase(info.path(), info.fileName()));
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    loadData(file.readAll());
    return true;
}

void IniFile::loadData(const QByteArray& bytes)
{
    d_ = std::make_unique<Impl>();
    // A file saved by an editor as UTF-8 with a byte-order mark: read as the
    // text it holds, kept in Windows-1252 like every other file.
    static const QByteArray bom("\xEF\xBB\xBF");
    const std::string cleaned =
        d_->clean(bytes.startsWith(bom) ? toCp1252Lossy(QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3)) : bytes);
    // With the malformed lines gone the parser cannot fail but for memory.
    if (d_->ini.LoadData(cleaned) < 0)
        throw ConfigError(QStringLiteral("Memória insuficiente para ler o arquivo de configuração"));
}

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const
{
    const std::string s = toCp1252Lossy(section).toStdString();
    const std::string k = toCp1252Lossy(key).toStdString();
    if (!d_->inFirstSection(s, k))
        return defaultValue;
    const char* raw = d_->ini.GetValue(s.c_str(), k.c_str(), nullptr);
    return raw ? windowsValue(raw) : defaultValue;
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    return d_->inFirstSection(toCp1252Lossy(section).toStdString(), toCp1252Lossy(key).toStdString());
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    const std::string s = noLineBreaks(toCp1252Lossy(section));
    std::string k = noLineBreaks(toCp1252Lossy(key));
    const std::string v = noLineBreaks(toCp1252Lossy(value));
    // An existing key keeps the spelling the file gives it ("Ano" stays "Ano"
    // when the caller writes "ANO"); SimpleIni would take the caller's.
    CSimpleIniA::TNamesDepend keys;
    if (d_->ini.GetAllKeys(s.c_str(), keys)) {
        for (const auto& entry : keys) {
            if (asciiLower(entry.pItem) == asciiLower(k)) {
                k = entry.pItem;
                break;
            }
        }
    }
    if (d_->ini.SetValue(s.c_str(), k.c_str(), v.c_str(), nullptr, /*forceReplace*/ true) < 0)
        throw ConfigError(QStringLiteral("Memória insuficiente para alterar o arquivo de configuração"));
    d_->firstKeys[asciiLower(trimBlanks(s))].insert(asciiLower(trimBlanks(k)));
}

QByteArray IniFile::data() const
{
    std::string text;
    if (d_->ini.Save(text, d_->ini.IsUnicode()) < 0)
        throw ConfigError(QStringLiteral("Memória insuficiente para gravar o arquivo de configuração"));

    // SimpleIni ends lines with "\n" off Windows; the file is a Windows file.
    // SimpleIni also puts two blank lines before each section and after the
    // file comment; one is kept, the layout Windows tools write.
    QByteArray out;
    out.reserve(qsizetype(text.size() + text.size() / 16));
    bool lineEmpty = true;
    bool previousEmpty = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            if (!(lineEmpty && previousEmpty))
                out.append("\r\n");
            previousEmpty = lineEmpty;
            lineEmpty = true;
        } else {
            out.append(c);
            lineEmpty = false;
        }
    }
    return out;
}

void IniFile::save(const QString& path) const
{
    const QByteArray bytes = data();
    const QFileInfo info(path);
    const QString target = findFileNoCase(info.path(), info.fileName());
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ConfigError(QStringLiteral("Não foi possível gravar o arquivo: ") + target);
}

} // namespace sicom::config
