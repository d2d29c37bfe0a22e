// The advertisement network: the game's stand-in for a phone ad SDK. It answers load requests
// after `loadSeconds` (filling `fillRate` of them, none while `failLoads`), shows a loaded
// advertisement as a full-screen house advertisement (the `screenTemplate`, an AdScreen) and
// reports what happens to each advertisement through its listener: loaded, failed to load,
// opening, reward earned, closed, failed to show. Events are queued and delivered from the
// network's own update, on the main thread, never from inside the call that caused them.
//
// The maximum content rating is one setting for the whole network, as on a real SDK: a load
// that does not set it keeps the one set last. It is a field, so it shows in the state dump.
//
// One network lives for the whole run (the first one made becomes `instance` and is kept across
// scene loads; a later scene's copy removes itself). While an advertisement is on screen the game
// clock stands still (TimeState::covered), as it does when a phone shows another app's screen.
//
// Like a real network it caps how often interstitials show: within `interstitialCapSeconds` of
// real time after one was shown, a request to show another shows nothing (the advertisement
// stays loaded for a later request).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "component.h"
#include "fields.h"
#include "object.h"

namespace kv {

enum class AdFormat { Interstitial, Rewarded, AppOpen };
enum class AdEvent { Loaded, FailedToLoad, Opening, RewardEarned, Closed, FailedToShow };
const char* adEventName(AdEvent e);

using AdId = uint32_t;  // 0: no advertisement
using AdListener = std::function<void(AdEvent, const std::string& message)>;

class AdNetwork : public Component {
    KV_COMPONENT(AdNetwork)
public:
    // How the network answers, for the whole run (scripts set them to take every path). Runs
    // that play by themselves and tests get no advertisements unless they ask: the player's
    // window sets a full fill rate.
    static PerWorld<float> fillRate;           // share of loads answered with an advertisement
    static PerWorld<float> loadSeconds;        // from a request to its answer, in real seconds
    static PerWorld<bool> failLoads;           // every load fails, as with no network
    static PerWorld<float> interstitialCapSeconds;  // at most one interstitial in this long (0: no cap)
    // Scene values.
    float interstitialSeconds = 5;   // before an interstitial's close button appears
    float videoSeconds = 10;         // a rewarded video's length; closed sooner it pays nothing
    // The full-screen advertisement, a template with an AdScreen, found by name in the scene
    // showing it (the network outlives the scene it came with, and that scene's templates).
    std::string screenTemplate = "AdScreen";
    // State.
    bool initialized = false;
    std::string maxAdContentRating;  // "G", "PG", "T" or "MA"; empty: the network's default
    int loadRequests = 0;
    int adsShown = 0;
    std::string showing;             // the format on screen ("interstitial", ...), empty when none
    static PerWorld<CompRef<AdNetwork>> instance;
    static void bindFields(FieldBinder<AdNetwork>& b);

    static AdNetwork* shared() { return instance->get(); }

    void awake() override;
    void update() override;
    void onDestroy() override;

    void initialize();
    // False (and nothing changes) for a rating the network does not know.
    bool setMaxAdContentRating(const std::string& rating);
    AdId create(AdFormat format, const std::string& unitId, AdListener listener);
    void setListener(AdId id, AdListener listener);
    void load(AdId id);
    bool isLoaded(AdId id) const;
    bool isLoading(AdId id) const;
    // Shows a loaded advertisement; anything else (not loaded, another one on screen) shows
    // nothing and reports FailedToShow.
    void show(AdId id);
    void release(AdId id);  // the listener is never called again
    // From the screen: the player closed it, having seen all of it or not.
    void screenClosed(bool watchedToEnd);

private:
    enum class AdState { Idle, Loading, Loaded, Showing };
    struct Ad {
        AdId id;
        AdFormat format;
        std::string unitId;
        AdListener listener;
        AdState state = AdState::Idle;
        double answerAt = 0;
    };
    struct Pending {
        AdId id;
        AdEvent event;
        std::string message;
    };
    Ad* find(AdId id);
    const Ad* find(AdId id) const;
    void post(AdId id, AdEvent event, std::string message = {});
    float nextFillDraw();
    void answerLoads();
    void deliver();
    void closeScreen();

    std::vector<Ad> ads_;
    std::vector<Pending> events_;
    AdId nextId_ = 1;
    AdId showingId_ = 0;
    ObjectRef screen_;
    double lastInterstitialAt_ = -1;  // unscaled time the last interstitial was shown; -1 none
    double fillDraws_ = 0;
};

}  // namespace kv
