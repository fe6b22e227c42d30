/*
 * Creates the Qt application and returns RunProgram's result as exit code.
 */
#include "startup/ProgramMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return RunProgram(app);
}
