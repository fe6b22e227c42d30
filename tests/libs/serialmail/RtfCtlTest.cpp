/*
 * Drives the RTF editor control the way a user would: the fixture sets text and a selection,
 * clicks toolbar tools by name, and then reads the document, the tools' checked states or the
 * clipboard. ScriptedDialogs answers message, colour and file dialogs from a list set up before
 * the click that opens them. Because tools act on the current selection, most tests select first
 * and click second. The caption gradient is painted onto an in-memory image, so that single pixels
 * and the number of colour bands can be checked.
 */
#include <CommandBar.h>
#include <RtfReader.h>
#include <ScriptedDialogs.h>
#include <TestEnvironment.h>
#include <VyxRtfCtl32.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>

#include <gtest/gtest.h>

using namespace VyxSerienMail;
using vyxtest::ScriptedDialogs;

namespace {

// A paint target that reports whatever colour depth the test asks for. The image itself is always
// 32 bits, so the depth influences the number of bands but never rounds the colours read back.
class ImageSurface : public GradientSurface
{
public:
    ImageSurface(int depth, QSize size)
        : m_depth(depth)
        , image(size, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
    }
    int depth() const override { return m_depth; }
    QSize pixelSize() const override { return image.size(); }
    void fill(const QRect &rect, const QColor &color) override
    {
        // QRect's bottom() and right() are the last pixels inside, hence the comparison with <=.
        // An empty rectangle has bottom() below top() or right() below left() and paints nothing.
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                image.setPixelColor(x, y, color);
    }
    int m_depth;
    QImage image;
};

// GoogleTest builds the fixture anew for each test, so each one starts with its own control.
// Within a test, state such as formats, tool states and the clipboard carries over from step to
// step.
class RtfCtlTest : public vyxtest::TempFolderTest
{
public:
    RtfCtlTest()
    {
        control.resize(600, 400);
        control.show();
    }
    // Leaves the new text selected as a whole, so that the next click formats all of it.
    void text(const QString &plain)
    {
        control.setText(plain);
        selectAll();
    }
    void selectAll()
    {
        // textCursor() hands out a copy; the selection takes effect only once it is set back on
        // the box.
        QTextCursor c = control.box()->textCursor();
        c.select(QTextCursor::Document);
        control.box()->setTextCursor(c);
    }
    // Positions lie between characters, so select(0, 4) covers the first four. Equal values give a
    // bare caret, and the caret ends at the second position.
    void select(int from, int to)
    {
        QTextCursor c = control.box()->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        control.box()->setTextCursor(c);
    }
    void click(const char *tool) { control.toolBar()->ClickTool(QString::fromLatin1(tool)); }
    platform::ui::CommandTool *tool(const char *name) { return control.toolBar()->Tools(QString::fromLatin1(name)); }
    // A cursor reports the format of the character before its position, so charAt(3) looks at the
    // third character.
    QTextCharFormat charAt(int position)
    {
        QTextCursor c(control.box()->document());
        c.setPosition(position);
        return c.charFormat();
    }
    QTextBlockFormat firstBlock() { return control.box()->document()->begin().blockFormat(); }

    VyxRtfCtl32 control;
};

} // namespace

TEST_F(RtfCtlTest, ToolbarCommands)
{
    // A row names the tools clicked in turn and a check on the fixture afterwards, which can look
    // at both the document and the tool states.
    struct Case
    {
        const char *what;
        std::vector<const char *> clicks;
        std::function<bool(RtfCtlTest &)> check;
    };
    // Two indents make 600 twips, so one step is 300. The margin is stored in pixels, and qRound
    // takes up what the conversion leaves over. Outdenting stops at 0 and does not go negative.
    const Case cases[] = {
        {"bold", {"FormatBold"}, [](RtfCtlTest &t) { return t.charAt(2).fontWeight() == QFont::Bold && t.tool("FormatBold")->checked(); }},
        {"bold twice", {"FormatBold", "FormatBold"}, [](RtfCtlTest &t) { return t.charAt(2).fontWeight() != QFont::Bold; }},
        {"italic", {"FormatItalic"}, [](RtfCtlTest &t) { return t.charAt(2).fontItalic(); }},
        {"underline", {"FormatUnderline"}, [](RtfCtlTest &t) { return t.charAt(2).fontUnderline(); }},
        {"centre", {"FormatAlignCenter"}, [](RtfCtlTest &t) {
             return (t.firstBlock().alignment() & Qt::AlignHCenter) && t.tool("FormatAlignCenter")->checked()
                    && !t.tool("FormatAlignLeft")->checked() && !t.tool("FormatAlignRight")->checked();
         }},
        {"right", {"FormatAlignRight"}, [](RtfCtlTest &t) { return bool(t.firstBlock().alignment() & Qt::AlignRight); }},
        {"indent", {"FormatMoreIndent", "FormatMoreIndent"},
         [](RtfCtlTest &t) { return qRound(t.firstBlock().leftMargin() * RtfTwipsPerPixel) == 600; }},
        {"indent back to 0", {"FormatMoreIndent", "FormatLessIndent"},
         [](RtfCtlTest &t) { return t.firstBlock().leftMargin() == 0; }},
        {"never below 0", {"FormatLessIndent", "FormatLessIndent"},
         [](RtfCtlTest &t) { return t.firstBlock().leftMargin() == 0; }},
        {"bullets on", {"FormatBullets"}, [](RtfCtlTest &t) { return t.control.box()->document()->begin().textList() != nullptr; }},
        {"bullets off", {"FormatBullets", "FormatBullets"},
         [](RtfCtlTest &t) { return t.control.box()->document()->begin().textList() == nullptr; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs plain text to start from: were the bold of the first row still there, two
        // clicks in the second would end in bold again.
        text(QStringLiteral("Hallo Welt"));
        for (const char *name : c.clicks) {
            click(name);
            // Selected again, so that the next click works on the whole text whatever the last
            // command did to the selection.
            selectAll();
        }
        EXPECT_TRUE(c.check(*this));
        // Formatting commands must not change the text itself; that includes bullets, which are no
        // characters in it.
        EXPECT_EQ(control.Text(), QStringLiteral("Hallo Welt"));
    }

    text(QStringLiteral("Hallo Welt"));
    // Setting the tool's text stands for the choice in the combo box, and the handler is then
    // called directly to apply it to the selection.
    tool("FormatFont")->setText(QStringLiteral("DejaVu Serif"));
    control.mainToolBar_ComboChange(tool("FormatFont"));
    tool("FormatFontSize")->setText(QStringLiteral("24"));
    control.mainToolBar_ComboChange(tool("FormatFontSize"));
    EXPECT_EQ(charAt(3).fontFamilies().toStringList().value(0), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(charAt(3).fontPointSize(), 24);

    {
        ScriptedDialogs dialogs;
        // The dialog's colour has red in the lowest byte, so 0x000000FF is pure red. The second,
        // empty answer stands for a cancelled dialog, after which the red has to stay.
        dialogs.expectColor(0x000000FFu).expectColor(std::nullopt);
        click("FormatFontColor");
        EXPECT_EQ(charAt(3).foreground().color(), QColor(255, 0, 0));
        selectAll();
        click("FormatFontColor");
        EXPECT_EQ(charAt(3).foreground().color(), QColor(255, 0, 0));
        EXPECT_EQ(dialogs.requests().front().title, QStringLiteral("Textfarbe wählen"));
    }

    text(QStringLiteral("Hallo Welt"));
    select(0, 5);
    click("EditCopy");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Hallo"));
    // The cut acts on the selection that the copy left in place, and a single undo brings the word
    // back.
    click("EditCut");
    EXPECT_EQ(control.Text(), QStringLiteral(" Welt"));
    click("EditUndo");
    EXPECT_EQ(control.Text(), QStringLiteral("Hallo Welt"));
    // A tool click has to leave the focus in the text box. Where no window is active there is no
    // focus widget at all, and that is accepted too.
    EXPECT_TRUE(control.box()->hasFocus() || QApplication::focusWidget() == nullptr);
}

TEST_F(RtfCtlTest, PastePrefersRtfThenTextElseNothing)
{
    text(QStringLiteral("X"));
    select(1, 1);
    // The clipboard takes ownership of this object, so it is not deleted here.
    auto *both = new QMimeData;
    both->setData(QStringLiteral("text/rtf"), QByteArray("{\\rtf1\\ansi {\\b fett}}"));
    both->setText(QStringLiteral("schlicht"));
    QApplication::clipboard()->setMimeData(both);
    click("EditPaste");
    // The plain text offered beside the RTF differs, which shows which of the two was taken.
    EXPECT_EQ(control.Text(), QStringLiteral("Xfett"));
    EXPECT_EQ(charAt(3).fontWeight(), QFont::Bold);

    QApplication::clipboard()->setText(QStringLiteral(" schlicht"));
    click("EditPaste");
    EXPECT_EQ(control.Text(), QStringLiteral("Xfett schlicht"));

    QImage picture(4, 4, QImage::Format_RGB32);
    // First a picture alone, then an empty clipboard: neither offers RTF or text, so the document
    // stays as it was.
    QApplication::clipboard()->setImage(picture);
    click("EditPaste");
    QApplication::clipboard()->clear();
    click("EditPaste");
    EXPECT_EQ(control.Text(), QStringLiteral("Xfett schlicht"));
}

TEST_F(RtfCtlTest, SelChangeSkipsMixedValuesAndFollowsAlignment)
{
    // Positions used below: "fett" is 0 to 4, "normal" 5 to 11, the paragraph break lies at 11,
    // and "rechts" is 12 to 18.
    control.setText(QStringLiteral("fett normal\nrechts"));
    select(0, 4);
    click("FormatBold");
    QTextCursor second(control.box()->document()->lastBlock());
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    second.setBlockFormat(right);

    // Set by hand to a state that does not fit the text. The next selection is uniformly not
    // italic and has to clear it, while bold is mixed there and keeps its state.
    tool("FormatItalic")->setChecked(true);
    select(0, 11); // bold and not bold
    EXPECT_TRUE(tool("FormatBold")->checked()) << "a mixed selection leaves the tool";
    EXPECT_FALSE(tool("FormatItalic")->checked());
    select(2, 2);
    EXPECT_TRUE(tool("FormatBold")->checked());
    EXPECT_TRUE(tool("FormatAlignLeft")->checked());
    // Inside "normal", where the selection is uniformly not bold, so the tool is cleared again.
    select(6, 8);
    EXPECT_FALSE(tool("FormatBold")->checked());
    // The selection reaches from the left-aligned paragraph into the right-aligned one. Unlike
    // bold, alignment does not keep its old state here: the tool for the right one is set.
    select(0, 14);
    EXPECT_TRUE(tool("FormatAlignRight")->checked()) << "left and right paragraphs";
    select(13, 13);
    EXPECT_TRUE(tool("FormatAlignRight")->checked());
    select(1, 1);
    EXPECT_TRUE(tool("FormatAlignLeft")->checked());
}

TEST_F(RtfCtlTest, APlaceholderReplacesTheSelectionAndStaysOnTheClipboard)
{
    text(QStringLiteral("Hallo Welt"));
    // Selects "Welt", which the placeholder has to take the place of.
    select(6, 10);
    click("KDNummer");
    EXPECT_EQ(control.Text(), QStringLiteral("Hallo <#KD_NUMMER#>"));
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->data(QStringLiteral("text/rtf")).contains("<#KD_NUMMER#>"));
    // The caret stands behind the first placeholder now, so the second follows it directly and
    // does not replace it.
    click("KDEMail");
    EXPECT_TRUE(control.Text().endsWith(QStringLiteral("<#KD_NUMMER#><#KD_EMail#>")));
    EXPECT_TRUE(control.TextRTF().contains(QStringLiteral("<#KD_EMail#>")));
}

TEST_F(RtfCtlTest, LoadAsksOnlyWithTextAndSaveRefusesAnEmptyText)
{
    const QString file = env.path(QStringLiteral("vorlage.rtf"));
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Systemmeldung... "),
                              QStringLiteral("Dieses Dokument ist leer und kann daher nicht als Vorlage gespeichert werden."),
                              platform::ui::vbOK);
        click("FileSave");
        EXPECT_FALSE(QFile::exists(file));
    }
    // Blanks alone count as text: they can be saved, and opening a file asks before dropping them.
    control.setText(QStringLiteral("   "));
    {
        ScriptedDialogs dialogs;
        dialogs.expectSaveFile(file);
        click("FileSave");
        EXPECT_EQ(dialogs.requests().front().title, QStringLiteral("Speichern"));
        EXPECT_EQ(dialogs.requests().front().defaultText, QStringLiteral("unbenannt"));
        EXPECT_TRUE(QFile::exists(file));
    }
    {
        ScriptedDialogs dialogs;
        // After No the text stays, and no file dialog is scripted, as none may follow.
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QStringLiteral("Möchten Sie den aktuellen Text wirklich verwerfen?"), platform::ui::vbNo);
        click("FileOpen");
        EXPECT_EQ(control.Text(), QStringLiteral("   "));
    }
    // With the text emptied, opening goes straight to the file dialog without the question.
    control.setText(QString());
    QFile rtf(file);
    ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
    rtf.write("{\\rtf1\\ansi {\\i geladen}}");
    // Closed before the click, so that the content is written out by the time the control reads
    // the file.
    rtf.close();
    {
        ScriptedDialogs dialogs;
        dialogs.expectOpenFile(file);
        click("FileOpen");
        EXPECT_EQ(dialogs.requests().front().title, QStringLiteral("Öffnen"));
        EXPECT_EQ(control.Text(), QStringLiteral("geladen"));
    }
    {
        ScriptedDialogs dialogs;
        // Yes alone does not drop the text: with the file dialog cancelled afterwards, "geladen"
        // is still there.
        dialogs.expectMessage(QStringLiteral("verwerfen"), platform::ui::vbYes).expectOpenFile(std::nullopt);
        click("FileOpen");
        EXPECT_EQ(control.Text(), QStringLiteral("geladen"));
    }
    // A file nested deeper than any template is refused with its reason.
    ASSERT_TRUE(rtf.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 5000 levels are far beyond the depth that RtfReader accepts, so the control shows the
    // reader's message after the file is chosen.
    rtf.write("{\\rtf1\\ansi " + QByteArray(5000, '{') + "tief" + QByteArray(5000, '}') + "}");
    rtf.close();
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("verwerfen"), platform::ui::vbYes)
            .expectOpenFile(file)
            .expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("verschachtelt"), platform::ui::vbOK);
        click("FileOpen");
        EXPECT_FALSE(control.Text().contains(QStringLiteral("tief")));
    }
}

TEST_F(RtfCtlTest, ASavedTemplateReadsBackInAnIndependentReader)
{
    const QString file = env.path(QStringLiteral("brief.rtf"));
    // Braces and backslashes steer RTF, so they come back unchanged only if they were escaped when
    // saving. A second program reads the file, since the project's own reader could share a
    // mistake with its writer.
    control.setText(QStringLiteral("Sehr geehrte Damen und Herren,\nGruesse {aus} C:\\Laden"));
    selectAll();
    click("FormatBold");
    ScriptedDialogs dialogs;
    dialogs.expectSaveFile(file);
    click("FileSave");
    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), file});
    // Also false when the program cannot be started, which is why the message says where it comes
    // from.
    ASSERT_TRUE(unrtf.waitForFinished(30000)) << "unrtf is installed by scripts/setup.sh";
    const QString out = QString::fromUtf8(unrtf.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("Sehr geehrte Damen und Herren,"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Gruesse {aus} C:\\Laden"))) << out.toStdString();
}

TEST_F(RtfCtlTest, CaptionGradient)
{
    // 22 pixels, red to black, 256 bands.
    ImageSurface red(32, QSize(10, 22));
    control.MakeGradient(red, 0x0000FF, 0, 1);
    EXPECT_EQ(control.GradientSteps(), 256);
    // 256 bands share 22 rows, so the red value changes by about 12 from row to row: 7 in the
    // bottom row, 19 in the one above. The two top rows both show the full 255.
    const std::pair<int, int> rows[] = {{21, 7}, {20, 19}, {2, 244}, {1, 255}, {0, 255}};
    for (const auto &[row, value] : rows) {
        EXPECT_EQ(red.image.pixelColor(5, row), QColor(value, 0, 0)) << "row " << row;
    }

    // The defaults with 64 bands: black, bands 51 to 63 at 1.
    VyxRtfCtl32 fewColours;
    // One row for each of the 64 bands, so that a wrong value in a single band cannot hide behind
    // its neighbours.
    ImageSurface black(8, QSize(10, 64));
    fewColours.MakeGradient(black, 0, 0, 1);
    EXPECT_EQ(fewColours.GradientSteps(), 64);
    for (int y = 0; y < 64; ++y) {
        const QColor c = black.image.pixelColor(5, y);
        EXPECT_LE(c.red(), 1);
        // Red and blue are equal, so the slight lift to 1 gives no tint between those two.
        EXPECT_EQ(c.red(), c.blue());
    }
    EXPECT_EQ(black.image.pixelColor(5, 0), QColor(0, 0, 0)) << "the final fill rounds down";

    struct Depth
    {
        int depth;
        int steps;
    };
    // The band count does not simply grow with the depth: 15 bits give 32 bands, fewer than the 64
    // at 1, 4 and 8 bits, while 16 bits and more give 256.
    for (const Depth d : {Depth{15, 32}, Depth{16, 256}, Depth{24, 256}, Depth{4, 64}, Depth{1, 64}}) {
        VyxRtfCtl32 c;
        ImageSurface s(d.depth, QSize(4, 4));
        c.MakeGradient(s, 0, 0, 1);
        EXPECT_EQ(c.GradientSteps(), d.steps) << d.depth;
    }
}
