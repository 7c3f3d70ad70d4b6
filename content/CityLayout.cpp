#include "content/CityLayout.h"

#include "content/Assets.h"
#include "platform/core/DataFile.h"
#include "platform/core/Json.h"
#include "platform/core/Reflect.h"
#include "platform/math/Vec2.h"

namespace wc {
namespace {

class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw DataError(file_ + ": " + where + ": " + what);
    }
    const Json& At(const Json& j, const char* key, const std::string& where) const {
        if (!j.is_object() || !j.contains(key)) Fail(where, std::string("missing \"") + key + "\"");
        return j.at(key);
    }
    template <class T>
    T Get(const Json& j, const std::string& where) const {
        T value{};
        std::string error;
        if (!FieldFromJson(FieldRef{&value, &FieldTypeOf<T>()}, j, nullptr, error)) Fail(where, error);
        return value;
    }
    template <class T>
    T Read(const Json& j, const char* key, const std::string& where) const {
        return Get<T>(At(j, key, where), where + "." + key);
    }
    const Json& List(const Json& j, const char* key, const std::string& where) const {
        const Json& list = At(j, key, where);
        if (!list.is_array()) Fail(where + "." + key, "not a list");
        return list;
    }
    std::pair<float, float> Range(const Json& j, const char* key, const std::string& where) const {
        const Vec2 r = Read<Vec2>(j, key, where);
        if (r.x > r.y) Fail(where + "." + key, "the first number is larger than the second");
        return {r.x, r.y};
    }

private:
    std::string file_;
};

std::vector<StreetLine> Lines(const Reader& r, const Json& list, const std::string& where) {
    std::vector<StreetLine> lines;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string w = where + "[" + std::to_string(i) + "]";
        StreetLine line{r.Read<float>(list[i], "at", w), r.Read<float>(list[i], "width", w)};
        if (line.width <= 0) r.Fail(w + ".width", "must be above 0");
        if (!lines.empty() && line.at - line.width / 2 <= lines.back().at + lines.back().width / 2 + 20)
            r.Fail(w + ".at", "leaves less than 20 m of block after the previous street");
        lines.push_back(line);
    }
    if (lines.size() < 2) r.Fail(where, "needs at least two streets");
    return lines;
}

Placement ReadPlacement(const Reader& r, const Json& j, const std::string& where) {
    Placement p;
    p.position = r.Read<Vec3>(j, "position", where);
    if (j.contains("yaw")) p.yaw = r.Read<float>(j, "yaw", where);
    if (j.contains("size")) p.size = r.Read<Vec3>(j, "size", where);
    return p;
}

std::vector<Placement> Placements(const Reader& r, const Json& data, const char* key) {
    std::vector<Placement> out;
    const Json& list = r.List(data, key, "city");
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(ReadPlacement(r, list[i], std::string(key) + "[" + std::to_string(i) + "]"));
    return out;
}

} // namespace

void CityLayout::CellRect(int i, int j, float& x0, float& z0, float& x1, float& z1) const {
    x0 = linesX[i].at + linesX[i].width / 2;
    x1 = linesX[i + 1].at - linesX[i + 1].width / 2;
    z0 = linesZ[j].at + linesZ[j].width / 2;
    z1 = linesZ[j + 1].at - linesZ[j + 1].width / 2;
}

const SpecialBlock* CityLayout::Special(int i, int j) const {
    for (const SpecialBlock& b : blocks)
        if (b.cellX == i && b.cellZ == j) return &b;
    return nullptr;
}

CityLayout LoadCityLayout(const std::string& file) {
    const Json data = LoadAsset(file);
    const Reader r("assets/" + file);
    CityLayout c;
    const Json& streets = r.At(data, "streets", "city");
    c.linesX = Lines(r, r.List(streets, "x", "streets"), "streets.x");
    c.linesZ = Lines(r, r.List(streets, "z", "streets"), "streets.z");
    c.laneMetres = r.Read<float>(streets, "laneMetres", "streets");
    c.crossingMetres = r.Read<float>(streets, "crossingMetres", "streets");
    const Json& sidewalk = r.At(data, "sidewalk", "city");
    c.sidewalkWidth = r.Read<float>(sidewalk, "width", "sidewalk");
    c.kerbHeight = r.Read<float>(sidewalk, "kerbHeight", "sidewalk");
    const Json& edge = r.At(data, "edge", "city");
    c.edgeMargin = r.Read<float>(edge, "margin", "edge");
    c.wallHeight = r.Read<float>(edge, "wallHeight", "edge");
    c.wallThickness = r.Read<float>(edge, "wallThickness", "edge");
    c.facades = r.Read<std::vector<Rgba>>(data, "facades", "city");
    c.carPaints = r.Read<std::vector<Rgba>>(data, "carPaints", "city");
    if (c.facades.empty()) r.Fail("facades", "needs at least one colour");
    if (c.carPaints.empty()) r.Fail("carPaints", "needs at least one colour");
    const Json& kinds = r.List(data, "buildingKinds", "city");
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const std::string w = "buildingKinds[" + std::to_string(i) + "]";
        BuildingKind k;
        k.name = r.Read<std::string>(kinds[i], "name", w);
        const auto floors = r.Range(kinds[i], "floors", w);
        k.minFloors = static_cast<int>(floors.first);
        k.maxFloors = static_cast<int>(floors.second);
        std::tie(k.minWidth, k.maxWidth) = r.Range(kinds[i], "width", w);
        std::tie(k.minDepth, k.maxDepth) = r.Range(kinds[i], "depth", w);
        k.facades = r.Read<std::vector<int>>(kinds[i], "facades", w);
        for (int f : k.facades)
            if (f < 0 || f >= static_cast<int>(c.facades.size())) r.Fail(w + ".facades", "no façade colour " + std::to_string(f));
        if (k.facades.empty()) r.Fail(w + ".facades", "needs at least one façade");
        c.kinds.push_back(k);
    }
    c.floorMetres = r.Read<float>(data, "floorMetres", "city");
    const Json& districts = r.List(data, "districts", "city");
    for (std::size_t i = 0; i < districts.size(); ++i) {
        const std::string w = "districts[" + std::to_string(i) + "]";
        District d;
        const Vec2 from = r.Read<Vec2>(districts[i], "from", w), to = r.Read<Vec2>(districts[i], "to", w);
        d.fromX = static_cast<int>(from.x);
        d.fromZ = static_cast<int>(from.y);
        d.toX = static_cast<int>(to.x);
        d.toZ = static_cast<int>(to.y);
        const Json& weights = r.At(districts[i], "kinds", w);
        for (auto it = weights.begin(); it != weights.end(); ++it) {
            int kind = -1;
            for (std::size_t k = 0; k < c.kinds.size(); ++k)
                if (c.kinds[k].name == it.key()) kind = static_cast<int>(k);
            if (kind < 0) r.Fail(w + ".kinds", "no building kind \"" + it.key() + "\"");
            d.kinds.emplace_back(kind, r.Get<int>(it.value(), w + ".kinds." + it.key()));
        }
        c.districts.push_back(d);
    }
    const Json& blocks = r.List(data, "blocks", "city");
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const std::string w = "blocks[" + std::to_string(i) + "]";
        SpecialBlock b;
        const Vec2 cell = r.Read<Vec2>(blocks[i], "cell", w);
        b.cellX = static_cast<int>(cell.x);
        b.cellZ = static_cast<int>(cell.y);
        if (b.cellX < 0 || b.cellZ < 0 || b.cellX >= c.cellsX() || b.cellZ >= c.cellsZ()) r.Fail(w + ".cell", "outside the street grid");
        b.kind = r.Read<std::string>(blocks[i], "kind", w);
        if (b.kind != "square" && b.kind != "park" && b.kind != "gasStation" && b.kind != "hill")
            r.Fail(w + ".kind", "\"" + b.kind + "\" is not one of square, park, gasStation, hill");
        if (b.kind == "hill") b.height = r.Read<float>(blocks[i], "height", w);
        c.blocks.push_back(b);
    }
    const Json& hill = r.At(data, "hill", "city");
    c.rampWidth = r.Read<float>(hill, "rampWidth", "hill");
    c.rampSlope = r.Read<float>(hill, "rampSlope", "hill");
    c.stairWidth = r.Read<float>(hill, "stairWidth", "hill");
    c.stepHeight = r.Read<float>(hill, "stepHeight", "hill");
    c.stepDepth = r.Read<float>(hill, "stepDepth", "hill");
    c.seed = static_cast<unsigned>(r.Read<int>(data, "seed", "city"));
    const Json& lights = r.At(data, "streetLights", "city");
    c.lightSpacing = r.Read<float>(lights, "spacing", "streetLights");
    c.lightHeight = r.Read<float>(lights, "height", "streetLights");
    c.treeSpacing = r.Read<float>(r.At(data, "trees", "city"), "spacing", "trees");
    const Json& parked = r.At(data, "parkedCars", "city");
    c.parkedSpacing = r.Read<float>(parked, "spacing", "parkedCars");
    c.parkedChance = r.Read<float>(parked, "chance", "parkedCars");
    c.ramps = Placements(r, data, "ramps");
    c.kerbs = Placements(r, data, "kerbs");
    c.police = Placements(r, data, "police");
    c.gates = Placements(r, data, "gates");
    c.scrapeRails = Placements(r, data, "scrapeRails");
    c.balls = r.Read<std::vector<Vec3>>(data, "balls", "city");
    c.deliveries = r.Read<std::vector<Vec3>>(data, "deliveries", "city");
    if (c.deliveries.empty()) r.Fail("deliveries", "needs at least one place");
    const Json& nav = r.At(data, "navigation", "city");
    c.navigation.cellSize = r.Read<float>(nav, "cellSize", "navigation");
    c.navigation.cellHeight = r.Read<float>(nav, "cellHeight", "navigation");
    c.navigation.agentRadius = r.Read<float>(nav, "agentRadius", "navigation");
    c.navigation.agentHeight = r.Read<float>(nav, "agentHeight", "navigation");
    c.navigation.agentMaxClimb = r.Read<float>(nav, "agentMaxClimb", "navigation");
    c.navigation.agentMaxSlope = r.Read<float>(nav, "agentMaxSlope", "navigation");
    const Json& fog = r.At(data, "fog", "city");
    c.fogStartShare = r.Read<float>(fog, "startShare", "fog");
    c.fogEndShare = r.Read<float>(fog, "endShare", "fog");
    c.rescueBelowY = r.Read<float>(r.At(data, "rescue", "city"), "belowY", "rescue");
    const Json& mm = r.At(data, "minimap", "city");
    c.minimap.radiusMetres = r.Read<float>(mm, "radiusMetres", "minimap");
    c.minimap.ground = r.Read<Rgba>(mm, "ground", "minimap");
    c.minimap.street = r.Read<Rgba>(mm, "street", "minimap");
    c.minimap.block = r.Read<Rgba>(mm, "block", "minimap");
    c.minimap.park = r.Read<Rgba>(mm, "park", "minimap");
    c.minimap.route = r.Read<Rgba>(mm, "route", "minimap");
    c.minimap.rider = r.Read<Rgba>(mm, "rider", "minimap");
    c.minimap.destination = r.Read<Rgba>(mm, "destination", "minimap");
    c.minimap.police = r.Read<Rgba>(mm, "police", "minimap");
    return c;
}

} // namespace wc
