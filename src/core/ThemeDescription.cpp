/*
 * Holds the registered kitchens in one map ordered by theme number, which add() fills and the
 * lookups search. Kitchens without a map scene are found by number, but the card, play scene and
 * global level lookups pass over them. Lookups that return a reference fall back to an empty
 * description or the first kitchen with a map, the others to null. Entries are never removed, so
 * pointers handed out stay valid as more themes are added.
 */
#include "core/ThemeDescription.h"

#include <cstdio>
#include <map>

#include "platform/art_catalogue.h"

namespace {

// Created on first use, because themes register from static initialisers in several source files,
// whose order is not fixed.
std::map<int, ThemeDescription>& registry() {
    static std::map<int, ThemeDescription> themes;
    return themes;
}

}  // namespace

const TutorialRow* ThemeDescription::tutorialRowFor(int level) const {
    for (const TutorialRow& r : tutorialRows)
        if (r.level == level) return &r;
    return nullptr;
}

const ThemeDescription* ThemeDescription::find(int theme) {
    auto it = registry().find(theme);
    return it == registry().end() ? nullptr : &it->second;
}

const ThemeDescription& ThemeDescription::current() {
    static const ThemeDescription none;
    const ThemeDescription* d = find(Globals::currentTheme);
    return d ? *d : none;
}

std::vector<const ThemeDescription*> ThemeDescription::all() {
    std::vector<const ThemeDescription*> out;
    for (const auto& [number, d] : registry()) out.push_back(&d);
    return out;
}

const ThemeDescription* ThemeDescription::onCard(int theme) {
    const ThemeDescription* d = find(theme);
    return d && !d->mapScene.empty() ? d : nullptr;
}

const ThemeDescription& ThemeDescription::first() {
    static const ThemeDescription none;
    for (const auto& [number, d] : registry())
        if (!d.mapScene.empty()) return d;
    return none;
}

const ThemeDescription* ThemeDescription::playedIn(const std::string& scene) {
    for (const auto& [number, d] : registry())
        if (!d.mapScene.empty() && d.playScene == scene) return &d;
    return nullptr;
}

// The map runs in ascending number, so the last match is the highest.
int ThemeDescription::lastOnCard() {
    int last = 0;
    for (const auto& [number, d] : registry())
        if (!d.mapScene.empty()) last = number;
    return last;
}

const ThemeDescription& ThemeDescription::ofGlobalLevel(int globalLevel) {
    // Level 30 gives 29 / 30 + 1 = 1 and level 31 gives 30 / 30 + 1 = 2. Numbers below 1 skip the
    // division and get the first theme.
    const ThemeDescription* d = globalLevel >= 1 ? onCard((globalLevel - 1) / Globals::kLevelsPerTheme + 1) : nullptr;
    return d ? *d : first();
}

// The lowest theme number wins when two share a handler; `scene` is left untouched when none
// matches.
const ThemeDescription* ThemeDescription::pickedBy(const std::string& handler, std::string& scene) {
    for (const auto& [number, d] : registry())
        for (const ScreenButton& b : d.themeScreenButtons)
            if (handler == b.handler) {
                scene = b.scene;
                return &d;
            }
    return nullptr;
}

bool ThemeDescription::isHelpScene(const std::string& scene) {
    // The empty check keeps an empty scene name from matching kitchens that have no help pages.
    for (const auto& [number, d] : registry())
        if (!d.helpScene.empty() && d.helpScene == scene) return true;
    return false;
}

bool ThemeDescription::add(ThemeDescription description) {
    const int number = description.number;
    // Copied out first, since the description is moved into the map before the file name is
    // needed.
    const std::string looksFile = description.looksFile;
    if (!registry().emplace(number, std::move(description)).second) {
        std::fprintf(stderr, "ThemeDescription: theme %d is registered twice; the second is ignored\n", number);
        return false;
    }
    // Reached only by an accepted theme, so a refused duplicate adds no looks of its own.
    if (!looksFile.empty()) kv::ArtCatalogue::addKitchenFile(looksFile);
    return true;
}
