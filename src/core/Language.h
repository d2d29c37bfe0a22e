// The game's language: one of the string tables' languages ("en", "zh-CN", "ko", "es", "fr", "pt",
// "ja"), kept in the store as "currentlanguage". Until the player has one stored, the device's
// language picks the first of them it matches, else English.
#pragma once
#include <string>

namespace Language {

// The language the device's language stands for: a tag ("fr-FR", "pt_BR.UTF-8", "zh-Hans-CN") by
// its exact code or its first part, an English name ("French", "Chinese") by the language it
// names; anything else is English.
std::string fromDevice(const std::string& deviceLanguage);

// The stored language when it is one the game has, else the device's.
std::string current();

// Stores the player's choice and shows every text in it at once.
void choose(const std::string& code);

// Shows the texts in current() (every scene load does so, before its objects are made).
void apply();

}  // namespace Language
