// The settings store of the browser build. Each key is one entry of the browser's local storage,
// written synchronously, so a write is kept once it returns, as with the SQLite store; the whole
// store is read once at start and kept in memory for reads.
//
// Entries are typed text: "i:42", "f:0.5", "s:any text". An entry that does not read as one
// (changed by hand, cut short by a full disk) is set aside under its own name, never dropped:
// the player's other keys stay, and the damaged text can still be looked at.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/store.h"

namespace kv {

// Where the entries live: the browser's local storage through the JS bridge; tests keep a map.
class KeyValueMedium {
public:
    virtual ~KeyValueMedium() = default;
    // Every live entry, key and stored text. False with a message when the medium cannot be read
    // at all (storage switched off): the store then runs in memory and says so.
    virtual bool loadAll(std::vector<std::pair<std::string, std::string>>& out, std::string& err) = 0;
    // False with a message when the write was not kept (quota exceeded).
    virtual bool put(const std::string& key, const std::string& text, std::string& err) = 0;
    virtual void remove(const std::string& key) = 0;
    // Moves a live entry away from the live ones, kept with its text; returns where it went.
    virtual std::string setAside(const std::string& key, const std::string& text) = 0;
};

class WebStore : public SettingsStore {
public:
    explicit WebStore(std::unique_ptr<KeyValueMedium> medium);

    void deleteAll() override;
    std::vector<StoreEntry> entries() override;
    std::optional<StoreEntry> entry(const std::string& key) override;

    // Where entries that could not be read were moved to on open.
    const std::vector<std::string>& setAside() const { return setAside_; }

    // The stored text of an entry, and back; false when the text is no entry the game could have
    // written (an int outside int, a float that is not finite or outside float).
    static std::string encode(const StoreEntry& e);
    static bool decode(const std::string& key, const std::string& text, StoreEntry& out);

protected:
    void record(const std::string& key, std::optional<StoreEntry> value) override;
    bool writeChanges() override;
    void keepAside(const StoreEntry& e) override;

private:
    bool put(const StoreEntry& e);

    std::unique_ptr<KeyValueMedium> medium_;
    std::map<std::string, StoreEntry> entries_;
    std::vector<std::string> setAside_;
    std::map<std::string, StoreEntry> unsaved_;  // writes the browser refused (quota): retried at each commit
    bool inMemory_ = false;  // the medium could not be read: nothing is written to it
    bool refused_ = false;   // a write was refused and not yet written again
};

}  // namespace kv
