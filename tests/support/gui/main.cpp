// The main of the screen tests: the application object first, offscreen
// unless a platform is chosen, then the tests.

#include "app/aplicacao.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray pasta = QByteArray("/tmp/sicom-runtime-") + QByteArray::number(qint64(getuid()));
        ::mkdir(pasta.constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", pasta);
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    sicom::preparaAplicacao();
    return RUN_ALL_TESTS();
}
