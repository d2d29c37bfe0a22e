#include "sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <set>

namespace kv {

namespace {
const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK (type IN (0, 1, 2)),"
    " value NOT NULL)";

// While the file is checked, a lock held by some other program is waited for this long; in play a
// write never waits longer than a frame's share: what cannot be written at once is kept and retried.
constexpr int kOpenBusyMs = 500;
constexpr int kPlayBusyMs = 10;
constexpr int kCloseBusyMs = 2000;

const char* const kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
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

// The file name as an SQLite URI, so that a read-only store can be opened as such.
std::string uriOf(const std::string& path) {
    std::string out = path[0] == '/' ? "file://" : "file:";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool isDamageCode(int code) {
    code &= 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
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
    if (path_.empty()) throw StoreError("the settings store's path is empty");
    if (path_ == ":memory:") {
        openFresh();
        return;
    }
    makeDirs(folderOf(path_));  // a folder that cannot be made shows itself when the file is made
    bool created = false;
    if (!exists(path_)) {
        // Made here rather than by SQLite, so that it is the user's own from the start.
        int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            throw StoreError("cannot create the settings store " + path_ + ": " + std::strerror(errno));
        if (fd >= 0) ::close(fd);
        created = fd >= 0;
    } else if (!isRegularFile(path_)) {
        throw StoreError("the settings store " + path_ + " is not a file");
    }
    try {
        lockFile();
        std::string err;
        Verdict verdict = openAndCheck(err);
        if (verdict == Verdict::Damaged || verdict == Verdict::Foreign) {
            if (!readOnly_.empty())
                throw StoreError("the settings store " + path_ + " cannot be read (" + err + ") and cannot be moved aside: " +
                                 readOnly_);
            moveAside(err);
            verdict = openAndCheck(err);
        }
        if (verdict != Verdict::Sound) throw StoreError("cannot open the settings store " + path_ + ": " + err);
    } catch (const StoreError&) {
        close();
        releaseLock();
        if (created) ::unlink(path_.c_str());  // an empty file of ours would only hide the failure next time
        throw;
    }
    if (!readOnly_.empty())
        std::fprintf(stderr, "kavro: the settings store %s is read-only (%s): playing on, but progress will not be saved\n",
                     path_.c_str(), readOnly_.c_str());
}

SqliteStore::~SqliteStore() {
    if (db_ && readOnly_.empty() && unsavedChanges() > 0) {
        sqlite3_busy_timeout(db_, kCloseBusyMs);
        if (!flushUnsaved())
            std::fprintf(stderr, "kavro: settings store %s: %zu changes could not be saved: %s\n", path_.c_str(),
                         unsavedChanges(), sqlite3_errmsg(db_));
    }
    close();
    releaseLock();  // after SQLite's own descriptors are closed: closing ours first would drop their locks
}

void SqliteStore::releaseLock() {
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
}

void SqliteStore::lockFile() {
    // One game owns its store while it runs: two games adding coins to one file would each write
    // back what they read and lose the other's. The lock is on the file itself (SQLite's own locks
    // are of another kind and do not meet it) and goes with the process, however it ends.
    lockFd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (lockFd_ < 0) throw StoreError("cannot read the settings store " + path_ + ": " + std::strerror(errno));
    if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        ::close(lockFd_);
        lockFd_ = -1;
        if (e == EWOULDBLOCK)
            throw StoreError("the settings store " + path_ + " is in use by another game; close it first");
        throw StoreError("cannot lock the settings store " + path_ + ": " + std::strerror(e));
    }
    readOnly_.clear();
    if (access(path_.c_str(), W_OK) != 0)
        readOnly_ = "the file " + path_ + " is read-only";
    else if (access(folderOf(path_).c_str(), W_OK) != 0)
        readOnly_ = "its folder " + folderOf(path_) + " is read-only";
}

SqliteStore::Verdict SqliteStore::openAndCheck(std::string& err) {
    const bool readOnly = !readOnly_.empty();
    std::string uri = uriOf(path_);
    // A read-only store whose journal was closed cleanly is read as it stands (no lock or index
    // files can be made beside it); with a journal left by a kill, SQLite needs its index file.
    if (readOnly) uri += exists(path_ + "-wal") ? "?mode=ro" : "?mode=ro&immutable=1";
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI;
    if (sqlite3_open_v2(uri.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        err = db_ ? sqlite3_errmsg(db_) : "out of memory";
        bool damaged = db_ && isDamageCode(sqlite3_extended_errcode(db_));
        close();
        return damaged ? Verdict::Damaged : Verdict::Failed;
    }
    // Until the file is known to be sound, closing must not fold its journal into it or delete it:
    // a damaged file is moved aside together with its newest commits.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db_, kOpenBusyMs);

    auto failure = [&](const std::string& what) {
        err = what + sqlite3_errmsg(db_);
        bool damaged = isDamageCode(sqlite3_extended_errcode(db_));
        int code = sqlite3_errcode(db_);
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) err = "it is in use by another program (" + err + ")";
        close();
        return damaged ? Verdict::Damaged : Verdict::Failed;
    };

    // A file that opens but is damaged shows itself here.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return failure("");
    int rc = sqlite3_step(st);
    const unsigned char* verdict = rc == SQLITE_ROW ? sqlite3_column_text(st, 0) : nullptr;
    std::string said = verdict ? reinterpret_cast<const char*>(verdict) : "";
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return failure("");
    if (said != "ok") {
        err = "the database failed its integrity check: " + said;
        close();
        return Verdict::Damaged;
    }

    // A sound database of some other program is not ours to change: it goes aside as it is.
    std::set<std::string> found;
    if (sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_schema", -1, &st, nullptr) != SQLITE_OK)
        return failure("");
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        found.insert(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return failure("");
    for (const std::string& name : found) {
        if (name != "settings" && name != "sqlite_autoindex_settings_1") {
            err = "it holds another program's data (" + name + ")";
            close();
            return Verdict::Foreign;
        }
    }
    if (found.count("settings")) {
        std::vector<std::string> columns;
        if (sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('settings')", -1, &st, nullptr) != SQLITE_OK)
            return failure("");
        while (sqlite3_step(st) == SQLITE_ROW) columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        if (columns != std::vector<std::string>{"key", "type", "value"}) {
            err = "its settings table is not the game's";
            close();
            return Verdict::Foreign;
        }
    }

    if (!readOnly) {
        char* msg = nullptr;
        // Durable writes: every statement commits on its own and syncs before returning.
        const std::string setup = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; ") + kSchema;
        if (sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
            std::string what = msg ? msg : "";
            sqlite3_free(msg);
            err = what;
            bool damaged = isDamageCode(sqlite3_extended_errcode(db_));
            close();
            return damaged ? Verdict::Damaged : Verdict::Failed;
        }
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }
    sqlite3_busy_timeout(db_, kPlayBusyMs);
    if (readOnly && !found.count("settings")) return Verdict::Sound;  // an empty file: nothing to read
    prepareStatements();
    if (!get_ || (!readOnly && (!put_ || !del_))) return failure("");
    return Verdict::Sound;
}

void SqliteStore::openFresh() {
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::string err = db_ ? sqlite3_errmsg(db_) : "out of memory";
        close();
        throw StoreError("cannot open an in-memory store: " + err);
    }
    prepareStatements();
}

void SqliteStore::prepareStatements() {
    sqlite3_prepare_v2(db_, "SELECT type, value FROM settings WHERE key = ?1", -1, &get_, nullptr);
    if (!readOnly_.empty()) return;
    sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)", -1, &put_, nullptr);
    sqlite3_prepare_v2(db_, "DELETE FROM settings WHERE key = ?1", -1, &del_, nullptr);
}

void SqliteStore::close() {
    sqlite3_finalize(get_);
    sqlite3_finalize(put_);
    sqlite3_finalize(del_);
    get_ = put_ = del_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void SqliteStore::moveAside(const std::string& why) {
    // The lock goes with the old file; the fresh one gets its own.
    releaseLock();
    // Keep the player's file: move it aside, never delete it, and start afresh. rename() would
    // replace an earlier moved-aside file of the same second, so a free name is looked for first.
    char stamp[32];
    std::time_t t = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
    movedAside_ = path_ + ".broken-" + stamp;
    for (int n = 1; exists(movedAside_) || exists(movedAside_ + "-wal"); ++n)
        movedAside_ = path_ + ".broken-" + stamp + "-" + std::to_string(n);
    if (std::rename(path_.c_str(), movedAside_.c_str()) != 0)
        throw StoreError("the settings store " + path_ + " could not be read (" + why + ") nor moved aside: " +
                         std::strerror(errno));
    // The journal files belong to the old file and hold its newest commits: they go with it, and a
    // fresh store must not replay them.
    for (const char* suffix : kJournalSuffixes)
        if (exists(path_ + suffix) && std::rename((path_ + suffix).c_str(), (movedAside_ + suffix).c_str()) != 0)
            throw StoreError("the journal " + path_ + suffix + " could not be moved aside: " + std::strerror(errno));
    std::fprintf(stderr,
                 "kavro: the saved progress in %s could not be read (%s); it was moved to %s and a fresh "
                 "store was started\n",
                 path_.c_str(), why.c_str(), movedAside_.c_str());
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw StoreError("cannot create the settings store " + path_ + ": " + std::strerror(errno));
    ::close(fd);
    lockFile();
}

void SqliteStore::fail(const char* what) {
    // A store that stops working mid-game (disk full, file removed) must not be taken for success.
    std::fprintf(stderr, "kavro: settings store %s: %s failed: %s\n", path_.c_str(), what, sqlite3_errmsg(db_));
}

std::optional<StoreEntry> SqliteStore::readFromFile(const std::string& key) {
    if (!get_) return std::nullopt;
    sqlite3_reset(get_);
    sqlite3_bind_text(get_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<StoreEntry> out;
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) {
        out = decodeRow(key);
    } else if (rc != SQLITE_DONE) {
        fail("read");
    }
    sqlite3_reset(get_);
    return out;
}

std::optional<StoreEntry> SqliteStore::decodeRow(const std::string& key) {
    // The game writes every row itself, but a file edited by hand or damaged in a way the
    // integrity check cannot see may hold anything: a row whose type number or value kind is not
    // the game's reads as missing, so the caller gets its default.
    StoreEntry e;
    e.key = key;
    const int kind = sqlite3_column_type(get_, 1);
    switch (sqlite3_column_int64(get_, 0)) {
    case 0:
        if (sqlite3_column_type(get_, 0) != SQLITE_INTEGER || kind != SQLITE_INTEGER) return std::nullopt;
        e.type = StoreType::Int;
        e.intValue = sqlite3_column_int64(get_, 1);
        if (e.intValue < INT32_MIN || e.intValue > INT32_MAX) return std::nullopt;  // no int of the game's
        return e;
    case 1:
        if (sqlite3_column_type(get_, 0) != SQLITE_INTEGER || (kind != SQLITE_FLOAT && kind != SQLITE_INTEGER))
            return std::nullopt;
        e.type = StoreType::Float;
        e.floatValue = sqlite3_column_double(get_, 1);
        if (!(std::fabs(e.floatValue) <= std::numeric_limits<float>::max())) return std::nullopt;  // no float either
        return e;
    case 2:
        if (sqlite3_column_type(get_, 0) != SQLITE_INTEGER || kind != SQLITE_TEXT) return std::nullopt;
        e.type = StoreType::String;
        e.stringValue.assign(reinterpret_cast<const char*>(sqlite3_column_text(get_, 1)),
                             static_cast<size_t>(sqlite3_column_bytes(get_, 1)));
        return e;
    default: return std::nullopt;
    }
}

std::optional<StoreEntry> SqliteStore::entry(const std::string& key) {
    if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
    if (unsavedClearAll_) return std::nullopt;
    return readFromFile(key);
}


bool SqliteStore::writeToFile(const std::string& key, const std::optional<StoreEntry>& value) {
    sqlite3_stmt* st = value ? put_ : del_;
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) {
        sqlite3_bind_int(st, 2, static_cast<int>(value->type));
        switch (value->type) {
        case StoreType::Int: sqlite3_bind_int64(st, 3, value->intValue); break;
        case StoreType::Float: sqlite3_bind_double(st, 3, value->floatValue); break;
        case StoreType::String:
            sqlite3_bind_text(st, 3, value->stringValue.c_str(), static_cast<int>(value->stringValue.size()),
                              SQLITE_TRANSIENT);
            break;
        }
    }
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
    return ok;
}

bool SqliteStore::clearFile() { return sqlite3_exec(db_, "DELETE FROM settings", nullptr, nullptr, nullptr) == SQLITE_OK; }

bool SqliteStore::flushUnsaved() {
    if (unsavedClearAll_) {
        if (!clearFile()) return false;
        unsavedClearAll_ = false;
    }
    while (!unsaved_.empty()) {
        auto it = unsaved_.begin();
        if (!writeToFile(it->first, it->second)) return false;
        unsaved_.erase(it);
    }
    return true;
}

void SqliteStore::change(const std::string& key, std::optional<StoreEntry> value) {
    if (!readOnly_.empty()) {  // said once at open
        unsaved_[key] = std::move(value);
        return;
    }
    if (flushUnsaved() && writeToFile(key, value)) {
        if (toldBusy_) std::fprintf(stderr, "kavro: settings store %s: every change is saved again\n", path_.c_str());
        toldBusy_ = false;
        return;
    }
    // Busy (another program holds the write lock) or failing (a full disk): the change is kept and
    // goes in with the next write that gets through, or when the store closes. Said once.
    unsaved_[key] = std::move(value);
    if (!toldBusy_) fail("write (kept in memory and retried)");
    toldBusy_ = true;
}

void SqliteStore::setInt(const std::string& key, int value) {
    change(key, StoreEntry{key, StoreType::Int, value, 0, {}});
}
void SqliteStore::setFloat(const std::string& key, float value) {
    change(key, StoreEntry{key, StoreType::Float, 0, value, {}});
}
void SqliteStore::setString(const std::string& key, const std::string& value) {
    change(key, StoreEntry{key, StoreType::String, 0, 0, value});
}

bool SqliteStore::hasKey(const std::string& key) { return entry(key).has_value(); }

void SqliteStore::deleteKey(const std::string& key) { change(key, std::nullopt); }

void SqliteStore::deleteAll() {
    unsaved_.clear();
    unsavedClearAll_ = !readOnly_.empty() || !clearFile();
    if (unsavedClearAll_ && readOnly_.empty() && !toldBusy_) {
        fail("delete all (kept in memory and retried)");
        toldBusy_ = true;
    }
}

std::vector<StoreEntry> SqliteStore::entries() {
    std::map<std::string, StoreEntry> all;
    if (!unsavedClearAll_ && get_) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT key FROM settings ORDER BY key", -1, &st, nullptr) != SQLITE_OK) {
            fail("list");
        } else {
            std::vector<std::string> keys;
            while (sqlite3_step(st) == SQLITE_ROW)
                if (const unsigned char* k = sqlite3_column_text(st, 0))  // a NULL key is no key
                    keys.emplace_back(reinterpret_cast<const char*>(k), static_cast<size_t>(sqlite3_column_bytes(st, 0)));
            sqlite3_finalize(st);
            for (const std::string& k : keys)
                if (auto e = readFromFile(k)) all[k] = *e;
        }
    }
    for (const auto& [key, value] : unsaved_) {
        if (value)
            all[key] = *value;
        else
            all.erase(key);
    }
    std::vector<StoreEntry> out;
    out.reserve(all.size());
    for (auto& [key, e] : all) out.push_back(std::move(e));
    return out;
}

}  // namespace kv
