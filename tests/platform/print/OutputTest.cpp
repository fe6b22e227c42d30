/*
 * Checks what leaves the engine: exported PDFs, barcodes and pictures in them, mails with the PDF
 * attached, and raw bytes for a printer queue. The results are read back from outside, by decoding
 * the PDF, asking a loopback mail server or recording the programs called. An export job is
 * started first, then gets its options, is switched to PDF, filled and ended; writing options
 * after the switch would come too late for the checks made there. Mails are sent while the job
 * ends, so its result covers them too.
 */
#include "EngineFixture.h"

#include <DesktopComposer.h>
#include <LoopbackSmtpServer.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>

using namespace print;
using namespace print::Constants;

namespace {

// An unreadable file gives an empty array, so a comparison with real content fails instead of
// stopping the test.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Counts pictures by the lines that pdfimages lists: two pictures give four lines, and 4 - 2 = 2.
// Empty parts are skipped because the final line break would otherwise count as a line.
int imagesIn(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    p.waitForFinished(30000);
    // Two header lines, then one line per image.
    return int(QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) - 2;
}

// Builds an object from its type, position and size; what is not passed, such as the symbology,
// keeps its default and is set by the caller afterwards.
TemplateObject object(ObjectType type, double x, double y, double w, double h, const QString &text = QString())
{
    TemplateObject o;
    o.type = type;
    o.x = x;
    o.y = y;
    o.width = w;
    o.height = h;
    o.text = text;
    return o;
}

// Registers itself as the process launcher for as long as it lives and takes itself out on
// destruction. It has to exist before the job that sends the mail ends.
class RecordingLauncher final : public mail::ProcessLauncher
{
public:
    RecordingLauncher() { mail::SetProcessLauncher(this); }
    ~RecordingLauncher() override { mail::SetProcessLauncher(nullptr); }
    bool handOver(const QString &program, const QStringList &arguments) override
    {
        // Reports success without starting anything. The arguments are joined with blanks, so the
        // record shows their order and text but not where one ends and the next begins.
        calls.append(program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')));
        return true;
    }
    QStringList calls;
};

} // namespace

class OutputTest : public EngineTest
{
protected:
    QString list() { return saveTemplate(QStringLiteral("Kassenjornal.lst"), vyxtest::SmallListTemplate()); }

    // Declares the title before the page is printed, because the page takes the value valid at
    // that moment.
    static void page(Engine &e, const QString &title)
    {
        e.declareVariable(QStringLiteral("Titel"), title, TypeText);
        e.printPage();
    }

    // Called between starting the job and switching it to PDF. Only the recipients vary; a test
    // that needs another value sets that option again afterwards.
    void setMailOptions(Engine &e, const QString &to)
    {
        const std::pair<const char *, QString> options[] = {
            {"Export.File", QStringLiteral("Kassenjornal.PDF")},
            {"Export.Path", env.path(QStringLiteral("PDF"))},
            {"Export.Mail.Provider", QStringLiteral("MSMAPI")},
            {"Export.Mail.ShowDialog", QStringLiteral("0")},
            {"Export.Mail.To", to},
            {"Export.Mail.Subject", QStringLiteral("Kassenjournal März")},
            {"Export.Mail.Body", QStringLiteral("Guten Tag,\r\nanbei das Journal.")},
            {"Export.SendAsMail", QStringLiteral("1")},
            {"Export.Quiet", QStringLiteral("1")},
        };
        for (const auto &[key, value] : options)
            e.setExportOption(1, QStringLiteral("PDF"), QString::fromLatin1(key), value);
    }
};

TEST_F(OutputTest, PdfKeepsItsNameAndIsReplacedOnRepeat)
{
    const QString path = list();
    Engine engine;
    const QString first = exportPdf(engine, ProjectList, path, [](Engine &e) { page(e, QStringLiteral("Erster Lauf")); },
                                    nullptr, QStringLiteral("Kassenjornal.PDF"));
    EXPECT_TRUE(first.endsWith(QStringLiteral("/PDF/Kassenjornal.PDF")));
    // Same file name and folder as before, so the second run has to replace the first file instead
    // of adding a numbered one.
    const QString second = exportPdf(engine, ProjectList, path, [](Engine &e) { page(e, QStringLiteral("Zweiter Lauf")); },
                                     nullptr, QStringLiteral("Kassenjornal.PDF"));
    EXPECT_EQ(first, second);
    const QString text = vyxtest::PdfPages(second).join(QString());
    EXPECT_TRUE(text.contains(QStringLiteral("Zweiter Lauf")));
    EXPECT_FALSE(text.contains(QStringLiteral("Erster Lauf")));
    EXPECT_EQ(QDir(env.path(QStringLiteral("PDF"))).entryList(QDir::Files), QStringList{"Kassenjornal.PDF"});

    // Only a bare file name is taken: the engine writes where it was told, nowhere else.
    for (const QString &name : {QStringLiteral("../Kassenjornal.PDF"), QStringLiteral("a/b.pdf"), QString()}) {
        ASSERT_EQ(engine.startJob(ProjectList, path, ModeExport), Ok);
        engine.setExportOption(1, QStringLiteral("PDF"), QStringLiteral("Export.File"), name);
        engine.setExportOption(1, QStringLiteral("PDF"), QStringLiteral("Export.Path"), env.path(QStringLiteral("PDF")));
        // The refusal shows when the job is switched to PDF, once name and folder are both known,
        // and not at the start of the job.
        EXPECT_NE(engine.setJobOptionText(2, QStringLiteral("PDF")), Ok) << name.toStdString();
        engine.abortJob();
    }
}

TEST_F(OutputTest, BarcodesReadBackAsTheirDeclaredText)
{
    Template card = NewTemplate(TemplateKind::Card);
    card.page.paper = QStringLiteral("A5");
    card.page.width = 148;
    card.page.height = 210;
    card.objects = {object(ObjectType::Barcode, 10, 10, 60, 18, QStringLiteral("{KundenBarcode}")),
                    object(ObjectType::Barcode, 10, 40, 60, 18, QStringLiteral("{Barcode_EAN128}")),
                    object(ObjectType::Barcode, 10, 70, 60, 18, QStringLiteral("{AnmeldeBarcode}")),
                    object(ObjectType::Barcode, 10, 100, 50, 20, QStringLiteral("{EAN}")),
                    object(ObjectType::Barcode, 90, 10, 40, 40, QStringLiteral("Gutschein {Barcode_EAN128}")),
                    object(ObjectType::Barcode, 10, 140, 60, 18, QStringLiteral("{Falsch}"))};
    // Set by position in the list above. The first three objects keep the default symbology and
    // read back as CODE-128.
    card.objects[3].symbology = Symbology::Ean13;
    card.objects[4].symbology = Symbology::Qr;
    card.objects[5].symbology = Symbology::Ean13;
    const QString path = saveTemplate(QStringLiteral("Gutschein.crd"), card);
    Engine engine;
    const QString pdf = exportPdf(engine, ProjectCard, path, [](Engine &e) {
        e.declareVariable(QStringLiteral("KundenBarcode"), QStringLiteral("KD7"), TypeBarcode);
        e.declareVariable(QStringLiteral("Barcode_EAN128"), QStringLiteral("WGS17"), TypeBarcode);
        e.declareVariable(QStringLiteral("AnmeldeBarcode"), QStringLiteral("USR12-34"), TypeBarcode);
        // Twelve digits, to which the check digit is added. Weighted 1 and 3 in turn they sum to
        // 20 + 3 * 23 = 89, so the digit is 1 and the code reads 4006381333931.
        e.declareVariable(QStringLiteral("EAN"), QStringLiteral("400638133393"), TypeText);
        // Five digits are no EAN-13, so this object yields no barcode and its text is looked for
        // below.
        e.declareVariable(QStringLiteral("Falsch"), QStringLiteral("12345"), TypeText);
        e.printPage();
    });
    // Five codes from six objects, expected in alphabetical order and not in their order on the
    // card. The QR code holds its fixed text together with the value put in for the placeholder.
    EXPECT_EQ(vyxtest::DecodeBarcodes(pdf),
              (QStringList{"CODE-128:KD7", "CODE-128:USR12-34", "CODE-128:WGS17", "EAN-13:4006381333931",
                           "QR-Code:Gutschein WGS17"}));
    // Content the symbology cannot carry is printed as text; the job does not fail for it.
    EXPECT_TRUE(vyxtest::PdfPages(pdf).join(QString()).contains(QStringLiteral("12345")));
}

TEST_F(OutputTest, PicturesFromFilesAndMemory)
{
    QImage photo(120, 80, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    const QString photoPath = env.path(QStringLiteral("Bilder/artikel.png"));
    QDir().mkpath(env.path(QStringLiteral("Bilder")));
    ASSERT_TRUE(photo.save(photoPath));
    // A picture that exists only in memory, declared below without a file.
    QImage qr(25, 25, QImage::Format_Mono);
    qr.fill(0);

    Template card = NewTemplate(TemplateKind::Card);
    // The four objects may lie on top of each other because only the embedded images are counted.
    // The last two variables name a file that does not exist and no file at all.
    for (const char *variable : {"Artikelbild", "RSVK_QRCodePicture", "Fehlt", "Leer"}) {
        TemplateObject o = object(ObjectType::Picture, 10, 10, 30, 30);
        o.pictureVariable = QString::fromLatin1(variable);
        card.objects.append(o);
    }
    const QString path = saveTemplate(QStringLiteral("Bild.crd"), card);
    Engine engine;
    const QString pdf = exportPdf(engine, ProjectCard, path, [&](Engine &e) {
        e.declareVariable(QStringLiteral("Artikelbild"), photoPath, TypePicturePath);
        e.declarePicture(QStringLiteral("RSVK_QRCodePicture"), qr);
        e.declareVariable(QStringLiteral("Fehlt"), env.path(QStringLiteral("Bilder/weg.jpg")), TypePicturePath);
        e.declareVariable(QStringLiteral("Leer"), QString(), TypePicturePath);
        e.printPage();
    });
    // Only the picture from the file and the one from memory are embedded; the other two leave
    // their place empty.
    EXPECT_EQ(imagesIn(pdf), 2);
}

TEST_F(OutputTest, MailedPdfReachesTheServer)
{
    // Declared before the engine, so it is still there when the settings callback, which refers to
    // it, is used.
    vyxtest::LoopbackSmtpServer server({vyxtest::LoopbackSmtpServer::Tls::StartTls, QString(), false, {}, {}});
    Engine engine;
    engine.setMailSettingsProvider([&] {
        mail::SmtpSettings s;
        s.server = QStringLiteral("localhost");
        s.port = server.port();
        // The client gets the server's own certificate file to check against, as a certificate
        // made for a test is not known to the system.
        s.caFile = server.certificateFile();
        s.senderAddress = QStringLiteral("laden@example.de");
        s.timeoutSeconds = 10;
        return std::optional<mail::SmtpSettings>(s);
    });
    ASSERT_EQ(engine.startJob(ProjectList, list(), ModeExport), Ok);
    // One option text with two addresses separated by a semicolon must become two recipients of a
    // single delivery.
    setMailOptions(engine, QStringLiteral("chef@example.at; buero@example.at"));
    ASSERT_EQ(engine.setJobOptionText(2, QStringLiteral("PDF")), Ok);
    page(engine, QStringLiteral("Journal"));
    // The mail goes out within this call, so the server can be asked right afterwards.
    ASSERT_EQ(engine.endJob(0), Ok) << engine.lastError().toStdString();
    // Sending shows one wait box, even though the quiet option is set.
    EXPECT_EQ(windows.waitBoxes, 1);

    const auto deliveries = server.deliveries();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_TRUE(deliveries[0].encrypted);
    EXPECT_EQ(deliveries[0].recipients, (QStringList{"chef@example.at", "buero@example.at"}));
    const vyxtest::ReceivedMail mail = vyxtest::ParseReceivedMail(deliveries[0].data);
    EXPECT_EQ(mail.header(QStringLiteral("Subject")), QStringLiteral("Kassenjournal März"));
    EXPECT_EQ(mail.body, QStringLiteral("Guten Tag,\r\nanbei das Journal."));
    ASSERT_EQ(mail.attachments.size(), 1);
    EXPECT_EQ(mail.attachments[0].first, QStringLiteral("Kassenjornal.PDF"));
    // The attachment must match the exported file byte for byte, and that file is still on disk
    // after sending.
    EXPECT_EQ(mail.attachments[0].second, readFile(env.path(QStringLiteral("PDF/Kassenjornal.PDF"))));
}

TEST_F(OutputTest, AFailedSendIsShownEvenWhenQuietAndTheJobSaysSo)
{
    vyxtest::LoopbackSmtpServer server({vyxtest::LoopbackSmtpServer::Tls::None, QStringLiteral("chef@example.at"),
                                        false, {}, {}});
    Engine engine;
    engine.setMailSettingsProvider([&] {
        mail::SmtpSettings s;
        s.server = QStringLiteral("127.0.0.1");
        s.port = server.port();
        // Matches the server above, which is set up without TLS.
        s.transport = mail::SmtpSettings::Transport::Plain;
        s.senderAddress = QStringLiteral("laden@example.de");
        return std::optional<mail::SmtpSettings>(s);
    });
    // Both recipients must make the sending fail; the second is not a mail address at all.
    for (const QString &to : {QStringLiteral("chef@example.at"), QStringLiteral("kein Empfänger")}) {
        ASSERT_EQ(engine.startJob(ProjectList, list(), ModeExport), Ok);
        setMailOptions(engine, to);
        ASSERT_EQ(engine.setJobOptionText(2, QStringLiteral("PDF")), Ok);
        page(engine, QStringLiteral("Journal"));
        // Queued before the job ends because the message box appears during that call, although
        // the options ask for quiet.
        messages.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Die e-Mail konnte nicht gesendet werden"),
                               platform::ui::vbOK);
        EXPECT_EQ(engine.endJob(0), ExportFailed);
        // The message names the PDF, and the file stays in its folder although the mail failed, so
        // the export itself is not lost.
        EXPECT_TRUE(messages.requests().back().text.contains(QStringLiteral("Kassenjornal.PDF")));
        EXPECT_TRUE(QFile::exists(env.path(QStringLiteral("PDF/Kassenjornal.PDF"))));
    }
    EXPECT_TRUE(server.deliveries().empty());
}

TEST_F(OutputTest, WithoutMailServerTheDesktopMailProgramTakesTheMail)
{
    RecordingLauncher launcher;
    Engine engine;
    // Two ways to the desktop mail program: first no server is configured, then one is, but the
    // caller asks for the dialog.
    for (bool configured : {false, true}) {
        engine.setMailSettingsProvider([configured] {
            mail::SmtpSettings s;
            if (configured)
                s.server = QStringLiteral("mail.example.de");
            return std::optional<mail::SmtpSettings>(s);
        });
        ASSERT_EQ(engine.startJob(ProjectList, list(), ModeExport), Ok);
        setMailOptions(engine, QStringLiteral("chef@example.at"));
        // Must follow setMailOptions, which sets this option to 0.
        if (configured) // a caller that asks for the mail program's own dialog gets it
            engine.setExportOption(1, QStringLiteral("PDF"), QStringLiteral("Export.Mail.ShowDialog"), QStringLiteral("1"));
        ASSERT_EQ(engine.setJobOptionText(2, QStringLiteral("PDF")), Ok);
        page(engine, QStringLiteral("Journal"));
        EXPECT_EQ(engine.endJob(0), Ok);
    }
    const QString pdf = env.path(QStringLiteral("PDF/Kassenjornal.PDF"));
    const QString expected = QStringLiteral("xdg-email --utf8 --subject Kassenjournal März --body Guten Tag,\r\nanbei das "
                                            "Journal. --attach %1 chef@example.at").arg(pdf);
    // Both runs must hand over the very same command, with the attachment before the recipient.
    EXPECT_EQ(launcher.calls, (QStringList{expected, expected}));
    // The wait box belongs to sending through a server; handing the mail over shows none.
    EXPECT_EQ(windows.waitBoxes, 0);
}

// Raw bytes go to the queue through the system's "lp"; a stand-in on the path plays it.
using RawPrinting = vyxtest::TempFolderTest;

TEST_F(RawPrinting, OnlyAnAcceptedJobCountsAsPrinted)
{
    struct Case
    {
        const char *name;
        const char *script;
        bool printed;
        QString error;
    };
    // The accepted script stores its input and arguments beside itself, the others read the input
    // and then fail. What the program wrote to its error output becomes the error text; if it
    // wrote nothing, or was killed, a general message naming the program and the printer takes its
    // place.
    const Case cases[] = {
        {"accepted", "cat > \"$(dirname \"$0\")/job.bin\"; echo \"$@\" > \"$(dirname \"$0\")/args.txt\"", true, {}},
        {"refused with a reason", "cat > /dev/null; echo 'lp: Fehler - Drucker unbekannt' >&2; exit 1", false,
         QStringLiteral("lp: Fehler - Drucker unbekannt")},
        {"refused without a reason", "cat > /dev/null; exit 1", false,
         QStringLiteral("Das Druckprogramm 'lp' hat die Daten für den Drucker 'Bon' nicht angenommen.")},
        {"crashed", "cat > /dev/null; kill -KILL $$", false,
         QStringLiteral("Das Druckprogramm 'lp' hat die Daten für den Drucker 'Bon' nicht angenommen.")},
    };
    const QByteArray path = qgetenv("PATH");
    const QString bin = env.path(QStringLiteral("bin"));
    qputenv("PATH", QFile::encodeName(bin) + ':' + path);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the script. The files stored by the first case survive, since the
        // later scripts write nothing into the folder.
        env.writeFile(QStringLiteral("bin/lp"), QByteArray("#!/bin/sh\n") + c.script + '\n');
        // Without the execute permission the script could not be started as a program.
        QFile::setPermissions(bin + QStringLiteral("/lp"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QString error;
        EXPECT_EQ(PrintRaw(QStringLiteral("Bon"), QByteArray("\x1b@Kasse\n"), &error), c.printed);
        // On success the error text must stay empty.
        EXPECT_EQ(error, c.error);
    }
    // The variable applies to the whole process, so the old value is put back for the tests that
    // follow.
    qputenv("PATH", path);
    // The bytes must arrive unchanged, the leading control byte included.
    EXPECT_EQ(readFile(bin + QStringLiteral("/job.bin")), QByteArray("\x1b@Kasse\n"));
    // The queue is given with -d, and "-o raw" asks for the data to be passed on unfiltered. No
    // file name follows, as the data comes through standard input; the line break at the end is
    // from echo.
    EXPECT_EQ(readFile(bin + QStringLiteral("/args.txt")), QByteArray("-d Bon -o raw\n"));
}
