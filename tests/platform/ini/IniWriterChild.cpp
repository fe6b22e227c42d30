// Counts on from the INI file's counter, one write per number, until it is killed. Says
// "WRITTEN" on its standard output once the first write is done.
#include <ProfileString.h>

#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <ini file>\n", argv[0]);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const qint64 start = platform::ini::ReadProfileString(QStringLiteral("State"),
                                                          QStringLiteral("Counter"), file)
                             .toLongLong();
    for (qint64 i = start + 1;; ++i) {
        if (!platform::ini::WriteProfileString(QStringLiteral("State"), QStringLiteral("Counter"),
                                               QString::number(i), file))
            return 1;
        if (i == start + 1) {
            std::fputs("WRITTEN\n", stdout);
            std::fflush(stdout);
        }
    }
}
