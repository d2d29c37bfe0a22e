// libFuzzer target: the settings store reading garbage rows back (see store_input.h). Seeds are in
// fuzz/corpus_store/; `make fuzz` runs it.
#include <cstdio>
#include <cstdlib>

#include "store_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string broken = runStoreInput(std::string(reinterpret_cast<const char*>(data), size));
    if (!broken.empty()) {
        std::fprintf(stderr, "%s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
