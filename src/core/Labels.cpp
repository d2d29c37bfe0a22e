/*
 * Reads and writes an object's text, with a UILabel taking precedence over a TextMesh, and formats
 * numbers for display.
 */
#include "core/Labels.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/ui.h"

void setLabelText(kv::ObjectRef label, const std::string& text) {
    kv::GameObject* g = label.get();
    if (!g) return;
    if (auto* widget = g->getComponent<kv::UILabel>())
        widget->text = text;
    else if (auto* mesh = g->getComponent<kv::TextMesh>())
        mesh->text = text;
}

std::string labelText(kv::ObjectRef label) {
    kv::GameObject* g = label.get();
    if (!g) return {};
    if (auto* widget = g->getComponent<kv::UILabel>()) return widget->text;
    if (auto* mesh = g->getComponent<kv::TextMesh>()) return mesh->text;
    return {};
}

std::string plainNumber(double value) {
    char buf[32];
    // The bound keeps the cast to long long in range.
    if (std::fabs(value) < 1e15 && value == std::floor(value)) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
        return buf;
    }
    // Tries one more significant digit each time: 12.5 gives 1e+01, then 12, then 12.5, which
    // reads back equal. Nine digits are enough for any finite float.
    float f = static_cast<float>(value);
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, f);
        if (std::strtof(buf, nullptr) == f) break;
    }
    return buf;
}
