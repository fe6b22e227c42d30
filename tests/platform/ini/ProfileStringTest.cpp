/*
 * Checks reading and writing of INI values through real files: tests lay down exact bytes, call
 * the profile functions, then compare the returned value, the file's bytes, or both. Byte
 * comparison matters because a write has to leave the other lines, the line ends and the blank
 * lines as they were. The fixture's helpers resolve names below the test's own folder, while the
 * full-disk test takes its paths from a separate disk object. The last test starts a separate
 * writer program and kills it, since a write cut off halfway cannot be shown from inside one
 * process.
 */
#include <FileFailure.h>
#include <ProfileString.h>

#include "FullDisk.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <thread>
#include <vector>

using platform::ini::ReadProfileString;
using platform::ini::ResolveFileName;
using platform::ini::WriteProfileString;

namespace {

// The helpers share Config.ini as default name, so a test that names no file writes, reads and
// compares the same one.
class ProfileString : public vyxtest::TempFolderTest
{
protected:
    QString file(const QString &name = QStringLiteral("Config.ini")) const
    {
        return env.path(name);
    }

    void write(const QByteArray &content, const QString &name = QStringLiteral("Config.ini")) const
    {
        env.writeFile(name, content);
    }

    QByteArray contentOf(const QString &name = QStringLiteral("Config.ini")) const
    {
        // The marker keeps a file that cannot be opened apart from an empty one, which would also
        // give no bytes.
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

} // namespace

TEST_F(ProfileString, ReadsLikeTheProfileFunctions)
{
    // 300 characters lie beyond the 254 that a read returns, so both long entries below must come
    // back cut.
    const QByteArray longValue(300, 'x');
    // The literal is split after \x9C because a hex escape takes in as many hex digits as follow,
    // and the b and e of "bersicht" would count as such.
    write("; Kommentar\r\n"
          "[Global]\r\n"
          "  Name  =  Kasse 1  \r\n"
          "Quoted=\"  a b \"\r\n"
          "Single='x'\r\n"
          "Mixed=\"abc'\r\n"
          "Inner=a \"b\" c\r\n"
          "Empty=\r\n"
          "Blank=    \r\n"
          "Long=" + longValue + "\r\n"
          "LongQuoted=\"" + longValue + "\"\r\n"
          "Dup=first\r\n"
          "Dup=second\r\n"
          "NoEquals\r\n"
          "Equals=a=b\r\n"
          "\r\n"
          "[ \xC3\x9C" "bersicht ]\r\n"
          "Schl\xC3\xBC" "ssel=wert\r\n");

    struct Case { const char *section; const char *key; QString expected; };
    // One matching pair of outer quotes is dropped and the blanks inside it stay; a pair that does
    // not match, as in Mixed, is kept. LongQuoted fixes the order of steps: the quotes go first,
    // then the cut to 254. Cutting the 302 characters first would leave an opening quote and 253
    // x. Section and key match without regard to case, for umlauts too, and the first of two equal
    // keys wins.
    const Case cases[] = {
        {"Global", "Name", "Kasse 1"},
        {"GLOBAL", "name", "Kasse 1"},
        {"global", "Quoted", "  a b "},
        {"Global", "Single", "x"},
        {"Global", "Mixed", "\"abc'"},
        {"Global", "Inner", "a \"b\" c"},
        {"Global", "Empty", ""},
        {"Global", "Blank", ""},
        {"Global", "Long", QString(254, QLatin1Char('x'))},
        {"Global", "LongQuoted", QString(254, QLatin1Char('x'))},
        {"Global", "Dup", "first"},
        {"Global", "NoEquals", ""},
        {"Global", "Equals", "a=b"},
        {"Global", "Missing", ""},
        {"Missing", "Name", ""},
        {"\xC3\x9C" "BERSICHT", "SCHL\xC3\x9C" "SSEL", "wert"},
        {"\xC3\xBC" "bersicht", "schl\xC3\xBC" "ssel", "wert"},
    };
    for (const Case &c : cases) {
        const QString value = ReadProfileString(QString::fromUtf8(c.section),
                                                QString::fromUtf8(c.key), file());
        EXPECT_EQ(value, c.expected) << c.section << "/" << c.key;
        // Qt compares a null string equal to an empty one, so the check above would let a null
        // pass; callers are to get an empty string even for a missing key or section.
        EXPECT_FALSE(value.isNull()) << c.section << "/" << c.key;
    }
    EXPECT_EQ(ReadProfileString("Global", "Name", file("Fehlt.ini")), "");
}

TEST_F(ProfileString, ReadsEveryLineEndAndOldCodePageFiles)
{
    write("[A]\rK=cr\r", "cr.ini");
    write("[A]\nK=lf", "lf.ini");
    // The byte FC cannot occur in UTF-8, so this content can only be read by falling back to the
    // old code page, where 80 is the euro sign.
    write("[A]\r\nK=M\xFCller \x80\r\n", "ansi.ini");           // Windows-1252
    // If the mark were taken as text, it would stand before the bracket and section A would not be
    // found.
    write("\xEF\xBB\xBF[A]\nK=M\xC3\xBCller\n", "bom.ini");      // UTF-8 with mark
    EXPECT_EQ(ReadProfileString("A", "K", file("cr.ini")), "cr");
    EXPECT_EQ(ReadProfileString("A", "K", file("lf.ini")), "lf");
    EXPECT_EQ(ReadProfileString("A", "K", file("ansi.ini")), QString::fromUtf8("M\xC3\xBCller \xE2\x82\xAC"));
    EXPECT_EQ(ReadProfileString("A", "K", file("bom.ini")), QString::fromUtf8("M\xC3\xBCller"));

    // An old file is written back as UTF-8; the line ends it had stay.
    ASSERT_TRUE(WriteProfileString("A", QString("Neu"), QString("1"), file("ansi.ini")));
    EXPECT_EQ(contentOf("ansi.ini"), "[A]\r\nK=M\xC3\xBCller \xE2\x82\xAC\r\nNeu=1\r\n");
    ASSERT_TRUE(WriteProfileString("A", QString("K"), QString("x"), file("cr.ini")));
    EXPECT_EQ(contentOf("cr.ini"), "[A]\rK=x\r");
}

TEST_F(ProfileString, WriteCreatesReplacesAndKeepsTheRest)
{
    // A missing file is created with section and key.
    ASSERT_TRUE(WriteProfileString("Global", QString("Name"), QString("Kasse"), file()));
    // With no earlier line ends to follow, a new file gets plain line feeds.
    EXPECT_EQ(contentOf(), "[Global]\nName=Kasse\n");

    write("; Einstellungen\n"
          "[Global]\n"
          "Name=Alt ; bleibt\n"
          "Farbe=1\n"
          "\n"
          "[Finance]\n"
          "Full=19\n");
    // The key is found despite its other case and keeps the spelling it has in the file. A
    // semicolon after a value starts no comment: "Alt ; bleibt" is the whole value and is replaced
    // as such.
    ASSERT_TRUE(WriteProfileString("GLOBAL", QString("name"), QString("Neu"), file()));
    ASSERT_TRUE(WriteProfileString("Global", QString("Neu"), QString("\"quoted\""), file()));
    ASSERT_TRUE(WriteProfileString("Kasse", QString("Nr"), QString("  7  "), file()));
    // A new key goes after the last entry of its section, before the blank line that sets off the
    // next one, and a new section is set off by a blank line of its own. Values are written as
    // given, quotes and outer blanks included; only reading strips them, so "  7  " comes back as
    // "7".
    EXPECT_EQ(contentOf(), "; Einstellungen\n"
                           "[Global]\n"
                           "Name=Neu\n"
                           "Farbe=1\n"
                           "Neu=\"quoted\"\n"
                           "\n"
                           "[Finance]\n"
                           "Full=19\n"
                           "\n"
                           "[Kasse]\n"
                           "Nr=  7  \n");
    EXPECT_EQ(ReadProfileString("Global", "Neu", file()), "quoted");
    EXPECT_EQ(ReadProfileString("Kasse", "Nr", file()), "7");

    // Round trips of values without outer blanks and quotes.
    for (const QString &value : {QString("19,5"), QString("C:\\Pfad\\"), QString("a = b ; c"),
                                 QString::fromUtf8("\xC3\x84rger \xE2\x82\xAC"), QString(254, 'y'),
                                 QString()}) {
        // 254 characters is the longest value that survives the trip. The null QString still fills
        // the optional, so it stores an empty value where std::nullopt would remove the key.
        ASSERT_TRUE(WriteProfileString("Rund", QString("Wert"), value, file()));
        EXPECT_EQ(ReadProfileString("Rund", "Wert", file()), value) << value.toStdString();
    }
}

TEST_F(ProfileString, MissingValueRemovesKeyMissingKeyRemovesSection)
{
    write("[A]\nK1=1\nK2=2\n\n[B]\nK=b\n");
    ASSERT_TRUE(WriteProfileString("a", QString("k1"), std::nullopt, file()));
    EXPECT_EQ(contentOf(), "[A]\nK2=2\n\n[B]\nK=b\n");
    ASSERT_TRUE(WriteProfileString("A", std::nullopt, std::nullopt, file()));
    // Removing a section takes its header, its remaining keys and the blank line behind them, so B
    // moves up to the first line.
    EXPECT_EQ(contentOf(), "[B]\nK=b\n");

    // Removing what is not there changes nothing and creates no file.
    ASSERT_TRUE(WriteProfileString("B", QString("Fehlt"), std::nullopt, file()));
    ASSERT_TRUE(WriteProfileString("Fehlt", std::nullopt, std::nullopt, file()));
    EXPECT_EQ(contentOf(), "[B]\nK=b\n");
    ASSERT_TRUE(WriteProfileString("B", QString("K"), std::nullopt, file("Neu.ini")));
    EXPECT_FALSE(QFile::exists(file("Neu.ini")));

    // An empty value is a value, not a removal.
    ASSERT_TRUE(WriteProfileString("B", QString("K"), QString(), file()));
    EXPECT_EQ(contentOf(), "[B]\nK=\n");
}

TEST_F(ProfileString, LineBreaksCannotAddLines)
{
    // A line break pair turns into one blank, not two, and a lone line feed into one as well, so
    // the text stays on the line of K.
    ASSERT_TRUE(WriteProfileString("A", QString("K"), QString("x\r\n[Evil]\nk=v"), file()));
    EXPECT_EQ(ReadProfileString("A", "K", file()), "x [Evil] k=v");
    EXPECT_EQ(ReadProfileString("Evil", "k", file()), "");
    EXPECT_EQ(contentOf(), "[A]\nK=x [Evil] k=v\n");
}

TEST_F(ProfileString, FileIsFoundRegardlessOfCase)
{
    write("[Global]\nK=1\n", "Config.ini");
    EXPECT_EQ(ReadProfileString("Global", "K", file("config.INI")), "1");
    // The answer carries the spelling found on disk, not the one asked for. Without that, the
    // write below would create a second file beside Config.ini where the file system tells case
    // apart.
    EXPECT_EQ(ResolveFileName(file("CONFIG.ini")), file("Config.ini"));
    ASSERT_TRUE(WriteProfileString("Global", QString("K"), QString("2"), file("config.ini")));
    EXPECT_EQ(ReadProfileString("Global", "K", file("Config.ini")), "2");
    const QStringList inis = QDir(env.root()).entryList({"*.ini", "*.INI"}, QDir::Files | QDir::Hidden);
    EXPECT_EQ(inis, QStringList{"Config.ini"});
    // No file of the name in any case: the name is used as given.
    EXPECT_EQ(ResolveFileName(file("Neu.ini")), file("Neu.ini"));
}

TEST_F(ProfileString, WritesKeepPermissionsAndFollowLinks)
{
    write("[A]\nK=1\n");
    ASSERT_EQ(::chmod(QFile::encodeName(file()).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(file(), file("link.ini")));
    ASSERT_TRUE(WriteProfileString("A", QString("K"), QString("2"), file("link.ini")));
    // Had the write replaced the link instead of its target, link.ini would now be a regular file
    // and Config.ini would still hold 1.
    EXPECT_EQ(QFileInfo(file("link.ini")).isSymLink(), true);
    EXPECT_EQ(ReadProfileString("A", "K", file()), "2");
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(file()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // No temporary file stays behind.
    EXPECT_EQ(QDir(env.root()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A write onto a full disk: the file stays byte for byte as it was, and the write says it
// failed, with the system's reason.
TEST_F(ProfileString, AFullDiskLeavesTheFileAsItWas)
{
    vyxtest::FullDisk disk;
    const QString ini = disk.path(QStringLiteral("Config.ini"));
    const QByteArray before = "[PATH]\r\nDatabase=/daten/firma1/\r\n\r\n[GLOBAL]\r\nStation=Kasse 1\r\n";
    disk.write(QStringLiteral("Config.ini"), before);
    disk.fill();
    // The results are kept and checked only after the disk is released, so that the reads below do
    // not run on a full disk.
    const bool single = WriteProfileString("PATH", QString("Backup"), QString("/sicherung/"), ini);
    QString error;
    // This changes one digit and keeps the file's length, yet it has to fail like the write above
    // that adds a line.
    const bool several = platform::ini::WriteProfileStrings({{"PATH", "Database", "/daten/firma2/"}}, ini, &error);
    disk.release();

    EXPECT_FALSE(single);
    EXPECT_FALSE(several);
    EXPECT_EQ(error, QStringLiteral("Die Datei '%1' kann nicht geschrieben werden: %2")
                         .arg(ini, platform::file::SystemReason(disk.expectedError())))
        << "made full by " << disk.how().toStdString();
    EXPECT_EQ(disk.read(QStringLiteral("Config.ini")), before);
    // A listing with only the INI file shows that the failed writes left no partial file behind.
    EXPECT_EQ(disk.files(), QStringList{"Config.ini"});
    EXPECT_EQ(ReadProfileString("PATH", "Database", ini), "/daten/firma1/");
}

TEST_F(ProfileString, AFileThatCannotBeReadIsNotRewritten)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    write("[A]\nK=1\nL=2\n");
    // Mode 0200 lets the owner write but not read. A writer that took the unreadable file for an
    // empty one could replace K and L with M alone.
    ASSERT_EQ(::chmod(QFile::encodeName(file()).constData(), 0200), 0);
    EXPECT_EQ(ReadProfileString("A", "K", file()), "");
    EXPECT_FALSE(WriteProfileString("A", QString("M"), QString("3"), file()));
    // Reading has to be allowed again first, or contentOf would return its marker instead of the
    // bytes.
    ASSERT_EQ(::chmod(QFile::encodeName(file()).constData(), 0600), 0);
    EXPECT_EQ(contentOf(), "[A]\nK=1\nL=2\n");
}

TEST_F(ProfileString, ReadSeesEveryChangeOfTheFile)
{
    write("[A]\nK=1\n");
    EXPECT_EQ(ReadProfileString("A", "K", file()), "1");
    // Same size, rewritten in place by another program.
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Offset 6 is the digit: "[A]" and its line feed fill 0 to 3, K is 4 and the equals sign
        // 5. The file stays 8 bytes long, so its size gives no hint of the change. The block's end
        // closes the file, which flushes the digit before the next read.
        ASSERT_TRUE(f.seek(6));
        ASSERT_EQ(f.write("2"), 1);
    }
    EXPECT_EQ(ReadProfileString("A", "K", file()), "2");
    ASSERT_TRUE(QFile::remove(file()));
    EXPECT_EQ(ReadProfileString("A", "K", file()), "");
    write("[A]\nK=3\n");
    EXPECT_EQ(ReadProfileString("A", "K", file()), "3");
}

TEST_F(ProfileString, ConcurrentWritersKeepEveryKey)
{
    // Four writers with 25 keys each make 100 different keys in one section of one file. A writer
    // that put back content read before another's write would drop that other key, and the loop at
    // the end would miss it.
    constexpr int Writers = 4;
    constexpr int KeysEach = 25;
    std::vector<std::thread> threads;
    for (int w = 0; w < Writers; ++w) {
        // The number w is captured by value because the loop goes on changing it while the threads
        // run.
        threads.emplace_back([this, w] {
            for (int k = 0; k < KeysEach; ++k)
                WriteProfileString("S", QStringLiteral("W%1K%2").arg(w).arg(k), QString::number(k), file());
        });
    }
    for (std::thread &t : threads)
        t.join();
    for (int w = 0; w < Writers; ++w)
        for (int k = 0; k < KeysEach; ++k)
            EXPECT_EQ(ReadProfileString("S", QStringLiteral("W%1K%2").arg(w).arg(k), file()), QString::number(k));
}

namespace {

// The file as the writer leaves it after writing counter: a large fixture, so that a torn
// write would show as missing lines.
QByteArray expectedWithCounter(qint64 counter)
{
    // The order, blank lines and line feeds must match what a write leaves, as the result is
    // compared byte for byte. The 3000 filler lines bring it to about 146,000 bytes, and the
    // closing section shows whether the end of the file arrived.
    QByteArray text = "[State]\nCounter=" + QByteArray::number(counter) + "\n\n[Filler]\n";
    for (int i = 0; i < 3000; ++i)
        text += "Key" + QByteArray::number(i) + "=" + QByteArray(40, char('a' + i % 26)) + "\n";
    text += "\n[End]\nLast=ok\n";
    return text;
}

} // namespace

TEST_F(ProfileString, KilledWriterLeavesOldOrNewFile)
{
    // The writer program has to lie in the same folder as the test program.
    const QString writer = QCoreApplication::applicationDirPath() + "/vyxtest_ini_writer";
    ASSERT_TRUE(QFile::exists(writer));
    // The writer counts on from the number it finds, so the file starts with 0 and the first write
    // makes it 1.
    write(expectedWithCounter(0));

    qint64 last = 0;
    // The file is not reset between rounds: the next writer goes on from what the killed one left,
    // which is why the counter may never fall.
    for (int round = 0; round < 12; ++round) {
        QProcess child;
        child.start(writer, {file()});
        ASSERT_TRUE(child.waitForStarted());
        // The kill falls at a random moment after the writer's first write, however slowly
        // the machine runs.
        QByteArray said;
        // The word may arrive in pieces, so the output is collected until it is complete. The loop
        // also ends when nothing comes for 60 seconds or the writer exits, and the check below
        // then fails the test.
        while (!said.contains("WRITTEN\n") && child.waitForReadyRead(60000))
            said += child.readAllStandardOutput();
        ASSERT_TRUE(said.contains("WRITTEN\n")) << "round " << round << ": the writer never wrote";
        // The pause is 0 to 39,999 microseconds, so the kill falls at different points of the
        // endless write loop.
        QThread::usleep(QRandomGenerator::global()->bounded(40000));
        // On Unix this sends SIGKILL, which the writer cannot catch, so it gets no chance to
        // finish or tidy up a write.
        child.kill();
        ASSERT_TRUE(child.waitForFinished());

        const QByteArray content = contentOf();
        const QString counterText = ReadProfileString("State", "Counter", file());
        bool ok = false;
        const qint64 counter = counterText.toLongLong(&ok);
        ASSERT_TRUE(ok) << "round " << round << ": " << counterText.toStdString();
        // The counter read from the file decides what the whole file must be. If it says 57, every
        // byte has to match the fixture built for 57, so both the state before the interrupted
        // write and the one after it pass, but no mixture.
        EXPECT_EQ(content, expectedWithCounter(counter)) << "round " << round;
        EXPECT_GE(counter, last);
        last = counter;
    }
    EXPECT_GT(last, 0);
}
