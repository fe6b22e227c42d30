#include "ErrorReport.h"

#include "common/Globals.h"
#include "common/PassOver_p.h"

#include <CError.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Windows.h>

namespace mdlDezuzorurodu50 {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// An extra text of blanks only counts as none; one with content is shown as it stands.
bool hasExtraText(const QString &extraText)
{
    for (const QChar c : extraText) {
        if (c != QLatin1Char(' '))
            return true;
    }
    return false;
}

// The warning box's text, its lines joined by CR LF.
QString reportText(long number, const QString &source, const QString &procedure,
                        const QString &description, const QString &extraText)
{
    QString text = gAppName + QStringLiteral(" hat ein Problem entdeckt.") + CrLf
                   + QStringLiteral("Sollte dieses Problem weiterhin bestehen, wenden Sie sich bitte an die "
                                    "technische Hotline der Vyx Group®.")
                   + CrLf + CrLf
                   + QStringLiteral("Fehlernummer: \t") + QString::number(number) + CrLf
                   + QStringLiteral("Quelle: \t\t") + source + CrLf
                   + QStringLiteral("Modul:\t\t") + procedure + CrLf + CrLf
                   + description;
    if (hasExtraText(extraText))
        text += CrLf + CrLf + extraText;
    return text;
}

} // namespace

void ShowError(long number, const QString &source, const QString &procedure, const QString &description,
               const QString &extraText)
{
    // The report of an error must not raise one of its own: each step that fails is passed
    // over and the next one runs.
    Internal::PassOver([] { platform::ui::DoEvents(); });
    Internal::PassOver([&] {
        if (!gError) {
            platform::ui::MsgBox(reportText(number, source, procedure, description, extraText),
                                 platform::ui::vbOKOnly | platform::ui::vbExclamation, gAppName);
        } else {
            VyxErrObject::CError &error = *gError;
            error.setErrorModul(procedure);
            error.setErrorNumber(QString::number(number));
            error.setErrorSource(source);
            error.setErrorDescription(hasExtraText(extraText) ? description + CrLf + CrLf + extraText
                                                              : description);
            error.ShowErrorDlg();
        }
    });
    Internal::PassOver([] { platform::ui::DoEvents(); });
}

void ShowError(const platform::Error &error, const QString &procedure, const QString &extraText)
{
    ShowError(error.number(), error.source(), procedure, error.description(), extraText);
}

} // namespace mdlDezuzorurodu50
