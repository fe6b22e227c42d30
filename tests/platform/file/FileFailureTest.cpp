// The system's reasons as the program's German messages say them.
#include <FileFailure.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

using platform::file::SystemReason;

// Asks the C library at run time instead of spelling its text out, so the expectations hold
// whatever language the process's locale gives strerror.
QString systemWords(int number)
{
    // The QString is a copy, which matters because a later strerror call may overwrite the buffer.
    return QString::fromLocal8Bit(std::strerror(number));
}

TEST(FileFailure, TheCommonReasonsAreSaidInGermanWithTheSystemsWordsKept)
{
    const struct
    {
        int number;
        // UTF-8 bytes, hence fromUtf8 below; umlauts and ß would break under a Latin-1 reading.
        const char *german;
    } cases[] = {
        {ENOSPC, "Datenträger voll"},
        {EDQUOT, "Datenträger voll"},
        {EACCES, "Keine Berechtigung"},
        {EPERM, "Keine Berechtigung"},
        {ENOTDIR, "Kein Ordner"},
        {ENOENT, "Datei oder Ordner nicht vorhanden"},
        {EROFS, "Datenträger schreibgeschützt"},
        {EFBIG, "Datei zu groß"},
        {EMFILE, "Zu viele offene Dateien"},
        {ENFILE, "Zu viele offene Dateien"},
        {ENOTEMPTY, "Der Ordner ist nicht leer"},
        {EBUSY, "Wird gerade verwendet oder ist ein eingehängtes Laufwerk"},
        {EXDEV, "Liegt auf einem anderen Laufwerk"},
    };
    // The whole string must match: in the C locale on Linux, ENOENT gives "Datei oder Ordner nicht
    // vorhanden (No such file or directory)".
    for (const auto &c : cases)
        EXPECT_EQ(SystemReason(c.number), QString::fromUtf8(c.german) + QStringLiteral(" (") + systemWords(c.number) + u')')
            << c.number;
    // Any other reason in the system's words alone.
    for (const int number : {EIO, EISDIR, ELOOP})
        EXPECT_EQ(SystemReason(number), systemWords(number)) << number;
}

} // namespace
