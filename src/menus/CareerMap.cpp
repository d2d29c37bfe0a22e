/*
 * Shows the career levels as items that open with the player's progress, and turns a tap on one
 * into the stored settings for the play scene. The manager copies the stored advance into a static
 * in awake, and each item compares its own level with that static in start to choose its locked or
 * open look. A tap on an item writes its keys first and then answers with a sound, a delay and the
 * scene to open. In the limited-customers mode the manager also changes the heading and hides rows
 * of the items.
 */
#include "menus/CareerMap.h"

#include "core/GameMode.h"
#include "core/Labels.h"
#include "core/StoreKeys.h"

kv::PerWorld<int> CareerMapManager::userLevelAdvance{0};

KV_REGISTER_DERIVED(CareerMapManager, ModeFlowTapScreen)
KV_REGISTER_COMPONENT(CareerLevelSetup)

// ---- the map

void CareerMapManager::bindFields(kv::FieldBinder<CareerMapManager>& b) {
    using C = CareerMapManager;
    b.field("menuTap", &C::menuTap)
        .field("title", &C::title)
        .field("subtitle", &C::subtitle)
        .field("limitedTitle", &C::limitedTitle)
        .field("limitedSubtitle", &C::limitedSubtitle)
        .field("limitedHides", &C::limitedHides);
    b.staticField("userLevelAdvance", &CareerMapManager::userLevelAdvance);
}

void CareerMapManager::awake() {
    canTap = true;
    // Has to be set before the items' start, where locked() reads it. With an advance of 3, level
    // 4 is open (3 < 3 is false) and level 5 is locked (3 < 4).
    userLevelAdvance = kv::Store::getInt(StoreKeys::userLevelAdvance);
}

void CareerMapManager::start() {
    world().sleepTimeout = -1;  // a map being read never sleeps
    if (storedGameMode() == GameMode::LimitedCustomer) showLimitedMode();
}

void CareerMapManager::showLimitedMode() {
    setLabelKey(title, limitedTitle);
    setLabelKey(subtitle, limitedSubtitle);
    for (kv::GameObject* g : world().sceneObjects()) {
        // Rows are looked up only under objects that carry CareerLevelSetup, so an object of the
        // same name elsewhere stays visible; an item without such a row is skipped.
        if (!g->getComponent<CareerLevelSetup>()) continue;
        for (const std::string& row : limitedHides)
            if (kv::GameObject* r = g->transform.find(row)) r->setActive(false);
    }
}

std::optional<ModeFlowTapScreen::TapAnswer> CareerMapManager::answerTap(kv::GameObject& hit) {
    if (hit.tag == "levelSelectionItem") {
        auto* item = hit.getComponent<CareerLevelSetup>();
        if (!item) return std::nullopt;
        // Cleared only once the item is known to have its setup, so a tagged object without one
        // leaves canTap as it was.
        canTap = false;
        item->writeCareerKeys();
        return TapAnswer{menuTap, kLevelDelay, "Game-c#"};
    }
    if (hit.name == "BackButton") return TapAnswer{menuTap, kBackDelay, "Menu-c#"};
    return std::nullopt;
}

// ---- the items

void CareerLevelSetup::bindFields(kv::FieldBinder<CareerLevelSetup>& b) {
    using C = CareerLevelSetup;
    b.field("levelID", &C::levelID)
        .field("levelPrize", &C::levelPrize)
        .field("careerGoalBallance", &C::careerGoalBallance)
        .field("careerAvailableTime", &C::careerAvailableTime)
        .field("canUseCandy", &C::canUseCandy)
        .field("availableProducts", &C::availableProducts)
        .field("label", &C::label);
}

// A locked item cannot be hit: its collider is off, it is half transparent and says so.
void CareerLevelSetup::start() {
    const bool isLocked = locked();
    // answerTap does not test locked() itself: the disabled collider is what keeps a locked level
    // from being opened.
    KitchenInput::setColliderEnabled(&gameObject(), !isLocked);
    KitchenInput::setMaterialColor(&gameObject(), isLocked ? kLockedColour : kOpenColour);
    if (isLocked)
        setLabelKey(label, {"career.locked"});
    else
        setLabelText(label, std::to_string(levelID));
}

// Keys of a longer product list written before stay as they were: "availableProducts" says how
// many of them count.
void CareerLevelSetup::writeCareerKeys() const {
    kv::Store::setInt(StoreKeys::careerLevelID, levelID);
    kv::Store::setInt(StoreKeys::careerPrize, levelPrize);
    kv::Store::setInt(StoreKeys::careerGoalBallance, careerGoalBallance);
    kv::Store::setInt(StoreKeys::careerAvailableTime, careerAvailableTime);
    // If a level with 5 products is followed by one with 3, indexes 0 to 2 are rewritten while 3
    // and 4 keep the old ids, so a reader must stop at this count.
    kv::Store::setInt(StoreKeys::availableProducts, static_cast<int>(availableProducts.size()));
    for (size_t i = 0; i < availableProducts.size(); ++i)
        kv::Store::setInt(StoreKeys::careerProduct(static_cast<int>(i)), availableProducts[i]);
    kv::Store::setInt(StoreKeys::canUseCandy, canUseCandy ? 1 : 0);
}
