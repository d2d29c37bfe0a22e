// One settings-store input, run the way the store fuzzer runs it: the bytes become the rows of a
// settings table without the game's constraints (as a damaged or hand-edited file may hold: any
// key, any type number, a value of any SQLite kind), and the game's store reads every key back
// in every type. A read must give a value of the key's own type or the caller's default; never a
// crash, nor an entry of a type the game does not have.
//
// Row layout, repeated: key length (1 byte; 255 means a NULL key), the key, the type number
// (1 signed byte), the value's kind (1 byte: 0 NULL, 1 integer, 2 real, 3 text, 4 blob), the
// payload length (1 byte) and the payload (8 bytes read as the number for kinds 1 and 2).
//
// Used by fuzz/fuzz_store_values.cpp and by the corpus replay test.
#pragma once
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/backends/sqlite_store.h"

inline std::string runStoreInput(const std::string& bytes) {
    namespace fs = std::filesystem;
    static const fs::path dir = [] {
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("kavro-store-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    const std::string path = (dir / "settings.db").string();
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path + suffix);

    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA synchronous=OFF; CREATE TABLE settings (key, type, value)", nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO settings VALUES (?1, ?2, ?3)", -1, &put, nullptr);
    size_t i = 0;
    auto next = [&]() -> unsigned char { return i < bytes.size() ? static_cast<unsigned char>(bytes[i++]) : 0; };
    while (i < bytes.size()) {
        sqlite3_reset(put);
        size_t keyLength = next();
        if (keyLength == 255) {
            sqlite3_bind_null(put, 1);
        } else {
            std::string key = bytes.substr(i, keyLength);
            i += key.size();
            sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        }
        sqlite3_bind_int(put, 2, static_cast<signed char>(next()));
        unsigned char kind = next();
        std::string payload = bytes.substr(std::min(i, bytes.size()), next());
        i += payload.size();
        long long whole = 0;
        double real = 0;
        std::memcpy(&whole, payload.data(), std::min(payload.size(), sizeof whole));
        std::memcpy(&real, payload.data(), std::min(payload.size(), sizeof real));
        switch (kind % 5) {
        case 0: sqlite3_bind_null(put, 3); break;
        case 1: sqlite3_bind_int64(put, 3, whole); break;
        case 2: sqlite3_bind_double(put, 3, real); break;
        case 3: sqlite3_bind_text(put, 3, payload.data(), static_cast<int>(payload.size()), SQLITE_TRANSIENT); break;
        case 4: sqlite3_bind_blob(put, 3, payload.data(), static_cast<int>(payload.size()), SQLITE_TRANSIENT); break;
        }
        sqlite3_step(put);
    }
    sqlite3_finalize(put);
    sqlite3_close(db);

    kv::SqliteStore store(path);
    std::string previous;
    bool first = true;
    for (const kv::StoreEntry& e : store.entries()) {
        if (e.type != kv::StoreType::Int && e.type != kv::StoreType::Float && e.type != kv::StoreType::String)
            return "an entry of no known type under \"" + e.key + "\"";
        if (!first && e.key <= previous) return "entries out of key order at \"" + e.key + "\"";
        previous = e.key;
        first = false;
        const bool isInt = e.type == kv::StoreType::Int, isFloat = e.type == kv::StoreType::Float;
        if (!isInt && store.getInt(e.key, -7) != -7) return "an int read from a non-int under \"" + e.key + "\"";
        if (!isFloat && store.getFloat(e.key, -7.f) != -7.f) return "a float read from a non-float under \"" + e.key + "\"";
        if (isInt || isFloat) {
            if (store.getString(e.key, "default") != "default") return "a string read from a number under \"" + e.key + "\"";
        }
        if (!store.hasKey(e.key)) return "a listed key that is not there: \"" + e.key + "\"";
    }
    return "";
}
