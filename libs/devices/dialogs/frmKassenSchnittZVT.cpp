#include "frmKassenSchnittZVT.h"

#include "CTerminal.h"

#include <DialogSeam.h>
#include <Twips.h>
#include <VyxZVTBaseConstants.h>
#include <Windows.h>
#include <cIngI3500.h>

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcKassenSchnittZVT, "vyx.devices.zvtendofday")

namespace {

// How long a completion of the end of day is still taken once the terminal kept silent for
// the library's limit.
constexpr quint32 SpaeterAbschlussMs = 30000;

} // namespace

namespace VyxOposDllExt {

frmKassenSchnittZVT::frmKassenSchnittZVT()
    : ZvtDialogFrame("frmKassenSchnittZVT", QSize(5490, 2205), QStringLiteral("Kassenschnitt..."),
                     QStringLiteral("Das EC-Terminal sendet nun alle Buchungsdaten an das zuständige Rechenzentrum."))
{
    connect(&mainTimer, &QTimer::timeout, this, &frmKassenSchnittZVT::mainTimer_Timer);
}

frmKassenSchnittZVT::~frmKassenSchnittZVT() = default;

void frmKassenSchnittZVT::setUp()
{
    setInfo({QStringLiteral("Der Kassenschnitt wird ausgeführt. Dieser Vorgang kann einige Zeit in Anspruch nehmen."),
             QStringLiteral("Haben Sie einen Moment Geduld.")});
    mainTimer.start();
}

QPoint frmKassenSchnittZVT::pointerTarget() const
{
    const QSize screen = platform::ui::ScreenSizeTwips();
    return QPoint(screen.width() / 2, screen.height() / 2);
}

void frmKassenSchnittZVT::mainTimer_Timer()
{
    mainTimer.stop();
    CTerminal *t = terminal();
    try {
        if (!t || !zvt())
            throw std::runtime_error("no terminal");
        if (zvt()->KassenProtokoll() || spaeterAbschluss()) {
            t->setTerminalResult(true);
            succeed({QStringLiteral("Kassenschnitt erfolgreich ausgefüht!")});
            return;
        }
        t->setTerminalResult(false);
        fail({QStringLiteral("Kassenschnitt nicht erfolgt!"), zvt()->FehlerTextKurz()});
    } catch (const std::exception &e) {
        qCWarning(lcKassenSchnittZVT) << "end of day ended:" << e.what();
        finish();
    }
}

bool frmKassenSchnittZVT::spaeterAbschluss()
{
    // Silence for the whole limit: the terminal may still be sending the day to its centre.
    // The cashier sees that the register waits on; the closing counts as made when the
    // terminal completes it meanwhile.
    // A completion the register takes in is a closing made, however late it comes: while the
    // terminal stays silent, the cashier decides whether the register waits on.
    for (;;) {
        if (zvt()->FehlerID() != VyxZVTBase::Constants::ErrorNoCompletion)
            return false;
        setInfo({QStringLiteral("Das EC-Terminal hat den Kassenschnitt noch nicht abgeschlossen."),
                 QStringLiteral("Sein Abschluss wird noch %1 Sekunden angenommen.").arg(SpaeterAbschlussMs / 1000)});
        platform::ui::DoEvents();
        if (zvt()->KassenProtokollAbwarten(SpaeterAbschlussMs)) {
            qCInfo(lcKassenSchnittZVT) << "end of day completed after the limit, taken";
            return true;
        }
        if (zvt()->FehlerID() != VyxZVTBase::Constants::ErrorNoCompletion)
            return false;
        const int answer = platform::ui::MsgBox(
            QStringLiteral("Das EC-Terminal hat den Kassenschnitt noch nicht abgeschlossen.\n\n"
                           "Möchten Sie weiter auf seinen Abschluss warten? Sonst gilt der Kassenschnitt als nicht "
                           "durchgeführt."),
            platform::ui::vbYesNo | platform::ui::vbQuestion, QStringLiteral("Kassenschnitt..."));
        if (answer != platform::ui::vbYes) {
            // A completion that came while the cashier read the question still counts.
            return zvt()->KassenProtokollAbwarten(0);
        }
    }
}

} // namespace VyxOposDllExt
