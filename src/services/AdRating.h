// The player's age from the age gate, and the most grown-up advertisements it allows. A birth
// year of 1950 or before (or none stored) counts as 2015, so an unknown player is treated as a
// child. Interstitials and rewarded videos only ever lower the rating; app-open loads set it for
// every age.
#pragma once

enum class AdRatingColumn { InterstitialAndRewarded, AppOpen };

int adUserAge(int storedBirthYear, int currentYear);
// The rating to set before a load, or nullptr when the load leaves the network's rating as it is.
const char* adRatingForAge(int age, AdRatingColumn column);
// Sets it on the shared network, when there is one and the table gives a rating.
void applyAdRating(int age, AdRatingColumn column);
int adCurrentYear();
