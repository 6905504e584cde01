/*
 * Manages one output folder for a run: it locks the folder, stages new files in a hidden temporary
 * subfolder, moves them into place and records in a manifest which remittance each published file
 * belongs to. The order is trava, criaPreparo, writing each file at caminhoPreparo, then publica;
 * pertence and limpaManifesto read and prune the manifest. Names are appended to pasta_ with no
 * separator, so the folder text must end with one.
 */
#include "engine/pasta_remessa.h"

#include "data/plataforma.h"
#include "engine/arquivo_zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace sicom {

namespace {

const QString kPrefixoPreparo = QStringLiteral(".sicomgen-preparo-");

} // namespace

PastaRemessa::PastaRemessa(const QString& pasta) : pasta_(pasta), trava_(pasta) {}

PastaRemessa::~PastaRemessa() = default;

bool PastaRemessa::trava(QString* quem)
{
    return trava_.trava(quem);
}

void PastaRemessa::criaPreparo()
{
    const QDir dir(pasta_);
    // Staging folders left by earlier runs are removed first; the Hidden flag is needed because
    // the leading dot hides them on Unix-like systems.
    for (const QString& nome : dir.entryList({kPrefixoPreparo + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks))
        QDir(dir.filePath(nome)).removeRecursively();
    // QTemporaryDir fills XXXXXX with a unique suffix and by default deletes the folder, with
    // anything unpublished, when preparo_ is destroyed.
    preparo_ = std::make_unique<QTemporaryDir>(pasta_ + kPrefixoPreparo + QStringLiteral("XXXXXX"));
    if (!preparo_->isValid())
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta de preparo em %1: %2")
                                     .arg(pasta_, plataforma::motivoFalhaGravacao(pasta_, preparo_->errorString()))
                                     .toStdString());
}

QString PastaRemessa::caminhoPreparo(const QString& nome) const
{
    if (!preparo_)
        throw std::logic_error("the staging folder was not created");
    return preparo_->filePath(nome);
}

QHash<QString, QString> PastaRemessa::leManifesto() const
{
    QHash<QString, QString> m;
    QString motivo;
    std::FILE* f = plataforma::abreArquivoRegular(pasta_ + kManifestoRemessa, &motivo);
    if (!f)
        return m;
    QFile arquivo;
    if (arquivo.open(f, QIODevice::ReadOnly)) {
        // A few lines of "NAME.CSV;remittance"; anything larger is no manifest of ours.
        const QByteArray dados = arquivo.read(1 << 20);
        // Names are upper-cased so lookups ignore case; a line without ';' or starting with it is
        // skipped, trimming drops a trailing carriage return, and a later line for a name replaces
        // an earlier one.
        for (const QByteArray& linha : dados.split('\n')) {
            const qsizetype i = linha.indexOf(';');
            if (i > 0)
                m.insert(QString::fromUtf8(linha.left(i)).toUpper(), QString::fromUtf8(linha.mid(i + 1)).trimmed());
        }
        arquivo.close();
    }
    std::fclose(f);
    return m;
}

void PastaRemessa::gravaManifesto(const QHash<QString, QString>& m) const
{
    QStringList nomes = m.keys();
    std::sort(nomes.begin(), nomes.end());
    QByteArray dados;
    for (const QString& n : nomes)
        dados += n.toUtf8() + ';' + m.value(n).toUtf8() + '\n';
    const QString caminho = pasta_ + kManifestoRemessa;
    QSaveFile f(caminho);
    // QSaveFile replaces the manifest only on commit, so a failed write leaves the previous one in
    // place.
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size() || !f.commit())
        throw std::runtime_error(QStringLiteral("Erro ao gravar o arquivo %1: %2")
                                     .arg(caminho, plataforma::motivoFalhaGravacao(caminho, f.errorString()))
                                     .toStdString());
}

void PastaRemessa::publica(const QStringList& nomes, const QString& remessa)
{
    QHash<QString, QString> m = leManifesto();
    // The manifest first forgets the older files, so that a failure half
    // way never leaves a file under another remittance's name.
    for (const QString& nome : nomes)
        m.remove(nome.toUpper());
    gravaManifesto(m);
    for (const QString& nome : nomes) {
        const QString destino = pasta_ + nome;
        std::error_code ec;
        std::filesystem::rename(caminhoNativo(caminhoPreparo(nome)), caminhoNativo(destino), ec);
        if (ec)
            throw std::runtime_error(QStringLiteral("Erro ao gravar o arquivo %1: %2")
                                         .arg(destino, plataforma::motivoFalhaGravacao(destino, plataforma::textoErroSistema(ec.value())))
                                         .toStdString());
        // A name enters the manifest only after its rename succeeds, so files moved before a
        // failure stay unrecorded.
        m.insert(nome.toUpper(), remessa);
    }
    gravaManifesto(m);
}

bool PastaRemessa::pertence(const QString& nome, const QString& remessa) const
{
    const QFileInfo fi(pasta_ + nome);
    // A symbolic link or anything but a regular file never counts as the remittance's, whatever
    // the manifest says.
    if (fi.isSymLink() || !fi.isFile())
        return false;
    return leManifesto().value(nome.toUpper()) == remessa;
}

void PastaRemessa::limpaManifesto()
{
    QHash<QString, QString> m = leManifesto();
    const qsizetype antes = m.size();
    // Entries whose file is gone or is now a symbolic link are dropped; the manifest is rewritten
    // only when one was removed.
    m.removeIf([this](const QHash<QString, QString>::iterator it) {
        const QFileInfo fi(pasta_ + it.key());
        return fi.isSymLink() || !fi.isFile();
    });
    if (m.size() != antes)
        gravaManifesto(m);
}

} // namespace sicom
