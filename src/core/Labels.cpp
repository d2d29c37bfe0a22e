/*
 * Writes and reads the text of a label object, whichever of two components shows it: the UILabel
 * is tried first, the TextMesh only without one. A reference that yields no object, or an object
 * with neither component, is left alone and reads as empty text.
 */
#include "core/Labels.h"

#include "platform/ui.h"

void setLabelText(kv::ObjectRef label, const std::string& text) {
    kv::GameObject* g = label.get();
    if (!g) return;
    if (auto* widget = g->getComponent<kv::UILabel>()) {
        // With the key gone the label no longer stands for a table text, so a language change does
        // not replace the written value.
        widget->key = {};
        widget->text = text;
    } else if (auto* mesh = g->getComponent<kv::TextMesh>()) {
        mesh->key = {};
        mesh->text = text;
    }
}

void setLabelKey(kv::ObjectRef label, const kv::TextKey& key, std::vector<std::string> args) {
    kv::GameObject* g = label.get();
    if (!g) return;
    if (auto* widget = g->getComponent<kv::UILabel>())
        widget->showKey(key, std::move(args));
    else if (auto* mesh = g->getComponent<kv::TextMesh>())
        mesh->showKey(key, std::move(args));
}

void setLabelKey(kv::UILabel* label, const kv::TextKey& key, std::vector<std::string> args) {
    if (label) label->showKey(key, std::move(args));
}

std::string labelText(kv::ObjectRef label) {
    kv::GameObject* g = label.get();
    if (!g) return {};
    if (auto* widget = g->getComponent<kv::UILabel>()) return widget->text;
    if (auto* mesh = g->getComponent<kv::TextMesh>()) return mesh->text;
    return {};
}
