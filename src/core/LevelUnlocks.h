// Which career levels are open. The kitchens with a map open one after another, in the order of
// the global level numbers (30 per kitchen, in theme order: restaurant 1-30, then sea beach 31-60,
// home 61-90 and bakery 91-120), each opened by winning the one before ("UnlockLevel" holds the newest open number). The level maps and
// the level lists both ask here, so a list opens its levels exactly as its map does.
//
// Each kitchen also keeps its own record ("maxUnlockLevel" + theme: the levels open in it, from 1),
// raised with the global one. A record above 1 that the global number does not explain was earned
// by playing that kitchen's list on its own (as older versions let a player do) and stays open.
#pragma once
#include <string>

#include "platform/text_table.h"

class LevelUnlocks {
public:
    // The global number of the last kitchen's last level (120).
    static int lastLevel();
    // The newest open global level number, 1 to lastLevel() + 1 (all won).
    static int newestGlobal();
    // How many levels of a theme are open, 0 to 31 (31: the whole theme is won).
    static int openIn(int theme);
    // After a win: opens the next level when the won one was the newest, raises the theme's own
    // record, and returns the newest open global number.
    static int recordWin(int theme, int level);
    // What a player must do to open a locked level: "Win restaurant level 30" (nothing for the
    // first level).
    static kv::LocalText whatOpens(int theme, int level);
};
