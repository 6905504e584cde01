// sicomgen-gui: the desktop program of the SICOM-MG remittance generator.

#include "app/aplicacao.h"
#include "app/principal.h"
#include "app/report/configuracao_app.h"
#include "data/basedados.h"
#include "data/plataforma.h"

#include <QApplication>

#include <mutex>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sicomgen-gui"));
    QApplication::setApplicationVersion(QStringLiteral(SICOM_VERSION));
    sicom::preparaAplicacao();
    // A logout (SIGTERM or SIGHUP) or Ctrl-C ends the program cleanly: the
    // event loops end, and the windows going away cancel a run and close the
    // database. Should anything hold the program (a query inside the database
    // engine, a modal box), it ends all the same within two seconds, with the
    // database closed first.
    sicom::plataforma::aoSinalDeTermino([] {
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        static std::once_flag uma;
        std::call_once(uma, [] { sicom::plataforma::encerraEm(1500, 0); });
    });

    const sicom::config::ConfigContext ctx = sicom::contextoDosArgumentos(QApplication::arguments());
    sicom::config::setDefaultContext(ctx);

    sicom::TDM dm(ctx);
    sicom::TFRM_PRINCIPAL janela(dm, sicom::ConfiguracaoApp::load(ctx));
    janela.showMaximized();
    return app.exec();
}
