/*
 * Checks IniFile and findFileNoCase against files shaped like another product's. load reads
 * Windows-1252 bytes from a name matched regardless of case. value and contains look up sections
 * and keys regardless of case, with the Windows profile reader's trimming and quote rules. save
 * rewrites the file in place, keeping comments, blank lines and CRLF ends. A missing file loads as
 * empty, and saving into a missing folder raises ConfigError.
 */
#include "config/ini_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using sicom::config::ConfigError;
using sicom::config::findFileNoCase;
using sicom::config::IniFile;

namespace {

// Returns a marker text instead of failing, so a file that vanished after save shows up as a byte
// mismatch in the comparison rather than stopping the test.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

// ASSERT_TRUE inside a void helper returns only from the helper, so the caller goes on after a
// failed open; the streamed path tells which file it was.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

} // namespace

// The accounting product's file: its own keys and comments, Windows-1252
// accents, and lines that are neither keys nor sections.
TEST(IniFileTest, SavingOneChangedKeyKeepsTheRestOfTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray before =
        "; Configura\xE7\xE3o do sistema\r\n"
        "\r\n"
        "[KEPL]\r\n"
        "Ano=2015\r\n"
        "Caminho_Base_Dados=C:\\KEPL_8\\Cidades\\S\xE3o Jo\xE3o\\\r\n"
        "linha sem igual\r\n"
        "\r\n"
        "; usu\xE1rio do outro produto\r\n"
        "Usuario=JOS\xC9\r\n"
        "\r\n"
        "[Relatorios]\r\n"
        "[quebrada\r\n"
        "Titulo=Prefeitura de Concei\xE7\xE3o\r\n"
        "Vazio=\r\n";
    // Besides the Ano value, the expected bytes lack the line without an equals sign and the
    // unclosed section header, since save does not carry those lines over; comments, blank lines,
    // accented bytes and CRLF ends stay as they were.
    const QByteArray after =
        "; Configura\xE7\xE3o do sistema\r\n"
        "\r\n"
        "[KEPL]\r\n"
        "Ano=2016\r\n"
        "Caminho_Base_Dados=C:\\KEPL_8\\Cidades\\S\xE3o Jo\xE3o\\\r\n"
        "\r\n"
        "; usu\xE1rio do outro produto\r\n"
        "Usuario=JOS\xC9\r\n"
        "\r\n"
        "[Relatorios]\r\n"
        "Titulo=Prefeitura de Concei\xE7\xE3o\r\n"
        "Vazio=\r\n";
    // The file is written in lower case, but load and save below are given an upper-case name, so
    // both must reach the existing file whatever its case.
    const QString onDisk = dir.filePath("kepl.ini");
    writeBytes(onDisk, before);

    IniFile ini;
    ASSERT_TRUE(ini.load(dir.filePath("KEPL.INI")));
    EXPECT_EQ(ini.value("KEPL", "Usuario"), QString::fromUtf8("JOSÉ"));
    EXPECT_EQ(ini.value("Relatorios", "Titulo"), QString::fromUtf8("Prefeitura de Conceição"));
    EXPECT_EQ(ini.value("KEPL", "Caminho_Base_Dados"), QString::fromUtf8("C:\\KEPL_8\\Cidades\\São João\\"));

    // Section and key spelled in other cases still match the existing [KEPL] Ano line, which is
    // changed where it stands instead of a new key being added.
    ini.setValue("kepl", "ANO", "2016");
    ini.save(dir.filePath("KEPL.INI"));

    EXPECT_EQ(readBytes(onDisk), after);
    // The file was replaced in place: no second spelling, no temporary left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kepl.ini"});

    IniFile again;
    ASSERT_TRUE(again.load(onDisk));
    EXPECT_EQ(again.value("KEPL", "Ano"), "2016");
}

TEST(IniFileTest, ValuesReadAsTheWindowsProfileReaderGivesThem)
{
    IniFile ini;
    ini.loadData("Solta=antes de qualquer secao\r\n"
                 "[KEPL]\r\n"
                 "Ano=2015\r\n"
                 "  Espacos  =  \t valor com espacos \t \r\n"
                 "Aspas=\" entre aspas \"\r\n"
                 "Simples='x'\r\n"
                 "MeiaAspa=\"abc\r\n"
                 "Vazio=\r\n"
                 "Igual=a=b\r\n"
                 "[Quebrada\r\n"
                 "DepoisDaQuebrada=ok\r\n"
                 "sem igual\r\n"
                 "=sem chave\r\n"
                 "; Comentario=nao\r\n"
                 "[kepl]\n"
                 "Ano=2099\n"
                 "SoNaSegunda=1\n"
                 "[Outra]\r"
                 "Chave=unix e mac\r");

    struct Case {
        const char* section;
        const char* key;
        const char* expected; // nullptr: the default answers
    };
    const Case cases[] = {
        {"KEPL", "Ano", "2015"},
        {"kepl", "ANO", "2015"},                  // case-insensitive names
        {"KEPL", "Espacos", "valor com espacos"}, // blanks around key and value
        {"KEPL", "Aspas", " entre aspas "},       // one pair of quotes removed
        {"KEPL", "Simples", "x"},
        {"KEPL", "MeiaAspa", "\"abc"},            // unmatched quote kept
        {"KEPL", "Vazio", ""},                    // present but empty is not absent
        {"KEPL", "Igual", "a=b"},
        {"KEPL", "DepoisDaQuebrada", "ok"},       // a broken header changes nothing
        {"KEPL", "SoNaSegunda", nullptr},         // only the first [KEPL] answers
        {"KEPL", "; Comentario", nullptr},
        {"KEPL", "Ausente", nullptr},
        {"Outra", "Chave", "unix e mac"},         // LF and lone CR line ends
        {"Quebrada", "DepoisDaQuebrada", nullptr},
        {"Inexistente", "Ano", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " / " + c.key);
        // The distinct default tells an absent key from an empty one: Vazio answers an empty
        // string, not the default.
        EXPECT_EQ(ini.value(c.section, c.key, "<padrao>"), c.expected ? QString::fromUtf8(c.expected) : "<padrao>");
        // contains must agree with value on every row, including keys that are present with an
        // empty value.
        EXPECT_EQ(ini.contains(c.section, c.key), c.expected != nullptr);
    }
}

TEST(IniFileTest, MissingFileIsEmptyAndNewFileIsWrittenWithCrlf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("TCEMGPARAM.ini");

    IniFile ini;
    // A file that does not exist loads successfully as empty, so defaults answer until something
    // is set.
    ASSERT_TRUE(ini.load(path));
    EXPECT_EQ(ini.value("TCEMG", "Mes", "01"), "01");

    ini.setValue("TCEMG", "Mes", "03");
    ini.setValue("TCEMG", "Pasta", QString::fromUtf8("/home/usuário/saída"));
    ini.setValue("TCEMG", "Texto", QString::fromUtf8("duas\r\nlinhas €ok ✓"));
    ini.setValue("TCEMG", "Mes", "04"); // replaced in place, not repeated
    ini.save(path);

    // A new file gets the section header followed by the keys in the order first set, each ending
    // in CRLF. The line break inside Texto is written as two blanks so the value stays on one
    // line, and a character with no Windows-1252 byte becomes a question mark.
    EXPECT_EQ(readBytes(path), QByteArray("[TCEMG]\r\n"
                                          "Mes=04\r\n"
                                          "Pasta=/home/usu\xE1rio/sa\xED""da\r\n"
                                          "Texto=duas  linhas \x80ok ?\r\n"));
}

TEST(IniFileTest, SaveIntoMissingFolderRaises)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    IniFile ini;
    ini.setValue("KEPL", "Ano", "2015");
    const QString path = dir.filePath("nao-existe/kepl.ini");
    try {
        ini.save(path);
        FAIL() << "no error";
    } catch (const ConfigError& error) {
        // The message is the fixed Portuguese prefix followed by the path exactly as it was passed
        // to save.
        EXPECT_EQ(error.message(), QString::fromUtf8("Não foi possível gravar o arquivo: ") + path);
    }
}

TEST(IniFileTest, FindFileNoCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    // Duplo.ini and duplo.ini can both exist only on a case-sensitive file system; the table
    // expects the exact spelling to win there.
    for (const char* name : {"kepl.ini", "OUTRO.INI", "Duplo.ini", "duplo.ini"})
        writeBytes(root + "/" + name, "");

    struct Case {
        QString folder;
        const char* name;
        QString expected;
    };
    // Each expected result is the folder joined to the on-disk spelling. A folder given with a
    // trailing separator is not doubled, and an absent file or folder gives back the name as
    // asked.
    const Case cases[] = {
        {root, "KEPL.INI", root + "/kepl.ini"},
        {root, "kepl.ini", root + "/kepl.ini"},
        {root + "/", "outro.ini", root + "/OUTRO.INI"},   // no doubled separator
        {root, "duplo.ini", root + "/duplo.ini"},         // exact spelling wins
        {root, "Ausente.ini", root + "/Ausente.ini"},     // absent: as asked
        {root + "/nao-existe", "kepl.ini", root + "/nao-existe/kepl.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString() + " " + c.name);
        EXPECT_EQ(findFileNoCase(c.folder, c.name), c.expected);
    }
}
