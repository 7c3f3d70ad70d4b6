#pragma once
// Builds a bike template from its designer file under assets/bikes/: the chassis body with its
// colliders, the two wheel bodies on their joints, the handlebar, the controller, sound and suspension
// with their tuning, the rider's seat, grips and pegs, the reach and scrape triggers, the look and the
// part groups the garage customises.
#include <string>

namespace wc {

class GameObject;

// `file` is relative to assets/. Throws DataError naming the file, the object and the field.
void BuildBikeTemplate(GameObject& root, const std::string& file);

} // namespace wc
