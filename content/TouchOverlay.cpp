/*
 * Turns a JSON layout into a tree of live UI objects under one canvas. BuildTouchOverlayParts
 * walks the widget list once, in order, and wraps each entry in a Reader that supplies defaults,
 * checks types and names the widget in an error. The widget's kind decides which components and
 * helper functions are used, and a map of the names made so far resolves parents and toggle
 * groups, so both must stand earlier in the list. Work that needs the finished tree comes
 * afterwards: designer components, then hiding, then layout, then the list of drone controls.
 */
#include "content/TouchOverlay.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "content/Assets.h"
#include "content/DesignerData.h"
#include "platform/core/DataFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Gamepad.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputBinding.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiAction.h"

namespace wc {
namespace {

// Every key the builder reads has to be listed here, or CheckKeys rejects the layouts that use it.
// The set is common to all kinds: "deadZone" on a button passes the check and is simply not read.
const std::set<std::string> kKeys = {
    "name", "parent", "kind", "field", "anchor", "pivot", "position", "size", "color", "radius", "border",
    "borderWidth", "active", "label", "fontSize", "labelColor", "key", "gamepad", "text", "alignment", "bold",
    "shadow", "raycast", "rotation", "components", "handleColor", "deadZone", "gamepadStick", "min", "max", "value",
    "holdKey", "holdGamepad", "holdValue", "fill", "group", "checkColor", "isOn", "placeholder", "contentType",
    "characterLimit", "calls"};

// Typed access to one widget's data. Each getter returns its fallback when the key is absent and
// fails when the value has the wrong type, so a wrong value is not quietly replaced by a default.
// It keeps a reference to the widget and not a copy, so the loaded layout must outlive it.
class Reader {
public:
    Reader(std::string file, const Json& widget) : data_(std::move(file)), w_(widget) {
        name_ = w_.contains("name") && w_["name"].is_string() ? w_["name"].get<std::string>() : std::string("(unnamed)");
    }

    // Puts the widget's name before the key, as in "Throttle: radius". Being noreturn, it lets
    // callers use a value straight after the check, and lets Alignment end without a return.
    [[noreturn]] void Fail(const std::string& key, const std::string& what) const {
        data_.Fail(name_ + ": " + key, what);
    }
    const std::string& name() const { return name_; }
    bool Has(const char* key) const { return w_.contains(key); }

    std::string String(const char* key, std::string fallback = "") const {
        if (!Has(key)) return fallback;
        if (!w_[key].is_string()) Fail(key, "expected a text, got " + w_[key].dump());
        return w_[key].get<std::string>();
    }
    float Number(const char* key, float fallback) const {
        if (!Has(key)) return fallback;
        if (!w_[key].is_number()) Fail(key, "expected a number, got " + w_[key].dump());
        return w_[key].get<float>();
    }
    bool Bool(const char* key, bool fallback) const {
        if (!Has(key)) return fallback;
        if (!w_[key].is_boolean()) Fail(key, "expected true or false, got " + w_[key].dump());
        return w_[key].get<bool>();
    }
    Vec2 Pair(const char* key, Vec2 fallback) const {
        if (!Has(key)) return fallback;
        const Json& v = w_[key];
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) Fail(key, "expected [x, y], got " + v.dump());
        return {v[0].get<float>(), v[1].get<float>()};
    }
    // The form of a colour is checked by the DataReader, which is given the widget's name so that
    // its error reads like the others.
    Rgba Colour(const char* key, Rgba fallback) const {
        if (!Has(key)) return fallback;
        return data_.Read<Rgba>(w_[key], name_ + ": " + key);
    }
    // Since an absent key means a default, a misspelt one would otherwise go unnoticed: "ancor"
    // would leave a button in the centre with no error.
    void CheckKeys() const {
        for (auto it = w_.begin(); it != w_.end(); ++it)
            if (!kKeys.contains(it.key())) Fail(it.key(), "not a widget setting (a typo?)");
    }
    const Json& json() const { return w_; }

private:
    DataReader data_;
    const Json& w_;
    std::string name_;
};

struct Preset {
    const char* name;
    Vec2 point;
};
// Points are fractions of the parent, x from left to right and y from bottom to top, so "top-left"
// is 0, 1.
constexpr Preset kAnchors[] = {
    {"bottom-left", {0, 0}}, {"bottom", {0.5f, 0}}, {"bottom-right", {1, 0}}, {"left", {0, 0.5f}}, {"center", {0.5f, 0.5f}},
    {"right", {1, 0.5f}},    {"top-left", {0, 1}},  {"top", {0.5f, 1}},       {"top-right", {1, 1}},
};

// Text without an "alignment" is centred both ways. The middle of the nine positions is called
// "center", not "middle-center".
TextAnchor Alignment(const Reader& r) {
    static const std::pair<const char*, TextAnchor> kNames[] = {
        {"upper-left", TextAnchor::UpperLeft},   {"upper-center", TextAnchor::UpperCenter}, {"upper-right", TextAnchor::UpperRight},
        {"middle-left", TextAnchor::MiddleLeft}, {"center", TextAnchor::MiddleCenter},      {"middle-right", TextAnchor::MiddleRight},
        {"lower-left", TextAnchor::LowerLeft},   {"lower-center", TextAnchor::LowerCenter}, {"lower-right", TextAnchor::LowerRight},
    };
    const std::string a = r.String("alignment", "center");
    for (const auto& [n, v] : kNames)
        if (a == n) return v;
    r.Fail("alignment", "\"" + a + "\" is not one of upper-left ... lower-right, center");
}

// Sets a widget's rectangle from its anchor name, with the default anchor chosen by the caller.
void Place(const Reader& r, UIRect& rect, const std::string& defaultAnchor) {
    const std::string anchor = r.String("anchor", defaultAnchor);
    if (anchor == "stretch") {
        // Stretch comes first so that the size and position from the data have the last word. Both
        // default to zero here, unlike the 100 by 100 of a point anchor, and "pivot" is not read.
        rect.Stretch();
        rect.sizeDelta = r.Pair("size", Vec2::zero());
        rect.anchoredPosition = r.Pair("position", Vec2::zero());
        return;
    }
    const Preset* found = nullptr;
    for (const Preset& p : kAnchors)
        if (anchor == p.name) found = &p;
    if (!found) r.Fail("anchor", "\"" + anchor + "\" is not a corner, an edge, \"center\" or \"stretch\"");
    // Equal minimum and maximum anchors tie the widget to a single point of its parent. The pivot
    // defaults to the widget's middle whatever the anchor, so a widget to be placed by its own
    // corner must state a pivot too.
    rect.anchorMin = rect.anchorMax = found->point;
    rect.pivot = r.Pair("pivot", Vec2{0.5f, 0.5f});
    rect.anchoredPosition = r.Pair("position", Vec2::zero());
    rect.sizeDelta = r.Pair("size", Vec2{100, 100});
}

// Adds a caption as a child object that fills its parent apart from a small margin. The style
// comes from the parent widget's own entry, which is why the text colour has its own key,
// "labelColor", beside the "color" of the face.
Text& Label(Scene& scene, GameObject& parent, const Reader& r, const std::string& text) {
    GameObject& g = scene.CreateGameObject("Label", &parent.transform());
    g.AddComponent<UIRect>()->Stretch(4);
    Text* t = g.AddComponent<Text>();
    t->text = text;
    t->fontSize = r.Number("fontSize", 30);
    t->alignment = Alignment(r);
    t->bold = r.Bool("bold", true);
    t->wrap = false;
    t->color = r.Colour("labelColor", Rgba{1, 1, 1, 1});
    t->shadowColor = r.Bool("shadow", true) ? Rgba{0, 0, 0, 0.55f} : Rgba{0, 0, 0, 0};
    return *t;
}

// "key" is one key name or a list of them ("W" and "UpArrow" both hold the throttle); the gamepad
// button goes with the first.
void Bindings(const Reader& r, GameObject& g) {
    // A button without either key gets no binding and responds to touch alone.
    if (!r.Has("key") && !r.Has("gamepad")) return;
    std::vector<std::string> keys;
    if (r.Has("key") && r.json()["key"].is_array()) {
        for (const Json& k : r.json()["key"]) {
            if (!k.is_string()) r.Fail("key", "expected key names, got " + r.json()["key"].dump());
            keys.push_back(k.get<std::string>());
        }
    } else {
        // With only "gamepad" given, this adds an empty key name, so the loop still runs once and
        // makes a binding for the gamepad button.
        keys.push_back(r.String("key"));
    }
    // One binding is made per key. For "key": ["W", "UpArrow"] with a gamepad button, the first
    // binding holds W and that button, the second only UpArrow; repeating the button would bind it
    // twice.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto* b = g.AddComponent<InputBinding>();
        b->key = keys[i];
        if (i == 0) b->gamepadButton = r.String("gamepad");
        // The lookup is made only for its exception: an unknown name fails while the layout is
        // being built, with the widget named. An empty name means nothing is bound and is not
        // looked up.
        try {
            if (!b->key.empty()) FromName(b->key);
        } catch (const std::exception& e) {
            r.Fail("key", e.what());
        }
        try {
            if (!b->gamepadButton.empty()) GamepadButtonFromName(b->gamepadButton);
        } catch (const std::exception& e) {
            r.Fail("gamepad", e.what());
        }
    }
}

// "fill": "horizontal" or "vertical" makes the image a bar that shows `value` (0..1) of itself.
void Fill(const Reader& r, Image& image) {
    // Called only when "fill" is present, so an empty text is an error here like any other unknown
    // word.
    const std::string method = r.String("fill");
    if (method == "horizontal") image.fillMethod = FillMethod::Horizontal;
    else if (method == "vertical") image.fillMethod = FillMethod::Vertical;
    else r.Fail("fill", "\"" + method + "\" is not horizontal or vertical");
    image.type = ImageType::Filled;
    // Without a "value" the bar starts full.
    image.fillAmount = r.Number("value", 1);
}

// A switch: its face, a highlight shown while it is on, and its label on top. "group" names a widget
// above it in the list whose switches exclude each other.
void MakeToggle(Scene& scene, GameObject& g, const Reader& r, const std::map<std::string, GameObject*, std::less<>>& byName) {
    // The highlight is created before the label, which puts the label after it among the children
    // and so on top.
    GameObject& check = scene.CreateGameObject("Checkmark", &g.transform());
    check.AddComponent<UIRect>()->Stretch(5);
    Image* mark = check.AddComponent<Image>();
    mark->color = r.Colour("checkColor", Rgba{0.1f, 0.6f, 1, 1});
    // The highlight is inset by 5, so its corner radius shrinks by the same amount to run parallel
    // to the face's corner: 12 becomes 7. A radius of 3 would give -2 and is held at 0.
    mark->cornerRadius = std::max(0.0f, r.Number("radius", 0) - 5);
    // The highlight lies over the face and must not take the touches meant for the switch.
    mark->raycastTarget = false;
    if (r.Has("label")) Label(scene, g, r, r.String("label"));
    Toggle* toggle = g.AddComponent<Toggle>();
    toggle->graphic = mark;
    toggle->isOn = r.Bool("isOn", false);
    if (r.Has("group")) {
        auto it = byName.find(r.String("group"));
        if (it == byName.end()) r.Fail("group", "no widget \"" + r.String("group") + "\" above this one in the list");
        // The first switch that names a group adds the ToggleGroup to that widget, and later ones
        // find it there. Adding one for each switch would leave them in separate groups, where
        // they no longer exclude each other.
        ToggleGroup* group = it->second->GetComponent<ToggleGroup>();
        toggle->group = group ? group : it->second->AddComponent<ToggleGroup>();
    }
}

// A text box: what was typed on the left, and a grey hint while it is empty.
void MakeInputField(Scene& scene, GameObject& g, const Reader& r) {
    // Makes one of the two texts. Hint and typed text share margin, size and alignment, so the
    // typed text appears exactly where the hint stood. Unlike labels, they are not bold by
    // default.
    auto line = [&](const char* name, const std::string& text, Rgba colour) -> Text& {
        GameObject& o = scene.CreateGameObject(name, &g.transform());
        o.AddComponent<UIRect>()->Stretch(14);
        Text* t = o.AddComponent<Text>();
        t->text = text;
        t->fontSize = r.Number("fontSize", 30);
        t->alignment = TextAnchor::MiddleLeft;
        t->bold = r.Bool("bold", false);
        t->wrap = false;
        t->color = colour;
        return *t;
    };
    Text& hint = line("Placeholder", r.String("placeholder"), Rgba{1, 1, 1, 0.45f});
    Text& typed = line("Text", "", r.Colour("labelColor", Rgba{1, 1, 1, 1}));
    InputField* field = g.AddComponent<InputField>();
    field->textComponent = &typed;
    field->placeholder = &hint;
    // "standard" keeps the field's own default type; only the two numeric types are set
    // explicitly.
    const std::string type = r.String("contentType", "standard");
    if (type == "integer") field->contentType = InputContentType::IntegerNumber;
    else if (type == "decimal") field->contentType = InputContentType::DecimalNumber;
    else if (type != "standard") r.Fail("contentType", "\"" + type + "\" is not standard, integer or decimal");
    // Numbers are read as floats, and the cast drops any fraction: 8.9 gives 8.
    field->characterLimit = static_cast<int>(r.Number("characterLimit", 0));
}

// "calls" binds a button's press, a switch's change or a slider's move to operations of the scene
// ("GameManager.ToggleDrone"), written in the layout as a designer binds them.
void Calls(const Reader& r, GameObject& g) {
    // Must run after the widget's kind has been handled, because the component found on the object
    // decides which list receives the calls.
    const Json& list = r.json()["calls"];
    if (!list.is_array()) r.Fail("calls", "expected a list of calls, got " + list.dump());
    std::vector<std::string>* target = nullptr;
    if (auto* b = g.GetComponent<Button>()) target = &b->onClickCalls;
    else if (auto* t = g.GetComponent<Toggle>()) target = &t->onValueChangedCalls;
    else if (auto* s = g.GetComponent<Slider>()) target = &s->onValueChangedCalls;
    else r.Fail("calls", "only buttons, toggles and sliders take calls");
    for (const Json& call : list) {
        if (!call.is_string()) r.Fail("calls", "expected a call such as \"GameManager.ToggleDrone\", got " + call.dump());
        // The parsed result is dropped and the text itself is stored. Parsing here only makes a
        // malformed call fail at build time, with the widget's name, and not at the first press.
        try {
            UiAction::Parse(call.get<std::string>());
        } catch (const std::invalid_argument& e) {
            r.Fail("calls", call.get<std::string>() + ": " + e.what());
        }
        target->push_back(call.get<std::string>());
    }
}

} // namespace

// A missing field throws and does not return null, so callers get a valid reference. The map's
// transparent comparison allows the search by string_view without building a string; one is built
// only for the error text.
GameObject& TouchOverlayParts::field(std::string_view name) const {
    auto it = fields.find(name);
    if (it == fields.end()) throw std::out_of_range("the touch overlay has no widget for the field \"" + std::string(name) + "\"");
    return *it->second;
}

TouchOverlayParts BuildTouchOverlayParts(Scene& scene, const std::filesystem::path& layout) {
    const std::string file = layout.string();
    const Json data = LoadAsset(layout);
    TouchOverlayParts parts;
    // The canvas entry is optional. The conditional yields a temporary object in either case, a
    // copy of the entry or an empty one, and binding it to a const reference keeps it alive to the
    // end of the function.
    const Json& canvasData = data.contains("canvas") ? data["canvas"] : Json::object();
    GameObject& root = scene.CreateGameObject(canvasData.value("name", std::string("TouchControls")));
    parts.root = &root;
    root.AddComponent<UIRect>();
    Canvas* canvas = root.AddComponent<Canvas>();
    // No resolver is passed, as there are no widgets yet for the canvas fields to refer to.
    ApplyFields(*canvas, canvasData.contains("fields") ? canvasData["fields"] : Json::object(), DataSource{file, root.name});

    if (!data.contains("widgets") || !data["widgets"].is_array()) throw DataError(file + ": \"widgets\" must be a list");
    // Starting with the root makes it the default parent and also reserves its name, so a widget
    // called the same is rejected as a duplicate.
    std::map<std::string, GameObject*, std::less<>> byName{{root.name, &root}};
    // These point into the loaded layout, which stays unchanged until the function returns.
    std::vector<std::pair<const Json*, GameObject*>> withComponents;
    std::vector<std::pair<GameObject*, bool>> activeStates;
    for (const Json& w : data["widgets"]) {
        if (!w.is_object()) throw DataError(file + ": every widget must be an object, got " + w.dump());
        const Reader r(file, w);
        r.CheckKeys();
        if (!r.Has("name")) r.Fail("name", "every widget needs a name");
        if (byName.contains(r.name())) r.Fail("name", "two widgets have this name");
        const std::string parentName = r.String("parent", root.name);
        auto parent = byName.find(parentName);
        // Since a parent must already have been built, it exists when its child is created, and
        // widgets cannot form a loop.
        if (parent == byName.end()) r.Fail("parent", "no widget \"" + parentName + "\" above this one in the list");
        GameObject& g = scene.CreateGameObject(r.name(), &parent->second->transform());
        byName[r.name()] = &g;
        auto* rect = g.AddComponent<UIRect>();
        const std::string kind = r.String("kind", "panel");
        // A group fills its parent by default, so the widgets inside can still be anchored to the
        // parent's edges. The other kinds default to the centre.
        Place(r, *rect, kind == "group" ? "stretch" : "center");
        if (r.Has("rotation")) g.transform().SetLocalEulerAngles({0, 0, r.Number("rotation", 0)});

        // The default is the dark translucent face of a panel. Text and slider read "color" again
        // below with defaults of their own, because here an absent key can no longer be told from
        // a chosen colour.
        const Rgba colour = r.Colour("color", Rgba{0.08f, 0.1f, 0.14f, 0.6f});
        // The face shared by panels, buttons, switches and text boxes.
        auto image = [&]() -> Image& {
            Image* i = g.AddComponent<Image>();
            i->color = colour;
            i->cornerRadius = r.Number("radius", 0);
            i->borderColor = r.Colour("border", Rgba{1, 1, 1, 0});
            // Giving a visible border colour is enough to get a border of 3. Without one the
            // default colour is fully transparent and the width is 0; an explicit "borderWidth"
            // overrides both.
            i->borderWidth = r.Number("borderWidth", i->borderColor.a > 0 ? 3.0f : 0.0f);
            i->raycastTarget = r.Bool("raycast", true);
            return *i;
        };
        if (kind == "group" || kind == "area") {
            // Nothing drawn: a group only gathers widgets, an area only gives a rectangle to test touches in.
        } else if (kind == "panel" || kind == "image") {
            Image& i = image();
            if (r.Has("fill")) Fill(r, i);
        } else if (kind == "button") {
            image();
            g.AddComponent<Button>();
            if (r.Has("label")) Label(scene, g, r, r.String("label"));
            Bindings(r, g);
        } else if (kind == "text") {
            Text* t = g.AddComponent<Text>();
            t->text = r.String("text");
            t->fontSize = r.Number("fontSize", 30);
            t->alignment = Alignment(r);
            t->bold = r.Bool("bold", true);
            t->color = r.Colour("color", Rgba{1, 1, 1, 1});
            t->shadowColor = r.Bool("shadow", true) ? Rgba{0, 0, 0, 0.6f} : Rgba{0, 0, 0, 0};
        } else if (kind == "joystick") {
            Joystick* j = g.AddComponent<Joystick>();
            j->color = colour;
            // The joystick's own initial values serve as fallbacks, so its defaults are kept in
            // one place.
            j->handleColor = r.Colour("handleColor", j->handleColor);
            j->deadZone = r.Number("deadZone", j->deadZone);
            j->gamepadStick = static_cast<int>(r.Number("gamepadStick", -1));
            j->holdKey = r.String("holdKey");
            j->holdGamepadButton = r.String("holdGamepad");
            j->holdValue = r.Pair("holdValue", Vec2::zero());
            // As with button bindings, the names are looked up only to make a wrong one fail now.
            try {
                if (!j->holdKey.empty()) FromName(j->holdKey);
            } catch (const std::exception& e) {
                r.Fail("holdKey", e.what());
            }
            try {
                if (!j->holdGamepadButton.empty()) GamepadButtonFromName(j->holdGamepadButton);
            } catch (const std::exception& e) {
                r.Fail("holdGamepad", e.what());
            }
        } else if (kind == "slider") {
            Slider* s = g.AddComponent<Slider>();
            s->color = r.Colour("color", Rgba{0.3f, 0.75f, 1, 1});
            s->minValue = r.Number("min", 0);
            s->maxValue = r.Number("max", 1);
            // The minimum must be set before this line because it is the fallback for the value: a
            // slider from 2 to 5 without a "value" starts at 2. Setting it without notice keeps
            // the build from counting as a move by the player.
            s->SetValueWithoutNotify(r.Number("value", s->minValue));
        } else if (kind == "toggle") {
            image();
            MakeToggle(scene, g, r, byName);
        } else if (kind == "input") {
            image();
            MakeInputField(scene, g, r);
        } else {
            r.Fail("kind", "\"" + kind + "\" is not one of group, area, panel, image, button, text, joystick, slider, toggle, input");
        }
        // Placed after the kind branches, which have by now added the button, toggle or slider
        // that Calls looks for.
        if (r.Has("calls")) Calls(r, g);
        if (r.Has("field")) {
            const std::string f = r.String("field");
            // Without this check the second widget would silently replace the first in the map.
            if (parts.fields.contains(f)) r.Fail("field", "\"" + f + "\" is given to two widgets");
            parts.fields[f] = &g;
        }
        if (r.Has("components")) withComponents.emplace_back(&w, &g);
        // The wanted state is only noted here and applied once the designer components have been
        // attached.
        activeStates.emplace_back(&g, r.Bool("active", true));
    }
    // Designer components come last, so their references can point at any widget of the overlay.
    const HierarchyResolver resolver(root);
    // Runs over the widgets in list order, and over each one's components in the order of the JSON
    // object.
    for (auto [w, g] : withComponents) {
        const Json& list = (*w)["components"];
        if (!list.is_object()) throw DataError(file + ": " + g->name + ": components: expected {\"Type\": {fields}}");
        for (auto it = list.begin(); it != list.end(); ++it) {
            // The type is looked up by its registered name, so a component can be used in a layout
            // without a branch of its own here.
            const ComponentType* type = TypeRegistry::Find(it.key());
            if (!type) throw DataError(file + ": " + g->name + ": components: no component type \"" + it.key() + "\"");
            ApplyFields(*g->AddComponent(*type), it.value(), DataSource{file, g->path()}, &resolver);
        }
    }
    // Only hiding needs a call; widgets marked active are left as they were created.
    for (auto [g, active] : activeStates)
        if (!active) g->SetActive(false);
    // Laid out once here, after the rectangles, designer components and active states have been
    // set, so the caller receives placed widgets.
    canvas->Layout();
    // The list is optional; without it parts.droneButtons stays empty.
    if (data.contains("droneButtons")) {
        for (const Json& n : data["droneButtons"]) {
            // An entry that is not a string is treated as not found, so both mistakes end in the
            // same error, which prints the entry.
            auto it = n.is_string() ? byName.find(n.get<std::string>()) : byName.end();
            if (it == byName.end()) throw DataError(file + ": droneButtons: no widget " + n.dump());
            // The fade skips widgets by their own object, so a listed panel brings its contents along.
            std::vector<Transform*> stack{&it->second->transform()};
            // Walks the subtree with a stack of its own and so also reaches objects that are not
            // widgets in the layout, such as labels and checkmarks. A panel holding two labelled
            // buttons adds five objects: itself, two buttons and two labels.
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                parts.droneButtons.push_back(&t->gameObject());
                for (Transform* c : t->children()) stack.push_back(c);
            }
        }
    }
    return parts;
}

// For callers that need only the canvas object: it uses the default layout, and the field map and
// drone list are discarded.
GameObject& BuildTouchOverlay(Scene& scene) { return *BuildTouchOverlayParts(scene).root; }

} // namespace wc
