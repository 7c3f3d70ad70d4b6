// One physics step of a city-sized world: 2,000 static boxes, 40 dynamic balls, 8 cars on wheel colliders
// and 100 ray casts, through the adapter and through raw Bullet configured the same way (substeps, solver
// iterations, split impulses, boxes refreshed only when they move). Goal: the adapter adds at most 15 %.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"

namespace {

using namespace wc;

// Builds one layout twice, as scene objects stepped through Scene::FixedUpdate and as bare Bullet
// objects, and times a step of each. Both worlds read the same Layout, made from a fixed seed, so
// block sizes, start positions, kicks and ray origins agree. Each constructor runs 50 steps before
// timing starts. A step kicks the balls when a kick is due, advances the physics by kStep and then
// casts the rays; the counters set after the loop show whether both worlds ended in a similar
// state.
constexpr int kBlocksPerSide = 45;  // 2,025 blocks
// Blocks are 14 wide, so a pitch of 24 leaves streets 10 wide between them.
constexpr float kBlockPitch = 24;
constexpr int kBalls = 40;
constexpr int kCars = 8;
constexpr int kRays = 100;
constexpr int kKickEvery = 100;  // steps; keeps the balls rolling so that neither world falls asleep
constexpr float kStep = 0.02f;
// Drag holds the circling cars at a steady speed (about 1.5 m/s) in both worlds, so that none rolls over.
constexpr float kCarDrag = 1.0f;

struct Layout {
    std::vector<Vec3> blockCenters, blockSizes;
    std::vector<Vec3> ballStarts, ballKicks;
    std::vector<Vec3> carStarts;
    std::vector<Vec3> rayOrigins;
    Layout() {
        // The fixed seed makes every run draw the same numbers. The draws are consumed in order
        // (heights, kicks, ray origins), so an extra draw in between changes all that follow.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> height(4, 40), unit(0, 1);
        // Half is 45 * 24 / 2 = 540, so block centres run from -540 to 516 on both axes.
        const float half = kBlocksPerSide * kBlockPitch / 2;
        for (int i = 0; i < kBlocksPerSide; ++i)
            for (int j = 0; j < kBlocksPerSide; ++j) {
                const float h = height(rng);
                // The centre sits at half the height, which puts the foot of each block at y = 0,
                // the top of the ground.
                blockCenters.push_back({i * kBlockPitch - half, h / 2, j * kBlockPitch - half});
                blockSizes.push_back({14, h, 14});
            }
        // Balls and cars use the streets between the blocks.
        for (int b = 0; b < kBalls; ++b) {
            // Ten balls a row, each where two streets cross: ball 0 lies at x = -540 + 12 = -528,
            // midway between the block centres at -540 and -516.
            ballStarts.push_back({(b % 10) * kBlockPitch - half + kBlockPitch / 2, 0.5f, (b / 10) * kBlockPitch - half + kBlockPitch / 2});
            // Each horizontal part of a kick lies between -4 and 4.
            ballKicks.push_back({unit(rng) * 8 - 4, 0, unit(rng) * 8 - 4});
        }
        // Cars circle in the open beyond the last row of blocks.
        for (int c = 0; c < kCars; ++c) carStarts.push_back({c * 30.0f - 105, 0.7f, half + 40});
        // Rays start at y = 60, above the tallest block (40), and reach 100 down to y = -40, so
        // each one meets at least the ground.
        for (int r = 0; r < kRays; ++r) rayOrigins.push_back({unit(rng) * 2 * half - half, 60, unit(rng) * 2 * half - half});
    }
};

// Built on the first call and shared from then on, so the calls inside a timed step only return a
// reference.
const Layout& TheLayout() {
    static const Layout layout;
    return layout;
}

// ---- through the adapter -----------------------------------------------------------------------------

struct AdapterWorld {
    Scene scene{"Bench"};
    std::vector<RigidBody*> balls;
    std::vector<WheelCollider*> wheels;
    int steps = 0;

    explicit AdapterWorld(bool withCars) {
        const Layout& l = TheLayout();
        scene.Activate();
        GameObject& ground = scene.CreateGameObject("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        // One unit thick and centred at y = -0.5, so its top face is at y = 0.
        ground.AddComponent<BoxCollider>()->SetSize({2000, 1, 2000});
        for (std::size_t i = 0; i < l.blockCenters.size(); ++i) {
            GameObject& block = scene.CreateGameObject("Block");
            block.transform().SetPosition(l.blockCenters[i]);
            block.AddComponent<BoxCollider>()->SetSize(l.blockSizes[i]);
        }
        for (Vec3 start : l.ballStarts) {
            GameObject& ball = scene.CreateGameObject("Ball");
            ball.transform().SetPosition(start);
            // Radius and mass stay at the components' defaults, while RawWorld spells out 0.5 and
            // 1; the balls are comparable only while these agree.
            ball.AddComponent<SphereCollider>();
            balls.push_back(ball.AddComponent<RigidBody>());
        }
        // Without cars this loops over an empty vector and wheels stays empty, which
        // BM_AdapterStep checks before it reads the first wheel.
        for (Vec3 start : withCars ? l.carStarts : std::vector<Vec3>{}) {
            GameObject& car = scene.CreateGameObject("Car");
            car.transform().SetPosition(start);
            car.AddComponent<BoxCollider>()->SetSize({1.8f, 0.7f, 4.2f});
            for (float x : {-0.8f, 0.8f})
                for (float z : {-1.35f, 1.35f}) {
                    GameObject& w = scene.CreateGameObject("Wheel", &car.transform());
                    w.transform().SetLocalPosition({x, -0.2f, z});
                    auto* wheel = w.AddComponent<WheelCollider>();
                    if (z > 0) {
                        wheel->SetMotorTorque(300);
                        wheel->SetSteerAngle(25);
                    }
                    wheels.push_back(wheel);
                }
            auto* body = car.AddComponent<RigidBody>();
            body->SetMass(1200);
            body->SetDrag(kCarDrag);
        }
        // One simulated second to let things settle, outside the timing. These steps count towards
        // the kick interval, so the first timed kick comes after 50 more.
        for (int i = 0; i < 50; ++i) Step();
    }

    void Step() {
        // The counter is tested before it is raised, so kicks fall on steps 0, 100, 200 and so on,
        // two simulated seconds apart. A kick replaces the ball's velocity instead of adding to
        // it.
        if (steps++ % kKickEvery == 0)
            for (std::size_t b = 0; b < balls.size(); ++b) balls[b]->SetVelocity(TheLayout().ballKicks[b]);
        scene.FixedUpdate(kStep);
        RaycastHit hit;
        for (Vec3 origin : TheLayout().rayOrigins) benchmark::DoNotOptimize(Physics::Raycast(origin, Vec3::down(), hit, 100));
    }
};

// Argument: 1 with the eight cars, 0 without (the adapter's own share, with no vehicle model to compare).
void BM_AdapterStep(benchmark::State& state) {
    // Built before the timed loop, so neither construction nor settling is measured.
    AdapterWorld world(state.range(0) != 0);
    for (auto _ : state) world.Step();
    int awake = 0;
    for (RigidBody* b : world.balls) awake += b->IsSleeping() ? 0 : 1;
    state.counters["awake_balls"] = awake;
    if (!world.wheels.empty()) state.counters["car_speed"] = world.wheels[0]->attachedRigidbody()->velocity().magnitude();
}
BENCHMARK(BM_AdapterStep)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// ---- raw Bullet --------------------------------------------------------------------------------------

struct RawWorld {
    // Declaration order matters: the dispatcher points at config, the world at the four members
    // above it, and the raycaster at the world. Members are destroyed in reverse, so the shapes
    // outlive the bodies and statics that use them.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> balls;
    btDefaultVehicleRaycaster raycaster{&world};
    btRaycastVehicle::btVehicleTuning tuning;
    std::vector<std::unique_ptr<btRaycastVehicle>> cars;
    int steps = 0;

    // The world and the object keep plain pointers: the object is owned by statics, and its shape
    // must already be owned by shapes.
    void AddStatic(btCollisionShape* shape, Vec3 at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // With forced box updates turned off in the constructor, Bullet skips the bounding boxes
        // of sleeping objects. Left active, all 2,025 blocks would be refreshed on every substep.
        o->forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(o.get());
        statics.push_back(std::move(o));
    }
    // A mass of 0 makes a body that never moves, as the ground uses. The returned pointer stays
    // valid while bodies grows, because the vector moves only the owning pointers.
    btRigidBody* AddBody(btCollisionShape* shape, float mass, Vec3 at) {
        btVector3 inertia;
        shape->calculateLocalInertia(mass, inertia);
        // There is no motion state, so the start position has to come from m_startWorldTransform.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z));
        info.m_linearSleepingThreshold = 0.05f;
        info.m_angularSleepingThreshold = 0.05f;
        info.m_angularDamping = 0.05f;
        auto body = std::make_unique<btRigidBody>(info);
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
        return bodies.back().get();
    }

    explicit RawWorld(bool withCars) {
        const Layout& l = TheLayout();
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_splitImpulse = true;
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 1.0f;
        world.getSolverInfo().m_numIterations = 20;
        world.setGravity(btVector3(0, -9.81f, 0));
        // The ground is a body of no mass: the vehicle's ray caster only stands its wheels on bodies (a bare
        // collision object under them would leave the cars hanging, their engines turning nothing).
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(1000, 0.5f, 1000)));
        AddBody(shapes.back().get(), 0, {0, -0.5f, 0});
        for (std::size_t i = 0; i < l.blockCenters.size(); ++i) {
            // Bullet's box shape takes half extents, whereas the layout and the adapter use full
            // sizes.
            const Vec3 s = l.blockSizes[i] * 0.5f;
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(s.x, s.y, s.z)));
            AddStatic(shapes.back().get(), l.blockCenters[i]);
        }
        for (Vec3 start : l.ballStarts) {
            shapes.push_back(std::make_unique<btSphereShape>(0.5f));
            balls.push_back(AddBody(shapes.back().get(), 1, start));
        }
        for (Vec3 start : withCars ? l.carStarts : std::vector<Vec3>{}) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.9f, 0.35f, 2.1f)));
            btRigidBody* chassis = AddBody(shapes.back().get(), 1200, start);
            // Keeps a slow car from being put to sleep, so its vehicle is simulated on every step.
            chassis->setActivationState(DISABLE_DEACTIVATION);
            // Bullet's damping keeps (1 - d)^dt a second: the same loss per step as v / (1 + kCarDrag * dt).
            chassis->setDamping(1 - std::pow(1 / (1 + kCarDrag * kStep), 1 / kStep), 0.05f);
            auto car = std::make_unique<btRaycastVehicle>(tuning, chassis, &raycaster);
            // Axis indices for right, up and forward: x, y and z, matching the wheel positions
            // below.
            car->setCoordinateSystem(0, 1, 2);
            for (float x : {-0.8f, 0.8f})
                for (float z : {-1.35f, 1.35f}) {
                    btWheelInfo& w = car->addWheel(btVector3(x, -0.2f, z), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.2f,
                                                   0.35f, tuning, z > 0);
                    // These override what addWheel copied from the shared tuning. The reference w
                    // may dangle once another wheel is added, so it must be used before the next
                    // pass.
                    w.m_suspensionStiffness = 25;
                    w.m_frictionSlip = 1.5f;
                }
            for (int i = 0; i < 2; ++i) {
                car->applyEngineForce(850, i == 0 ? 0 : 2);
                car->setSteeringValue(0.44f, i == 0 ? 0 : 2);
            }
            // The world holds the vehicle without owning it. Moving the unique_ptr into cars
            // afterwards leaves the vehicle at the same address.
            world.addAction(car.get());
            cars.push_back(std::move(car));
        }
        for (int i = 0; i < 50; ++i) Step();
    }
    ~RawWorld() {
        // Everything is taken out first because the bodies, statics and cars are destroyed before
        // the world, whose own destructor still walks the objects left in it.
        for (auto& car : cars) world.removeAction(car.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }

    void Step() {
        if (steps++ % kKickEvery == 0)
            for (std::size_t b = 0; b < balls.size(); ++b) {
                const Vec3 v = TheLayout().ballKicks[b];
                // Setting a velocity doesn't wake a sleeping Bullet body, so without this a ball
                // at rest would ignore the kick.
                balls[b]->activate(true);
                balls[b]->setLinearVelocity(btVector3(v.x, v.y, v.z));
            }
        const float h = kStep / PhysicsWorld::kSubSteps;
        // Zero as the substep limit makes Bullet advance by exactly h in one go, with no time
        // carried over between calls; kSubSteps calls add up to kStep.
        for (int i = 0; i < PhysicsWorld::kSubSteps; ++i) world.stepSimulation(h, 0, h);
        for (Vec3 origin : TheLayout().rayOrigins) {
            const btVector3 from(origin.x, origin.y, origin.z), to(origin.x, origin.y - 100, origin.z);
            btCollisionWorld::ClosestRayResultCallback hit(from, to);
            world.rayTest(from, to, hit);
            benchmark::DoNotOptimize(hit.hasHit());
        }
    }
};

void BM_RawBulletStep(benchmark::State& state) {
    RawWorld world(state.range(0) != 0);
    for (auto _ : state) world.Step();
    int awake = 0;
    // A ball that is merely due for sleep still counts as active here.
    for (btRigidBody* b : world.balls) awake += b->isActive() ? 1 : 0;
    state.counters["awake_balls"] = awake;
    if (!world.cars.empty()) state.counters["car_speed"] = world.cars[0]->getRigidBody()->getLinearVelocity().length();
}
// Same arguments and minimum time as BM_AdapterStep, so results pair up by argument.
BENCHMARK(BM_RawBulletStep)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
