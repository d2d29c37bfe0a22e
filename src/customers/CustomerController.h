// A customer: a clone of one of the level driver's customer templates. It walks in from the left
// to its seat, shows its wishes in a frame above it, waits while its patience runs down and its face
// changes, takes the dishes and items the player brings, pays the prices plus a tip for speed, and
// walks out to the right. The driver counts it gone a little way out; it frees its seat and is
// removed at the edge of the screen.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "core/HandOver.h"
#include "platform/engine.h"

class LevelSession;

class CustomerController : public kv::Component, public Customer {
    KV_COMPONENT(CustomerController)
public:
    // ---- arrival, patience and mood
    float customerPatience = 20;  // total patience, seconds
    float currentCustomerPatience = 0;
    int mySeat = -1;  // none until the level driver gives one, just after the customer is made
    kv::Vec3 destination;  // the seat; only its x is used
    kv::Vec3 startingPosition;
    float speed = 3;
    // Room each customer takes in the line that waits beside a seat still taken (scene value).
    float queueSpacing = 1.8f;
    // In that line (walking to its place or standing there): not yet at the counter, so nothing
    // carried is handed to it.
    bool isWaitingInLine = false;
    float timeVariance = 0;
    bool isOnSeat = false;
    float creationTime = 0;  // engine time when the customer sat down
    bool patienceBarSliderFlag = false;
    int moodIndex = 0;  // 0 normal, 2 at half patience or less, 1 at a sixth or less
    std::vector<kv::Material> customerMoods;  // the customer's material per mood (scene value)
    std::vector<std::string> moodTexture;     // idle animation frames (scene value)
    int animationIndex = 0;
    bool canAnimate = true;
    bool isLeaving = false;
    bool isThisDead = false;
    kv::ObjectRef gameController;
    kv::ObjectRef requestBubble;
    kv::ObjectRef patienceBarFG, patienceBarBG;
    // The patience bar's colour when full, at half and when empty (scene value); between them it
    // blends, so the pressure can be read at a glance. Empty: the bar keeps its material's colour.
    std::vector<kv::Color> patienceBarColors;
    kv::SoundClip orderIsOkSfx;

    // ---- orders and payment
    int currentLevel = 0;
    std::string customerName;
    int wishCount = 1;
    std::vector<int> customerNeeds;         // product ids wished; a served wish becomes -1
    std::vector<int> correctServedProduct;  // product ids served, in serving order
    std::vector<std::vector<int>> IngredientsList;  // per wish, its recipe's ingredient ids
    std::vector<int> IntgredientsLength;            // per wish, its recipe's length
    std::vector<kv::ObjectRef> wishHolderFrame;     // frames for 1, 2 and 3 wishes
    kv::ObjectRef currentNeedsFrame;
    // Indexed by product id: the product templates and the pictures shown in the wish frame. A
    // kitchen with products of its own keeps them in kitchenProducts and kitchenPictures, by theme
    // number, under the field names it registers (addKitchenProducts); the others use these.
    std::vector<kv::ObjectRef> availableProducts, availableProductsToShow;
    kv::FieldSlots<std::vector<kv::ObjectRef>> kitchenProducts, kitchenPictures;
    bool isAbleToRecieve = false;
    kv::ObjectRef deliveryPlate;
    bool isCloseEnoughToDelivery = false;
    bool isCloseEnoughToSideRequest = false;
    float distanceToDelivery = 0, frameDistanceToDelivery = 0;
    float distanceToSideRequest = 0, frameDistanceToSideRequest = 0;
    kv::ObjectRef deliverySideRequest;
    kv::ObjectRef money3dText;  // template of the rising money text
    // Feedback (scene values): a pop over a served wish, and the coins that fly from a paying
    // customer to the money box in the HUD, which bumps as they land.
    kv::ObjectRef servedEffect, coinTemplate;
    kv::Vec3 moneyTextOffset{0, 0, -0.8f};  // where it appears, from the customer (scene value)
    // The recipe card shown the first time a plate dish is wished for (template, scene value), and
    // where, from the wish frame: its x is turned towards the middle of the screen (scene value).
    kv::ObjectRef recipeCard;
    kv::Vec3 recipeCardOffset{3, 0, -1};
    std::vector<kv::TextKey> angryMsg;
    bool isMoneyGiven = false;
    kv::SoundClip orderIsNotOkSfx;
    // Heard from the money text as the customer pays: a tip, or walking out with nothing.
    kv::SoundClip tipSfx, leftAngrySfx;

    // ---- candy
    bool isCloseEnoughToCandy = false;
    float distanceToCandy = 0;
    kv::ObjectRef deliveryCandy;
    kv::SoundClip receivedSomethingGoodSfx;

    static constexpr float kCloseDistance = 2;
    // x at which a leaving customer counts as gone, and where it is removed.
    static constexpr float kCountedGoneX = 6;
    static constexpr float kRemovedX = 15;

    static void bindFields(kv::FieldBinder<CustomerController>& b);
    // Registers the fields of a kitchen's own product templates and wish pictures under the names
    // its scenes give them; its customers then use those. For a static initialiser of its folder.
    static bool addKitchenProducts(int theme, const char* productsField, const char* picturesField);

    void awake() override;
    void update() override;
    void lateUpdate() override;

    float LoadPatience();
    kv::Routine goToSeat();
    // How many customers of the same seat stand ahead of this one, seated or waiting, and not
    // leaving: 0 when the seat is this customer's to take.
    int placeInLine() const;
    kv::Routine AnimateCustomer();
    void updateCustomerMood();
    kv::Routine patienceBar();
    void settle();
    void fillCustomerPatience();
    kv::Routine leave();
    kv::Routine animate(float _time, kv::ObjectRef _go, float _in, float _out);

    void Init();
    void GetNeedsArrayFill(int count);
    void SetWishPopUp(int count);
    void SetIngredientsIds();
    void NeedsFrameAnimateIn();
    // The first time one of its plate dishes is wished for, the dish's recipe card.
    void showRecipeCard();
    void NeedsFrameAnimateOut();
    void checkDistanceToDelivery();
    void checkDistanceToSideRequest();
    void receiveOrder(const std::vector<int>& _getOrder) override;
    void receiveSideRequest(int _ID, int _originalId) override;
    bool closeToCarriedPlate() const override { return isCloseEnoughToDelivery; }
    bool closeToCarriedItem() const override { return isCloseEnoughToSideRequest; }
    void watchPlate(kv::ObjectRef plate) override { deliveryPlate = plate; }
    // The "no" of a refused dish or item: the wish shakes and the refusal cue plays.
    void refuse();
    void OnCorrectMatch(int itemNo);
    void GetProductMoney();
    int CalculateBonus(float _finalMoney);
    void checkDistanceToCandy();
    void receiveCandy();

    // The product templates and wish pictures of the theme being played.
    const std::vector<kv::ObjectRef>& productTemplates() const;
    const std::vector<kv::ObjectRef>& productPictures() const;

private:
    LevelSession* driver() const;
    kv::Renderer* renderer() const { return gameObject().getComponent<kv::Renderer>(); }
    void setMood(int mood);
    void popServed(const kv::Vec3& at);
    void flyCoins(int money);
    void showHowItLeaves();
    void showPatience();
    // Shades the mood's colour while something carried is close (the proximity highlight).
    void tint(bool close);
    void playSfx(const kv::SoundClip& clip);
    // The height of a walking customer at time t: it dips and rises with each step.
    float stepHeight(float t) const { return startingPosition.y - kStepDip + std::sin(t * 10) * kStepRise; }
    // Moves the wish frames so they hang at the height they have over a customer in the middle of
    // its step, whatever the step it sat down in.
    void hangWishesAtSeatHeight();
    static constexpr float kStepDip = 0.25f, kStepRise = 0.125f;

    kv::Color moodColor_;  // the colour of the material the mood last set, before any highlight
    float nextWarningShake_ = 0;  // engine time of the next shake while about to leave
};
