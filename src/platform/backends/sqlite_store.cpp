#include "sqlite_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace kv {

namespace {
const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK (type IN (0, 1, 2)),"
    " value NOT NULL)";

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool makeDirs(const std::string& dir) {
    for (size_t i = 1; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') {
            std::string part = dir.substr(0, i);
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}
}  // namespace

std::string SqliteStore::defaultPath() {
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = std::string(h) + "/.local/share";
    else
        base = ".";
    return base + "/kavro/settings.db";
}

SqliteStore::SqliteStore(const std::string& path) : path_(path) {
    if (path_ != ":memory:") {
        size_t slash = path_.rfind('/');
        if (slash != std::string::npos && slash > 0) makeDirs(path_.substr(0, slash));
    }
    std::string err;
    if (open(err)) return;
    close();
    if (path_ == ":memory:") {
        std::fprintf(stderr, "kavro: cannot open an in-memory store: %s\n", err.c_str());
        std::exit(2);
    }
    // Only a file that is there can be moved aside; anything else (a directory in the way, a
    // folder that cannot be made) is reported and nothing is touched.
    if (!isRegularFile(path_)) {
        std::fprintf(stderr, "kavro: cannot open the settings store %s: %s\n", path_.c_str(), err.c_str());
        std::exit(2);
    }
    if (busy_) {
        std::fprintf(stderr, "kavro: the settings store %s is in use by another program (%s)\n", path_.c_str(),
                     err.c_str());
        std::exit(2);
    }
    // Keep the player's file: move it aside, never delete it, and start afresh. rename() would
    // replace an earlier moved-aside file of the same second, so a free name is looked for first.
    char stamp[32];
    std::time_t t = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
    movedAside_ = path_ + ".broken-" + stamp;
    for (int n = 1; exists(movedAside_) || exists(movedAside_ + "-wal"); ++n)
        movedAside_ = path_ + ".broken-" + stamp + "-" + std::to_string(n);
    if (std::rename(path_.c_str(), movedAside_.c_str()) != 0) {
        std::fprintf(stderr, "kavro: the settings store %s could not be read (%s) nor moved aside: %s\n",
                     path_.c_str(), err.c_str(), std::strerror(errno));
        std::exit(2);
    }
    // The journal files belong to the old file: a fresh store must not replay them.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (exists(path_ + suffix)) std::rename((path_ + suffix).c_str(), (movedAside_ + suffix).c_str());
    std::fprintf(stderr,
                 "kavro: the saved progress in %s could not be read (%s); it was moved to %s and a fresh "
                 "store was started\n",
                 path_.c_str(), err.c_str(), movedAside_.c_str());
    if (!open(err)) {
        std::fprintf(stderr, "kavro: cannot create the settings store %s: %s\n", path_.c_str(), err.c_str());
        std::exit(2);
    }
}

SqliteStore::~SqliteStore() { close(); }

bool SqliteStore::open(std::string& err) {
    busy_ = false;
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        err = db_ ? sqlite3_errmsg(db_) : "out of memory";
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    char* msg = nullptr;
    // Durable writes: every statement commits on its own and syncs before returning.
    const char* setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;";
    if (sqlite3_exec(db_, setup, nullptr, nullptr, &msg) != SQLITE_OK ||
        sqlite3_exec(db_, kSchema, nullptr, nullptr, &msg) != SQLITE_OK) {
        err = msg ? msg : sqlite3_errmsg(db_);
        int code = sqlite3_errcode(db_);
        busy_ = code == SQLITE_BUSY || code == SQLITE_LOCKED;  // a sound file another program holds
        sqlite3_free(msg);
        return false;
    }
    // A file that opens but is damaged shows itself here.
    sqlite3_stmt* check = nullptr;
    const unsigned char* verdict = nullptr;  // null when sqlite runs out of memory for the text
    bool ok = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
              sqlite3_step(check) == SQLITE_ROW && (verdict = sqlite3_column_text(check, 0)) != nullptr &&
              std::string(reinterpret_cast<const char*>(verdict)) == "ok";
    sqlite3_finalize(check);
    if (!ok) {
        err = "the database failed its integrity check";
        return false;
    }
    if (sqlite3_prepare_v2(db_, "SELECT type, value FROM settings WHERE key = ?1", -1, &get_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)", -1, &put_,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM settings WHERE key = ?1", -1, &del_, nullptr) != SQLITE_OK) {
        err = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

void SqliteStore::close() {
    sqlite3_finalize(get_);
    sqlite3_finalize(put_);
    sqlite3_finalize(del_);
    get_ = put_ = del_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void SqliteStore::fail(const char* what) {
    // A store that stops working mid-game (disk full, file removed) must not be taken for success.
    std::fprintf(stderr, "kavro: settings store %s: %s failed: %s\n", path_.c_str(), what, sqlite3_errmsg(db_));
}

std::optional<StoreEntry> SqliteStore::entry(const std::string& key) {
    sqlite3_reset(get_);
    sqlite3_bind_text(get_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<StoreEntry> out;
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) {
        StoreEntry e;
        e.key = key;
        e.type = static_cast<StoreType>(sqlite3_column_int(get_, 0));
        switch (e.type) {
        case StoreType::Int: e.intValue = sqlite3_column_int64(get_, 1); break;
        case StoreType::Float: e.floatValue = sqlite3_column_double(get_, 1); break;
        case StoreType::String:
            e.stringValue.assign(reinterpret_cast<const char*>(sqlite3_column_text(get_, 1)),
                                 static_cast<size_t>(sqlite3_column_bytes(get_, 1)));
            break;
        }
        out = e;
    } else if (rc != SQLITE_DONE) {
        fail("read");
    }
    sqlite3_reset(get_);
    return out;
}

void SqliteStore::write(const std::string& key, StoreType type, long long i, double f, const std::string& s) {
    sqlite3_reset(put_);
    sqlite3_bind_text(put_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(put_, 2, static_cast<int>(type));
    switch (type) {
    case StoreType::Int: sqlite3_bind_int64(put_, 3, i); break;
    case StoreType::Float: sqlite3_bind_double(put_, 3, f); break;
    case StoreType::String: sqlite3_bind_text(put_, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT); break;
    }
    if (sqlite3_step(put_) != SQLITE_DONE) fail("write");
    sqlite3_reset(put_);
}

void SqliteStore::setInt(const std::string& key, int value) { write(key, StoreType::Int, value, 0, {}); }
void SqliteStore::setFloat(const std::string& key, float value) { write(key, StoreType::Float, 0, value, {}); }
void SqliteStore::setString(const std::string& key, const std::string& value) {
    write(key, StoreType::String, 0, 0, value);
}

bool SqliteStore::hasKey(const std::string& key) { return entry(key).has_value(); }

void SqliteStore::deleteKey(const std::string& key) {
    sqlite3_reset(del_);
    sqlite3_bind_text(del_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(del_) != SQLITE_DONE) fail("delete");
    sqlite3_reset(del_);
}

void SqliteStore::deleteAll() {
    char* msg = nullptr;
    if (sqlite3_exec(db_, "DELETE FROM settings", nullptr, nullptr, &msg) != SQLITE_OK) fail("delete all");
    sqlite3_free(msg);
}

std::vector<StoreEntry> SqliteStore::entries() {
    std::vector<StoreEntry> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key FROM settings ORDER BY key", -1, &st, nullptr) != SQLITE_OK) {
        fail("list");
        return out;
    }
    std::vector<std::string> keys;
    while (sqlite3_step(st) == SQLITE_ROW) keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const std::string& k : keys)
        if (auto e = entry(k)) out.push_back(*e);
    return out;
}

}  // namespace kv
