// The asset library: where the game's data files live and the catalogues read from them.
//
//   ROOT/build.json      {"scenes": ["Splash", "MainScene", ...]}       the build list, in build order
//   ROOT/materials.json  {"materials": {"GrillRaw": {"color": [r,g,b,a], "texture": "look", "offset": [u,v]}}}
//   ROOT/sounds.json     {"clips": {"pick": {"length": 0.15, ...}}}     clip names and lengths; the other
//                                                                      keys of a clip belong to the synthesiser
//   ROOT/scenes/NAME.json                                              scenes (see docs/scene-files.md)
//   ROOT/text/LANGUAGE.json                                            the string tables (text_table.h)
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fields.h"
#include "render.h"

namespace kv {

class World;

// The asset root compiled into the binary (the source tree's assets/ directory).
std::string defaultAssetRoot();

// Reads a whole JSON data file. Keys starting with "_" are notes and kept as they are (readers skip
// them). Rejects duplicate keys, nesting deeper than kMaxJsonDepth and anything that is not a
// regular file. Errors name the file and, for malformed JSON, the line and column.
constexpr int kMaxJsonDepth = 64;
bool readJsonFile(const std::string& path, Json& out, std::string& err);

// The largest data file (scene, catalogue, script) the game reads.
constexpr std::uintmax_t kMaxDataFileBytes = 16u << 20;
bool parseJsonText(const std::string& text, const std::string& displayName, Json& out, std::string& err);

class Assets {
public:
    explicit Assets(std::string root = defaultAssetRoot());

    const std::string& root() const { return root_; }
    // ROOT/relative.
    std::string path(const std::string& relative) const;
    // A scene name resolves to ROOT/scenes/NAME.json; a value holding "/" or ending in ".json" is a file path.
    std::string scenePath(const std::string& nameOrPath) const;
    static bool isScenePath(const std::string& nameOrPath);

    // Reads build.json, materials.json, sounds.json and the string tables; the clips go into
    // SoundCatalogue::instance(), the tables into TextTable::instance().
    bool load(std::string& err);

    // The document of a scene or fragment file. The file is read every time, and parsed again only
    // when its text differs from the last read (a level's scene is built over and over).
    std::shared_ptr<const Json> sceneDocument(const std::string& path, std::string& err) const;

    const std::vector<std::string>& buildList() const { return buildList_; }
    // Null when the catalogue has no such material.
    const Material* material(const std::string& name) const;
    const std::map<std::string, Material>& materials() const { return materials_; }

private:
    bool loadBuildList(std::string& err);
    bool loadMaterials(std::string& err);
    bool loadSounds(std::string& err);

    std::string root_;
    std::vector<std::string> buildList_;
    std::map<std::string, Material> materials_;

    struct CachedDocument {
        std::string text;
        std::shared_ptr<const Json> doc;
        uint64_t lastRead = 0;
    };
    mutable std::map<std::string, CachedDocument> sceneDocuments_;  // by path as given
    mutable size_t cachedSceneText_ = 0;
    mutable uint64_t sceneReads_ = 0;
};

// Makes the World build its scenes from the scene files of these assets and gives it the build
// list. The assets must have been loaded and must outlive the World's use of them.
void installSceneLoader(World& world, Assets& assets);

}  // namespace kv
