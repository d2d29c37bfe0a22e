// libFuzzer target: any bytes as a scene file must give a built scene or an error message, never
// a crash (see scene_input.h). Seeds are in fuzz/corpus/; `make fuzz` runs it.
#include <cstdio>
#include <cstdlib>

#include "scene_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string broken = runSceneInput(std::string(reinterpret_cast<const char*>(data), size));
    if (!broken.empty()) {
        std::fprintf(stderr, "%s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
