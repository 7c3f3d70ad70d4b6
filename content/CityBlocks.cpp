/*
 * Fills one city cell with geometry, all added to the CityMesh it is given. BuildBlock lays the
 * pavement slab, takes the sidewalk width off each side to get the lot, and hands the lot to the
 * filler for the cell's kind; the lamps and trees along the kerb come last. The use flags (Draw,
 * Collide, Drive, Obstacle) let a shape be drawn in detail and collided as something simpler.
 * Random choices come from one CityDice in a fixed order, so adding, removing or moving a draw
 * changes whatever is built after it with the same dice.
 */
#include "content/CityBlocks.h"

#include <algorithm>
#include <cmath>

#include "content/CityAtlas.h"
#include "content/CityDice.h"
#include "content/CityMesh.h"

namespace wc {
namespace {

constexpr float kFacadeMetres = 14;  // a façade tile is four windows wide
constexpr float kPavementMetres = 4;
constexpr float kGroundMetres = 8;

int T(CityTile t) { return CityAtlas::Of(t); }

// Returns an index into city.kinds. Both corners of a district belong to it, and the last district
// that holds the cell wins, so a later entry can overlay part of an earlier one. Without a
// district, or with one that lists no kinds, the pick is even over all the city's kinds.
int PickKind(const CityLayout& city, int i, int j, CityDice& dice) {
    const District* chosen = nullptr;
    for (const District& d : city.districts)
        if (i >= d.fromX && i <= d.toX && j >= d.fromZ && j <= d.toZ) chosen = &d;
    if (!chosen || chosen->kinds.empty()) return dice.Int(0, static_cast<int>(city.kinds.size()) - 1);
    int total = 0;
    for (const auto& [kind, weight] : chosen->kinds) total += std::max(0, weight);
    // Weights 3 and 1 give a roll of 0 to 3: 0, 1 and 2 pick the first kind, while 3 drops to 0
    // after the subtraction and picks the second. Negative weights count as 0 both here and in the
    // loop; when the total is 0 nothing matches and the first kind is returned.
    int roll = dice.Int(0, std::max(0, total - 1));
    for (const auto& [kind, weight] : chosen->kinds) {
        if (roll < weight) return kind;
        roll -= std::max(0, weight);
    }
    return chosen->kinds.front().first;
}

// Fills the whole of r from base upwards; the kind's widths and depths are not read here. The shop
// chance is drawn only from three floors up, so the number of draws depends on the floor count.
void Building(CityMesh& mesh, const CityAtlas& atlas, const CityLayout& city, const BuildingKind& kind, BlockRect r, float base,
              CityDice& dice, int use) {
    const int floors = dice.Int(kind.minFloors, kind.maxFloors);
    const float height = floors * city.floorMetres;
    const int facade = atlas.Facade(kind.facades[static_cast<std::size_t>(dice.Int(0, static_cast<int>(kind.facades.size()) - 1))]);
    const Vec3 low{r.x0, base, r.z0}, high{r.x1, base + height, r.z1};
    if (floors >= 3 && dice.Next() < 0.55f) {
        // Shops on the ground floor: drawn as two boxes, collided as one.
        const float shop = base + city.floorMetres;
        mesh.Box(low, {r.x1, shop, r.z1}, T(CityTile::Shopfront), T(CityTile::Roof), {8, city.floorMetres}, 10, Draw);
        mesh.Box({r.x0, shop, r.z0}, high, facade, T(CityTile::Roof), {kFacadeMetres, 4 * city.floorMetres}, 10, Draw);
        // Clearing Draw keeps the caller's other flags, so Collide, and Obstacle on a hill, cover
        // the full height without drawing the walls twice.
        mesh.Box(low, high, facade, T(CityTile::Roof), {kFacadeMetres, 4 * city.floorMetres}, 10, use & ~Draw);
    } else {
        mesh.Box(low, high, facade, T(CityTile::Roof), {kFacadeMetres, 4 * city.floorMetres}, 10, use);
    }
    // A roof-top plant room on the taller ones breaks the skyline.
    if (floors >= 8 && r.width() > 10 && r.depth() > 10) {
        // The room reaches at most 2 + 3 = 5 m from the centre in x and 2 + 2.5 = 4.5 m in z, so
        // on a roof more than 10 m each way it cannot hang over the edge.
        const float cx = (r.x0 + r.x1) / 2 + dice.Range(-2, 2), cz = (r.z0 + r.z1) / 2 + dice.Range(-2, 2);
        mesh.Box({cx - 3, base + height, cz - 2.5f}, {cx + 3, base + height + 3, cz + 2.5f}, T(CityTile::Concrete), T(CityTile::Roof),
                 {6, 3}, 6, Draw);
    }
}

// One row of buildings along a side of the lot area: `along` x (true) or z, between `from` and `to`,
// fronting the line `front` and reaching `dir` (+1 or -1) into the block. Returns the deepest building.
float Row(CityMesh& mesh, const CityAtlas& atlas, const CityLayout& city, int i, int j, bool alongX, float from, float to,
          float front, float dir, float maxDepth, float base, CityDice& dice, int use) {
    float deepest = 0;
    float pos = from;
    while (to - pos > 6) {
        const BuildingKind& kind = city.kinds[static_cast<std::size_t>(PickKind(city, i, j, dice))];
        float w = dice.Range(kind.minWidth, kind.maxWidth);
        // When too little would remain for another building, this one takes the rest: with 40 m
        // left, a width of 32 and a minimum of 12, the remaining 8 is below 8.4, so the width
        // becomes 40. A width beyond the space left gives a negative remainder and is cut the same
        // way.
        if (to - pos - w < kind.minWidth * 0.7f) w = to - pos;
        const float d = std::min(maxDepth, dice.Range(kind.minDepth, kind.maxDepth));
        deepest = std::max(deepest, d);
        const float a = pos, b = pos + w;
        const float f0 = front, f1 = front + dir * d;
        // With dir -1 the far side has the smaller coordinate; sorting the two keeps width() and
        // depth() positive, as the roof test in Building needs.
        BlockRect r = alongX ? BlockRect{a, std::min(f0, f1), b, std::max(f0, f1)} : BlockRect{std::min(f0, f1), a, std::max(f0, f1), b};
        Building(mesh, atlas, city, kind, r, base, dice, use);
        // Now and then an alley between two buildings.
        pos = b + (dice.Next() < 0.2f ? 3.0f : 0.0f);
    }
    return deepest;
}

void Buildings(CityMesh& mesh, const CityAtlas& atlas, const CityLayout& city, int i, int j, BlockRect lot, float base, CityDice& dice) {
    // A lot 60 m deep allows each row 29 m, which leaves at least 2 m between their backs.
    const float half = lot.depth() / 2 - 1;
    const float south = Row(mesh, atlas, city, i, j, true, lot.x0, lot.x1, lot.z0, +1, half, base, dice, Draw | Collide);
    const float north = Row(mesh, atlas, city, i, j, true, lot.x0, lot.x1, lot.z1, -1, half, base, dice, Draw | Collide);
    const float sideDepth = lot.width() / 2 - 1;
    // The side rows run between the deepest buildings of the south and north rows, so the corners
    // are not built twice; those two rows must come first. With 6 m or less in between, Row builds
    // nothing here.
    Row(mesh, atlas, city, i, j, false, lot.z0 + south, lot.z1 - north, lot.x0, +1, sideDepth, base, dice, Draw | Collide);
    Row(mesh, atlas, city, i, j, false, lot.z0 + south, lot.z1 - north, lot.x1, -1, sideDepth, base, dice, Draw | Collide);
    // The yard behind the façades, seen from above.
    mesh.Rect({lot.x0, base + 0.02f, lot.z0}, {lot.width(), 0, 0}, {0, 0, lot.depth()}, T(CityTile::Grass), kGroundMetres * 2,
              kGroundMetres * 2, Draw);
}

void Tree(CityMesh& mesh, Vec3 at, float scale) {
    mesh.Cylinder(at, 0.2f * scale, 2.8f * scale, 6, T(CityTile::Bark), Draw);
    // The trunk collides as an upright box of fixed size: at scale 1.4 it is drawn 3.92 m high and
    // still collides up to 2.8 m.
    mesh.Box(at - Vec3{0.2f, 0, 0.2f}, at + Vec3{0.2f, 2.8f, 0.2f}, T(CityTile::Bark), T(CityTile::Bark), {1, 1}, 1, Collide);
    mesh.Blob(at + Vec3{0, 3.9f * scale, 0}, Vec3{2.0f, 1.7f, 2.0f} * scale, T(CityTile::Leaves));
}

void Square(CityMesh& mesh, const CityLayout& city, BlockRect lot, float base, CityDice& dice) {
    mesh.Rect({lot.x0, base + 0.01f, lot.z0}, {lot.width(), 0, 0}, {0, 0, lot.depth()}, T(CityTile::Plaza), 8, 8, Draw);
    const Vec3 c{(lot.x0 + lot.x1) / 2, base, (lot.z0 + lot.z1) / 2};
    mesh.Cylinder(c, 5, 0.6f, 20, T(CityTile::Concrete), Draw | Collide);
    mesh.Cylinder(c + Vec3{0, 0.05f, 0}, 4.6f, 0.5f, 20, T(CityTile::Water), Draw);
    mesh.Cylinder(c, 0.6f, 2.6f, 10, T(CityTile::Concrete), Draw | Collide);
    mesh.Blob(c + Vec3{0, 2.8f, 0}, {1.2f, 0.5f, 1.2f}, T(CityTile::Water));
    // Ten trees, 36 degrees apart. The 24 m radius does not follow the lot's size, so a lot less
    // than 48 m wide would get trees outside its edge.
    for (int k = 0; k < 10; ++k) {
        const float a = 6.2831853f * k / 10;
        Tree(mesh, c + Vec3{std::cos(a) * 24, 0, std::sin(a) * 24}, dice.Range(0.9f, 1.2f));
    }
    // Benches by the fountain.
    for (int k = 0; k < 4; ++k) {
        // The half step puts the benches at 45, 135, 225 and 315 degrees. A yaw of 90 minus that
        // angle points their 0.6 m depth at the fountain and lays their 2.2 m length across it.
        const float a = 6.2831853f * (k + 0.5f) / 4;
        mesh.TurnedBox(c + Vec3{std::cos(a) * 9, 0.25f, std::sin(a) * 9}, {2.2f, 0.5f, 0.6f}, -a * 57.2958f + 90, T(CityTile::Bark));
    }
}

void Park(CityMesh& mesh, BlockRect lot, float base, CityDice& dice) {
    mesh.Rect({lot.x0, base + 0.01f, lot.z0}, {lot.width(), 0, 0}, {0, 0, lot.depth()}, T(CityTile::Grass), kGroundMetres, kGroundMetres, Draw);
    const float cx = (lot.x0 + lot.x1) / 2, cz = (lot.z0 + lot.z1) / 2;
    // Two paths across, meeting in the middle.
    mesh.Rect({lot.x0, base + 0.02f, cz - 2}, {lot.width(), 0, 0}, {0, 0, 4}, T(CityTile::Pavement), kPavementMetres, kPavementMetres, Draw);
    mesh.Rect({cx - 2, base + 0.02f, lot.z0}, {4, 0, 0}, {0, 0, lot.depth()}, T(CityTile::Pavement), kPavementMetres, kPavementMetres, Draw);
    for (float x = lot.x0 + 5; x < lot.x1 - 3; x += 11)
        for (float z = lot.z0 + 5; z < lot.z1 - 3; z += 11) {
            const Vec3 at{x + dice.Range(-3, 3), base, z + dice.Range(-3, 3)};
            // The paths reach 2 m from the centre lines, so a limit of 4 leaves another 2 m clear
            // beside them. The chance is drawn only for spots that pass, and about a quarter of
            // those stay bare.
            if (std::fabs(at.x - cx) < 4 || std::fabs(at.z - cz) < 4 || dice.Next() < 0.25f) continue;
            Tree(mesh, at, dice.Range(0.8f, 1.4f));
        }
}

void GasStation(CityMesh& mesh, const CityAtlas& atlas, const CityLayout& city, BlockRect lot, float base, CityDice& dice) {
    mesh.Rect({lot.x0, base + 0.01f, lot.z0}, {lot.width(), 0, 0}, {0, 0, lot.depth()}, T(CityTile::Concrete), 6, 6, Draw);
    const float cx = (lot.x0 + lot.x1) / 2, cz = lot.z0 + 14;
    for (float dx : {-10.0f, 10.0f})
        for (float dz : {-5.0f, 5.0f}) {
            const Vec3 p{cx + dx, base, cz + dz};
            mesh.Cylinder(p, 0.3f, 5, 8, T(CityTile::Metal), Draw);
            mesh.Box(p - Vec3{0.3f, 0, 0.3f}, p + Vec3{0.3f, 5, 0.3f}, T(CityTile::Metal), T(CityTile::Metal), {1, 1}, 1, Collide);
        }
    mesh.Box({cx - 12, base + 5, cz - 7}, {cx + 12, base + 5.9f, cz + 7}, T(CityTile::CanopyRed), T(CityTile::Roof), {24, 0.9f}, 12,
             Draw | Collide);
    for (float dx : {-6.0f, 0.0f, 6.0f}) {
        mesh.Box({cx + dx - 0.4f, base, cz - 0.9f}, {cx + dx + 0.4f, base + 0.3f, cz + 0.9f}, T(CityTile::Concrete), T(CityTile::Concrete),
                 {2, 0.3f}, 2, Draw | Collide);
        mesh.Box({cx + dx - 0.3f, base + 0.3f, cz - 0.5f}, {cx + dx + 0.3f, base + 1.9f, cz + 0.5f}, T(CityTile::CanopyRed),
                 T(CityTile::Metal), {1, 1.6f}, 1, Draw | Collide);
    }
    // The shop at the back and the price sign by the street.
    const BuildingKind shop{"shop", 1, 1, 22, 22, 10, 10, {0}};
    // A single floor rules out the shop front and the roof room. The rectangle sets the size, 22
    // by 10 m, and ends 4 m short of the lot's north side.
    Building(mesh, atlas, city, shop, BlockRect{cx - 11, lot.z1 - 14, cx + 11, lot.z1 - 4}, base, dice, Draw | Collide);
    const Vec3 sign{lot.x0 + 4, base, lot.z0 + 3};
    mesh.Box(sign - Vec3{0.2f, 0, 0.2f}, sign + Vec3{0.2f, 6, 0.2f}, T(CityTile::Metal), T(CityTile::Metal), {1, 6}, 1, Draw | Collide);
    mesh.Box(sign + Vec3{-1.5f, 6, -0.3f}, sign + Vec3{1.5f, 9, 0.3f}, T(CityTile::CanopyRed), T(CityTile::CanopyRed), {3, 3}, 3, Draw);
}

// A plateau filling the lot, climbed by a steep narrow street along its south side (rising westward from
// the east pavement) and by stairs down its east side to the north pavement.
void Hill(CityMesh& mesh, const CityAtlas& atlas, const CityLayout& city, int i, int j, BlockRect block, BlockRect lot,
          float height, CityDice& dice) {
    const float base = city.kerbHeight, rise = height - base;
    const float rw = city.rampWidth;
    // A rise of 6 m at slope 0.2 takes 30 m. On a lot 30 m wide the street is cut to 22 m and gets
    // steeper, about 0.27, because at least 8 m stay level at the top.
    const float rampLength = std::min(lot.width() - 8, rise / city.rampSlope);
    const int concrete = T(CityTile::Concrete), asphalt = T(CityTile::Asphalt);
    // The street: its slope, then a level stretch at the top.
    mesh.Ramp({lot.x1 - rampLength / 2, base, lot.z0 + rw / 2}, {rw, rise, rampLength}, 270, asphalt, Draw | Collide | Drive);
    mesh.Box({lot.x0, base, lot.z0}, {lot.x1 - rampLength, height, lot.z0 + rw}, concrete, asphalt, {8, 4}, 8, Draw | Collide | Drive);
    mesh.Box({lot.x0, height, lot.z0}, {lot.x1 - rampLength, height + 1, lot.z0 + 0.4f}, concrete, concrete, {8, 1}, 8, Draw | Collide);
    // Its low wall on the open side grows from nothing at the foot to a metre at the top.
    mesh.Ramp({lot.x1 - rampLength / 2, base, lot.z0 + 0.2f}, {0.4f, rise + 1, rampLength}, 270, concrete, Draw | Collide);
    // Cars reach the street's foot across the pavement.
    mesh.Rect({lot.x1, base, lot.z0}, {block.x1 - lot.x1 + 0.5f, 0, 0}, {0, 0, rw}, asphalt, 8, 8, Drive);
    // The plateau, less the stairs' strip.
    const float stairsLength = rise / city.stepHeight * city.stepDepth;
    const float sx = lot.x1 - city.stairWidth;
    mesh.Box({lot.x0, base, lot.z0 + rw}, {sx, height, lot.z1}, concrete, asphalt, {8, 4}, 8, Draw | Collide | Drive);
    mesh.Box({sx, base, lot.z0 + rw}, {lot.x1, height, lot.z1 - stairsLength}, concrete, asphalt, {8, 4}, 8, Draw | Collide | Drive);
    // Rounding up keeps a step from being higher than stepHeight: a rise of 5 m with steps of 0.3
    // gives 16.67, so 17 steps of about 0.294 m. The loop draws 16 boxes, since the last step down
    // lands on the pavement itself.
    const int steps = std::max(1, static_cast<int>(std::ceil(rise / city.stepHeight)));
    for (int k = 0; k < steps - 1; ++k) {
        const float z0 = lot.z1 - stairsLength + k * city.stepDepth;
        const float top = height - (k + 1) * rise / steps;
        mesh.Box({sx, base, z0}, {lot.x1, top, z0 + city.stepDepth}, concrete, T(CityTile::Stairs), {4, 1}, city.stepDepth, Draw);
    }
    // Wheels roll down a smooth slope under the steps.
    mesh.Ramp({sx + city.stairWidth / 2, base, lot.z1 - stairsLength / 2}, {city.stairWidth, rise, stairsLength}, 180, concrete, Collide);
    // Houses along the top's north edge; the rest of the top is a street to ride.
    Row(mesh, atlas, city, i, j, true, lot.x0, sx - 2, lot.z1, -1, std::min(14.0f, (lot.depth() - rw) / 2), height, dice,
        Draw | Collide | Obstacle);
    for (float x = lot.x0 + 6; x < sx - 6; x += 14) Tree(mesh, {x, height, lot.z0 + rw + 2}, dice.Range(0.8f, 1.1f));
}

} // namespace

void BuildPavementEdge(CityMesh& mesh, const CityAtlas& atlas, const CityLayout& city, const BlockRect& b, CityDice& dice) {
    const float inset = 0.8f, base = city.kerbHeight;
    struct Edge { Vec3 from, along, out; float length; } edges[] = {
        {{b.x0, base, b.z0 + inset}, {1, 0, 0}, {0, 0, -1}, b.width()},
        {{b.x1, base, b.z1 - inset}, {-1, 0, 0}, {0, 0, 1}, b.width()},
        {{b.x0 + inset, base, b.z1}, {0, 0, -1}, {-1, 0, 0}, b.depth()},
        {{b.x1 - inset, base, b.z0}, {0, 0, 1}, {1, 0, 0}, b.depth()},
    };
    for (const Edge& e : edges) {
        // The first 10 m and the last 8 of a side stay free, so a side of 18 m or less gets no
        // lamp. The spacing must be above 0 for the loop to advance.
        for (float s = 10; s < e.length - 8; s += city.lightSpacing) {
            const Vec3 p = e.from + e.along * s;
            mesh.Cylinder(p, 0.1f, city.lightHeight, 6, T(CityTile::Metal), Draw);
            mesh.Box(p - Vec3{0.15f, 0, 0.15f}, p + Vec3{0.15f, city.lightHeight, 0.15f}, T(CityTile::Metal), T(CityTile::Metal), {1, 1}, 1, Collide);
            // Centred 0.9 m out, the 1.8 m arm begins at the pole and ends 1 m beyond the kerb;
            // the lamp hangs under its far end.
            const Vec3 arm = p + e.out * 0.9f + Vec3{0, city.lightHeight, 0};
            const float yaw = std::atan2(e.out.x, e.out.z) * 57.2958f;
            mesh.TurnedBox(arm, {0.1f, 0.1f, 1.8f}, yaw, T(CityTile::Metal), Draw);
            mesh.TurnedBox(arm + e.out * 0.8f - Vec3{0, 0.12f, 0}, {0.4f, 0.12f, 0.7f}, yaw, T(CityTile::Lamp), Draw);
        }
        for (float s = 10 + city.treeSpacing / 2; s < e.length - 8; s += city.treeSpacing)
            if (dice.Next() < 0.8f) Tree(mesh, e.from + e.along * s, dice.Range(0.8f, 1.15f));
    }
}

void BuildBlock(CityMesh& mesh, const CityAtlas& atlas, const CityLayout& city, int i, int j, CityDice& dice) {
    BlockRect block;
    city.CellRect(i, j, block.x0, block.z0, block.x1, block.z1);
    const float kerb = city.kerbHeight;
    // The pavement slab: its sides are the kerbs.
    mesh.Box({block.x0, 0, block.z0}, {block.x1, kerb, block.z1}, T(CityTile::Kerb), T(CityTile::Pavement), {2, 0.3f}, kPavementMetres);
    const float sw = city.sidewalkWidth;
    const BlockRect lot{block.x0 + sw, block.z0 + sw, block.x1 - sw, block.z1 - sw};
    // Null on an ordinary cell, which then gets rows of buildings. The kind "hill" can only come
    // from a special block, so special->height needs no test of its own.
    const SpecialBlock* special = city.Special(i, j);
    const std::string kind = special ? special->kind : "buildings";
    if (kind == "square") Square(mesh, city, lot, kerb, dice);
    else if (kind == "park") Park(mesh, lot, kerb, dice);
    else if (kind == "gasStation") GasStation(mesh, atlas, city, lot, kerb, dice);
    else if (kind == "hill") Hill(mesh, atlas, city, i, j, block, lot, special->height, dice);
    else Buildings(mesh, atlas, city, i, j, lot, kerb, dice);
    BuildPavementEdge(mesh, atlas, city, block, dice);
}

} // namespace wc
