// The career map ("LevelSelection-c#"): one item per career level (CareerLevelSetup), each with its
// goal, time, prize, the restaurant's products on offer and whether candy may be used. An item is
// open up to the player's career advance ("userLevelAdvance") + 1; a tap on an open item writes
// its settings to the career keys and opens the play scene "Game-c#", whose career win raises the
// advance. The map's BackButton leads back to the mode menu. The limited-customers mode plays the
// same items with no clock, with candy and with no prize, so the map then has a title and a line of
// its own and its items leave out their clock, their prize and "No candy".
#pragma once
#include <string>
#include <vector>

#include "menus/ModeFlowTaps.h"

class CareerMapManager : public ModeFlowTapScreen {
    KV_COMPONENT(CareerMapManager)
public:
    kv::SoundClip menuTap;
    kv::ObjectRef title, subtitle;              // text meshes at the top of the page
    kv::TextKey limitedTitle, limitedSubtitle;  // what they say in the limited-customers mode
    std::vector<std::string> limitedHides;      // the items' rows that mode has no use for, by name
    static kv::PerWorld<int> userLevelAdvance;  // "userLevelAdvance" as read when the map was made
    static constexpr const char* kScene = "LevelSelection-c#";

    static constexpr float kLevelDelay = 0.25f;  // from the tap on an item to the play scene
    static constexpr float kBackDelay = 1;

    static void bindFields(kv::FieldBinder<CareerMapManager>& b);

    void awake() override;
    void start() override;

protected:
    std::optional<TapAnswer> answerTap(kv::GameObject& hit) override;
    bool animationHoldsTaps() const override { return false; }

private:
    void showLimitedMode();
};

class CareerLevelSetup : public kv::Component {
    KV_COMPONENT(CareerLevelSetup)
public:
    int levelID = 0;
    int levelPrize = 150;
    int careerGoalBallance = 1500;
    int careerAvailableTime = 300;  // seconds
    bool canUseCandy = true;
    std::vector<int> availableProducts;  // product ids of the restaurant
    kv::ObjectRef label;                 // text mesh: the level number, or "Locked"

    static constexpr kv::Color kOpenColour{1, 1, 1, 1};
    static constexpr kv::Color kLockedColour{1, 1, 1, 0.5f};

    static void bindFields(kv::FieldBinder<CareerLevelSetup>& b);

    void start() override;
    bool locked() const { return CareerMapManager::userLevelAdvance < levelID - 1; }
    // The career keys the play scene is set up from.
    void writeCareerKeys() const;
};
