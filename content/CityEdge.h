#pragma once
// The city's rim: a pavement band outside the last streets, then a ring of tall buildings with no gap,
// so nothing rides out of the map; beyond it, fields to the horizon.
#include "content/CityLayout.h"

namespace wc {

class CityMesh;
class CityDice;

void BuildEdge(CityMesh& mesh, const CityLayout& city, CityDice& dice);
// Grass out to the horizon, drawn only: whatever gets past the rim falls through it to be rescued.
void BuildCountryside(CityMesh& mesh, const CityLayout& city);

} // namespace wc
