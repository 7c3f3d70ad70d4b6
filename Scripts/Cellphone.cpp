/*
 * Slides the phone's panel between three heights and runs the delivery app. StartIfoo calls
 * NewPos, which picks a destination, shows the blip and marker and fixes the pay; Update then
 * calls TestArrival, which pays on arrival and calls NewPos for the next trip, until CloseIfoo. No
 * separate flag says that a delivery is running: the visible blip and marker are that state.
 * Notifications run as coroutines and raise the closed phone halfway while they last.
 */
#include "Scripts/Cellphone.h"

#include "Scripts/MoneyText.h"
#include "Scripts/CellphoneRules.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "platform/ai/MinimapRoute.h"
#include "platform/anim/Animator.h"
#include "platform/core/DeviceClock.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Easing.h"
#include "platform/store/Store.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace wc {

WC_REGISTER_COMPONENT(Cellphone)

namespace {

// Panel heights in the phone canvas's units: open, peeking with a notification, put away.
constexpr Vec3 kOpen{0, -50, 0};
constexpr Vec3 kPeeking{0, -700, 0};
constexpr Vec3 kClosed{0, -1155, 0};
constexpr float kSlideRate = 6;
constexpr double kNotificationSeconds = 3.9;
// A delivery counts as arrived inside this radius (a sphere: riding under it on a bridge does not).
constexpr float kArrivalRadius = 2;
constexpr int kPayPerMetre = 5;
constexpr int kFewestJobs = 8, kMostJobs = 11;
constexpr int kFirstOrderNumber = 1000, kLastOrderNumber = 9990;
// Two draws closer than this are the same point.
constexpr float kSamePointSqr = 1e-10f;
// The blip floats above the city, where the minimap's view from above sees it over the roofs.
constexpr float kBlipHeight = 15;

void Show(const Ref<GameObject>& g, bool shown) {
    if (GameObject* o = g.get()) o->SetActive(shown);
}
bool IsShown(const Ref<GameObject>& g) { return g && g->activeSelf(); }

// Null when there is no rider or the rider has no bag; callers test for it.
GameObject* RiderBag() {
    ThirdPersonController* rider = ThirdPersonController::instance.get();
    return rider ? rider->bag.get() : nullptr;
}

Text* ChildText(GameObject& entry, const char* name) {
    Transform* t = entry.transform().Find(name);
    return t ? t->gameObject().GetComponent<Text>() : nullptr;
}

// Returns a reference, so an empty list needs the static string to refer to. The upper bound of
// the draw is exclusive: a list of 5 gives indices 0 to 3.
const std::string& Draw(const std::vector<std::string>& list) {
    static const std::string none;
    if (list.empty()) return none;
    return list[static_cast<std::size_t>(Random::Range(0, JobTextIndexLimit(static_cast<int>(list.size()))))];
}

} // namespace

void Cellphone::Reflect(Reflector& r) {
    r.Field("cellObj", cellObj);
    r.Field("Hora", Hora);
    r.Field("notify", notify);
    r.Field("unibankMenu", unibankMenu);
    r.Field("saldoText", saldoText);
    r.Field("ifooMenu", ifooMenu);
    r.Field("ifooContainer", ifooContainer);
    r.Field("initi", initi);
    r.Field("finil", finil);
    r.Field("prefabCarrers", prefabCarrers);
    r.Field("NamesFict", NamesFict);
    r.Field("EndFict", EndFict);
    r.Field("positions", positions);
    r.Field("instanciedCarrers", instanciedCarrers);
    r.Field("bladeMenu", bladeMenu);
    r.Field("SortedApost", SortedApost);
    r.Field("yourApost", yourApost);
    r.Field("ifBlade", ifBlade);
    r.Field("blipIfoo", blipIfoo);
    r.Field("markerIfoo", markerIfoo);
    r.Op("ToggleCellPhone", &Cellphone::ToggleCellPhone);
    r.Op("ToggleIfoo", &Cellphone::ToggleIfoo);
    r.Op("StartIfoo", &Cellphone::StartIfoo);
    r.Op("CloseIfoo", &Cellphone::CloseIfoo);
    r.Op("StartUniBank", &Cellphone::StartUniBank);
    r.Op("StartBlade", &Cellphone::StartBlade);
    r.Op("SelectApost", &Cellphone::SelectApost);
    r.Op("Apost", &Cellphone::Apost);
    r.Op("AppRestart", &Cellphone::AppRestart);
    r.Op("ReloadScene", &Cellphone::ReloadScene);
    r.Op("NotifyMsg", &Cellphone::NotifyMsg);
}

void Cellphone::Start() {
    instance = this;
    // The clock runs only while the phone is open; until the first opening it shows the time of the start
    // rather than the layout's placeholder when a notification makes the closed phone peek.
    if (Text* clock = Hora.get()) clock->text = PhoneClockText(DeviceClock::Now());
}

void Cellphone::Update() {
    // The rider may start later than the phone, so the lookup repeats each frame. Until it
    // succeeds the panel does not move and arrivals are not tested, which lets TestArrival use
    // Player without a check of its own.
    if (!Player) {
        if (ThirdPersonController* rider = ThirdPersonController::instance.get()) Player = &rider->gameObject();
        return;
    }
    Vec3 target = kClosed;
    // An open phone takes precedence over peeking, so a notification never pulls the open panel
    // down.
    if (inCell) {
        if (Text* clock = Hora.get()) clock->text = PhoneClockText(DeviceClock::Now());
        target = kOpen;
    } else if (inSemiCell) {
        target = kPeeking;
    }
    if (Transform* panel = cellObj.get()) {
        // Moves by a share of the remaining distance, about a tenth per frame at 60 frames a
        // second, so the slide slows as it nears the target. The clamp stops a long frame from
        // overshooting.
        const float k = clamp01(kSlideRate * Time::deltaTime());
        const Vec3 current = panel->localPosition();
        panel->SetLocalPosition(current + (target - current) * k);
    }
    TestArrival();
}

void Cellphone::TestArrival() {
    // Either object being hidden means no delivery is running.
    if (!IsShown(markerIfoo) || !IsShown(blipIfoo)) return;
    if (Vec3::Distance(Player->transform().position(), nextPos) >= kArrivalRadius) return;
    // Widened before multiplying so that a large unit cannot overflow int. A trip of 250 units
    // pays 1250.
    const long long pay = static_cast<long long>(money) * kPayPerMetre;
    Store& store = Store::Current();
    store.SetInt("Money", AddToBalance(store.GetInt("Money", 0), pay));
    Notify("Entrega finalizada (R$" + MoneyText(pay) + ")");
    // Has to come after the payment, because it overwrites money. It also draws a new destination,
    // so the same arrival is not normally paid again in the next frame.
    NewPos(true);
}

void Cellphone::ToggleCellPhone() {
    if (inCell) {
        // One press puts the app on top away; the phone itself goes once no app is open.
        for (const Ref<GameObject>* app : {&ifooMenu, &unibankMenu, &bladeMenu})
            if (IsShown(*app)) {
                // The order of the list decides: with Ifoo and UniBank both open, the first press
                // hides Ifoo, the second UniBank, and the third puts the phone away.
                Show(*app, false);
                return;
            }
        inCell = false;
        return;
    }
    inCell = true;
}

// The message is taken by value so that the coroutine owns its text however long it is suspended.
Coroutine Cellphone::NotifyMsg(std::string msg) {
    Show(notify, true);
    inSemiCell = true;
    if (GameObject* banner = notify.get()) {
        if (Animator* a = banner->GetComponentInChildren<Animator>()) a->SetTrigger("start");
        if (Text* label = banner->GetComponentInChildren<Text>()) label->text = msg;
    }
    co_await WaitForSeconds(kNotificationSeconds);
    // Each notification ends its own way: an earlier one's end hides a later one that still had time.
    Show(notify, false);
    inSemiCell = false;
}

void Cellphone::Notify(std::string msg) { StartCoroutine(NotifyMsg(std::move(msg))); }

void Cellphone::ToggleIfoo() {
    // Despite the name this only opens the app; ToggleCellPhone is what hides it again.
    if (IsShown(ifooMenu)) return;
    Show(ifooMenu, true);
    // Jobs left from an earlier opening are kept, and a new list is built only once the old one
    // has been used up.
    if (!instanciedCarrers.empty()) return;
    BuildJobList();
}

void Cellphone::BuildJobList() {
    GameObject* entryTemplate = prefabCarrers.get();
    Transform* list = ifooContainer.get();
    if (!entryTemplate || !list) return;
    // The upper bound is exclusive, hence the + 1: 8 to 11 jobs.
    const int n = Random::Range(kFewestJobs, kMostJobs + 1);
    for (int i = 0; i < n; ++i) {
        GameObject& entry = gameObject().scene().Instantiate(*entryTemplate, list);
        entry.name = "Job";
        entry.SetActive(true);
        const int order = Random::Range(kFirstOrderNumber, kLastOrderNumber + 1);
        if (Text* name = ChildText(entry, "Name")) name->text = std::to_string(order) + " - " + Draw(NamesFict);
        if (Text* place = ChildText(entry, "Local")) place->text = Draw(EndFict);
        instanciedCarrers.emplace_back(&entry);
    }
}

void Cellphone::StartIfoo() {
    Show(initi, false);
    Show(finil, true);
    // Must be set before NewPos, which measures the first trip from here and avoids drawing this
    // same point.
    if (ThirdPersonController* rider = ThirdPersonController::instance.get()) lastPos = rider->transform().position();
    Notify("Serviço iniciado!");
    if (GameObject* bag = RiderBag()) bag->SetActive(true);
    NewPos(false);
}

// Begins the next trip, taking one job off the list each time. After an arrival the trip is
// measured from the delivery point itself, not from the rider, who may be up to two metres away
// from it.
void Cellphone::NewPos(bool afterArrival) {
    RemoveCarrers();
    if (afterArrival) lastPos = nextPos;
    if (positions.empty()) return;
    const int count = static_cast<int>(positions.size());
    // Redraws while the point equals the last one, but at most as many times as there are
    // positions, so a list with a single entry still ends the loop. The last draw then stands,
    // even if it is the same point.
    for (int tries = 0; tries < count;) {
        nextPos = positions[static_cast<std::size_t>(Random::Range(0, count))];
        ++tries;
        if ((nextPos - lastPos).sqrMagnitude() >= kSamePointSqr) break;
    }
    Show(blipIfoo, true);
    Show(markerIfoo, true);
    if (GameObject* blip = blipIfoo.get()) blip->transform().SetPosition({nextPos.x, kBlipHeight, nextPos.z});
    if (GameObject* marker = markerIfoo.get()) {
        marker->transform().SetPosition(nextPos);
        // A scene without a minimap (or without its route) still runs deliveries: marker, blip and pay.
        if (MinimapRoute* route = gameObject().scene().FindObjectOfType<MinimapRoute>()) {
            route->SetDestination(&marker->transform());
            route->StartRoute();
        }
    }
    // The pay follows the straight line between the two points and is fixed now, so detours do not
    // change it.
    money = TripPayUnit(Vec3::Distance(lastPos, nextPos));
}

void Cellphone::RemoveCarrers() {
    // Entries destroyed by something else (a scene tear-down) drop out first.
    std::erase_if(instanciedCarrers, [](const Ref<GameObject>& e) { return !e; });
    // An empty list has no valid index to draw; deliveries go on without jobs listed.
    if (instanciedCarrers.empty()) return;
    const auto index = static_cast<std::size_t>(Random::Range(0, static_cast<int>(instanciedCarrers.size())));
    // Destroyed before the erase, since the list entry is what leads to the object.
    gameObject().scene().Destroy(*instanciedCarrers[index]);
    instanciedCarrers.erase(instanciedCarrers.begin() + static_cast<std::ptrdiff_t>(index));
}

// Hiding the blip and marker is what ends the delivery: TestArrival then returns early and the
// unfinished trip is not paid.
void Cellphone::CloseIfoo() {
    Show(blipIfoo, false);
    Show(markerIfoo, false);
    Show(initi, true);
    Show(finil, false);
    if (GameObject* bag = RiderBag()) bag->SetActive(false);
    Notify("Serviço finalizado!");
    if (MinimapRoute* route = gameObject().scene().FindObjectOfType<MinimapRoute>()) route->StopRoute();
}

} // namespace wc
