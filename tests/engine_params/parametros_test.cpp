/*
 * Tests ParametrosTCEMG, the screen's choices kept in an INI file. load resets every field to its
 * default before reading; it returns true when the file is missing and false when the path cannot
 * be read. save rewrites its own keys in [TCEMG] and keeps other keys, sections and comments,
 * writing text in a single-byte code page. Hand-edited values are read leniently, and caminho
 * places the file from the installation's kepl.ini.
 */
#include "engine/parametros.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace sicom;
using sicom::test::TempDir;

namespace {

void escreve(const QString& caminho, const QByteArray& conteudo)
{
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly)) << caminho.toStdString();
    arquivo.write(conteudo);
}

QByteArray le(const QString& caminho)
{
    QFile arquivo(caminho);
    // A marker is returned on failure so that content checks fail instead of reading an empty
    // array.
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray("<ilegível>");
}

} // namespace

TEST(ParametrosTest, MissingOrUnreadableFileGivesTheDefaults)
{
    TempDir dir;
    ParametrosTCEMG p;
    // These fields are set before the load to show that a missing file still resets them.
    p.Municipio = 5;
    p.ChLicitacao = true;
    EXPECT_TRUE(p.load(dir.file("TCEMGPARAM.ini")));
    EXPECT_EQ(p, ParametrosTCEMG{});
    EXPECT_EQ(p.Municipio, -1);
    EXPECT_EQ(p.Mes, -1);
    EXPECT_EQ(p.TipoDoc, 2);
    EXPECT_EQ(p.TipoLRF, -1);
    EXPECT_TRUE(p.Caminho.isEmpty());
    EXPECT_TRUE(p.Entidade.isEmpty());
    EXPECT_FALSE(p.ChLicitacao);

    // A folder where the file should be cannot be read.
    QDir().mkpath(dir.file("TCEMGPARAM.ini"));
    p.Mes = 3;
    // A directory at the path makes load return false, and Mes = 3 is still cleared back to the
    // default.
    EXPECT_FALSE(p.load(dir.file("TCEMGPARAM.ini")));
    EXPECT_EQ(p, ParametrosTCEMG{});
}

TEST(ParametrosTest, SavesAndReadsBackKeepingOtherEntries)
{
    TempDir dir;
    const QString caminho = dir.file("TCEMGPARAM.ini");
    escreve(caminho, "; escolhas da tela\r\n[TCEMG]\r\nOUTRA=valor\r\nMES=1\r\n[Janela]\r\nLargura=800\r\n");

    ParametrosTCEMG p;
    p.Municipio = 852;
    p.Caminho = QString::fromUtf8("C:\\Remessas\\São João\\");
    p.Entidade = "12";
    p.Mes = 12;
    p.TipoDoc = 3;
    p.TipoLRF = 1;
    p.ChLicitacao = true;
    // The file already holds a comment, a foreign key, an old MES and another section.
    p.save(caminho);

    ParametrosTCEMG lido;
    ASSERT_TRUE(lido.load(caminho));
    EXPECT_EQ(lido, p);

    const QByteArray bytes = le(caminho);
    EXPECT_TRUE(bytes.contains("; escolhas da tela\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("OUTRA=valor\r\n"));
    EXPECT_TRUE(bytes.contains("[Janela]\r\nLargura=800\r\n"));
    EXPECT_TRUE(bytes.contains("MES=12\r\n"));
    // Booleans are written as 1 and 0, with CRLF line ends.
    EXPECT_TRUE(bytes.contains("CHLICITACAO=1\r\n"));
    // The accounting product's code page.
    EXPECT_TRUE(bytes.contains("CAMINHO=C:\\Remessas\\S\xE3o Jo\xE3o\\\r\n"));

    p.ChLicitacao = false;
    p.save(caminho);
    EXPECT_TRUE(le(caminho).contains("CHLICITACAO=0\r\n"));
    ASSERT_TRUE(lido.load(caminho));
    EXPECT_FALSE(lido.ChLicitacao);
}

// Values written by hand or by older versions: keys in any case, numbers
// with blanks, truth values as numbers or words; unreadable ones fall back.
TEST(ParametrosTest, ToleratesHandEditedValues)
{
    // Keys and the section name match in any case. Blanks around a number are allowed, while a
    // non-integer or empty number leaves -1. For truth values, 1, -1, 2 and true in any case give
    // true; 0, FALSE, empty and "sim" give false.
    const struct {
        const char* linha;
        int municipio;
        int mes;
        bool chLicitacao;
    } cases[] = {
        {"municipio= 7 \r\nmes=3\r\nChLicitacao=1", 7, 3, true},
        {"MUNICIPIO=x\r\nMES=\r\nCHLICITACAO=0", -1, -1, false},
        {"MUNICIPIO=3.5\r\nCHLICITACAO=True", -1, -1, true},
        {"CHLICITACAO=FALSE", -1, -1, false},
        {"CHLICITACAO=true", -1, -1, true},
        {"CHLICITACAO=-1", -1, -1, true},
        {"CHLICITACAO=2", -1, -1, true},
        {"CHLICITACAO=sim", -1, -1, false},
        {"CHLICITACAO=", -1, -1, false},
    };
    TempDir dir;
    // The file is written under a name in other letter cases than the one loaded; the values only
    // match if load finds the file whatever the case of its name.
    const QString caminho = dir.file("tcemgparam.INI");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linha);
        escreve(caminho, QByteArray("[tcemg]\r\n") + c.linha + "\r\n");
        ParametrosTCEMG p;
        ASSERT_TRUE(p.load(dir.file("TCEMGPARAM.ini")));
        EXPECT_EQ(p.Municipio, c.municipio);
        EXPECT_EQ(p.Mes, c.mes);
        EXPECT_EQ(p.ChLicitacao, c.chLicitacao);
        // No row sets TipoDoc, so it keeps its default of 2.
        EXPECT_EQ(p.TipoDoc, 2);
    }
}

// The file of an installation lies in the year's data folder (code "D").
TEST(ParametrosTest, FileOfTheInstallation)
{
    TempDir dir;
    const QString programa = dir.path() + "/programa";
    QDir().mkpath(programa);
    escreve(programa + "/kepl.ini",
            ("[KEPL]\r\nAno=2016\r\nCaminho_Base_Dados=" + dir.path() + "/KEPL_8/Cidades/Exemplo/\r\n").toUtf8());
    config::ConfigContext contexto;
    contexto.programDir = programa;
    contexto.appData = QString();
    // The file lies in ARQ plus the year from kepl.ini, 2016, inside the base data path.
    EXPECT_EQ(ParametrosTCEMG::caminho(contexto), dir.path() + "/KEPL_8/Cidades/Exemplo/ARQ2016/TCEMGPARAM.ini");
}
