// The monkey: seeded random play across every scene of the build list and every kitchen's levels,
// through the input layer only, checking the game's invariants after every frame.
//
//   kavro --headless --monkey --seed S --minutes M [--record FILE]
//
// It presses, taps and drags, favouring what a player can hit (colliders and widgets), touches
// with two fingers, presses the back key and pause, sends the app to the background and back,
// and mixes in whole orders made as the autoplayer makes them, so that it reaches deep states
// (served customers, level ends, result panels) and not only missed presses. M is simulated
// (game) minutes. On the first breach it stops with status 1 and prints the seed, the frame, the
// breach and the last 50 inputs, and saves its recording (FILE, else monkey-S.kvr), which
// `--replay` plays back to the same breach.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>

#include "app/command_line.h"

namespace kv {

class World;
class GameSession;

// What must hold after every frame, whoever drives the game.
class Invariants {
public:
    // Empty while all hold; else what broke.
    std::string afterFrame(World& w, double frameCpuSeconds);

private:
    std::map<std::string, double> progress_;  // store values that never go down
    int framesWithNothingHeld_ = 0;
    uint64_t scenesLoaded_ = 0;
    double nobodyLeftSince_ = -1;  // game time since every customer of the level came and went
    // Durable commits of the store in the current simulated minute that no input asked for,
    // besides those of level ends.
    double minuteStart_ = 0;
    long commitsSeen_ = 0, unaskedCommits_ = 0;
    int framesSinceInput_ = 0;
    bool levelWasFinished_ = false;
};

// CPU time of this thread, in seconds (what a frame costs the engine, whatever else runs).
double threadCpuSeconds();

int runMonkey(GameSession& game, const CommandLine& options, std::ostream& out);

}  // namespace kv
