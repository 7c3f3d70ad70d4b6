#pragma once
// The garage: one bike of the catalogue at a time in front of a slowly swaying camera. The player
// pages through the catalogue, buys a bike with money, unlocks it by an advert or a link, selects an
// owned bike, opens the customisation screen and starts the game behind the loading bar. Each start of
// the menu counts a launch, which paces the review prompt and the expiry of the drone.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/core/Reflect.h"

namespace wc {

class Customizations;
class ReviewManager;
struct ReviewInfo;
class Text;

class MainMenu : public Behaviour {
    WC_COMPONENT(MainMenu)
public:
    // A bike of the catalogue: bought (value above 0), unlocked by an advert, or by a link.
    struct Vehicle {
        Ref<GameObject> obj;
        bool isAd = false;
        int value = 0;
        std::string url;

        void Reflect(Reflector& r);
    };
    // One screen of the menu.
    struct Screen {
        Ref<GameObject> obj;

        void Reflect(Reflector& r);
    };

    std::vector<Screen> screens;
    Ref<Transform> camera;
    Ref<Text> moneyText;
    Ref<GameObject> notify;
    Ref<GameObject> loadingScreen;
    static inline Ref<MainMenu> instance;
    Ref<Customizations> custons;
    std::vector<Vehicle> motos;
    Ref<GameObject> buttonAd;
    Ref<GameObject> buttonMoney;
    Ref<GameObject> buttonUrlYT;
    Ref<GameObject> buttonUrlInsta;
    Ref<GameObject> buttonSelected;
    Ref<GameObject> buttonInGarage;
    Ref<GameObject> buttonNext;
    Ref<GameObject> buttonPrevious;
    int atualMoto = 0;
    float speed = 0.5f;
    float strength = 0.5f;

    MainMenu();
    ~MainMenu() override;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Start() override;

    void PlayButton();
    void SetScreen(int id);
    void UnlockBike();
    void SelectBike();
    void NextBike();
    void PreviousBike();
    void AtualizeButtons();
    void ApplyModify();
    void Notify(std::string text);

    Coroutine HandheldMotion();
    Coroutine LoadSceneAsyncCoroutine();
    Coroutine RequestReviews();

    int currentScreen() const { return idScreen; }
    int launches() const { return launchCount; }

private:
    void Show(int index);
    void Hide(Ref<GameObject>& object);

    int idScreen = 0;
    Ref<GameObject> activeMoto;
    int launchCount = 0;
    std::unique_ptr<ReviewManager> _reviewManager;
    std::unique_ptr<ReviewInfo> _playReviewInfo;
    Vec3 initialPosition;
    Quat initialRotation;
};

} // namespace wc
