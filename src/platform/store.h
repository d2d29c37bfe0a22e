// The settings store: the persistent key-value store where all progress lives between runs.
// A key holds one type; reading it as another type gives the caller's default.
//
// A write takes effect at once for every later read; writing the value a key already holds
// changes nothing. Changes become durable at commit(), all of them in one commit: the world
// commits after every frame that changed something, and a level holds its changes (each
// customer's coins, a tutorial flag, the results) for the one commit at its end, so a phone's
// flash takes one durable write per level rather than one per coin.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kv {

enum class StoreType { Int, Float, String };

struct StoreEntry {
    std::string key;
    StoreType type;
    long long intValue = 0;
    double floatValue = 0;
    std::string stringValue;

    bool sameValue(const StoreEntry& o) const {
        return type == o.type && intValue == o.intValue && floatValue == o.floatValue && stringValue == o.stringValue;
    }
};

// What the store has to tell the player, each said once in the game's own panel.
enum class StoreNotice {
    MovedAside,         // the saved progress could not be read: kept aside, a fresh one started
    JournalDamaged,     // the newest saves were damaged: kept aside, what could be read recovered
    Rebuilt,            // the file was deleted or replaced while the game ran: everything saved again
    ImpossibleValues,   // stored values no game could have written were read as the nearest sound ones
    DiskFull,           // no room to save: changes are kept and retried
    InUseElsewhere,     // another program holds the file: changes are kept and retried
    CannotSave,         // saving failed for another reason: changes are kept and retried
    ReadOnly,           // the file cannot be written: played on without saving
    SavedAgain,         // after one of the three before the last: every change is saved again
};

// What the stored numbers mean, given by the game: the nearest value a game could have stored
// for a number outside its meaning (a level below the first, four stars, a negative balance), or
// nothing when it is sound or not a number the game knows.
class StoreValueRules {
public:
    virtual ~StoreValueRules() = default;
    virtual std::optional<StoreEntry> nearestSound(const StoreEntry& e) const = 0;
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The value of a key of that type, else the default (read through entry()). A number outside
    // its meaning is damage: it reads as the nearest sound value, which replaces it in the store,
    // and it is kept aside for the record and told once.
    int getInt(const std::string& key, int def = 0) {
        auto e = soundEntry(key);
        return e && e->type == StoreType::Int ? static_cast<int>(e->intValue) : def;
    }
    float getFloat(const std::string& key, float def = 0) {
        auto e = soundEntry(key);
        return e && e->type == StoreType::Float ? static_cast<float>(e->floatValue) : def;
    }
    // The game's rules for every store (they outlive it: a static table of the game's).
    static void useValueRules(const StoreValueRules* rules) { rules_ = rules; }
    std::string getString(const std::string& key, const std::string& def = "") {
        auto e = entry(key);
        return e && e->type == StoreType::String ? e->stringValue : def;
    }
    void setInt(const std::string& key, int value) { set(StoreEntry{key, StoreType::Int, value, 0, {}}); }
    void setFloat(const std::string& key, float value) { set(StoreEntry{key, StoreType::Float, 0, value, {}}); }
    void setString(const std::string& key, const std::string& value) {
        set(StoreEntry{key, StoreType::String, 0, 0, value});
    }
    bool hasKey(const std::string& key) { return entry(key).has_value(); }
    void deleteKey(const std::string& key) {
        if (hasKey(key)) record(key, std::nullopt);
    }
    virtual void deleteAll() = 0;
    // Every key in key order (for the state dump and the scenario `store:` paths).
    virtual std::vector<StoreEntry> entries() = 0;
    virtual std::optional<StoreEntry> entry(const std::string& key) = 0;

    // Makes every change since the last commit durable in one commit and ends a hold. False when
    // they could not be written: they are kept, still read back, and go with the next commit.
    bool commit() {
        held_ = false;
        return writeChanges();
    }
    // Changes wait for the next commit() rather than the end of the frame.
    void hold() { held_ = true; }
    bool held() const { return held_; }

    // Durable commits that wrote something, since the store opened (the browser's store keeps
    // each write as it is made and counts none).
    long commitsMade() const { return commitsMade_; }

    // What the player has not been told yet, oldest first; each kind once per run.
    std::vector<StoreNotice> takeNotices() { return std::exchange(notices_, {}); }
    bool hasNotices() const { return !notices_.empty(); }

protected:
    // A change to the key's value (nullopt: deleted), already known to differ from what it holds.
    virtual void record(const std::string& key, std::optional<StoreEntry> value) = 0;
    // Writes every change since the last commit; counts it with countCommit() when it wrote any.
    virtual bool writeChanges() = 0;
    void countCommit() { ++commitsMade_; }
    // Keeps a value no game could have stored beside the live ones, for the record.
    virtual void keepAside(const StoreEntry& e) = 0;
    void notify(StoreNotice n) {
        for (StoreNotice told : told_)
            if (told == n) return;
        told_.push_back(n);
        notices_.push_back(n);
    }
    // Trouble that is over may be told again when it comes back.
    void forget(StoreNotice n) {
        for (size_t i = 0; i < told_.size(); ++i)
            if (told_[i] == n) told_.erase(told_.begin() + static_cast<long>(i--));
    }

private:
    std::optional<StoreEntry> soundEntry(const std::string& key) {
        auto e = entry(key);
        if (!e || !rules_) return e;
        auto nearest = rules_->nearestSound(*e);
        if (!nearest) return e;
        keepAside(*e);
        notify(StoreNotice::ImpossibleValues);
        record(key, *nearest);
        return nearest;
    }
    void set(StoreEntry e) {
        auto now = entry(e.key);
        if (now && now->sameValue(e)) return;
        std::string key = e.key;
        record(key, std::move(e));
    }
    static inline const StoreValueRules* rules_ = nullptr;
    bool held_ = false;
    long commitsMade_ = 0;
    std::vector<StoreNotice> told_;
    std::vector<StoreNotice> notices_;
};

}  // namespace kv
