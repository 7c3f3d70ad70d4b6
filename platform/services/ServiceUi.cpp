/*
 * Builds small widget trees in code: Overlay makes a root object with a canvas, and the other
 * functions hang a child under whatever object they are given. PushButton is composed from Panel
 * and Label, so a change to either also changes buttons. Each function returns a reference to what
 * it made, so a caller can adjust it further.
 */
#include "platform/services/ServiceUi.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace wc::service_ui {

GameObject& Overlay(Scene& scene, const std::string& name, int sortingOrder) {
    GameObject& root = scene.CreateGameObject(name);
    root.AddComponent<UIRect>();
    Canvas* canvas = root.AddComponent<Canvas>();
    canvas->referenceResolution = {1280, 720};
    // 1 scales by height alone: on a screen 1440 high a unit covers two pixels, however wide it
    // is.
    canvas->matchWidthOrHeight = 1;
    canvas->sortingOrder = sortingOrder;
    return root;
}

Image& Panel(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, Rgba color,
             float radius) {
    GameObject& g = parent.scene().CreateGameObject(name, &parent.transform());
    UIRect* rect = g.AddComponent<UIRect>();
    // Equal anchors make a point, not a span, so sizeDelta below is the panel's actual size.
    rect->anchorMin = rect->anchorMax = anchor;
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    Image* image = g.AddComponent<Image>();
    image->color = color;
    image->cornerRadius = radius;
    return *image;
}

Image& Cover(GameObject& parent, const std::string& name, Rgba color) {
    GameObject& g = parent.scene().CreateGameObject(name, &parent.transform());
    g.AddComponent<UIRect>()->Stretch();
    Image* image = g.AddComponent<Image>();
    image->color = color;
    return *image;
}

Text& Label(GameObject& parent, const std::string& name, const std::string& text, float fontSize, Rgba color,
            bool bold, float inset) {
    GameObject& g = parent.scene().CreateGameObject(name, &parent.transform());
    g.AddComponent<UIRect>()->Stretch(inset);
    Text* t = g.AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    t->bold = bold;
    t->color = color;
    return *t;
}

Button& PushButton(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, Rgba color,
                   const std::string& label, float fontSize, Rgba labelColor, std::function<void()> onClick) {
    // Half the height rounds the ends fully: a button 80 high gets a radius of 40.
    Image& image = Panel(parent, name, anchor, position, size, color, size.y * 0.5f);
    Button* button = image.gameObject().AddComponent<Button>();
    button->onClick.AddListener(std::move(onClick));
    // Parented to the panel's own object, so the text follows the button's place and size.
    Label(image.gameObject(), "Label", label, fontSize, labelColor, true, 4);
    return *button;
}

} // namespace wc::service_ui
