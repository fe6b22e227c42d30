/*
 * Builds the start-up's error text and shows it in a warning box, with the platform::Error
 * overload feeding the other.
 */
#include "ErrorReport.h"

#include "common/Globals.h"

#include <DialogSeam.h>
#include <Error.h>

#include <QCoreApplication>

namespace mdlDezuzorurodu50 {

void ShowError(long number, const QString &source, const QString &procedure,
               const QString &description, const QString &extraText)
{
    // The try also covers building the text and handling pending events, so an exception from any
    // of these steps ends here as well.
    try {
        QCoreApplication::processEvents();
        QString text = gAppName + QStringLiteral(" hat ein Problem entdeckt.\n")
                       + QStringLiteral("Sollte dieses Problem weiterhin bestehen, wenden Sie sich bitte an die "
                                        "technische Hotline der Vyx Group®.\n\n")
                       + QStringLiteral("Fehlernummer: \t") + QString::number(number) + QLatin1Char('\n')
                       + QStringLiteral("Quelle: \t\t") + source + QLatin1Char('\n')
                       + QStringLiteral("Modul:\t\t") + procedure + QStringLiteral("\n\n") + description;
        // A text of blanks alone adds no empty paragraph; otherwise it is appended untrimmed.
        if (!extraText.trimmed().isEmpty())
            text += QStringLiteral("\n\n") + extraText;
        platform::ui::MsgBox(text, platform::ui::vbExclamation, gAppName);
        QCoreApplication::processEvents();
    } catch (...) {
        // The report of an error must not raise one of its own.
    }
}

// Takes the error apart and leaves text, box and exception handling to the overload above.
void ShowError(const platform::Error &error, const QString &procedure, const QString &extraText)
{
    ShowError(error.number(), error.source(), procedure, error.description(), extraText);
}

} // namespace mdlDezuzorurodu50
