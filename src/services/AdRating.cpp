/*
 * Works out the player's age from a stored birth year and turns it into the content rating set on
 * the shared network just before a load.
 */
#include "services/AdRating.h"

#include <ctime>

#include "platform/ad_network.h"
#include "platform/engine.h"

int adUserAge(int storedBirthYear, int currentYear) {
    const int birthYear = storedBirthYear > 1950 ? storedBirthYear : 2015;
    return currentYear - birthYear;
}

const char* adRatingForAge(int age, AdRatingColumn column) {
    if (age <= 8) return "G";
    if (age <= 12) return "PG";
    // Over 12 this column gives null, so at 15 the rating last set on the network stays in force.
    if (column == AdRatingColumn::InterstitialAndRewarded) return nullptr;
    return age <= 17 ? "T" : "MA";
}

void applyAdRating(int age, AdRatingColumn column) {
    kv::AdNetwork* network = kv::AdNetwork::shared();
    if (!network) return;
    if (const char* rating = adRatingForAge(age, column)) network->setMaxAdContentRating(rating);
}

int adCurrentYear() {
    const std::time_t now = kv::World::current().now();
    const std::tm* t = std::gmtime(&now);
    return t ? t->tm_year + 1900 : 2025;
}
