#pragma once
// The rider's phone, drawn on the game screen: it slides up and away, shows the clock, peeks up with
// short notifications, and runs three apps. Ifoo sends the rider on deliveries to random destinations
// (marked in the world and on the minimap) and pays for each arrival; UniBank shows the balance; Blade
// takes bets on 2X, 3X or 8X. The phone also offers a restart of the game scene after an advert.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vec3.h"

namespace wc {

class InputField;
class Text;

class Cellphone : public Behaviour {
    WC_COMPONENT(Cellphone)
public:
    Ref<Transform> cellObj;
    Ref<Text> Hora;
    Ref<GameObject> notify;
    Ref<GameObject> unibankMenu;
    Ref<Text> saldoText;
    Ref<GameObject> ifooMenu;
    Ref<Transform> ifooContainer;
    Ref<GameObject> initi;
    Ref<GameObject> finil;
    Ref<GameObject> prefabCarrers;
    std::vector<std::string> NamesFict;
    std::vector<std::string> EndFict;
    std::vector<Vec3> positions;
    std::vector<Ref<GameObject>> instanciedCarrers;
    Ref<GameObject> bladeMenu;
    Ref<Text> SortedApost;
    Ref<Text> yourApost;
    Ref<InputField> ifBlade;
    Ref<GameObject> blipIfoo;
    Ref<GameObject> markerIfoo;

    static inline Ref<Cellphone> instance;

    // The phone's controls.
    void ToggleCellPhone();
    void ToggleIfoo();
    void StartIfoo();
    void CloseIfoo();
    void StartUniBank();
    void StartBlade();
    void SelectApost(int value);
    void Apost();
    void AppRestart();
    // The advert layer's "RestartScene" reward.
    void ReloadScene();

    // One notification banner for 3.9 s; notifications are not queued.
    Coroutine NotifyMsg(std::string msg);

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

    bool isOpen() const { return inCell; }
    bool isPeeking() const { return inSemiCell; }
    bool betRunning() const { return inApost; }
    int tripPay() const { return money; }
    Vec3 destination() const { return nextPos; }
    int chosenMultiplier() const { return apostSelected; }

private:
    void NewPos(bool afterArrival);
    void RemoveCarrers();
    void BuildJobList();
    void TestArrival();
    Coroutine ApostCoroutine();
    std::string GetFinalValueByProbability();
    void RewardPlayer();
    void Notify(std::string msg);

    int apostSelected = 2;
    std::vector<std::string> values{"2X", "3X", "8X"};
    Vec3 lastPos;
    Vec3 nextPos;
    Ref<GameObject> Player;
    int money = 0;
    bool inCell = false;
    bool inSemiCell = false;
    bool inApost = false;
    int stake = 0;  // the running bet's stake, fixed when it was placed
};

} // namespace wc
