// The native builds keep the settings store in an SQLite file.
#include "app/game_session.h"
#include "platform/backends/sqlite_store.h"

namespace kv {

std::unique_ptr<SettingsStore> openSettingsStore(const CommandLine& options, std::string& err) {
    // A headless run (a script, a test, the autoplayer) never touches the player's own progress
    // unless --store names it; the window plays on the player's store.
    const std::string path = !options.store.empty() ? options.store
                             : options.headless    ? std::string(":memory:")
                                                   : SqliteStore::defaultPath();
    try {
        return std::make_unique<SqliteStore>(path);
    } catch (const StoreError& e) {
        err = e.what();
        return nullptr;
    }
}

}  // namespace kv
