// The input line and the keypad: Enter tries the text's interpretations in a fixed order and
// hands it to the routine that owns it.
#include "frmKasse.h"

#include "frmKasseSerienNummer.h"

#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/ShellRoutines.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/frmMDIMain.h"

#include <DataGrid.h>
#include <Error.h>
#include <GermanFormat.h>
#include <TabStrip.h>
#include <Twips.h>

#include <QLineEdit>

namespace {

using mdlDezuzorurodu50::Internal::PassOver;

const QString MengePlusFehler = QStringLiteral("Anzahl konnte nicht erhöht werden.");
const QString MengeMinusFehler = QStringLiteral("Anzahl konnte nicht verringert werden.");

// A command's number as the input line converts it: the nearest whole number (halves to the
// even one) within the integer's range; anything else is a failure of Enter.
qint32 wholeNumber(const QString &text, bool sixteenBit)
{
    const std::optional<qint32> value = GermanFormat::CLng(text);
    if (!value || (sixteenBit && (*value < -32768 || *value > 32767)))
        throw platform::Error(6, QStringLiteral("frmKasse"), QStringLiteral("Überlauf"));
    return *value;
}

// A key of the keypad: its text appended to the input line, the focus there and the caret at
// the end; each step on its own.
void appendKey(QLineEdit *input, const QString &piece)
{
    PassOver([&] {
        if (!piece.isEmpty())
            input->setText(input->text() + piece);
    });
    PassOver([&] { input->setFocus(); });
    PassOver([&] { input->setCursorPosition(int(input->text().size())); });
}

} // namespace

void frmKasse::showSaleTab()
{
    PassOver([this] {
        const platform::ui::TabStripTab *tab = m_sevRegisterBestellung->selectedItem();
        if (!tab || tab->index() != 1)
            m_sevRegisterBestellung->setSelectedItem(1);
    });
    pointerToCentre();
}

std::optional<double> frmKasse::multiplier() const
{
    const QString text = m_txtMal->text();
    if (!GermanFormat::IsNumeric(text))
        return std::nullopt;
    return GermanFormat::CDbl(text);
}

void frmKasse::cmdEnter_Click()
{
    const auto emptyBoth = [this] {
        m_txtInput->setText(QString());
        m_txtMal->setText(QString());
    };
    const auto done = [this, &emptyBoth] {
        emptyBoth();
        FocusInput();
    };
    try {
        showSaleTab();
        if (m_txtInput->text().trimmed().isEmpty()) {
            FocusInput();
            return;
        }

        // Quantity changes of the selected line: "+" or "-" and a number.
        const std::pair<QChar, bool> signs[] = {{QLatin1Char('+'), true}, {QLatin1Char('-'), false}};
        for (const auto &[sign, raise] : signs) {
            const QString text = m_txtInput->text();
            if (!text.startsWith(sign))
                continue;
            QString rest = text;
            rest.remove(sign);
            if (!GermanFormat::IsNumeric(rest))
                continue;
            const double anzahl = GermanFormat::CDbl(rest).value_or(0);
            QString grenze;
            if (!changeMenge(anzahl, raise, &grenze)) {
                ArtikelNotFound(!grenze.isEmpty() ? grenze : raise ? MengePlusFehler : MengeMinusFehler);
                return;
            }
            emptyBoth();
            m_sevBestellung->Refresh();
            ShowGesamtSumme();
            showCurrentLine();
            FocusInput();
            return;
        }

        // A miscellaneous amount, booked with the right DivBuchung.
        if (LoadDiverserArtikel(m_txtInput->text().trimmed())) {
            if (!CheckRecht(Rechte::DivBuchung, QStringLiteral("Diversen Artikel buchen..."), &m_main)) {
                done();
                return;
            }
            AddBestellung();
            done();
            return;
        }

        // An article, with its serial number when it needs one and its deposit line.
        if (LoadArtikel(m_txtInput->text().trimmed())) {
            if (gKasseArtikel.IsSNAngabe) {
                gKasseSerienNummer.bOK = false;
                gKasseSerienNummer.EAN = gKasseArtikel.EAN;
                gKasseSerienNummer.SerienNummer.clear();
                frmKasseSerienNummer(&m_main).exec();
                if (!gKasseSerienNummer.bOK) {
                    ArtikelNotFound(QStringLiteral("Keine Seriennummer angegeben."));
                    done();
                    return;
                }
                gKasseArtikel.SerienNummer = gKasseSerienNummer.SerienNummer;
            }
            // The deposit follows only an article line that was saved; the sale shows both once.
            if (zeileSchreiben()) {
                const double brutto = aktuellesBrutto();
                pfandZeileSchreiben(m_txtInput->text().trimmed());
                neueZeilenZeigen(brutto);
            }
            done();
            return;
        }

        if (gVMPInstalled && LoadPresseArtikel(m_txtInput->text().trimmed())) {
            AddBestellung();
            done();
            return;
        }
        if (LoadGutschein(m_txtInput->text().trimmed())) {
            AddBestellung();
            done();
            return;
        }
        if (LoadPreisCodeArtikel(m_txtInput->text().trimmed())) {
            AddBestellung();
            done();
            return;
        }

        // The commands: the first two characters in any letter case, the number behind them.
        const QString text = m_txtInput->text();
        const QString command = text.left(2).toUpper();
        const QString argument = text.mid(2);
        const bool numeric = GermanFormat::IsNumeric(argument);
        if (command == QLatin1String("KD") && m_sevBestellung->rowCount() > 0) {
            ArtikelNotFound(QStringLiteral("Bitte erst Buchung abrechnen."));
            return;
        }
        if (command == QLatin1String("GR") || command == QLatin1String("SW")) {
            if (!numeric) {
                FocusInput();
                return;
            }
            const bool gruppe = command == QLatin1String("GR");
            const qint32 n = wholeNumber(argument, true);
            m_txtInput->setText(QString());
            if (n < 1 || n > (gruppe ? 10 : 20)) {
                ArtikelNotFound(gruppe ? QStringLiteral("Ungültige Gruppentaste")
                                       : QStringLiteral("Ungültige Schnellwahltaste"));
                FocusInput();
                return;
            }
            if (gruppe) {
                cmdGruppe_Click(n - 1);
                FocusInput();
            } else {
                // The multiplier stays and applies to the key's value.
                FocusInput();
                cmdArtikel_Click(n - 1);
            }
            return;
        }
        if (command == QLatin1String("FN")) {
            if (!numeric) {
                ArtikelNotFound(QStringLiteral("Funktion nicht gefunden"));
                return;
            }
            const qint32 n = wholeNumber(argument, true);
            emptyBoth();
            DirectFunction(n);
            return;
        }
        if (command == QLatin1String("BR")) {
            if (!numeric) {
                ArtikelNotFound(QStringLiteral("Ungültiger Bericht"));
                return;
            }
            // A report number of 32 bits: report keys store numbers above 32767 too.
            const qint32 n = wholeNumber(argument, false);
            emptyBoth();
            RunBericht(n);
            return;
        }
        if (command == QLatin1String("KD")) {
            if (!numeric) {
                ArtikelNotFound(QStringLiteral("Ungültige Kundennummer"));
                return;
            }
            const qint32 n = wholeNumber(argument, false);
            FindKunde(n);
            done();
            return;
        }
        ArtikelNotFound(QStringLiteral("Artikel konnte nicht gefunden werden..."));
    } catch (const std::exception &) {
        // A number outside its range, or any other failure: the entry is dropped quietly.
        PassOver(done);
    }
}

// ---- Keypad ------------------------------------------------------------------------------------

void frmKasse::cmdNumber_Click(int Index)
{
    appendKey(m_txtInput, QString::number(Index));
}

void frmKasse::cmdDecimal_Click()
{
    // One comma at most.
    appendKey(m_txtInput, m_txtInput->text().contains(QLatin1Char(',')) ? QString() : QStringLiteral(","));
}

void frmKasse::cmdMal_Click()
{
    appendKey(m_txtInput, QStringLiteral("*"));
}

void frmKasse::cmdPlus_Click()
{
    appendKey(m_txtInput, QStringLiteral("+"));
}

void frmKasse::cmdMinus_Click()
{
    appendKey(m_txtInput, QStringLiteral("-"));
}

void frmKasse::cmdClear_Click()
{
    PassOver([this] { m_txtInput->setText(QString()); });
    PassOver([this] { m_txtMal->setText(QString()); });
    FocusInput();
}
