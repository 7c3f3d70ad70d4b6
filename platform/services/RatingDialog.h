#pragma once
// The rating dialog the review flow opens: five stars, "ENVIAR" and "AGORA NÃO". It closes on either
// button and reports the stars given (0 for "not now").
#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"

namespace wc {

class Text;

class RatingDialog final : public Behaviour {
    WC_COMPONENT(RatingDialog)
public:
    int stars = 0;

    void Reflect(Reflector& r) override;
    void Rate(int starsGiven);
    void Send();
    void NotNow();

    static RatingDialog& Open(std::function<void(int stars)> onClosed);
    static bool isOpen();

private:
    void Finish(int result);
    std::vector<Ref<Text>> starLabels_;
    std::function<void(int)> onClosed_;
    bool closed_ = false;
};

} // namespace wc
