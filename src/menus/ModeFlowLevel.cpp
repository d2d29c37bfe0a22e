#include "menus/ModeFlowLevel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Labels.h"
#include "core/StoreKeys.h"
#include "core/ThemeDescription.h"
#include "level/MenuLinks.h"
#include "menus/Shop.h"
#include "platform/ui.h"
#include "services/InterstitialAdsManager_NEW.h"

KV_REGISTER_COMPONENT(ModeFlowLevel)

namespace {

bool isModeFlowMode(GameMode mode) { return mode == GameMode::Career || mode == GameMode::LimitedCustomer; }

// A panel's buttons stand in rows, at one height each. With some of a row hidden, the ones left
// close up: at the row's own spacing, centred where the whole row was, so that no gap shows where
// a button stood.
constexpr float kRowTolerance = 1;  // UI units: buttons this close in height share a row

void closeUpRow(kv::GameObject& panel, float rowY) {
    std::vector<kv::GameObject*> row;
    for (int i = 0; i < panel.transform.childCount(); ++i) {
        kv::GameObject* c = panel.transform.child(i);
        if (c && c->getComponent<kv::UIButton>() && std::abs(c->transform.localPosition().y - rowY) < kRowTolerance)
            row.push_back(c);
    }
    if (row.size() < 2) return;
    std::sort(row.begin(), row.end(), [](const kv::GameObject* a, const kv::GameObject* b) {
        return a->transform.localPosition().x < b->transform.localPosition().x;
    });
    const float left = row.front()->transform.localPosition().x;
    const float right = row.back()->transform.localPosition().x;
    const float step = (right - left) / static_cast<float>(row.size() - 1);
    std::vector<kv::GameObject*> shown;
    for (kv::GameObject* b : row)
        if (b->activeSelf()) shown.push_back(b);
    float x = (left + right) / 2 - step * static_cast<float>(shown.size() - 1) / 2;
    for (kv::GameObject* b : shown) {
        kv::Vec3 p = b->transform.localPosition();
        p.x = x;
        b->transform.setLocalPosition(p);
        x += step;
    }
}

}  // namespace

void ModeFlowLevel::bindFields(kv::FieldBinder<ModeFlowLevel>& b) {
    using C = ModeFlowLevel;
    b.field("levelDriver", &C::levelDriver)
        .field("freePlayLevel", &C::freePlayLevel)
        .field("freePlayProducts", &C::freePlayProducts)
        .field("menuButtons", &C::menuButtons)
        .field("hiddenButtons", &C::hiddenButtons)
        .field("winCaption", &C::winCaption)
        .field("levelCaption", &C::levelCaption)
        .field("levelNumber", &C::levelNumber)
        .field("freePlayCaption", &C::freePlayCaption)
        .field("freePlayNumber", &C::freePlayNumber)
        .field("hudNamed", &C::hudNamed)
        .field("mode", &C::mode)
        .field("level", &C::level)
        .field("settled", &C::settled)
        .field("previousTheme", &C::previousTheme)
        .field("previousLevel", &C::previousLevel);
    b.staticField("products", &C::products);
    b.method("OnMenuClicked", &C::OnMenuClicked);
}

void ModeFlowLevel::awake() {
    previousTheme = Globals::currentTheme;
    previousLevel = Globals::currentLavel;
    mode = storedGameMode();
    MainGameController* driver = levelDriver.get();
    const int levels = driver ? std::max<int>(1, static_cast<int>(driver->targetCoin.size())) : 1;

    // The career map was the way in: its keys say which level, else free play's level is played.
    const bool fromMap = isModeFlowMode(mode);
    level = fromMap ? std::clamp(kv::Store::getInt(StoreKeys::careerLevelID, 1), 1, levels)
                    : std::clamp(freePlayLevel, 1, levels);
    std::vector<int> table = fromMap ? careerProductNumbers() : std::vector<int>{};
    if (table.empty())
        for (int id : freePlayProducts) table.push_back(id + 1);
    // Every entry is this level's table: the customers look up the one of the level played.
    products->assign(static_cast<size_t>(level), table);

    Globals::currentTheme = kKitchenTheme;
    Globals::currentLavel = level;
    if (fromMap && driver) useCareerKeys(*driver);
    leadPanelsToTheMenu();
}

// The career keys' products as product numbers (id + 1); ids the kitchen has no product for are
// left out.
std::vector<int> ModeFlowLevel::careerProductNumbers() const {
    std::vector<int> numbers;
    const ThemeDescription* kitchen = ThemeDescription::find(kKitchenTheme);
    const int kitchenProducts = kitchen ? kitchen->productCount : 0;
    const int listed = kv::Store::getInt(StoreKeys::availableProducts);
    for (int i = 0; i < listed; ++i) {
        const int id = kv::Store::getInt(StoreKeys::careerProduct(i), -1);
        if (id >= 0 && id < kitchenProducts) numbers.push_back(id + 1);
    }
    return numbers;
}

// The driver's target and clock of the level become the career item's.
void ModeFlowLevel::useCareerKeys(MainGameController& driver) {
    const size_t i = static_cast<size_t>(level - 1);
    if (i < driver.targetCoin.size() && kv::Store::hasKey(StoreKeys::careerGoalBallance))
        driver.targetCoin[i] = static_cast<float>(kv::Store::getInt(StoreKeys::careerGoalBallance));
    if (i < driver.availableLevelTime.size() && kv::Store::hasKey(StoreKeys::careerAvailableTime))
        driver.availableLevelTime[i] = kv::Store::getInt(StoreKeys::careerAvailableTime);
}

void ModeFlowLevel::leadPanelsToTheMenu() {
    for (kv::ObjectRef r : menuButtons) {
        kv::GameObject* g = r.get();
        auto* button = g ? g->getComponent<kv::UIButton>() : nullptr;
        if (!button) continue;
        button->target = objectRef();
        button->component = "ModeFlowLevel";
        button->method = "OnMenuClicked";
    }
    std::vector<std::pair<kv::GameObject*, float>> rows;  // each panel row with a hidden button, once
    for (kv::ObjectRef r : hiddenButtons) {
        kv::GameObject* g = r.get();
        if (!g) continue;
        g->setActive(false);
        kv::GameObject* panel = g->transform.parent().get();
        const float y = g->transform.localPosition().y;
        const bool listed = std::any_of(rows.begin(), rows.end(), [&](const auto& row) {
            return row.first == panel && std::abs(row.second - y) < kRowTolerance;
        });
        if (panel && !listed) rows.emplace_back(panel, y);
    }
    for (const auto& [panel, y] : rows) closeUpRow(*panel, y);
}

// The level driver decides the end; a won career level is paid once, when the end is first seen.
void ModeFlowLevel::update() {
    nameFreePlayInTheHud();
    if (settled || !MainGameController::gameIsFinished) return;
    settled = true;
    const bool won = MainGameController::totalMoneyMade >= MainGameController::requiredBalance;
    if (won && mode == GameMode::Career) payCareerWin();
}

// The driver writes the level's number into the pill as it starts; free play's level is only an
// entry of the scene's lists, so on the first frame the pill says free play instead.
void ModeFlowLevel::nameFreePlayInTheHud() {
    if (hudNamed) return;
    hudNamed = true;
    if (isModeFlowMode(mode)) return;
    setLabelKey(levelCaption, freePlayCaption);
    setLabelKey(levelNumber, freePlayNumber);
}

void ModeFlowLevel::payCareerWin() {
    const int prize = std::max(0, kv::Store::getInt(StoreKeys::careerPrize));
    addPlayerMoney(prize);
    setLabelKey(winCaption, {"modeFlow.wonPrize"}, {kv::formatNumber(prize)});
    if (kv::Store::getInt(StoreKeys::userLevelAdvance) < level) kv::Store::setInt(StoreKeys::userLevelAdvance, level);
}

// The menus after the flow (the level grid, the maps) find the theme chosen before it, unless
// something chose another on the way out (a level started straight from here).
void ModeFlowLevel::onDestroy() {
    if (Globals::currentTheme != kKitchenTheme) return;
    Globals::currentTheme = previousTheme;
    Globals::currentLavel = previousLevel;
}

void ModeFlowLevel::OnMenuClicked() {
    MenuLinks::playButtonSound();
    kv::Time::setTimeScale(1);  // the pause panel's Home leaves a stopped clock
    kv::Scenes::load("Menu-c#");
    InterstitialAdsManager_NEW::showShared();
}
