// What each stored number of the game means, as a range: a value outside it is one no game could
// have stored (an unlock counter below the first level locks every level, four stars or a
// counter at INT_MAX overflow where the game adds to them, a negative balance or patience breaks
// every price and every level). The store reads such a value as the nearest one inside, replaces
// it, keeps the old one aside and tells the player.
#include <cstring>
#include <limits>

#include "core/Globals.h"
#include "core/LevelUnlocks.h"
#include "core/StoreKeys.h"
#include "core/ThemeDescription.h"
#include "platform/store.h"

namespace {

constexpr double kNoLimit = std::numeric_limits<float>::max();
// Counters the game adds one to per purchase or message: far below where adding one overflows.
constexpr double kCounterLimit = 1'000'000;
struct Range {
    const char* key;  // the whole key, or its start when `built` (followed by numbers)
    bool built;
    kv::StoreType type;
    double min, max;
    double (*maxOfThemes)() = nullptr;  // in place of max: a limit set by the registered kitchens
};

const Range kRanges[] = {
    // A win after the last level counts one past it.
    {"UnlockLevel", false, kv::StoreType::Int, 1, 0, [] { return LevelUnlocks::lastLevel() + 1.0; }},
    {"maxUnlockLevel", true, kv::StoreType::Int, 1, Globals::kLevelsPerTheme + 1},
    {"maxunlocktheme", false, kv::StoreType::Int, 1, 0, [] { return static_cast<double>(ThemeDescription::lastOnCard()); }},
    {"star_", true, kv::StoreType::Int, 0, 3},
    {"levelscore", true, kv::StoreType::Float, 0, kNoLimit},
    {"gameCoin", false, kv::StoreType::Float, 0, kNoLimit},
    {"gameGems", false, kv::StoreType::Float, 0, kNoLimit},
    {"customerpatience", false, kv::StoreType::Float, 0, kNoLimit},
    {"customerpatienceindex", false, kv::StoreType::Int, 0, kCounterLimit},
    {"PlayerMoney", false, kv::StoreType::Int, 0, std::numeric_limits<int>::max()},
    {"Chair_Model_No", false, kv::StoreType::Int, 0, kCounterLimit},
    {"TV_Model_No", false, kv::StoreType::Int, 0, kCounterLimit},
    {"Speaker_Model_No", false, kv::StoreType::Int, 0, kCounterLimit},
    {"Item_", true, kv::StoreType::Int, 0, 3},  // "Item_" + id + "_progress": three steps
    {"userLevelAdvance", false, kv::StoreType::Int, 0, kCounterLimit},
    {"careerPrize", false, kv::StoreType::Int, 0, std::numeric_limits<int>::max()},
    {"msgcounter", false, kv::StoreType::Int, 0, kCounterLimit},
};

bool matches(const Range& r, const std::string& key) {
    if (!r.built) return key == r.key;
    const size_t n = std::strlen(r.key);
    return key.size() > n && key.compare(0, n, r.key) == 0 && key[n] >= '0' && key[n] <= '9';
}

class GameValueRules : public kv::StoreValueRules {
public:
    std::optional<kv::StoreEntry> nearestSound(const kv::StoreEntry& e) const override {
        for (const Range& r : kRanges) {
            if (r.type != e.type || !matches(r, e.key)) continue;
            const double v = e.type == kv::StoreType::Int ? static_cast<double>(e.intValue) : e.floatValue;
            const double max = r.maxOfThemes ? r.maxOfThemes() : r.max;
            if (v >= r.min && v <= max) return std::nullopt;
            kv::StoreEntry sound = e;
            const double nearest = v < r.min ? r.min : max;  // NaN never gets here: the stores refuse it
            if (e.type == kv::StoreType::Int)
                sound.intValue = static_cast<long long>(nearest);
            else
                sound.floatValue = nearest;
            return sound;
        }
        return std::nullopt;
    }
};

const GameValueRules kRules;
const bool kInstalled = (kv::SettingsStore::useValueRules(&kRules), true);

}  // namespace
