// libFuzzer target of the article-file readers (built with -DVYX_ARTICLEFILES_FUZZER=ON and
// clang); seed it with the folder the test suite writes when VYX_FUZZ_CORPUS_OUT names one.
// Supplier files are outside input.
#include "ArticleFileFuzzEntry.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    articlefilestest::FuzzArticleFiles(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
