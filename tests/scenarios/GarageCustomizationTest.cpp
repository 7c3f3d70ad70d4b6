// The customisation screen played with a thumb: part groups and their variants, the three paint slots
// and the colour picker, paying with a rewarded advert, and the saved look coming back.
#include "Scripts/Customizations.h"
#include "Scripts/MotoCustonsRef.h"
#include "Scripts/MotoCustonsRefColorText.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/AdPanel.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenarios/GarageFixture.h"

namespace wc::test {
namespace {

// Drives the customisation screen by taps and checks the outcome in three places: the widgets'
// borders and visibility, the bike's own fields and materials, and the keys in the store. The
// setup opens the garage with bike 0 owned and selected and goes on to this screen, so each test
// starts there. A change shows on the bike at once but reaches the store only through a rewarded
// advert watched to its end; leaving without paying puts the saved look back.
class GarageCustomizationTest : public GarageTest {
protected:
    void SetUp() override {
        GarageTest::SetUp();
        OpenGarage({{"FirstTime", 1}, {"Bike_0", 1}, {"Bike_Selected", 0}});
        Press("Screens/Home/ToCustom");
    }
    MotoCustonsRef& bike() { return *menu().motos[0].obj->GetComponent<MotoCustonsRef>(); }
    Transform& partList() { return Widget("Screens/Custom/PartsPanel/PartList").transform(); }
    Rgba Border(const std::string& path) { return Widget(path).GetComponent<Image>()->borderColor; }
    ColorPicker& picker() { return *Widget("Screens/Custom/PaintPanel/Picker").GetComponent<ColorPicker>(); }
    // The colour the slot's visible materials show.
    std::vector<Rgba> Painted(const std::string& slot) {
        // One entry for each matching material, so a slot used by three renderers gives three
        // colours. Null materials are skipped before the name is read.
        std::vector<Rgba> colours;
        for (MeshRenderer* r : bike().gameObject().GetComponentsInChildren<MeshRenderer>(false))
            for (const auto& m : r->sharedMaterials)
                if (m && m->name == slot) colours.push_back(m->color);
        return colours;
    }
    // A strong colour: a hue from the strip, then a saturated point of the square.
    void PickAColour() {
        Tap(picker().gameObject(), {0.95f, 0.7f});
        Tap(picker().gameObject(), {0.6f, 0.9f});
    }
    void WatchRewardedAdvert(double seconds) {
        // The 0.5 s matches the network latency the fixture sets, so the panel is up before
        // `seconds` starts to count. A failed ASSERT_TRUE leaves this helper only; the calling
        // test goes on.
        Press("Screens/Custom/Pay");
        PlaySeconds(0.5);
        ASSERT_TRUE(AdPanel::anyOpen());
        PlaySeconds(seconds);
        Tap(*scene().Find("RewardedAd/Card/Close"));
        PlaySeconds(0.3);
    }
};

TEST_F(GarageCustomizationTest, EachGroupHasOneButtonAndItsVariantsShowAtOnce) {
    const std::size_t groups = bike().modifications.size();
    ASSERT_GE(groups, 1u);
    EXPECT_EQ(partList().children().size(), groups);
    Press("Screens/Custom/CustomBack");
    Press("Screens/Home/ToCustom");
    EXPECT_EQ(partList().children().size(), groups) << "a second visit replaces the buttons";
    EXPECT_FALSE(Shown("Screens/Custom/Variants"));

    Parts& group = bike().modifications[0];
    Tap(partList().children()[0]->gameObject());
    ASSERT_TRUE(Shown("Screens/Custom/Variants"));
    EXPECT_EQ(Widget("Screens/Custom/Variants/GroupName").GetComponent<Text>()->text, group.PartName);
    // The panel has four fixed variant widgets, and those past the end of the group are hidden:
    // with two parts, 0 and 1 show while 2 and 3 do not.
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(Shown("Screens/Custom/Variants/Variant" + std::to_string(k)), k < group.parts.size()) << k;
    EXPECT_EQ(Border("Screens/Custom/Variants/Variant0"), (Rgba::FromBytes(255, 179, 0))) << "the variant on the bike";
    Press("Screens/Custom/Variants/Variant1");
    EXPECT_EQ(Border("Screens/Custom/Variants/Variant1"), (Rgba::FromBytes(255, 179, 0)));
    EXPECT_FALSE(group.parts[0]->activeSelf());
    EXPECT_TRUE(group.parts[1]->activeSelf());
    EXPECT_EQ(group.atualIndex, 1);
}

TEST_F(GarageCustomizationTest, APickedColourPaintsOnlyTheChosenSlotAtOnce) {
    // The expected list takes its length from the actual one, so this compares the colours with
    // white and not the number of materials.
    EXPECT_EQ(Painted("ColorPrimary"), std::vector<Rgba>(Painted("ColorPrimary").size(), Rgba{1, 1, 1, 1}));
    Press("Screens/Custom/PaintPanel/Slot1");
    EXPECT_EQ(scene().FindObjectOfType<Customizations>()->paintSlot(), 1);
    EXPECT_EQ(Border("Screens/Custom/PaintPanel/Slot1"), (Rgba::FromBytes(255, 179, 0))) << "the chosen slot stands out";
    EXPECT_EQ(Border("Screens/Custom/PaintPanel/Slot0"), (Rgba::FromBytes(255, 255, 255, 64)));
    PickAColour();
    const Rgba chosen = picker().color();
    EXPECT_LT(std::min({chosen.r, chosen.g, chosen.b}), 0.6f) << "a real colour, not white";
    // Without this check the loop below would pass on a bike that has no such material.
    ASSERT_FALSE(Painted("ColorSecondary").empty());
    for (Rgba c : Painted("ColorSecondary")) EXPECT_EQ(c, chosen);
    for (Rgba c : Painted("ColorPrimary")) EXPECT_EQ(c, (Rgba{1, 1, 1, 1}));
    EXPECT_EQ(bike().atualsColor, chosen);
}

TEST_F(GarageCustomizationTest, EnteringAgainPaintsWithThePrimarySlotNotTheLastOneEdited) {
    Press("Screens/Custom/PaintPanel/Slot2");
    PickAColour();
    // Copied before going back, because leaving the screen resets the field to white.
    const Rgba third = bike().atualtColor;
    Press("Screens/Custom/CustomBack");
    // Back on the home screen the unpaid look is gone; the third slot is white again.
    EXPECT_EQ(bike().atualtColor, (Rgba{1, 1, 1, 1}));
    Press("Screens/Home/ToCustom");
    EXPECT_EQ(scene().FindObjectOfType<Customizations>()->paintSlot(), 0);
    EXPECT_EQ(bike().atualtColor, (Rgba{1, 1, 1, 1})) << "the primary colour reported on entry stays in slot 0";
    // The field is white by now, so this proves that the colour picked earlier really had changed
    // slot 2.
    EXPECT_NE(third, bike().atualtColor);
}

TEST_F(GarageCustomizationTest, AWatchedRewardedAdvertSavesTheLookAndOneClosedEarlyDoesNot) {
    Tap(partList().children()[0]->gameObject());
    Press("Screens/Custom/Variants/Variant1");
    Press("Screens/Custom/PaintPanel/Slot1");
    PickAColour();
    const std::string key = "0_" + bike().modifications[0].PartName;

    WatchRewardedAdvert(2);
    EXPECT_FALSE(store->HasKey(key)) << "closed after 2 of 5 s: nothing saved";
    EXPECT_FALSE(store->HasKey("0_ColorSecondary"));

    // The helper is not used here because the countdown has to be read while the panel is still
    // open. 5.1 s goes just past the 5 s reward time.
    Press("Screens/Custom/Pay");
    PlaySeconds(0.5);
    ASSERT_TRUE(AdPanel::anyOpen());
    const Text* countdown = scene().Find("RewardedAd/Card/Countdown/Text")->GetComponent<Text>();
    EXPECT_EQ(countdown->text, "Recompensa em 5 s");
    PlaySeconds(5.1);
    EXPECT_EQ(countdown->text, "Recompensa garantida!");
    Tap(*scene().Find("RewardedAd/Card/Close"));
    PlaySeconds(0.3);
    // The saved number is the index of the variant within its group, under a key made of the
    // bike's index and the group's name.
    EXPECT_EQ(store->GetInt(key), 1);
    EXPECT_EQ(store->GetString("0_ColorSecondary"), ColorText(bike().atualsColor));

    // Paging away and back brings the saved look, not a later unpaid one.
    Press("Screens/Custom/Variants/Variant0");
    // Variant 0 was put on after the payment and not paid for, so the garage must show variant 1,
    // the one in the store.
    Press("Screens/Custom/CustomBack");
    Press("Screens/Home/ToGarage");
    EXPECT_TRUE(bike().modifications[0].parts[1]->activeSelf());
    EXPECT_FALSE(bike().modifications[0].parts[0]->activeSelf());
}

} // namespace
} // namespace wc::test
