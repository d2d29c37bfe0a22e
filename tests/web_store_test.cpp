// The browser build's settings store, on a medium kept in a map (the browser's local storage in the
// real build): what is written is there after a reload, and damaged entries are set aside, not lost.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/backends/web_store.h"

namespace {

// Each test declares its Shelf before opening a store on it, so the contents outlast the store and
// can be checked directly.
struct Shelf {  // what the browser keeps between visits
    std::map<std::string, std::string> live, aside;
    bool readable = true;
    // Makes only put fail; loading, removing and setting aside still work.
    bool full = false;
};

class ShelfMedium : public kv::KeyValueMedium {
public:
    explicit ShelfMedium(Shelf& s) : shelf_(s) {}
    bool loadAll(std::vector<std::pair<std::string, std::string>>& out, std::string& err) override {
        if (!shelf_.readable) {
            err = "storage is switched off";
            return false;
        }
        out.assign(shelf_.live.begin(), shelf_.live.end());
        return true;
    }
    bool put(const std::string& key, const std::string& text, std::string& err) override {
        if (shelf_.full) {
            err = "quota exceeded";
            return false;
        }
        shelf_.live[key] = text;
        return true;
    }
    void remove(const std::string& key) override { shelf_.live.erase(key); }
    // Moves the text out of live, so a later loadAll no longer returns it, and gives back the name
    // it is now kept under: "Stars1" becomes "damaged/Stars1".
    std::string setAside(const std::string& key, const std::string& text) override {
        shelf_.live.erase(key);
        shelf_.aside["damaged/" + key] = text;
        return "damaged/" + key;
    }

private:
    // Held by reference, so the Shelf must outlive any store using this medium.
    Shelf& shelf_;
};

kv::WebStore open(Shelf& s) { return kv::WebStore(std::make_unique<ShelfMedium>(s)); }

TEST(WebStore, WhatIsWrittenIsThereOnTheNextVisit) {
    // The inner block destroys the first store before the second opens, so the values read below
    // can only have come through the shelf.
    Shelf shelf;
    {
        kv::WebStore store = open(shelf);
        store.setInt("UnlockLevel", 7);
        store.setFloat("TotalCoins", 1234.5f);
        store.setString("gameMode", "CAREER: ümlaut & \"quotes\"\n");
        // Written and then deleted, so the deletion has to reach the medium too, or the key would
        // be back after the reload.
        store.setInt("Gone", 1);
        store.deleteKey("Gone");
    }
    kv::WebStore again = open(shelf);
    EXPECT_EQ(again.getInt("UnlockLevel", 0), 7);
    EXPECT_FLOAT_EQ(again.getFloat("TotalCoins", 0), 1234.5f);
    EXPECT_EQ(again.getString("gameMode", ""), "CAREER: ümlaut & \"quotes\"\n");
    EXPECT_FALSE(again.hasKey("Gone"));
    EXPECT_EQ(again.getFloat("UnlockLevel", -1), -1);  // a key read as another type gives the default
    again.deleteAll();
    EXPECT_TRUE(shelf.live.empty());
}

TEST(WebStore, ADamagedEntryIsSetAsideAndTheOthersStay) {
    Shelf shelf;
    // Three of the five are damaged: "3x" has a letter after the digit, "f:" has no number and "q"
    // is not a known type. "s:" is a valid empty string.
    shelf.live = {{"UnlockLevel", "i:12"}, {"Stars1", "i:3x"}, {"Coins", "f:"}, {"Odd", "q:1"}, {"Name", "s:"}};
    kv::WebStore store = open(shelf);
    EXPECT_EQ(store.getInt("UnlockLevel", 0), 12);
    EXPECT_TRUE(store.hasKey("Name"));
    EXPECT_FALSE(store.hasKey("Stars1"));
    EXPECT_EQ(store.setAside().size(), 3u);
    EXPECT_EQ(shelf.aside.at("damaged/Stars1"), "i:3x");  // the text is kept as it was
    EXPECT_EQ(shelf.aside.count("damaged/Coins"), 1u);
    EXPECT_EQ(shelf.live.count("Stars1"), 0u);
}

TEST(WebStore, EntriesReadBackAsWritten) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {{"i:-2147483648", true}, {"i:2147483647", true},  {"f:0.10000000149011612", true},
                 {"f:-3.4028234663852886e+38", true},
                 // Numbers no game could have stored are damage: getInt() would cut them, and a NaN
                 // balance passes every price check.
                 {"i:2147483648", false},  {"i:-2147483649", false}, {"i:99999999999", false}, {"f:1e400", false},
                 {"f:1e300", false},       {"f:nan", false},         {"f:-nan", false},        {"f:inf", false},
                 {"f:-inf", false},        {"f:infinity", false},
                 {"i:", false},            {"i: 4", false},          {"s:", true},             {"", false},
                 {"x", false},             {"I:4", false}};
    for (const Case& c : cases) {
        kv::StoreEntry e;
        EXPECT_EQ(kv::WebStore::decode("k", c.text, e), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(kv::WebStore::encode(e), c.text);
        }
    }
}

TEST(WebStore, WithoutStorageTheGameGoesOnInMemoryAndSaysSo) {
    Shelf shelf;
    shelf.readable = false;
    kv::WebStore store = open(shelf);
    store.setInt("UnlockLevel", 3);
    EXPECT_TRUE(store.commit());
    EXPECT_EQ(store.getInt("UnlockLevel", 0), 3);
    EXPECT_TRUE(shelf.live.empty());
    EXPECT_EQ(store.takeNotices(), std::vector<kv::StoreNotice>{kv::StoreNotice::ReadOnly});
}

// Storage full: refused writes are kept in memory and go with the next commits until the browser
// takes them; the player is told once when it starts and once when it is over, and told again
// when it comes back.
TEST(WebStore, RefusedWritesWaitInMemoryAndAreWrittenOnceThereIsRoom) {
    using kv::StoreNotice;
    Shelf shelf;
    shelf.live = {{"UnlockLevel", "i:2"}};
    kv::WebStore store = open(shelf);
    shelf.full = true;
    store.setInt("UnlockLevel", 5);
    store.setFloat("TotalCoins", 620);
    for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(store.commit());
    EXPECT_EQ(store.getInt("UnlockLevel", 0), 5);
    EXPECT_EQ(shelf.live.at("UnlockLevel"), "i:2");
    EXPECT_EQ(store.takeNotices(), std::vector<StoreNotice>{StoreNotice::DiskFull}) << "told once";

    shelf.full = false;
    EXPECT_TRUE(store.commit());
    EXPECT_EQ(shelf.live.at("UnlockLevel"), "i:5");
    EXPECT_EQ(shelf.live.at("TotalCoins"), "f:620");
    EXPECT_EQ(store.takeNotices(), std::vector<StoreNotice>{StoreNotice::SavedAgain});

    shelf.full = true;
    store.setInt("star_1_1", 3);
    EXPECT_FALSE(store.commit());
    shelf.full = false;
    EXPECT_TRUE(store.commit());
    EXPECT_EQ(store.takeNotices(), (std::vector<StoreNotice>{StoreNotice::DiskFull, StoreNotice::SavedAgain}));
    kv::WebStore again = open(shelf);
    EXPECT_EQ(again.getInt("UnlockLevel", 0), 5);
    EXPECT_EQ(again.getInt("star_1_1", 0), 3);
}

}  // namespace
