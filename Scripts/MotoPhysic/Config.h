#pragma once
// Wheelie tuning of one bike model.
namespace wc {

class Reflector;

struct Config {
    // Kept for the designers' data; the balance does not read it.
    float WheelieBrakeForce = 5;
    // How hard the steering yaws the bike while it rides on its rear wheel.
    float wheelieAngularMultiplier = 90;

    void Reflect(Reflector& r);
};

} // namespace wc
