// Article labels and tickets at the register: the label catalogue, the template setting, the
// copy counts and one price label printed to PDF with its EAN-13 read back.
#include "SaleFixture.h"

#include "ModalDriver.h"
#include "PrintTestSupport.h"
#include "RecordingEngine.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <CaptionEdit.h>
#include <Connection.h>
#include <Recordset.h>
#include <TemplateFiles.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using registertest::SaleTest;
using Answer = std::optional<QString>;

// Every test prints through the main window's label engine. Most put a recording engine in its
// place and read its call list; the last one keeps the real engine and reads the printed file.
class EtikettTest : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        // The templates live under the test's own company folder, so tests may add files there
        // without touching the shipped ones.
        gFormularPath = gFirmenPath + QStringLiteral("Formulare/");
        QDir().mkpath(gFormularPath + QStringLiteral("Artikel"));
        // Copies the shipped templates into the folder made just before. The price label and the
        // ticket named below have to exist there, or printing would stop at the message for a
        // missing template.
        print::CopyMissingTemplates(gAppPath + QStringLiteral("Formulare/"), gFormularPath);
        gPictureArtikelPath = gFirmenPath + QStringLiteral("Bilder/");
        QDir().mkpath(gPictureArtikelPath);
        gAutoDruckVorlage = QStringLiteral("Ticket.lbl");
        // With the setting in place PrintEtikettDirect does not ask for a template, so its first
        // box is the one for the article.
        setConfig(QStringLiteral("ARTIKEL"), QStringLiteral("DirectEtikett"), QStringLiteral("Preisetikett.lbl"));
        // Leaves the article below as the only row, so a SELECT over the whole table yields
        // exactly the one being labelled.
        gConnection->Execute(QStringLiteral("DELETE FROM tbArtikel;"));
        {
            registertest::ArtikelDaten a;
            a.ean = QStringLiteral("4006381333931");
            a.bezeichnung = QStringLiteral("Bergkäse");
            a.vk1 = 4.5;
            artikel(a);
        }
    }
    // The main window takes ownership of the engine; the reference is taken beforehand and stays
    // good because only the pointer moves. The next call puts another engine in its place, so a
    // reference must not be used beyond that.
    vyxtest::RecordingEngine &recording()
    {
        auto engine = std::make_unique<vyxtest::RecordingEngine>();
        vyxtest::RecordingEngine &ref = *engine;
        main->replaceMainLabel(std::move(engine));
        return ref;
    }
    // Answers the next input boxes in order (nothing: Cancel; a null text keeps the preset).
    static void answer(std::vector<Answer> answers)
    {
        // Queue and function are held by shared pointers because the handlers run after answer()
        // has returned. Each handler takes one answer and sets up its successor, so there is one
        // handler waiting at a time.
        auto queue = std::make_shared<std::vector<Answer>>(std::move(answers));
        auto next = std::make_shared<std::function<void()>>();
        *next = [queue, next] {
            // With no answers left nothing more is set up, so a test has to list an answer for
            // each box it expects.
            if (queue->empty())
                return;
            vyxtest::whenModalOpens([queue, next](QWidget *dialog) {
                // Copied before the entry is erased, since the rest of the handler still needs it.
                const Answer a = queue->front();
                queue->erase(queue->begin());
                // Cancelling ends the chain: answers listed behind it are not used.
                if (!a) {
                    vyxtest::click(dialog, QStringLiteral("cmdCancel"));
                    return;
                }
                (*next)();
                // The successor is set up before OK is clicked, because OK lets the caller
                // continue and open its next box. A null text is an answer that changes nothing,
                // whereas an empty optional means Cancel.
                if (!a->isNull())
                    vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevEingabe"))->setText(*a);
                vyxtest::click(dialog, QStringLiteral("cmdOK"));
            });
        };
        (*next)();
    }
    // Each label or ticket is one printPage() call, so the calls are counted rather than any copy
    // number passed along.
    static int labels(const vyxtest::RecordingEngine &engine) { return int(engine.calls.filter(QStringLiteral("printPage()")).size()); }
};

// The list holds 49 entries: two clearing calls and then 47 variables. Index 2 is therefore the
// first variable and index 48 the last, and inserting one in the middle shifts all checks behind
// it.
TEST_F(EtikettTest, CatalogueOfFortySevenInOrder)
{
    vyxtest::RecordingEngine &engine = recording();
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET Firma1='Laden', Firma2=NULL, Telefon='0421 1';"));
    // Prepares the awkward values: a missing number, a missing text, and a flag stored as -1.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET VKPreis2=NULL, LangText=NULL, FileName='kaese.png', IsLager=-1;"));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    picture.save(gPictureArtikelPath + QStringLiteral("kaese.png"));

    ado::Recordset artikel;
    artikel.Open(QStringLiteral("SELECT * FROM tbArtikel;"), gConnection);
    ASSERT_TRUE(kasse->DefineVarList_Etikett(artikel));
    const QStringList d = engine.declarations();
    ASSERT_EQ(d.size(), 49);
    // Clearing comes first, so no variable of an earlier label survives into this one.
    EXPECT_EQ(d.mid(0, 2), (QStringList{QStringLiteral("clearVariables()"), QStringLiteral("clearFields()")}));
    EXPECT_EQ(d[2], QStringLiteral("declareVariable(Firmendaten.Firmenname1, Laden, 0x10000000)"));
    EXPECT_EQ(d[3], QStringLiteral("declareVariable(Firmendaten.Firmenname2, , 0x10000000)"));
    // The company block without labels.
    EXPECT_EQ(d[8], QStringLiteral("declareVariable(Firmendaten.Telefon, 0421 1, 0x10000000)"));
    EXPECT_EQ(d[18], QStringLiteral("declareVariable(EAN, 4006381333931, 0x10000000)"));
    // A NULL text is declared as empty and a NULL price as 0; neither is left out, so the
    // positions of the others hold.
    EXPECT_EQ(d[22], QStringLiteral("declareVariable(Langtext, , 0x10000000)"));
    EXPECT_EQ(d[26], QStringLiteral("declareVariable(Menge, 1, 0x08000000)"));
    EXPECT_EQ(d[30], QStringLiteral("declareVariable(Artikelbild, %1kaese.png, 0x20000000)").arg(gPictureArtikelPath));
    // Numbers are handed over with a decimal comma and without padding: 4.5 becomes 4,5.
    EXPECT_EQ(d[33], QStringLiteral("declareVariable(VKPreis1, 4,5, 0x08000000)"));
    EXPECT_EQ(d[34], QStringLiteral("declareVariable(VKPreis2, 0, 0x08000000)"));
    // The stored -1 arrives as 1.
    EXPECT_EQ(d[44], QStringLiteral("declareVariable(Artikeloption.Lager, 1, 0x08000000)"));
    EXPECT_EQ(d[48], QStringLiteral("declareVariable(Artikeloption.SNAngabe, 0, 0x08000000)"));

    // A picture name that leaves the picture folder is not handed on.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET FileName='../kaese.png';"));
    // The open recordset still holds the old file name; it has to be read again to see the update.
    artikel.Requery();
    // Emptied so that index 30 counts from the start of the second run.
    engine.calls.clear();
    ASSERT_TRUE(kasse->DefineVarList_Etikett(artikel));
    EXPECT_EQ(engine.declarations()[30], QStringLiteral("declareVariable(Artikelbild, , 0x20000000)"));

    // A snapshot without a catalogue column fails after what it declared.
    ado::Recordset ohne;
    ohne.Open(QStringLiteral("SELECT EAN, PLU FROM tbArtikel;"), gConnection);
    engine.calls.clear();
    EXPECT_FALSE(kasse->DefineVarList_Etikett(ohne));
    // The 2 clearing calls, the 16 company variables and then EAN and PLU, the two columns the
    // query has. The next article column is missing and ends the run.
    EXPECT_EQ(engine.declarations().size(), 2 + 16 + 2);
}

TEST_F(EtikettTest, CopyCounts)
{
    struct Case
    {
        Answer count;
        int labels;
        bool error;
    };
    // Cancelling the count box is not the same as 0: it prints one label, while 0 prints none.
    const Case cases[] = {{QStringLiteral("3"), 3, false},
                          {QStringLiteral("0"), 0, false},
                          {std::nullopt, 1, false},
                          {QStringLiteral("40000"), 0, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count.value_or(QStringLiteral("cancelled")).toStdString());
        // A new engine for each case, so the counts start at nothing.
        vyxtest::RecordingEngine &engine = recording();
        vyxtest::ScriptedDialogs dialogs;
        // Announced before the call, because the error message appears while PrintEtikettDirect is
        // still running.
        if (c.error)
            dialogs.expectMessage(QStringLiteral("frmKasse.PrintEtikettDirect"));
        // Two boxes in a row: the article, then the number of copies.
        answer({QStringLiteral("4006381333931"), c.count});
        kasse->PrintEtikettDirect();
        // Nothing pending means that an announced error was really shown.
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(labels(engine), c.labels);
        // A count of 0 still opens and closes a job, just without a page; 40000 fails before any
        // job is started.
        EXPECT_EQ(engine.calls.filter(QStringLiteral("startJob(")).size(), c.error ? 0 : 1);
        if (!c.error) {
            EXPECT_TRUE(engine.calls.contains(
                QStringLiteral("startJob(1, %1Artikel/Preisetikett.lbl, 256)").arg(gFormularPath)));
            EXPECT_EQ(engine.calls.last(), QStringLiteral("endJob(0)"));
        }
    }
}

TEST_F(EtikettTest, TemplateSettingAskedCheckedAndStored)
{
    vyxtest::RecordingEngine &engine = recording();
    // A second valid template under another name, so the stored setting can be told apart from the
    // preset one.
    QFile::copy(gFormularPath + QStringLiteral("Artikel/Preisetikett.lbl"), gFormularPath + QStringLiteral("Artikel/Preis.lbl"));
    // Not set: asked, checked with ".lbl" added, stored.
    setConfig(QStringLiteral("ARTIKEL"), QStringLiteral("DirectEtikett"), std::nullopt);
    // With the setting removed there are three boxes: template, article, count.
    answer({QStringLiteral("Preis"), QStringLiteral("4006381333931"), QStringLiteral("2")});
    kasse->PrintEtikettDirect();
    EXPECT_EQ(config(QStringLiteral("ARTIKEL"), QStringLiteral("DirectEtikett")), QStringLiteral("Preis.lbl"));
    EXPECT_TRUE(engine.calls.contains(QStringLiteral("startJob(1, %1Artikel/Preis.lbl, 256)").arg(gFormularPath)));
    EXPECT_EQ(labels(engine), 2);

    // A stored name that is missing, or leaves the folder: the message, then the prompt; a
    // typed name with ".lbl" gets a second one; a typed path is refused; the setting stays.
    struct Case
    {
        const char *stored;
        const char *typed;
    };
    // "Preis.lbl" becomes "Preis.lbl.lbl", which does not exist. "../Artikel/Preis.lbl" does lead
    // to an existing file and is still refused, both as stored and as typed, because it is a path
    // and not a plain name.
    const Case cases[] = {{"Weg.lbl", "Preis.lbl"}, {"../Artikel/Preis.lbl", "../Artikel/Preis"}, {"Preis.lbl", nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        // The engine is shared by the three cases, so the calls of the previous one have to go.
        engine.calls.clear();
        kasse->messages.clear();
        setConfig(QStringLiteral("ARTIKEL"), QStringLiteral("DirectEtikett"), QString::fromLatin1(c.stored));
        if (c.typed) {
            answer({QString::fromLatin1(c.typed)});
            kasse->PrintEtikettDirect();
            // One message for the stored name and a second for the typed one; then it gives up
            // instead of asking again.
            EXPECT_EQ(kasse->messages, (QStringList{QStringLiteral("Vorlage konnte nicht gefunden werden."),
                                                    QStringLiteral("Vorlage konnte nicht gefunden werden.")}));
            EXPECT_EQ(config(QStringLiteral("ARTIKEL"), QStringLiteral("DirectEtikett")), QString::fromLatin1(c.stored));
            // Not even the variables were declared, so the template is checked before the engine
            // is used.
            EXPECT_TRUE(engine.calls.isEmpty());
        } else {
            // An unknown article: the message, no count box.
            answer({QStringLiteral("999")});
            kasse->PrintEtikettDirect();
            EXPECT_EQ(kasse->messages, QStringList{QStringLiteral("Artikeldaten konnten nicht gefunden werden.")});
        }
    }
}

// PrintTicket asks nothing: article and quantity come from gKasseArtikel and the template from
// gAutoDruckVorlage.
TEST_F(EtikettTest, TicketsByTheLineQuantity)
{
    struct Case
    {
        double menge;
        int tickets;
    };
    // Parts of a piece earn no ticket of their own: 2,5 gives 2 and 0,4 gives none. A returned
    // piece, -1, gives none either.
    for (const Case c : {Case{2, 2}, Case{0.4, 0}, Case{-1, 0}, Case{2.5, 2}}) {
        SCOPED_TRACE(c.menge);
        vyxtest::RecordingEngine &engine = recording();
        gKasseArtikel.EAN = QStringLiteral("4006381333931");
        gKasseArtikel.Menge = c.menge;
        // The qualified name calls the form's own function even if the class of the test object
        // overrides it.
        kasse->frmKasse::PrintTicket();
        EXPECT_EQ(labels(engine), c.tickets);
        // The job is opened and closed even when no ticket comes out of it.
        EXPECT_TRUE(engine.calls.contains(QStringLiteral("startJob(1, %1Artikel/Ticket.lbl, 256)").arg(gFormularPath)));
        EXPECT_EQ(engine.calls.last(), QStringLiteral("endJob(0)"));
    }

    vyxtest::RecordingEngine &engine = recording();
    // The first name does not exist; the second leads back to the real ticket template but leaves
    // the folder on the way, and both get the same message.
    for (const char *vorlage : {"Fehlt.lbl", "../Formulare/Artikel/Ticket.lbl"}) {
        kasse->messages.clear();
        gAutoDruckVorlage = QString::fromLatin1(vorlage);
        gKasseArtikel.Menge = 1;
        kasse->frmKasse::PrintTicket();
        EXPECT_EQ(kasse->messages, QStringList{QStringLiteral("Vorlage konnte nicht gefunden werden.")});
    }
    // Checked once for both names: neither reached the engine.
    EXPECT_TRUE(engine.calls.isEmpty());
}

// The shipped price label on the real engine, to the printer of a file sink.
TEST_F(EtikettTest, PriceLabelCarriesItsEanAsBarcode)
{
    // The sink has to exist before printing, since it catches the job as a file. recording() is
    // not called here, so the label is really drawn.
    vyxtest::PrinterSink sink(env.path(QStringLiteral("Drucker")));
    answer({QStringLiteral("4006381333931"), QStringLiteral("1")});
    kasse->PrintEtikettDirect();
    // Stops the test if nothing was printed, because the lines below read the last job.
    ASSERT_EQ(sink.jobs().size(), 1);
    // The code is decoded from the printed page, so this covers the bars as drawn and not just the
    // value passed in.
    const QStringList codes = vyxtest::DecodeBarcodes(sink.jobs().last().file);
    EXPECT_TRUE(codes.contains(QStringLiteral("EAN-13:4006381333931"))) << codes.join(QLatin1Char(' ')).toStdString();
    const QString text = vyxtest::PdfPages(sink.jobs().last().file).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Bergkäse"))) << text.toStdString();
    // On the label the template shows the price with two decimals and the currency, though the
    // variable itself carries only 4,5.
    EXPECT_TRUE(text.contains(QStringLiteral("4,50 €"))) << text.toStdString();
}

} // namespace
