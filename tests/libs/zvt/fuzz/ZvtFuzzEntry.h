#pragma once

#include <cstddef>
#include <cstdint>

// The entry point the receive-path fuzzing drives, under libFuzzer and in the test run: the
// input's first four bytes choose where its other bytes are cut into chunks; the chunks go
// into the transport's receive routine, and every APDU it takes goes through the dispatch
// of the application layer, the status-information and end-of-day walks, the terminal
// information and the log masking.
namespace zvtfuzz {

void RunOneInput(const uint8_t *data, size_t size);

} // namespace zvtfuzz
