/*
 * Tests for compactaArquivosCsv and nomeArquivoZip. Each test builds a tree of files in a
 * temporary folder and runs the packer on it. It then reads the archive back with libzip and
 * compares each entry by name and bytes. The tests check the counts and the path lists in
 * ResultadoZip, and that the working directory is the same after the call. They also check the
 * folder listing, so no stray or leftover file goes unnoticed.
 */
#include "engine/arquivo_zip.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <map>

using namespace sicom;

namespace {

void escreve(const QString& caminho, const QByteArray& conteudo)
{
    // The parent folders are created first so that nested sources such as "A/B/REC.CSV" can be
    // written in one call.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    // An ASSERT inside a void helper returns only from the helper, so the calling test goes on and
    // fails at its later checks.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    ASSERT_EQ(f.write(conteudo), conteudo.size());
}

// The entries of an archive, read back with libzip: name -> bytes.
std::map<QString, QByteArray> leZip(const QString& caminho)
{
    std::map<QString, QByteArray> r;
    int erro = 0;
    // ZIP_CHECKCONS asks libzip for extra consistency checks when it opens the archive, so a
    // damaged archive fails here.
    zip_t* z = zip_open(QFile::encodeName(caminho).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &erro);
    if (!z) {
        ADD_FAILURE() << "cannot open " << caminho.toStdString() << " (libzip " << erro << ")";
        return r;
    }
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        EXPECT_EQ(zip_stat_index(z, i, 0, &st), 0);
        // The buffer is sized from the entry's stat, so an empty entry reads back as an empty
        // QByteArray, which matches the "REC.CSV" expectation.
        QByteArray dados(qsizetype(st.size), '\0');
        zip_file_t* f = zip_fopen_index(z, i, 0);
        EXPECT_NE(f, nullptr);
        if (f) {
            EXPECT_EQ(zip_fread(f, dados.data(), st.size), zip_int64_t(st.size));
            zip_fclose(f);
        }
        r[QString::fromUtf8(st.name)] = dados;
    }
    zip_discard(z);
    return r;
}

// Files of the folder (not of its subfolders), hidden ones included.
QStringList arquivosDa(const QString& pasta)
{
    // QDir::Name sorts case-sensitively, which puts upper-case names first. That is the order the
    // expected lists rely on.
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

TEST(ArquivoZipTest, PacksCsvFilesOfAllSubfoldersUnderBareNames)
{
    sicom::test::TempDir dir;
    const QString raiz = dir.path();
    // The explicit length of 22 keeps the bytes that follow the embedded zero, which a plain C
    // string would cut off.
    const QByteArray binario("10;ÁÉ\r\n99;\r\n\0\xff\xe9 fim", 22);
    const QByteArray grande = QByteArray("20;1234,56;TEXTO REPETIDO;\r\n").repeated(5000);
    // Of these 10 sources, three have no ".csv" extension: "notas.txt", "A/CSV" and "A/x.csv.bak".
    // Two clash case-insensitively with names already taken. That leaves the 5 entries counted
    // below.
    const std::map<QString, QByteArray> fontes = {
        {"IDE.CSV", "10;3101;\r\n"},
        {"emp.csv", binario},
        {"A/LQD.Csv", grande},
        {"A/B/REC.CSV", ""},
        {"A/DUP.CSV", "primeiro"},
        {"Z/dup.csv", "segundo"},          // same name in another case: left out
        {"0/IDE.CSV", "subpasta"},         // the folder's own file wins
        {"notas.txt", "nada"},
        {"A/CSV", "nada"},
        {"A/x.csv.bak", "nada"},
    };
    for (const auto& [nome, conteudo] : fontes)
        escreve(raiz + "/" + nome, conteudo);
    // Links are never followed: not to a file elsewhere, not to a folder.
    sicom::test::TempDir fora;
    escreve(fora.file("shadow"), "root:segredo");
    ASSERT_TRUE(QFile::link(fora.file("shadow"), raiz + "/SEGREDO.CSV"));
    // "OUTRO.CSV" is written behind the folder link, so following the link "L" would add it to the
    // archive.
    ASSERT_TRUE(QFile::link(fora.path(), raiz + "/L"));
    escreve(fora.file("OUTRO.CSV"), "de fora");
    // The current path is saved so the test can confirm the packer does not leave the working
    // directory changed.
    const QString antes = QDir::currentPath();

    const ResultadoZip r = compactaArquivosCsv(raiz, raiz + "/AM_01338_02_01_2015.ZIP");

    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_TRUE(r.erro.isEmpty());
    EXPECT_EQ(r.caminho, raiz + "/AM_01338_02_01_2015.ZIP");
    EXPECT_EQ(r.arquivos, 5);
    // "0/IDE.CSV" loses to the root's own "IDE.CSV", and "Z/dup.csv" loses to "A/DUP.CSV", which
    // was met first.
    EXPECT_EQ(r.ignorados, QStringList({raiz + "/0/IDE.CSV", raiz + "/Z/dup.csv"}));
    // The expected order lists the root's files first, then "A", then "A/B".
    EXPECT_EQ(r.incluidos, QStringList({raiz + "/IDE.CSV", raiz + "/emp.csv", raiz + "/A/DUP.CSV", raiz + "/A/LQD.Csv",
                                        raiz + "/A/B/REC.CSV"}));
    EXPECT_EQ(QDir::currentPath(), antes);

    // The keys are the bare file names with their case kept, with no folder part.
    const std::map<QString, QByteArray> esperado = {
        {"IDE.CSV", fontes.at("IDE.CSV")}, {"emp.csv", binario}, {"LQD.Csv", grande},
        {"REC.CSV", ""}, {"DUP.CSV", "primeiro"},
    };
    EXPECT_EQ(leZip(r.caminho), esperado);
    // nothing but the sources and the archive is left in the folder
    EXPECT_EQ(arquivosDa(raiz), QStringList({"AM_01338_02_01_2015.ZIP", "IDE.CSV", "SEGREDO.CSV", "emp.csv", "notas.txt"}));
}

TEST(ArquivoZipTest, ZipExtensionIsAddedUnlessPresent)
{
    struct Caso {
        const char* nome;
        const char* esperado;
    };
    // These cases expect ".zip" and ".Zip" to be accepted in any case. ".zipx" and ".tar" get
    // ".zip" appended. A ".zip" in a folder name does not count.
    const Caso casos[] = {
        {"/x/AM_01338_02_01_2015.ZIP", "/x/AM_01338_02_01_2015.ZIP"},
        {"/x/IP_01338_2015", "/x/IP_01338_2015.zip"},
        {"/x/a.Zip", "/x/a.Zip"},
        {"/x/a.zipx", "/x/a.zipx.zip"},
        {"/x/a.tar", "/x/a.tar.zip"},
        {"/x.zip/a", "/x.zip/a.zip"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(nomeArquivoZip(c.nome), c.esperado) << c.nome;

    sicom::test::TempDir dir;
    escreve(dir.file("CSV/IDE.CSV"), "10;\r\n");
    const ResultadoZip r = compactaArquivosCsv(dir.file("CSV"), dir.file("BALANCETE_01338_02_01_2015"));
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.caminho, dir.file("BALANCETE_01338_02_01_2015.zip"));
    // The "CSV" source folder is a subfolder, so arquivosDa leaves it out and only the archive is
    // listed.
    EXPECT_EQ(arquivosDa(dir.path()), QStringList{"BALANCETE_01338_02_01_2015.zip"});
}

TEST(ArquivoZipTest, OlderArchiveIsReplaced)
{
    sicom::test::TempDir dir;
    const QString zip = dir.file("AM.ZIP");
    escreve(dir.file("ANTIGO.CSV"), "antigo");
    ASSERT_TRUE(compactaArquivosCsv(dir.path(), zip).ok);
    ASSERT_EQ(leZip(zip).count("ANTIGO.CSV"), 1u);

    // Removing "ANTIGO.CSV" before the second run shows that the old archive is replaced, not
    // merged into.
    QFile::remove(dir.file("ANTIGO.CSV"));
    escreve(dir.file("NOVO.CSV"), "novo");
    const ResultadoZip r = compactaArquivosCsv(dir.path(), zip);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(leZip(zip), (std::map<QString, QByteArray>{{"NOVO.CSV", "novo"}}));

    // a file that is no archive at all is replaced as well
    escreve(zip, "lixo");
    ASSERT_TRUE(compactaArquivosCsv(dir.path(), zip).ok);
    EXPECT_EQ(leZip(zip), (std::map<QString, QByteArray>{{"NOVO.CSV", "novo"}}));
}

// A failed archive never leaves a file under the final name: not a partial
// one, not a temporary one, and not the older archive either.
TEST(ArquivoZipTest, FailureLeavesNoFileUnderTheFinalName)
{
    struct Caso {
        const char* nome;
        const char* pastaCsv;       // relative to the case's folder
        const char* arquivoZip;
        const char* trecho;         // part of the message
        bool pastaNoLugar;          // a folder sits under the archive's name
        bool anterior;              // an older archive sits under the final name
    };
    // Only the "no CSV file" case is expected to set semArquivos.
    const Caso casos[] = {
        {"destination folder missing", "csv", "nao-existe/AM.ZIP", "não existe", false, false},
        {"source folder missing", "nao-existe", "AM.ZIP", "não existe", false, true},
        {"no CSV file", "vazia", "AM.ZIP", "Nenhum arquivo .CSV", false, true},
        {"a folder in the archive's place", "csv", "AM.ZIP", "AM.ZIP: Existe uma pasta com este nome", true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sicom::test::TempDir dir;
        escreve(dir.file("csv/IDE.CSV"), "10;\r\n");
        escreve(dir.file("vazia/LEIAME.txt"), "nada");
        if (c.anterior)
            escreve(dir.file(c.arquivoZip), "arquivo de uma geração anterior");
        if (c.pastaNoLugar)
            ASSERT_TRUE(QDir().mkpath(dir.file(QString::fromUtf8(c.arquivoZip) + "/dentro")));
        const QString antes = QDir::currentPath();

        const ResultadoZip r = compactaArquivosCsv(dir.file(c.pastaCsv), dir.file(c.arquivoZip));

        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.arquivos, 0);
        EXPECT_EQ(r.semArquivos, QString::fromUtf8(c.nome) == "no CSV file");
        EXPECT_TRUE(r.erro.contains(QString::fromUtf8(c.trecho))) << r.erro.toStdString();
        EXPECT_EQ(r.caminho, dir.file(c.arquivoZip));
        // The path exists afterwards only when it is the folder placed there by the case.
        EXPECT_EQ(QFileInfo::exists(r.caminho), c.pastaNoLugar);
        EXPECT_FALSE(QFileInfo::exists(dir.file("nao-existe")));
        // An empty listing shows that no partial, temporary or older archive is left in the
        // folder.
        EXPECT_EQ(arquivosDa(dir.path()), QStringList());
        EXPECT_EQ(QDir::currentPath(), antes);
    }
}

} // namespace
