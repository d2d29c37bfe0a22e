// What every run of the game sets up before its first frame, whichever front end drives it
// (headless runner, window, autoplayer): the settings store, the asset catalogues and the scene
// loader, the build list, the random seed, and the start scene.
#pragma once
#include <memory>
#include <string>

#include "app/command_line.h"
#include "platform/world.h"

namespace kv {

class Assets;
class SettingsStore;

// The settings store a run plays on: --store, else the player's own; null with a message when it
// cannot be opened. One definition per platform: the SQLite file natively (open_store.cpp), the
// browser's local storage in the web build (web_main.cpp).
std::unique_ptr<SettingsStore> openSettingsStore(const CommandLine& options, std::string& err);

// The device's language as the system reports it ("fr_FR.UTF-8", "ja-JP"); empty when it says
// none. One definition per platform: the locale environment natively (system_language.cpp), the
// browser's navigator.language in the web build (web_main.cpp).
std::string systemLanguageOfEnvironment();

class GameSession {
public:
    GameSession();
    ~GameSession();

    // Opens the store (--store; else an in-memory one headless and the player's own in the window), reads the assets and installs the scene
    // loader, seeds the random source (--seed; 1 headless, the clock otherwise) and loads the start
    // scene (--scene, else the first of the build list, except for a script or the level autoplayer,
    // which load their own). False with a message naming the file,
    // field or option at fault.
    bool start(const CommandLine& options, std::string& err);

    World& world() { return world_; }
    // The seed the random source was given by start().
    unsigned long long seed() const { return seed_; }
    // The catalogues read by start(); null before it.
    const Assets* assets() const { return assets_.get(); }

private:
    World world_;
    std::unique_ptr<Assets> assets_;
    unsigned long long seed_ = 0;
};

}  // namespace kv
