// libFuzzer target: any bytes as a scenario script (see script_input.h). Seeds are in
// fuzz/corpus_script/; `make fuzz` runs it.
#include <cstdio>
#include <cstdlib>

#include "script_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string broken = runScriptInput(std::string(reinterpret_cast<const char*>(data), size));
    if (!broken.empty()) {
        std::fprintf(stderr, "%s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
