// Pictures of the city, drawn for real under Xvfb and saved to look at: from the spawn, a street corner,
// the hill, the drone's height and a police chase. Every view of the streets stays within 200 draw calls.
#include <unistd.h>

#include "RenderFixture.h"

#include "Scripts/MotoPhysic/BikeCamera.h"
#include "Scripts/PoliceCar.h"
#include "Scripts/TPS/ThirdPersonController.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderStats.h"
#include "platform/store/Store.h"

namespace wc::test {
namespace {

constexpr int kStreetDrawCalls = 200;

class CityRenderTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        dir_ = std::filesystem::temp_directory_path() / ("wc-city-render-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        store_ = Store::Open(dir_ / "state.db");
        Store::SetCurrent(store_.get());
        SceneManager::LoadScene("Game");
        Frames(2);
        camera_ = scene().FindObjectOfType<Camera>();
    }
    void TearDown() override {
        RenderFixture::TearDown();
        Store::SetCurrent(nullptr);
        store_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    // The camera taken off the bike camera and put at `from`, looking at `at`; returns the draw calls.
    int Look(Vec3 from, Vec3 at, const std::string& picture) {
        if (auto* follow = scene().FindObjectOfType<BikeCamera>()) follow->SetEnabled(false);
        camera_->transform().SetPosition(from);
        camera_->transform().LookAt(at);
        return Picture(picture);
    }
    int Picture(const std::string& picture) {
        Draw(3);
        EXPECT_TRUE(window().SaveScreenshot(Shot(picture)));
        const int calls = window().stats().drawCalls;
        RecordProperty(picture, calls);
        return calls;
    }

    Camera* camera_ = nullptr;

private:
    std::filesystem::path dir_;
    std::unique_ptr<Store> store_;
};

TEST_F(CityRenderTest, StreetViewsStayWithinTheirDrawCalls) {
    ASSERT_NE(camera_, nullptr);
    // At the spawn the parked car, its trailer, the bike and the rider (and their shadows) cost most of
    // the frame; the city's own share is measured by the views below.
    EXPECT_LE(Picture("city_spawn.png"), kStreetDrawCalls) << "the busiest view, at the spawn";
    EXPECT_LE(Look({-84, 1.8f, -96}, {-40, 4, -40}, "city_corner.png"), kStreetDrawCalls);
    EXPECT_LE(Look({-3, 1.8f, -430}, {0, 6, 0}, "city_avenue_north.png"), kStreetDrawCalls) << "the longest street view";
    EXPECT_LE(Look({-372, 13.8f, 300}, {-150, 0, 150}, "city_hill.png"), kStreetDrawCalls);
    EXPECT_LE(Look({-357, 1.8f, 279}, {-400, 8, 292}, "city_hill_street.png"), kStreetDrawCalls);
}

TEST_F(CityRenderTest, FromTheDronesHeightTheWholeCityShows) {
    Look({0, 140, -260}, {0, 0, 60}, "city_drone.png");
}

TEST_F(CityRenderTest, APoliceChase) {
    auto* rider = ThirdPersonController::instance.get();
    ASSERT_NE(rider, nullptr);
    PoliceCar* police = nullptr;
    for (PoliceCar* p : scene().FindObjectsOfType<PoliceCar>())
        if (p->gameObject().name == "PoliceCar1") police = p;
    ASSERT_NE(police, nullptr);
    rider->transform().SetPosition({-179, 0, -47});
    Frames(2);
    ASSERT_TRUE(police->chasing());
    // He runs north up the street; the camera looks back at the car coming after him.
    for (int f = 0; f < 150; ++f) {
        rider->transform().SetPosition({-179, 0, -47 + f * 0.1f});
        Frames(1);
    }
    const Vec3 car = police->transform().position();
    Look(rider->transform().position() + Vec3{3, 2.2f, 4}, car + Vec3{0, 0.8f, 0}, "city_police_chase.png");
}

} // namespace
} // namespace wc::test
