/*
 * Runs the garage menu: browsing, unlocking and selecting bikes, switching screens and starting
 * the game. The store holds the lasting state (money, ownership as Bike_0, Bike_1 and so on, the
 * selected bike), while atualMoto is the bike on show and may differ from the selected one.
 * Browsing, unlocking and selecting change one of these and then call AtualizeButtons, which works
 * out the buttons afresh from both. Start must settle atualMoto and the ownership entries before
 * it first does so. Loading, camera sway and the review request run as coroutines.
 */
#include "Scripts/MainMenu.h"

#include "Scripts/Customizations.h"
#include "Scripts/MonetizationManager.h"
#include "Scripts/MotoCustonsRef.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Easing.h"
#include "platform/math/NumberFormat.h"
#include "platform/math/NumberLocale.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/ReviewManager.h"
#include "platform/services/ServiceSettings.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace wc {

WC_REGISTER_COMPONENT(MainMenu)

namespace {
constexpr int kStartingBalance = 8000;
constexpr int kInterstitialEveryPlays = 5;
constexpr int kDroneExpiresEveryLaunches = 5;
constexpr float kSwayDegreesPerStrength = 5;

bool IsReviewLaunch(int launch) { return launch == 3 || launch == 9 || launch == 12; }

std::string Amount(int value) { return FormatMoney(value, NumberLocale::FromSystem()); }

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* g = object.get()) g->SetActive(shown);
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    // An empty prefix would match every text, so it is refused; AtualizeButtons then falls back to
    // buttonUrlInsta.
    return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}
} // namespace

void MainMenu::Vehicle::Reflect(Reflector& r) {
    r.Field("obj", obj);
    r.Field("isAd", isAd);
    r.Field("value", value);
    r.Field("url", url);
}

void MainMenu::Screen::Reflect(Reflector& r) { r.Field("obj", obj); }

MainMenu::MainMenu() = default;
// Defined here, where the review headers are included, because deleting through a unique_ptr needs
// the complete type.
MainMenu::~MainMenu() = default;

void MainMenu::Reflect(Reflector& r) {
    r.Field("screens", screens);
    r.Field("camera", camera);
    r.Field("moneyText", moneyText);
    r.Field("notify", notify);
    r.Field("loadingScreen", loadingScreen);
    r.Field("custons", custons);
    r.Field("motos", motos);
    r.Field("buttonAd", buttonAd);
    r.Field("buttonMoney", buttonMoney);
    r.Field("buttonUrlYT", buttonUrlYT);
    r.Field("buttonUrlInsta", buttonUrlInsta);
    r.Field("buttonSelected", buttonSelected);
    r.Field("buttonInGarage", buttonInGarage);
    r.Field("buttonNext", buttonNext);
    r.Field("buttonPrevious", buttonPrevious);
    r.Field("atualMoto", atualMoto);
    r.Field("speed", speed);
    r.Field("strength", strength);
    r.Op("PlayButton", &MainMenu::PlayButton);
    r.Op("SetScreen", &MainMenu::SetScreen);
    r.Op("UnlockBike", &MainMenu::UnlockBike);
    r.Op("SelectBike", &MainMenu::SelectBike);
    r.Op("NextBike", &MainMenu::NextBike);
    r.Op("PreviousBike", &MainMenu::PreviousBike);
    r.Op("AtualizeButtons", &MainMenu::AtualizeButtons);
    r.Op("ApplyModify", &MainMenu::ApplyModify);
    r.Op("Notify", &MainMenu::Notify);
    r.Op("HandheldMotion", &MainMenu::HandheldMotion);
    r.Op("LoadSceneAsyncCoroutine", &MainMenu::LoadSceneAsyncCoroutine);
    r.Op("RequestReviews", &MainMenu::RequestReviews);
}

void MainMenu::Awake() { instance = this; }

void MainMenu::Start() {
    Store& store = Store::Current();
    // The starting balance is a gift of the first start only: the money earned in the game must
    // survive every return to the garage.
    if (store.GetInt("FirstTime", 0) == 0) {
        store.SetInt("Money", kStartingBalance);
        store.SetInt("FirstTime", 1);
    }
    const int bikes = static_cast<int>(motos.size());
    // Until here atualMoto holds the value it was set up with. That bike is hidden before the
    // stored choice replaces the index, or two bikes could stand in the garage at once.
    if (atualMoto >= 0 && atualMoto < bikes) {
        activeMoto = motos[static_cast<std::size_t>(atualMoto)].obj;
        Hide(activeMoto);
    }
    atualMoto = store.GetInt("Bike_Selected", 0);
    if (atualMoto < 0 || atualMoto >= bikes) {
        // A store from a build with a longer catalogue: show the first bike rather than none.
        Log::Warning("Bike_Selected = " + std::to_string(atualMoto) + " fora do catálogo; mostrando a moto 0");
        atualMoto = 0;
    }
    for (int i = 0; i < bikes; ++i) {
        const Vehicle& v = motos[static_cast<std::size_t>(i)];
        // Advert bikes with a price of 0 are locked again at every start of this menu, so an
        // earlier unlock does not carry over. This comes before AtualizeButtons, which would
        // otherwise show them as owned. Bike_Selected may still name such a bike; PlayButton then
        // opens screen 1 instead of the game.
        if (v.isAd && v.value == 0) {
            store.SetInt("Bike_" + std::to_string(i), 0);
            store.Save();
        }
    }
    AtualizeButtons();
    Show(atualMoto);
    if (Transform* cam = camera.get()) {
        initialPosition = cam->localPosition();
        initialRotation = cam->localRotation();
        StartCoroutine(HandheldMotion());
    }
    if (Customizations* c = custons.get()) c->motoAtual = activeMoto;
    // Counts starts of this menu, so coming back from the game adds one too.
    launchCount = store.GetInt("TimesLaunched", 0) + 1;
    Log::Info("timesLaunched: " + std::to_string(launchCount));
    store.SetInt("TimesLaunched", launchCount);
    if (IsReviewLaunch(launchCount)) StartCoroutine(RequestReviews());
    // The drone unlock is taken back on starts 5, 10, 15 and so on, however recently it was
    // gained.
    if (launchCount != 0 && launchCount % kDroneExpiresEveryLaunches == 0) store.SetInt("HasDrone", 0);
}

void MainMenu::Hide(Ref<GameObject>& object) { SetShown(object, false); }

void MainMenu::Show(int index) {
    // Overwrites activeMoto, so callers hide the old bike first; afterwards they could no longer
    // reach it this way.
    activeMoto = motos[static_cast<std::size_t>(index)].obj;
    SetShown(activeMoto, true);
    if (GameObject* bike = activeMoto.get())
        if (MotoCustonsRef* custom = bike->GetComponent<MotoCustonsRef>()) {
            custom->indexBike = index;
            custom->LoadModifications();
        }
}

void MainMenu::AtualizeButtons() {
    Store& store = Store::Current();
    const bool owned = store.GetInt("Bike_" + std::to_string(atualMoto), 0) == 1;
    // The default -1 matches no bike, so with nothing chosen yet no bike counts as selected.
    // Ownership is required as well, because Bike_Selected can name a bike that has been locked
    // again.
    const bool selected = owned && store.GetInt("Bike_Selected", -1) == atualMoto;
    if (Text* money = moneyText.get()) money->text = Amount(store.GetInt("Money", 0));
    // Everything is hidden first and the branches below show at most one of these, so none is left
    // over from the last bike.
    for (Ref<GameObject>* b : {&buttonAd, &buttonMoney, &buttonUrlYT, &buttonUrlInsta, &buttonSelected, &buttonInGarage})
        SetShown(*b, false);
    SetShown(buttonNext, atualMoto < static_cast<int>(motos.size()) - 1);
    SetShown(buttonPrevious, atualMoto > 0);
    const Vehicle& v = motos[static_cast<std::size_t>(atualMoto)];
    if (selected) {
        SetShown(buttonSelected, true);
    } else if (owned) {
        SetShown(buttonInGarage, true);
    } else if (v.value > 0) {
        // A price outranks the advert flag: a bike with both is sold for money, as in UnlockBike.
        SetShown(buttonMoney, true);
        if (GameObject* b = buttonMoney.get())
            if (Text* price = b->GetComponentInChildren<Text>(true)) price->text = "R$ " + Amount(v.value);
    } else if (v.isAd) {
        SetShown(buttonAd, true);
    } else if (!v.url.empty()) {
        SetShown(StartsWith(v.url, ServiceSettings::Current().videoSitePrefix) ? buttonUrlYT : buttonUrlInsta, true);
    }
}

void MainMenu::UnlockBike() {
    Store& store = Store::Current();
    const Vehicle& v = motos[static_cast<std::size_t>(atualMoto)];
    if (v.value > 0) {
        const int balance = store.GetInt("Money", 0);
        if (balance < v.value) {
            Notify("Dinheiro insuficiente.");
            return;
        }
        // A price equal to the balance is accepted and leaves 0; from 8000, a bike at 7500 leaves
        // 500.
        store.SetInt("Money", balance - v.value);
        store.SetInt("Bike_" + std::to_string(atualMoto), 1);
        if (MonetizationManager* ads = MonetizationManager::instance.get()) ads->ShowInterstitialAd("UnlockBike");
        Notify("Moto comprada com sucesso.");
    } else if (v.value == 0 && v.isAd) {
        if (MonetizationManager* ads = MonetizationManager::instance.get()) ads->ShowInterstitialAd("UnlockBike");
    } else if (!v.url.empty()) {
        LinkOpener::OpenURL(v.url);
        Notify("Abrindo URL para desbloqueio.");
        store.SetInt("Bike_" + std::to_string(atualMoto), 1);
    }
    AtualizeButtons();
}

void MainMenu::SelectBike() {
    Store::Current().SetInt("Bike_Selected", atualMoto);
    AtualizeButtons();
}

void MainMenu::NextBike() {
    Hide(activeMoto);
    // Show uses the index unchecked, so there must be a next bike: with 4 bikes, AtualizeButtons
    // offers buttonNext for indices 0 to 2 and buttonPrevious for 1 to 3.
    atualMoto += 1;
    Show(atualMoto);
    AtualizeButtons();
    // The customisation screen works on motoAtual, so it must follow every change of the shown
    // bike.
    if (Customizations* c = custons.get()) c->motoAtual = activeMoto;
}

void MainMenu::PreviousBike() {
    Hide(activeMoto);
    atualMoto -= 1;
    Show(atualMoto);
    AtualizeButtons();
    if (Customizations* c = custons.get()) c->motoAtual = activeMoto;
}

void MainMenu::SetScreen(int id) {
    idScreen = id;
    for (std::size_t i = 0; i < screens.size(); ++i) SetShown(screens[i].obj, static_cast<int>(i) == id);
    // Changing screens ends the browsing: the stored choice comes back, even when the player was
    // looking at another bike.
    atualMoto = Store::Current().GetInt("Bike_Selected", 0);
    if (atualMoto < 0 || atualMoto >= static_cast<int>(motos.size())) atualMoto = 0;
    Hide(activeMoto);
    Show(atualMoto);
    AtualizeButtons();
    if (Customizations* c = custons.get()) c->motoAtual = activeMoto;
}

void MainMenu::ApplyModify() {
    if (GameObject* bike = motos[static_cast<std::size_t>(atualMoto)].obj.get())
        if (MotoCustonsRef* custom = bike->GetComponent<MotoCustonsRef>()) custom->SaveModifications();
}

void MainMenu::Notify(std::string text) {
    GameObject* banner = notify.get();
    if (!banner) return;
    if (Text* label = banner->GetComponentInChildren<Text>(true)) label->text = text;
    if (Animator* animator = banner->GetComponentInChildren<Animator>(true)) animator->SetTrigger("Start");
}

void MainMenu::PlayButton() {
    Store& store = Store::Current();
    const int sel = store.GetInt("Bike_Selected", -1);
    // The chosen bike must also be owned; otherwise the player is sent to screen 1 and no press is
    // counted.
    if (sel < 0 || store.GetInt("Bike_" + std::to_string(sel), 0) != 1) {
        SetScreen(1);
        return;
    }
    const int count = store.GetInt("PlayClickCount", 0) + 1;
    store.SetInt("PlayClickCount", count);
    store.Save();
    // Presses 1 to 4 go on to the loading; the fifth resets the count, asks for an advert and
    // returns without starting the load here.
    if (count >= kInterstitialEveryPlays) {
        store.SetInt("PlayClickCount", 0);
        store.Save();
        if (MonetizationManager* ads = MonetizationManager::instance.get()) ads->ShowInterstitialAd("PlayGame3");
        return;
    }
    StartCoroutine(LoadSceneAsyncCoroutine());
}

Coroutine MainMenu::LoadSceneAsyncCoroutine() {
    GameObject* screen = loadingScreen.get();
    Image* bar = nullptr;
    Text* label = nullptr;
    if (screen) {
        screen->SetActive(true);
        // The bar is the screen's filled image; a plain one is its backdrop.
        for (Image* image : screen->GetComponentsInChildren<Image>(true))
            if (image->type == ImageType::Filled) {
                bar = image;
                break;
            }
        label = screen->GetComponentInChildren<Text>(true);
    }
    if (!bar) Log::Warning("Nenhuma barra de progresso (Image) encontrada na loadingScreen!");
    const std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync("Game");
    load->allowSceneActivation = false;
    if (label) label->text = "0%";
    const NumberLocale locale = NumberLocale::FromSystem();
    while (!load->isDone) {
        // The load counts as complete at 0.9, so progress is stretched to fill the bar: 0.45 shows
        // as 50%.
        const float p = clamp01(load->progress / 0.9f);
        if (bar) bar->fillAmount = p;
        if (label) label->text = FormatGeneral(p * 100, locale) + "%";
        if (load->progress >= 0.9f) {
            // A short pause keeps the full bar in view before the new scene is allowed to take
            // over.
            co_await WaitForSeconds(0.6);
            if (label) label->text = "100%";
            load->allowSceneActivation = true;
        }
        co_await WaitForSeconds(0.01);
    }
}

Coroutine MainMenu::HandheldMotion() {
    Transform* cam = camera.get();
    if (!cam) co_return;
    Vec3 targetPosition = cam->localPosition();
    Quat targetRotation = cam->localRotation();
    for (;;) {
        const float dt = Time::deltaTime();
        const float t = static_cast<float>(Time::time()) * speed;
        // The two samples run along different axes of the noise, so the tilt and the turn do not
        // move in step.
        const float nx = Random::PerlinNoise(t, 0);
        const float ny = Random::PerlinNoise(0, t);
        // The factors are capped at 1, so a long frame lands on the goal instead of overshooting
        // it: at 0.5 s, 4 * dt would be 2.
        targetPosition = Vec3::Lerp(targetPosition, initialPosition, clamp01(4 * dt));
        targetRotation = Quat::Slerp(targetRotation, initialRotation, clamp01(2 * dt));
        cam->SetLocalPosition(Vec3::Lerp(cam->localPosition(), targetPosition, clamp01(5 * dt)));
        const float sway = strength * kSwayDegreesPerStrength;
        // The sway is added to targetRotation and not to the camera's current rotation, so it
        // cannot build up from frame to frame. With strength 1, a noise value of 0.8 gives 0.3 * 5
        // = 1.5 degrees.
        cam->SetLocalRotation(targetRotation * Quat::Euler((ny - 0.5f) * sway, (nx - 0.5f) * sway, 0));
        co_await NextFrame();
    }
}

Coroutine MainMenu::RequestReviews() {
    _reviewManager = std::make_unique<ReviewManager>();
    const auto request = _reviewManager->RequestReviewFlow();
    // The waits hold plain pointers; the operations live in this sequence's frame.
    const ReviewRequestOperation* asked = request.get();
    co_await WaitUntil([asked] { return asked->isDone; });
    if (request->error != ReviewErrorCode::NoError || !request->result) {
        Log::Error("Error requesting review flow: " + std::string(ReviewErrorName(request->error)));
        co_return;
    }
    // The info is kept in a member while the launch runs and released only after it is done.
    _playReviewInfo = std::make_unique<ReviewInfo>(*request->result);
    const auto launch = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
    const ReviewLaunchOperation* launched = launch.get();
    co_await WaitUntil([launched] { return launched->isDone; });
    _playReviewInfo.reset();
    if (launch->error != ReviewErrorCode::NoError)
        Log::Error("Error launching review flow: " + std::string(ReviewErrorName(launch->error)));
}

} // namespace wc
