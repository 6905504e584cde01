/*
 * Tests the municipality list. leMunicipios reads a semicolon-separated file with a header, drops
 * malformed lines and sorts the rest, and itensMunicipios turns the entries into "code - name"
 * combo items. Other tests look for the file beside the program and then in the installation's
 * table folder, and check interpretaMunicipio on a code typed by the user or taken from an item. A
 * missing file never fails the load; it gives an empty list.
 */
#include "engine/municipios.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace sicom;
using sicom::test::TempDir;

namespace {

QString u8(const char* texto) { return QString::fromUtf8(texto); }

// ASSERT_TRUE inside this void helper only leaves the helper, so a failed open stops the write but
// not the calling test.
void escreve(const QString& pasta, const QByteArray& conteudo, const QString& nome = ArquivoMunicipios)
{
    QDir().mkpath(pasta);
    QFile arquivo(pasta + "/" + nome);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly)) << arquivo.fileName().toStdString();
    arquivo.write(conteudo);
}

} // namespace

// Sorted by the name without accents, so "ÁGUA BOA" stands among the A's
// rather than after "Z"; names equal but for accents follow the written text.
TEST(MunicipiosTest, LoadsAndSortsByNameWithoutAccents)
{
    TempDir dir;
    // SAO JOSE and SÃO JOSÉ are equal without accents, so their relative order comes from the
    // written text, with the unaccented one first.
    escreve(dir.path(),
            "codigo;nome\n"
            "3563;WENCESLAU BRAZ\n"
            "1339;ABAET\xC3\x89\n"
            "814;BOA ESPERAN\xC3\x87""A\n"
            "1338;ABADIA DOS DOURADOS\n"
            "1500;\xC3\x81GUA BOA\n"
            "1501;AGUANIL\n"
            "1502;A\xC3\x87UCENA\n"
            "2001;S\xC3\x83O JOS\xC3\x89\n"
            "2000;SAO JOSE\n");
    const std::vector<Municipio> lista = leMunicipios(dir.file(ArquivoMunicipios));
    // Compared without accents, ACUCENA < AGUA BOA < AGUANIL, since the blank sorts before "N".
    // Codes appear without padding, as in "814".
    EXPECT_EQ(itensMunicipios(lista), (QStringList{
                                          "1338 - ABADIA DOS DOURADOS",
                                          u8("1339 - ABAETÉ"),
                                          u8("1502 - AÇUCENA"),
                                          u8("1500 - ÁGUA BOA"),
                                          "1501 - AGUANIL",
                                          u8("814 - BOA ESPERANÇA"),
                                          "2000 - SAO JOSE",
                                          u8("2001 - SÃO JOSÉ"),
                                          "3563 - WENCESLAU BRAZ",
                                      }));
    // The index is the position in the sorted list: 814 is sixth, so 5; an unknown code gives -1.
    EXPECT_EQ(indiceMunicipio(lista, 814), 5);
    EXPECT_EQ(indiceMunicipio(lista, 1234), -1);
}

TEST(MunicipiosTest, SkipsMalformedLines)
{
    TempDir dir;
    // Rejected: blank, no separator, letters, negative, zero, five digits, empty name, two names,
    // and a repeated code, where the first wins. Accepted: the BOM, CRLF, blanks around fields, a
    // quoted name followed by an empty field, "0814" read as 814, and a last line without a line
    // end.
    escreve(dir.path(),
            "\xEF\xBB\xBF"
            "codigo;nome\r\n"
            "1338;ABADIA DOS DOURADOS\r\n"
            "\r\n"
            "sem separador\r\n"
            "12a;LETRA NO C\xC3\x93""DIGO\r\n"
            "-5;NEGATIVO\r\n"
            "0;ZERO\r\n"
            "10000;CINCO D\xC3\x8DGITOS\r\n"
            "1400;\r\n"
            "1401;DOIS;NOMES\r\n"
            "1338;REPETIDO\r\n"
            "  1339 ; ABAET\xC3\x89 \r\n"
            "5480;\"ESPINOSA\";\r\n"
            "0814;BOA ESPERAN\xC3\x87""A");
    EXPECT_EQ(itensMunicipios(leMunicipios(dir.file(ArquivoMunicipios))),
              (QStringList{"1338 - ABADIA DOS DOURADOS", u8("1339 - ABAETÉ"), u8("814 - BOA ESPERANÇA"),
                           "5480 - ESPINOSA"}));
}

TEST(MunicipiosTest, FileBesideTheProgramWinsOverTheTableFolder)
{
    TempDir dir;
    const QString programa = dir.path() + "/programa";
    const QString tabelas = dir.path() + "/TABDEF";
    QDir().mkpath(programa);
    escreve(tabelas, "codigo;nome\n1338;ABADIA DOS DOURADOS\n1339;ABAET\xC3\x89\n");

    // Only the table folder has it (under another spelling of the name).
    EXPECT_EQ(carregaMunicipios(programa, tabelas).size(), 2u);

    // Once the program folder has its own file, only that file is read; nothing is merged from the
    // table folder.
    escreve(programa, "codigo;nome\n3563;WENCESLAU BRAZ\n", "MUNICIPIOS_TCE_MG.CSV");
    const std::vector<Municipio> lista = carregaMunicipios(programa, tabelas);
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].item(), "3563 - WENCESLAU BRAZ");
    EXPECT_EQ(localizaArquivoMunicipios(programa, tabelas), programa + "/MUNICIPIOS_TCE_MG.CSV");

    // Neither folder has it: an empty list, no error.
    EXPECT_TRUE(localizaArquivoMunicipios(dir.path() + "/nada", dir.path() + "/vazio").isEmpty());
    EXPECT_TRUE(carregaMunicipios(dir.path() + "/nada", dir.path() + "/vazio").empty());
    EXPECT_TRUE(leMunicipios(dir.file("inexistente.csv")).empty());
}

// The installation's "TD" folder, from kepl.ini, is the second place looked at.
TEST(MunicipiosTest, TableFolderComesFromTheConfiguration)
{
    TempDir dir;
    const QString programa = dir.path() + "/programa";
    QDir().mkpath(programa);
    QFile kepl(programa + "/kepl.ini");
    ASSERT_TRUE(kepl.open(QIODevice::WriteOnly));
    // The base data path points to KEPL_8/Cidades/Exemplo/, and the table folder is expected at
    // KEPL_8/TABDEF, two levels above it.
    kepl.write(("[KEPL]\r\nAno=2015\r\nCaminho_Base_Dados=" + dir.path() + "/KEPL_8/Cidades/Exemplo/\r\n").toUtf8());
    kepl.close();
    escreve(dir.path() + "/KEPL_8/TABDEF", "codigo;nome\n1338;ABADIA DOS DOURADOS\n");

    config::ConfigContext contexto;
    contexto.programDir = programa;
    // appData is cleared, so the lookup must succeed from programDir and its kepl.ini alone.
    contexto.appData = QString();
    const std::vector<Municipio> lista = carregaMunicipios(contexto);
    ASSERT_EQ(lista.size(), 1u);
    // codigos() gives the code padded to five digits.
    EXPECT_EQ(lista[0].codigos().codMunicipio, "01338");
}

TEST(MunicipiosTest, CodeFromItemOrBareCode)
{
    // Accepted codes run from 1 to 9999, alone or before the first " - " of an item; mun4 pads to
    // four digits and codMunicipio to five. Signs, inner blanks, letters, leading text, zero,
    // values over 9999 and non-ASCII digits are rejected.
    const struct {
        const char* texto;
        int codigo; // 0: rejected
        const char* mun4;
        const char* codMunicipio;
    } cases[] = {
        {"1338 - ABADIA DOS DOURADOS", 1338, "1338", "01338"},
        {"814 - BOA ESPERANÇA", 814, "0814", "00814"},
        {"814", 814, "0814", "00814"},
        {" 0814 ", 814, "0814", "00814"},
        {"00814", 814, "0814", "00814"},
        {"1234", 1234, "1234", "01234"},
        {"9999", 9999, "9999", "09999"},
        {"1", 1, "0001", "00001"},
        {"5480 - NOME - COM TRAÇO", 5480, "5480", "05480"},
        {"", 0, "", ""},
        {"   ", 0, "", ""},
        {"0", 0, "", ""},
        {"0000", 0, "", ""},
        {"10000", 0, "", ""},
        {"99999999999", 0, "", ""},
        {"-814", 0, "", ""},
        {"+814", 0, "", ""},
        {"81 4", 0, "", ""},
        {"12a", 0, "", ""},
        {"F0043", 0, "", ""},
        {"BOA ESPERANÇA", 0, "", ""},
        {" - BOA ESPERANÇA", 0, "", ""},
        {"８１４", 0, "", ""}, // full-width digits are not digits here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texto);
        const std::optional<CodigoMunicipio> r = interpretaMunicipio(u8(c.texto));
        ASSERT_EQ(r.has_value(), c.codigo != 0);
        if (!r)
            continue;
        EXPECT_EQ(r->codigo, c.codigo);
        EXPECT_EQ(r->mun4, c.mun4);
        EXPECT_EQ(r->codMunicipio, c.codMunicipio);
    }
}
