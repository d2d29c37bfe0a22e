#include <cstdlib>
#include <string>

#include "app/game_session.h"

namespace kv {

// The variables a POSIX program reads for its messages' language, most specific first. "C" and
// "POSIX" name no language.
std::string systemLanguageOfEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        const std::string locale = value;
        if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return {};
        return locale;
    }
    return {};
}

}  // namespace kv
