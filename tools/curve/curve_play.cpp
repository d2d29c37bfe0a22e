#include "curve_play.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/autoplay.h"
#include "app/game_session.h"
#include "app/recording.h"
#include "core/Globals.h"
#include "core/StoreKeys.h"
#include "level/MainGameController.h"
#include "menus/CareerMap.h"
#include "menus/KitchenEquipmentUpgradeController.h"
#include "menus/ModeFlowLevel.h"
#include "menus/UpgradePageController.h"
#include "menus/Wallet.h"
#include "platform/backends/sqlite_store.h"
#include "platform/json.h"
#include "platform/state_dump.h"

namespace curve {

namespace {

constexpr const char* kFirstScene = "MainScene";  // where a player's game starts its balances
constexpr float kMoneySlack = 0.5f;               // money is whole coins; floats are compared to half of one

bool startGame(kv::GameSession& game, int seed) {
    kv::CommandLine options;
    options.headless = true;
    options.store = ":memory:";
    options.seed = static_cast<unsigned long long>(seed);
    options.scene = kFirstScene;
    std::string err;
    if (game.start(options, err)) return true;
    std::cerr << "kavro_curve: " << err << '\n';
    return false;
}

template <class C>
C* findComponent(kv::World& w) {
    for (kv::GameObject* g : w.sceneObjects())
        if (auto* c = g->getComponent<C>()) return c;
    return nullptr;
}

template <class C>
std::vector<C*> findComponents(kv::World& w) {
    std::vector<C*> out;
    for (kv::GameObject* g : w.sceneObjects())
        if (auto* c = g->getComponent<C>()) out.push_back(c);
    return out;
}

bool isCareer(int theme) { return theme == ModeFlowLevel::kKitchenTheme; }

std::string fixedMoney(float v) { return std::to_string(static_cast<long>(std::lround(v))); }

// What the store says about the level just played, against the result line: a won level holds the
// line's stars and score, a lost one none; the coins rose by the money made; a career win raised
// the advance to the item. Empty when they agree. The store is one in which the level had never
// been played before.
std::string disagreement(kv::SettingsStore& store, const kv::AutoplayLevelResult& r, float coinsBefore) {
    const int stars = store.getInt(StoreKeys::star(r.theme, r.level), 0);
    const float score = store.getFloat(StoreKeys::levelScore(r.theme, r.level), 0);
    const float earned = store.getFloat(StoreKeys::gameCoin, 0) - coinsBefore;
    const std::string line = kv::levelName(r.theme, r.level) + ": the line says ";
    if (r.won && stars != r.stars)
        return line + std::to_string(r.stars) + " stars, the store " + std::to_string(stars);
    if (!r.won && stars != 0) return line + "lost, the store holds " + std::to_string(stars) + " stars";
    if (r.won && std::fabs(score - r.money) > kMoneySlack)
        return line + "money " + fixedMoney(r.money) + ", the store's score " + fixedMoney(score);
    // The coins grow by the prices, the money by the prices and the tips.
    if (earned > r.money + kMoneySlack || (r.money > 0 && earned < kMoneySlack))
        return line + "money " + fixedMoney(r.money) + ", the coins rose by " + fixedMoney(earned);
    if (r.won && isCareer(r.theme) && store.getInt(StoreKeys::userLevelAdvance, 0) < r.level)
        return line + "won, the career advance is " + std::to_string(store.getInt(StoreKeys::userLevelAdvance, 0));
    return "";
}

// Plays one level as the autoplayer does and writes its line, checked against the store.
bool playLevel(kv::GameSession& game, Economy economy, Player player, int seed, int theme, int level, std::ostream& out) {
    kv::SettingsStore& store = game.world().store();
    const float coinsBefore = store.getFloat(StoreKeys::gameCoin, 0);
    kv::AutoplayLevelResult r;
    std::string err;
    if (!kv::autoplayLevel(game, theme, level, r, err, nullptr, kv::PlayStyle{player == Player::Careless})) {
        std::cerr << "kavro_curve: " << err;
        return false;
    }
    Play p;
    p.economy = economy;
    p.player = player;
    p.seed = seed;
    p.theme = theme;
    p.level = level;
    p.won = r.won;
    p.stars = r.stars;
    p.money = r.money;
    p.target = r.target;
    p.seconds = r.seconds;
    p.patience = Globals::customerPatience;
    p.why = disagreement(store, r, coinsBefore);
    p.agrees = p.why.empty();
    writeLine(out, p);
    return true;
}

bool openScreen(kv::World& w, const char* scene) {
    std::string err;
    if (!w.loadSceneNow(scene, err)) {
        std::cerr << "kavro_curve: " << err << '\n';
        return false;
    }
    w.step();  // the screen's start() has run
    return true;
}

constexpr const char* kPatienceScreen = "UpgradeScene";
constexpr const char* kEquipmentScreen = "KitchenEquipmentUpgrade";

std::string patienceStepName(int step, float seconds) {
    std::ostringstream name;
    name << "patience step " << step << " (+" << seconds << " s)";
    return name.str();
}

// `level` is the level the step leads to.
std::string equipmentStepName(const ItemBarController& bar, int level) {
    const kv::UILabel* label = bar.nameLabel.get();
    return (label ? label->text : "item " + std::to_string(bar.itemId)) + " level " + std::to_string(level);
}

// The price of a bar's next step; false when the item is complete.
bool nextStepPrice(const ItemBarController& bar, int level, float& coins, float& gems) {
    const auto step = static_cast<size_t>(level);
    if (level >= ItemBarController::kMaxProgress || step >= bar.UpgradableCoint.size()) return false;
    coins = bar.UpgradableCoint[step];
    gems = step < bar.UpgradableGems.size() ? bar.UpgradableGems[step] : 0;
    return true;
}

// The player between levels, in the upgrade screens, in this order: the next patience step as soon
// as the coins cover it (saving for it otherwise); once every step is bought, the kitchen
// equipment: the cheapest next step (by coins, then gems) that coins and gems cover, while one is. The
// prices are the screens' own (their scene values), and the screens' own buttons' code pays.
class Shopper {
public:
    Shopper(kv::World& w, Player player, int seed, std::ostream& out) : w_(w), player_(player), seed_(seed), out_(out) {}

    bool shop(int afterPlays) {
        afterPlays_ = afterPlays;
        if (!patienceDone_) return buyPatience();
        return buyEquipment();
    }

private:
    void bought(const std::string& name, float coins, float gems) {
        writeLine(out_, Purchase{player_, seed_, afterPlays_, name, coins, gems});
    }

    bool buyPatience() {
        if (nextPrice_ && Wallet::coins() < *nextPrice_) return true;  // still saving: no need to look
        if (!openScreen(w_, kPatienceScreen)) return false;
        auto* page = findComponent<UpgradePageController>(w_);
        if (!page) return fail(std::string(kPatienceScreen) + " has no UpgradePageController");
        while (page->_patience < page->maxSlot && static_cast<size_t>(page->_patience) < page->coinList.size()) {
            const int step = page->_patience;
            const float price = page->coinList[static_cast<size_t>(step)];
            nextPrice_ = price;
            if (Wallet::coins() < price) return true;
            page->OnBuyButtonClicked();
            if (page->_patience != step + 1) return fail("the patience step " + std::to_string(step + 1) + " was not bought");
            bought(patienceStepName(step + 1, Globals::customerPatience), price, 0);
        }
        patienceDone_ = true;
        nextPrice_.reset();  // the equipment screen has prices of its own
        return buyEquipment();
    }

    bool buyEquipment() {
        if (equipmentDone_ || (nextPrice_ && Wallet::coins() < *nextPrice_)) return true;
        if (!openScreen(w_, kEquipmentScreen)) return false;
        std::vector<ItemBarController*> bars = findComponents<ItemBarController>(w_);
        auto* details = findComponent<EquipmenDetailsController>(w_);
        if (!details) return fail(std::string(kEquipmentScreen) + " has no EquipmenDetailsController");
        for (;;) {
            // The cheapest step that coins and gems cover; the least coins any step needs.
            ItemBarController* cheapest = nullptr;
            float coins = 0, gems = 0;
            std::optional<float> least;
            for (ItemBarController* bar : bars) {
                float c = 0, g = 0;
                if (!nextStepPrice(*bar, bar->progress, c, g)) continue;
                least = std::min(least.value_or(c), c);
                if (c > Wallet::coins() || g > Wallet::gems()) continue;
                if (!cheapest || c < coins || (c == coins && g < gems)) {
                    cheapest = bar;
                    coins = c;
                    gems = g;
                }
            }
            equipmentDone_ = !least;
            nextPrice_ = least;
            if (!cheapest) return true;
            const int level = cheapest->progress;
            cheapest->SetDetailsPanel();
            details->OnUpgradeClicked();
            if (cheapest->progress != level + 1) return fail("equipment item " + std::to_string(cheapest->itemId) + " was not upgraded");
            bought(equipmentStepName(*cheapest, level + 1), coins, gems);
        }
    }

    bool fail(const std::string& why) {
        std::cerr << "kavro_curve: shopping after " << afterPlays_ << " levels: " << why << '\n';
        return false;
    }

    kv::World& w_;
    Player player_;
    int seed_;
    std::ostream& out_;
    int afterPlays_ = 0;
    std::optional<float> nextPrice_;  // the coins the next purchase needs, as last seen on its screen
    bool patienceDone_ = false, equipmentDone_ = false;
};

// The level driver's per-level lists (each with one entry per level) at the level's entry, and the
// products the level's customers ask for: what makes a level the level it is.
std::string signatureOf(kv::World& w, int theme, int level) {
    kv::GameObject* g = w.findWithTag("GameController");
    auto* driver = g ? g->getComponent<MainGameController>() : nullptr;
    if (!driver) return "";
    const kv::Json fields = kv::componentState(*driver);
    kv::Json out = kv::Json::object();
    const size_t levels = driver->targetCoin.size();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (it->is_array() && it->size() == levels && static_cast<size_t>(level) <= levels) out[it.key()] = (*it)[level - 1];
    if (const std::vector<int>* products = Globals::productTable(theme, level)) out["products"] = *products;
    return out.dump();
}

// What the two screens sell, in the shopper's order: the patience steps, then every equipment
// step by price (each item's steps in turn: a step is offered once the one before is bought).
bool writeOffers(kv::World& w, std::ostream& out) {
    if (!openScreen(w, kPatienceScreen)) return false;
    if (auto* page = findComponent<UpgradePageController>(w))
        for (int step = 0; step < page->maxSlot && static_cast<size_t>(step) < page->coinList.size() &&
                           static_cast<size_t>(step + 1) < page->patienceList.size();
             ++step)
            writeLine(out, Offer{patienceStepName(step + 1, page->patienceList[static_cast<size_t>(step + 1)]),
                                 page->coinList[static_cast<size_t>(step)], 0});
    if (!openScreen(w, kEquipmentScreen)) return false;
    std::vector<Offer> steps;
    for (ItemBarController* bar : findComponents<ItemBarController>(w)) {
        float coins = 0, gems = 0;
        for (int level = bar->progress; nextStepPrice(*bar, level, coins, gems); ++level)
            steps.push_back({equipmentStepName(*bar, level + 1), coins, gems});
    }
    std::stable_sort(steps.begin(), steps.end(), [](const Offer& a, const Offer& b) {
        return a.coins < b.coins || (a.coins == b.coins && a.gems < b.gems);
    });
    for (const Offer& o : steps) writeLine(out, o);
    return true;
}

}  // namespace

int playWithoutPurchases(Player player, int seed, int theme, int levels, std::ostream& out) {
    kv::GameSession game;
    if (!startGame(game, seed)) return 2;
    for (int level = 1; level <= levels; ++level) {
        game.world().setStore(std::make_unique<kv::SqliteStore>(":memory:"));
        if (!playLevel(game, Economy::None, player, seed, theme, level, out)) return 2;
    }
    return 0;
}

int playWithPurchases(Player player, int seed, const Kitchens& kitchens, std::ostream& out) {
    kv::GameSession game;
    if (!startGame(game, seed)) return 2;
    Shopper shopper(game.world(), player, seed, out);
    int plays = 0;
    for (const auto& [theme, levels] : kitchens)
        for (int level = 1; level <= levels; ++level) {
            if (!shopper.shop(plays)) return 2;
            if (!playLevel(game, Economy::Bought, player, seed, theme, level, out)) return 2;
            ++plays;
        }
    return 0;
}

int writeLevelValues(const std::vector<int>& themes, std::ostream& out) {
    kv::GameSession game;
    if (!startGame(game, 1)) return 2;
    kv::World& w = game.world();
    for (int theme : themes) {
        int levels = Globals::kLevelsPerTheme;
        if (isCareer(theme)) {
            std::string err;
            if (!w.loadSceneNow(CareerMapManager::kScene, err)) {
                std::cerr << "kavro_curve: " << err << '\n';
                return 2;
            }
            levels = static_cast<int>(findComponents<CareerLevelSetup>(w).size());
        }
        writeLevelCount(out, theme, levels);
        for (int level = 1; level <= levels; ++level) {
            std::string err;
            if (!kv::startLevelAsFromMap(w, theme, level, err)) {
                std::cerr << "kavro_curve: " << err << '\n';
                return 2;
            }
            writeLine(out, LevelValues{theme, level, signatureOf(w, theme, level)});
        }
    }
    return writeOffers(w, out) ? 0 : 2;
}

}  // namespace curve
