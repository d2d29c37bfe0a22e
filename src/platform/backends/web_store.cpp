#include "platform/backends/web_store.h"

#include <cctype>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kv {

WebStore::WebStore(std::unique_ptr<KeyValueMedium> medium) : medium_(std::move(medium)) {
    std::vector<std::pair<std::string, std::string>> stored;
    std::string err;
    if (!medium_->loadAll(stored, err)) {
        // Storage switched off (a private window, a policy): play on, but say that nothing is kept.
        std::fprintf(stderr, "kavro: the settings store cannot be read (%s); progress is kept for this visit only\n",
                     err.c_str());
        inMemory_ = true;
        notify(StoreNotice::ReadOnly);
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
        notify(StoreNotice::MovedAside);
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
    if (text.size() < 2 || text[1] != ':') return false;
    const std::string body = text.substr(2);
    out = StoreEntry{key, StoreType::String};
    if (text[0] == 's') {
        out.stringValue = body;
        return true;
    }
    if (body.empty() || std::isspace(static_cast<unsigned char>(body[0]))) return false;
    char* end = nullptr;
    errno = 0;
    if (text[0] == 'i') {
        out.type = StoreType::Int;
        out.intValue = std::strtoll(body.c_str(), &end, 10);
        // getInt() would cut a wider number to something else: no int of the game's.
        if (out.intValue < std::numeric_limits<int>::min() || out.intValue > std::numeric_limits<int>::max())
            return false;
    } else if (text[0] == 'f') {
        out.type = StoreType::Float;
        out.floatValue = std::strtod(body.c_str(), &end);
        // NaN passes every price check (a comparison with it is false) and infinity is no balance:
        // only a finite number a float can hold is one the game wrote.
        if (!(std::fabs(out.floatValue) <= std::numeric_limits<float>::max())) return false;
    } else {
        return false;
    }
    return errno == 0 && end == body.c_str() + body.size();
}

std::optional<StoreEntry> WebStore::entry(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

bool WebStore::put(const StoreEntry& e) {
    std::string err;
    if (medium_->put(e.key, encode(e), err)) return true;
    // A write the browser refused (quota) must not be taken for kept: the game goes on with the
    // value in memory and the write is tried again at the next commit (said once, not every frame).
    if (!refused_)
        std::fprintf(stderr, "kavro: settings store: writing \"%s\" failed: %s\n", e.key.c_str(), err.c_str());
    refused_ = true;
    notify(StoreNotice::DiskFull);
    return false;
}

void WebStore::record(const std::string& key, std::optional<StoreEntry> value) {
    unsaved_.erase(key);
    if (!value) {
        if (!inMemory_) medium_->remove(key);
        entries_.erase(key);
        return;
    }
    if (!inMemory_ && !put(*value)) unsaved_[key] = *value;
    entries_[key] = std::move(*value);
}

bool WebStore::writeChanges() {
    if (inMemory_) return true;  // said once at open
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        if (!put(it->second)) return false;
        it = unsaved_.erase(it);
    }
    if (refused_) {
        std::fprintf(stderr, "kavro: settings store: every change is saved again\n");
        refused_ = false;
        forget(StoreNotice::DiskFull);  // full again later: told again
        notify(StoreNotice::SavedAgain);
        forget(StoreNotice::SavedAgain);
    }
    return true;
}

void WebStore::keepAside(const StoreEntry& e) {
    std::fprintf(stderr, "kavro: settings entry \"%s\" holds a value no game could have stored\n", e.key.c_str());
    if (!inMemory_) setAside_.push_back(medium_->setAside(e.key, encode(e)));
}

void WebStore::deleteAll() {
    if (!inMemory_)
        for (const auto& [key, e] : entries_) medium_->remove(key);
    entries_.clear();
    unsaved_.clear();
}

std::vector<StoreEntry> WebStore::entries() {
    std::vector<StoreEntry> out;
    out.reserve(entries_.size());
    // The copies come out in key order, the order of the map.
    for (const auto& [key, e] : entries_) out.push_back(e);
    return out;
}

}  // namespace kv
