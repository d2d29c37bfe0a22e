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

// A value a HUD label shows (money, a clock's seconds): its text is made and set only when the value
// changes, or the language (which picks the decimal mark), not every frame.
class ShownValue {
public:
    // True, once per change, when the text must be made again for this value.
    bool changed(double value, const std::string& language) {
        if (shown_ && value == value_ && language == language_) return false;
        shown_ = true;
        value_ = value;
        language_ = language;
        return true;
    }

private:
    bool shown_ = false;
    double value_ = 0;
    std::string language_;
};
