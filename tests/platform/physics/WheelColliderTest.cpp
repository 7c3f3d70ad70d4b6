/*
 * Builds a box-bodied car on four wheel colliders and judges the wheels by what the car does on
 * flat ground: settling, launching, braking, circling, rolling, meeting obstacles and waking.
 * Tests first run steps so the suspension comes to rest, then set torque or steer on the wheels
 * and read back speed, path, ground hits and wheel poses. The launch, braking and steering tests
 * also record their measured figures as test properties, next to the bounds they must keep.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/WheelCollider.h"

namespace wc {
namespace {

constexpr float kFiftyKmh = 50 / 3.6f;

class WheelColliderTest : public test::PhysicsFixture {
protected:
    static constexpr float kWheelBase = 2.7f;
    // A 1,200 kg car on four wheels: front left, front right, rear left, rear right.
    struct Car {
        GameObject* root = nullptr;
        RigidBody* rb = nullptr;
        WheelCollider* wheels[4] = {};
        // The full magnitude, so bouncing or sliding sideways counts as speed too, and a bound
        // near zero means the car is at rest in every direction.
        float speed() const { return rb->velocity().magnitude(); }
        void Motor(float front) {
            wheels[0]->SetMotorTorque(front);
            wheels[1]->SetMotorTorque(front);
        }
        void Brake(float torque) {
            for (WheelCollider* w : wheels) w->SetBrakeTorque(torque);
        }
        void Steer(float degrees) {
            wheels[0]->SetSteerAngle(degrees);
            wheels[1]->SetSteerAngle(degrees);
        }
    };

    Car MakeCar(Vec3 at = {0, 0.6f, 0}) {
        Car car;
        car.root = &scene().CreateGameObject("Car");
        car.root->transform().SetPosition(at);
        auto* body = car.root->AddComponent<BoxCollider>();
        body->SetSize({1.8f, 0.7f, 4.2f});
        body->SetCenter({0, 0.45f, 0});
        // The order matters: Motor and Steer act on wheels 0 and 1 as the front pair, and tests
        // pick out rear wheels as 2 and 3. The mounts lie evenly around the root, so each wheel
        // carries the same share of the weight.
        const Vec3 places[4] = {{-0.8f, 0.2f, kWheelBase / 2}, {0.8f, 0.2f, kWheelBase / 2},
                                {-0.8f, 0.2f, -kWheelBase / 2}, {0.8f, 0.2f, -kWheelBase / 2}};
        for (int i = 0; i < 4; ++i) {
            GameObject& w = scene().CreateGameObject("Wheel", &car.root->transform());
            w.transform().SetLocalPosition(places[i]);
            car.wheels[i] = w.AddComponent<WheelCollider>();
        }
        car.rb = car.root->AddComponent<RigidBody>();
        car.rb->SetMass(1200);
        return car;
    }

    // Seconds of full front torque until the car passes `target` m/s (or the limit).
    float Accelerate(Car& car, float target, float limit = 20) {
        // The torque stays on after the return, so a caller that wants to coast, brake or hold a
        // speed must set the motor again.
        car.Motor(1500);
        float t = 0;
        // The limit ends the loop for a car that never reaches the target; a result at or above it
        // means the speed was not reached.
        while (car.speed() < target && t < limit) {
            Steps(1);
            t += dt;
        }
        return t;
    }
};

TEST_F(WheelColliderTest, ACarSettlesOnItsSuspensionAtTheRestPosition) {
    Ground();
    Car car = MakeCar();
    Steps(150);
    EXPECT_LT(car.speed(), 0.02f);
    for (WheelCollider* w : car.wheels) {
        ASSERT_TRUE(w->isGrounded());
        // A quarter of the 1200 kg, since the mounts are symmetric. The ground force must match
        // its weight, 300 * 9.81 = 2943 N, within 5%.
        EXPECT_NEAR(w->sprungMass(), 300, 1e-3f);
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.force, 300 * 9.81f, 300 * 9.81f * 0.05f);
        Vec3 p;
        Quat q;
        w->GetWorldPose(p, q);
        // Resting at the target, the wheel hangs half its travel below its mount.
        EXPECT_NEAR(w->transform().position().y - p.y, 0.5f * w->suspensionDistance(), 0.01f);
        // The ground is at y = 0, so a wheel that just touches it has its centre one radius up.
        EXPECT_NEAR(p.y, w->radius(), 0.01f);
    }
}

TEST_F(WheelColliderTest, FifteenHundredNewtonMetresOnEachFrontWheelReachFiftyKmhInUnderEightSeconds) {
    Ground();
    Car car = MakeCar();
    Steps(50);
    const float seconds = Accelerate(car, kFiftyKmh);
    RecordProperty("seconds_to_50_kmh", std::to_string(seconds));
    EXPECT_LT(seconds, 8.0f) << seconds << " s";
    // Reaching 13.9 m/s in a second would take about 1.4 g, more than the tyres should give; a
    // faster launch would mean they push without slipping.
    EXPECT_GT(seconds, 1.0f) << "grip, not the motor alone, limits the launch";
    EXPECT_LT(std::fabs(car.root->transform().position().x), 0.3f) << "straight ahead";
}

TEST_F(WheelColliderTest, ThreeThousandNewtonMetresOnAllWheelsStopTheCarFromFiftyWithinTwentyMetres) {
    Ground();
    Car car = MakeCar();
    Steps(50);
    // Guards the braking figure: a car that timed out below 50 km/h would stop in a shorter
    // distance and pass for the wrong reason.
    ASSERT_LT(Accelerate(car, kFiftyKmh), 20.0f);
    car.Motor(0);
    car.Brake(3000);
    const float start = car.root->transform().position().z;
    // Gives up after 500 steps, ten seconds; the speed check at the end then fails for a car that
    // is still rolling. Stopping from 13.9 m/s in 20 m needs an average of about 4.8 m/s², half of
    // g.
    for (int i = 0; i < 500 && car.speed() > 0.05f; ++i) Steps(1);
    const float distance = car.root->transform().position().z - start;
    RecordProperty("braking_metres", std::to_string(distance));
    EXPECT_LT(distance, 20.0f) << distance << " m";
    EXPECT_LT(car.speed(), 0.05f);
}

TEST_F(WheelColliderTest, SteeringThirtyDegreesMakesACircleNotASkid) {
    Ground();
    Car car = MakeCar();
    Steps(50);
    Accelerate(car, 6);
    car.Motor(120);  // about what rolling at this speed loses
    car.Steer(30);
    // Lets the swing into the turn die out, so that only the steady circle is recorded.
    Steps(150);
    std::vector<Vec3> path;
    float sideways = 0;
    // The path must go right round, because the centre is taken from its outermost points. Six
    // seconds at 6 m/s is 36 m, against about 29 m for one lap at the geometric radius.
    for (int i = 0; i < 300; ++i) {
        Steps(1);
        path.push_back(car.root->transform().position());
        WheelHit hit;
        for (int w = 2; w < 4; ++w)
            if (car.wheels[w]->GetGroundHit(hit)) sideways = std::max(sideways, std::fabs(hit.sidewaysSlip));
    }
    // Centre from the farthest-apart points, radius spread around it.
    Vec3 lo = path[0], hi = path[0];
    for (Vec3 p : path) {
        // Height is dropped here and in the distances below, so the ride height does not count
        // towards the radius.
        lo = {std::min(lo.x, p.x), 0, std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), 0, std::max(hi.z, p.z)};
    }
    const Vec3 centre = (lo + hi) * 0.5f;
    float rMin = 1e9f, rMax = 0;
    for (Vec3 p : path) {
        const float r = Vec3::Distance({p.x, 0, p.z}, centre);
        rMin = std::min(rMin, r);
        rMax = std::max(rMax, r);
    }
    // The turning radius of the rear axle with no slip: 2.7 / tan 30° = 4.68 m. The recorded point
    // is the car's root, midway between the axles, which runs slightly wider at about 4.87 m. The
    // bounds below come to about 4.2 and 7.5 m.
    const float geometric = kWheelBase / std::tan(30 * std::numbers::pi_v<float> / 180);
    RecordProperty("circle_radius_min", std::to_string(rMin));
    RecordProperty("circle_radius_max", std::to_string(rMax));
    RecordProperty("rear_sideways_slip", std::to_string(sideways));
    EXPECT_LT(rMax - rMin, 0.1f * rMax) << "a steady circle, " << rMin << " to " << rMax << " m";
    EXPECT_GT(rMin, 0.9f * geometric);
    EXPECT_LT(rMax, 1.6f * geometric) << "the tyres follow the steer rather than sliding out";
    EXPECT_LT(sideways, 0.6f) << "the rear tyres grip";
    EXPECT_GT(car.speed(), 4.0f);
}

TEST_F(WheelColliderTest, ARollingWheelSpinsAtTheGroundSpeedAndItsPoseShowsSteerAndSpin) {
    Ground();
    Car car = MakeCar();
    Steps(50);
    Accelerate(car, 5);
    car.Motor(0);
    // With the motor off, the slip that drove the car fades, and the wheel should turn at the
    // ground speed.
    Steps(25);
    WheelCollider& front = *car.wheels[0];
    // Turns per minute to turns per second, times the circumference, gives metres per second.
    const float rolling = front.rpm() / 60 * 2 * std::numbers::pi_v<float> * front.radius();
    EXPECT_NEAR(rolling, car.speed(), car.speed() * 0.02f);

    car.Steer(20);
    Steps(1);
    Vec3 p;
    Quat q;
    front.GetWorldPose(p, q);
    const Vec3 heading = q * Vec3::right();  // the axle turns with the steer, whatever the spin
    EXPECT_NEAR(Vec3::SignedAngle(car.root->transform().right(), heading, Vec3::up()), 20, 1.0f);
}

// A wheel gathers once a step what its ray can meet in the step. What code moves between steps, and
// what drives in under it within a step, it still meets at once.
TEST_F(WheelColliderTest, AWheelMeetsAKerbPutUnderItAndACrateThatSlidesUnderIt) {
    Ground();
    Car car = MakeCar();
    GameObject& kerb = scene().CreateGameObject("Kerb");
    // Well away from the car at first, with its top at y = 0.1, so the first ground hit is known
    // to be something else.
    kerb.transform().SetPosition({30, 0.05f, 0});
    kerb.AddComponent<BoxCollider>()->SetSize({0.6f, 0.1f, 0.6f});
    Steps(50);
    WheelCollider& frontLeft = *car.wheels[0];
    WheelHit hit;
    ASSERT_TRUE(frontLeft.GetGroundHit(hit));
    ASSERT_NE(hit.collider, kerb.GetComponent<Collider>());

    // Set down under the front left wheel between two steps, the kerb carries it from the next one on.
    Vec3 p;
    Quat q;
    frontLeft.GetWorldPose(p, q);
    // Moved through the transform with no step run, so anything the wheel gathered earlier does
    // not include it here. The first step must already report it, at the height of its top.
    kerb.transform().SetPosition({p.x, 0.05f, p.z});
    for (int step = 0; step < 3; ++step) {
        Steps(1);
        ASSERT_TRUE(frontLeft.GetGroundHit(hit)) << "step " << step;
        EXPECT_EQ(hit.collider, kerb.GetComponent<Collider>()) << "step " << step;
        EXPECT_NEAR(hit.point.y, 0.1f, 1e-3f) << "step " << step;
    }

    // A crate shot across under the rear right wheel: the wheel finds it in the step it gets there.
    WheelCollider& rearRight = *car.wheels[3];
    rearRight.GetWorldPose(p, q);
    GameObject& crate = scene().CreateGameObject("Crate");
    crate.transform().SetPosition({p.x + 3, 0.1f, p.z});
    crate.AddComponent<BoxCollider>()->SetSize({0.8f, 0.2f, 0.8f});
    auto* crateBody = crate.AddComponent<RigidBody>();
    crateBody->SetMass(50);
    // Half a metre a step from 3 m away: the crate's leading edge passes the wheel's centre in
    // about the sixth step and its trailing edge in the seventh. It is under the wheel so briefly
    // that the loop checks after each step and stops at the first meeting.
    crateBody->SetVelocity({-25, 0, 0});
    bool metCrate = false;
    for (int step = 0; step < 10 && !metCrate; ++step) {
        Steps(1);
        metCrate = rearRight.GetGroundHit(hit) && hit.collider == crate.GetComponent<Collider>();
    }
    EXPECT_TRUE(metCrate);
}

TEST_F(WheelColliderTest, ASleepingCarWakesWhenItsWheelsAreDriven) {
    Ground();
    Car car = MakeCar();
    Steps(400);
    ASSERT_TRUE(car.rb->IsSleeping());
    // Only the wheels are written to, never the body, so the torque itself has to wake the car.
    car.Motor(500);
    Steps(20);
    EXPECT_GT(car.speed(), 0.3f);
}

} // namespace
} // namespace wc
