/*
 * Runs the equipment screen from the stored levels to the purchase. Each item bar reads its level
 * in awake, and the screen's start then highlights the first bar and has it fill the details
 * panel. The panel keeps the prices it was given and a reference to that bar, so a tap on Upgrade
 * pays for exactly what is displayed and then raises that bar's level. The bar redraws itself and,
 * being the highlighted one, fills the panel again with its next step. The highlight object's
 * active state is the only record of which bar is selected.
 */
#include "menus/KitchenEquipmentUpgradeController.h"

#include <algorithm>

#include "core/Globals.h"
#include "core/Labels.h"
#include "core/Refusal.h"
#include "core/Sound.h"
#include "core/StoreKeys.h"
#include "kitchen/EquipmentEffects.h"
#include "level/MenuLinks.h"
#include "menus/Wallet.h"

namespace {
// The item names by item id; the picture of an item at level k is the sprite name + "_" + (k + 1).
const std::vector<std::string> kItemNames = {"Bread", "Chicken", "Rice",  "Biryani", "Beer",
                                             "Bhujia", "Chatni", "Litti", "Bread",   "Bread"};

// An id outside the list gives an empty name instead of reading past the end; itemTextOf turns
// that into an empty key.
std::string itemNameOf(int id) {
    return id >= 0 && static_cast<size_t>(id) < kItemNames.size() ? kItemNames[static_cast<size_t>(id)] : "";
}

// What a player reads as the item's name: the string table's text of the same food.
kv::TextKey itemTextOf(int id) {
    const std::string name = itemNameOf(id);
    // The first entry of the same name decides the key, so foods listed twice share one text: ids
    // 0, 8 and 9 are all "Bread" and all give "equipment.item1", while id 1 gives
    // "equipment.item2".
    for (size_t i = 0; i < kItemNames.size(); ++i)
        if (!name.empty() && kItemNames[i] == name) return {"equipment.item" + std::to_string(i + 1)};
    return {};
}

// A reference that resolves to no object is skipped, so a scene may leave out optional parts such
// as the tick or a caption.
void show(kv::ObjectRef o, bool on) {
    if (kv::GameObject* g = o.get()) g->setActive(on);
}
}  // namespace

// ---- one item bar

void ItemBarController::bindFields(kv::FieldBinder<ItemBarController>& b) {
    using C = ItemBarController;
    b.field("itemId", &C::itemId)
        .field("progress", &C::progress)
        .field("CircleList", &C::CircleList)
        .field("tick", &C::tick)
        .field("UpgradableCoint", &C::UpgradableCoint)
        .field("UpgradableGems", &C::UpgradableGems)
        .field("ClickedBG", &C::ClickedBG)
        .field("nameLabel", &C::nameLabel)
        .field("picture", &C::picture)
        .field("detailsPanel", &C::detailsPanel);
    b.method("SetInitials", &C::SetInitials).method("SetDetailsPanel", &C::SetDetailsPanel);
}

// The level is read here, before any start, so the screen can show a bar whatever order the
// components start in. A level outside 0 to 3 (a damaged store) reads as the nearest one.
void ItemBarController::awake() {
    // Every bar starts unhighlighted; the screen's start picks the selected one afterwards.
    show(ClickedBG, false);
    if (kv::GameObject* panel = kv::find("DetailsPanel")) detailsPanel = panel->ref();
    const std::string key = StoreKeys::itemProgress(itemId);
    // -1 stands for "nothing stored yet", as 0 is a real level. In that case the progress set in
    // the scene is written as the first record. Otherwise the stored level wins: a stored 2 gives
    // 2, and a stored 7 gives 3 in memory while the store keeps its 7.
    const int stored = kv::Store::getInt(key, -1);
    if (stored == -1)
        kv::Store::setInt(key, progress);
    else
        progress = std::clamp(stored, 0, kMaxProgress);
}

// Redraws the bar from progress alone, so it must be called again whenever progress changes. At
// level 2 circles 0 and 1 are on, any later ones are off and the tick is hidden; at level 3 the
// tick appears.
void ItemBarController::SetInitials() {
    show(tick, progress >= kMaxProgress);
    for (size_t i = 0; i < CircleList.size(); ++i) show(CircleList[i], static_cast<int>(i) < progress);
    setLabelKey(nameLabel.get(), itemTextOf(itemId));
    if (auto* s = picture.get()) s->sprite = pictureName();
    // Only the selected bar fills the details panel, so the panel always shows the highlighted bar.
    if (selected()) SetDetailsPanel();
}

// Levels count from 0 but pictures from 1: item 2 at level 0 uses "Rice_1", and complete at level
// 3 uses "Rice_4".
std::string ItemBarController::pictureName() const { return itemNameOf(itemId) + "_" + std::to_string(progress + 1); }

// A complete item shows the prices of its last step, with the button and prices hidden and the
// note that it is complete in the button's place.
void ItemBarController::SetDetailsPanel() {
    kv::GameObject* panel = detailsPanel.get();
    auto* details = panel ? panel->getComponent<EquipmenDetailsController>() : nullptr;
    if (!details) return;
    // Entry k is the price of going from level k to k + 1, so level 1 reads entry 1. A complete
    // item has no entry 3 and reads entry 2 again.
    const auto index = static_cast<size_t>(progress < kMaxProgress ? progress : kMaxProgress - 1);
    const float coin = index < UpgradableCoint.size() ? UpgradableCoint[index] : 0;
    const float gems = index < UpgradableGems.size() ? UpgradableGems[index] : 0;
    details->RefreshPanel(itemId, itemTextOf(itemId).name, pictureName(), coin, gems, *this);
}

// Changes the highlight only; filling the panel is left to select, which calls this through
// RefreshList for each bar.
void ItemBarController::OnSelectItem(int spriteId) { show(ClickedBG, spriteId == 1); }

// Without a highlight object a bar never counts as selected, so SetInitials leaves the panel
// alone.
bool ItemBarController::selected() const {
    kv::GameObject* bg = ClickedBG.get();
    return bg && bg->activeSelf();
}

// ---- the details panel

void EquipmenDetailsController::bindFields(kv::FieldBinder<EquipmenDetailsController>& b) {
    using C = EquipmenDetailsController;
    b.field("itemName", &C::itemName)
        .field("effectLabel", &C::effectLabel)
        .field("itemImage", &C::itemImage)
        .field("coinAmount", &C::coinAmount)
        .field("gemsAmount", &C::gemsAmount)
        .field("itemId", &C::itemId)
        .field("UpgradeButton", &C::UpgradeButton)
        .field("CoinPanel", &C::CoinPanel)
        .field("GemsPanel", &C::GemsPanel)
        .field("completeNote", &C::completeNote)
        .field("nextStep", &C::nextStep)
        .field("massegePopUp", &C::massegePopUp)
        .field("PopUpMassege", &C::PopUpMassege)
        .field("upgradeSound", &C::upgradeSound);
    b.method("GoRefreshPanel", &C::GoRefreshPanel)
        .method("OnUpgradeClicked", &C::OnUpgradeClicked)
        .method("OnPurchaseClosed", &C::OnPurchaseClosed)
        .method("DoUpgradeHere", &C::DoUpgradeHere);
}

void EquipmenDetailsController::start() { show(massegePopUp, false); }

// Takes over everything the panel needs until the next refresh. The prices kept here are both the
// ones drawn and the ones OnUpgradeClicked spends, so they must be set together with the item they
// belong to.
void EquipmenDetailsController::RefreshPanel(int id, const std::string& name, const std::string& image, float coin,
                                             float gems, ItemBarController& item) {
    itemId = id;
    itemNameString_ = name;
    imageName_ = image;
    const EquipmentEffects* effects = EquipmentEffects::inScene();
    // A scene without an EquipmentEffects gets an empty description; the rest of the panel is
    // still filled.
    effect_ = effects ? effects->describe(id, item.progress, ItemBarController::kMaxProgress) : kv::LocalText{};
    coinAmountValue_ = coin;
    gemsAmountValue_ = gems;
    currentItem_ = kv::CompRef<ItemBarController>(item.objectRef());
    // The button, both prices and their caption go together, and the note takes the opposite
    // state, so the panel offers either a step or the note, not both.
    const bool upgradable = item.progress < ItemBarController::kMaxProgress;
    show(UpgradeButton, upgradable);
    show(CoinPanel, upgradable);
    show(GemsPanel, upgradable);
    show(nextStep, upgradable);
    show(completeNote, !upgradable);
    GoRefreshPanel();
}

// Draws only from the values kept by RefreshPanel and works out nothing anew, so it can be
// repeated without changing the selection or the prices.
void EquipmenDetailsController::GoRefreshPanel() {
    if (auto* s = itemImage.get()) s->sprite = imageName_;
    setLabelKey(itemName.get(), kv::TextKey{itemNameString_});
    setLabelKey(effectLabel.get(), effect_);
    if (auto* l = coinAmount.get()) l->text = kv::formatNumber(coinAmountValue_);
    if (auto* l = gemsAmount.get()) l->text = kv::formatNumber(gemsAmountValue_);
}

// Paid from the stored balances at the tap (Wallet): never below zero, whatever came before.
void EquipmenDetailsController::OnUpgradeClicked() {
    MenuLinks::playButtonSound();
    ItemBarController* item = currentItem_.get();
    // Checked before the payment, so that a complete item, or a panel not yet tied to a bar, costs
    // nothing.
    if (!item || item->progress >= ItemBarController::kMaxProgress) return;
    kv::TextKey why;
    // On refusal spend supplies the reason, which goes into the pop-up, and the return keeps the
    // level as it was.
    if (!Wallet::spend(coinAmountValue_, gemsAmountValue_, why)) {
        if (kv::GameObject* button = kv::UIButton::current()) Refusal::showInMenu(*button);
        show(massegePopUp, true);
        setLabelKey(PopUpMassege.get(), why);
        return;
    }
    DoUpgradeHere();
}

// The step is paid for: the item goes up a level, on screen and in the store.
void EquipmenDetailsController::DoUpgradeHere() {
    ItemBarController* item = currentItem_.get();
    if (!item) return;
    ++item->progress;
    item->SetInitials();
    kv::Store::setInt(StoreKeys::itemProgress(item->itemId), item->progress);
    playCue(gameObject(), upgradeSound);
}

void EquipmenDetailsController::OnPurchaseClosed() {
    MenuLinks::playButtonSound();
    show(massegePopUp, false);
}

// ---- the screen

void KitchenEquipmentUpgradeController::bindFields(kv::FieldBinder<KitchenEquipmentUpgradeController>& b) {
    using C = KitchenEquipmentUpgradeController;
    b.field("itemList", &C::itemList).field("coinLabel", &C::coinLabel).field("gemsLabel", &C::gemsLabel);
    b.method("OnClick", &C::OnClick)
        .method("OnPlayClicked", &C::OnPlayClicked)
        .method("OnKitchenInteriorClicked", &C::OnKitchenInteriorClicked)
        .method("OnBackClicked", &C::OnBackClicked);
}

void KitchenEquipmentUpgradeController::start() {
    Wallet::syncGlobals();
    // front() on an empty list would be undefined, hence the early return.
    if (itemList.empty()) return;
    if (kv::GameObject* first = itemList.front().get())
        if (auto* bar = first->getComponent<ItemBarController>()) select(*bar);
}

// The balances are copied to the labels on each update, so the purchase code above has no labels
// to refresh.
void KitchenEquipmentUpgradeController::update() {
    if (auto* l = coinLabel.get()) l->text = kv::formatNumber(Globals::_totalGameCoin);
    if (auto* l = gemsLabel.get()) l->text = kv::formatNumber(Globals::_totalGameGems);
}

// Compares list positions, while select passes an itemId. The two agree only while entry i holds
// the bar of item i; a bar out of place would highlight another one.
void KitchenEquipmentUpgradeController::RefreshList(int id) {
    for (size_t i = 0; i < itemList.size(); ++i)
        if (kv::GameObject* g = itemList[i].get())
            if (auto* bar = g->getComponent<ItemBarController>()) bar->OnSelectItem(static_cast<int>(i) == id ? 1 : 0);
}

void KitchenEquipmentUpgradeController::select(ItemBarController& bar) {
    RefreshList(bar.itemId);
    bar.SetDetailsPanel();
}

// One handler serves all bars: the tapped button's own object carries the bar, so no id has to be
// passed. A call with no current button does nothing.
void KitchenEquipmentUpgradeController::OnClick() {
    kv::GameObject* button = kv::UIButton::current();
    ItemBarController* bar = button ? button->getComponent<ItemBarController>() : nullptr;
    if (!bar) return;
    MenuLinks::playButtonSound();
    select(*bar);
}

void KitchenEquipmentUpgradeController::OnPlayClicked() { kv::Scenes::load("LevelScene"); }

void KitchenEquipmentUpgradeController::OnKitchenInteriorClicked() { kv::Scenes::load("KitchenInteriorUpgrade"); }

void KitchenEquipmentUpgradeController::OnBackClicked() {
    MenuLinks::playButtonSound();
    kv::Scenes::load("UpgradeScene");
}

KV_REGISTER_COMPONENT(ItemBarController)
KV_REGISTER_COMPONENT(EquipmenDetailsController)
KV_REGISTER_COMPONENT(KitchenEquipmentUpgradeController)
