// The game played through in a real window from a fresh install, by taps on what the screen shows: the
// garage's gift, a bike bought and chosen, the loading bar into the city, the walk onto the bike, the
// engine and a ride, a wheelie held and landed, a crash into the buildings and the rider up again, the
// bike loaded on the trailer and towed a block by the car, a delivery driven to its destination and
// paid, a bet on the phone, the drone bought with an advert and a picture taken from it, and the way
// back to the garage, whose balance is what the city left. Each stage's picture is checked for what
// must be in it, in the frame the window drew.
#include <cmath>

#include "Scripts/MoneyText.h"
#include "Scripts/Cellphone.h"
#include "Scripts/MotoPhysic/MotoController.h"
#include "Scripts/Trailer.h"
#include "Scripts/VehicleController.h"
#include "platform/ai/Minimap.h"
#include "platform/ai/MinimapRoute.h"
#include "platform/anim/Animator.h"
#include "scenarios/PlaythroughFixture.h"
#include "support/HumanThumbs.h"

namespace wc::test {
namespace {

TEST_F(PlaythroughRenderTest, FromAFreshInstallThroughTheCityAndBackByTapsAlone) {
    // The garage grants the starting balance, shown on its money pill in white.
    OpenGarage();
    Play(0.5);
    const std::string money = "GarageUI/Hud/MoneyPill/Money";
    EXPECT_EQ(TextAt(money), "8,000.00");
    RgbImage shot = Picture("playthrough_01_garage.png");
    EXPECT_GT(LettersOf(shot, money), 20) << "the balance is written on the pill";

    // The first bike bought for its price and chosen.
    TapOn("GarageUI/Screens/Home/ToGarage");
    while (menu().atualMoto > 0) TapOn("GarageUI/Screens/Garage/Previous");
    ASSERT_EQ(TextAt("GarageUI/Screens/Garage/Buy/Label"), "R$ 5,000.00");
    TapOn("GarageUI/Screens/Garage/Buy");
    Play(0.6);  // the purchase's interstitial has its 0.5 s to come; it is closed as a player closes it
    if (GameObject* close = scene().Find("InterstitialAd/Card/Close"); close && close->activeInHierarchy()) {
        Play(0.5);
        TapOn("InterstitialAd/Card/Close");
    }
    EXPECT_EQ(TextAt(money), "3,000.00");
    TapOn("GarageUI/Screens/Garage/InGarage");
    EXPECT_TRUE(Shown("Screens/Garage/Selected"));
    Picture("playthrough_02_bought.png");
    EXPECT_EQ(store->GetInt("Bike_Selected"), 0);

    // Into the city behind the loading bar.
    TapOn("GarageUI/Screens/Garage/PlayFromGarage");
    Play(0.2);
    if (GameObject* close = scene().Find("InterstitialAd/Card/Close"); close && close->activeInHierarchy()) {
        Play(0.5);
        TapOn("InterstitialAd/Card/Close");
    }
    ASSERT_TRUE(Shown("Loading")) << "the loading bar covers the switch";
    Picture("playthrough_03_loading.png");
    PlayUntil("Game", 10);
    if (HasFatalFailure()) return;
    Play(1);

    // Onto the bike, the engine on and the throttle held: the bike rides off in the picture's middle.
    TapOn("TouchControls/EnterBike");
    Play(2);
    ThirdPersonController& rider = *ThirdPersonController::instance;
    ASSERT_TRUE(rider.inMoto) << "the mount button put the rider on the bike";
    TapOn("TouchControls/ButtonsVeh/Engine");
    Play(0.5);
    // Up to speed with the throttle held, then a wheelie held by a person's late eyes and slow thumbs
    // and landed: the balance, and the HUD's readout of it, grow by the whole reais of the reward.
    MobileController& hub = *MobileController::instance;
    MotoController& bike = *rider.motoIn;  // the one he sits on, not a parked one
    HumanThumbs thumbs(0.2, 1);
    for (int i = 0; i < 4 * 60 && bike.speed < 40; ++i) Play(kFrame, [&] { thumbs.Hold(hub, true, false, now); });
    EXPECT_GT(bike.speed, 30) << "the throttle rides the bike";
    shot = Picture("playthrough_04_riding.png");
    Camera* camera = scene().FindObjectOfType<Camera>();
    ASSERT_NE(camera, nullptr);
    const Vec3 onScreen = camera->WorldToScreenPoint(bike.transform().position());
    EXPECT_GT(onScreen.z, 0) << "the bike is in front of the camera";
    EXPECT_TRUE(onScreen.x > kWidth * 0.2f && onScreen.x < kWidth * 0.8f && onScreen.y > 0 && onScreen.y < kHeight * 0.8f)
        << "the bike is in frame at " << onScreen.x << ", " << onScreen.y;

    const int beforeWheelie = store->GetInt("Money", 0);
    float reward = 0;
    bool pictured = false;
    for (int i = 0; i < 4 * 60; ++i) {
        const float pitch = BikeRide::Signed(bike.transform().eulerAngles().x);
        Play(kFrame, [&] { thumbs.Play(hub, pitch, now); });
        reward = std::max(reward, bike.RewardGrau());
        if (!pictured && bike.isOnWheelie && bike.RewardGrau() > 5) {
            shot = Picture("playthrough_05_wheelie.png");
            const Rgba rewardGreen{4 / 255.0f, 184 / 255.0f, 16 / 255.0f, 1};
            EXPECT_GT(PixelsLike(shot, RectOf("TouchControls/WheelieText"), rewardGreen), 20)
                << "the wheelie's reward is shown in green";
            pictured = true;
        }
    }
    bool released = false;
    for (int i = 0; i < 4 * 60 && !(released && !bike.isOnWheelie && bike.RewardGrau() == 0); ++i) {
        reward = std::max(reward, bike.RewardGrau());
        Play(kFrame, [&] { released = thumbs.LetGo(hub, now); });
    }
    EXPECT_TRUE(pictured) << "a wheelie worth pictures";
    EXPECT_GT(reward, 1) << "the wheelie earned something";
    EXPECT_EQ(store->GetInt("Money", 0) - beforeWheelie, static_cast<int>(std::floor(reward)));
    Play(1.5);  // the HUD reads the balance now and then
    EXPECT_NE(TextAt("TouchControls/Balance").find(MoneyText(store->GetInt("Money", 0))), std::string::npos)
        << TextAt("TouchControls/Balance");
    EXPECT_GT(LettersOf(Picture("playthrough_05_paid.png"), "TouchControls/Balance"), 20) << "the HUD shows the balance";

    // Into the buildings beside the avenue at a town speed: the bike throws the rider off as a ragdoll,
    // "CAIU!" is shown, and 3 s later he is on his feet where he came down.
    ASSERT_TRUE(hub.IsOnArrows) << "a fresh install plays on the arrow buttons";
    SteeringThumbs hands(0.2, 2);
    const Transform& heading = bike.transform();
    const Vec3 wall = heading.position() + heading.right() * 40 + heading.forward() * 12;
    ASSERT_TRUE(PlayUntil([&] { return rider.isRagdolled(); }, 12,
                          [&] { hands.Drive(hub, Bearing(heading, wall), bike.speed, 30, now); }))
        << "rode at " << bike.speed << " km/h to " << Where(heading.position()) << " without a fall";
    LetGo(hands);
    Transform& hips = *rider.riderAnimator()->GetBoneTransform(HumanBone::Hips);
    Play(1);  // down on the pavement
    shot = Picture("playthrough_06_crash.png");
    EXPECT_GT(LettersOf(shot, "TouchControls/Ragdolled"), 20) << "the fall is written across the screen";
    EXPECT_TRUE(InFrame(hips.position())) << "the fallen rider is in the picture";
    ASSERT_TRUE(PlayUntil([&] { return !rider.isRagdolled(); }, 4)) << "he never got up";
    const Vec3 stood = rider.transform().position();
    EXPECT_LT(Flat(stood, hips.position()), 0.5f) << "up where the hips lay";
    EXPECT_LT(Vec3::Angle(rider.transform().up(), Vec3::up()), 1) << "standing upright";
    EXPECT_FALSE(OnScreen("TouchControls/Ragdolled"));

    // Back onto the bike and back down the avenue to the trailer, stopped beside it, the bike loaded.
    Trailer& trailer = *Trailer::instance;
    const VehicleController& car = *scene().Find("Car")->GetComponent<VehicleController>();  // not a police car
    WalkUpTo(hands, bike.transform().position(), "TouchControls/EnterBike");
    TapOn("TouchControls/EnterBike");
    ASSERT_TRUE(PlayUntil([&] { return rider.inMoto; }, 3)) << "the mount button put him back on";
    if (!bike.statusEngine) TapOn("TouchControls/ButtonsVeh/Engine");
    // Its nose is in the wall: backed off on the brake pedal first.
    for (int i = 0; i < 150; ++i) Play(kFrame, [&] { hands.Drive(hub, 0, bike.speed, -4, now); });
    // Off the pavement into the avenue's lane past the car, then beside the trailer.
    const Vec3 beside = trailer.transform().position() + Vec3{-3, 0, 2};
    const Vec3 lane{beside.x - 1, 0, bike.transform().position().z - 15};
    const Vec3 pastTheCar{beside.x - 1, 0, car.transform().position().z + 12};
    const Vec3 way[] = {lane, pastTheCar, beside};
    int leg = 0;
    bool braking = false;
    ASSERT_TRUE(PlayUntil([&] { return braking && bike.speed < 1; }, 40, [&] {
        if (leg < 2 && Flat(bike.transform().position(), way[leg]) < 6) ++leg;
        const float away = Flat(rider.transform().position(), trailer.transform().position());
        braking = braking || away < 5;
        hands.Drive(hub, Bearing(bike.transform(), way[leg]), bike.speed, braking ? 0 : leg < 2 ? 25 : 7, now);
    })) << "never stopped by the trailer, at " << Where(bike.transform().position());
    LetGo(hands);
    TapOn("TouchControls/PutMotoInTrailer");
    ASSERT_EQ(trailer.slotContents()[0].get(), &bike.gameObject()) << "the bike is on the trailer's first slot";
    TapOn("TouchControls/ExitBike");
    ASSERT_TRUE(PlayUntil([&] { return !rider.inMoto && !rider.motoIn; }, 5)) << "never got off";
    Play(0.5);

    // Into the car, the engine on, backed up until the hitch is offered, hitched, and a block up the
    // avenue with the trailer and the bike behind.
    WalkUpTo(hands, car.transform().Find("TriggerEnter")->position(), "TouchControls/EnterCar");
    TapOn("TouchControls/EnterCar");
    ASSERT_TRUE(PlayUntil([&] { return rider.inCarro; }, 1)) << "the car's button put him in";
    Play(3.5);  // the door, the slide onto the seat, the hands onto the wheel
    TapOn("TouchControls/ButtonsVeh/Engine");
    ASSERT_TRUE(PlayUntil([&] { return car.engineIsOn; }, 3)) << "the car's engine never started";
    ASSERT_TRUE(PlayUntil([&] { return OnScreen("TouchControls/AttachTrailer"); }, 15,
                          [&] { hands.Drive(hub, 0, car.speed, -4, now); }))
        << "backing up never brought the hitch to the tow ball";
    PlayUntil([&] { return car.speed < 1; }, 3, [&] { hands.Drive(hub, 0, car.speed, 0, now); });
    LetGo(hands);
    TapOn("TouchControls/AttachTrailer");
    ASSERT_TRUE(trailer.isHitched()) << "the attach button hitched the trailer";
    // On up the avenue's lane the car stands in, and a stop once a block's length is behind.
    const Vec3 hitchedAt = car.transform().position();
    const Vec3 ahead = Vec3{car.transform().forward().x, 0, car.transform().forward().z}.normalized();
    const Vec3 upTheLane = hitchedAt + ahead * 200;
    hands.aimLead = 0.6f;
    ASSERT_TRUE(PlayUntil([&] { return Vec3::Dot(car.transform().position() - hitchedAt, ahead) > 40; }, 20,
                          [&] { hands.Drive(hub, Bearing(car.transform(), upTheLane), car.speed, 25, now); }))
        << "the car never drove up the avenue, at " << Where(car.transform().position());
    PlayUntil([&] { return car.speed < 1; }, 6, [&] { hands.Drive(hub, 0, car.speed, 0, now); });
    LetGo(hands);
    EXPECT_GT(Flat(car.transform().position(), hitchedAt), 30) << "a block up the avenue";
    EXPECT_TRUE(trailer.isHitched()) << "the trailer came along";
    EXPECT_EQ(trailer.slotContents()[0].get(), &bike.gameObject()) << "the bike rode on its slot";
    EXPECT_LT(Flat(trailer.transform().position(), car.transform().position()), 8) << "right behind the car";
    Play(1.5);  // the camera swings round behind
    shot = Picture("playthrough_07_towing.png");
    EXPECT_TRUE(InFrame(car.transform().position())) << "the car is in the picture";
    EXPECT_TRUE(InFrame(trailer.transform().position())) << "the trailer is in the picture";
    EXPECT_TRUE(InFrame(bike.transform().position())) << "the bike is in the picture";

    // A delivery: the phone's delivery app started, and started again until the red mark of the
    // destination lies inside the minimap's rim (the nearer trips); then driven, trailer and all, along
    // the route the minimap draws, and from its last corner in the street up to the marker on the
    // pavement. The pay is 5 reais a metre of the trip as the crow flies, and lands in the balance and
    // on the HUD.
    const std::string ifoo = "PhoneCanvas/PhoneDock/Phone/Screen/Ifoo";
    const Transform& marker = scene().Find("DeliveryMarker")->transform();
    const float mapReach = scene().FindObjectOfType<Minimap>()->radiusMetres;
    TapOn("TouchControls/PhoneButton");
    Play(1);
    TapOn("PhoneCanvas/PhoneDock/Phone/Screen/Home/AppIfoo");
    Vec3 tripStart;
    for (int tries = 0; tries < 100; ++tries) {
        if (OnScreen(ifoo + "/IfooEnd/EndService")) TapOn(ifoo + "/IfooEnd/EndService");
        tripStart = rider.transform().position();
        TapOn(ifoo + "/IfooStart/StartService");
        if (Flat(marker.position(), tripStart) < mapReach) break;
    }
    ASSERT_LT(Flat(marker.position(), tripStart), mapReach) << "no destination near enough came up";
    EXPECT_TRUE(scene().Find("DeliveryBlip")->activeSelf());
    shot = Picture("playthrough_08_delivery.png");
    EXPECT_GT(LettersOf(shot, ifoo + "/IfooEnd/EndService/Label"), 20) << "the running service is shown on the phone";
    TapOn("TouchControls/PhoneButton");  // the app put away
    TapOn("TouchControls/PhoneButton");  // the phone put away
    Play(1);                             // and slid off the buttons
    const MinimapRoute& route = *scene().FindObjectOfType<MinimapRoute>();
    ASSERT_TRUE(route.isShowing()) << "the minimap shows the way";
    const int beforeTrip = store->GetInt("Money", 0);
    const int pay = 5 * static_cast<int>(std::nearbyint(Vec3::Distance(tripStart, marker.position())));
    // The route's next corner until the car is nearly on it: turned late, the car swings wide into the
    // street rather than cutting across the pavement. Past the last street corner, the marker beside it.
    auto aim = [&] {
        const Vec3 at = car.transform().position();
        for (const Vec3& corner : route.corners())
            if (Flat(corner, at) > 4) return corner;
        return marker.position();
    };
    ASSERT_TRUE(PlayUntil([&] { return store->GetInt("Money", 0) != beforeTrip; }, 120, [&] {
        const float left = Flat(rider.transform().position(), marker.position());
        hands.Drive(hub, Bearing(car.transform(), aim()), car.speed, left < 25 ? 8 : 25, now);
    })) << "never arrived: at " << Where(car.transform().position()) << ", the destination at " << Where(marker.position());
    const std::string notice = "PhoneCanvas/PhoneDock/Phone/Screen/Notification";
    EXPECT_TRUE(OnScreen(notice)) << "the arrival is announced";
    EXPECT_EQ(TextAt(notice + "/NotifyText"), "Entrega finalizada (R$" + MoneyText(pay) + ")");
    EXPECT_EQ(store->GetInt("Money", 0) - beforeTrip, pay) << "5 reais a metre of the trip";
    PlayUntil([&] { return car.speed < 1; }, 6, [&] { hands.Drive(hub, 0, car.speed, 0, now); });
    LetGo(hands);
    EXPECT_TRUE(trailer.isHitched()) << "the trailer came along";
    Play(1.5);  // the HUD reads the balance now and then
    EXPECT_NE(TextAt("TouchControls/Balance").find(MoneyText(store->GetInt("Money", 0))), std::string::npos)
        << TextAt("TouchControls/Balance");
    shot = Picture("playthrough_08_delivered.png");
    EXPECT_GT(LettersOf(shot, "TouchControls/Balance"), 20) << "the HUD shows the balance";

    // A bet on the phone: the stake leaves the balance, and a win pays it back with the stake times the
    // multiplier.
    const int beforeBet = store->GetInt("Money", 0);
    TapOn("TouchControls/PhoneButton");
    Play(1);
    const std::string blade = "PhoneCanvas/PhoneDock/Phone/Screen/Blade";
    TapOn("PhoneCanvas/PhoneDock/Phone/Screen/Home/AppBlade");
    TapOn(blade + "/Bet2X");
    TapOn(blade + "/Stake");
    Play(0.1, [] { Input::InjectText("100"); });
    TapOn(blade + "/PlaceBet");
    EXPECT_EQ(store->GetInt("Money", 0), beforeBet - 100) << "the stake is taken";
    shot = Picture("playthrough_09_bet.png");
    EXPECT_GT(LettersOf(shot, blade + "/YourBet"), 20) << "the chosen multiplier is shown on the phone";
    Play(3.6);
    const int afterBet = store->GetInt("Money", 0);
    // The ring shows what was drawn: on 2X the stake comes back with twice itself, otherwise it is lost.
    const bool won = TextAt(blade + "/DrawRing/Drawn") == "2X";
    EXPECT_EQ(afterBet, won ? beforeBet + 200 : beforeBet - 100) << "drawn " << TextAt(blade + "/DrawRing/Drawn");
    const int paidInTheCity = afterBet;
    if (GameObject* close = scene().Find("InterstitialAd/Card/Close"); close && close->activeInHierarchy()) {
        Play(0.5);
        TapOn("InterstitialAd/Card/Close");
    }
    // The drone, paid for with an advert, and a picture of the city from it in the gallery.
    TapOn("TouchControls/Drone");
    Play(0.3);
    TapOn("PauseCanvas/BuyDrone/WatchAdvert");
    Play(1);
    ASSERT_TRUE(scene().Find("InterstitialAd/Card/Close")->activeInHierarchy()) << "the drone's advert is shown";
    TapOn("InterstitialAd/Card/Close");
    Play(0.5);
    EXPECT_EQ(store->GetInt("HasDrone", 0), 1) << "the advert's reward is the drone";
    EXPECT_FALSE(scene().Find("PauseCanvas/BuyDrone")->activeInHierarchy()) << "the offer is gone from the drone view";
    shot = Picture("playthrough_10_drone.png");
    EXPECT_GT(LettersOf(shot, "TouchControls/DronePanel/Screenshot/Label"), 20) << "the drone's photo button is shown";
    TapOn("TouchControls/DronePanel/Screenshot");
    Play(1.3, {}, true, true);  // drawn: the picture is of a frame drawn with the panel hidden
    const auto album = dir / "Pictures" / "ZUNO";
    ASSERT_TRUE(std::filesystem::exists(album)) << "the drone's picture went to the gallery";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(album), std::filesystem::directory_iterator{}), 1);
    TapOn("TouchControls/Drone");
    Play(0.5);

    // Back to the garage behind the loading bar: its balance is what the city left.
    TapOn("TouchControls/Settings");
    Play(0.3);
    TapOn("PauseCanvas/PauseMenu/PauseCard/ToMainMenu");
    Play(0.2);
    Picture("playthrough_11_leaving.png");
    PlayUntil("MainMenu", 10);
    if (HasFatalFailure()) return;
    Play(1);
    EXPECT_EQ(store->GetInt("Money", 0), paidInTheCity);
    EXPECT_EQ(TextAt(money), MoneyText(paidInTheCity));
    shot = Picture("playthrough_12_garage_again.png");
    EXPECT_GT(LettersOf(shot, money), 20);
}

} // namespace
} // namespace wc::test
