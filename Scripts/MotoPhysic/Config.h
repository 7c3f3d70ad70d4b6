#pragma once
// Wheelie tuning of one bike model.
namespace wc {

class Reflector;

struct Config {
    // Kept for the designers' data; the balance does not read it.
    float WheelieBrakeForce = 5;
    // How hard the steering yaws the bike while it rides on its rear wheel.
    float wheelieAngularMultiplier = 90;
    // How hard the body resists pitching while the lift holds the front up, and while the nose-down pull
    // brings it back. They set the pace of the wheelie, and so how late a thumb may be: at 20 the front
    // moves slowly enough for a player a fifth of a second late to catch it every time; nearer 10 it
    // asks for sharper thumbs (at 8 or less it outruns every thumb).
    float wheelieDamping = 20;
    float noseDownDamping = 20;

    void Reflect(Reflector& r);
};

} // namespace wc
