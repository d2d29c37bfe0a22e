// The three ways a level is played, stored by the menus under "gameMode" as "CAREER", "FREEPLAY"
// and "LIMITED_CUSTOMER": the career's clock counts down and customers keep coming until it runs
// out; free play counts the time up; limited customers ends once the level's customers have come.
#pragma once
#include "platform/fields.h"

// None: no level has been set up yet (stored by nobody; its name is empty).
enum class GameMode { None, Career, FreePlay, LimitedCustomer };

// Its stored name.
const char* gameModeName(GameMode mode);
// The stored mode; a missing key, or a value that is none of the three (a foreign text, a value of
// another type), reads as free play.
GameMode storedGameMode();
void storeGameMode(GameMode mode);

namespace kv {
// Registered fields of the mode read and write its stored name.
template <>
struct FieldCodec<GameMode> {
    static const char* typeName() { return "game mode"; }
    static void save(const GameMode& m, Json& out);
    static bool load(GameMode& m, const Json& j, LoadContext&, std::string& err);
    static void copy(GameMode& d, const GameMode& s, const RefRemap&) { d = s; }
};
}  // namespace kv
