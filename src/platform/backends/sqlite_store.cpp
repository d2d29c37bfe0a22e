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
        if (readOnly_.empty()) copyJournalAsideIfDamaged();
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
    loadAll();
    rememberIdentity();
    if (!readOnly_.empty()) {
        std::fprintf(stderr, "kavro: the settings store %s is read-only (%s): playing on, but progress will not be saved\n",
                     path_.c_str(), readOnly_.c_str());
        notify(StoreNotice::ReadOnly);
    }
}

SqliteStore::~SqliteStore() {
    if (readOnly_.empty() && unsavedChanges() > 0) {
        if (db_) sqlite3_busy_timeout(db_, kCloseBusyMs);
        if (!commit())
            std::fprintf(stderr, "kavro: settings store %s: %zu changes could not be saved\n", path_.c_str(),
                         unsavedChanges());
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
    if (Verdict v = openConnection(readOnly, err); v != Verdict::Sound) return v;
    if (Verdict v = checkIntegrity(err); v != Verdict::Sound) return v;
    if (Verdict v = checkItIsOurs(err); v != Verdict::Sound) return v;
    if (!readOnly)
        if (Verdict v = setUpDurableWrites(err); v != Verdict::Sound) return v;
    sqlite3_busy_timeout(db_, kPlayBusyMs);
    if (readOnly) return Verdict::Sound;
    prepareStatements();
    if (!put_ || !del_) return failure("", err);
    return Verdict::Sound;
}

SqliteStore::Verdict SqliteStore::openConnection(bool readOnly, std::string& err) {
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
    return Verdict::Sound;
}

SqliteStore::Verdict SqliteStore::failure(const std::string& what, std::string& err) {
    err = what + sqlite3_errmsg(db_);
    bool damaged = isDamageCode(sqlite3_extended_errcode(db_));
    int code = sqlite3_errcode(db_);
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) err = "it is in use by another program (" + err + ")";
    close();
    return damaged ? Verdict::Damaged : Verdict::Failed;
}

// A file that opens but is damaged shows itself here.
SqliteStore::Verdict SqliteStore::checkIntegrity(std::string& err) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return failure("", err);
    int rc = sqlite3_step(st);
    const unsigned char* verdict = rc == SQLITE_ROW ? sqlite3_column_text(st, 0) : nullptr;
    std::string said = verdict ? reinterpret_cast<const char*>(verdict) : "";
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return failure("", err);
    if (said != "ok") {
        err = "the database failed its integrity check: " + said;
        close();
        return Verdict::Damaged;
    }
    return Verdict::Sound;
}

// A sound database of some other program is not ours to change: it goes aside as it is.
SqliteStore::Verdict SqliteStore::checkItIsOurs(std::string& err) {
    std::set<std::string> found;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_schema", -1, &st, nullptr) != SQLITE_OK)
        return failure("", err);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        found.insert(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return failure("", err);
    for (const std::string& name : found) {
        if (name != "settings" && name != "sqlite_autoindex_settings_1") {
            err = "it holds another program's data (" + name + ")";
            close();
            return Verdict::Foreign;
        }
    }
    if (!found.count("settings")) return Verdict::Sound;
    std::vector<std::string> columns;
    if (sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('settings')", -1, &st, nullptr) != SQLITE_OK)
        return failure("", err);
    while (sqlite3_step(st) == SQLITE_ROW) columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (columns != std::vector<std::string>{"key", "type", "value"}) {
        err = "its settings table is not the game's";
        close();
        return Verdict::Foreign;
    }
    return Verdict::Sound;
}

SqliteStore::Verdict SqliteStore::setUpDurableWrites(std::string& err) {
    char* msg = nullptr;
    // Durable writes: every statement commits on its own and syncs before returning.
    // The journal is kept small: check-pointed often and cut back, so that a nearly full disk
    // that holds the file can hold its journal too.
    const std::string setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=" +
                              std::to_string(kJournalPages) +
                              "; PRAGMA journal_size_limit=" + std::to_string(kJournalLimitBytes) + "; " + kSchema;
    if (sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
        std::string what = msg ? msg : "";
        sqlite3_free(msg);
        err = what;
        bool damaged = isDamageCode(sqlite3_extended_errcode(db_));
        close();
        return damaged ? Verdict::Damaged : Verdict::Failed;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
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
    if (!readOnly_.empty()) return;
    sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)", -1, &put_, nullptr);
    sqlite3_prepare_v2(db_, "DELETE FROM settings WHERE key = ?1", -1, &del_, nullptr);
}

void SqliteStore::close() {
    sqlite3_finalize(put_);
    sqlite3_finalize(del_);
    put_ = del_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

std::string SqliteStore::asideName(const char* tag) const {
    // rename() would replace an earlier file set aside in the same second, so a free name is found.
    char stamp[32];
    std::time_t t = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
    const std::string base = path_ + "." + tag + "-" + stamp;
    std::string name = base;
    for (int n = 1; exists(name) || exists(name + "-wal"); ++n) name = base + "-" + std::to_string(n);
    return name;
}

void SqliteStore::moveAside(const std::string& why) {
    // The lock goes with the old file; the fresh one gets its own.
    releaseLock();
    // Keep the player's file: move it aside, never delete it, and start afresh.
    movedAside_ = asideName("broken");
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
    notify(StoreNotice::MovedAside);
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw StoreError("cannot create the settings store " + path_ + ": " + std::strerror(errno));
    ::close(fd);
    lockFile();
}

namespace {
// The write-ahead journal as SQLite lays it out: a 32-byte header, then frames of a 24-byte
// header and one page. Each frame's two checksums run on from the frame before it, so a frame can
// be checked against its predecessor even where the chain broke earlier.
struct Journal {
    std::string bytes;
    bool bigEndianSums = false;
    uint32_t pageSize = 0;

    static uint32_t be32(const unsigned char* p) {
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    }
    const unsigned char* at(size_t off) const { return reinterpret_cast<const unsigned char*>(bytes.data()) + off; }
    size_t frameSize() const { return 24 + size_t(pageSize); }
    size_t frames() const { return bytes.size() < 32 ? 0 : (bytes.size() - 32) / frameSize(); }
    const unsigned char* frame(size_t i) const { return at(32 + i * frameSize()); }
    bool parse() {
        if (bytes.size() < 32) return false;
        const uint32_t magic = be32(at(0));
        if ((magic & ~1u) != 0x377f0682u) return false;
        bigEndianSums = magic & 1;
        pageSize = be32(at(8));
        return pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    }
    void sum(const unsigned char* p, size_t n, uint32_t& s0, uint32_t& s1) const {
        for (size_t i = 0; i + 8 <= n; i += 8) {
            uint32_t a, b;
            if (bigEndianSums) {
                a = be32(p + i);
                b = be32(p + i + 4);
            } else {
                std::memcpy(&a, p + i, 4);
                std::memcpy(&b, p + i + 4, 4);
            }
            s0 += a + s1;
            s1 += b + s0;
        }
    }
    bool saltMatches(size_t i) const { return std::memcmp(frame(i) + 8, at(16), 8) == 0; }
    // Frame i checked against the sums its predecessor (or the header) ends with.
    bool frameSound(size_t i) const {
        const unsigned char* prev = i == 0 ? at(24) : frame(i - 1) + 16;
        uint32_t s0 = be32(prev), s1 = be32(prev + 4);
        const unsigned char* f = frame(i);
        if (!saltMatches(i) || be32(f) == 0) return false;
        sum(f, 8, s0, s1);
        sum(f + 24, pageSize, s0, s1);
        return s0 == be32(f + 16) && s1 == be32(f + 20);
    }
    bool headerSound() const {
        uint32_t s0 = 0, s1 = 0;
        sum(at(0), 24, s0, s1);
        return s0 == be32(at(24)) && s1 == be32(at(28));
    }
    bool commits(size_t i) const { return be32(frame(i) + 4) != 0; }
};

// The frames of the last commit the game made, as the journal's index says when the last run was
// killed before it could close (0 when the index is missing, stale or of another journal).
// A journal whose header was written over counts as one of no frames.
uint32_t indexedFrames(const std::string& shm, const Journal& wal, bool headerSound) {
    if (shm.size() < 96 || std::memcmp(shm.data(), shm.data() + 48, 48) != 0 || shm[12] != 1) return 0;
    if (headerSound && std::memcmp(shm.data() + 32, wal.at(16), 8) != 0) return 0;
    uint32_t mxFrame;
    std::memcpy(&mxFrame, shm.data() + 16, 4);
    return mxFrame;
}

std::string readAll(const std::string& path) {
    std::string out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    std::fclose(f);
    return out;
}

bool copyFile(const std::string& from, const std::string& to) {
    const std::string bytes = readAll(from);
    int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}
}  // namespace

void SqliteStore::copyJournalAsideIfDamaged() {
    // A journal left by a killed run is replayed by SQLite up to its first frame that fails its
    // checks, which after a kill is the commit it was writing. A journal cut short or written
    // over loses commits that were made: the index file says how many there were, and sound
    // commits past the break show them. Then the file and its journal are copied aside byte for
    // byte before SQLite recovers what it can.
    Journal wal;
    wal.bytes = readAll(path_ + "-wal");
    const std::string shm = readAll(path_ + "-shm");
    if (wal.bytes.empty() && shm.empty()) return;
    size_t recovered = 0, lostCommits = 0;
    const bool headerSound = wal.parse() && wal.headerSound();
    if (headerSound) {
        size_t i = 0;
        for (; i < wal.frames() && wal.frameSound(i); ++i)
            if (wal.commits(i)) recovered = i + 1;
        for (++i; i < wal.frames(); ++i)
            if (wal.commits(i) && wal.frameSound(i)) ++lostCommits;
    }
    const uint32_t indexed = indexedFrames(shm, wal, headerSound);
    if (lostCommits == 0 && indexed <= recovered) return;
    if (lostCommits == 0) lostCommits = 1;  // at least one, maybe more: the index holds only the last

    const std::string aside = asideName("broken");
    bool kept = copyFile(path_, aside);
    for (const char* suffix : kJournalSuffixes)
        if (exists(path_ + suffix)) kept = copyFile(path_ + suffix, aside + suffix) && kept;
    if (!kept)
        throw StoreError("the journal of the settings store " + path_ +
                         " is damaged and could not be copied aside: " + std::strerror(errno));
    movedAside_ = aside;
    std::fprintf(stderr,
                 "kavro: the journal of the saved progress in %s is damaged: %zu or more of its newest saves cannot "
                 "be read; the file and its journal were copied to %s and the rest was recovered\n",
                 path_.c_str(), lostCommits, aside.c_str());
    notify(StoreNotice::JournalDamaged);
}

void SqliteStore::loadAll() {
    values_.clear();
    sqlite3_stmt* st = nullptr;
    if (!db_ || sqlite3_prepare_v2(db_, "SELECT key, type, value FROM settings", -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return;  // a read-only file without the table: nothing stored yet
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st, 0);
        if (!k) continue;  // a NULL key is no key
        std::string key(reinterpret_cast<const char*>(k), static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        if (auto e = decodeRow(st, key)) values_[key] = std::move(*e);
    }
    sqlite3_finalize(st);
}

std::optional<StoreEntry> SqliteStore::decodeRow(sqlite3_stmt* st, const std::string& key) {
    // The game writes every row itself, but a file edited by hand or damaged in a way the
    // integrity check cannot see may hold anything: a row whose type number or value kind is not
    // the game's reads as missing, so the caller gets its default.
    StoreEntry e;
    e.key = key;
    const int kind = sqlite3_column_type(st, 2);
    if (sqlite3_column_type(st, 1) != SQLITE_INTEGER) return std::nullopt;
    switch (sqlite3_column_int64(st, 1)) {
    case 0:
        if (kind != SQLITE_INTEGER) return std::nullopt;
        e.type = StoreType::Int;
        e.intValue = sqlite3_column_int64(st, 2);
        if (e.intValue < INT32_MIN || e.intValue > INT32_MAX) return std::nullopt;  // no int of the game's
        return e;
    case 1:
        if (kind != SQLITE_FLOAT && kind != SQLITE_INTEGER) return std::nullopt;
        e.type = StoreType::Float;
        e.floatValue = sqlite3_column_double(st, 2);
        if (!(std::fabs(e.floatValue) <= std::numeric_limits<float>::max())) return std::nullopt;  // no float either
        return e;
    case 2:
        if (kind != SQLITE_TEXT) return std::nullopt;
        e.type = StoreType::String;
        e.stringValue.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                             static_cast<size_t>(sqlite3_column_bytes(st, 2)));
        return e;
    default: return std::nullopt;
    }
}

void SqliteStore::rememberIdentity() {
    struct stat st;
    fileId_ = {};
    journalId_ = {};
    if (lockFd_ >= 0 && fstat(lockFd_, &st) == 0) fileId_ = {st.st_dev, st.st_ino, true};
    // SQLite keeps the journal open, and at its path, until the store closes.
    if (readOnly_.empty() && lstat((path_ + "-wal").c_str(), &st) == 0) journalId_ = {st.st_dev, st.st_ino, true};
}

bool SqliteStore::stillOurs() const {
    if (!fileId_.known) return true;  // in memory
    struct stat st;
    if (stat(path_.c_str(), &st) != 0 || FileId{st.st_dev, st.st_ino, true} != fileId_) return false;
    if (!journalId_.known) return true;
    return lstat((path_ + "-wal").c_str(), &st) == 0 && FileId{st.st_dev, st.st_ino, true} == journalId_;
}

bool SqliteStore::rebuild() {
    // The file at the path is no longer the one the game opened (deleted with or without its
    // journal or folder, or replaced by a copy), or the journal beside it went: what the game
    // writes would go to a file nobody will read. Everything the game holds is written to a new
    // store at the path; whatever stands there in the way is kept aside, never deleted.
    if (db_) {
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);  // fold nothing, delete nothing
        close();
    }
    releaseLock();
    needsRebuild_ = true;
    struct stat st;
    const bool fileIsOurs = stat(path_.c_str(), &st) == 0 && FileId{st.st_dev, st.st_ino, true} == fileId_;
    if (!fileIsOurs) {
        std::string aside;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            if (!exists(path_ + suffix)) continue;
            if (aside.empty()) aside = asideName("replaced");
            if (std::rename((path_ + suffix).c_str(), (aside + suffix).c_str()) != 0) {
                trouble(SQLITE_CANTOPEN, "moving aside what replaced the store");
                return false;
            }
        }
        if (!aside.empty() && exists(aside)) movedAside_ = aside;
    } else if (exists(path_ + "-wal")) {
        // The file is ours but the journal beside it is not the one SQLite wrote.
        const std::string aside = asideName("replaced");
        for (const char* suffix : {"-wal", "-shm"})
            if (exists(path_ + suffix) && std::rename((path_ + suffix).c_str(), (aside + suffix).c_str()) != 0) {
                trouble(SQLITE_CANTOPEN, "moving aside a journal that replaced the store's");
                return false;
            }
    }
    makeDirs(folderOf(path_));
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        trouble(errno == ENOSPC ? SQLITE_FULL : SQLITE_CANTOPEN, "making the store again");
        return false;
    }
    ::close(fd);
    std::string err;
    try {
        lockFile();
    } catch (const StoreError& e) {
        std::fprintf(stderr, "kavro: %s\n", e.what());
        trouble(SQLITE_BUSY, "making the store again");
        return false;
    }
    if (openAndCheck(err) != Verdict::Sound) {
        std::fprintf(stderr, "kavro: settings store %s: %s\n", path_.c_str(), err.c_str());
        releaseLock();
        trouble(SQLITE_CANTOPEN, "making the store again");
        return false;
    }
    if (!writeAll(true)) return false;
    needsRebuild_ = false;
    rememberIdentity();
    std::fprintf(stderr, "kavro: the settings store %s was deleted or replaced while the game ran; everything was saved again\n",
                 path_.c_str());
    notify(StoreNotice::Rebuilt);
    return true;
}

void SqliteStore::trouble(int code, const char* what) {
    StoreNotice n = StoreNotice::CannotSave;
    code &= 0xff;
    if (code == SQLITE_FULL)
        n = StoreNotice::DiskFull;
    else if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        n = StoreNotice::InUseElsewhere;
    if (troubleTold_ == n) return;
    // A store that stops working mid-game (disk full, file removed) must not be taken for success.
    std::fprintf(stderr, "kavro: settings store %s: %s failed (%zu changes kept in memory and retried): %s\n",
                 path_.c_str(), what, unsavedChanges(), db_ ? sqlite3_errmsg(db_) : std::strerror(errno));
    if (troubleTold_) forget(*troubleTold_);
    troubleTold_ = n;
    notify(n);
}

std::optional<StoreEntry> SqliteStore::entry(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void SqliteStore::record(const std::string& key, std::optional<StoreEntry> value) {
    if (value)
        values_[key] = *value;
    else
        values_.erase(key);
    unsaved_[key] = std::move(value);
}

void SqliteStore::deleteAll() {
    values_.clear();
    unsaved_.clear();
    unsavedClearAll_ = true;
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

bool SqliteStore::writeAll(bool wholeStore) {
    // One transaction, so a kill leaves the file as it was before it or after it, never between.
    auto failed = [&](const char* what) {
        const int code = sqlite3_extended_errcode(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        trouble(code, what);
        return false;
    };
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("write");
    if ((wholeStore || unsavedClearAll_) &&
        sqlite3_exec(db_, "DELETE FROM settings", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failed("write");
    if (wholeStore) {
        for (const auto& [key, e] : values_)
            if (!writeToFile(key, e)) return failed("write");
    } else {
        for (const auto& [key, value] : unsaved_)
            if (!writeToFile(key, value)) return failed("write");
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("commit");
    countCommit();
    unsaved_.clear();
    unsavedClearAll_ = false;
    if (troubleTold_) {
        std::fprintf(stderr, "kavro: settings store %s: every change is saved again\n", path_.c_str());
        forget(*troubleTold_);
        troubleTold_.reset();
        notify(StoreNotice::SavedAgain);
        forget(StoreNotice::SavedAgain);
    }
    return true;
}

bool SqliteStore::writeChanges() {
    if (!readOnly_.empty()) return unsavedChanges() == 0;  // said once at open
    if (unsavedChanges() == 0) return true;
    if (needsRebuild_ || !stillOurs()) return rebuild();
    return writeAll(false);
}

void SqliteStore::keepAside(const StoreEntry& e) {
    // Kept for the record beside the store, one line per value: the file itself holds the game's
    // keys and nothing else, and the reader writes the sound value over the impossible one.
    std::fprintf(stderr, "kavro: settings store %s: \"%s\" holds %s, which no game could have stored\n",
                 path_.c_str(), e.key.c_str(),
                 e.type == StoreType::Int     ? std::to_string(e.intValue).c_str()
                 : e.type == StoreType::Float ? std::to_string(e.floatValue).c_str()
                                              : e.stringValue.c_str());
    if (!fileId_.known || !readOnly_.empty()) return;
    FILE* f = std::fopen((path_ + ".impossible").c_str(), "a");
    if (!f) return;
    char stamp[32];
    std::time_t t = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&t));
    if (e.type == StoreType::Int)
        std::fprintf(f, "%s\t%s\tint\t%lld\n", stamp, e.key.c_str(), e.intValue);
    else if (e.type == StoreType::Float)
        std::fprintf(f, "%s\t%s\tfloat\t%.17g\n", stamp, e.key.c_str(), e.floatValue);
    else
        std::fprintf(f, "%s\t%s\tstring\t%s\n", stamp, e.key.c_str(), e.stringValue.c_str());
    std::fclose(f);
}

std::vector<StoreEntry> SqliteStore::entries() {
    std::vector<StoreEntry> out;
    out.reserve(values_.size());
    for (const auto& [key, e] : values_) out.push_back(e);
    return out;
}

}  // namespace kv
