#pragma once

#include "DepatStub.h"

#include <PrintTestSupport.h>

#include <QStringList>

namespace outputtest {

// The RKSV unit as far as the receipt output reads it: a DEP that holds the receipt (or not)
// with its RKSV number and QR code, and the unit's texts.
class DepatDouble final : public startuptest::DepatStub
{
public:
    bool found = true;
    QStringList loads;
    QString qrText = QStringLiteral("_R1-AT1_KASSE1_17");

    QString GetAesKey() override { return QStringLiteral("GEHEIMERSCHLUESSEL"); }

    bool LoadRSVKInfoFromBuchungID(qint32 nBuchungID, const QString &kassenID, const QString &typ) override
    {
        loads << QStringLiteral("%1 %2 %3").arg(nBuchungID).arg(kassenID, typ);
        return found;
    }
    QString RSVK_Info_BelegNr() const override { return QStringLiteral("17"); }
    bool ausgefallen = false;
    bool RSVK_Info_Ausgefallen() const override { return ausgefallen; }
    QImage RSVK_Info_QRCode() const override { return qrText.isEmpty() ? QImage() : vyxtest::QrCodeImage(qrText); }
    QString GetAESKeyCheckSum() override { return QStringLiteral("c0a1b2"); }
    QString GetAnbieter() override { return QStringLiteral("A-Trust: AT1"); }
    QString GetSerialNumber() override { return QStringLiteral("1a2b3c"); }
    QString GetDateTime(QDate day, QTime time) override
    {
        return day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') + time.toString(QStringLiteral("HH:mm:ss"));
    }
};

} // namespace outputtest
