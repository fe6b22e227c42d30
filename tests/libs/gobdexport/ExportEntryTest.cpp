/*
 * Checks the export objects and the record hash directly, without a database or a wizard run. The
 * object tests set properties and compare the text or message that comes out. The hash tests
 * compare each digest with that of the md5sum program, so the hash code is not measured against
 * itself. The installation's text is set by a free function and not on the hash object, so the
 * fingerprint test sets it before it asks for a digest. Helpers build midnight dates and turn a
 * thrown error into a number that can be compared.
 */
#include <ComRegistry.h>
#include <Crypt.h>
#include <Error.h>
#include <Export.h>
#include <ExportDSFinVK.h>
#include <MD5Hash.h>
#include <MD5HashText.h>
#include <Windows1252.h>

#include <ScriptedDialogs.h>
#include <TestEnvironment.h>

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using VyxGoBDExport::Export;
using VyxGoBDExport::ExportDSFinVK;

// Midnight stands for a date without a time of day: in the fingerprint such a value shows as
// "31.12.2024" alone.
QDateTime day(int year, int month, int dayOfMonth)
{
    return QDateTime(QDate(year, month, dayOfMonth), QTime(0, 0));
}

// md5sum of the text's Windows-1252 bytes, in capitals: the outside program's digest.
QString md5sum(const QString &text)
{
    QProcess md5;
    // Without arguments md5sum reads its standard input, so no temporary file is needed.
    md5.start(QStandardPaths::findExecutable(QStringLiteral("md5sum")), {});
    md5.waitForStarted();
    // The bytes decide the digest: "ü" is one byte in Windows-1252 but two in UTF-8, which would
    // give another result.
    md5.write(Windows1252::Encode(text));
    // md5sum prints only after the end of its input; with the channel left open, waitForFinished
    // would wait until its time ran out.
    md5.closeWriteChannel();
    md5.waitForFinished();
    // The output is the digest in small letters, blanks and "-" for standard input, so the part
    // before the first blank is the digest.
    return QString::fromLatin1(md5.readAllStandardOutput()).section(u' ', 0, 0).toUpper();
}

// Gives the number of the platform::Error that the call throws, or 0 when it throws nothing. The
// source and description are written only when such an error is caught; other exceptions pass
// through and fail the test.
long errorOf(const std::function<void()> &call, QString *source = nullptr, QString *description = nullptr)
{
    try {
        call();
    } catch (const platform::Error &e) {
        if (source)
            *source = e.source();
        if (description)
            *description = e.description();
        return e.number();
    }
    return 0;
}

TEST(ExportEntryTest, NewObjectsHoldTheirDefaults)
{
    // The default period is the whole current year, so the expected days follow the clock.
    const int year = QDate::currentDate().year();
    const std::shared_ptr<Export> plain = platform::com::CreateObject<Export>(QStringLiteral("VyxGoBDExport.Export"));
    const std::shared_ptr<ExportDSFinVK> dsfinvk =
        platform::com::CreateObject<ExportDSFinVK>(QStringLiteral("VyxGoBDExport.ExportDSFinVK"));
    ASSERT_TRUE(plain);
    ASSERT_TRUE(dsfinvk);
    // The casts give both pointers the common base type, which the list needs. The shared pointers
    // above own the objects and outlive the loop.
    for (const VyxGoBDExport::ExportEntry *entry : {static_cast<VyxGoBDExport::ExportEntry *>(plain.get()),
                                                    static_cast<VyxGoBDExport::ExportEntry *>(dsfinvk.get())}) {
        EXPECT_EQ(entry->DateFrom(), day(year, 1, 1));
        EXPECT_EQ(entry->DateTo(), day(year, 12, 31));
        EXPECT_FALSE(entry->ShowErrorDialog());
        EXPECT_FALSE(entry->DBConn());
        for (const QString &text : {entry->AnsprechPartner(), entry->Firma(), entry->Ort(), entry->Land(),
                                    entry->Telefon(), entry->OutputFolder(), entry->DBDatumFormat(),
                                    entry->DBDatumTrennZeichen(), entry->DBDatumWildCard()})
            EXPECT_TRUE(text.isEmpty());
        EXPECT_EQ(entry->Version(), QStringLiteral("1.0"));
        EXPECT_EQ(entry->ProduktName(), QStringLiteral("Vyx Group® GoBD Export"));
    }
    EXPECT_TRUE(plain->ExportArtikelDaten());
    EXPECT_FALSE(dsfinvk->TSEReady());
}

TEST(ExportEntryTest, OutputFolderEndsWithOneSlash)
{
    Export entry;
    entry.setOutputFolder(QStringLiteral("/home/anna/Dokumente"));
    EXPECT_EQ(entry.OutputFolder(), QStringLiteral("/home/anna/Dokumente/"));
    entry.setOutputFolder(QStringLiteral("/home/anna/Dokumente/"));
    EXPECT_EQ(entry.OutputFolder(), QStringLiteral("/home/anna/Dokumente/"));
    // An empty folder has to stay empty: with a slash added it would name the root folder.
    entry.setOutputFolder(QString());
    EXPECT_EQ(entry.OutputFolder(), QString());
}

TEST(ExportEntryTest, PeriodTextForBetween)
{
    struct Case
    {
        const char *format, *separator, *wildcard;
        QDateTime from, to;
        const char *expected;
    };
    // The format gives the order of the parts, the separator takes the place of its dots, and the
    // wildcard encloses each date. With "dd.mm.yyyy", no separator and "#", 1 March 2024 becomes
    // #01032024#.
    const Case cases[] = {
        {"mm.dd.yyyy", "/", "#", day(2024, 1, 1), day(2024, 12, 31), "#01/01/2024# AND #12/31/2024#"},
        {"yyyy.mm.dd", "-", "'", day(2024, 1, 1), day(2024, 12, 31), "'2024-01-01' AND '2024-12-31'"},
        {"dd.mm.yyyy", ".", "", day(2024, 3, 1), day(2024, 3, 31), "01.03.2024 AND 31.03.2024"},
        {"dd.mm.yyyy", "", "#", day(2024, 3, 1), day(2024, 3, 31), "#01032024# AND #31032024#"},
    };
    for (const Case &c : cases) {
        Export entry;
        entry.setDBDatumFormat(QString::fromLatin1(c.format));
        entry.setDBDatumTrennZeichen(QString::fromLatin1(c.separator));
        entry.setDBDatumWildCard(QString::fromLatin1(c.wildcard));
        // The period of the object plays no part: the arguments are the period.
        entry.setDateFrom(day(2020, 5, 5));
        entry.setDateTo(day(2020, 6, 6));
        EXPECT_EQ(entry.GetDatumBetweenString(c.from, c.to), QString::fromLatin1(c.expected)) << c.format;
    }
}

TEST(ExportEntryTest, EncodesUtf8AsOneCharacterPerByte)
{
    Export entry;
    const QString stueck = entry.ADO_EncodeUTF8(QStringLiteral("Stück"));
    // "ü" is C3 BC in UTF-8, so five characters become six; read as Windows-1252 those two bytes
    // are "Ã" and "¼".
    EXPECT_EQ(stueck.size(), 6);
    EXPECT_EQ(stueck, QStringLiteral("StÃ¼ck"));
    // Written out in Windows-1252, the text yields the plain UTF-8 bytes again.
    EXPECT_EQ(Windows1252::Encode(stueck), QStringLiteral("Stück").toUtf8());
    EXPECT_EQ(entry.ADO_EncodeUTF8(QStringLiteral("Kasse 1")), QStringLiteral("Kasse 1"));
    EXPECT_EQ(entry.ADO_EncodeUTF8(QString()), QString());
    // "Á" is C3 81: 0x81 is one of the bytes the code page leaves undefined.
    EXPECT_EQ(entry.ADO_EncodeUTF8(QStringLiteral("Á")), QString(QChar(0xC3)) + QChar(0x81));
}

TEST(ExportEntryTest, DSFinVKShowsItsMessageAndWritesNothing)
{
    vyxtest::TestEnvironment env;
    for (const bool ready : {false, true}) {
        ExportDSFinVK entry;
        entry.setOutputFolder(env.documents());
        entry.setTSEReady(ready);
        // Made anew in each pass, so the count of requests below covers this pass alone.
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Vyx Group® GoBD Export"),
                              ready ? QStringLiteral("Der Export nach DSFinV-K 2.0 kann nicht gestartet werden.\r\n\r\n"
                                                     "Nutzen Sie die Datenträgerüberlassung nach GoBD.")
                                    : QStringLiteral("Es ist keine TSE (Technische Sicherheitseinrichtung) vorhanden."
                                                     "\r\n\r\nDer Export nach DSFinV-K 2.0"),
                              platform::ui::vbOK);
        entry.ShowExportDialog(0);
        // Stops the test here when no message came, as the next lines read the first request.
        ASSERT_EQ(dialogs.requests().size(), 1u);
        EXPECT_EQ(dialogs.requests()[0].style, platform::ui::vbInformation | platform::ui::vbOKOnly);
        EXPECT_EQ(dialogs.requests()[0].text.startsWith(QStringLiteral("Es ist keine TSE")), !ready);
        EXPECT_TRUE(QDir(env.documents()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }
}

TEST(RecordHashTest, CryptGivesTheMd5OfTheWindows1252BytesInCapitals)
{
    VyxGoBDExport::Crypt crypt;
    // "€" has a place in Windows-1252 and "Ω" has none, so the digests agree only if both sides
    // replace it alike. The 1000 characters span several of MD5's 64-byte blocks.
    for (const QString &text : {QStringLiteral("a"), QStringLiteral("Kassenbuchung 17"), QStringLiteral("Stück für 5 €"),
                                QStringLiteral("Ωmega"), QString(1000, u'x')}) {
        const QString digest = crypt.GetMD5Hash(text);
        EXPECT_EQ(digest, md5sum(text)) << text.toStdString();
        EXPECT_EQ(digest.size(), 32);
        EXPECT_EQ(digest, digest.toUpper());
    }
    QString source;
    QString description;
    // An empty text is an error here, not the digest of zero bytes.
    EXPECT_EQ(errorOf([&] { crypt.GetMD5Hash(QString()); }, &source, &description), -2147171566);
    EXPECT_EQ(source, QStringLiteral("MD5Hash"));
    EXPECT_EQ(description, QStringLiteral("Failed to hash data block, system error 0"));
    // The object stays usable.
    EXPECT_EQ(crypt.GetMD5Hash(QStringLiteral("a")), md5sum(QStringLiteral("a")));
}

TEST(RecordHashTest, FingerprintOfABookingEndsWithTheInstallationsText)
{
    VyxGoBDExport::SetMD5HashText(QStringLiteral("Pruef-Text-1"));
    const std::shared_ptr<VyxGoBDExport::MD5Hash> hash =
        platform::com::CreateObject<VyxGoBDExport::MD5Hash>(QStringLiteral("VyxGoBDExport.MD5Hash"));
    ASSERT_TRUE(hash);
    EXPECT_EQ(hash->BuchungID(), 0);
    // 30 December 1899 is day zero of the Visual Basic date, the value of a date never set.
    EXPECT_EQ(hash->Datum(), day(1899, 12, 30));
    EXPECT_FALSE(hash->Storniert());
    hash->setBuchungID(17);
    hash->setBelegNr(5);
    hash->setBelegTyp(QStringLiteral("BN"));
    hash->setDatum(day(2024, 12, 31));
    // A time alone is carried on day zero; only 14:35:12 enters the fingerprint.
    hash->setZeit(QDateTime(QDate(1899, 12, 30), QTime(14, 35, 12)));
    hash->setNetto(10);
    hash->setUst(1.9);
    hash->setBrutto(11.9);
    hash->setStorniert(false);
    // The fields are joined by "-" in a fixed order, with German forms: 1.9 becomes "1,9", 10
    // stays "10" and false becomes "Falsch". Changing any of these forms changes the fingerprint
    // of the same booking.
    EXPECT_EQ(hash->GetMD5Hash(), md5sum(QStringLiteral("17-5-BN-31.12.2024-14:35:12-10-1,9-11,9-Falsch-Pruef-Text-1")));
    // A negative amount puts its sign right behind the separator.
    hash->setNetto(-10);
    EXPECT_EQ(hash->GetMD5Hash(), md5sum(QStringLiteral("17-5-BN-31.12.2024-14:35:12--10-1,9-11,9-Falsch-Pruef-Text-1")));
    // A date with a time of day gives both.
    hash->setDatum(QDateTime(QDate(2024, 12, 31), QTime(14, 35, 12)));
    EXPECT_EQ(hash->GetMD5Hash(),
              md5sum(QStringLiteral("17-5-BN-31.12.2024 14:35:12-14:35:12--10-1,9-11,9-Falsch-Pruef-Text-1")));
    // An empty text keeps the one in use.
    VyxGoBDExport::SetMD5HashText(QString());
    EXPECT_EQ(hash->GetMD5Hash(),
              md5sum(QStringLiteral("17-5-BN-31.12.2024 14:35:12-14:35:12--10-1,9-11,9-Falsch-Pruef-Text-1")));
}

} // namespace
