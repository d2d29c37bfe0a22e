/*
 * Keeps settings as typed entries in memory and mirrors changes to a medium as short tagged texts.
 * The constructor loads and decodes what is stored; from then on reads are answered from entries_
 * alone. The setters build an entry and pass it to write(), which tries the medium first and then
 * updates memory whatever the outcome. If the initial load fails, inMemory_ stays set and the
 * medium is not touched again.
 */
#include "platform/backends/web_store.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace kv {

WebStore::WebStore(std::unique_ptr<KeyValueMedium> medium) : medium_(std::move(medium)) {
    std::vector<std::pair<std::string, std::string>> stored;
    std::string err;
    if (!medium_->loadAll(stored, err)) {
        // Storage switched off (a private window, a policy): play on, but say that nothing is kept.
        std::fprintf(stderr, "kavro: the settings store cannot be read (%s); progress is kept for this visit only\n",
                     err.c_str());
        inMemory_ = true;
        return;
    }
    for (const auto& [key, text] : stored) {
        StoreEntry e;
        if (decode(key, text, e)) {
            entries_[key] = std::move(e);
            continue;
        }
        const std::string where = medium_->setAside(key, text);
        std::fprintf(stderr, "kavro: settings entry \"%s\" could not be read; it was moved aside to \"%s\"\n",
                     key.c_str(), where.c_str());
        setAside_.push_back(where);
    }
}

// Seventeen significant digits let a double read back exactly. A float 0.1 is therefore stored
// with its widened value, as f:0.10000000149011612.
std::string WebStore::encode(const StoreEntry& e) {
    char buf[64];
    switch (e.type) {
    case StoreType::Int: std::snprintf(buf, sizeof buf, "i:%lld", e.intValue); return buf;
    case StoreType::Float: std::snprintf(buf, sizeof buf, "f:%.17g", e.floatValue); return buf;
    case StoreType::String: return "s:" + e.stringValue;
    }
    return {};
}

bool WebStore::decode(const std::string& key, const std::string& text, StoreEntry& out) {
    // Two characters are enough: "s:" is a valid entry holding an empty string.
    if (text.size() < 2 || text[1] != ':') return false;
    const std::string body = text.substr(2);
    out = StoreEntry{key, StoreType::String};
    if (text[0] == 's') {
        out.stringValue = body;
        return true;
    }
    // strtoll and strtod skip leading blanks, so " 42" would otherwise pass. An empty body would
    // too, since the end pointer would equal the end of the text.
    if (body.empty() || std::isspace(static_cast<unsigned char>(body[0]))) return false;
    char* end = nullptr;
    // The conversions set errno on a range error but do not reset it on success, so an old value
    // would make a good number look bad.
    errno = 0;
    if (text[0] == 'i') {
        out.type = StoreType::Int;
        out.intValue = std::strtoll(body.c_str(), &end, 10);
    } else if (text[0] == 'f') {
        out.type = StoreType::Float;
        out.floatValue = std::strtod(body.c_str(), &end);
    } else {
        return false;
    }
    // The whole body must be consumed: "i:42" is accepted, while "i:42x" stops at the x and is
    // refused, as is a number too large for its type. On false, out may already be partly filled.
    return errno == 0 && end == body.c_str() + body.size();
}

std::optional<StoreEntry> WebStore::entry(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

void WebStore::write(StoreEntry e) {
    std::string err;
    // A write the browser refused (quota) must not be taken for kept; the game goes on with the
    // value in memory for this visit.
    if (!inMemory_ && !medium_->put(e.key, encode(e), err))
        std::fprintf(stderr, "kavro: settings store: writing \"%s\" failed: %s\n", e.key.c_str(), err.c_str());
    // The key is still intact when it is used as the index, because the entry is moved from only
    // when the assignment itself runs.
    entries_[e.key] = std::move(e);
}

void WebStore::setInt(const std::string& key, int value) {
    StoreEntry e{key, StoreType::Int};
    e.intValue = value;
    write(std::move(e));
}

void WebStore::setFloat(const std::string& key, float value) {
    StoreEntry e{key, StoreType::Float};
    e.floatValue = value;
    write(std::move(e));
}

void WebStore::setString(const std::string& key, const std::string& value) {
    StoreEntry e{key, StoreType::String};
    e.stringValue = value;
    write(std::move(e));
}

bool WebStore::hasKey(const std::string& key) { return entries_.count(key) > 0; }

void WebStore::deleteKey(const std::string& key) {
    if (!inMemory_) medium_->remove(key);
    entries_.erase(key);
}

void WebStore::deleteAll() {
    // Keys are removed one by one from the loaded set, so entries that were set aside are left in
    // the medium. This has to come before the map is cleared, as the map supplies the names.
    if (!inMemory_)
        for (const auto& [key, e] : entries_) medium_->remove(key);
    entries_.clear();
}

std::vector<StoreEntry> WebStore::entries() {
    std::vector<StoreEntry> out;
    out.reserve(entries_.size());
    // The copies come out in key order, the order of the map.
    for (const auto& [key, e] : entries_) out.push_back(e);
    return out;
}

}  // namespace kv
