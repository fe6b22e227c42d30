/*
 * Signs a cash register's bookings and special receipts into an unbroken chain of records and
 * keeps them in the register's DEP. The register ID and AES key are set first; Initialize then
 * readies the signature unit and OpenDEP the store, and signing is refused until unit, store and
 * key are all there. A booking passes through readBooking, chainBooking and nextRecord into the
 * outbox of the main database, from which MoveOutbox carries it into the DEP. Special receipts and
 * the import instead need a closed transaction, empty the outbox first and append to the DEP
 * directly. Expected failures mostly travel as texts, where an empty text means success.
 */
#include "RksvDEPAT.h"

#include "DEPAblage.h"
#include "DEPExport.h"
#include "startup/TableRepairs.h"

#include "common/BuchungSignatur.h"
#include "common/Globals.h"
#include "startup/CompanyDatabases.h"
#include "startup/ProfileAccess.h"

#include <Connection.h>
#include <Currency.h>
#include <Error.h>
#include <FileFailure.h>
#include <GermanFormat.h>
#include <InstallationSecret.h>
#include <RksvCrypto.h>
#include <Recordset.h>
#include <SoftwareSignatureUnit.h>

#include <DialogSeam.h>
#include <TransactionGuard.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using mdlDezuzorurodu50::JetConnectionString;
using mdlDezuzorurodu50::ReadProfile;
using mdlDezuzorurodu50::WriteProfile;
using platform::signature::SignatureUnit;
using platform::signature::SoftwareSignatureUnit;
namespace RksvCrypto = platform::signature::RksvCrypto;

namespace {

// The folder is joined without a separator, so gFirmenPath must end with one.
QString configIni()
{
    return gFirmenPath + QStringLiteral("Config.ini");
}

// One key per register, so registers that share a Config.ini keep separate passwords.
QString passwordKey(const QString &kassenId)
{
    return QStringLiteral("Signatur_") + kassenId;
}

// Gives for example "DEPAT.CheckKarte() - ", put before every message of a readiness step.
QString prefix(const char *step)
{
    return QStringLiteral("DEPAT.") + QString::fromLatin1(step) + QStringLiteral("() - ");
}

} // namespace

// With an empty factory, Initialize falls back to the register's software unit.
RksvDEPAT::RksvDEPAT(UnitFactory factory)
    : m_factory(std::move(factory))
{
}

RksvDEPAT::~RksvDEPAT()
{
    // An exception that left the destructor would terminate the program, so it is swallowed here.
    if (m_unit) {
        try {
            m_unit->Finalize();
        } catch (const std::exception &) {
            // The program ends; nothing is left to tell.
        }
    }
}

// Bears the same name as the password's key in Config.ini, so file and password are found from the
// register ID alone.
QString RksvDEPAT::SoftwareUnitFile(const QString &kassenId)
{
    return gFirmenPath + QStringLiteral("Signatur_") + kassenId + QStringLiteral(".p12");
}

// Makes the unit's file if it is missing and mayCreate allows it, then checks what lies under the
// name and hands over an unopened unit, which the caller owns. On null, *failure holds the reason;
// the pointer must be valid.
std::unique_ptr<SignatureUnit> RksvDEPAT::RegisterSoftwareUnit(const QString &kassenId, bool mayCreate,
                                                               QString *failure)
{
    const QString file = SoftwareUnitFile(kassenId);
    if (!QFileInfo::exists(file) && mayCreate) {
        // The password is stored before the file is made: a file never exists without it.
        const QString password = SoftwareSignatureUnit::NewPassword();
        if (password.isEmpty()) {
            *failure = QStringLiteral("Für die Signatureinheit kann kein Kennwort erzeugt werden.");
            return nullptr;
        }
        try {
            WriteProfile(QStringLiteral("RKSV"), passwordKey(kassenId), InstallationSecret::Protect(password),
                         configIni());
        } catch (const platform::Error &error) {
            *failure = QStringLiteral("Das Kennwort der Signatureinheit kann nicht gespeichert werden: ")
                       + error.description();
            return nullptr;
        }
        // Reads the password back before the key file is made with it. If the entry did not reach
        // the INI file, the key would otherwise be locked under a password nobody has.
        if (ReadProfile(QStringLiteral("RKSV"), passwordKey(kassenId), configIni()).isEmpty()) {
            *failure = QStringLiteral("Das Kennwort der Signatureinheit kann nicht in '%1' gespeichert werden.")
                           .arg(configIni());
            return nullptr;
        }
        // Create reports by text: empty means the file was made.
        const QString created =
            SoftwareSignatureUnit::Create(file, password, QStringLiteral("Tessaro RKSV ") + kassenId);
        if (!created.isEmpty()) {
            *failure = created;
            return nullptr;
        }
    }
    // Read afresh for both cases, the file just made and the one that was there before.
    const QString stored = ReadProfile(QStringLiteral("RKSV"), passwordKey(kassenId), configIni());
    // A key or a unit that is there but cannot be read is told as it is, not as a missing card.
    if (InstallationSecret::IsProtected(stored)) {
        if (const QString keyFailure = InstallationSecret::KeyFailure(); !keyFailure.isEmpty()) {
            *failure = keyFailure;
            return nullptr;
        }
    }
    // Opened without waiting and judged a plain file first: a FIFO or device put under the unit's
    // name never keeps the start (which holds the company's databases) waiting.
    if (const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        fd >= 0) {
        // O_NONBLOCK lets the open return at once on a FIFO, and O_NOFOLLOW makes a symbolic link
        // fail with ELOOP, which gets its own wording below.
        struct stat status{};
        // fstat judges the descriptor already open, so the answer belongs to the very object that
        // was opened.
        const bool plain = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
        ::close(fd);
        if (!plain) {
            *failure = QStringLiteral("Die Datei '%1' der Signatureinheit ist keine gewöhnliche Datei und wird daher nicht "
                                      "verwendet.")
                           .arg(file);
            return nullptr;
        }
    } else if (errno != ENOENT) {
        *failure = QStringLiteral("Die Datei '%1' der Signatureinheit kann nicht gelesen werden: %2.")
                       .arg(file, errno == ELOOP ? QStringLiteral("sie ist eine Verknüpfung")
                                                 : platform::file::SystemReason(errno));
        return nullptr;
    }
    // A missing file (ENOENT) gets here too: the unit is still built, and its own reason is told
    // when CheckKarteStep asks LoadFailure.
    return std::make_unique<SoftwareSignatureUnit>(file, InstallationSecret::Reveal(stored));
}

// Tells Initialize whether a missing unit file may be made anew: a register that already has
// records, in the DEP or waiting in the outbox, gets no new key. Errors of the databases are
// thrown to the caller.
bool RksvDEPAT::RegisterHasRecord() const
{
    // A DEP file of the register with a row of it.
    const QString fileName = DEPAblage::FileName(m_kassenId);
    // Without a DEP file the outbox alone decides; without a main database or its outbox table the
    // answer is no.
    if (!QFileInfo::exists(gFirmenPath + fileName))
        return gConnection && mdlDezuzorurodu50::TableExists(*gConnection, QStringLiteral("tbDEPAusgang"))
            && !gConnection->Execute(QStringLiteral("SELECT ID FROM tbDEPAusgang WHERE RSVK_KassenID = ?"), {m_kassenId})
                    ->Eof();
    auto connection = std::make_shared<ado::Connection>(JetConnectionString(gFirmenPath, fileName)
                                                        + QStringLiteral(";Mode=Read"));
    // If the DEP cannot be opened this throws, and Initialize refuses the unit instead of taking
    // the register for a new one.
    connection->Open();
    const auto rows = connection->Execute(QStringLiteral("SELECT COUNT(*) FROM tbDEP WHERE RSVK_KassenID = ?"),
                                          {m_kassenId});
    const bool any = rows->Fields(0).Value().toInt() > 0;
    rows->Close();
    connection->Close();
    // One record in the DEP settles it; the outbox is counted just when the DEP has none for this
    // register.
    if (any || !gConnection || !mdlDezuzorurodu50::TableExists(*gConnection, QStringLiteral("tbDEPAusgang")))
        return any;
    // Records waiting in the outbox of the main database.
    const auto waiting = gConnection->Execute(
        QStringLiteral("SELECT COUNT(*) FROM tbDEPAusgang WHERE RSVK_KassenID = ?"), {m_kassenId});
    const bool some = waiting->Fields(0).Value().toInt() > 0;
    waiting->Close();
    return some;
}

void RksvDEPAT::setSQLServerActive(bool active)
{
    m_sqlServerActive = active;
}

bool RksvDEPAT::SQLServerActive() const
{
    return m_sqlServerActive;
}

// A readiness step: its name in the messages, the unit's member, and the text of each code
// that has one (another code fails without a text).
struct RksvStep
{
    const char *name;
    // A pointer to member lets runStep treat the four checks alike.
    int (SignatureUnit::*call)();
    // The list does not own its entries. The steps below are constants at namespace scope, which
    // keeps their entries alive for the whole run; a step made from a temporary list would be left
    // with dangling ones.
    std::initializer_list<std::pair<int, const char *>> texts;
};

namespace {

const RksvStep CheckSoftwareStep{"CheckSoftware",
                             &SignatureUnit::CheckSoftware,
                             {{2, "Registry Einträge des a.sign Client fehlen."},
                              {3, "a.sign Client Version ist nicht ausreichend. Bitte aktualisieren Sie die "
                                  "benötigte a.sign Client Software."},
                              {4, "a.sign Client konnte nicht geladen werden."},
                              {5, "a.sign Client - Allgemeiner Fehler."}}};
const RksvStep InitObjectStep{"InitObject",
                          &SignatureUnit::Initialize,
                          {{1, "a.sign Client konnte nicht geladen werden."},
                           {2, "a.sign Client DLL ist falsch oder Funktione fehlen."},
                           {3, "a.sign Client kann nicht initialisiert werden oder wurde schon initialisiert."}}};
// Run as part of Initialize and also alone by CheckKarte, so it must work on a unit that is
// already set up.
const RksvStep CheckKarteStep{"CheckKarte",
                          &SignatureUnit::CheckCard,
                          {{1, "Es wurde keine aktivierte RKSV Chip Karte gefunden."},
                           {2, "Es wurde keine RKSV Chip Karte in den Kartenleser eingelegt."}}};
const RksvStep LoadInfoStep{"LoadInfo",
                        &SignatureUnit::LoadInfo,
                        {{1, "a.sign Client nicht initialisiert."}, {2, "Fehler im a.sign Client."}}};

} // namespace

// Calls the step's member on the current unit and takes 0 for success. Other codes and exceptions
// give false, with the message set if a text is known. The message is not cleared here; that is
// the caller's part.
bool RksvDEPAT::runStep(const RksvStep &step)
{
    // Without a unit the step fails and the earlier message stays, for instance the one telling
    // why Initialize got no unit.
    if (!m_unit)
        return false;
    try {
        const int code = (m_unit.get()->*step.call)();
        if (code == 0)
            return true;
        for (const auto &[known, text] : step.texts) {
            if (known == code)
                m_errorMessage = prefix(step.name) + QString::fromUtf8(text);
        }
        // A unit that names its own reason (the software unit's file missing or unreadable, and
        // where) is told in its words, not as the card reader's code.
        if (step.call == &SignatureUnit::CheckCard) {
            // Overwrites the text chosen by code above, so it has to come after the loop.
            if (const QString reason = m_unit->LoadFailure(); !reason.isEmpty())
                m_errorMessage = prefix(step.name) + reason;
        }
        return false;
    } catch (const platform::Error &error) {
        m_errorMessage = prefix(step.name) + error.description();
    } catch (const std::exception &error) {
        m_errorMessage = prefix(step.name) + QString::fromLocal8Bit(error.what());
    }
    return false;
}

// Checks the present unit again without rebuilding it. The result tells the outcome: a success
// leaves an earlier message standing.
bool RksvDEPAT::CheckKarte()
{
    return runStep(CheckKarteStep);
}

// Replaces the unit and runs the four readiness steps on the new one. It needs the register ID,
// from which the unit's file and password key are named. On false, ErrorMessage tells the reason.
bool RksvDEPAT::Initialize()
{
    m_errorMessage.clear();
    // The old unit is finalized before a new one is made, so two are never in use at once.
    // References from readyUnit end here.
    if (m_unit) {
        m_unit->Finalize();
        m_unit.reset();
    }
    // The register ID is field 2 of the data string, whose fields "_" separates.
    if (m_kassenId.isEmpty() || m_kassenId.contains(QLatin1Char('_'))) {
        m_errorMessage = prefix("Initialize")
                         + QStringLiteral("Die RKSV-KassenID '%1' ist leer oder enthält das Zeichen '_'. Bitte "
                                          "benennen Sie den Computer um.")
                               .arg(m_kassenId);
        return false;
    }
    std::unique_ptr<SignatureUnit> unit;
    QString failure;
    try {
        if (m_factory) {
            unit = m_factory(m_kassenId);
        } else {
            // The records are looked up just when the file is missing, so a normal start does not
            // open the DEP at this point.
            const bool mayCreate = !QFileInfo::exists(SoftwareUnitFile(m_kassenId)) && !RegisterHasRecord();
            unit = RegisterSoftwareUnit(m_kassenId, mayCreate, &failure);
        }
    } catch (const platform::Error &error) {
        failure = error.description();
    }
    if (!unit) {
        // A factory may return null without a reason; the general text covers that.
        m_errorMessage = prefix("Initialize")
                         + (failure.isEmpty() ? QStringLiteral("Die Signatureinheit kann nicht erstellt werden.")
                                              : failure);
        return false;
    }
    // Has to precede the steps, as runStep works on m_unit. After a failed step the unit stays, so
    // CheckKarte can be tried again.
    m_unit = std::move(unit);

    // Each step builds on the one before, and the first failure ends the row. Clearing the message
    // each time makes sure that the text left over belongs to the failing step.
    for (const RksvStep *step : {&CheckSoftwareStep, &InitObjectStep, &CheckKarteStep, &LoadInfoStep}) {
        m_errorMessage.clear();
        if (!runStep(*step))
            return false;
    }
    // An empty record offers no serial, so this can take nothing but the serial of the unit just
    // loaded.
    rememberCertificateSerial(DEPSatz());
    return true;
}

QString RksvDEPAT::ErrorMessage() const
{
    return m_errorMessage;
}

// Set before OpenDEP, the key also allows the turnover check there; without a valid one that check
// is skipped and signing is refused.
void RksvDEPAT::SetAesKey(const QString &key)
{
    m_aesKey = key;
}

QString RksvDEPAT::GetAesKey()
{
    return m_aesKey;
}

// Without a key the result is empty, not the check value of an empty text.
QString RksvDEPAT::GetAESKeyCheckSum()
{
    return m_aesKey.isEmpty() ? QString() : RksvCrypto::AesKeyCheckValue(m_aesKey);
}

// Turns a missing unit into an error naming the calling member. It proves just that a unit exists,
// not that its steps succeeded. The reference holds until the next Initialize.
SignatureUnit &RksvDEPAT::readyUnit(const char *member) const
{
    if (!m_unit)
        throw platform::Error(91, QStringLiteral("DEPAT.") + QString::fromLatin1(member),
                              QStringLiteral("Die RKSV Sicherheitseinrichtung ist nicht bereit."));
    return *m_unit;
}

QString RksvDEPAT::GetAnbieter()
{
    return readyUnit("GetAnbieter").Provider();
}

// Gives the unit's CertificateSerial; the data strings carry CertificateSerialHex instead, as
// rememberCertificateSerial keeps it.
QString RksvDEPAT::GetSerialNumber()
{
    return readyUnit("GetSerialNumber").CertificateSerial();
}

QString RksvDEPAT::GetUnitKind()
{
    return readyUnit("GetUnitKind").UnitKind();
}

// Throws without a unit, whereas WriteDEPExport turns the same error into its result text.
QString RksvDEPAT::GetDEPHeader()
{
    SignatureUnit &unit = readyUnit("GetDEPHeader");
    return DEPExport::Header(unit.Certificate(), unit.IssuerCertificate());
}

QString RksvDEPAT::GetDEPFooter() const
{
    return DEPExport::Footer();
}

// Empties the outbox as far as possible, then exports the DEP with whatever is still waiting. The
// unit must be ready, because its certificate pair stands in for serials the DEP's table lacks.
QString RksvDEPAT::WriteDEPExport(QIODevice &out)
{
    try {
        SignatureUnit &unit = readyUnit("WriteDEPExport");
        if (!DEPIsOpen())
            return QStringLiteral("Das Datenerfassungsprotokoll ist nicht verfügbar: ") + DEPFailure();
        // Moved first, so that records normally come from the DEP itself. A failure does not stop
        // the export, as the outbox is read as well.
        MoveOutbox();
        // Records a DEP that cannot be written leaves in the outbox belong to the export too.
        ado::Connection *main = gConnection && gConnection->transactionLevel() == 0 ? gConnection.get() : nullptr;
        // main is null while a transaction is open: the outbox may then hold records of a booking
        // that is still rolled back.
        return DEPExport::Write(out, *m_ablage->Connection(), m_kassenId, unit.Certificate(), unit.IssuerCertificate(),
                                main);
    } catch (const platform::Error &error) {
        return error.description();
    }
}

// Null also when the file is open but OpenDEP found a fault in it, such as a turnover that
// disagrees.
std::shared_ptr<ado::Connection> RksvDEPAT::DEPConnection() const
{
    return DEPIsOpen() ? m_ablage->Connection() : nullptr;
}

// Gives field 4 of the data string, for example 2017-04-01T09:05:00.
QString RksvDEPAT::GetDateTime(QDate day, QTime time)
{
    // Local date and time as they stand, no zone: "yyyy-mm-ddThh:mm:ss".
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') + time.toString(QStringLiteral("HH:mm:ss"));
}

QString RksvDEPAT::KassenID() const
{
    return m_kassenId;
}

// Belongs before Initialize and OpenDEP: both derive their files from the ID, and a later change
// does not reopen them.
void RksvDEPAT::setKassenID(const QString &kassenID)
{
    m_kassenId = kassenID;
}

// The five rates are set in percent, while bookings carry hundredths of a percent: 20.0 here
// matches 2000 in SlotOfRate.
void RksvDEPAT::setSteuerSatz_Null(double rate)
{
    m_rates[DEPSatz::Null] = rate;
}

void RksvDEPAT::setSteuerSatz_Normal(double rate)
{
    m_rates[DEPSatz::Normal] = rate;
}

void RksvDEPAT::setSteuerSatz_Ermaessigt1(double rate)
{
    m_rates[DEPSatz::Ermaessigt1] = rate;
}

void RksvDEPAT::setSteuerSatz_Ermaessigt2(double rate)
{
    m_rates[DEPSatz::Ermaessigt2] = rate;
}

void RksvDEPAT::setSteuerSatz_Besonders(double rate)
{
    m_rates[DEPSatz::Besonders] = rate;
}

namespace {

const QString RksvTitle = QStringLiteral("RKSV Sicherheitseinrichtung");

// Amounts in the data string: at least one digit, a comma, two decimals, "-" for a negative
// value; no thousands separator. A negated 0 is "0,00".
QString amount(qint64 cents)
{
    // Split from the magnitude, with the sign put in front separately: -7 / 100 is 0 in whole
    // numbers and would lose its minus. So -7 gives "-0,07" and -1234 gives "-12,34".
    const qint64 whole = cents < 0 ? -cents : cents;
    return QString(cents < 0 ? QStringLiteral("-") : QString()) + QString::number(whole / 100) + QLatin1Char(',')
           + QStringLiteral("%1").arg(whole % 100, 2, 10, QLatin1Char('0'));
}

// Any other form, the empty text included, gives an invalid date, which readBooking takes as the
// request to use the booking's own moment.
QDate parseDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
}

QTime parseTime(const QString &text)
{
    return QTime::fromString(text.trimmed(), QStringLiteral("HH:mm:ss"));
}

// Takes the description of a platform::Error as it stands; the text of other exceptions is decoded
// from the local 8-bit encoding.
QString describe(const std::exception &error)
{
    if (const auto *e = dynamic_cast<const platform::Error *>(&error))
        return e->description();
    return QString::fromLocal8Bit(error.what());
}

} // namespace

// Checked at each use, since the global connection may be absent; the error is then handled where
// the callers catch.
ado::Connection &RksvDEPAT::mainConnection() const
{
    if (!gConnection)
        throw platform::Error(91, QStringLiteral("DEPAT"), QStringLiteral("Die Hauptdatenbank ist nicht geöffnet."));
    return *gConnection;
}

// Opens the register's store and judges it. The outcome lies in m_depFailure, which DEPIsOpen and
// DEPFailure read; the start receipt's flag is set anew each time.
void RksvDEPAT::OpenDEP()
{
    m_ablage = std::make_unique<DEPAblage>(m_kassenId);
    m_depFailure = m_ablage->Open();
    m_startBelegExist = false;
    if (!m_depFailure.isEmpty())
        return;
    try {
        m_startBelegExist = m_ablage->HasRecord(mainConnection());
        // A disagreement is kept as a failure of the DEP, so DEPIsOpen turns false and nothing is
        // signed on top of a changed counter.
        if (m_startBelegExist)
            m_depFailure = turnoverDisagreement(mainConnection());
    } catch (const std::exception &error) {
        m_depFailure = QString::fromLocal8Bit(error.what());
    }
}

// Compares the last record's stored counter with the one its signed data string carries in
// encrypted form. An empty text means that they agree or that no signed counter could be read.
QString RksvDEPAT::turnoverDisagreement(ado::Connection &main) const
{
    if (!RksvCrypto::IsAesKey(m_aesKey))
        return {};
    const auto counterOf = [this](const DEPSatz &satz) -> std::optional<qint64> {
        const QStringList fields = RksvCrypto::JwsPayload(satz.DEPCode).split(QLatin1Char('_'));
        // The data string begins with "_", so its twelve fields split into thirteen parts with an
        // empty one in front; the counter is at index 10.
        if (fields.size() != 13 || fields.at(10) == RksvCrypto::CancellationField())
            return std::nullopt;
        return RksvCrypto::DecryptTurnover(m_aesKey, m_kassenId, QString::number(satz.RsvkBelegNr), fields.at(10));
    };
    const DEPSatz last = m_ablage->Last(main);
    std::optional<qint64> counter = counterOf(last);
    if (!counter) {
        // A cancellation carries its marker in place of the counter: the last counter signed,
        // with the amounts signed after it.
        const QList<DEPSatz> all = m_ablage->All(main);
        // Walks back from the newest record, adding up signed amounts until a readable counter
        // turns up. With a signed counter of 5000 followed by cancellations of -1200 and -300,
        // later is -1500 and the expected counter 3500.
        qint64 later = 0;
        for (auto it = all.crbegin(); it != all.crend() && !counter; ++it) {
            if (const std::optional<qint64> signedCounter = counterOf(*it)) {
                counter = *signedCounter + later;
            } else if (const auto amounts = DEPAblage::SignedAmounts(it->DEPCode)) {
                for (const qint64 betrag : *amounts)
                    later += betrag;
            } else {
                // A record with neither counter nor readable amounts breaks the sum, so no
                // judgement is made.
                break;
            }
        }
    }
    if (!counter || *counter == last.Umsatz)
        return {};
    // Amounts are in cents, and the raw currency value counts ten-thousandths: 1234 cents become
    // 123400 and read 12,34.
    return QStringLiteral("Der Umsatzzähler nach dem Beleg %1 der Kasse %2 steht im Datenerfassungsprotokoll mit %3 €, "
                          "die signierten Belege tragen %4 €: das Datenerfassungsprotokoll wurde verändert.")
        .arg(last.RsvkBelegNr)
        .arg(m_kassenId, GermanFormat::formatCurrency(Currency::fromRaw(last.Umsatz * 100)),
             GermanFormat::formatCurrency(Currency::fromRaw(*counter * 100)));
}

// Three conditions: a store was made, its connection is still open, and OpenDEP left no failure.
// Callers that need a usable DEP must ask this, not just whether m_ablage is set.
bool RksvDEPAT::DEPIsOpen() const
{
    return m_ablage && m_ablage->IsOpen() && m_depFailure.isEmpty();
}

// Damage reported by the store goes before the failure noted when it was opened.
QString RksvDEPAT::DEPFailure() const
{
    if (m_ablage && !m_ablage->Damage().isEmpty())
        return m_ablage->Damage();
    return m_depFailure;
}

bool RksvDEPAT::StartBelegExist() const
{
    return m_startBelegExist;
}

// Carries waiting records into the DEP. A failure loses nothing, as the export and later moves
// still find them in the outbox.
void RksvDEPAT::MoveOutbox()
{
    if (!m_ablage || !gConnection)
        return;
    const QString failure = m_ablage->Move(*gConnection);
    // One message per object is enough: this runs after every booking, and a lasting fault would
    // otherwise stop the cashier each time.
    if (failure.isEmpty() || m_moveFailureShown)
        return;
    m_moveFailureShown = true;
    platform::ui::MsgBox(failure, platform::ui::vbExclamation, RksvTitle);
}

// In cents; 0 without a store. Throws if the main database is not open.
qint64 RksvDEPAT::UmsatzZaehler() const
{
    return m_ablage ? m_ablage->Last(mainConnection()).Umsatz : 0;
}

QList<DEPSatz> RksvDEPAT::Records() const
{
    return m_ablage ? m_ablage->All(mainConnection()) : QList<DEPSatz>();
}

// Builds the text that is signed. Split at "_", index 2 is the register, 3 the number, 4 the
// moment, 5 to 9 the amounts, 10 the counter, 11 the serial and 12 the chain value.
// CertificateSerialOf, IsCancellationOf and the turnover check rely on these places.
QString RksvDEPAT::GetSignaturDaten(const DEPSatz &satz, const QString &umsatzFeld, const QString &chain)
{
    SignatureUnit &unit = readyUnit("GetSignaturDaten");
    QStringList fields;
    fields << QStringLiteral("_R1-") + unit.ZdaId() << m_kassenId << QString::number(satz.RsvkBelegNr)
           << GetDateTime(satz.Datum, satz.Zeit);
    // The order of the amounts is part of the signed format and is spelled out here, so it does
    // not hang on the order of the enum.
    for (const DEPSatz::Slot slot : {DEPSatz::Normal, DEPSatz::Ermaessigt1, DEPSatz::Ermaessigt2, DEPSatz::Null,
                                     DEPSatz::Besonders})
        fields << amount(satz.Betrag[slot]);
    // The serial is the remembered one, so the field stays filled while a failed unit knows none;
    // nextRecord refreshes it beforehand.
    fields << umsatzFeld << m_certificateSerial << chain;
    return fields.join(QLatin1Char('_'));
}

QString RksvDEPAT::CertificateSerial() const
{
    return m_certificateSerial;
}

// Order of preference: the serial of the loaded unit, the one already kept, the one named by the
// register's last record.
void RksvDEPAT::rememberCertificateSerial(const DEPSatz &last)
{
    // A unit that failed its CheckCard is reset and knows no serial any more; the register's
    // certificate is still the one it had.
    const QString loaded = m_unit ? m_unit->CertificateSerialHex() : QString();
    if (!loaded.isEmpty())
        m_certificateSerial = loaded;
    else if (m_certificateSerial.isEmpty())
        m_certificateSerial = last.CertificateSerial();
}

// Signs one data string and returns its compact form. *reason stays empty on success; otherwise it
// tells why, and the result carries the failure marker. The caller decides whether such a record
// may be kept. A unit must be present.
QString RksvDEPAT::sign(const DEPSatz &satz, const QString &umsatzFeld, const QString &chain, QString *reason)
{
    const QString payload = GetSignaturDaten(satz, umsatzFeld, chain);
    const QByteArray input = RksvCrypto::JwsSigningInput(payload);
    try {
        const platform::signature::SignResult result = m_unit->Sign(input);
        // An answer is not enough: the signature is verified against the unit's certificate, and
        // one that does not verify counts as a failure of the unit.
        if (!result.ok()) {
            *reason = result.failure.isEmpty() ? QStringLiteral("Die Signatureinheit lieferte keine Signatur.")
                                               : result.failure;
        } else if (!RksvCrypto::VerifyEs256(m_unit->Certificate(), input, result.signature)) {
            *reason = QStringLiteral("Die Signatur der Signatureinheit ist nicht gültig.");
        } else {
            // Stored before the record is handed back, so that the export can find the certificate
            // pair for the serial in field 11.
            const QString stored = m_ablage->StoreCertificate(m_unit->CertificateSerialHex(), m_unit->Certificate(),
                                                              m_unit->IssuerCertificate());
            // The unit worked but the DEP did not. This must stop the record rather than mark it
            // as unsigned, hence the throw with this source.
            if (!stored.isEmpty())
                throw platform::Error(5, QStringLiteral("DEPAT"), stored);
            return RksvCrypto::JwsCompact(payload, result.signature);
        }
    } catch (const platform::Error &error) {
        // Lets the storage error above pass through; errors with another source count as a failure
        // of the unit.
        if (error.source() == QLatin1String("DEPAT"))
            throw;
        *reason = error.description();
    } catch (const std::exception &error) {
        *reason = QString::fromLocal8Bit(error.what());
    }
    // The rules' form of a record whose signature creation unit failed.
    return RksvCrypto::JwsCompactFailed(payload);
}

void RksvDEPAT::tellUnitFailure(const QString &reason)
{
    // After the booking's transaction: the booking stands, the cashier learns why its receipt
    // carries the note.
    const QString text =
        QStringLiteral("Die Signatur des Beleges konnte nicht erstellt werden. Der Beleg trägt den Vermerk "
                       "\"Sicherheitseinrichtung ausgefallen\".\r\n\r\nGrund: ")
        + reason
        + QStringLiteral("\r\n\r\nEin Ausfall der Sicherheitseinrichtung von mehr als 48 Stunden muss dem Finanzamt "
                         "über FinanzOnline gemeldet werden.");
    // Runs from the event loop once the current call has returned, so no message box holds the
    // booking's transaction open. The text is captured by copy because the local is gone by then.
    QTimer::singleShot(0, qApp, [text] { platform::ui::MsgBox(text, platform::ui::vbExclamation, RksvTitle); });
}

// Gives the first obstacle in the order unit, DEP, key; empty means that sign and nextRecord have
// what they rely on.
QString RksvDEPAT::notReadyToSign() const
{
    if (!m_unit)
        return QStringLiteral("Die RKSV Sicherheitseinrichtung ist nicht bereit.");
    if (!DEPIsOpen())
        return QStringLiteral("Das Datenerfassungsprotokoll ist nicht verfügbar: ") + DEPFailure();
    if (!RksvCrypto::IsAesKey(m_aesKey))
        return QStringLiteral("Für die RKSV Sicherheitseinrichtung ist kein gültiger AES-Schlüssel hinterlegt.");
    return {};
}

// Fills *record with the booking's moment and its signed amounts per slot; number, counter and
// signature are added by nextRecord. On a refusal the record may be partly filled and must not be
// used.
QString RksvDEPAT::readBooking(ado::Connection &main, qint32 BuchungID, bool bStorno, const QString &szDatum,
                               const QString &szZeit, DEPSatz *record) const
{
    const auto head = main.Execute(
        QStringLiteral("SELECT Datum, Zeit, BelegNr, ZahlArt FROM tbBuchung WHERE BuchungID = ?"), {BuchungID});
    if (head->Eof()) {
        head->Close();
        return QStringLiteral("Die Buchung %1 wurde nicht gefunden.").arg(BuchungID);
    }
    QDate datum = parseDate(szDatum);
    QTime zeit = parseTime(szZeit);
    // Bookings pass their moment as text; the import passes empty texts and so gets the stored
    // one.
    if (!datum.isValid()) {
        // The booking's own moment (a booking without a date is refused); one without a time
        // counts from midnight.
        datum = head->Fields(QStringLiteral("Datum")).Value().toDate();
        const ado::Variant at = head->Fields(QStringLiteral("Zeit")).Value();
        zeit = at.isNull() ? QTime(0, 0) : at.toTime();
    }
    const qint32 belegNr = head->Fields(QStringLiteral("BelegNr")).Value().toInt();
    const ado::Variant zahlArt = head->Fields(QStringLiteral("ZahlArt")).Value();
    // A withdrawal takes money out, so its amounts are signed with the opposite sign.
    const bool entnahme = !zahlArt.isNull() && zahlArt.toString().toUpper() == QLatin1String("ENTNAHME");
    head->Close();

    // The booking's gross amounts by rate, in cents; only subtotal lines stay out.
    const std::map<qint32, qint64> byRate = mdlDezuzorurodu50::SignedCentsByRate(main, BuchungID);

    *record = DEPSatz();
    record->Datum = datum;
    record->Zeit = zeit;
    record->BelegNr = belegNr;
    record->BuchungID = BuchungID;
    record->BelegTyp = QStringLiteral("BB");
    record->KassenID = m_kassenId;
    for (const auto &[rate, sum] : byRate) {
        const std::optional<DEPSatz::Slot> slot = SlotOfRate(rate, m_rates);
        // A rate without a slot refuses the whole booking; leaving out its amount would make the
        // signed total and the turnover counter wrong.
        if (!slot)
            return QStringLiteral("Der Steuersatz %1 % ist keinem RKSV-Steuersatz zugeordnet.")
                       .arg(GermanFormat::CStr(rate / 100.0))
                   + QStringLiteral("\r\n\r\n")
                   + QStringLiteral("Bitte prüfen Sie die Steuersätze unter 'RKSV - TSE' -> 'Steuersätze "
                                    "bearbeiten'.");
        record->Betrag[*slot] += sum;
    }
    // The two reversals cancel each other: a sale of 5000 cents stays 5000, its cancellation is
    // -5000, a withdrawal is -5000 and a cancelled withdrawal 5000 again.
    for (qint64 &betrag : record->Betrag) {
        if (entnahme)
            betrag = -betrag;
        if (bStorno)
            betrag = -betrag;
    }
    return {};
}

// Completes a record as the successor of last: number, counter, chain value and signature. It
// stores nothing, so the caller must store the result and pass it as last next time, or the chain
// would fork.
DEPSatz RksvDEPAT::nextRecord(DEPSatz satz, bool storno, const DEPSatz &last, bool mayMark, QString *unitFailure)
{
    // Checked before adding 1, so every number given out fits a qint32, as the queries by number
    // expect.
    if (last.RsvkBelegNr >= std::numeric_limits<qint32>::max())
        throw platform::Error(6, QStringLiteral("DEPAT"),
                              QStringLiteral("Die RKSV-Belegnummer überschreitet den zulässigen Bereich."));
    const bool start = satz.BelegTyp == QLatin1String("SB");
    satz.KassenID = m_kassenId;
    // An empty last has number 0 and counter 0, so the start receipt becomes number 1.
    satz.RsvkBelegNr = last.RsvkBelegNr + 1;
    qint64 sum = 0;
    for (const qint64 betrag : satz.Betrag)
        sum += betrag;
    // The counter moves for cancellations too: after 10000, a sale of 2400 gives 12400 and its
    // cancellation leads back to 10000, although the data string then shows the marker instead.
    satz.Umsatz = last.Umsatz + sum;
    const QString umsatzFeld =
        storno ? RksvCrypto::CancellationField()
               : RksvCrypto::EncryptTurnover(m_aesKey, m_kassenId, QString::number(satz.RsvkBelegNr), satz.Umsatz);
    // Must come before sign, which puts the remembered serial into the data string.
    rememberCertificateSerial(last);
    QString reason;
    // The start receipt has no predecessor and is chained to the register ID; each other record is
    // chained to the full compact text of the one before it.
    satz.DEPCode = sign(satz, umsatzFeld, RksvCrypto::ChainValue(start ? m_kassenId : last.DEPCode), &reason);
    if (!reason.isEmpty()) {
        // Receipts no booking carries are never written with the failure marker.
        if (!mayMark)
            throw platform::Error(5, QStringLiteral("DEPAT"),
                                  QStringLiteral("Die Signatureinheit hat den Beleg nicht signiert: ") + reason);
        // One booking can produce several records; the first reason is kept for the single message
        // to the cashier.
        if (unitFailure && unitFailure->isEmpty())
            *unitFailure = reason;
    }
    return satz;
}

// Writes a booking's record together with the month, year and collective receipts due around it.
// last is moved on with each record, so the caller can go straight to the next booking.
void RksvDEPAT::chainBooking(const DEPSatz &record, bool storno, DEPSatz &last, bool mayMark,
                             const std::function<void(const DEPSatz &)> &put, QString *unitFailure)
{
    // Taken before anything is written, since last then moves on to the new records.
    const bool failedBefore = RksvCrypto::IsFailedSignature(last.DEPCode);
    // Moves last on, hands the record to put and tells whether it was really signed.
    const auto write = [&](const DEPSatz &satz, bool asStorno) {
        last = nextRecord(satz, asStorno, last, mayMark, unitFailure);
        put(last);
        return !RksvCrypto::IsFailedSignature(last.DEPCode);
    };
    const auto special = [&](const QString &typ, QDate day, QTime time) {
        // All amounts stay 0, so a special receipt takes a number but leaves the turnover counter
        // as it was.
        DEPSatz satz;
        satz.Datum = day;
        satz.Zeit = time;
        satz.BelegTyp = typ;
        write(satz, false);
    };
    // Month receipt after a booking record when the period changes, dated as that record;
    // then the year receipt after it when the year changes, dated 31.12. 23:59:59.
    if (last.BelegTyp == QLatin1String("BB")
        && (record.Datum.month() != last.Datum.month() || record.Datum.year() != last.Datum.year()))
        special(QStringLiteral("MB"), last.Datum, last.Zeit);
    // Relies on special having moved last on to the month receipt. After a booking on 30.12.2023,
    // one on 02.01.2024 gets "MB" dated 30.12.2023, "JB" dated 31.12.2023 and then its own record.
    // A change of month within a year gives just the "MB".
    if (record.Datum.year() > last.Datum.year() && last.BelegTyp == QLatin1String("MB"))
        special(QStringLiteral("JB"), QDate(last.Datum.year(), 12, 31), QTime(23, 59, 59));
    // write has to stand first in the condition: with the operands swapped, the booking would not
    // be written at all unless the record before it had failed.
    if (write(record, storno) && failedBefore) {
        // The failure has ended: a signed collective receipt with all amounts 0.
        DEPSatz sammel;
        sammel.Datum = record.Datum;
        sammel.Zeit = record.Zeit;
        sammel.BelegTyp = QStringLiteral("BB");
        write(sammel, false);
    }
}

// Signs a booking, or its cancellation, and puts the records into the outbox over the main
// connection, so that they share the booking's transaction. A non-empty text is a refusal and the
// booking must not be kept.
QString RksvDEPAT::CreateBelegFromBuchung(qint32 BuchungID, bool bStorno, const QString &szDatum,
                                          const QString &szZeit)
{
    try {
        if (const QString notReady = notReadyToSign(); !notReady.isEmpty())
            return notReady;
        ado::Connection &main = mainConnection();
        DEPSatz record;
        if (const QString refused = readBooking(main, BuchungID, bStorno, szDatum, szZeit, &record); !refused.isEmpty())
            return refused;
        // A receipt is cancelled once: books that show a signed cancellation undone (restored
        // behind the DEP) must not get it signed a second time.
        if (bStorno) {
            // Looks at the signed record of this same booking; a cancellation made under another
            // booking's row is looked for by paymentCancelledBefore.
            if (const std::optional<DEPSatz> signedBefore = m_ablage->FindBuchung(main, BuchungID, m_kassenId, QStringLiteral("BB"));
                signedBefore && IsCancellationOf(signedBefore->DEPCode))
                return QStringLiteral("Der Beleg Nr. %1 ist bereits storniert: das Datenerfassungsprotokoll der Kasse %2 "
                                      "enthält seine signierte Stornierung (RKSV-Beleg %3).")
                    .arg(record.BelegNr)
                    .arg(m_kassenId)
                    .arg(signedBefore->RsvkBelegNr);
            if (const QString cancelledBefore = paymentCancelledBefore(main, BuchungID); !cancelledBefore.isEmpty())
                return cancelledBefore;
        }
        DEPSatz last = m_ablage->Last(main);
        // Without a start receipt there is nothing to chain to.
        if (!last.exists())
            return QStringLiteral("Für die Kasse %1 gibt es noch keinen Startbeleg.").arg(m_kassenId);
        QString unitFailure;
        // Marking is allowed here: if the unit fails, the booking is still recorded, with the
        // failure marker, and the reason is shown afterwards.
        chainBooking(record, bStorno, last, true, [&](const DEPSatz &satz) { m_ablage->AddToOutbox(main, satz); },
                     &unitFailure);

        if (!unitFailure.isEmpty())
            tellUnitFailure(unitFailure);
        // Once the booking's transaction is committed its records move into the DEP.
        QTimer::singleShot(0, qApp, [weak = std::weak_ptr<RksvDEPAT *>(m_self)] {
            // The timer can fire after this object is gone; the weak pointer then yields nothing
            // and the move is left out.
            if (const auto self = weak.lock())
                (*self)->MoveOutbox();
        });
        return {};
    } catch (const std::exception &error) {
        // Records put into the outbox before the error are not taken back here; that is left to
        // the rollback of the booking.
        return describe(error);
    }
}

// Finds a signed cancellation of an invoice's payment that the books no longer know. It compares
// the DEP with the rows of tbBuchung and gives the refusal text, or an empty one if nothing speaks
// against the cancellation.
QString RksvDEPAT::paymentCancelledBefore(ado::Connection &main, qint32 BuchungID) const
{
    const auto head =
        main.Execute(QStringLiteral("SELECT SourceBelegTyp, SourceBelegNr FROM tbBuchung WHERE BuchungID = ?"), {BuchungID});
    // A missing row is treated like empty source columns, so both end at the check below.
    const ado::Variant sourceTyp = head->Eof() ? ado::Variant::null() : head->Fields(0).Value();
    const ado::Variant sourceNr = head->Eof() ? ado::Variant::null() : head->Fields(1).Value();
    head->Close();
    // Just bookings that stem from an invoice ("RG") can be cancelled under a row of their own.
    if (sourceTyp.isNull() || sourceNr.isNull() || sourceTyp.toString().trimmed().toUpper() != QLatin1String("RG"))
        return {};
    // The receipts of the books that stand for cancelled payments of the invoice.
    QSet<qint32> cancellations;
    std::optional<qint32> invoice;
    for (auto rows = main.Execute(QStringLiteral("SELECT BuchungID, BelegTyp FROM tbBuchung WHERE (BelegTyp = 'RG' AND "
                                                 "BelegNr = ?) OR (SourceBelegTyp = 'RG' AND SourceBelegNr = ?)"),
                                  {sourceNr, sourceNr});
         !rows->Eof(); rows->MoveNext()) {
        // The query returns two kinds of rows: the invoice itself, and the receipts that name it
        // as their source, among them the booking now being cancelled.
        if (rows->Fields(1).Value().toString().trimmed().toUpper() == QLatin1String("RG"))
            invoice = rows->Fields(0).Value().toInt();
        else
            cancellations.insert(rows->Fields(0).Value().toInt());
    }
    if (!invoice)
        return {};
    const std::optional<DEPSatz> payment = m_ablage->FindBuchung(main, *invoice, m_kassenId, QStringLiteral("BB"));
    // Without a signed payment, or if the record found is itself a cancellation, there is nothing
    // to compare with.
    if (!payment || IsCancellationOf(payment->DEPCode))
        return {};
    // A cancellation mirrors the payment slot by slot: a payment of 1200 and 300 cents in two
    // slots is matched by -1200 and -300 in the same slots, not merely by an equal total.
    std::array<qint64, DEPSatz::SlotCount> reversed{};
    for (int slot = 0; slot < DEPSatz::SlotCount; ++slot)
        reversed[slot] = -payment->Betrag[slot];
    for (const DEPSatz &later : m_ablage->All(main)) {
        // Candidates are later in the chain, carry the cancellation marker and have exactly the
        // mirrored amounts.
        if (later.RsvkBelegNr <= payment->RsvkBelegNr || !IsCancellationOf(later.DEPCode) || later.Betrag != reversed)
            continue;
        bool inBooks = false;
        // A match whose booking still exists is accounted for, either as a receipt of this invoice
        // or as some other booking of equal amount. Just a match without a row in the books leads
        // to the refusal.
        if (!cancellations.contains(later.BuchungID)) {
            const auto row = main.Execute(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BuchungID = ?"), {later.BuchungID});
            inBooks = row->Fields(0).Value().toInt() > 0;
            row->Close();
        }
        if (!inBooks)
            return QStringLiteral("Die Zahlung der Rechnung Nr. %1 ist bereits storniert: das Datenerfassungsprotokoll der "
                                  "Kasse %2 enthält die signierte Stornierung dieser Zahlung (RKSV-Beleg %3).")
                .arg(sourceNr.toInt())
                .arg(m_kassenId)
                .arg(later.RsvkBelegNr);
    }
    return {};
}

// Precondition for methods that append to the DEP without the outbox; empty when they may go on.
QString RksvDEPAT::readyForDirectWrite(ado::Connection &main)
{
    if (const QString notReady = notReadyToSign(); !notReady.isEmpty())
        return notReady;
    // Records appended directly would stay in the DEP if the open transaction were rolled back.
    if (main.transactionLevel() > 0)
        return QStringLiteral("Der Beleg kann während einer offenen Buchung nicht erstellt werden.");
    // Waiting records have lower numbers and must be in the DEP before a new one is appended, so a
    // failed move refuses the write.
    return m_ablage->Move(main);
}

// Creates a receipt without a booking, all amounts 0, as the direct successor of the last record.
QString RksvDEPAT::specialReceipt(const QString &typ, const QString &date, const QString &time)
{
    try {
        ado::Connection &main = mainConnection();
        if (const QString refused = readyForDirectWrite(main); !refused.isEmpty())
            return refused;
        const QDate day = parseDate(date);
        const QTime at = parseTime(time);
        // Both must parse here; there is no booking whose moment could stand in.
        if (!day.isValid() || !at.isValid())
            return QStringLiteral("Datum '%1' oder Uhrzeit '%2' ist ungültig.").arg(date, time);
        const DEPSatz last = m_ablage->Last(main);
        // The start receipt must be the very first record, and any other type needs one before it.
        const bool start = typ == QLatin1String("SB");
        if (start && last.exists())
            return QStringLiteral("Die Kasse %1 hat bereits einen Startbeleg.").arg(m_kassenId);
        if (!start && !last.exists())
            return QStringLiteral("Für die Kasse %1 gibt es noch keinen Startbeleg.").arg(m_kassenId);

        DEPSatz satz;
        satz.Datum = day;
        satz.Zeit = at;
        satz.BelegTyp = typ;
        // With marking not allowed, a failed signature throws inside nextRecord and Append is not
        // reached.
        return m_ablage->Append({nextRecord(satz, false, last, false, nullptr)});
    } catch (const std::exception &error) {
        return describe(error);
    }
}

// Signs a register's existing bookings in one go and thereby starts its chain. The records are
// built in memory and appended together at the end, so a refusal on the way leaves the DEP without
// any of them.
QString RksvDEPAT::ImportBuchungen(const std::function<void(int done, int total)> &progress)
{
    // Hides the function prefix within this method.
    const QString prefix =
        QStringLiteral("Die Buchungen konnten nicht in das Datenerfassungsprotokoll übertragen werden: ");
    try {
        ado::Connection &main = mainConnection();
        if (const QString refused = readyForDirectWrite(main); !refused.isEmpty())
            return prefix + refused;
        // Possible just for a register without records, since older bookings cannot be put in
        // front of an existing chain.
        if (m_ablage->Last(main).exists())
            return prefix + QStringLiteral("Die Kasse %1 hat bereits einen Startbeleg.").arg(m_kassenId);

        // The register's bookings since 01.01.2017 in the order they were made.
        struct Buchung
        {
            qint32 id;
            QDate datum;
            QTime zeit;
            bool storniert;
        };
        std::vector<Buchung> bookings;
        {
            const auto rows = main.Execute(
                QStringLiteral("SELECT BuchungID, Datum, Zeit, IsStorniert FROM tbBuchung WHERE (ZahlArt='BAR' OR "
                               "ZahlArt='KARTE' OR ZahlArt='EINLAGE' OR ZahlArt='ENTNAHME') AND (Datum BETWEEN ? AND "
                               "?) AND (Maschine=?) ORDER BY Datum, Zeit, BuchungID"),
                {QDate(2017, 1, 1), QDate::currentDate(), m_kassenId});
            for (; !rows->Eof(); rows->MoveNext()) {
                // Empty columns get a value: no time counts as midnight, no void flag as not
                // voided.
                const ado::Variant zeit = rows->Fields(QStringLiteral("Zeit")).Value();
                const ado::Variant storniert = rows->Fields(QStringLiteral("IsStorniert")).Value();
                bookings.push_back({rows->Fields(QStringLiteral("BuchungID")).Value().toInt(),
                                    rows->Fields(QStringLiteral("Datum")).Value().toDate(),
                                    zeit.isNull() ? QTime(0, 0) : zeit.toTime(),
                                    !storniert.isNull() && storniert.toInt() != 0});
            }
            rows->Close();
        }
        if (bookings.empty())
            return prefix + QStringLiteral("Es gibt keine Buchungen dieser Kasse.");

        // The start receipt at the first booking, then each booking; a voided one as its sale
        // and its cancellation, both at its own date and time (no time of the void is kept).
        QList<DEPSatz> records;
        DEPSatz start;
        start.Datum = bookings.front().datum;
        start.Zeit = bookings.front().zeit;
        start.BelegTyp = QStringLiteral("SB");
        // The empty predecessor gives number 1 and counter 0, and type "SB" chains the record to
        // the register ID.
        DEPSatz last = nextRecord(start, false, DEPSatz(), false, nullptr);
        records << last;
        const auto put = [&records](const DEPSatz &satz) { records << satz; };
        int done = 0;
        // Three bookings within one month, one of them voided, give five records with the start
        // receipt; each change of month or year adds the receipts chainBooking inserts.
        for (const Buchung &b : bookings) {
            // The sale comes before its cancellation, so a voided booking of 2400 cents raises the
            // counter and then brings it back.
            for (const bool storno : {false, true}) {
                if (storno && !b.storniert)
                    continue;
                DEPSatz record;
                if (const QString refused = readBooking(main, b.id, storno, QString(), QString(), &record);
                    !refused.isEmpty())
                    return prefix + refused;
                // No failure text is collected: as marking is not allowed, a failed signature
                // throws and ends the import.
                chainBooking(record, storno, last, false, put, nullptr);
            }
            // Counts bookings, not records, so done reaches total at the last booking, before
            // anything is written.
            if (progress)
                progress(++done, int(bookings.size()));
        }
        // All records in one DEP transaction: the register has all of them or none.
        const QString written = m_ablage->Append(records);
        if (!written.isEmpty())
            return prefix + written;
        // Set after the append has succeeded, so the flag never announces a start receipt that was
        // not stored.
        m_startBelegExist = true;
        return {};
    } catch (const std::exception &error) {
        return prefix + describe(error);
    }
}

QString RksvDEPAT::CreateStartBeleg(const QString &date, const QString &time)
{
    return specialReceipt(QStringLiteral("SB"), date, time);
}

// Once this is the last record, AusserBetrieb answers true.
QString RksvDEPAT::CreateEndBeleg(const QString &date, const QString &time)
{
    return specialReceipt(QStringLiteral("EB"), date, time);
}

// Looks up a booking's signed record and fills the m_info members, which the RSVK_Info getters
// then return. They belong to the last call that returned true; without a match the values of an
// earlier booking stay.
bool RksvDEPAT::LoadRSVKInfoFromBuchungID(qint32 nBuchungID, const QString &szDEPKassenID, const QString &szDEPType)
{
    if (!m_ablage)
        return false;
    try {
        // Not moved during an open transaction, whose outbox rows are not final. The result is
        // ignored because the lookup goes on either way.
        if (gConnection && gConnection->transactionLevel() == 0)
            m_ablage->Move(*gConnection);
        const auto found = m_ablage->FindBuchung(mainConnection(), nBuchungID, szDEPKassenID, szDEPType);
        if (!found)
            return false;
        m_infoBelegNr = QString::number(found->RsvkBelegNr);
        m_infoQRCodeText = GetQRCodeText(found->DEPCode);
        m_infoQRCode = GetQRCodePicture(found->DEPCode);
        // Kept apart from the code's text so that the receipt can carry the note about the failed
        // unit.
        m_infoAusgefallen = RksvCrypto::IsFailedSignature(found->DEPCode);
        m_infoZeitpunkt = QDateTime(found->Datum, found->Zeit);
        m_infoStorno = IsCancellationOf(found->DEPCode);
        return true;
    } catch (const std::exception &error) {
        const auto *e = dynamic_cast<const platform::Error *>(&error);
        platform::ui::MsgBox(e ? e->description() : QString::fromLocal8Bit(error.what()), platform::ui::vbOKOnly);
        return false;
    }
}

QString RksvDEPAT::GetQRCodeText(const QString &depCode) const
{
    return RksvCrypto::MachineReadableCode(depCode);
}

// Gives a null image when the record yields no machine-readable text, so callers must check before
// drawing.
QImage RksvDEPAT::GetQRCodePicture(const QString &depCode) const
{
    const QString code = GetQRCodeText(depCode);
    return code.isEmpty() ? QImage() : RksvCrypto::QrCode(code);
}

QString RksvDEPAT::RSVK_Info_QRCodeText() const
{
    return m_infoQRCodeText;
}

QString RksvDEPAT::RSVK_Info_BelegNr() const
{
    return m_infoBelegNr;
}

QImage RksvDEPAT::RSVK_Info_QRCode() const
{
    return m_infoQRCode;
}

bool RksvDEPAT::Active() const
{
    return m_active;
}

void RksvDEPAT::setActive(bool active)
{
    m_active = active;
}

// True when the newest record is an end receipt. A missing store or an error gives false, so false
// does not prove that the register is in use.
bool RksvDEPAT::AusserBetrieb() const
{
    if (!m_ablage || !m_ablage->Connection())
        return false;
    try {
        return m_ablage->Last(mainConnection()).BelegTyp == QLatin1String("EB");
    } catch (const std::exception &) {
        return false;
    }
}
