#pragma once
// The streets of the grid: junctions, lanes with their markings, zebra crossings at both ends of every
// stretch, and cars parked along the kerbs (kept clear of the places the game needs free).
#include <vector>

#include "content/CityLayout.h"

namespace wc {

class CityMesh;
class CityDice;

// The junction of street x-line `ix` with z-line `jz`.
void BuildJunction(CityMesh& mesh, const CityLayout& city, int ix, int jz);
// The stretch of x-line `ix` between z-lines `j` and `j + 1` (and the other way round).
void BuildStretchAlongZ(CityMesh& mesh, const CityLayout& city, int ix, int j, CityDice& dice, const std::vector<Vec3>& keepClear);
void BuildStretchAlongX(CityMesh& mesh, const CityLayout& city, int jz, int i, CityDice& dice, const std::vector<Vec3>& keepClear);

} // namespace wc
