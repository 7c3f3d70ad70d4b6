// The phone's bank and betting apps and its restart of the game scene.
#include "Scripts/Cellphone.h"
#include "Scripts/CellphoneRules.h"
#include "Scripts/CellphoneStake.h"
#include "Scripts/GameManager.h"
#include "Scripts/MoneyText.h"
#include "Scripts/MonetizationManager.h"
#include "Scripts/SceneLoadScreen.h"
#include "platform/core/Random.h"
#include "platform/store/Store.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace wc {
namespace {

// The draw shows a new label every 0.3 s while its clock is under 3 s: eleven labels, 3.3 s.
constexpr float kDrawSeconds = 3;
constexpr float kDrawInterval = 0.3f;
// Beyond the forced case, one win in ten is followed by an advert.
constexpr int kLuckyAdvertFrom = 91;

void Show(const Ref<GameObject>& g) {
    if (GameObject* o = g.get()) o->SetActive(true);
}

int Balance() { return Store::Current().GetInt("Money", 0); }
void SetBalance(int value) { Store::Current().SetInt("Money", value); }

} // namespace

void Cellphone::StartUniBank() {
    Show(unibankMenu);
    // Read once on opening: a win while the app stays open shows at the next opening.
    if (Text* label = saldoText.get()) label->text = "R$" + MoneyText(Balance());
}

void Cellphone::StartBlade() { Show(bladeMenu); }

void Cellphone::SelectApost(int value) {
    if (inApost) return;
    apostSelected = value;
    if (Text* label = yourApost.get()) label->text = "Sua aposta: " + std::to_string(value) + "X";
}

void Cellphone::Apost() {
    if (inApost) return;
    const InputField* field = ifBlade.get();
    const std::optional<int> typed = field ? ParseStake(field->text) : std::nullopt;
    if (!typed) {
        // A stake that is not a positive whole number would bet nothing or pay the player for losing.
        Notify("Digite um valor válido para a aposta.");
        return;
    }
    if (Balance() < *typed) {
        Notify("Você não tem dinheiro suficiente.");
        return;
    }
    inApost = true;
    stake = *typed;
    SetBalance(Balance() - stake);
    StartCoroutine(ApostCoroutine());
}

Coroutine Cellphone::ApostCoroutine() {
    // Added in single precision as the draw has always counted: ten steps of 0.3 stay just under 3.
    float elapsed = 0;
    while (elapsed < kDrawSeconds) {
        if (Text* label = SortedApost.get()) label->text = values[static_cast<std::size_t>(Random::Range(0, 3))];
        co_await WaitForSeconds(kDrawInterval);
        elapsed += kDrawInterval;
    }
    const std::string drawn = GetFinalValueByProbability();
    if (Text* label = SortedApost.get()) label->text = drawn;
    if (apostSelected == BetMultiplier(drawn)) RewardPlayer();
    else Notify("Você perdeu R$" + MoneyText(stake) + ".");
    inApost = false;
}

std::string Cellphone::GetFinalValueByProbability() { return BetLabelForRoll(Random::Range(1, 101)); }

void Cellphone::RewardPlayer() {
    SetBalance(AddToBalance(Balance(), BetPayBack(stake, apostSelected)));
    Notify("Você ganhou R$" + MoneyText(static_cast<long long>(stake) * apostSelected) + "!");
    if (BetWinForcesAdvert(stake, apostSelected) || Random::Range(1, 101) >= kLuckyAdvertFrom)
        if (MonetizationManager* adverts = MonetizationManager::instance.get()) adverts->ShowInterstitialAd("load");
}

void Cellphone::AppRestart() {
    // The reload comes with the advert's reward; without an advert layer nothing is reloaded.
    if (MonetizationManager* adverts = MonetizationManager::instance.get()) adverts->ShowInterstitialAd("RestartScene");
}

void Cellphone::ReloadScene() {
    GameManager* manager = GameManager::instance.get();
    StartCoroutine(LoadSceneBehindLoadingScreen(manager ? manager->loadingScreen : Ref<GameObject>{}, "Game"));
}

} // namespace wc
