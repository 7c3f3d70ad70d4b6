// Names that scripts and traces use: following references, records and lists, reading poses, writing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "app/NamePath.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Json.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/Store.h"
#include "support/SceneFixture.h"

namespace wc {
namespace {

// The far end of a reference: its text is reached through the dashboard's readout, which shows
// that a path can cross from one component to another.
class ProbeLabel : public Behaviour {
    WC_COMPONENT(ProbeLabel)
public:
    std::string text;
    void Reflect(Reflector& r) override { r.Field("text", text); }
};
WC_REGISTER_COMPONENT(ProbeLabel)

struct Gearbox {
    int gears = 5;
    std::vector<float> ratios{0.5f, 1.5f};
    // A plain record, not a component: it only has to list its fields here for a path to step into
    // it or for the whole record to be read as one object.
    void Reflect(Reflector& r) {
        r.Field("gears", gears);
        r.Field("ratios", ratios);
    }
};

// Offers one of each thing a path may meet: a set reference, an empty one, a nested record and an
// operation. The strings given to the reflector are the names paths use.
class ProbeDashboard : public Behaviour {
    WC_COMPONENT(ProbeDashboard)
public:
    Ref<ProbeLabel> readout;
    Ref<GameObject> missing;
    Gearbox gearbox;
    // Left out of Reflect, so the tests read it directly to see whether the operation ran.
    int honks = 0;
    void Honk(int times) { honks += times; }
    void Reflect(Reflector& r) override {
        r.Field("readout", readout);
        r.Field("missing", missing);
        r.Field("gearbox", gearbox);
        r.Op("Honk", &ProbeDashboard::Honk);
    }
};
WC_REGISTER_COMPONENT(ProbeDashboard)

class NamePathTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GameObject& car = scene().CreateGameObject("Car");
        car.transform().SetPosition({1, 2, 3});
        dash = car.AddComponent<ProbeDashboard>();
        // The label sits on a child object, which makes its path Car/Speed. The child gets no
        // position of its own, so its world position is the car's (1, 2, 3).
        label = scene().CreateGameObject("Speed", &car.transform()).AddComponent<ProbeLabel>();
        label->text = "37 (3)";
        dash->readout = label;
    }
    ProbeDashboard* dash = nullptr;
    ProbeLabel* label = nullptr;
};

TEST_F(NamePathTest, ReadsThroughReferencesRecordsListsAndPoses) {
    // A reference at the end of a path reads as the path of its object; with more steps after it,
    // the reading goes on inside what it points to.
    EXPECT_EQ(ReadName("ProbeDashboard.readout"), "Car/Speed");
    EXPECT_EQ(ReadName("ProbeDashboard.readout.text"), "37 (3)");
    EXPECT_EQ(ReadName("ProbeDashboard.gearbox.gears"), 5);
    // List steps count from 0, so 1 is the second ratio. Both ratios are exact in a float, which
    // allows an exact comparison with a double.
    EXPECT_EQ(ReadName("ProbeDashboard.gearbox.ratios.1"), 1.5);
    EXPECT_EQ(ReadName("ProbeDashboard.gearbox"), Json::parse(R"({"gears": 5, "ratios": [0.5, 1.5]})"));
    // The position is not among the reflected fields; it comes from the object's transform.
    EXPECT_EQ(ReadName("ProbeDashboard.position"), Json::parse("[1.0, 2.0, 3.0]"));
    EXPECT_EQ(ReadName("ProbeDashboard.readout.position"), Json::parse("[1.0, 2.0, 3.0]"));
    // Absent things read as null; wrong names are errors.
    EXPECT_TRUE(ReadName("ProbeDashboard.missing").is_null());
    // An empty reference ends the walk with null even when more steps follow, so a trace can name
    // something that does not exist yet.
    EXPECT_TRUE(ReadName("ProbeDashboard.missing.text").is_null());
    EXPECT_THROW(ReadName("ProbeDashboard.nope"), NameError);
    EXPECT_THROW(ReadName("Nobody.speed"), NameError);
    // A list accepts only an index as the next step.
    EXPECT_THROW(ReadName("ProbeDashboard.gearbox.ratios.x"), NameError);
}

TEST_F(NamePathTest, WritesFieldsAndCallsOperationsWithArguments) {
    WriteName("ProbeDashboard.readout.text", "0 (N)");
    EXPECT_EQ(label->text, "0 (N)");
    WriteName("ProbeDashboard.gearbox.gears", 6);
    EXPECT_EQ(dash->gearbox.gears, 6);
    EXPECT_THROW(WriteName("ProbeDashboard.gearbox.gears", "six"), NameError);
    // Writing a text to an object reference looks the object up by its path, the reverse of what
    // reading a reference gives.
    WriteName("ProbeDashboard.missing", "Car/Speed");
    EXPECT_EQ(dash->missing.get(), &label->gameObject());
    // Arguments come as an array, one entry for each parameter; the empty array below is refused
    // because Honk takes one.
    CallName("ProbeDashboard.Honk", Json::parse("[3]"));
    EXPECT_EQ(dash->honks, 3);
    EXPECT_THROW(CallName("ProbeDashboard.Honk", Json::array()), NameError);
    // Resolving a component reference gives the object that carries the component, not the
    // component.
    EXPECT_EQ(ResolveObject("ProbeDashboard.readout"), &label->gameObject());
}

TEST_F(NamePathTest, StoreValuesReadBackAsWrittenAndOutOfRangeOnesAreRefused) {
    std::string pattern = (std::filesystem::temp_directory_path() / "wc-names-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    {
        const auto store = Store::Open(std::filesystem::path(pattern) / "state.db");
        Store::SetCurrent(store.get());
        // Values that look like what a reader might take for "no such value".
        for (const Json& value : {Json(-2147483648ll), Json(2147483647), Json("\x01"), Json(""), Json("a"), Json("b")}) {
            // The same key takes numbers and texts in turn, so each write must replace both the
            // value and the type of the one before.
            WriteName("store.Key", value);
            EXPECT_EQ(ReadName("store.Key"), value);
        }
        // Cut down to 32 bits these would turn into believable values: 4294967396 into 100,
        // -2147483649 into 2147483647, the largest unsigned one into -1. 1.5 would lose its
        // fraction.
        for (const Json& value : {Json(4294967396ll), Json(-2147483649ll), Json(18446744073709551615ull), Json(1.5)}) {
            EXPECT_THROW(WriteName("store.Money", value), NameError) << value;
            // Money has not been written in this store, so null shows that a refused write left
            // nothing behind.
            EXPECT_EQ(ReadName("store.Money"), nullptr) << "nothing written for " << value;
        }
    }
    std::filesystem::remove_all(pattern);
}

} // namespace
} // namespace wc
