#pragma once
// One stunt: which limbs stay on the bike while it is on its rear wheel. A limb whose flag is false lets
// go of its grip or peg, and the stunt pose moves it freely.
namespace wc {

class Reflector;

struct Manobra {
    bool canLHand = true;
    bool canRHand = true;
    bool canLFoot = true;
    bool canRFoot = true;

    void Reflect(Reflector& r);
};

} // namespace wc
