#include "ZvtFuzzEntry.h"

// libFuzzer target of the card terminal's receive path (built with -DVYX_ZVT_FUZZER=ON and
// clang); seed it with the corpus folder beside this file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zvtfuzz::RunOneInput(data, size);
    return 0;
}
