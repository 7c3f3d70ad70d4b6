#pragma once
// The city as its designer wrote it in assets/city/city.json: a grid of streets (each line at its
// place with its width), the blocks between them and what stands on each, and the places of the things
// the game puts in the streets. Reading it checks every field and names the file and field at fault.
#include <map>
#include <string>
#include <vector>

#include "platform/ai/NavMesh.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"

namespace wc {

struct StreetLine {
    float at = 0;
    float width = 12;
};

struct BuildingKind {
    std::string name;
    int minFloors = 2, maxFloors = 4;
    float minWidth = 10, maxWidth = 20;
    float minDepth = 10, maxDepth = 16;
    std::vector<int> facades;
};

struct District {
    int fromX = 0, fromZ = 0, toX = 0, toZ = 0;
    std::vector<std::pair<int, int>> kinds;  // kind index, weight
};

struct SpecialBlock {
    int cellX = 0, cellZ = 0;
    std::string kind;   // square, park, gasStation, hill
    float height = 0;   // the hill's plateau
};

struct Placement {
    Vec3 position;
    float yaw = 0;
    Vec3 size;      // ramps and kerbs
};

struct CityLayout {
    std::vector<StreetLine> linesX, linesZ;  // streets running along z (at an x) and along x (at a z)
    float laneMetres = 6, crossingMetres = 4;
    float sidewalkWidth = 4, kerbHeight = 0.15f;
    float edgeMargin = 16, wallHeight = 18, wallThickness = 8;
    std::vector<Rgba> facades, carPaints;
    std::vector<BuildingKind> kinds;
    float floorMetres = 3.2f;
    std::vector<District> districts;
    std::vector<SpecialBlock> blocks;
    float rampWidth = 7, rampSlope = 0.2f, stairWidth = 4, stepHeight = 0.25f, stepDepth = 0.4f;
    unsigned seed = 1;
    float lightSpacing = 34, lightHeight = 6.5f, treeSpacing = 26;
    float parkedSpacing = 16, parkedChance = 0.3f;
    std::vector<Placement> ramps, kerbs, police, gates, scrapeRails;
    std::vector<Vec3> balls, deliveries;
    NavMeshSettings navigation;
    float fogStartShare = 0.3f, fogEndShare = 0.95f;  // of the view distance
    float rescueBelowY = -3;
    struct Minimap {
        float radiusMetres = 150;
        Rgba ground, street, block, park, route, rider, destination, police;
    } minimap;

    int cellsX() const { return static_cast<int>(linesX.size()) - 1; }
    int cellsZ() const { return static_cast<int>(linesZ.size()) - 1; }
    // The ground between the kerbs of the streets around a cell: x0, z0, x1, z1.
    void CellRect(int i, int j, float& x0, float& z0, float& x1, float& z1) const;
    const SpecialBlock* Special(int i, int j) const;
    // Inside the walls.
    float minX() const { return linesX.front().at - linesX.front().width / 2 - edgeMargin; }
    float maxX() const { return linesX.back().at + linesX.back().width / 2 + edgeMargin; }
    float minZ() const { return linesZ.front().at - linesZ.front().width / 2 - edgeMargin; }
    float maxZ() const { return linesZ.back().at + linesZ.back().width / 2 + edgeMargin; }
};

// Throws DataError naming the file and the field.
CityLayout LoadCityLayout(const std::string& file = "city/city.json");

} // namespace wc
