#include "services/Yeardetails.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "core/StoreKeys.h"
#include "services/AdRating.h"
#include "services/InterstitialAdsManager_NEW.h"
#include "services/RewardedAdsManager.h"

void Yeardetails::bindFields(kv::FieldBinder<Yeardetails>& b) {
    using C = Yeardetails;
    b.field("yearText", &C::yearText)
        .field("decYearText", &C::decYearText)
        .field("incYearText", &C::incYearText)
        .field("years", &C::years)
        .field("years1", &C::years1)
        .field("i", &C::i)
        .field("matchYear", &C::matchYear)
        .field("incClick", &C::incClick)
        .field("decclick", &C::decclick)
        .field("textDot", &C::textDot)
        .field("disable", &C::disable)
        .field("enable", &C::enable)
        .field("yearpos", &C::yearpos)
        .field("privacyPolicyUrl", &C::privacyPolicyUrl);
    b.method("increaseYear", &C::increaseYear)
        .method("decreaseYear", &C::decreaseYear)
        .method("saveandNext", &C::saveandNext)
        .method("openPrivacy", &C::openPrivacy);
}

int Yeardetails::currentYear() const { return adCurrentYear(); }

void Yeardetails::getAllNumbersBetween(int from, int to) {
    years.clear();
    years1.clear();
    // years rises from kFirstUpYear and years1, once reversed, falls from the year below it, so
    // index 0 in either list is nearest the split.
    for (int y = from; y <= to; ++y) (y >= kFirstUpYear ? years : years1).push_back(y);
    std::reverse(years1.begin(), years1.end());
}

void Yeardetails::start() {
    getAllNumbersBetween(kFirstYear, currentYear());
    if (auto* lower = decYearText.get()) lower->text = std::to_string(kFirstUpYear - 1);
    if (auto* upper = incYearText.get()) upper->text = std::to_string(kFirstUpYear);
    i = 0;
}

void Yeardetails::onPress() {
    if (kv::GameObject* hint = textDot.get()) hint->setActive(false);
    kv::GameObject* off = disable.get();
    if (off && off->activeSelf()) {
        off->setActive(false);
        if (kv::GameObject* on = enable.get()) on->setActive(true);
    }
}

void Yeardetails::increaseYear() {
    onPress();
    // The newest listed year is the ceiling; the current year stands in when the list is empty.
    const int last = years.empty() ? currentYear() : years.back();
    if (matchYear == 0)
        matchYear = kFirstUpYear;
    else if (matchYear < last)
        ++matchYear;
    incClick = true;
    // Position within the list that holds matchYear: were kFirstUpYear 2000, 2003 would give 3 in
    // years and 1998 would give 1 in years1.
    i = matchYear >= kFirstUpYear ? matchYear - kFirstUpYear : kFirstUpYear - 1 - matchYear;
    showLines();
}

void Yeardetails::decreaseYear() {
    onPress();
    if (matchYear == 0)
        matchYear = kFirstUpYear - 1;
    else if (matchYear > kFirstYear)
        --matchYear;
    decclick = true;
    i = matchYear >= kFirstUpYear ? matchYear - kFirstUpYear : kFirstUpYear - 1 - matchYear;
    showLines();
}

// Lower line: the year below; upper: the year above, empty at this year (nothing above it).
void Yeardetails::showLines() {
    if (auto* middle = yearText.get()) middle->text = std::to_string(matchYear);
    if (auto* lower = decYearText.get()) lower->text = std::to_string(matchYear - 1);
    if (auto* upper = incYearText.get())
        upper->text = matchYear >= currentYear() ? std::string() : std::to_string(matchYear + 1);
}

// Only a whole number on the middle line is stored: before the first pick it holds the
// placeholder, and confirming then does nothing.
void Yeardetails::saveandNext() {
    kv::UILabel* middle = yearText.get();
    if (!middle || middle->text.empty()) return;
    char* end = nullptr;
    const long year = std::strtol(middle->text.c_str(), &end, 10);
    if (!end || *end != '\0' || year <= 0) return;
    kv::Store::setInt(StoreKeys::age, static_cast<int>(year));
    followNewAge();
    kv::Scenes::load(1);
}

// The advertisement managers start on the splash, before the gate is answered, and loaded their
// first advertisements for an unknown player. From the answer on they rate for the age given, and
// what they loaded before is asked for again under that rating.
void Yeardetails::followNewAge() {
    InterstitialAdsManager_NEW::UserAge = adUserAge(kv::Store::getInt(StoreKeys::age), adCurrentYear());
    if (auto* interstitials = InterstitialAdsManager_NEW::_Interstitial_Ads_Manager->get())
        interstitials->RequestInterstitial();
    if (auto* videos = RewardedAdsManager::_Rewarded_Ads_Manager->get()) videos->LoadRewardedAd();
}

void Yeardetails::openPrivacy() {
    if (!privacyPolicyUrl.empty()) world().openUrl(privacyPolicyUrl);
}

KV_REGISTER_COMPONENT(Yeardetails)
