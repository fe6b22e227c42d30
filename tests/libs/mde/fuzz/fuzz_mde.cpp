// libFuzzer target of the scanner's receiving side and the record reading (built with
// -DVYX_MDE_FUZZER=ON and clang); seed it with the folder the test suite writes when
// VYX_FUZZ_CORPUS_OUT names one. The device's bytes are outside input.
#include "MDEFuzzEntry.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString failure = mdetest::FuzzMDE(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", failure.toUtf8().constData());
        std::abort();
    }
    return 0;
}
