#include "content/City.h"

namespace wc {

void PopulateCity(Scene& scene, Transform& rider) {}

} // namespace wc
