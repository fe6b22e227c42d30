#pragma once

#include "ScriptedDialogs.h"
#include "ScriptedSignatureUnit.h"
#include "TestEnvironment.h"
#include "rksv/RksvDEPAT.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <memory>
#include <vector>

namespace rksvtest {

// An Austrian register on a fresh main database: the DEP template in the program folder, the
// register's software unit inside a scripted unit, the key and the slot rates Null 0, Normal
// 20, Ermaessigt1 10, Ermaessigt2 13, Besonders 19, the DEP opened and its start receipt made.
class RksvFixture : public vyxtest::TempFolderTest
{
protected:
    RksvFixture();
    ~RksvFixture() override;

    struct Zeile
    {
        const char *brutto; // German amount text
        double satz;
        const char *ean;    // nullptr: no EAN
    };
    // A new unit of the register, initialised with key and rates, its DEP opened (no start
    // receipt made): the register as the next start finds it.
    std::unique_ptr<RksvDEPAT> makeUnit();
    QString depPath() const;

    // A booking's head and lines as the register writes them; its BuchungID.
    qint32 buchung(QDate datum, QTime zeit, const QString &zahlArt, const std::vector<Zeile> &zeilen,
                   qint32 belegNr = 0);
    // Signs inside a transaction on the main connection, commits when the signing answered
    // success, then moves the outbox (unless moveAfterSigning is off). The signing's answer.
    QString sign(qint32 buchungId, bool storno = false, const QString &datum = QString(),
                 const QString &zeit = QString());

    // A chain through the signing from 04.12.2026 on, a booking every second day: sales at
    // 10 and 20 %, withdrawals and deposits, every seventh booking cancelled, the booking 20
    // signed by a failed unit (its notice answered) and the next one with its collective
    // receipt. The day after the last booking.
    QDate mixedChain(int bookings);

    static const QString KassenId;
    static const QString Key;

    vyxtest::ScriptedDialogs dialogs;
    bool moveAfterSigning = true;
    std::unique_ptr<RksvDEPAT> unit;
    ScriptedSignatureUnit *scripted = nullptr;
};

// The twelve fields of a record's data string.
QStringList fields(const DEPSatz &satz);

} // namespace rksvtest
