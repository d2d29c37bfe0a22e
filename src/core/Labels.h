// Text shown on HUD labels and in-world texts: a text of the string tables by key, or a value the
// game writes itself (a number, a time).
#pragma once
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/text_table.h"

namespace kv {
class UILabel;
}

// Sets the text of the label on an object (a UI label, else a text mesh); nothing when it has none.
// The label shows exactly this text from now on, whatever the language (it loses its key).
void setLabelText(kv::ObjectRef label, const std::string& text);
// The label shows the key's text with these arguments, and follows the language when it changes;
// no key empties it.
void setLabelKey(kv::ObjectRef label, const kv::TextKey& key, std::vector<std::string> args = {});
void setLabelKey(kv::UILabel* label, const kv::TextKey& key, std::vector<std::string> args = {});
inline void setLabelKey(kv::UILabel* label, const kv::LocalText& text) { setLabelKey(label, text.key, text.args); }
std::string labelText(kv::ObjectRef label);
