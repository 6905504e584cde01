#pragma once
// The zip archive of a generation run: the remittance files (".CSV") of the
// kind's folder and of its subfolders, packed flat into one plain zip file.

#include <QString>
#include <QStringList>

#include <filesystem>

namespace sicom {

struct ResultadoZip {
    bool ok = false;
    QString caminho;          // the archive's absolute path, ".zip" rule applied (also on failure)
    int arquivos = 0;         // files stored
    QStringList incluidos;    // the files stored, as found in the folder
    QStringList ignorados;    // files left out because an earlier one had the same name
    bool semArquivos = false; // failed because the folder holds no CSV file
    QString erro;             // why it failed, in Portuguese (path and the system's reason); empty when ok
};

// The archive name: `nome` with ".zip" appended unless its extension already
// is ".zip" in any case ("AM_01338_02_01_2015.ZIP" stays as it is).
QString nomeArquivoZip(const QString& nome);

// A path as the operating system takes it (for std::filesystem renames).
std::filesystem::path caminhoNativo(const QString& caminho);

// Packs every file of `pasta` and of its subfolders, at any depth, whose name
// ends in ".CSV" (any case) into the archive `arquivoZip` (see nomeArquivoZip;
// a relative name is taken from the working folder, which is never changed).
//
// - Each file is stored under its bare name, without folders, deflated. The
//   folders are walked in a fixed order: a folder's own files by name, then
//   its subfolders by name, each in the same way. When a name (compared
//   without regard to case, as the court's systems run on Windows) was
//   already stored, the later file is left out and listed in `ignorados`, so
//   the folder's own files win over those of its subfolders. Only regular
//   files are taken: a symbolic link (to a CSV or to anything else) is never
//   followed, and subfolders that are symbolic links are not entered.
// - The archive is written under a temporary name in the same folder and
//   renamed onto the final name only once complete; an older archive of that
//   name is replaced.
// - On any failure no file is left under the final name: an older archive is
//   removed as well, so that a file under that name always is this run's
//   archive (the run decides whether to delete the CSV files by its presence).
// - A folder without any CSV file is a failure ("Nenhum arquivo .CSV ..."):
//   no empty archive is made, since it would be a remittance with nothing in it.
ResultadoZip compactaArquivosCsv(const QString& pasta, const QString& arquivoZip);

// Packs exactly the files listed, in that order, each under its bare name,
// with the same rules as above (regular files only, temporary name, nothing
// left under the final name on failure). The caller sees to distinct names.
ResultadoZip compactaArquivos(const QStringList& arquivos, const QString& arquivoZip);

} // namespace sicom
