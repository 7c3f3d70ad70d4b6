// A bike's customisation record on a small bike of its own: two part groups, painted materials in
// the three slots, and the saved-state keys they go to.
#include <gtest/gtest.h>

#include "Scripts/MotoCustonsRef.h"
#include "Scripts/MotoCustonsRefColorText.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/Store.h"
#include "support/SceneFixture.h"

namespace wc::test {
namespace {

// Pins down the text form of a colour, then the round trip of a bike's look between store,
// component and scene. The ColorTextTest cases call ColorText and ParseColorText alone; the others
// share a fixture that makes a temporary store current before it builds the bike.
// LoadModifications reads the keys, switches variants and paints, ApplyColor paints one slot, and
// SaveModifications writes the records back. The expectations look at recorded colours, renderer
// materials and stored values separately, because one can be wrong while the others look right.
TEST(ColorTextTest, WritesRoundedBytesHalvesToEven) {
    EXPECT_EQ(ColorText(Rgba{1, 1, 1, 1}), "255,255,255");
    EXPECT_EQ(ColorText(Rgba{0.5f, 0.5f, 0.5f, 0.2f}), "128,128,128") << "127.5 goes to the even 128; alpha is not kept";
    EXPECT_EQ(ColorText(Rgba{0, 0.2f, 1, 1}), "0,51,255");
}

// A colour needs three whole numbers separated by commas, with spaces, tabs and one sign allowed
// around each. Whatever follows the third number is ignored, even junk, while a fault in the first
// three rejects the whole text. A number outside 0 to 255 is limited, so 300 reads as 1 and -5 as
// 0, but one too large for an int is a fault. Alpha comes back as 1.
TEST(ColorTextTest, ReadsTheFirstThreeWholeNumbers) {
    struct Case {
        const char* text;
        std::optional<Rgba> colour;
    };
    const Case cases[] = {
        {"255,0,128", Rgba{1, 0, 128 / 255.0f, 1}},
        {" 12 ,+3,\t-0 ", Rgba{12 / 255.0f, 3 / 255.0f, 0, 1}},
        {"1,2,3,4", Rgba{1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 1}},
        {"1,2,3,junk", Rgba{1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 1}},
        {"300,-5,255", Rgba{1, 0, 1, 1}},
        {"1,2", std::nullopt},
        {"", std::nullopt},
        {"1,,3", std::nullopt},
        {"a,b,c", std::nullopt},
        {"1.5,2,3", std::nullopt},
        {"+-1,2,3", std::nullopt},
        {"-,2,3", std::nullopt},
        {"99999999999,1,1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseColorText(c.text), c.colour);
    }
    // The round trip is not exact: 0.5 is written as 128 and read as 128 / 255, about 0.502. Code
    // that compares a loaded colour with the one applied must allow for this.
    const Rgba half = *ParseColorText(ColorText(Rgba{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FLOAT_EQ(half.r, 128 / 255.0f) << "0.5 comes back as 128 / 255";
}

class MotoCustonsRefTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The process id keeps test processes running side by side out of each other's store, and
        // the removal below clears what an earlier run with the same id may have left.
        dir = std::filesystem::temp_directory_path() / ("wc-custom-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        store = Store::Open(dir / "state.db");
        Store::SetCurrent(store.get());
        GameObject& root = scene().CreateGameObject("Bike");
        custom = root.AddComponent<MotoCustonsRef>();
        // The index becomes the prefix of the saved keys, which is why the cases read and write
        // names such as "3_Banco" and "3_ColorPrimary".
        custom->indexBike = 3;
        // The suffix on the first name shows that a material belongs to a slot without matching
        // its name exactly. "Chrome" belongs to no slot and must survive a normal load.
        body = Renderer(root, "Body", {"ColorPrimary_Tank", "Chrome", "ColorSecondary"});
        for (const char* name : {"Escapamento", "Banco"}) {
            Parts& group = custom->modifications.emplace_back();
            group.PartName = name;
            for (int v = 0; v < 3; ++v) {
                GameObject& variant = scene().CreateGameObject(std::string(name) + std::to_string(v), &root.transform());
                // The slots stand in another order than on the body: the primary material is at
                // index 1 here and at index 0 there. Painting by position instead of by name would
                // fail.
                Renderer(variant, "Shape", {"ColorTerciary", "ColorPrimary"});
                group.parts.push_back(&variant);
            }
        }
        custom->modifications[1].parts.push_back(nullptr);  // an empty entry is skipped
    }
    void TearDown() override {
        // The current store is a plain pointer to what the fixture owns, so it is cleared before
        // the store is destroyed, and the directory goes only after the database in it is closed.
        Store::SetCurrent(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
        SceneFixture::TearDown();
    }
    MeshRenderer* Renderer(GameObject& parent, const std::string& name, std::vector<std::string> materials) {
        GameObject& g = scene().CreateGameObject(name, &parent.transform());
        auto* r = g.AddComponent<MeshRenderer>();
        r->mesh = MeshBuilder::Box({1, 1, 1});
        // The grey 0.2 differs from the white of a fresh load, so an unpainted material can be
        // told from a painted one. The 0.8 is the gloss that a painted copy must carry over.
        for (const std::string& m : materials) r->sharedMaterials.push_back(Material::Create(m, Rgba{0.2f, 0.2f, 0.2f, 1}, 0, 0.8f));
        return r;
    }
    std::filesystem::path dir;
    std::unique_ptr<Store> store;
    MotoCustonsRef* custom = nullptr;
    MeshRenderer* body = nullptr;
};

TEST_F(MotoCustonsRefTest, AFreshStoreShowsTheFirstVariantsInWhiteAndSavesThatBack) {
    // Starting from 2 proves that loading sets the index to 0 when nothing is saved, rather than
    // leaving the field as it was.
    custom->modifications[0].atualIndex = 2;
    custom->LoadModifications();
    for (const Parts& g : custom->modifications) {
        EXPECT_EQ(g.atualIndex, 0);
        EXPECT_TRUE(g.parts[0]->activeSelf());
        EXPECT_FALSE(g.parts[1]->activeSelf());
        EXPECT_FALSE(g.parts[2]->activeSelf());
    }
    const Material& primary = *body->sharedMaterials[0];
    EXPECT_EQ(primary.name, "ColorPrimary");
    EXPECT_EQ(primary.color, (Rgba{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(primary.metallic(), 0.6f);
    EXPECT_FLOAT_EQ(primary.glossiness(), 0.8f) << "the gloss comes from the copied material";
    EXPECT_EQ(body->sharedMaterials[1]->name, "Chrome");
    // Every visible place of a slot holds the one new material.
    EXPECT_EQ(custom->modifications[0].parts[0]->transform().children()[0]->gameObject().GetComponent<MeshRenderer>()
                  ->sharedMaterials[1],
              body->sharedMaterials[0]);
    custom->SaveModifications();
    // The fallback of -1 tells a saved 0 from a key that was not written at all.
    EXPECT_EQ(store->GetInt("3_Escapamento", -1), 0);
    EXPECT_EQ(store->GetInt("3_Banco", -1), 0);
    EXPECT_EQ(store->GetString("3_ColorPrimary"), "255,255,255");
    EXPECT_EQ(store->GetString("3_ColorTerciary"), "255,255,255");
}

TEST_F(MotoCustonsRefTest, SavedVariantsAndColoursComeBackAndABrokenColourIsLoggedAndSkipped) {
    store->SetInt("3_Banco", 2);
    store->SetString("3_ColorPrimary", "10,20,30");
    store->SetString("3_ColorSecondary", "10,20");
    store->SetString("3_ColorTerciary", "0,0,255,9");
    // A value that is neither the white of a fresh load nor the grey of the materials shows that
    // the broken text left the record alone.
    custom->atualsColor = Rgba{0.3f, 0.3f, 0.3f, 1};
    LogCapture log;
    custom->LoadModifications();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Cor inválida em 3_ColorSecondary: 10,20"));
    EXPECT_EQ(custom->atualsColor, (Rgba{0.3f, 0.3f, 0.3f, 1})) << "the broken slot keeps its record";
    EXPECT_EQ(body->sharedMaterials[2]->color, (Rgba{0.2f, 0.2f, 0.2f, 1})) << "and is not painted";
    EXPECT_EQ(custom->atualpColor, Rgba::FromBytes(10, 20, 30));
    EXPECT_EQ(custom->atualtColor, (Rgba{0, 0, 1, 1}));
    EXPECT_TRUE(custom->modifications[1].parts[2]->activeSelf());
    EXPECT_FALSE(custom->modifications[1].parts[0]->activeSelf());
    custom->SaveModifications();
    EXPECT_EQ(store->GetInt("3_Banco"), 2) << "a loaded index saves back unchanged";
}

TEST_F(MotoCustonsRefTest, AHiddenVariantKeepsItsMaterialUntilPaintedWhileShown) {
    custom->LoadModifications();
    GameObject& hidden = *custom->modifications[0].parts[1];
    MeshRenderer* r = hidden.transform().children()[0]->gameObject().GetComponent<MeshRenderer>();
    custom->ApplyColor(Rgba{1, 0, 0, 1}, 2);
    EXPECT_EQ(r->sharedMaterials[0]->name, "ColorTerciary") << "not seen: not painted";
    EXPECT_EQ(r->sharedMaterials[0]->color, (Rgba{0.2f, 0.2f, 0.2f, 1}));
    // The variants are swapped by hand, with no new load, so it must be the second ApplyColor that
    // looks afresh at what is visible.
    custom->modifications[0].parts[0]->SetActive(false);
    hidden.SetActive(true);
    custom->ApplyColor(Rgba{1, 0, 0, 1}, 2);
    EXPECT_EQ(r->sharedMaterials[0]->color, (Rgba{1, 0, 0, 1}));
}

// Slot 7 matches none of the three, yet the paint still happens, and it reaches "Chrome" too,
// which a valid slot leaves alone. The load before it puts the three records at white, so the last
// checks can show that green was recorded in none of them.
TEST_F(MotoCustonsRefTest, ASlotOutsideTheThreePaintsEveryPlaceWithTheFirstMaterialAndRecordsNothing) {
    custom->LoadModifications();
    custom->ApplyColor(Rgba{0, 1, 0, 1}, 7);
    EXPECT_EQ(body->sharedMaterials[0]->name, "");
    EXPECT_EQ(body->sharedMaterials[1], body->sharedMaterials[0]);
    EXPECT_EQ(body->sharedMaterials[0]->color, (Rgba{0, 1, 0, 1}));
    EXPECT_EQ(custom->atualpColor, (Rgba{1, 1, 1, 1}));
    EXPECT_EQ(custom->atualsColor, (Rgba{1, 1, 1, 1}));
    EXPECT_EQ(custom->atualtColor, (Rgba{1, 1, 1, 1}));
}

TEST_F(MotoCustonsRefTest, ASlotNothingVisibleCarriesIsStillRecorded) {
    // With the variants and the body hidden no renderer can take the paint. The record must change
    // all the same, since saving works from the records and would otherwise lose the choice.
    for (Parts& g : custom->modifications)
        for (auto& v : g.parts)
            if (v) v->SetActive(false);
    body->gameObject().SetActive(false);
    custom->ApplyColor(Rgba{0, 0, 1, 1}, 2);
    EXPECT_EQ(custom->atualtColor, (Rgba{0, 0, 1, 1}));
}

} // namespace
} // namespace wc::test
