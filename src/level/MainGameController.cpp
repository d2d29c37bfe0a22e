#include "level/MainGameController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Globals.h"
#include "core/Labels.h"
#include "core/MenuSounds.h"
#include "core/LevelUnlocks.h"
#include "core/Refusal.h"
#include "core/Sound.h"
#include "core/TutorialHand.h"
#include "core/StoreKeys.h"
#include "core/ThemeDescription.h"
#include "customers/CustomerController.h"
#include "kitchen/IngredientsController.h"
#include "kitchen/KitchenInput.h"
#include "level/GameUIController.h"
#include "level/LevelHiddenObjects.h"
#include "level/StarHandler.h"
#include "tutorial/GameMsgController.h"
#include "tutorial/HelpHandController.h"
#include "tutorial/TargetController.h"

namespace {

void setActive(kv::ObjectRef r, bool active) {
    if (kv::GameObject* g = r.get()) g->setActive(active);
}

void hideByName(const char* name) {
    if (kv::GameObject* g = kv::find(name)) g->setActive(false);
}

template <class T>
T* componentOn(kv::ObjectRef r) {
    kv::GameObject* g = r.get();
    return g ? g->getComponent<T>() : nullptr;
}

void playButtonSound(kv::ObjectRef buttonSoundObject) {
    kv::GameObject* g = buttonSoundObject.get();
    if (!g) return;
    if (ButtonSounds* sounds = g->getComponent<ButtonSounds>()) sounds->PlayButtonSound();
}

}  // namespace

void MainGameController::bindFields(kv::FieldBinder<MainGameController>& b) {
    using M = MainGameController;
    b.field("targetCoin", &M::targetCoin)
        .field("availableLevelTime", &M::availableLevelTime)
        .field("maxCustomerAvailable", &M::maxCustomerAvailable)
        .field("customerGap", &M::customerGap)
        .field("customerTime", &M::customerTime)
        .field("twoWishesFromLevel", &M::twoWishesFromLevel)
        .field("customers", &M::customers)
        .field("availableSeatForCustomers", &M::availableSeatForCustomers)
        .field("seatPositions", &M::seatPositions)
        .field("additionalItems", &M::additionalItems)
        .field("moneyText", &M::moneyText)
        .field("missionText", &M::missionText)
        .field("timeText", &M::timeText)
        .field("customerCountText", &M::customerCountText)
        .field("levelNoText", &M::levelNoText)
        .field("TargetPopUp", &M::TargetPopUp)
        .field("gameWinPanel", &M::gameWinPanel)
        .field("gameLoosePanel", &M::gameLoosePanel)
        .field("pausePanel", &M::pausePanel)
        .field("helpHand", &M::helpHand)
        .field("gameWinParticle", &M::gameWinParticle)
        .field("wall", &M::wall)
        .field("gameCharacter", &M::gameCharacter)
        .field("Scorepanel", &M::Scorepanel)
        .field("vicocom", &M::vicocom)
        .field("pause", &M::pause)
        .field("addational", &M::addational)
        .field("Glass", &M::Glass)
        .field("Cup", &M::Cup)
        .field("winSfx", &M::winSfx)
        .field("refuseSfx", &M::refuseSfx)
        .field("loseSfx", &M::loseSfx)
        .field("currentLevel", &M::currentLevel)
        .field("availableTime", &M::availableTime)
        .field("delay", &M::delay)
        .field("maxCustomer", &M::maxCustomer)
        .field("customerCount", &M::customerCount)
        .field("deadCustomerCount", &M::deadCustomerCount)
        .field("nextCustomer", &M::nextCustomer)
        .field("canCreateNewCustomer", &M::canCreateNewCustomer)
        .field("startGamePlay", &M::startGamePlay)
        .field("isTutorial", &M::isTutorial)
        .field("tutorialStarted", &M::tutorialStarted)
        .field("heldSeconds", &M::heldSeconds)
        .field("tutorialString", &M::tutorialString)
        .field("gameMsg", &M::gameMsg)
        .field("seconds", &M::seconds)
        .field("minutes", &M::minutes)
        .field("remainingTime", &M::remainingTime)
        .field("freeSeatIndex", &M::freeSeatIndex)
        .field("serverPlates", &M::serverPlates);
    b.staticField("gameMode", &M::gameMode)
        .staticField("requiredBalance", &M::requiredBalance)
        .staticField("totalMoneyMade", &M::totalMoneyMade)
        .staticField("gameTime", &M::gameTime)
        .staticField("gameIsFinished", &M::gameIsFinished)
        .staticField("canUseCandy", &M::canUseCandy)
        .staticField("deliveryQueueItems", &M::deliveryQueueItems)
        .staticField("deliveryQueueItemsContent", &M::deliveryQueueItemsContent);
    b.method("OnPauseButtonClicked", &M::OnPauseButtonClicked)
        .method("OnClickedToStart", &M::OnClickedToStart)
        .method("StartTutorial", &M::StartTutorial)
        .method("IntroduceCharacter", &M::IntroduceCharacter);
}

KV_REGISTER_COMPONENT(MainGameController)

// ---- set-up, on creation

void MainGameController::awake() {
    chooseLevelAsTheMapWould();
    setActive(gameWinPanel, false);
    setActive(gameLoosePanel, false);
    showHud(true);
    if (kv::GameObject* g = kv::find("ButtonSoundObject")) buttonSoundObject = g->ref();

    CheckForTuTorial();

    // A tutorial shows one serving plate only, so the hand points at the one the player uses.
    serverPlates.clear();
    for (kv::GameObject* g : kv::findAllWithTag("serverPlate")) serverPlates.push_back(g->ref());
    const ThemeDescription& theme = ThemeDescription::current();
    if (isTutorial && theme.tutorialPlate >= 0) {
        for (int i = 0; i < static_cast<int>(serverPlates.size()); ++i)
            if (i != theme.tutorialPlate) hideByName((theme.platePrefix + std::to_string(i + 1)).c_str());
    }

    Init();
}

// A play scene opened without the level map before it (the first start, a script, --scene) finds
// nothing chosen yet. It plays the theme's first level, with that level's tutorial and hidden
// objects (chosen before the tutorial is decided), rather than an empty one that ends at once; it
// builds the theme's product table, or its customers would come with no wishes (an already built
// table is left as it is). However the level was opened, it takes the unlock counter and the bought
// patience from the store, so that a win raises what the store holds rather than a counter that
// starts at 0, and every customer gets the patience the player paid for even when the main menu
// (which also reads it) was never passed.
void MainGameController::chooseLevelAsTheMapWould() {
    if (Globals::currentLavel < 1) Globals::currentLavel = 1;
    if (ThemeProductList* products = Globals::productList(Globals::currentTheme); products && products->empty())
        Globals::buildProductList(Globals::currentTheme);
    Globals::_maxUnlockedLevel = std::max(1, kv::Store::getInt(StoreKeys::UnlockLevel, 1));
    Globals::customerPatience = kv::Store::getFloat(StoreKeys::customerPatience, 0);
}

void MainGameController::CheckForTuTorial() {
    auto* hand = componentOn<HelpHandController>(helpHand);
    if (hand) hand->setSpriteShown(false);

    hideKitchenObjectsForLevel();

    const TutorialRow* row = ThemeDescription::current().tutorialRowFor(Globals::currentLavel);
    if (row && !kv::Store::hasKey(row->key)) {
        isTutorial = true;
        tutorialString = row->key;
        gameMsgKey_ = {row->message};
        gameMsg = kv::text(gameMsgKey_);
        if (row->setUp && hand) (hand->*row->setUp)();
        for (const char* name : row->hideObjects) hideByName(name);
    }
    HelpHandController::isThisTutorial = isTutorial;
}

void MainGameController::hideKitchenObjectsForLevel() { LevelHiddenObjects::hideForLevel(Globals::currentLavel); }

void MainGameController::Init() {
    kv::Time::setTargetFrameRate(static_cast<int>(kFrameRate));  // customer patience counts against it
    nextCustomer = customers.empty() ? 0 : kv::Random::range(0, static_cast<int>(customers.size()));
    kv::resetStatics(staticClassInfo());  // the level statics: no level inherits the last one's
    seconds = minutes = 0;
    // What the level changes in the store (each customer's coins, a tutorial flag) goes to the file
    // with its results, in one commit at its end.
    kv::Store::hold();

    currentLevel = Globals::currentLavel;
    const int i = levelIndex();
    const bool levelListed = i >= 0 && i < static_cast<int>(targetCoin.size()) &&
                             i < static_cast<int>(customerGap.size()) &&
                             i < static_cast<int>(maxCustomerAvailable.size()) &&
                             i < static_cast<int>(availableLevelTime.size());
    if (!levelListed) {
        std::fprintf(stderr,
                     "MainGameController: no level lists for level %d; no customers will come and the level "
                     "never ends\n",
                     currentLevel);
        maxCustomer = -1;
        return;
    }
    delay = customerGap[i];
    canCreateNewCustomer = false;
    maxCustomer = maxCustomerAvailable[i] - 1;

    setActive(TargetPopUp, true);
    if (auto* target = componentOn<TargetController>(TargetPopUp)) target->AnimateInto(kv::formatNumber(targetCoin[i]));

    for (size_t s = 0; s < availableSeatForCustomers.size(); ++s) availableSeatForCustomers[s] = true;

    // Bought kitchen extras stay off in a tutorial: a ready piece from one put on the tutorial's
    // plate would skip the hand past its steps and leave every dispenser switched off.
    for (size_t n = 0; n < additionalItems.size(); ++n)
        setActive(additionalItems[n],
                  !isTutorial && kv::Store::getInt(StoreKeys::shopItem(static_cast<int>(n) + 1)) == 1);

    // A stored mode that is none of the three (a foreign text, a value of another type) reads as a
    // missing key: set up as none of them, the level would bring one customer and never end.
    gameMode = storedGameMode();
    if (gameMode == GameMode::Career) {
        requiredBalance = targetCoin[i];
        availableTime = availableLevelTime[i];
        canUseCandy = kv::Store::getInt(StoreKeys::canUseCandy) == 1;
    } else {
        requiredBalance = targetCoin[i];
        // Free play's clock counts up; its wins are rated against the same time as career wins.
        availableTime = availableLevelTime[i];
        gameTime = 0;
        canUseCandy = true;
    }
    // Every mode counts its customers down as they come, free play too: the HUD shows the count
    // from the start rather than an empty pill until the first one walks in.
    setCustomerLabel(maxCustomer - customerCount + 1);
}

// ---- the intro

void MainGameController::start() { startRoutine(introThenPlay()); }

kv::Routine MainGameController::introThenPlay() {
    setActive(gameCharacter, false);
    if (!ThemeDescription::current().levelLabelShowsGlobalNumber)
        setLabelText(levelNoText, std::to_string(currentLevel));
    else if (currentLevel >= 1 && currentLevel <= Globals::kLevelsPerTheme)
        setLabelText(levelNoText, std::to_string(Globals::globalLevelNumber(Globals::currentTheme, currentLevel)));

    co_await kv::WaitForSeconds{kIntroSeconds};

    startGamePlay = true;
    if (!isTutorial) setActive(wall, false);  // a tutorial keeps the wall until the player starts it
    // A station's first-time hint is shown before the first customer comes, and the clock stands
    // still while it is: the player learns the station with nobody waiting, and a slow first try
    // costs neither patience nor stars.
    while (TutorialHand::hintHoldsLevel) {
        heldSeconds += kv::Time::deltaTime();
        co_await kv::NextFrame{};
    }
    canCreateNewCustomer = true;
}

// ---- every frame

// Whatever was carried goes with the level: a scene change in the middle of a drag (the back key,
// a button under another finger) must not leave the next scene's kitchen locked.
void MainGameController::onDestroy() { KitchenInput::dropFromHand(); }

void MainGameController::update() {
    if (!gameIsFinished) {
        manageClock();
        manageGuiTexts();
        startRoutine(checkGameWinState());
    }

    if (kv::Input::touchCount() == 0 && !kv::Input::mouseButton()) IngredientsController::itemIsInHand = false;

    if (canCreateNewCustomer && !gameIsFinished && maxCustomer >= customerCount && monitorAvailableSeats())
        createCustomer(freeSeatIndex[kv::Random::range(0, static_cast<int>(freeSeatIndex.size()))]);
}

bool MainGameController::monitorAvailableSeats() {
    freeSeatIndex.clear();
    for (size_t s = 0; s < availableSeatForCustomers.size(); ++s)
        if (availableSeatForCustomers[s]) freeSeatIndex.push_back(static_cast<int>(s));
    return !freeSeatIndex.empty();
}

void MainGameController::createCustomer(int _seatIndex) {
    if (customers.empty()) return;
    canCreateNewCustomer = false;
    startRoutine(reactiveCustomerCreation());

    kv::ObjectRef customerTemplate = customers[nextCustomer % customers.size()];
    availableSeatForCustomers[_seatIndex] = false;

    kv::ObjectRef clone = kv::instantiate(customerTemplate, kCustomerSpawn, kCustomerTurn);
    if (auto* customer = componentOn<CustomerController>(clone)) {
        // A tutorial customer always takes seat 1, where the hand's points are laid out; the seat
        // drawn for it stays marked taken.
        const int seat = isTutorial ? 1 : _seatIndex;
        customer->mySeat = seat;
        if (seat < static_cast<int>(seatPositions.size())) customer->destination = seatPositions[seat];
    }

    setCustomerLabel(maxCustomer - customerCount);
    ++customerCount;
    ++nextCustomer;
}

kv::Routine MainGameController::reactiveCustomerCreation() {
    co_await kv::WaitForSeconds{static_cast<float>(delay)};
    if (gameMode == GameMode::Career || gameMode == GameMode::FreePlay)
        canCreateNewCustomer = true;
    else if (gameMode == GameMode::LimitedCustomer && customerCount <= maxCustomer)
        canCreateNewCustomer = true;
}

void MainGameController::manageClock() {
    if (gameIsFinished) return;
    const float t = kv::Time::timeSinceLevelLoad() - heldSeconds;  // the intro counts, a hint does not
    int shown;
    if (gameMode == GameMode::FreePlay) {
        gameTime = static_cast<int>(t);
        shown = static_cast<int>(std::ceil(t));
    } else if (gameMode == GameMode::Career && !HelpHandController::isThisTutorial) {
        const float left = static_cast<float>(availableTime) - t;
        gameTime = static_cast<int>(left);
        shown = static_cast<int>(std::ceil(left));
    } else if (gameMode == GameMode::Career) {
        // A career tutorial's clock stands still; it shows the level's whole time, since
        // "00 : 00" would read as time up.
        shown = availableTime;
    } else {
        return;
    }
    if (shown < 0) return;  // time is up: the label keeps showing 00 : 00
    if (!clockShown_.changed(shown, world().textLanguage)) return;
    seconds = shown % 60;
    minutes = shown / 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02d : %02d", minutes, seconds);
    remainingTime = text;
    setLabelText(timeText, remainingTime);
}

void MainGameController::manageGuiTexts() {
    const std::string& language = world().textLanguage;
    if (moneyShown_.changed(totalMoneyMade, language)) setLabelText(moneyText, kv::formatNumber(totalMoneyMade));
    if (targetShown_.changed(requiredBalance, language)) setLabelText(missionText, kv::formatNumber(requiredBalance));
}

// ---- the end of the level

kv::Routine MainGameController::checkGameWinState() {
    // A level without lists brings nobody (maxCustomer -1): with nobody to walk out it never ends,
    // rather than counting as won in its first frame and unlocking the next level.
    if (gameIsFinished || maxCustomer < 0 || deadCustomerCount <= maxCustomer) co_return;
    gameIsFinished = true;
    if (totalMoneyMade < requiredBalance) {
        setActive(gameLoosePanel, true);
        showHud(false);
        if (auto* panel = componentOn<GameUIController>(gameLoosePanel)) panel->SetText(totalMoneyMade, false);
        playSfx(loseSfx);
        kv::Store::commit();
        co_return;
    }
    if (ThemeDescription::current().opensMapLevels) saveCareerProgress();
    SaveLevelScore();
    setActive(gameWinPanel, true);
    showHud(false);
    if (kv::GameObject* effect = gameWinParticle.get()) kv::World::current().instantiate(effect->ref());
    if (auto* panel = componentOn<GameUIController>(gameWinPanel)) panel->SetText(totalMoneyMade, true);
    const int stars = SaveStar();
    kv::Store::commit();
    if (kv::GameObject* panel = gameWinPanel.get()) {
        kv::GameObject* starRow = panel->transform.child(2);
        if (StarHandler* handler = starRow ? starRow->getComponent<StarHandler>() : nullptr)
            handler->SetStarHere(stars);
    }
    playSfx(winSfx);
}

int MainGameController::SaveStar() {
    // Rated by the time left: the career clock counts it down, free play's counts the time used.
    const int left = gameMode == GameMode::FreePlay ? availableTime - gameTime : gameTime.get();
    int stars;
    if (HelpHandController::isThisTutorial)
        stars = 3;
    else if (!(left > availableTime / 4))
        stars = 1;
    else
        stars = left > availableTime / 2 ? 3 : 2;
    const std::string key = StoreKeys::star(Globals::currentTheme, currentLevel);
    if (kv::Store::getInt(key, 0) < stars) kv::Store::setInt(key, stars);
    return stars;
}

void MainGameController::SaveLevelScore() {
    const std::string key = StoreKeys::levelScore(Globals::currentTheme, currentLevel);
    if (kv::Store::getFloat(key, 0) < totalMoneyMade) kv::Store::setFloat(key, totalMoneyMade);
}

void MainGameController::saveCareerProgress() {
    Globals::_maxUnlockedLevel = LevelUnlocks::recordWin(Globals::currentTheme, currentLevel);
}

// ---- pause and the tutorial presenter

void MainGameController::OnPauseButtonClicked() {
    if (gameIsFinished) return;
    if (!startGamePlay) {
        // The introduction cannot be paused: the button says no.
        if (kv::GameObject* button = kv::find("PauseButton")) Refusal::show(*button, gameObject(), refuseSfx);
        return;
    }
    playButtonSound(buttonSoundObject);
    setActive(pausePanel, true);
    kv::Time::setTimeScale(kPausedTimeScale);  // not 0: the pause panel's tweens still run
    showHud(false);
}

void MainGameController::IntroduceCharacter() {
    // Every customer who sits down in a tutorial calls the presenter; once the player has started
    // the tutorial it stays away, or it would cover the kitchen again in the middle of a step.
    if (tutorialStarted) return;
    setActive(gameCharacter, true);
    if (auto* presenter = componentOn<GameMsgController>(gameCharacter)) {
        if (gameMsgKey_.empty())
            presenter->SetMsg(gameMsg);
        else
            presenter->SetMsg(gameMsgKey_);
    }
}

// ---- what a customer asks

float MainGameController::customerPatienceOfLevel(float otherwise) const {
    const int i = Globals::currentLavel - 1;
    return i >= 0 && i < static_cast<int>(customerTime.size()) ? customerTime[i] : otherwise;
}

void MainGameController::customerSeated() {
    if (isTutorial) IntroduceCharacter();
}

void MainGameController::seatFreed(int seat) {
    if (seat >= 0 && seat < static_cast<int>(availableSeatForCustomers.size())) availableSeatForCustomers[seat] = true;
}

void MainGameController::customerSettled() {
    setActive(gameCharacter, false);
    if (!isTutorial) return;
    if (kv::GameObject* hand = kv::find("HelpHand")) hand->setActive(false);
    if (!tutorialString.empty()) kv::Store::setInt(tutorialString, 1);
}

void MainGameController::OnClickedToStart() {
    setActive(gameCharacter, false);
    StartTutorial();
}

void MainGameController::StartTutorial() {
    tutorialStarted = true;
    setActive(wall, false);
    const TutorialRow* row = ThemeDescription::current().tutorialRowFor(currentLevel);
    auto* hand = componentOn<HelpHandController>(helpHand);
    if (!row || !row->itemName || !hand) return;
    hand->setSpriteShown(true);
    hand->itemName = row->itemName;
    (hand->*row->handRoutine)();
}

void MainGameController::playSfx(const kv::SoundClip& _sfx) { playCue(gameObject(), _sfx); }

void MainGameController::showHud(bool shown) {
    for (kv::ObjectRef r : {Scorepanel, vicocom, pause, addational, Glass, Cup}) setActive(r, shown);
}

void MainGameController::setCustomerLabel(int value) { setLabelText(customerCountText, std::to_string(value)); }
