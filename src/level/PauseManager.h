// Keyboard and 3D-button pause: P or the back key toggles pause, R restarts, and the named 3D
// buttons of a pause plane resume, restart or go to the menu. In a level (`levelPause` set to the
// level driver) the keys open and close the level's own pause panel, as its buttons do: there is
// one pause panel, whatever opened it.
#pragma once
#include "platform/engine.h"

class PauseManager : public kv::Component {
    KV_COMPONENT(PauseManager)
public:
    enum Page : int { PLAY = 0, PAUSE = 1 };

    static kv::PerWorld<bool> soundEnabled;
    static kv::PerWorld<bool> isPaused;
    float savedTimeScale = 1;
    kv::ObjectRef pausePlane;
    kv::ObjectRef levelPause;  // the level driver, whose pause panel the keys open; empty: own plane
    Page currentPage = PLAY;

    static void bindFields(kv::FieldBinder<PauseManager>& b);

    void awake() override;
    void update() override;

    void togglePause();
    void pauseGame();
    void unPauseGame();

private:
    void checkButtonPress();
    bool toggleLevelPause();
};

// The page is written and read as its number.
template <>
struct kv::FieldCodec<PauseManager::Page> {
    static const char* typeName() { return "int"; }
    static void save(const PauseManager::Page& p, Json& out) { FieldCodec<int>::save(static_cast<int>(p), out); }
    static bool load(PauseManager::Page& p, const Json& j, LoadContext& ctx, std::string& err) {
        int v = 0;
        if (!FieldCodec<int>::load(v, j, ctx, err)) return false;
        p = static_cast<PauseManager::Page>(v);
        return true;
    }
    static void copy(PauseManager::Page& d, const PauseManager::Page& s, const RefRemap&) { d = s; }
};
