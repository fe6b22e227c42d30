#include "TestEnvironment.h"

#include <gmock/gmock.h>

#include <Windows.h>

#include <QApplication>

#include <memory>

// Every test program starts here: windows are drawn offscreen, and the whole run sees an
// isolated home and data root, so that no test touches the developer's own files; windows
// keep within the screen as the program keeps them.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleMock(&argc, argv);
    const auto environment = std::make_unique<vyxtest::TestEnvironment>();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VyxTest"));
    // As the program: no window opens larger than the screen.
    platform::ui::KeepWindowsOnScreen(app);
    return RUN_ALL_TESTS();
}
