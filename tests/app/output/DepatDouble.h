#pragma once

#include "startup/DEPAT.h"

#include <PrintTestSupport.h>

#include <QStringList>

namespace outputtest {

// The RKSV unit as far as the receipt output reads it: a DEP that holds the receipt (or not)
// with its RKSV number and QR code, and the unit's texts.
class DepatDouble final : public DEPAT
{
public:
    bool found = true;
    QStringList loads;
    QString qrText = QStringLiteral("_R1-AT1_KASSE1_17");

    void setSQLServerActive(bool) override {}
    bool Initialize() override { return true; }
    QString ErrorMessage() const override { return {}; }
    void SetAesKey(const QString &) override {}
    QString GetAesKey() override { return QStringLiteral("GEHEIMERSCHLUESSEL"); }
    QString KassenID() const override { return QStringLiteral("KASSE1"); }
    void setKassenID(const QString &) override {}
    void setSteuerSatz_Null(double) override {}
    void setSteuerSatz_Normal(double) override {}
    void setSteuerSatz_Ermaessigt1(double) override {}
    void setSteuerSatz_Ermaessigt2(double) override {}
    void setSteuerSatz_Besonders(double) override {}
    void OpenDEP() override {}
    bool DEPIsOpen() const override { return true; }
    bool StartBelegExist() const override { return true; }
    void CreateStartBeleg(const QString &, const QString &) override {}
    bool Active() const override { return true; }
    void setActive(bool) override {}
    bool AusserBetrieb() const override { return false; }

    bool LoadRSVKInfoFromBuchungID(qint32 nBuchungID, const QString &kassenID, const QString &typ) override
    {
        loads << QStringLiteral("%1 %2 %3").arg(nBuchungID).arg(kassenID, typ);
        return found;
    }
    QString RSVK_Info_BelegNr() const override { return QStringLiteral("17"); }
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
