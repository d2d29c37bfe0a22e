// The level driver: one per play scene, on the object named and tagged "GameController".
// It prepares the kitchen for the level (hiding what the level does not use yet), decides whether
// the level is a first-time tutorial, runs the clock, brings customers in one by one onto free
// seats at the level's gap, keeps the statics kitchens and customers share during a level, and
// decides the end: loss, or win with stars, best score and unlock progress.
#pragma once
#include <string>
#include <vector>

#include "core/BoolListCodec.h"
#include "core/Labels.h"
#include "core/LevelSession.h"
#include "platform/engine.h"

class MainGameController : public kv::Component, public LevelSession {
    KV_COMPONENT(MainGameController)
public:
    // ---- level lists, one entry per level of the theme (index level - 1), scene values
    std::vector<float> targetCoin;
    std::vector<int> availableLevelTime;    // seconds allowed in career mode
    std::vector<int> maxCustomerAvailable;  // customers that come
    std::vector<int> customerGap;           // seconds between one customer and the next
    std::vector<float> customerTime;        // base patience of each customer
    // From this level on a customer wishes for one or two products (before it, one): a kitchen
    // whose orders are quick to hand over asks for more from its middle levels (scene value).
    int twoWishesFromLevel = 20;

    // ---- scene references
    std::vector<kv::ObjectRef> customers;        // customer templates
    std::vector<bool> availableSeatForCustomers; // true while the seat is free
    std::vector<kv::Vec3> seatPositions;
    std::vector<kv::ObjectRef> additionalItems;  // shop items; entry i belongs to shop item i + 1
    kv::ObjectRef moneyText, missionText, timeText, customerCountText, levelNoText;
    kv::ObjectRef TargetPopUp, gameWinPanel, gameLoosePanel, pausePanel, helpHand, gameWinParticle, wall,
        gameCharacter;
    // The six HUD objects: shown while playing, hidden while paused and after the end.
    kv::ObjectRef Scorepanel, vicocom, pause, addational, Glass, Cup;
    kv::SoundClip winSfx, loseSfx;
    kv::SoundClip refuseSfx;  // the pause button pressed while the level is being introduced

    // ---- this level
    int currentLevel = 1;
    int availableTime = 0;
    int delay = 0;
    int maxCustomer = 10;  // customers of the level minus one
    int customerCount = 0;
    int deadCustomerCount = 0;
    int nextCustomer = 0;
    bool canCreateNewCustomer = false;
    bool startGamePlay = false;
    bool isTutorial = false;
    bool tutorialStarted = false;  // the presenter's start button was pressed: it does not come back
    float heldSeconds = 0;         // time a first-time hint held the level after the intro: off the clock
    std::string tutorialString;  // store key written when the tutorial's order is served
    std::string gameMsg;         // the presenter's message in a tutorial
    int seconds = 0, minutes = 0;
    std::string remainingTime;
    std::vector<int> freeSeatIndex;
    std::vector<kv::ObjectRef> serverPlates;
    kv::ObjectRef buttonSoundObject;

    static constexpr float kFrameRate = 50;
    static constexpr float kIntroSeconds = 5;
    static constexpr float kPausedTimeScale = 0.0000001f;

    static void bindFields(kv::FieldBinder<MainGameController>& b);

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void CheckForTuTorial();
    void Init();
    bool monitorAvailableSeats();
    void createCustomer(int _seatIndex);
    kv::Routine reactiveCustomerCreation();
    void manageClock();
    void manageGuiTexts();
    kv::Routine checkGameWinState();
    int SaveStar();
    void SaveLevelScore();
    void saveCareerProgress();
    void OnPauseButtonClicked();
    void IntroduceCharacter();
    void OnClickedToStart();
    void StartTutorial();
    void playSfx(const kv::SoundClip& _sfx);

    // ---- what a customer asks (LevelSession)
    float customerPatienceOfLevel(float otherwise) const override;
    int firstLevelOfTwoWishes() const override { return twoWishesFromLevel; }
    bool isTutorialLevel() const override { return isTutorial; }
    void customerSeated() override;
    void customerGone() override { ++deadCustomerCount; }
    void seatFreed(int seat) override;
    void customerSettled() override;
    kv::GameObject* moneyBox() const override { return Scorepanel.get(); }

    // Where a new customer appears, and how it is turned (it walks in from the left).
    static constexpr kv::Vec3 kCustomerSpawn{-11, 2, 0.1f};
    static constexpr kv::Vec3 kCustomerTurn{0, 180, 0};

private:
    void chooseLevelAsTheMapWould();
    kv::Routine introThenPlay();
    void hideKitchenObjectsForLevel();
    void showHud(bool shown);
    void setCustomerLabel(int value);
    int levelIndex() const { return currentLevel - 1; }

    kv::TextKey gameMsgKey_;  // gameMsg's key, so the presenter's bubble follows the language
    ShownValue clockShown_, moneyShown_, targetShown_;  // what the HUD's labels were last set to
};
