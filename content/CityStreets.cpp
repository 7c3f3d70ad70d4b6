/*
 * Lays the streets at height 0: a square of asphalt where two lines meet, and between junctions a
 * stretch made of a crossing, a run of lane and another crossing. Each stretch then gets parked
 * cars along both kerbs, placed by the dice and kept away from the given points. The dice are
 * shared and advance with every spot, so the order in which stretches and kerbs are built decides
 * which cars appear.
 */
#include "content/CityStreets.h"

#include <algorithm>
#include <cmath>

#include "content/CityAtlas.h"
#include "content/CityDice.h"
#include "content/CityMesh.h"

namespace wc {
namespace {

constexpr float kKeepClearMetres = 14;
constexpr float kCarFromKerb = 1.3f;

constexpr float kCarriagewayMetres = 12;  // an avenue is two carriageways side by side, or more

int T(CityTile t) { return CityAtlas::Of(t); }

// The width one lane tile spans across a street of `width`.
float AcrossTile(float width) { return width / std::max(1.0f, std::round(width / kCarriagewayMetres)); }

// Distance is measured on the ground, ignoring height. A point exactly 14 m away counts as clear,
// and so does everything when the list is empty.
bool Clear(Vec3 p, const std::vector<Vec3>& keepClear) {
    for (const Vec3& k : keepClear)
        if (std::hypot(p.x - k.x, p.z - k.z) < kKeepClearMetres) return false;
    return true;
}

// `at` is on the ground under the car's middle. The drawn boxes stack up: tyres from 0 to 0.4 m,
// body from about 0.38 to 1.03, glass from there to about 1.58.
void ParkedCar(CityMesh& mesh, Vec3 at, float yaw, int paint) {
    mesh.TurnedBox(at + Vec3{0, 0.2f, 0}, {1.7f, 0.4f, 3.3f}, yaw, T(CityTile::Tyre), Draw);
    mesh.TurnedBox(at + Vec3{0, 0.7f, 0}, {1.8f, 0.65f, 4.2f}, yaw, paint, Draw);
    // Yaw is in degrees and 57.2958 turns it into radians; the cabin sits 0.3 m behind the middle,
    // against the heading.
    const Vec3 back = Vec3{std::sin(yaw / 57.2958f), 0, std::cos(yaw / 57.2958f)} * -0.3f;
    mesh.TurnedBox(at + back + Vec3{0, 1.3f, 0}, {1.6f, 0.55f, 2.2f}, yaw, T(CityTile::Glass), Draw);
    // One compact box to hit, and to keep the navigation mesh's routes off.
    mesh.TurnedBox(at + Vec3{0, 0.8f, 0}, {1.8f, 1.6f, 4.2f}, yaw, paint, Collide | Obstacle);
}

// Cars along one kerb of a stretch: from `start` along `dir` for `length` metres.
void ParkAlong(CityMesh& mesh, const CityLayout& city, Vec3 start, Vec3 dir, float length, float yaw, CityDice& dice,
               const std::vector<Vec3>& keepClear) {
    // Spots keep 5 m beyond each crossing: with 4 m crossings, 16 m spacing and a 60 m stretch
    // they fall at 9, 25 and 41. A stretch of 18 m or less gets none. The spacing must be above
    // zero or the loop never ends.
    for (float s = city.crossingMetres + 5; s < length - city.crossingMetres - 5; s += city.parkedSpacing) {
        // Both draws are made before the tests, even for an empty spot, so changing the chance or
        // the clear points does not shift the dice for later cars.
        const bool park = dice.Next() < city.parkedChance;
        const int paint = dice.Int(0, 63);
        const Vec3 p = start + dir * s;
        if (park && Clear(p, keepClear)) ParkedCar(mesh, p, yaw, mesh.atlas().Paint(paint));
    }
}

} // namespace

void BuildJunction(CityMesh& mesh, const CityLayout& city, int ix, int jz) {
    const StreetLine& lx = city.linesX[static_cast<std::size_t>(ix)];
    const StreetLine& lz = city.linesZ[static_cast<std::size_t>(jz)];
    mesh.Rect({lx.at - lx.width / 2, 0, lz.at - lz.width / 2}, {lx.width, 0, 0}, {0, 0, lz.width}, T(CityTile::Asphalt), 8, 8,
              Draw | Collide | Drive);
}

void BuildStretchAlongZ(CityMesh& mesh, const CityLayout& city, int ix, int j, CityDice& dice, const std::vector<Vec3>& keepClear) {
    const StreetLine& l = city.linesX[static_cast<std::size_t>(ix)];
    // The stretch runs between the facing edges of junctions j and j + 1, so line j + 1 must
    // exist. Lines at 0 and 80, both 12 m wide, give 6 to 74.
    const float z0 = city.linesZ[static_cast<std::size_t>(j)].at + city.linesZ[static_cast<std::size_t>(j)].width / 2;
    const float z1 = city.linesZ[static_cast<std::size_t>(j + 1)].at - city.linesZ[static_cast<std::size_t>(j + 1)].width / 2;
    const float x0 = l.at - l.width / 2, c = city.crossingMetres, length = z1 - z0;
    const int use = Draw | Collide | Drive;
    mesh.Rect({x0, 0, z0}, {l.width, 0, 0}, {0, 0, c}, T(CityTile::Crossing), l.width, c, use);
    // The stretch must be longer than its two crossings: a negative length here would turn the
    // lane face down.
    mesh.Rect({x0, 0, z0 + c}, {l.width, 0, 0}, {0, 0, length - 2 * c}, T(CityTile::Lane), AcrossTile(l.width), 2 * city.laneMetres, use);
    mesh.Rect({x0, 0, z1 - c}, {l.width, 0, 0}, {0, 0, c}, T(CityTile::Crossing), l.width, c, use);
    // Cars on the low-x side face +z and those opposite face -z, each 1.3 m in from the kerb to
    // its middle.
    ParkAlong(mesh, city, {x0 + kCarFromKerb, 0, z0}, {0, 0, 1}, length, 0, dice, keepClear);
    ParkAlong(mesh, city, {l.at + l.width / 2 - kCarFromKerb, 0, z0}, {0, 0, 1}, length, 180, dice, keepClear);
}

void BuildStretchAlongX(CityMesh& mesh, const CityLayout& city, int jz, int i, CityDice& dice, const std::vector<Vec3>& keepClear) {
    const StreetLine& l = city.linesZ[static_cast<std::size_t>(jz)];
    const float x0 = city.linesX[static_cast<std::size_t>(i)].at + city.linesX[static_cast<std::size_t>(i)].width / 2;
    const float x1 = city.linesX[static_cast<std::size_t>(i + 1)].at - city.linesX[static_cast<std::size_t>(i + 1)].width / 2;
    const float zTop = l.at + l.width / 2, c = city.crossingMetres, length = x1 - x0;
    const int use = Draw | Collide | Drive;
    // Across the street is -z here, so the lane tile's width runs from the north kerb to the south one.
    mesh.Rect({x0, 0, zTop}, {0, 0, -l.width}, {c, 0, 0}, T(CityTile::Crossing), l.width, c, use);
    // With u along -z and v along +x, Cross(v, u) still points up; swapping the spans would turn
    // the road over.
    mesh.Rect({x0 + c, 0, zTop}, {0, 0, -l.width}, {length - 2 * c, 0, 0}, T(CityTile::Lane), AcrossTile(l.width), 2 * city.laneMetres, use);
    mesh.Rect({x1 - c, 0, zTop}, {0, 0, -l.width}, {c, 0, 0}, T(CityTile::Crossing), l.width, c, use);
    ParkAlong(mesh, city, {x0, 0, l.at - l.width / 2 + kCarFromKerb}, {1, 0, 0}, length, 90, dice, keepClear);
    ParkAlong(mesh, city, {x0, 0, zTop - kCarFromKerb}, {1, 0, 0}, length, 270, dice, keepClear);
}

} // namespace wc
