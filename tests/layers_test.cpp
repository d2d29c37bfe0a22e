// The game's folders stand in layers (README, "Layers"): each includes only the layers below it,
// so the include graph between folders has no cycle. The test reads every #include of src/ and
// checks it against the layer order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSrc = fs::path(KV_TEST_DIR) / "../src";

// Bottom to top. Folders of one rank are peers: they talk through core, never by including each
// other. Every kitchen under themes/ has the rank of "themes" and includes no other kitchen.
const std::map<std::string, int> kLayers = {
    {"platform", 0}, {"core", 1}, {"kitchen", 2}, {"customers", 2}, {"tutorial", 2},
    {"level", 3},    {"themes", 4}, {"services", 5}, {"menus", 6},  {"app", 7},
};

struct Folder {
    std::string name;  // "kitchen", "themes/bakery"
    int layer = -1;    // -1: a folder the layers do not know
};

Folder folderOf(const fs::path& relative) {
    auto part = relative.begin();
    Folder f{part->string()};
    if (f.name == "themes" && std::next(part) != relative.end() && std::next(part, 2) != relative.end())
        f.name += "/" + std::next(part)->string();
    const auto layer = kLayers.find(part->string());
    if (layer != kLayers.end()) f.layer = layer->second;
    return f;
}

// The quoted includes of one file that name a file of src/ (from src/ or from the file's folder).
std::vector<fs::path> includesOf(const fs::path& file) {
    std::vector<fs::path> found;
    std::ifstream in(file);
    const std::string directive = "#include \"";
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find(directive);
        if (at == std::string::npos || line.find_first_not_of(" \t") != at) continue;
        const auto start = at + directive.size();
        const auto end = line.find('"', start);
        if (end == std::string::npos) continue;
        const fs::path name = line.substr(start, end - start);
        for (const fs::path& candidate : {kSrc / name, file.parent_path() / name}) {
            if (fs::exists(candidate)) {
                found.push_back(fs::relative(fs::canonical(candidate), fs::canonical(kSrc)));
                break;
            }
        }
    }
    return found;
}

struct Include {
    std::string from, to;  // files relative to src/
    Folder fromFolder, toFolder;
    std::string text() const { return from + " -> " + to; }
};

std::vector<Include> includesBetweenFolders() {
    std::vector<Include> all;
    for (const auto& entry : fs::recursive_directory_iterator(kSrc)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const fs::path from = fs::relative(entry.path(), kSrc);
        for (const fs::path& to : includesOf(entry.path())) {
            Include inc{from.generic_string(), to.generic_string(), folderOf(from), folderOf(to)};
            if (inc.fromFolder.name != inc.toFolder.name) all.push_back(inc);
        }
    }
    return all;
}

TEST(Layers, EveryFolderOfSourcesHasALayer) {
    for (const auto& entry : fs::directory_iterator(kSrc)) {
        if (entry.is_directory()) {
            EXPECT_TRUE(kLayers.count(entry.path().filename().string())) << entry.path();
        }
    }
}

TEST(Layers, EveryIncludeGoesDownTheLayers) {
    const auto includes = includesBetweenFolders();
    ASSERT_GT(includes.size(), 100u) << "the sources were not found under " << kSrc;
    for (const Include& inc : includes)
        EXPECT_LT(inc.toFolder.layer, inc.fromFolder.layer)
            << inc.text() << ": includes a folder of its own layer or above it. Ask through an "
            << "interface in core instead (README, \"Layers\").";
}

}  // namespace
