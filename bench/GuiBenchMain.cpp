// The main of the benchmarks that need widgets or painting: a QApplication on the offscreen
// platform, so that they run without a display. A benchmark never waits on a dialog: a message
// box, input box or file chooser that the benchmark does not answer itself ends it with the
// dialog's text, and so does a window of the program that stays modal for half a minute.
#include "support/Dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The texts a modal window shows: its title and its labels.
QString shownTexts(const QWidget &window)
{
    QStringList texts{window.windowTitle()};
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        if (label->isVisible() && !label->text().isEmpty())
            texts << label->text();
    }
    return texts.join(QStringLiteral(" | "));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::RestoreDialogs();

    // A modal window's own event loop runs this timer: the same window for 30 checks in a row
    // is one nobody answers.
    constexpr int ModalChecks = 30;
    QPointer<QWidget> modal;
    int checks = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget *now = QApplication::activeModalWidget();
        checks = now && now == modal ? checks + 1 : 0;
        modal = now;
        if (checks >= ModalChecks) {
            std::fprintf(stderr, "The benchmark waits on the window: %s\n", qPrintable(shownTexts(*now)));
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        }
    });
    watch.start(1000);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
