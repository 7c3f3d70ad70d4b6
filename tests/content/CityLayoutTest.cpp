/*
 * Checks that a damaged city description is refused with an error that leads to the damage. The
 * shipped city is loaded once, and each case spoils one thing in a copy, writes it to a temporary
 * file and loads that through the normal loader. The DataError must name both the file and the
 * field. The untouched city must load as well.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "content/Assets.h"
#include "content/CityLayout.h"
#include "platform/core/DataFile.h"
#include "platform/core/Json.h"

namespace wc {
namespace {

// One way to spoil a good city, applied in place to a copy.
struct BrokenCity {
    const char* what;
    std::function<void(Json&)> breakIt;
    const char* message;  // a fragment the error names
};

TEST(CityLayoutData, ABrokenCityNamesItsFileAndField) {
    const BrokenCity cases[] = {
        {"no streets", [](Json& j) { j.erase("streets"); }, "city: missing \"streets\""},
        {"a street crowding the next", [](Json& j) { j["streets"]["x"][1]["at"] = -440; }, "streets.x[1].at"},
        {"a block off the grid", [](Json& j) { j["blocks"][0]["cell"] = {12, 3}; }, "blocks[0].cell"},
        {"an unknown block kind", [](Json& j) { j["blocks"][0]["kind"] = "airport"; }, "\"airport\" is not one of"},
        {"a façade colour that is not there", [](Json& j) { j["buildingKinds"][0]["facades"] = {99}; }, "buildingKinds[0].facades"},
        {"a district naming no kind", [](Json& j) { j["districts"][0]["kinds"] = {{"castle", 1}}; }, "no building kind \"castle\""},
        {"a police post without a place", [](Json& j) { j["police"][0].erase("position"); }, "police[0]: missing \"position\""},
        {"no delivery places", [](Json& j) { j["deliveries"] = Json::array(); }, "deliveries"},
    };
    const Json good = LoadAsset("city/city.json");
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("wc-city-layout-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const BrokenCity& c : cases) {
        // A fresh copy each time, so the error can only come from this case's change.
        Json broken = good;
        c.breakIt(broken);
        const auto file = dir / "city.json";
        std::ofstream(file) << broken.dump();
        try {
            LoadCityLayout(file.string());
            // Reached only if the loader did not throw; the loop still goes on to the other cases.
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("city.json"), std::string::npos) << c.what << ": " << e.what();
        }
    }
    std::filesystem::remove_all(dir);
    EXPECT_NO_THROW(LoadCityLayout());
}

} // namespace
} // namespace wc
