// The script and store fuzzers' seeds, and every crash input saved beside them, replayed as the
// fuzzers run them (the scene fuzzer's corpus is replayed by the scene loader's tests).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "../fuzz/script_input.h"
#include "../fuzz/store_input.h"

namespace fs = std::filesystem;

namespace {

int replayCorpus(const char* folder, const std::function<std::string(const std::string&)>& run) {
    int replayed = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(KV_TEST_DIR) / "../fuzz" / folder)) {
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(run(bytes), "");
        ++replayed;
    }
    return replayed;
}

TEST(FuzzCorpus, ScriptsAreReadWholeOrRefusedWithTheirLine) {
    EXPECT_GE(replayCorpus("corpus_script", runScriptInput), 3);
}

TEST(FuzzCorpus, GarbageStoreRowsReadBackAsTheirOwnTypeOrTheDefault) {
    EXPECT_GE(replayCorpus("corpus_store", runStoreInput), 3);
}

}  // namespace
