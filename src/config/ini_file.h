#pragma once
// Windows-style ini files ("kepl.ini", "TCEMGPARAM.ini"), shared with the
// accounting product and therefore kept in Windows-1252 with CRLF line ends.

#include <QString>
#include <memory>
#include <stdexcept>

namespace sicom::config {

// Base of the errors raised by the configuration code. The message is the
// Portuguese text shown to the user.
class ConfigError : public std::runtime_error {
public:
    explicit ConfigError(const QString& message);
    const QString& message() const { return message_; }
private:
    QString message_;
};

// The path of `name` inside `folder`, found without regard to case: when the
// folder holds "kepl.ini", asking for "KEPL.INI" gives ".../kepl.ini". An exact
// match wins over a case-insensitive one. When no entry matches, the folder
// joined with `name` as given. A separator is put between the two unless the
// folder already ends with "/" or "\\".
QString findFileNoCase(const QString& folder, const QString& name);

// An ini file read and written the way the Windows profile functions do:
// sections and keys compared without regard to (ASCII) case, values trimmed
// of blanks and of one pair of enclosing quotes, the first occurrence of a
// section answering. Saving keeps every section, key and comment the file had
// (lines that are neither a section, a key=value nor a comment are dropped).
class IniFile {
public:
    IniFile();
    ~IniFile();
    IniFile(IniFile&&) noexcept;
    IniFile& operator=(IniFile&&) noexcept;

    // Replaces the contents with the file at `path` (its name found without
    // regard to case). A missing file gives an empty ini and true; a file that
    // exists but cannot be read gives an empty ini and false.
    bool load(const QString& path);

    // Parses Windows-1252 bytes, as load() does with a file's contents; bytes
    // that start with a UTF-8 byte-order mark are read as UTF-8.
    void loadData(const QByteArray& bytes);

    // The value of `key` in the first section named `section`, or
    // `defaultValue` when either is absent.
    QString value(const QString& section, const QString& key,
                  const QString& defaultValue = QString()) const;

    bool contains(const QString& section, const QString& key) const;

    // Sets or adds a key; line breaks inside the value become blanks so the
    // file stays one entry per line. Characters outside Windows-1252 are
    // written as '?'.
    void setValue(const QString& section, const QString& key, const QString& value);

    // The file as it would be saved: Windows-1252, CRLF line ends.
    QByteArray data() const;

    // Writes data() to a temporary file beside the target and renames it over
    // the target, so a failure never leaves a half-written file. An existing
    // file whose name differs only in case is replaced. Throws ConfigError.
    void save(const QString& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace sicom::config
