// libFuzzer target of the mail editor's RTF reader (built with -DVYX_RTF_FUZZER=ON and clang);
// seed it with the corpus folder beside this file. Templates are files users bring.
#include <RtfReader.h>

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_rtf_reader";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(app);
    QTextDocument document;
    VyxSerienMail::RtfReader::read(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), &document);
    return 0;
}
