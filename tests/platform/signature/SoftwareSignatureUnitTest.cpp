/*
 * Takes a signature unit kept in a password-protected PKCS#12 file through its life: making the
 * file, opening it, signing with it and closing it. Create writes the file and answers with an
 * empty text or a reason. An object on the same path then goes through Initialize, CheckCard and
 * LoadInfo, each answering 0 on success, before Sign returns the raw signature. RksvCrypto and an
 * outside Python script verify that signature, and the remaining tests cover refused files, a full
 * disk and steps taken out of order.
 */
#include <FileFailure.h>
#include <RksvCrypto.h>
#include <SoftwareSignatureUnit.h>

#include "FullDisk.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstring>
#include <sys/stat.h>

using namespace platform::signature;

namespace {

const QString Password = QStringLiteral("geheim-7Qx");

// GoogleTest builds a new fixture for each test, so every test starts with its own environment and
// no unit file.
class SoftwareSignatureUnitTest : public ::testing::Test
{
protected:
    QString unitFile() const { return env.path(QStringLiteral("Signatur_KASSE-01.p12")); }

    // Makes a unit file and brings an object on it to the point where it can sign. The checks are
    // EXPECT and not ASSERT because a fatal assertion cannot be used in a function that returns a
    // value; after a failed step the unit is still returned and the test goes on.
    std::unique_ptr<SoftwareSignatureUnit> readyUnit(const QString &kassenId = QStringLiteral("KASSE-01"))
    {
        const QString file = kassenId == QLatin1String("KASSE-01")
                                 ? unitFile()
                                 : env.path(QStringLiteral("Signatur_%1.p12").arg(kassenId));
        EXPECT_EQ(SoftwareSignatureUnit::Create(file, Password, kassenId), QString());
        auto unit = std::make_unique<SoftwareSignatureUnit>(file, Password);
        EXPECT_EQ(unit->CheckSoftware(), 0);
        EXPECT_EQ(unit->Initialize(), 0);
        EXPECT_EQ(unit->CheckCard(), 0);
        EXPECT_EQ(unit->LoadInfo(), 0);
        return unit;
    }

    vyxtest::TestEnvironment env;
};

// True only if the program started, ended within 60 seconds, did not crash and returned 0. The
// exit status is looked at first because the exit code means nothing after a crash.
bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

TEST_F(SoftwareSignatureUnitTest, SignsEs256ThatVerifiesAgainstItsCertificate)
{
    auto unit = readyUnit();
    const QByteArray input = RksvCrypto::JwsSigningInput(QStringLiteral("_R1-AT0_KASSE-01_1_2026-12-17T10:00:00"));
    const SignResult result = unit->Sign(input);
    ASSERT_TRUE(result.ok()) << result.failure.toStdString();
    // R and S as 32 bytes each, one after the other, and not the DER form that many libraries
    // give.
    ASSERT_EQ(result.signature.size(), 64);

    EXPECT_TRUE(RksvCrypto::VerifyEs256(unit->Certificate(), input, result.signature));
    // One flipped bit in the signed data must be enough to fail.
    QByteArray otherInput = input;
    otherInput[5] = char(otherInput[5] ^ 1);
    EXPECT_FALSE(RksvCrypto::VerifyEs256(unit->Certificate(), otherInput, result.signature));
    QByteArray otherSignature = result.signature;
    // Byte 40 lies in the second half, so this damages S and leaves R intact.
    otherSignature[40] = char(otherSignature[40] ^ 1);
    EXPECT_FALSE(RksvCrypto::VerifyEs256(unit->Certificate(), input, otherSignature));
    EXPECT_FALSE(RksvCrypto::VerifyEs256(unit->Certificate(), input, result.signature.left(63)));
    EXPECT_FALSE(RksvCrypto::VerifyEs256(QStringLiteral("AAEC"), input, result.signature));

    // A second register's certificate, read after the first one's: each signature verifies
    // with its own certificate only, however often the two are asked in turn.
    const auto second = readyUnit(QStringLiteral("KASSE-02"));
    const SignResult secondResult = second->Sign(input);
    ASSERT_TRUE(secondResult.ok()) << secondResult.failure.toStdString();
    ASSERT_NE(second->Certificate(), unit->Certificate());
    // The certificates alternate, so a verifier that held on to the one from the call before would
    // give a wrong answer within the first turn.
    for (int turn = 0; turn < 3; ++turn) {
        EXPECT_TRUE(RksvCrypto::VerifyEs256(second->Certificate(), input, secondResult.signature));
        EXPECT_FALSE(RksvCrypto::VerifyEs256(second->Certificate(), input, result.signature));
        EXPECT_TRUE(RksvCrypto::VerifyEs256(unit->Certificate(), input, result.signature));
        EXPECT_FALSE(RksvCrypto::VerifyEs256(unit->Certificate(), input, secondResult.signature));
        EXPECT_FALSE(RksvCrypto::VerifyEs256(QStringLiteral("AAEC"), input, result.signature));
    }

    // An outside check: Python's cryptography verifies the raw R and S over the same bytes.
    env.writeFile(QStringLiteral("verify/cert.b64"), unit->Certificate().toLatin1());
    env.writeFile(QStringLiteral("verify/data"), input);
    env.writeFile(QStringLiteral("verify/sig"), result.signature);
    // The library wants a DER signature, so the script joins the two 32-byte halves into one. Its
    // last line verifies the certificate with its own key, which holds only for a self-signed one.
    // Any failed step raises an exception, Python then ends with a code other than 0, and run()
    // answers false.
    const QString script = QStringLiteral(
        "import base64,sys\n"
        "from cryptography import x509\n"
        "from cryptography.hazmat.primitives import hashes\n"
        "from cryptography.hazmat.primitives.asymmetric import ec, utils\n"
        "d=sys.argv[1]\n"
        "c=x509.load_der_x509_certificate(base64.b64decode(open(d+'/cert.b64').read()))\n"
        "s=open(d+'/sig','rb').read()\n"
        "assert isinstance(c.public_key().curve, ec.SECP256R1)\n"
        "sig=utils.encode_dss_signature(int.from_bytes(s[:32],'big'),int.from_bytes(s[32:],'big'))\n"
        "c.public_key().verify(sig, open(d+'/data','rb').read(), ec.ECDSA(hashes.SHA256()))\n"
        "c.public_key().verify(c.signature, c.tbs_certificate_bytes, ec.ECDSA(hashes.SHA256()))\n");
    EXPECT_TRUE(run(QStringLiteral("python3"), {QStringLiteral("-c"), script, env.path(QStringLiteral("verify"))}));
}

TEST_F(SoftwareSignatureUnitTest, CertificateNamesItsSerialAndTheUnit)
{
    auto unit = readyUnit();
    bool ok = false;
    const quint64 decimal = unit->CertificateSerial().toULongLong(&ok);
    ASSERT_TRUE(ok);
    EXPECT_GT(decimal, 0u);
    // The serial has to fit a signed 64-bit number as well as an unsigned one.
    EXPECT_LE(decimal, quint64(std::numeric_limits<qint64>::max()));
    // The hex form is in lower case without prefix or leading zeros, as 255 would give ff.
    EXPECT_EQ(unit->CertificateSerialHex(), QString::number(decimal, 16));
    // The unit is its own issuer, so both calls give the same certificate.
    EXPECT_EQ(unit->IssuerCertificate(), unit->Certificate());
    EXPECT_EQ(unit->ZdaId(), QStringLiteral("AT0"));
    EXPECT_TRUE(unit->UnitKind().contains(QStringLiteral("nicht zertifiziert")));

    // Two units never share a serial.
    const QString second = env.path(QStringLiteral("second.p12"));
    ASSERT_EQ(SoftwareSignatureUnit::Create(second, Password, QStringLiteral("KASSE-02")), QString());
    SoftwareSignatureUnit other(second, Password);
    // CheckCard alone reads the file far enough for the serial to be known; neither Initialize nor
    // LoadInfo has been called on this object.
    ASSERT_EQ(other.CheckCard(), 0);
    EXPECT_NE(other.CertificateSerial(), unit->CertificateSerial());
}

TEST_F(SoftwareSignatureUnitTest, FileIsOwnerOnlyAndNeverReplaced)
{
    auto unit = readyUnit();
    // Qt reports the rights of the owner and of the current user separately, and here they are the
    // same person, so mode 0600 shows as these four flags. A right for the group or for others
    // would break the equality.
    EXPECT_EQ(QFileInfo(unitFile()).permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    const QString serial = unit->CertificateSerial();
    // A second Create on the same path must give a reason. The serial read afterwards shows that
    // the first key is still in the file; replacing it would lose the key behind earlier
    // signatures.
    EXPECT_FALSE(SoftwareSignatureUnit::Create(unitFile(), Password, QStringLiteral("KASSE-01")).isEmpty());
    SoftwareSignatureUnit again(unitFile(), Password);
    ASSERT_EQ(again.CheckCard(), 0);
    EXPECT_EQ(again.CertificateSerial(), serial);
    // An empty password is refused, so no unit file is made without protection.
    EXPECT_FALSE(SoftwareSignatureUnit::Create(env.path(QStringLiteral("x.p12")), QString(), QStringLiteral("K")).isEmpty());
}

// A unit made on a full disk: the failure is reported with its reason and no file is left,
// so the unit counts as missing and can be made again, instead of a file that is there but
// can never be read. The unit of another register beside it stays as it was.
TEST_F(SoftwareSignatureUnitTest, AFullDiskLeavesNoUnitFile)
{
    vyxtest::FullDisk disk;
    ASSERT_EQ(SoftwareSignatureUnit::Create(disk.path(QStringLiteral("Signatur_KASSE-01.p12")), Password,
                                            QStringLiteral("KASSE-01")),
              QString());
    // The first unit is made while there is still room, and its bytes are kept to compare after
    // the failed attempt.
    const QByteArray other = disk.read(QStringLiteral("Signatur_KASSE-01.p12"));
    const QString path = disk.path(QStringLiteral("Signatur_KASSE-02.p12"));
    disk.fill();
    const QString failure = SoftwareSignatureUnit::Create(path, Password, QStringLiteral("KASSE-02"));
    disk.release();

    EXPECT_EQ(failure, QStringLiteral("Die Datei '%1' der Signatureinheit kann nicht geschrieben werden: %2")
                           .arg(path, platform::file::SystemReason(disk.expectedError())))
        << "made full by " << disk.how().toStdString();
    // The whole list is compared, so a partly written or temporary file left behind would fail as
    // well.
    EXPECT_EQ(disk.files(), QStringList{"Signatur_KASSE-01.p12"});
    EXPECT_EQ(disk.read(QStringLiteral("Signatur_KASSE-01.p12")), other);
    SoftwareSignatureUnit unit(path, Password);
    ASSERT_EQ(unit.Initialize(), 0);
    // Code 2 stands for a missing file, where a damaged one would give 1.
    EXPECT_EQ(unit.CheckCard(), 2);
}

TEST_F(SoftwareSignatureUnitTest, CheckCardAnswersByTheStateOfTheFile)
{
    ASSERT_EQ(SoftwareSignatureUnit::Create(unitFile(), Password, QStringLiteral("KASSE-01")), QString());
    env.writeFile(QStringLiteral("garbage.p12"), QByteArray("not a PKCS#12 file"));
    // A PKCS#12 file with an RSA key: readable, but no unit of this suite.
    const QString rsaKey = env.path(QStringLiteral("rsa.key"));
    const QString rsaCert = env.path(QStringLiteral("rsa.crt"));
    // With -nodes the key is written without a passphrase, so openssl does not stop to ask for
    // one.
    ASSERT_TRUE(run(QStringLiteral("openssl"),
                    {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                     QStringLiteral("-nodes"), QStringLiteral("-subj"), QStringLiteral("/CN=rsa"), QStringLiteral("-keyout"),
                     rsaKey, QStringLiteral("-out"), rsaCert}));
    // The file gets the same password as the real unit, so its refusal comes from the RSA key and
    // not from a failed decryption.
    ASSERT_TRUE(run(QStringLiteral("openssl"),
                    {QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-inkey"), rsaKey,
                     QStringLiteral("-in"), rsaCert, QStringLiteral("-passout"), QStringLiteral("pass:") + Password,
                     QStringLiteral("-out"), env.path(QStringLiteral("rsa.p12"))}));

    // What is no plain file under the unit's name is refused at once: a FIFO nobody writes
    // must not hang the start, and a link is not followed.
    ASSERT_EQ(::mkfifo(QFile::encodeName(env.path(QStringLiteral("fifo.p12"))).constData(), 0600), 0);
    // The link leads to a valid unit that would open under its own name, so code 1 can only come
    // from the link itself.
    ASSERT_TRUE(QFile::link(unitFile(), env.path(QStringLiteral("link.p12"))));
    ASSERT_TRUE(QDir().mkdir(env.path(QStringLiteral("folder.p12"))));

    struct Case
    {
        const char *file;
        QString password;
        int code;
    };
    // 0 is a usable unit, 2 a file that is not there, and 1 something that is there but cannot be
    // used, whether through a wrong password, its content or its kind.
    const Case cases[] = {
        {"Signatur_KASSE-01.p12", Password, 0},
        {"missing.p12", Password, 2},
        {"Signatur_KASSE-01.p12", QStringLiteral("falsch"), 1},
        {"garbage.p12", Password, 1},
        {"rsa.p12", Password, 1},
        {"fifo.p12", Password, 1},
        {"link.p12", Password, 1},
        {"folder.p12", Password, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        SoftwareSignatureUnit unit(env.path(QString::fromLatin1(c.file)), c.password);
        ASSERT_EQ(unit.Initialize(), 0);
        EXPECT_EQ(unit.CheckCard(), c.code);
        // LoadInfo does not repeat the finer code: after any failed CheckCard it answers 2, so a
        // wrong password gives 1 above and 2 here.
        EXPECT_EQ(unit.LoadInfo(), c.code == 0 ? 0 : 2);
        EXPECT_EQ(unit.LoadFailure().isEmpty(), c.code == 0);
        // The reason may be shown to users, so it must not contain the password. In the third case
        // the password is itself the German word falsch, so a message using that word in lower
        // case would fail too.
        EXPECT_FALSE(unit.LoadFailure().contains(c.password));
        EXPECT_EQ(unit.Sign("x").ok(), c.code == 0);
    }
}

TEST_F(SoftwareSignatureUnitTest, StepsOutOfOrderAndAfterTheEnd)
{
    ASSERT_EQ(SoftwareSignatureUnit::Create(unitFile(), Password, QStringLiteral("KASSE-01")), QString());
    SoftwareSignatureUnit unit(unitFile(), Password);
    EXPECT_EQ(unit.LoadInfo(), 1); // not initialised
    EXPECT_EQ(unit.Initialize(), 0);
    // The refused second call leaves the unit as it was, since CheckCard still succeeds after it.
    EXPECT_EQ(unit.Initialize(), 3); // already initialised
    ASSERT_EQ(unit.CheckCard(), 0);
    unit.Finalize();
    // After Finalize, signing answers with a failure and its reason in the result, so a caller has
    // to look at ok() before using the signature.
    const SignResult result = unit.Sign("x");
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.failure.isEmpty());
}
