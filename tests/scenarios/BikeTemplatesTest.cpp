// What every bike template must carry for the rest of the game: the camera's framing point, the rider's
// seat, grips and pegs, a trigger his search reaches, the scrape trigger, part groups and paint slots.
// And a broken model file stops with a message that names it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "Scripts/ReferencesInVehicle.h"
#include "content/BikeTemplates.h"
#include "platform/anim/ParentConstraint.h"
#include "platform/core/DataFile.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "scenarios/BikeHarness.h"

namespace wc {
namespace {

class BikeTemplatesTest : public ::testing::TestWithParam<int> {};

std::string BikeName(const ::testing::TestParamInfo<int>& info) {
    return BikeTemplateNames()[static_cast<std::size_t>(info.param)];
}

TEST_P(BikeTemplatesTest, CarriesWhatTheRiderTheCameraAndTheGarageNeed) {
    test::BikeRide ride(GetParam());
    GameObject& bike = ride.moto->gameObject();
    EXPECT_NE(bike.transform().Find("BikeRoot"), nullptr);

    auto* refs = bike.GetComponent<ReferencesInVehicle>();
    ASSERT_NE(refs, nullptr);
    for (const Ref<Transform>* t : {&refs->leftHand, &refs->rightHand, &refs->leftFoot, &refs->rightFoot,
                                    &refs->playerPosition, &refs->leftHint, &refs->rightHint})
        EXPECT_TRUE(*t && (*t)->IsChildOf(bike.transform()));
    auto* grip = refs->rightHand->GetComponent<ParentConstraint>();
    ASSERT_NE(grip, nullptr);
    EXPECT_GE(grip->sourceCount(), 1);
    // The grips sit either side of the bars, the pegs below the seat.
    EXPECT_LT(bike.transform().InverseTransformPoint(refs->leftHand->position()).x, -0.15f);
    EXPECT_GT(bike.transform().InverseTransformPoint(refs->rightHand->position()).x, 0.15f);
    EXPECT_LT(refs->leftFoot->position().y, refs->playerPosition->position().y);

    // The rider standing beside the bike reaches its trigger with his search sphere; the bike's own
    // bodies stay out of the way of the ground rays.
    EXPECT_EQ(ride.rider->nearestMoto.get(), ride.moto);
    const Vec3 beside = bike.transform().TransformPoint({-1.1f, -bike.transform().position().y, 0.5f});
    bool reached = false;
    for (Collider* c : Physics::OverlapSphere(beside + Vec3{0, 1.4f, 0}, 0.5f, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide))
        reached = reached || (c->isTrigger() && c->GetComponentInParent<MotoController>() == ride.moto);
    EXPECT_TRUE(reached);
    EXPECT_EQ(ride.moto->rb->gameObject().layer, Physics::kIgnoreRaycastLayer);
    GameObject* scrape = bike.transform().Find("Ralar") ? &bike.transform().Find("Ralar")->gameObject() : nullptr;
    ASSERT_NE(scrape, nullptr);
    EXPECT_TRUE(scrape->GetComponent<BoxCollider>()->isTrigger());

    // Two to four variants a part group, the first shown; every paint slot has a material.
    Transform* parts = bike.transform().Find("Parts");
    ASSERT_NE(parts, nullptr);
    EXPECT_GE(parts->childCount(), 2);
    for (Transform* group : parts->children()) {
        EXPECT_GE(group->childCount(), 2) << group->gameObject().name;
        EXPECT_LE(group->childCount(), 4) << group->gameObject().name;
        int shown = 0;
        for (Transform* v : group->children()) shown += v->gameObject().activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1) << group->gameObject().name;
        EXPECT_TRUE(group->GetChild(0)->gameObject().activeSelf());
    }
    std::set<std::string> slots;
    for (MeshRenderer* r : bike.GetComponentsInChildren<MeshRenderer>())
        for (const auto& m : r->sharedMaterials)
            for (const char* slot : {"ColorPrimary", "ColorSecondary", "ColorTerciary"})
                if (m && m->name.rfind(slot, 0) == 0) slots.insert(slot);
    EXPECT_EQ(slots.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(EveryBike, BikeTemplatesTest, ::testing::Range(0, static_cast<int>(BikeTemplateNames().size())),
                         BikeName);

TEST(BikeTemplates, TheModelsFeelDifferent) {
    std::set<float> masses, tops;
    int stoppies = 0;
    for (int i = 0; i < static_cast<int>(BikeTemplateNames().size()); ++i) {
        test::BikeRide ride(i);
        masses.insert(ride.moto->rb->mass());
        tops.insert(ride.moto->engineSettings.topSpeed);
        stoppies += ride.moto->RL ? 1 : 0;
    }
    EXPECT_GE(BikeTemplateNames().size(), 5u);
    EXPECT_EQ(masses.size(), BikeTemplateNames().size());
    EXPECT_GE(tops.size(), 4u);
    EXPECT_GE(stoppies, 2);
}

TEST(BikeTemplates, ABrokenModelFileNamesTheFileTheObjectAndTheField) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("wc-bad-bike-" + std::to_string(::getpid()));
    fs::create_directories(dir / "bikes");
    // A real model whose controller tuning has a misspelt field.
    std::ifstream in(std::string(WC_ASSET_DIR) + "/bikes/urbana.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find("\"steerControls\"");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string("\"steerControls\"").size(), "\"steerControl\"");
    std::ofstream(dir / "bikes" / "broken.json") << text;
    ::setenv("WHEELIE_ASSETS", dir.c_str(), 1);
    Scene scene("broken");
    GameObject& root = scene.CreateGameObject("Bike_Broken");
    try {
        BuildBikeTemplate(root, "bikes/broken.json");
        ADD_FAILURE() << "the broken file was accepted";
    } catch (const DataError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("bikes/broken.json"), std::string::npos) << message;
        EXPECT_NE(message.find("MotoController"), std::string::npos) << message;
        EXPECT_NE(message.find("steerControl"), std::string::npos) << message;
    }
    ::unsetenv("WHEELIE_ASSETS");
    fs::remove_all(dir);
}

} // namespace
} // namespace wc
