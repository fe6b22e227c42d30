#include "TestEnvironment.h"

#include <gmock/gmock.h>

#include <QApplication>

#include <memory>

// Every test program starts here: windows are drawn offscreen, and the whole run sees an
// isolated home and data root, so that no test touches the developer's own files.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleMock(&argc, argv);
    const auto environment = std::make_unique<vyxtest::TestEnvironment>();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VyxTest"));
    return RUN_ALL_TESTS();
}
