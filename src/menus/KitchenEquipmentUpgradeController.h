// The kitchen equipment screen ("KitchenEquipmentUpgrade"): a list of item bars, each item
// upgradable three times for a coin and a gem price per step. A bar shows the item's level as
// three circles and a tick when complete; tapping a bar shows it in the details panel, whose
// Upgrade button buys the next step or pops up why it cannot ("Not Enough Coin", "Not Enough
// Gems"). The levels are stored as "Item_<id>_progress"; in play each level of an item makes one
// kind of station work faster (kitchen/EquipmentEffects.h), which the panel states in words.
#pragma once
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

class ItemBarController : public kv::Component {
    KV_COMPONENT(ItemBarController)
public:
    static constexpr int kMaxProgress = 3;
    int itemId = 0;
    int progress = 0;  // the start level on a fresh store, then the stored one
    std::vector<kv::ObjectRef> CircleList;
    kv::ObjectRef tick;
    std::vector<float> UpgradableCoint, UpgradableGems;  // price of the step from level k at entry k
    kv::ObjectRef ClickedBG;
    kv::CompRef<kv::UILabel> nameLabel;
    kv::CompRef<kv::UISprite> picture;  // the item at its level
    kv::ObjectRef detailsPanel;  // the object "DetailsPanel"
    static void bindFields(kv::FieldBinder<ItemBarController>& b);

    void awake() override;
    void start() override { SetInitials(); }
    void SetInitials();
    void SetDetailsPanel();
    void OnSelectItem(int spriteId);  // 1: this bar is the selected one
    bool selected() const;
    std::string pictureName() const;
};

class EquipmenDetailsController : public kv::Component {
    KV_COMPONENT(EquipmenDetailsController)
public:
    kv::CompRef<kv::UILabel> itemName;
    kv::CompRef<kv::UILabel> effectLabel;  // what the item does in play, and at its next level
    kv::CompRef<kv::UISprite> itemImage;
    kv::CompRef<kv::UILabel> coinAmount, gemsAmount;
    int itemId = 0;
    kv::ObjectRef UpgradeButton, CoinPanel, GemsPanel;
    kv::ObjectRef completeNote;  // said in the button's place once the item is complete
    kv::ObjectRef nextStep;      // the caption of the next level's price, gone with the price
    kv::ObjectRef massegePopUp;
    kv::CompRef<kv::UILabel> PopUpMassege;
    kv::SoundClip upgradeSound;
    static void bindFields(kv::FieldBinder<EquipmenDetailsController>& b);

    void start() override;
    // `name`: the string table key of the item's name.
    void RefreshPanel(int id, const std::string& name, const std::string& image, float coin, float gems,
                      ItemBarController& item);
    void GoRefreshPanel();
    void OnUpgradeClicked();
    void OnPurchaseClosed();
    void DoUpgradeHere();

private:
    float coinAmountValue_ = 0, gemsAmountValue_ = 0;
    std::string imageName_, itemNameString_;  // the picture, the key of the name
    kv::LocalText effect_;                   // what it does in play
    kv::CompRef<ItemBarController> currentItem_;
};

class KitchenEquipmentUpgradeController : public kv::Component {
    KV_COMPONENT(KitchenEquipmentUpgradeController)
public:
    std::vector<kv::ObjectRef> itemList;  // entry i is the bar of item i
    kv::CompRef<kv::UILabel> coinLabel, gemsLabel;
    static void bindFields(kv::FieldBinder<KitchenEquipmentUpgradeController>& b);

    void start() override;
    void update() override;
    void RefreshList(int id);
    void OnClick();  // bound to every bar
    void OnPlayClicked();
    void OnKitchenInteriorClicked();
    void OnBackClicked();  // to the upgrade page

private:
    void select(ItemBarController& bar);
};
