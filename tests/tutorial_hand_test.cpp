// The tutorial hand points true: in every tutorial of every kitchen the fingertip rests on the
// centre of its target; in every tutorial of the restaurant, at every step, the hand's
// fingertip rests on the thing to press at the start of its movement and on the place to drop it at
// the end; and a player who does exactly what the hand shows (press where the finger starts, drag to
// where it ends, wait while it is hidden) serves the tutorial's customer.
#include <algorithm>

#include "core/ThemeDescription.h"
#include "level_fixture.h"
#include "platform/ui.h"
#include "tutorial/HelpHandController.h"

namespace {

// What lies under the fingertip at one step: a name the object hit there (or one of its parents)
// starts with, at the start and at the end of the movement. "customer" at the end: close enough to
// the customer to hand it over.
struct Step {
    std::vector<const char*> from, to;
};

struct Tutorial {
    int level;
    const char* key;
    std::vector<Step> steps;
};

const std::vector<const char*> kPlate{"serverPlate_2"};
const std::vector<const char*> kCustomer{"customer"};

std::vector<Tutorial> restaurantTutorials() {
    return {
        {1, "firstburger",
         {{{"BurgerBunBox"}, kPlate}, {{"PattyBox"}, {"Grill_1"}}, {{"Grill_1", "Patty"}, kPlate},
          {{"LettuceBox"}, kPlate}, {{"Saucce"}, kPlate}, {{"TopBunBox"}, kPlate}, {kPlate, kCustomer}}},
        {3, "firsthotdog",
         {{{"HotDogBunBox"}, kPlate}, {{"SausageBox"}, {"HotDogPan_1"}}, {{"HotDogPan_1", "Sausage"}, kPlate},
          {{"Saucce"}, kPlate}, {kPlate, kCustomer}}},
        {6, "firstCheesBurger",
         {{{"BurgerBunBox"}, kPlate}, {{"PattyBox"}, {"Grill_1"}}, {{"Grill_1", "Patty"}, kPlate},
          {{"CheeseBox"}, kPlate}, {{"LettuceBox"}, kPlate}, {{"Saucce"}, kPlate}, {{"TopBunBox"}, kPlate},
          {kPlate, kCustomer}}},
        {9, "firstcheeshotdog",
         {{{"HotDogBunBox"}, kPlate}, {{"SausageBox"}, {"HotDogPan_1"}}, {{"HotDogPan_1", "Sausage"}, kPlate},
          {{"WhiteSauce"}, kPlate}, {{"Saucce"}, kPlate}, {kPlate, kCustomer}}},
        {13, "firsttea", {{{"TeaCupHolder"}, {"CoffeeMaker"}}, {{"CoffeeCup", "CoffeeMaker"}, kCustomer}}},
        {15, "firstjuice", {{{"JuiceCupHolder"}, {"JuiceMaker"}}, {{"Juice", "JuiceMaker"}, kCustomer}}},
        {18, "firstpopcorn", {{{"PopCornMaker"}, {"PopCornMaker"}}, {{"popcorn"}, kCustomer}}},
    };
}

class TutorialHandPoints : public LevelWorld {
protected:
    HelpHandController& hand() { return *kv::find("HelpHand")->getComponent<HelpHandController>(); }

    void pointer(kv::InputEvent::Kind kind, kv::Vec2 at) {
        world.input().queue(kv::InputEvent{kind, at, ""});
        world.step();
    }
    // Press, move along, and let go at the end, after holding there `holdFrames` (a teapot pours
    // while it is held over its cup).
    void dragOnScreen(kv::Vec2 from, kv::Vec2 to, int holdFrames = 0) {
        pointer(kv::InputEvent::Kind::MouseDown, from);
        for (int i = 1; i <= 10; ++i) {
            const float u = i / 10.f;
            pointer(kv::InputEvent::Kind::MouseMove, {from.x + (to.x - from.x) * u, from.y + (to.y - from.y) * u});
        }
        for (int i = 0; i < holdFrames; ++i) pointer(kv::InputEvent::Kind::MouseMove, to);
        pointer(kv::InputEvent::Kind::MouseUp, to);
    }

    // Where the fingertip is with the hand at the start (0) or the end (1) of its movement. The
    // hand's picture ("Hand" in the art catalogue) is laid out with the fingertip at its top left
    // corner, which the movement's offset puts on the step's point.
    kv::Vec2 fingertip(float factor) {
        auto* tween = kv::find("HelpHand")->getComponent<kv::UITweenPosition>();
        const float now = tween->factor();
        tween->sample(factor);
        kv::Rect r;
        EXPECT_TRUE(kv::uiScreenRect(*kv::find("HelpHand"), r));
        tween->sample(now);
        return {r.x, r.y + r.height};
    }

    // The names of the object under a screen point and of its parents.
    std::vector<std::string> under(kv::Vec2 at) {
        std::vector<std::string> names;
        kv::RaycastHit hit;
        if (!kv::Physics::raycast(kv::Camera::main()->screenPointToRay({at.x, at.y, 0}), hit)) return names;
        for (kv::GameObject* g = hit.object.get(); g; g = g->transform.parent().get()) names.push_back(g->name);
        return names;
    }

    bool lands(kv::Vec2 at, const std::vector<const char*>& expected, CustomerController& customer) {
        if (expected == kCustomer) {
            const kv::Vec3 point = kv::Camera::main()->screenToWorldPoint({at.x, at.y, 10});
            kv::Vec3 c = customer.transform().position();
            return kv::Vec3::distance({point.x, point.y, c.z}, c) < CustomerController::kCloseDistance;
        }
        for (const std::string& name : under(at))
            for (const char* prefix : expected)
                if (name.rfind(prefix, 0) == 0) return true;
        return false;
    }

    // The box of the object's collider on the screen.
    static kv::Rect screenBox(const kv::BoxCollider& box) {
        const kv::Vec3 c = box.center(), h = box.size() * 0.5f;
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (float sx : {-1.f, 1.f})
            for (float sy : {-1.f, 1.f}) {
                const kv::Vec3 w = box.transform().transformPoint({c.x + sx * h.x, c.y + sy * h.y, c.z});
                const kv::Vec3 s = kv::Camera::main()->worldToScreenPoint(w);
                x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
            }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // The collider under a screen point, if any.
    static const kv::BoxCollider* colliderUnder(kv::Vec2 at) {
        kv::RaycastHit hit;
        if (!kv::Physics::raycast(kv::Camera::main()->screenPointToRay({at.x, at.y, 0}), hit)) return nullptr;
        return hit.object ? hit.object->getComponent<kv::BoxCollider>() : nullptr;
    }
    // Within the middle half of the object under the point, both ways.
    static bool centred(kv::Vec2 at) {
        const kv::BoxCollider* box = colliderUnder(at);
        if (!box) return false;
        const kv::Rect r = screenBox(*box);
        return std::abs(at.x - r.centre().x) <= r.width / 4 && std::abs(at.y - r.centre().y) <= r.height / 4;
    }
    static std::string offCentre(kv::Vec2 at) {
        const kv::BoxCollider* box = colliderUnder(at);
        if (!box) return "on nothing";
        const kv::Rect r = screenBox(*box);
        return "on " + box->gameObject().name + " centred at (" + std::to_string(r.centre().x) + ", " +
               std::to_string(r.centre().y) + "), " + std::to_string(r.width) + " x " + std::to_string(r.height);
    }

    static std::string describe(const std::vector<std::string>& names) {
        std::string s;
        for (const std::string& n : names) s += (s.empty() ? "" : " < ") + n;
        return s.empty() ? "nothing" : s;
    }
};

TEST_F(TutorialHandPoints, FollowingTheHandServesEveryRestaurantTutorial) {
    for (const Tutorial& t : restaurantTutorials()) {
        SCOPED_TRACE("restaurant level " + std::to_string(t.level) + " (" + t.key + ")");
        CustomerController* customer = tutorialCustomer("ThemeRestaurent", 1, t.level);
        ASSERT_NE(customer, nullptr);
        tapWidget("StartButton");
        ASSERT_FALSE(active("GameCharacter"));

        for (size_t k = 1; k <= t.steps.size(); ++k) {
            SCOPED_TRACE("step " + std::to_string(k));
            ASSERT_TRUE(until([&] { return hand().spriteShown() && hand().currentStep == static_cast<int>(k); }, 15))
                << "the hand shows step " << k << " (it shows step " << hand().currentStep << ")";
            const Step& step = t.steps[k - 1];
            const kv::Vec2 from = fingertip(0), to = fingertip(1);
            EXPECT_TRUE(lands(from, step.from, *customer))
                << "the finger starts at (" << from.x << ", " << from.y << ") on " << describe(under(from));
            EXPECT_TRUE(lands(to, step.to, *customer))
                << "the finger ends at (" << to.x << ", " << to.y << ") on " << describe(under(to));
            dragOnScreen(from, to);
            EXPECT_FALSE(active("GameCharacter")) << "the presenter stays away once the tutorial runs";
        }
        EXPECT_TRUE(until([&] { return kv::Store::getInt(t.key) == 1; }, 2)) << "the tutorial's customer is served";
    }
}

// The fingertip rests on the centre of its one target: at every step of every tutorial of every
// kitchen, the press starts within the middle half of the object under the finger (not on the
// edge between two crates), and the drop ends within the middle half of what lies there, or at
// the customer. Following the hand so serves the tutorial's customer.
TEST_F(TutorialHandPoints, InEveryKitchenTheFingertipRestsOnTheCentreOfItsTarget) {
    for (int theme = 1; theme <= 4; ++theme) {
        const ThemeDescription& description = *ThemeDescription::find(theme);
        for (const TutorialRow& row : description.tutorialRows) {
            if (!row.handRoutine) continue;
            SCOPED_TRACE(description.playScene + " level " + std::to_string(row.level) + " (" + row.key + ")");
            CustomerController* customer = tutorialCustomer(description.playScene, theme, row.level);
            ASSERT_NE(customer, nullptr);
            tapWidget("StartButton");
            for (int k = 1; kv::Store::getInt(row.key) != 1; ++k) {
                SCOPED_TRACE("step " + std::to_string(k));
                ASSERT_LE(k, 12) << "the hand keeps showing steps";
                ASSERT_TRUE(until([&] { return hand().spriteShown() && hand().currentStep == k; }, 15))
                    << "the hand shows step " << k << " (it shows step " << hand().currentStep << ")";
                const kv::Vec2 from = fingertip(0), to = fingertip(1);
                EXPECT_TRUE(centred(from)) << "the finger starts at (" << from.x << ", " << from.y << ") "
                                           << offCentre(from);
                EXPECT_TRUE(centred(to) || lands(to, kCustomer, *customer))
                    << "the finger ends at (" << to.x << ", " << to.y << ") " << offCentre(to);
                dragOnScreen(from, to, 175);
                until([&] { return kv::Store::getInt(row.key) == 1; }, 2);
            }
        }
    }
}

}  // namespace
