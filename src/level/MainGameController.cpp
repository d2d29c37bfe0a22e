#include "level/MainGameController.h"

#include <cmath>
#include <cstdio>

#include "core/Globals.h"
#include "core/Labels.h"
#include "core/Sound.h"
#include "core/StoreKeys.h"
#include "customers/CustomerController.h"
#include "kitchen/IngredientsController.h"
#include "level/GameUIController.h"
#include "level/StarHandler.h"
#include "tutorial/GameMsgController.h"
#include "tutorial/HelpHandController.h"
#include "tutorial/TargetController.h"

std::string MainGameController::gameMode;
float MainGameController::requiredBalance = 0;
float MainGameController::totalMoneyMade = 0;
int MainGameController::gameTime = 0;
bool MainGameController::gameIsFinished = false;
bool MainGameController::canUseCandy = false;
int MainGameController::deliveryQueueItems = 0;
std::vector<int> MainGameController::deliveryQueueItemsContent;

namespace {

using HandAction = void (HelpHandController::*)();

// A first-time tutorial: the level it sits on, the key stored once its order is served, the
// presenter's message, what is switched off at set-up, and the hand started by the start button.
struct TutorialRow {
    int theme, level;
    const char* key;
    const char* message;
    HandAction setUp;                      // a collider switch of the hand, or none
    std::vector<const char*> hideObjects;  // kitchen objects hidden at set-up
    const char* itemName;                  // null: the presenter's message only, no hand
    HandAction handRoutine;
};

const std::vector<TutorialRow>& tutorialRows() {
    using H = HelpHandController;
    static const std::vector<TutorialRow> rows = {
        {1, 1, "firstburger", "The customer wants Burger. Follow the given Instructions", &H::DesableBurgerIngredients,
         {}, "burger", &H::BurgerTutorial},
        {1, 3, "firsthotdog", "Customer Demands Hot Dog. Follow the given instructions", &H::DesableHotDogIngredients,
         {}, "hotdog", &H::HotDogTutorial},
        {1, 6, "firstCheesBurger", "Update the Burger with Cheese now", &H::DesableCheesBurgerIngredients, {},
         "cheesburger", &H::CheesBurgerTutorial},
        {1, 9, "firstcheeshotdog", "Time to update!! Update it with Cream", &H::DesableCheesHotDogIngredients, {},
         "cheeshotdog", &H::HotDogTutorial},
        {1, 13, "firsttea", "A Cup of Coffee.     Are You Ready?", nullptr, {}, "tea", &H::TeaTutorial},
        {1, 15, "firstjuice", "I want Fresh Squeezed Juice", nullptr, {}, "juice", &H::JuiceTutorial},
        {1, 18, "firstpopcorn", "A special type of corn is POPCORN\u2026 is the thing customer wants. ", nullptr, {},
         "popcorn", &H::PopcornTutorial},
        {2, 1, "firstfish1", "The customer Demands Fish. Just Fry and Serve ", &H::DesableFish1Ingredients, {},
         "fish1", &H::Fish1Tutorial},
        {2, 6, "firsticecream", "Enjoy the different flavors of Ice cream", &H::DesableJuiceIngredients, {},
         "icecream", &H::IceCreamTutorial},
        {2, 10, "firstpomgranadejuice", "More Juice!! More Freshness!! ", nullptr, {}, "pomgranadejuice",
         &H::PomGranadeTutorial},
        {3, 1, "firstsandwitch", "For Light Refreshment at home", &H::DesableSandwithIngredients, {}, "sandwitch",
         &H::SandwitchTutorial},
        {3, 3, "firstpasta", "Fresh n Juicy Pasta ", nullptr, {"Grill_2", "Grill_3", "Grill_4"}, "pasta",
         &H::PastaTutorial},
        {3, 6, "firstomlate", "The most liked dish to eat", nullptr, {"Grill_2", "Grill_3", "Grill_4"}, "omlate",
         &H::OmlateTutorial},
        {3, 9, "firsthometea", "The customer demands Tea. Follow the given Instructions To Serve", &H::DesableTeaPot,
         {}, "hometea", &H::HomeTeaTutorial},
        {3, 12, "firstsoup", "The customer demands Soup. Follow the given Instructions To Serve", nullptr,
         {"Pasta", "Milk", "SandwitchObjects", "Egg Grill", "Egg", "Cup"}, "soup", &H::SoupTutorial},
        {4, 1, "firstbakeryicreamcream",
         "Now Cola is needed. Wait until the glass is full. After filling drag the glass to customer", nullptr, {},
         "bakeryicecream", &H::BakeryIcecreamTutorial},
        {4, 3, "firstbakerycreamcup", "Now Enjoy Ice Cream!!!!", nullptr, {}, nullptr, nullptr},
        {4, 5, "firstdonut", "Nut Nut .The customer wants Donut ", nullptr, {}, nullptr, nullptr},
        {4, 7, "firstcake", "A little Touch of sweetness ", nullptr, {}, nullptr, nullptr},
        {4, 9, "firstpastry", "\u2013 Just Bake and Offer Delicious cake", nullptr, {}, nullptr, nullptr},
    };
    return rows;
}

const TutorialRow* tutorialRowFor(int theme, int level) {
    for (const TutorialRow& r : tutorialRows())
        if (r.theme == theme && r.level == level) return &r;
    return nullptr;
}

// Kitchen objects a level does not use yet, by theme and level range; levels not listed hide nothing.
struct HiddenObjects {
    int theme, firstLevel, lastLevel;
    std::vector<const char*> names;
};

const std::vector<HiddenObjects>& hiddenObjectsTable() {
    static const std::vector<HiddenObjects> table = {
        {1, 1, 2, {"JuiceMaker", "JuiceCupHolder", "TeaCupHolder", "HotDogIngredients", "CoffeeMaker", "PopCornMaker",
                   "AdditionalBurger", "WhiteSauce"}},
        {1, 3, 3, {"JuiceMaker", "JuiceCupHolder", "TeaCupHolder", "BurgerIngredients", "CoffeeMaker", "PopCornMaker",
                   "AdditionalBurger", "WhiteSauce"}},
        {1, 4, 5, {"JuiceMaker", "JuiceCupHolder", "TeaCupHolder", "CoffeeMaker", "PopCornMaker", "WhiteSauce",
                   "AdditionalBurger"}},
        {1, 6, 6, {"JuiceMaker", "JuiceCupHolder", "TeaCupHolder", "HotDogIngredients", "CoffeeMaker", "PopCornMaker",
                   "WhiteSauce"}},
        {1, 7, 8, {"JuiceMaker", "JuiceCupHolder", "TeaCupHolder", "CoffeeMaker", "PopCornMaker", "WhiteSauce"}},
        {1, 9, 9, {"JuiceMaker", "JuiceCupHolder", "TeaCupHolder", "BurgerIngredients", "CoffeeMaker", "PopCornMaker",
                   "AdditionalBurger"}},
        {1, 10, 12, {"TeaCupHolder", "CoffeeMaker", "JuiceMaker", "JuiceCupHolder"}},
        {1, 13, 13, {"JuiceMaker", "JuiceCupHolder", "BurgerIngredients", "HotDogIngredients", "PopCornMaker",
                     "AdditionalBurger", "WhiteSauce", "PanGrill"}},
        {1, 14, 14, {"JuiceMaker", "JuiceCupHolder", "PopCornMaker"}},
        {1, 15, 15, {"BurgerIngredients", "HotDogIngredients", "PopCornMaker", "AdditionalBurger", "WhiteSauce",
                     "TeaCupHolder", "CoffeeMaker"}},
        {1, 16, 17, {"PopCornMaker"}},
        {1, 18, 18, {"BurgerIngredients", "HotDogIngredients", "AdditionalBurger", "WhiteSauce", "TeaCupHolder",
                     "CoffeeMaker", "JuiceMaker", "JuiceCupHolder"}},
        {2, 1, 1, {"Fish_2", "CoconutBasket", "fruits", "Juicer", "IceCream maker1", "Stove_2", "singlePlate_4"}},
        {2, 2, 2, {"Fish_2", "CoconutBasket", "fruits", "Juicer", "IceCream maker1"}},
        {2, 3, 3, {"Fish_1", "CoconutBasket", "fruits", "Juicer", "IceCream maker1", "Stove_2", "singlePlate_4"}},
        {2, 4, 5, {"CoconutBasket", "fruits", "Juicer", "IceCream maker1"}},
        {2, 6, 6, {"CoconutBasket", "fruits", "Juicer", "Fish_1", "Fish_2", "Lemon", "Stove"}},
        {2, 7, 9, {"CoconutBasket", "fruits", "Juicer"}},
        {2, 10, 10, {"CoconutBasket", "Fish_1", "Fish_2", "Lemon", "IceCream maker1", "Stove"}},
        {3, 1, 2, {"Pasta", "Egg Grill", "Soup", "Egg", "Cup", "Milk"}},
        {3, 3, 3, {"Soup", "Cup", "Milk", "Egg", "SandwitchObjects"}},
        {3, 4, 5, {"Soup", "Cup", "Milk", "Egg"}},
        {3, 6, 6, {"Pasta", "Soup", "Cup", "Milk", "SandwitchObjects"}},
        {3, 7, 8, {"Soup", "Cup", "Milk"}},
        {3, 9, 9, {"Pasta", "Soup", "Milk", "SandwitchObjects", "Egg Grill", "Egg"}},
        {4, 1, 2, {"IceCreamStand", "Donut", "Pastry", "Cake"}},
        {4, 3, 3, {"JuiceController", "Donut", "Pastry", "Cake"}},
        {4, 4, 4, {"Donut", "Pastry", "Cake"}},
        {4, 5, 5, {"IceCreamStand", "JuiceController", "Pastry", "Cake"}},
        {4, 6, 6, {"Pastry", "Cake"}},
        {4, 7, 7, {"Pastry", "IceCreamStand", "JuiceController", "Donut"}},
        {4, 8, 8, {"Pastry"}},
        {4, 9, 9, {"Cake", "IceCreamStand", "JuiceController", "Donut"}},
    };
    return table;
}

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
    if (kv::Component* c = g->getComponent("ButtonSoundController")) c->invoke("PlayButtonSound");
}

}  // namespace

void MainGameController::bindFields(kv::FieldBinder<MainGameController>& b) {
    using M = MainGameController;
    b.field("targetCoin", &M::targetCoin)
        .field("availableLevelTime", &M::availableLevelTime)
        .field("maxCustomerAvailable", &M::maxCustomerAvailable)
        .field("customerGap", &M::customerGap)
        .field("customerTime", &M::customerTime)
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
        .field("tutorialString", &M::tutorialString)
        .field("gameMsg", &M::gameMsg)
        .field("seconds", &M::seconds)
        .field("minutes", &M::minutes)
        .field("remainingTime", &M::remainingTime)
        .field("freeSeatIndex", &M::freeSeatIndex)
        .field("serverPlates", &M::serverPlates)
        .field("currentpage", &M::currentpage);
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
    setActive(gameWinPanel, false);
    setActive(gameLoosePanel, false);
    showHud(true);
    if (kv::GameObject* g = kv::find("ButtonSoundObject")) buttonSoundObject = g->ref();

    CheckForTuTorial();

    // A tutorial shows one serving plate only, so the hand points at the one the player uses.
    serverPlates.clear();
    for (kv::GameObject* g : kv::findAllWithTag("serverPlate")) serverPlates.push_back(g->ref());
    if (isTutorial && (Globals::currentTheme == 1 || Globals::currentTheme == 3)) {
        const char* prefix = Globals::currentTheme == 1 ? "serverPlate_" : "plate_";
        const int kept = Globals::currentTheme == 1 ? 1 : 2;
        for (int i = 0; i < static_cast<int>(serverPlates.size()); ++i)
            if (i != kept) hideByName((prefix + std::to_string(i + 1)).c_str());
    }

    Init();
}

void MainGameController::CheckForTuTorial() {
    auto* hand = componentOn<HelpHandController>(helpHand);
    if (hand) hand->setSpriteShown(false);

    hideKitchenObjectsForLevel();

    const int theme = Globals::currentTheme, level = Globals::currentLavel;
    const TutorialRow* row = tutorialRowFor(theme, level);
    if (row && !kv::Store::hasKey(row->key)) {
        isTutorial = true;
        tutorialString = row->key;
        gameMsg = row->message;
        if (row->setUp && hand) (hand->*row->setUp)();
        for (const char* name : row->hideObjects) hideByName(name);
    }
    HelpHandController::isThisTutorial = isTutorial;
}

void MainGameController::hideKitchenObjectsForLevel() {
    const int theme = Globals::currentTheme, level = Globals::currentLavel;
    for (const HiddenObjects& h : hiddenObjectsTable())
        if (h.theme == theme && level >= h.firstLevel && level <= h.lastLevel)
            for (const char* name : h.names) hideByName(name);
}

void MainGameController::Init() {
    kv::Time::setTargetFrameRate(static_cast<int>(kFrameRate));  // customer patience counts against it
    nextCustomer = customers.empty() ? 0 : kv::Random::range(0, static_cast<int>(customers.size()));
    deliveryQueueItems = 0;
    deliveryQueueItemsContent.clear();
    totalMoneyMade = 0;
    gameIsFinished = false;
    seconds = minutes = 0;

    // A play scene opened without a level button (a script, --scene) has no level chosen yet:
    // it plays the theme's first level rather than an empty one that ends at once.
    if (Globals::currentLavel < 1) Globals::currentLavel = 1;
    currentLevel = Globals::currentLavel;
    // The level buttons build the theme's product table before loading the scene; a scene opened
    // any other way (a script, a replay after a fresh start) builds it here, or its customers would
    // come with no wishes. An already built table is left as it is.
    if (ThemeProductList* products = Globals::productList(Globals::currentTheme); products && products->empty())
        Globals::buildProductList(Globals::currentTheme);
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
    if (auto* target = componentOn<TargetController>(TargetPopUp)) target->AnimateInto(plainNumber(targetCoin[i]));

    for (size_t s = 0; s < availableSeatForCustomers.size(); ++s) availableSeatForCustomers[s] = true;

    for (size_t n = 0; n < additionalItems.size(); ++n)
        setActive(additionalItems[n], kv::Store::getInt(StoreKeys::shopItem(static_cast<int>(n) + 1)) == 1);

    gameMode = kv::Store::hasKey(StoreKeys::gameMode) ? kv::Store::getString(StoreKeys::gameMode) : "FREEPLAY";
    if (gameMode == "CAREER") {
        requiredBalance = targetCoin[i];
        availableTime = availableLevelTime[i];
        canUseCandy = kv::Store::getInt(StoreKeys::canUseCandy) == 1;
        setCustomerLabel(maxCustomer - customerCount + 1);
    } else if (gameMode == "FREEPLAY" || gameMode == "LIMITED_CUSTOMER") {
        requiredBalance = targetCoin[i];
        gameTime = 0;
        canUseCandy = true;
        if (gameMode == "LIMITED_CUSTOMER") setCustomerLabel(maxCustomer - customerCount + 1);
    }
}

// ---- the intro

void MainGameController::start() { startRoutine(introThenPlay()); }

kv::Routine MainGameController::introThenPlay() {
    setActive(gameCharacter, false);
    const int theme = Globals::currentTheme;
    if (theme == 1)
        setLabelText(levelNoText, std::to_string(currentLevel));
    else if (currentLevel >= 1 && currentLevel <= Globals::kLevelsPerTheme)
        setLabelText(levelNoText, std::to_string(Globals::globalLevelNumber(theme, currentLevel)));

    co_await kv::WaitForSeconds{kIntroSeconds};

    startGamePlay = true;
    canCreateNewCustomer = true;
    if (!isTutorial) setActive(wall, false);  // a tutorial keeps the wall until the player starts it
}

// ---- every frame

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
    if (gameMode == "CAREER" || gameMode == "FREEPLAY")
        canCreateNewCustomer = true;
    else if (gameMode == "LIMITED_CUSTOMER" && customerCount <= maxCustomer)
        canCreateNewCustomer = true;
}

void MainGameController::manageClock() {
    if (gameIsFinished) return;
    const float t = kv::Time::timeSinceLevelLoad();  // the intro counts
    int shown;
    if (gameMode == "FREEPLAY") {
        gameTime = static_cast<int>(t);
        shown = static_cast<int>(std::ceil(t));
    } else if (gameMode == "CAREER" && !HelpHandController::isThisTutorial) {
        const float left = static_cast<float>(availableTime) - t;
        gameTime = static_cast<int>(left);
        shown = static_cast<int>(std::ceil(left));
    } else {
        return;
    }
    if (shown < 0) return;  // time is up: the label keeps showing 00 : 00
    seconds = shown % 60;
    minutes = shown / 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02d : %02d", minutes, seconds);
    remainingTime = text;
    setLabelText(timeText, remainingTime);
}

void MainGameController::manageGuiTexts() {
    setLabelText(moneyText, plainNumber(totalMoneyMade));
    setLabelText(missionText, plainNumber(requiredBalance));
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
        co_return;
    }
    saveCareerProgress();
    SaveLevelScore();
    setActive(gameWinPanel, true);
    showHud(false);
    if (kv::GameObject* effect = gameWinParticle.get()) kv::World::current().instantiate(effect->ref());
    if (auto* panel = componentOn<GameUIController>(gameWinPanel)) panel->SetText(totalMoneyMade, true);
    const int stars = SaveStar();
    if (kv::GameObject* panel = gameWinPanel.get()) {
        kv::GameObject* starRow = panel->transform.child(2);
        if (StarHandler* handler = starRow ? starRow->getComponent<StarHandler>() : nullptr)
            handler->SetStarHere(stars);
    }
    playSfx(winSfx);
}

int MainGameController::SaveStar() {
    int stars;
    if (HelpHandController::isThisTutorial)
        stars = 3;
    else if (!(gameTime > availableTime / 4))
        stars = 1;
    else
        stars = gameTime > availableTime / 2 ? 3 : 2;
    const std::string key = StoreKeys::star(Globals::currentTheme, currentLevel);
    if (kv::Store::getInt(key, 0) < stars) kv::Store::setInt(key, stars);
    return stars;
}

void MainGameController::SaveLevelScore() {
    const std::string key = StoreKeys::levelScore(Globals::currentTheme, currentLevel);
    if (kv::Store::getFloat(key, 0) < totalMoneyMade) kv::Store::setFloat(key, totalMoneyMade);
}

void MainGameController::saveCareerProgress() {
    int& unlocked = Globals::_maxUnlockedLevel;
    const int theme = Globals::currentTheme;
    if (unlocked > Globals::kLevelsPerTheme) {
        if (theme != 1) currentpage = Globals::globalLevelNumber(theme, currentLevel);
        if (currentpage >= unlocked) {
            ++unlocked;
            kv::Store::setInt(StoreKeys::UnlockLevel, unlocked);
        }
        return;
    }
    if (currentLevel >= unlocked) ++unlocked;
    kv::Store::setInt(StoreKeys::UnlockLevel, unlocked);
    kv::Store::setInt(StoreKeys::maxUnlockLevel(theme), unlocked);
}

// ---- pause and the tutorial presenter

void MainGameController::OnPauseButtonClicked() {
    if (gameIsFinished || !startGamePlay) return;
    playButtonSound(buttonSoundObject);
    setActive(pausePanel, true);
    kv::Time::setTimeScale(kPausedTimeScale);  // not 0: the pause panel's tweens still run
    showHud(false);
}

void MainGameController::IntroduceCharacter() {
    setActive(gameCharacter, true);
    if (auto* presenter = componentOn<GameMsgController>(gameCharacter)) presenter->SetMsg(gameMsg);
}

void MainGameController::OnClickedToStart() {
    setActive(gameCharacter, false);
    StartTutorial();
}

void MainGameController::StartTutorial() {
    setActive(wall, false);
    const TutorialRow* row = tutorialRowFor(Globals::currentTheme, currentLevel);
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
