/*
 * Builds the per-screen help window and the "Sobre" box. Help pages are HTML files in the Qt
 * resources, chosen by a screen's object name, with the main window's page as the fallback. One
 * help dialog is reused across calls through a QPointer, which turns null once the dialog is
 * closed and destroyed. The "Sobre" text gathers the program's version, the Qt runtime version,
 * the server version read with a short query, and the configuration folder.
 */
#include "app/ajuda.h"

#include "app/utilitarios.h"
#include "data/basedados.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace sicom {

namespace {

// Returns an empty string when the resource cannot be opened, so a missing page and an empty one
// look the same to textoAjuda.
QString leRecurso(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Null before the first call and again after the dialog is closed: WA_DeleteOnClose destroys it
// and QPointer clears itself, so mostraAjuda then builds a new one.
QPointer<QDialog> janelaAjuda;

// The version of the server the program is connected to; without a
// connection, nothing.
QString versaoFirebird(TDM& dm)
{
    if (!dm.conectado())
        return {};
    // Any failure of the query is swallowed so that "Sobre" still opens; the empty result makes
    // textoSobre show the no-connection text instead.
    try {
        db::Transaction tx = dm.Conexao().begin(true);
        db::ResultSet rs = tx.query(QStringLiteral("select rdb$get_context('SYSTEM', 'ENGINE_VERSION') from rdb$database"));
        if (rs.next())
            return rs[0].toText().trimmed();
    } catch (const std::exception&) {
    }
    return {};
}

} // namespace

QString textoAjuda(const QString& tela)
{
    // For tela "TFRM_GERA_TXT" this reads ":/ajuda/TFRM_GERA_TXT.html".
    const QString texto = leRecurso(QStringLiteral(":/ajuda/%1.html").arg(tela));
    // If the main window's page is missing too, the result is empty and the browser shows nothing.
    return texto.isEmpty() ? leRecurso(QStringLiteral(":/ajuda/TFRM_PRINCIPAL.html")) : texto;
}

QDialog* mostraAjuda(QWidget* pai, const QString& tela)
{
    if (!janelaAjuda) {
        // Parented to the caller's top-level window, so it stays over that window and is destroyed
        // with it; without pai it is a window of its own.
        janelaAjuda = new QDialog(pai ? pai->window() : nullptr);
        janelaAjuda->setObjectName(QStringLiteral("TFrmAjuda"));
        janelaAjuda->setAttribute(Qt::WA_DeleteOnClose);
        janelaAjuda->setWindowTitle(QStringLiteral("Ajuda"));
        auto* texto = new QTextBrowser(janelaAjuda);
        texto->setObjectName(QStringLiteral("TextoAjuda"));
        texto->setOpenExternalLinks(true);
        auto* botoes = new QDialogButtonBox(QDialogButtonBox::Close, janelaAjuda);
        // The Close button closes the dialog, which deletes it, so the next call rebuilds it.
        QObject::connect(botoes, &QDialogButtonBox::rejected, janelaAjuda, &QDialog::close);
        auto* l = new QVBoxLayout(janelaAjuda);
        l->addWidget(texto, 1);
        l->addWidget(botoes);
        LembraTamanho(janelaAjuda, QSize(560, 420));
    }
    // Found through the object name set above. Each call replaces the text, so a window that is
    // already open switches to the new screen's page.
    janelaAjuda->findChild<QTextBrowser*>(QStringLiteral("TextoAjuda"))->setHtml(textoAjuda(tela));
    // Records on the window which screen's page it now holds.
    janelaAjuda->setProperty("tela", tela);
    // show, raise and activateWindow together bring an already open window, possibly behind
    // others, to the front.
    janelaAjuda->show();
    janelaAjuda->raise();
    janelaAjuda->activateWindow();
    return janelaAjuda;
}

QString textoSobre(TDM& dm)
{
    QString firebird = versaoFirebird(dm);
    if (firebird.isEmpty())
        firebird = QStringLiteral("sem conexão com a base de dados");
    QStringList linhas;
    linhas << QStringLiteral("SICOM-MG - Gerador de Arquivos CSV (Layout 4.1)")
           << QStringLiteral("Versão: ") + VersaoPrograma()
           << QStringLiteral("Qt: ") + QString::fromLatin1(qVersion())
           << QStringLiteral("Firebird: ") + firebird
           << QStringLiteral("Pasta de configuração: ") + QDir::toNativeSeparators(dm.context().programDir);
    return linhas.join(QLatin1Char('\n'));
}

QDialog* mostraSobre(QWidget* pai, TDM& dm)
{
    // A new dialog on each call, deleted when it is closed.
    auto* d = new QDialog(pai);
    d->setObjectName(QStringLiteral("TFrmSobre"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(QStringLiteral("Sobre"));
    auto* texto = new QLabel(textoSobre(dm), d);
    texto->setObjectName(QStringLiteral("LbSobre"));
    texto->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texto->setWordWrap(true);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok, d);
    QObject::connect(botoes, &QDialogButtonBox::accepted, d, &QDialog::accept);
    auto* l = new QVBoxLayout(d);
    l->addWidget(texto);
    l->addWidget(botoes);
    // open() returns at once, so the caller receives the dialog while it is still showing.
    d->open();
    return d;
}

} // namespace sicom
