#pragma once
// A live scene with one canvas on a 1280 x 720 screen (one canvas unit is one pixel), widgets placed by
// their centre, and touches played frame by frame through the event system.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UIRect.h"
#include "platform/window/Screen.h"
#include "support/SceneFixture.h"

namespace wc::test {

// Counts the pointer events its object receives.
class PointerRecorder final : public Behaviour,
                              public IPointerDownHandler,
                              public IPointerUpHandler,
                              public IPointerClickHandler,
                              public IDragHandler {
    WC_COMPONENT(PointerRecorder)
public:
    int downs = 0, ups = 0, clicks = 0, drags = 0;
    bool held() const { return downs > ups; }
    void OnPointerDown(const PointerEventData&) override { ++downs; }
    void OnPointerUp(const PointerEventData&) override { ++ups; }
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
    void OnDrag(const PointerEventData&) override { ++drags; }
};

class UiFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Input::Reset();
        Screen::SetSize(1280, 720);
        canvasObject_ = &scene().CreateGameObject("Canvas");
        canvas_ = canvasObject_->AddComponent<Canvas>();
        canvasObject_->AddComponent<UIRect>();
    }
    void TearDown() override {
        Input::Reset();
        Screen::SetSize(Screen::kHeadlessWidth, Screen::kHeadlessHeight);
        SceneFixture::TearDown();
    }

    Canvas& canvas() { return *canvas_; }
    GameObject& canvasObject() { return *canvasObject_; }

    // A widget with an image, its centre at `centre` pixels from the bottom-left, under `parent`.
    GameObject& Widget(const std::string& name, Vec2 centre, Vec2 size, GameObject* parent = nullptr) {
        GameObject& g = scene().CreateGameObject(name, &(parent ? *parent : *canvasObject_).transform());
        UIRect* r = g.AddComponent<UIRect>();
        r->SetAnchor({0, 0});
        r->pivot = {0.5f, 0.5f};
        r->anchoredPosition = centre;
        r->sizeDelta = size;
        g.AddComponent<Image>();
        return g;
    }
    PointerRecorder& Pressable(const std::string& name, Vec2 centre, Vec2 size = {100, 100}) {
        return *Widget(name, centre, size).AddComponent<PointerRecorder>();
    }

    // One frame: the event system routes what was injected, then the frame's input ends.
    void Frame() {
        Frames(1);
        Input::EndFrame();
        Input::BeginFrame();
    }
    void Touch(int id, TouchPhase phase, Vec2 at) { Input::InjectTouch(id, phase, at); }

private:
    GameObject* canvasObject_ = nullptr;
    Canvas* canvas_ = nullptr;
};

} // namespace wc::test
