/*
 * Closes the city off with a raised pavement band and a ring of tall boxes, then lays grass around
 * it. Both functions split a frame into four sides the same way: south and north run the full
 * width and take the corners, west and east fill the length between them, so the sides meet
 * without overlapping.
 */
#include "content/CityEdge.h"

#include <algorithm>

#include "content/CityAtlas.h"
#include "content/CityDice.h"
#include "content/CityMesh.h"

namespace wc {
namespace {
constexpr float kPieceMetres = 36;
constexpr float kCountrysideMetres = 900;
int T(CityTile t) { return CityAtlas::Of(t); }
} // namespace

void BuildEdge(CityMesh& mesh, const CityLayout& city, CityDice& dice) {
    const float x0 = city.minX(), x1 = city.maxX(), z0 = city.minZ(), z1 = city.maxZ();
    // The outer edges of the outermost streets, where the band begins. front() and back() need
    // non-empty lists; the loader asks for at least two streets each way.
    const float ix0 = city.linesX.front().at - city.linesX.front().width / 2, ix1 = city.linesX.back().at + city.linesX.back().width / 2;
    const float iz0 = city.linesZ.front().at - city.linesZ.front().width / 2, iz1 = city.linesZ.back().at + city.linesZ.back().width / 2;
    const float kerb = city.kerbHeight;
    const int kerbTile = T(CityTile::Kerb), pave = T(CityTile::Pavement);
    // The pavement band, south and north full width, west and east between them.
    mesh.Box({x0, 0, z0}, {x1, kerb, iz0}, kerbTile, pave, {2, 0.3f}, 4);
    mesh.Box({x0, 0, iz1}, {x1, kerb, z1}, kerbTile, pave, {2, 0.3f}, 4);
    mesh.Box({x0, 0, iz0}, {ix0, kerb, iz1}, kerbTile, pave, {2, 0.3f}, 4);
    mesh.Box({ix1, 0, iz0}, {x1, kerb, iz1}, kerbTile, pave, {2, 0.3f}, 4);
    // The ring of buildings, in pieces of their own heights; the corners are covered by the south and north rows.
    const float t = city.wallThickness;
    // The number up to 63 may exceed the colours there are, as Facade wraps it: with 5 colours, 63
    // becomes 3.
    auto Piece = [&](float ax, float az, float bx, float bz) {
        const float h = city.wallHeight + dice.Range(0, 14);
        const int facade = mesh.atlas().Facade(dice.Int(0, 63));
        mesh.Box({ax, 0, az}, {bx, h, bz}, facade, T(CityTile::Roof), {14, 4 * 3.2f}, 10);
    };
    // The last piece is cut to fit, so 100 m become 36, 36 and 28. The 0.1 m margin keeps rounding
    // from adding a sliver at the end.
    for (float x = x0 - t; x < x1 + t - 0.1f; x += kPieceMetres) {
        const float e = std::min(x1 + t, x + kPieceMetres);
        Piece(x, z0 - t, e, z0);
        Piece(x, z1, e, z1 + t);
    }
    for (float z = z0; z < z1 - 0.1f; z += kPieceMetres) {
        const float e = std::min(z1, z + kPieceMetres);
        Piece(x0 - t, z, x0, e);
        Piece(x1, z, x1 + t, e);
    }
}

void BuildCountryside(CityMesh& mesh, const CityLayout& city) {
    const float m = kCountrysideMetres;
    const float x0 = city.minX() - m, x1 = city.maxX() + m, z0 = city.minZ() - m, z1 = city.maxZ() + m;
    const int grass = T(CityTile::Grass);
    // Large tiles: the fields are only seen from afar.
    mesh.Rect({x0, -0.05f, z0}, {x1 - x0, 0, 0}, {0, 0, city.minZ() - z0}, grass, 64, 64, Draw);
    mesh.Rect({x0, -0.05f, city.maxZ()}, {x1 - x0, 0, 0}, {0, 0, z1 - city.maxZ()}, grass, 64, 64, Draw);
    // West and east stop at the city's limits, which leaves a hole under the city itself.
    mesh.Rect({x0, -0.05f, city.minZ()}, {city.minX() - x0, 0, 0}, {0, 0, city.maxZ() - city.minZ()}, grass, 64, 64, Draw);
    mesh.Rect({city.maxX(), -0.05f, city.minZ()}, {x1 - city.maxX(), 0, 0}, {0, 0, city.maxZ() - city.minZ()}, grass, 64, 64, Draw);
}

} // namespace wc
