#pragma once
// The kind's output folder during a generation run. Two runs into one folder
// (two installations sharing an output folder, or the desktop and the command
// line) would pack each other's files, and a cancelled run would leave files
// that a later run packs as its own. So the folder is locked for the run, the
// files are written into a private staging folder inside it and moved into
// place only when the run completes, and a manifest in the folder names the
// remittance each CSV belongs to.

#include "engine/trava_geracao.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

namespace sicom {

// Name of the manifest in the kind's folder.
inline const QString kManifestoRemessa = QStringLiteral(".sicomgen-remessa");

class PastaRemessa {
public:
    // `pasta`: the kind's folder, ending with "/".
    explicit PastaRemessa(const QString& pasta);
    // Removes the staging folder with whatever it still holds.
    ~PastaRemessa();

    // Takes the folder's lock for the run; false, with `quem` as
    // "<user>@<host>", when another run holds it.
    bool trava(QString* quem);

    // Creates the staging folder, first removing those left by runs that
    // died (the lock says no other run is alive). Raises std::runtime_error.
    void criaPreparo();
    // Where the run writes the file `nome` ("EMP.CSV").
    QString caminhoPreparo(const QString& nome) const;

    // Moves the staged files `nomes` into the folder, replacing older ones,
    // and records them in the manifest as files of `remessa`. Raises
    // std::runtime_error naming the file and the reason.
    void publica(const QStringList& nomes, const QString& remessa);

    // Whether the folder's `nome` is a regular file (never a link) that the
    // manifest says belongs to `remessa`.
    bool pertence(const QString& nome, const QString& remessa) const;

    // Drops from the manifest the files that are no longer in the folder.
    void limpaManifesto();

    QString pasta() const { return pasta_; }

private:
    QHash<QString, QString> leManifesto() const;
    void gravaManifesto(const QHash<QString, QString>& m) const;

    QString pasta_;
    TravaGeracao trava_;
    std::unique_ptr<QTemporaryDir> preparo_;
};

} // namespace sicom
