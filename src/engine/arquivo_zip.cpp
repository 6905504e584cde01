/*
 * Builds the zip archive of a run. compactaArquivosCsv walks the folder tree for CSV files, keeps
 * the first file of each bare name (compared without regard to case) and hands the rest to
 * compactaArquivos. compactaArquivos reserves a temporary name beside the target, has libzip write
 * every file into it deflated, and renames it onto the final name only after zip_close succeeds.
 * Every failure goes through falhaZip, which also deletes an older archive under the final name,
 * so a file under that name is always a complete archive from this run.
 */
#include "engine/arquivo_zip.h"

#include "data/plataforma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace sicom {

namespace {

// Deflate level handed to zip_set_file_compression for every entry.
constexpr zip_uint32_t kNivelCompressao = 6;

bool ehCsv(const QString& nome)
{
    return nome.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
}

// Compares UTF-16 code units, so the order does not depend on the locale or on QDir's platform
// sorting; "B.csv" comes before "a.csv" because 0x42 < 0x61.
QStringList ordenados(QStringList nomes)
{
    std::sort(nomes.begin(), nomes.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    return nomes;
}

// The CSV files of the folder by name, then those of each subfolder by name.
void listaCsv(const QString& pasta, QStringList& arquivos)
{
    // Files are listed before the recursion, so a folder's own CSV files come ahead of its
    // subfolders'. That is what lets the first-wins name check in compactaArquivosCsv favour them.
    // Hidden entries are included; NoSymLinks keeps links out of both passes.
    const QDir dir(pasta);
    for (const QString& nome : ordenados(dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::NoSort)))
        if (ehCsv(nome))
            arquivos.append(dir.filePath(nome));
    const auto filtroPastas = QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks;
    for (const QString& nome : ordenados(dir.entryList(filtroPastas, QDir::NoSort)))
        listaCsv(dir.filePath(nome), arquivos);
}

// A path as libzip opens it (UTF-8 on Windows, the file-system encoding elsewhere).
QByteArray caminhoZip(const QString& caminho)
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(caminho).toUtf8();
#else
    return QFile::encodeName(caminho);
#endif
}

// Text for a libzip error code, used after zip_open fails, when no zip_t exists to ask; the local
// zip_error_t is initialised and finalised here.
QString mensagemLibzip(int codigo)
{
    zip_error_t erro;
    zip_error_init_with_code(&erro, codigo);
    const QString texto = QString::fromLocal8Bit(zip_error_strerror(&erro));
    zip_error_fini(&erro);
    return texto;
}

// The last error recorded on an open archive handle.
QString mensagemLibzip(zip_t* zip)
{
    return QString::fromLocal8Bit(zip_strerror(zip));
}

// The system's reason when libzip failed on a system call, else its own text.
QString motivoLibzip(zip_t* zip)
{
    zip_error_t* erro = zip_get_error(zip);
    if (zip_error_system_type(erro) == ZIP_ET_SYS)
        return plataforma::textoErroSistema(zip_error_code_system(erro));
    return mensagemLibzip(zip);
}

// A failed archive: the result says why and nothing is left under the
// final name, not even an older archive.
ResultadoZip falhaZip(ResultadoZip& r, const QString& mensagem)
{
    // arquivos is zeroed so that a failed result never reports stored files.
    r.ok = false;
    r.arquivos = 0;
    r.erro = mensagem;
    const QFileInfo antigo(r.caminho);
    // Also removes a symbolic link, even a dangling one, under the final name, but never a
    // directory. A failed removal is appended to the message instead of replacing the first error.
    if ((antigo.exists() || antigo.isSymLink()) && !antigo.isDir() && !QFile::remove(r.caminho))
        r.erro += QStringLiteral(" O arquivo compactado anterior não pôde ser apagado: %1").arg(r.caminho);
    return r;
}

} // namespace

std::filesystem::path caminhoNativo(const QString& caminho)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(QDir::toNativeSeparators(caminho).toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(caminho).toStdString());
#endif
}

QString nomeArquivoZip(const QString& nome)
{
    if (nome.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
        return nome;
    return nome + QStringLiteral(".zip");
}

ResultadoZip compactaArquivosCsv(const QString& pasta, const QString& arquivoZip)
{
    ResultadoZip r;
    // Resolved against the working folder once, so that messages and falhaZip's removal use the
    // same absolute path that compactaArquivos computes.
    r.caminho = QFileInfo(nomeArquivoZip(arquivoZip)).absoluteFilePath();

    auto falha = [&r](const QString& mensagem) { return falhaZip(r, mensagem); };

    // Even this early failure goes through falhaZip and removes an older archive.
    if (!QFileInfo(pasta).isDir())
        return falha(QStringLiteral("A pasta dos arquivos a compactar não existe: %1").arg(pasta));

    QStringList encontrados;
    listaCsv(pasta, encontrados);
    QStringList aGravar;
    QSet<QString> nomes;
    for (const QString& caminho : encontrados) {
        // The key is the case-folded bare name. "x/REC.csv" and then "x/sub/rec.CSV" both give
        // "rec.csv", so the second goes to ignorados.
        const QString chave = QFileInfo(caminho).fileName().toCaseFolded();
        if (nomes.contains(chave)) {
            r.ignorados.append(caminho);
            continue;
        }
        nomes.insert(chave);
        aGravar.append(caminho);
    }
    if (aGravar.isEmpty()) {
        r.semArquivos = true;
        return falha(QStringLiteral("Nenhum arquivo .CSV encontrado em %1").arg(pasta));
    }
    // compactaArquivos builds a fresh result, so the skipped files are copied onto it.
    ResultadoZip z = compactaArquivos(aGravar, arquivoZip);
    z.ignorados = r.ignorados;
    return z;
}

ResultadoZip compactaArquivos(const QStringList& aGravar, const QString& arquivoZip)
{
    ResultadoZip r;
    r.caminho = QFileInfo(nomeArquivoZip(arquivoZip)).absoluteFilePath();

    auto falha = [&r](const QString& mensagem) { return falhaZip(r, mensagem); };
    // Only reached when the function is called directly with an empty list; with no source folder
    // to name, the message names the archive's folder.
    if (aGravar.isEmpty()) {
        r.semArquivos = true;
        return falha(QStringLiteral("Nenhum arquivo .CSV a compactar em %1").arg(QFileInfo(r.caminho).absolutePath()));
    }

    const QFileInfo destino(r.caminho);
    if (!destino.absoluteDir().exists())
        return falha(QStringLiteral("A pasta do arquivo compactado não existe: %1").arg(destino.absolutePath()));

    // A free name beside the final one; libzip creates it only when closing.
    QString temporario;
    {
        // A hidden name, "<folder>/.<name>.XXXXXX", in the target's own folder so the later rename
        // stays on one file system. The file is deleted when reserva leaves this block, which
        // leaves only the name free.
        QTemporaryFile reserva(destino.absolutePath() + QStringLiteral("/.") + destino.fileName() + QStringLiteral(".XXXXXX"));
        if (!reserva.open())
            return falha(QStringLiteral("Não foi possível criar o arquivo compactado %1: %2")
                             .arg(r.caminho, plataforma::motivoFalhaGravacao(r.caminho, reserva.errorString())));
        temporario = reserva.fileName();
    }

    int codigo = 0;
    // ZIP_EXCL makes zip_open fail if something took the freed name in the meantime.
    zip_t* zip = zip_open(caminhoZip(temporario).constData(), ZIP_CREATE | ZIP_EXCL, &codigo);
    if (!zip)
        return falha(QStringLiteral("Não foi possível criar o arquivo compactado %1: %2").arg(r.caminho, mensagemLibzip(codigo)));

    // For failures after zip_open: zip_discard drops the archive without writing it, and any
    // temporary file is removed before falhaZip.
    auto abandona = [&](const QString& mensagem) {
        zip_discard(zip);
        QFile::remove(temporario);
        return falha(mensagem);
    };

    for (const QString& caminho : aGravar) {
        // Opened here, never through a link that replaced the file since it was listed.
        QString motivo;
        std::FILE* f = plataforma::abreArquivoRegular(caminho, &motivo);
        if (!f)
            return abandona(QStringLiteral("Não foi possível ler %1: %2").arg(caminho, motivo));
        // Length -1 reads to the end of the file. Once the source exists, libzip owns f; until
        // then it is closed here.
        zip_source_t* fonte = zip_source_filep(zip, f, 0, -1);
        if (!fonte) {
            std::fclose(f);
            return abandona(QStringLiteral("Não foi possível ler %1: %2").arg(caminho, mensagemLibzip(zip)));
        }
        const QByteArray nome = QFileInfo(caminho).fileName().toUtf8();
        const zip_int64_t indice = zip_file_add(zip, nome.constData(), fonte, ZIP_FL_ENC_UTF_8);
        // A source that zip_file_add did not take is still the caller's, so it is freed here,
        // which also closes f.
        if (indice < 0) {
            zip_source_free(fonte);
            return abandona(QStringLiteral("Não foi possível incluir %1 no arquivo compactado: %2").arg(caminho, mensagemLibzip(zip)));
        }
        // Deflate at level 6: a third of the time of level 9 for an archive a
        // few percent larger.
        if (zip_set_file_compression(zip, zip_uint64_t(indice), ZIP_CM_DEFLATE, kNivelCompressao) < 0)
            return abandona(QStringLiteral("Não foi possível incluir %1 no arquivo compactado: %2").arg(caminho, mensagemLibzip(zip)));
    }

    // The files are read and the archive written only now. After a failure the handle stays open,
    // so motivoLibzip can read its error and abandona can discard it.
    if (zip_close(zip) < 0)
        return abandona(QStringLiteral("Não foi possível gravar o arquivo compactado %1: %2")
                            .arg(r.caminho, plataforma::motivoFalhaGravacao(r.caminho, motivoLibzip(zip))));

    std::error_code ec;
    // Replaces an older archive of the same name.
    std::filesystem::rename(caminhoNativo(temporario), caminhoNativo(r.caminho), ec);
    if (ec) {
        QFile::remove(temporario);
        return falha(QStringLiteral("Não foi possível gravar o arquivo compactado %1: %2")
                         .arg(r.caminho, plataforma::motivoFalhaGravacao(r.caminho, plataforma::textoErroSistema(ec.value()))));
    }

    // Counts and lists exactly the files handed in, in their order.
    r.ok = true;
    r.arquivos = int(aGravar.size());
    r.incluidos = aGravar;
    return r;
}

} // namespace sicom
