// The settings store: the persistent key-value store where all progress lives between runs.
// A key holds one type; reading it as another type gives the caller's default.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace kv {

enum class StoreType { Int, Float, String };

struct StoreEntry {
    std::string key;
    StoreType type;
    long long intValue = 0;
    double floatValue = 0;
    std::string stringValue;
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The value of a key of that type, else the default (read through entry()).
    int getInt(const std::string& key, int def = 0) {
        auto e = entry(key);
        return e && e->type == StoreType::Int ? static_cast<int>(e->intValue) : def;
    }
    float getFloat(const std::string& key, float def = 0) {
        auto e = entry(key);
        return e && e->type == StoreType::Float ? static_cast<float>(e->floatValue) : def;
    }
    std::string getString(const std::string& key, const std::string& def = "") {
        auto e = entry(key);
        return e && e->type == StoreType::String ? e->stringValue : def;
    }
    // Each write is durable when it returns.
    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual bool hasKey(const std::string& key) = 0;
    virtual void deleteKey(const std::string& key) = 0;
    virtual void deleteAll() = 0;
    // Every key in key order (for the state dump and the scenario `store:` paths).
    virtual std::vector<StoreEntry> entries() = 0;
    virtual std::optional<StoreEntry> entry(const std::string& key) = 0;
};

}  // namespace kv
