/*
 * Translates between GameMode and its text through the single table kNames, so the settings store
 * and the registered fields share one spelling. Writing goes through gameModeName, and reading
 * looks the text up in the same table.
 */
#include "core/GameMode.h"

#include "core/StoreKeys.h"
#include "platform/enum_names.h"
#include "platform/engine.h"

namespace {
constexpr kv::EnumName<GameMode> kNames[] = {{GameMode::None, ""},
                                             {GameMode::Career, "CAREER"},
                                             {GameMode::FreePlay, "FREEPLAY"},
                                             {GameMode::LimitedCustomer, "LIMITED_CUSTOMER"}};
}  // namespace

const char* gameModeName(GameMode mode) { return kv::enumName(kNames, mode); }

GameMode storedGameMode() {
    // Starts as None, which the return below turns into FreePlay; a stored empty name matches the
    // None row and ends there too.
    GameMode mode = GameMode::None;
    kv::enumFromName(kNames, kv::Store::getString(StoreKeys::gameMode), mode);
    return mode == GameMode::None ? GameMode::FreePlay : mode;
}

void storeGameMode(GameMode mode) { kv::Store::setString(StoreKeys::gameMode, gameModeName(mode)); }

namespace kv {

void FieldCodec<GameMode>::save(const GameMode& m, Json& out) { out = gameModeName(m); }

bool FieldCodec<GameMode>::load(GameMode& m, const Json& j, LoadContext&, std::string& err) {
    return enumFromJson(kNames, m, j, err);
}

}  // namespace kv
