/*
 * Wraps a real signature unit and lets a test replace the outcome of single calls. The set-up
 * steps go through step, which looks for a scripted code, while Sign follows the current signing
 * mode. These calls and Finalize are logged in order; the plain queries go straight to the inner
 * unit and leave no trace in the log.
 */
#include "ScriptedSignatureUnit.h"

#include <Error.h>

using platform::signature::SignatureUnit;
using platform::signature::SignResult;

namespace rksvtest {

ScriptedSignatureUnit::ScriptedSignatureUnit(std::unique_ptr<SignatureUnit> inner)
    : m_inner(std::move(inner))
{
    // Checked once here, because the forwarding methods use the inner unit without testing it.
    if (!m_inner)
        throw platform::Error(91, QStringLiteral("ScriptedSignatureUnit"), QStringLiteral("Keine innere Signatureinheit."));
}

// Logs the name before anything can throw, so failed steps appear in the log too. The inner unit
// is called only when no code is scripted for that name.
int ScriptedSignatureUnit::step(const QString &name, int (SignatureUnit::*call)())
{
    *m_log << name;
    const auto scripted = m_codes.find(name);
    if (scripted == m_codes.end())
        return (m_inner.get()->*call)();
    // This one value in the code table means an exception instead of a return code.
    if (scripted->second == Throws)
        throw platform::Error(5, QStringLiteral("Kartenleser"), QStringLiteral("Der Kartenleser antwortet nicht."));
    return scripted->second;
}

int ScriptedSignatureUnit::CheckSoftware()
{
    return step(QStringLiteral("CheckSoftware"), &SignatureUnit::CheckSoftware);
}

int ScriptedSignatureUnit::Initialize()
{
    return step(QStringLiteral("Initialize"), &SignatureUnit::Initialize);
}

int ScriptedSignatureUnit::CheckCard()
{
    return step(QStringLiteral("CheckCard"), &SignatureUnit::CheckCard);
}

int ScriptedSignatureUnit::LoadInfo()
{
    return step(QStringLiteral("LoadInfo"), &SignatureUnit::LoadInfo);
}

QString ScriptedSignatureUnit::LoadFailure() const
{
    return m_inner->LoadFailure();
}

QString ScriptedSignatureUnit::CertificateSerial() const
{
    return m_inner->CertificateSerial();
}

QString ScriptedSignatureUnit::CertificateSerialHex() const
{
    return m_inner->CertificateSerialHex();
}

QString ScriptedSignatureUnit::ZdaId() const
{
    return m_inner->ZdaId();
}

QString ScriptedSignatureUnit::Provider() const
{
    return m_inner->Provider();
}

QString ScriptedSignatureUnit::UnitKind() const
{
    return m_inner->UnitKind();
}

QString ScriptedSignatureUnit::Certificate() const
{
    return m_inner->Certificate();
}

QString ScriptedSignatureUnit::IssuerCertificate() const
{
    return m_inner->IssuerCertificate();
}

SignResult ScriptedSignatureUnit::Sign(const QByteArray &data)
{
    *m_log << QStringLiteral("Sign");
    switch (m_signing) {
    case Signing::Real:
        return m_inner->Sign(data);
    case Signing::Throw:
        throw platform::Error(5, QStringLiteral("Kartenleser"), QStringLiteral("Die Karte wurde entfernt."));
    case Signing::Refuse:
        return {QByteArray(), QStringLiteral("Die Karte verweigert die Signatur.")};
    case Signing::Empty:
        // Neither signature nor message, so the caller must notice the failure from the missing
        // signature alone.
        return {QByteArray(), QString()};
    case Signing::Wrong: {
        // Well formed and made with the real key, but over one byte more, so it does not verify
        // for data.
        SignResult result = m_inner->Sign(data + "x");
        return result;
    }
    }
    return {};
}

void ScriptedSignatureUnit::Finalize()
{
    *m_log << QStringLiteral("Finalize");
    m_inner->Finalize();
}

} // namespace rksvtest
