// Small pieces the menu scenes share: a pulsing button, the background kept across scene loads,
// the fixed camera aspect, a drag-scrolled background plane, a follower of a scroll view and a
// sorting-layer setter.
#pragma once
#include <string>

#include "platform/engine.h"

// Shakes its object's scale every few seconds, so the button asks to be pressed.
class ButtonAnimator : public kv::Component {
    KV_COMPONENT(ButtonAnimator)
public:
    static void bindFields(kv::FieldBinder<ButtonAnimator>& b);
    void start() override { AnimateThis(); }
    void onEnable() override;
    void AnimateThis();
    void RepeatAnim();

private:
    bool started_ = false;
};

class GameBackGroundScript : public kv::Component {
    KV_COMPONENT(GameBackGroundScript)
public:
    static void bindFields(kv::FieldBinder<GameBackGroundScript>&) {}
    void awake() override { world().dontDestroyOnLoad(objectRef()); }
};

// The menus are laid out for 854 x 480.
class AdJustScreen : public kv::Component {
    KV_COMPONENT(AdJustScreen)
public:
    static constexpr float kAspect = 1.7791667f;
    static void bindFields(kv::FieldBinder<AdJustScreen>&) {}
    void start() override;
};

// A background plane that follows horizontal drags, halfway each frame, while it is within ±9.7.
class PlaneScroller : public kv::Component {
    KV_COMPONENT(PlaneScroller)
public:
    float scrollSpeed = 5;
    bool isMouseClicked = false;
    kv::Vec2 initPos, newPos, targetPos;
    float offSet = 0;
    static constexpr float kBound = 9.7f;
    static void bindFields(kv::FieldBinder<PlaneScroller>& b);
    void update() override;

private:
    static kv::Vec2 pointer();
};

// Keeps its object level with a scroll view's content: x = content x / -10 - 148.1, in range.
class Sot : public kv::Component {
    KV_COMPONENT(Sot)
public:
    kv::ObjectRef ScrollView;
    float scrollPosX = 0;
    static void bindFields(kv::FieldBinder<Sot>& b);
    void update() override;
};

// Puts the object's renderer in a sorting layer and order (the map's path pieces).
class path_layer : public kv::Component {
    KV_COMPONENT(path_layer)
public:
    std::string SortingLayerName = "p5";
    int SortingOrder = 0;
    static void bindFields(kv::FieldBinder<path_layer>& b);
    void awake() override;
};
