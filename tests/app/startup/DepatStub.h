#pragma once

#include "startup/DEPAT.h"

namespace startuptest {

// An RKSV unit that does nothing: every member the start-up drives answers neutrally (the
// unit initialises, its DEP is open and holds a start receipt, the register ID "KASSE1").
// Tests derive their doubles from it and override what they look at.
class DepatStub : public DEPAT
{
public:
    void setSQLServerActive(bool) override {}
    bool Initialize() override { return true; }
    QString ErrorMessage() const override { return QString(); }
    void SetAesKey(const QString &) override {}
    QString GetAesKey() override { return QString(); }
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
    QString CreateStartBeleg(const QString &, const QString &) override { return {}; }
    bool Active() const override { return true; }
    void setActive(bool) override {}
    bool AusserBetrieb() const override { return false; }
};

} // namespace startuptest
