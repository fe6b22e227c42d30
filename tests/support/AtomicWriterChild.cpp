// vyxtest_atomic_writer: starts writing the file given through an AtomicFile and stays in the
// middle of it. Says "WRITING" on its standard output once the first bytes are in the
// temporary file, then waits for its standard input to close; the test kills it.
#include <AtomicFile.h>

#include <QByteArray>
#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file>\n", argv[0]);
        return 2;
    }
    platform::file::AtomicFile file(QString::fromLocal8Bit(argv[1]));
    const QByteArray chunk(64 * 1024, 'x');
    if (!file.open(QIODevice::WriteOnly) || file.write(chunk) != chunk.size())
        return 1;
    std::fputs("WRITING\n", stdout);
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    return 0;
}
