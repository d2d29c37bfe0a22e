// The sea beach (theme 2): fried fish with lemon on single plates, taken in any order; ice cream,
// fruit juices, coconuts and watermelon handed over singly.
#include "core/ThemeDescription.h"
#include "customers/CustomerController.h"
#include "kitchen/SideRequestMover.h"
#include "themes/seabeach/SeaBeachPlayer.h"
#include "themes/seabeach/SeaBeachProducts.h"
#include "tutorial/HelpHandController.h"

namespace {

// Its single items that a SideRequestMover can be: three ice creams, each made inside its own
// machine, and three fruit juice glasses pressed in their machines and put back by them.
bool addSeaBeachItems() {
    using K = SingleItemKind;
    const kv::Vec3 seat = K{}.seat;
    const char* iceCreams[][2] = {
        {"isIceCream1", "icecreammaker1"}, {"isIceCream2", "icecreammaker2"}, {"isIceCream3", "icecreammaker3"}};
    for (int i = 0; i < 3; ++i)
        SideRequestMover::addKind(2 + i, {iceCreams[i][0], iceCreams[i][1], K::Start::InMachine, K::Rest::Station,
                                          seat, {}, false, false});
    SideRequestMover::addKind(5, {"isOrangeJuice", "orangeJuiceMaker", K::Start::Dragged, K::Rest::Glass, seat,
                                  {-1.43f, 0.29f, -0.5f}, false, false});
    SideRequestMover::addKind(6, {"isAppleJuice", "appleJuiceMaker", K::Start::Dragged, K::Rest::Glass, seat,
                                  {-1.57f, 0.29f, -0.5f}, false, false});
    SideRequestMover::addKind(7, {"isPomgranadeJuice", "pomgrnateJuiceMaker", K::Start::Dragged, K::Rest::Glass, seat,
                                  {-1.65f, 0.07f, -0.5f}, false, false});
    kv::addMethod("SideRequestMover", "ResetIceCream", &SideRequestMover::putBackAtStation);
    for (const char* reset : {"ResetOrangeJuiceGlass", "ResetAppleJuiceGlass", "ResetPomgranadeJuiceGlass"})
        kv::addMethod("SideRequestMover", reset, &SideRequestMover::placeGlass);
    return true;
}
[[maybe_unused]] const bool kItemsAdded = addSeaBeachItems();

ThemeDescription makeSeaBeachTheme() {
    using H = HelpHandController;
    ThemeDescription d;
    d.number = SeaBeachProducts::kTheme;
    d.playScene = "ThemeSeaBeach";
    d.mapScene = "SeaThemeLevel";
    d.cardScroll = 0.33189f;
    d.unlocksTheme = 3;
    d.cardFragment = "fragments/cards/seabeach.json";
    d.looksFile = "art/kitchens/seabeach.json";
    d.themeScreenButtons = {{"OnClickedToSeaBeach", "SeaThemeLevel"}, {"OnSeaBeachClicked", "SeaThemeLevel"}};
    d.winLevelText = "unlock.winSeaBeachLevel";
    d.products = &SeaBeachProducts::levels;
    d.buildProducts = &SeaBeachProducts::build;
    d.plateMatching = PlateMatching::AnyOrder;
    d.tutorialRows = {
        {1, "firstfish1", "tutorial.firstfish1", &H::DesableFish1Ingredients, {}, "fish1",
         &H::Fish1Tutorial},
        {6, "firsticecream", "tutorial.firsticecream", &H::DesableJuiceIngredients, {}, "icecream",
         &H::IceCreamTutorial},
        {10, "firstpomgranadejuice", "tutorial.firstpomgranadejuice", nullptr, {}, "pomgranadejuice",
         &H::PomGranadeTutorial},
    };
    d.tipColour = {0, 1, 0, 1};
    d.makePlayer = &makeSeaBeachPlayer;
    return d;
}

}  // namespace

// Its customers' product templates and wish pictures, under the names its kitchen scene gives them.
[[maybe_unused]] static const bool kv_registered_products = CustomerController::addKitchenProducts(
    SeaBeachProducts::kTheme, "availableProductTheme2", "availableProductsToShowTheme2");

KV_REGISTER_THEME(makeSeaBeachTheme)
