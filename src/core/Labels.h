// Text shown on HUD labels and in-world texts, and how the game writes its numbers.
#pragma once
#include <string>

#include "platform/engine.h"

// Sets the text of the label on an object (a UI label, else a text mesh); nothing when it has none.
void setLabelText(kv::ObjectRef label, const std::string& text);
std::string labelText(kv::ObjectRef label);

// A number as the game prints it: no decimals when it is whole (250, not 250.0), else the shortest
// form that reads back as the same float (12.5).
std::string plainNumber(double value);
