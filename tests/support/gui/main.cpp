// The main of the screen tests: the application object first, offscreen
// unless a platform is chosen, then the tests.

#include "app/aplicacao.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test starts with no preferences of the user: they live in a folder of
// its own, gone at the end of the test.
class PreferenciasPorTeste : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        pasta_ = std::make_unique<QTemporaryDir>();
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, pasta_->path());
    }
    void OnTestEnd(const ::testing::TestInfo&) override { pasta_.reset(); }
    std::unique_ptr<QTemporaryDir> pasta_;
};

} // namespace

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
    ::testing::UnitTest::GetInstance()->listeners().Append(new PreferenciasPorTeste);
    QApplication app(argc, argv);
    sicom::preparaAplicacao();
    return RUN_ALL_TESTS();
}
