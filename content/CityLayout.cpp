/*
 * Reads the city's JSON data into a CityLayout and answers questions about its cells. The helpers
 * take a `where` text along, so an error names the exact entry, such as "streets.x[2].width".
 * LoadCityLayout reads in an order that matters: streets come before special blocks, façade
 * colours before building kinds, and kinds before districts, because each later part is checked
 * against the earlier one. CellRect and Special then work straight from the stored lists.
 */
#include "content/CityLayout.h"

#include "content/Assets.h"
#include "content/DesignerData.h"
#include "platform/core/DataFile.h"
#include "platform/core/Json.h"
#include "platform/core/Reflect.h"
#include "platform/math/Vec2.h"

namespace wc {
namespace {

// A list at j[key]; fails at "<where>.<key>" when it is something else.
const Json& List(const DataReader& r, const Json& j, const char* key, const std::string& where) {
    const Json& list = r.At(j, key, where);
    if (!list.is_array()) r.Fail(where + "." + key, "not a list");
    return list;
}

// Two numbers, smallest first, at j[key].
std::pair<float, float> Range(const DataReader& r, const Json& j, const char* key, const std::string& where) {
    const Vec2 range = r.Get<Vec2>(j, key, where);
    if (range.x > range.y) r.Fail(where + "." + key, "the first number is larger than the second");
    return {range.x, range.y};
}

std::vector<StreetLine> Lines(const DataReader& r, const Json& list, const std::string& where) {
    std::vector<StreetLine> lines;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string w = where + "[" + std::to_string(i) + "]";
        StreetLine line{r.Get<float>(list[i], "at", w), r.Get<float>(list[i], "width", w)};
        if (line.width <= 0) r.Fail(w + ".width", "must be above 0");
        // Streets must be listed in rising order with more than 20 m between their edges. After a
        // street at 0 that is 12 m wide, one 10 m wide has to lie beyond 0 + 6 + 20 + 5 = 31;
        // exactly 31 is refused.
        if (!lines.empty() && line.at - line.width / 2 <= lines.back().at + lines.back().width / 2 + 20)
            r.Fail(w + ".at", "leaves less than 20 m of block after the previous street");
        lines.push_back(line);
    }
    if (lines.size() < 2) r.Fail(where, "needs at least two streets");
    return lines;
}

// Only the position is required. Without a yaw or size in the data, the defaults of Placement
// stay.
Placement ReadPlacement(const DataReader& r, const Json& j, const std::string& where) {
    Placement p;
    p.position = r.Get<Vec3>(j, "position", where);
    if (j.contains("yaw")) p.yaw = r.Get<float>(j, "yaw", where);
    if (j.contains("size")) p.size = r.Get<Vec3>(j, "size", where);
    return p;
}

std::vector<Placement> Placements(const DataReader& r, const Json& data, const char* key) {
    std::vector<Placement> out;
    const Json& list = List(r, data, key, "city");
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(ReadPlacement(r, list[i], std::string(key) + "[" + std::to_string(i) + "]"));
    return out;
}

} // namespace

// Cell i lies between street i and street i + 1, measured from their inner edges: streets at 0 and
// 80 with widths 12 and 10 give 6 to 75. The indices are not checked, so i and j must leave a next
// street; five streets make cells 0 to 4 - 1 = 3.
void CityLayout::CellRect(int i, int j, float& x0, float& z0, float& x1, float& z1) const {
    x0 = linesX[i].at + linesX[i].width / 2;
    x1 = linesX[i + 1].at - linesX[i + 1].width / 2;
    z0 = linesZ[j].at + linesZ[j].width / 2;
    z1 = linesZ[j + 1].at - linesZ[j + 1].width / 2;
}

// Returns null for an ordinary cell. If a cell is listed twice, the first entry counts. The
// pointer leads into `blocks` and holds only while that list stays unchanged.
const SpecialBlock* CityLayout::Special(int i, int j) const {
    for (const SpecialBlock& b : blocks)
        if (b.cellX == i && b.cellZ == j) return &b;
    return nullptr;
}

CityLayout LoadCityLayout(const std::string& file) {
    const Json data = LoadAsset(file);
    const DataReader r("assets/" + file);
    CityLayout c;
    const Json& streets = r.At(data, "streets", "city");
    c.linesX = Lines(r, List(r, streets, "x", "streets"), "streets.x");
    c.linesZ = Lines(r, List(r, streets, "z", "streets"), "streets.z");
    c.laneMetres = r.Get<float>(streets, "laneMetres", "streets");
    c.crossingMetres = r.Get<float>(streets, "crossingMetres", "streets");
    const Json& sidewalk = r.At(data, "sidewalk", "city");
    c.sidewalkWidth = r.Get<float>(sidewalk, "width", "sidewalk");
    c.kerbHeight = r.Get<float>(sidewalk, "kerbHeight", "sidewalk");
    const Json& edge = r.At(data, "edge", "city");
    c.edgeMargin = r.Get<float>(edge, "margin", "edge");
    c.wallHeight = r.Get<float>(edge, "wallHeight", "edge");
    c.wallThickness = r.Get<float>(edge, "wallThickness", "edge");
    c.facades = r.Get<std::vector<Rgba>>(data, "facades", "city");
    c.carPaints = r.Get<std::vector<Rgba>>(data, "carPaints", "city");
    // CityAtlas wraps façade and paint numbers with a remainder by their counts, which cannot work
    // with a count of 0.
    if (c.facades.empty()) r.Fail("facades", "needs at least one colour");
    if (c.carPaints.empty()) r.Fail("carPaints", "needs at least one colour");
    const Json& kinds = List(r, data, "buildingKinds", "city");
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const std::string w = "buildingKinds[" + std::to_string(i) + "]";
        BuildingKind k;
        k.name = r.Get<std::string>(kinds[i], "name", w);
        // Floors are read as decimals and cut to whole numbers, so 3.9 becomes 3. Both ends can
        // occur, as Building draws from the minimum to the maximum inclusive.
        const auto floors = Range(r, kinds[i], "floors", w);
        k.minFloors = static_cast<int>(floors.first);
        k.maxFloors = static_cast<int>(floors.second);
        std::tie(k.minWidth, k.maxWidth) = Range(r, kinds[i], "width", w);
        std::tie(k.minDepth, k.maxDepth) = Range(r, kinds[i], "depth", w);
        k.facades = r.Get<std::vector<int>>(kinds[i], "facades", w);
        for (int f : k.facades)
            if (f < 0 || f >= static_cast<int>(c.facades.size())) r.Fail(w + ".facades", "no façade colour " + std::to_string(f));
        // Building picks a random position in this list, so there has to be one to pick.
        if (k.facades.empty()) r.Fail(w + ".facades", "needs at least one façade");
        c.kinds.push_back(k);
    }
    c.floorMetres = r.Get<float>(data, "floorMetres", "city");
    const Json& districts = List(r, data, "districts", "city");
    for (std::size_t i = 0; i < districts.size(); ++i) {
        const std::string w = "districts[" + std::to_string(i) + "]";
        District d;
        // The corners are cell numbers, with y holding the z index. PickKind counts both corners
        // in, so from 2 to 4 covers three cells.
        const Vec2 from = r.Get<Vec2>(districts[i], "from", w), to = r.Get<Vec2>(districts[i], "to", w);
        d.fromX = static_cast<int>(from.x);
        d.fromZ = static_cast<int>(from.y);
        d.toX = static_cast<int>(to.x);
        d.toZ = static_cast<int>(to.y);
        const Json& weights = r.At(districts[i], "kinds", w);
        // The data names kinds, while the layout stores their index in c.kinds, which PickKind
        // returns as it is. If two kinds share a name, the last one is taken. Weights are not
        // limited here; PickKind treats those below 0 as 0.
        for (auto it = weights.begin(); it != weights.end(); ++it) {
            int kind = -1;
            for (std::size_t k = 0; k < c.kinds.size(); ++k)
                if (c.kinds[k].name == it.key()) kind = static_cast<int>(k);
            if (kind < 0) r.Fail(w + ".kinds", "no building kind \"" + it.key() + "\"");
            d.kinds.emplace_back(kind, r.Read<int>(it.value(), w + ".kinds." + it.key()));
        }
        c.districts.push_back(d);
    }
    const Json& blocks = List(r, data, "blocks", "city");
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const std::string w = "blocks[" + std::to_string(i) + "]";
        SpecialBlock b;
        const Vec2 cell = r.Get<Vec2>(blocks[i], "cell", w);
        b.cellX = static_cast<int>(cell.x);
        b.cellZ = static_cast<int>(cell.y);
        if (b.cellX < 0 || b.cellZ < 0 || b.cellX >= c.cellsX() || b.cellZ >= c.cellsZ()) r.Fail(w + ".cell", "outside the street grid");
        b.kind = r.Get<std::string>(blocks[i], "kind", w);
        // These names must match the ones BuildBlock compares with. A new kind needs adding in
        // both places: BuildBlock turns a name it does not know into ordinary buildings.
        if (b.kind != "square" && b.kind != "park" && b.kind != "gasStation" && b.kind != "hill")
            r.Fail(w + ".kind", "\"" + b.kind + "\" is not one of square, park, gasStation, hill");
        if (b.kind == "hill") b.height = r.Get<float>(blocks[i], "height", w);
        c.blocks.push_back(b);
    }
    // One set of measures serves every hill; only the height is given per block. Hill divides by
    // rampSlope and stepHeight, so both must be above 0 in the data.
    const Json& hill = r.At(data, "hill", "city");
    c.rampWidth = r.Get<float>(hill, "rampWidth", "hill");
    c.rampSlope = r.Get<float>(hill, "rampSlope", "hill");
    c.stairWidth = r.Get<float>(hill, "stairWidth", "hill");
    c.stepHeight = r.Get<float>(hill, "stepHeight", "hill");
    c.stepDepth = r.Get<float>(hill, "stepDepth", "hill");
    // A negative seed is allowed and wraps around: with 32 bits, -1 becomes 4294967295. Changing
    // the seed lays out a different city.
    c.seed = static_cast<unsigned>(r.Get<int>(data, "seed", "city"));
    const Json& lights = r.At(data, "streetLights", "city");
    // The light and tree spacings are the loop steps in BuildPavementEdge, so they have to be
    // above 0.
    c.lightSpacing = r.Get<float>(lights, "spacing", "streetLights");
    c.lightHeight = r.Get<float>(lights, "height", "streetLights");
    c.treeSpacing = r.Get<float>(r.At(data, "trees", "city"), "spacing", "trees");
    const Json& parked = r.At(data, "parkedCars", "city");
    c.parkedSpacing = r.Get<float>(parked, "spacing", "parkedCars");
    c.parkedChance = r.Get<float>(parked, "chance", "parkedCars");
    // These lists may be empty, unlike the deliveries below. The builder also keeps parked cars
    // away from the ramps, police and gates, so moving one of them can change which cars appear
    // nearby.
    c.ramps = Placements(r, data, "ramps");
    c.kerbs = Placements(r, data, "kerbs");
    c.police = Placements(r, data, "police");
    c.gates = Placements(r, data, "gates");
    c.scrapeRails = Placements(r, data, "scrapeRails");
    c.balls = r.Get<std::vector<Vec3>>(data, "balls", "city");
    c.deliveries = r.Get<std::vector<Vec3>>(data, "deliveries", "city");
    if (c.deliveries.empty()) r.Fail("deliveries", "needs at least one place");
    const Json& nav = r.At(data, "navigation", "city");
    // Handed unchanged to the NavMesh build, which runs on the surfaces marked Drive once the
    // whole city stands.
    c.navigation.agentRadius = r.Get<float>(nav, "agentRadius", "navigation");
    c.navigation.agentHeight = r.Get<float>(nav, "agentHeight", "navigation");
    c.navigation.agentMaxClimb = r.Get<float>(nav, "agentMaxClimb", "navigation");
    c.navigation.agentMaxSlope = r.Get<float>(nav, "agentMaxSlope", "navigation");
    const Json& fog = r.At(data, "fog", "city");
    c.fogStartShare = r.Get<float>(fog, "startShare", "fog");
    c.fogEndShare = r.Get<float>(fog, "endShare", "fog");
    c.rescueBelowY = r.Get<float>(r.At(data, "rescue", "city"), "belowY", "rescue");
    const Json& mm = r.At(data, "minimap", "city");
    c.minimap.radiusMetres = r.Get<float>(mm, "radiusMetres", "minimap");
    c.minimap.ground = r.Get<Rgba>(mm, "ground", "minimap");
    c.minimap.street = r.Get<Rgba>(mm, "street", "minimap");
    c.minimap.block = r.Get<Rgba>(mm, "block", "minimap");
    c.minimap.park = r.Get<Rgba>(mm, "park", "minimap");
    c.minimap.route = r.Get<Rgba>(mm, "route", "minimap");
    c.minimap.rider = r.Get<Rgba>(mm, "rider", "minimap");
    c.minimap.destination = r.Get<Rgba>(mm, "destination", "minimap");
    c.minimap.police = r.Get<Rgba>(mm, "police", "minimap");
    return c;
}

} // namespace wc
