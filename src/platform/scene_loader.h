// The scene file loader: builds a scene file, its included fragments and its templates into the
// World. The format is described in docs/scene-files.md.
//
// The build happens in three steps, so that nothing sees a half-built scene:
//   1. every file is read and checked, templates and objects are created and their components
//      attached, with every awake()/onEnable() held back by the World;
//   2. the components' fields are read through the field registry, so that references may point
//      forward, to objects and templates defined later in the scene or in another fragment;
//   3. when nothing was wrong, the held hooks run, in scene order.
// On any error nothing runs: the caller (World::loadSceneNow) clears the partial scene.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace kv {

class World;
class Assets;

// nameOrPath: a scene name (ROOT/scenes/NAME.json) or a file path. Returns false with every problem
// found, one per line, each naming the file, the object path and the component.field.
bool loadSceneFile(World& world, const Assets& assets, const std::string& nameOrPath, std::string& err);

// A list of fragments that the game fills in when a scene is loaded: a scene file includes it as
// "@name" among its fragment paths. Each path is relative to the asset root, or absolute. So a
// screen can hold a part per registered module (a card per kitchen) without naming them.
using FragmentList = std::function<std::vector<std::string>()>;
void defineFragmentList(const std::string& name, FragmentList paths);

}  // namespace kv
