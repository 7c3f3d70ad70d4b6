/*
 * Checks that JSON can fill a component's fields and call its methods through what the component
 * names in Reflect. Tuned, with the nested record Engine, is that component; ApplyFields writes
 * into it and FindOperation looks up its methods by name. The error test holds the exact wording,
 * because a message has to lead from the file through the object to the field. The last test
 * covers the step before all this, reading a JSON file from disk.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Behaviour.h"
#include "platform/core/DataFile.h"
#include "platform/core/Json.h"
#include "platform/core/Reflect.h"
#include "platform/math/Curve.h"
#include "support/SceneFixture.h"

namespace wc {
namespace {

struct Engine {
    int numOfGears = 0;
    float topSpeed = 0;
    Curve accelerationCurve;
    void Reflect(Reflector& r) {
        r.Field("numOfGears", numOfGears);
        r.Field("topSpeed", topSpeed);
        r.Field("accelerationCurve", accelerationCurve);
    }
};

class Tuned : public Behaviour {
    WC_COMPONENT(Tuned)
public:
    Engine engine;
    std::vector<Vec3> points;
    Ref<Transform> wheel;
    bool lit = false;
    // presses and lastName are not named in Reflect, so they change through the two operations
    // alone and show that a call arrived.
    int presses = 0;
    std::string lastName;
    void Press() { ++presses; }
    void Rename(std::string name, int times) { lastName = name + std::to_string(times); }
    void Reflect(Reflector& r) override {
        r.Field("engine", engine);
        r.Field("points", points);
        r.Field("wheel", wheel);
        r.Field("lit", lit);
        r.Op("Press", &Tuned::Press);
        r.Op("Rename", &Tuned::Rename);
    }
};

using ReflectTest = test::SceneFixture;

TEST_F(ReflectTest, DesignerDataFillsRecordsListsCurvesAndReferences) {
    GameObject& root = scene().CreateGameObject("Bike");
    GameObject& wheel = scene().CreateGameObject("Front", &scene().CreateGameObject("Wheels", &root.transform()).transform());
    auto* t = root.AddComponent<Tuned>();
    // Paths are resolved from Bike downwards, so "Wheels/Front" leaves out the root's own name.
    HierarchyResolver refs(root);
    ApplyFields(*t, Json::parse(R"({
        "engine": {"numOfGears": 5, "topSpeed": 60, "accelerationCurve": [[0, 1000], [1, 360]]},
        "points": [[0, 1, 2], [3, 4, 5]],
        "wheel": "Wheels/Front",
        "lit": true })"), {"bikes/commuter.json", "Bike"}, &refs);
    EXPECT_EQ(t->engine.numOfGears, 5);
    EXPECT_FLOAT_EQ(t->engine.accelerationCurve.Evaluate(0.5f), 680);  // straight segment between the keys
    ASSERT_EQ(t->points.size(), 2u);
    EXPECT_EQ(t->points[1].z, 5);
    EXPECT_EQ(t->wheel.get(), &wheel.transform());
    EXPECT_TRUE(t->lit);
}

TEST_F(ReflectTest, DataErrorsNameTheFileTheObjectAndTheField) {
    auto* t = scene().CreateGameObject("Bike").AddComponent<Tuned>();
    struct Case {
        const char* json;
        const char* message;
    };
    // A nested record adds its own field after the component's, as in "Tuned.engine: topSpeed:",
    // and a list adds the index of the bad element, here [0].
    const Case cases[] = {
        {R"({"speed": 3})", "bikes/a.json: Bike: Tuned: unknown field \"speed\""},
        {R"({"lit": "yes"})", "bikes/a.json: Bike: Tuned.lit: expected true or false, got \"yes\""},
        {R"({"engine": {"topSpeed": "fast"}})", "bikes/a.json: Bike: Tuned.engine: topSpeed: expected a number, got \"fast\""},
        {R"({"engine": {"gears": 2}})", "bikes/a.json: Bike: Tuned.engine: unknown field \"gears\""},
        {R"({"points": [[0, 1]]})", "bikes/a.json: Bike: Tuned.points: [0]: expected an array of 3 numbers, got [0,1]"},
        {R"({"engine": {"numOfGears": 2.5}})", "bikes/a.json: Bike: Tuned.engine: numOfGears: expected a whole number, got 2.5"},
    };
    for (const Case& c : cases) {
        try {
            ApplyFields(*t, Json::parse(c.json), {"bikes/a.json", "Bike"});
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST_F(ReflectTest, OperationsTakeTheirArgumentsFromJsonAndRefuseWrongOnes) {
    auto* t = scene().CreateGameObject("Bike").AddComponent<Tuned>();
    Operation storage;
    const Operation* press = FindOperation(*t, "Press", storage);
    ASSERT_NE(press, nullptr);
    press->invoke(Json::array());
    EXPECT_EQ(t->presses, 1);
    // A second Operation keeps this lookup apart from the one press was found with; storage is
    // used again below once press is done with.
    Operation storage2;
    const Operation* rename = FindOperation(*t, "Rename", storage2);
    rename->invoke(Json::parse(R"(["Grau", 3])"));
    EXPECT_EQ(t->lastName, "Grau3");
    // One argument too few and a text where Rename takes an int are refused with the same
    // exception type.
    EXPECT_THROW(rename->invoke(Json::parse(R"(["Grau"])")), std::invalid_argument);
    EXPECT_THROW(rename->invoke(Json::parse(R"(["Grau", "x"])")), std::invalid_argument);
    EXPECT_EQ(FindOperation(*t, "Nope", storage), nullptr);
}

TEST_F(ReflectTest, MalformedJsonFileNamesTheLine) {
    const auto path = std::filesystem::temp_directory_path() / "wc_reflect_bad.json";
    {
        // The inner scope closes the stream, so the text is written out before LoadJsonFile reads
        // it.
        std::ofstream out(path);
        out << "{\n  \"a\": 1,\n  \"b\": \n}\n";
    }
    try {
        LoadJsonFile(path);
        // A non-fatal failure lets the test run on to the removal of the file; FAIL() would return
        // here and leave it behind.
        ADD_FAILURE();
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find(path.string() + ":4: malformed JSON"), std::string::npos) << e.what();
    }
    std::filesystem::remove(path);
    EXPECT_THROW(LoadJsonFile(path), DataError);
}

} // namespace
} // namespace wc
