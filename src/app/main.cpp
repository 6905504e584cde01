// sicomgen-gui: the desktop program of the SICOM-MG remittance generator.

#include "app/aplicacao.h"
#include "app/principal.h"
#include "app/report/configuracao_app.h"
#include "data/basedados.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sicomgen-gui"));
    QApplication::setApplicationVersion(QStringLiteral(SICOM_VERSION));
    sicom::preparaAplicacao();

    const sicom::config::ConfigContext ctx = sicom::contextoDosArgumentos(QApplication::arguments());
    sicom::config::setDefaultContext(ctx);

    sicom::TDM dm(ctx);
    sicom::TFRM_PRINCIPAL janela(dm, sicom::ConfiguracaoApp::load(ctx));
    janela.showMaximized();
    return app.exec();
}
