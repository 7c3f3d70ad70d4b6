/*
 * Builds the rating dialog in code and reports one result when it closes. Open creates an overlay
 * in the active scene, attaches the component and wires the buttons to Rate, Send and NotNow. Rate
 * only changes the stored count and the star colours; Send and NotNow both end in Finish, which
 * destroys the dialog's object and calls the callback. Open needs an active scene and does not
 * look for a dialog already there, so callers ask isOpen first.
 */
#include "platform/services/RatingDialog.h"

#include <algorithm>
#include <string>

#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TypeRegistry.h"
#include "platform/services/ServiceUi.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace wc {

WC_REGISTER_COMPONENT(RatingDialog)

namespace {
constexpr int kSortingOrder = 950;
const Rgba kGold{1, 0.76f, 0.16f, 1};
const Rgba kUnlit{1, 1, 1, 0.25f};
const Rgba kInk{0.07f, 0.08f, 0.11f, 1};
} // namespace

// Exposes the same three operations that the buttons call, so a reflected call follows the same
// path as a click.
void RatingDialog::Reflect(Reflector& r) {
    r.Field("stars", stars);
    r.Op("Rate", &RatingDialog::Rate);
    r.Op("Send", &RatingDialog::Send);
    r.Op("NotNow", &RatingDialog::NotNow);
}

RatingDialog& RatingDialog::Open(std::function<void(int)> onClosed) {
    using namespace service_ui;
    GameObject& root = Overlay(*SceneManager::activeScene(), "RatingDialog", kSortingOrder);
    RatingDialog* dialog = root.AddComponent<RatingDialog>();
    dialog->onClosed_ = std::move(onClosed);
    Cover(root, "Backdrop", Rgba{0, 0, 0, 0.6f});
    Image& card = Panel(root, "Card", {0.5f, 0.5f}, {0, 0}, {640, 400}, Rgba{0.12f, 0.14f, 0.19f, 1}, 30);
    card.borderColor = Rgba{1, 1, 1, 0.12f};
    card.borderWidth = 2;
    GameObject& c = card.gameObject();
    Image& head = Panel(c, "Heading", {0.5f, 1}, {0, -70}, {600, 80}, Rgba{0, 0, 0, 0}, 0);
    head.raycastTarget = false;
    Label(head.gameObject(), "Text", "Curtindo o Wheelie City?", 40, Rgba{1, 1, 1, 1});
    Image& sub = Panel(c, "Subheading", {0.5f, 1}, {0, -130}, {600, 40}, Rgba{0, 0, 0, 0}, 0);
    sub.raycastTarget = false;
    Label(sub.gameObject(), "Text", "Toque nas estrelas para avaliar", 24, Rgba{1, 1, 1, 0.7f}, false);
    RatingDialog* self = dialog;
    for (int i = 1; i <= 5; ++i) {
        // Stars sit 96 units apart around the middle one: i = 1 gives x = -192, i = 3 gives 0 and
        // i = 5 gives 192. At 84 wide, neighbours keep a gap of 12.
        Image& star = Panel(c, "Star" + std::to_string(i), {0.5f, 0.5f}, {(i - 3) * 96.0f, 0}, {84, 84},
                            Rgba{1, 1, 1, 0.06f}, 42);
        star.gameObject().AddComponent<Button>()->onClick.AddListener([self, i] { self->Rate(i); });
        // Labels are stored in star order, because Rate matches a label's index against the count.
        dialog->starLabels_.push_back(&Label(star.gameObject(), "Text", "★", 56, kUnlit, false, 0));
    }
    PushButton(c, "NotNow", {0.5f, 0}, {-140, 70}, {240, 72}, Rgba{1, 1, 1, 0.1f}, "AGORA NÃO", 26, Rgba{1, 1, 1, 0.85f},
               [self] { self->NotNow(); });
    PushButton(c, "Send", {0.5f, 0}, {140, 70}, {240, 72}, kGold, "ENVIAR", 28, kInk, [self] { self->Send(); });
    root.GetComponent<Canvas>()->Layout();
    return *dialog;
}

bool RatingDialog::isOpen() {
    Scene* scene = SceneManager::activeScene();
    return scene && scene->FindObjectOfType<RatingDialog>() != nullptr;
}

void RatingDialog::Rate(int starsGiven) {
    // Reflected calls can pass any number, so it is clamped: Rate(7) stores 5. Rate(3) then lights
    // indexes 0 to 2 and leaves 3 and 4 unlit.
    stars = std::clamp(starsGiven, 0, 5);
    for (std::size_t i = 0; i < starLabels_.size(); ++i)
        if (Text* t = starLabels_[i].get()) t->color = static_cast<int>(i) < stars ? kGold : kUnlit;
}

// Sending before any star is touched reports 0, the same result as NotNow.
void RatingDialog::Send() { Finish(stars); }
void RatingDialog::NotNow() { Finish(0); }

void RatingDialog::Finish(int result) {
    // Only the first close counts; a second button press must not report another result.
    if (closed_) return;
    closed_ = true;
    gameObject().scene().Destroy(gameObject());
    if (onClosed_) onClosed_(result);
}

} // namespace wc
