// The web settings store's medium: the browser's local storage, through the bridge. Synchronous,
// so a write is in the browser's keeping when put() returns.
#pragma once
#include "platform/backends/web_store.h"

namespace kv::web {

class LocalStorageMedium : public KeyValueMedium {
public:
    bool loadAll(std::vector<std::pair<std::string, std::string>>& out, std::string& err) override;
    bool put(const std::string& key, const std::string& text, std::string& err) override;
    void remove(const std::string& key) override;
    std::string setAside(const std::string& key, const std::string& text) override;
};

}  // namespace kv::web
