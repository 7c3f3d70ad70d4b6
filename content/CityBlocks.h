#pragma once
// What stands on one block of the city, inside the kerbs of the streets around it: the pavement with
// its kerb, and the buildings, the square, a park, the gas station or a hill with its ramp and stairs.
#include "content/CityLayout.h"

namespace wc {

class CityMesh;
class CityAtlas;
class CityDice;

struct BlockRect {
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    float width() const { return x1 - x0; }
    float depth() const { return z1 - z0; }
};

void BuildBlock(CityMesh& mesh, const CityAtlas& atlas, const CityLayout& city, int cellX, int cellZ, CityDice& dice);

// Street furniture along the pavement's edge: lamps and trees.
void BuildPavementEdge(CityMesh& mesh, const CityAtlas& atlas, const CityLayout& city, const BlockRect& block, CityDice& dice);

} // namespace wc
