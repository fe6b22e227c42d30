#pragma once

#include <SignatureUnit.h>

#include <QStringList>

#include <map>
#include <memory>
#include <optional>

namespace rksvtest {

// A signature unit around a real one whose answers a test scripts: a readiness step may
// answer another code or throw, a signing may throw, be refused, come back empty or be
// replaced by a wrong one. It logs the steps it was asked.
class ScriptedSignatureUnit final : public platform::signature::SignatureUnit
{
public:
    enum class Signing { Real, Throw, Refuse, Empty, Wrong };
    // What a step answers instead of the inner unit: a code, or (Throws) an error.
    static constexpr int Throws = -1000;

    explicit ScriptedSignatureUnit(std::unique_ptr<platform::signature::SignatureUnit> inner);

    void script(const QString &step, int code) { m_codes[step] = code; }
    void setSigning(Signing signing) { m_signing = signing; }
    const QStringList &log() const { return *m_log; }
    // The log, still readable after the unit is gone.
    std::shared_ptr<const QStringList> sharedLog() const { return m_log; }

    int CheckSoftware() override;
    int Initialize() override;
    int CheckCard() override;
    int LoadInfo() override;
    QString CertificateSerial() const override;
    QString CertificateSerialHex() const override;
    QString ZdaId() const override;
    QString Provider() const override;
    QString UnitKind() const override;
    QString Certificate() const override;
    QString IssuerCertificate() const override;
    platform::signature::SignResult Sign(const QByteArray &data) override;
    void Finalize() override;
    QString LoadFailure() const override;

private:
    int step(const QString &name, int (platform::signature::SignatureUnit::*call)());

    std::unique_ptr<platform::signature::SignatureUnit> m_inner;
    std::map<QString, int> m_codes;
    Signing m_signing = Signing::Real;
    std::shared_ptr<QStringList> m_log = std::make_shared<QStringList>();
};

} // namespace rksvtest
