// boarding_test.cpp: the helm, the furnace and the coal bunker worked with
// E and F, boarding from the ground, riding the deck, and the tower dock.
#include <cmath>
#include <cstdio>
#include <string>

#include "tests/game/game_fixture.h"

namespace {

using testgame::GameTest;
using testgame::ScopedEnv;

// A quarter turn in radians: the pilot's yaw is the ship's heading plus this, and the tower-box
// rows below use it as a ship heading.
constexpr float kHalfPi = 1.5707964f;

// Helpers for the boarding tests; each one reaches the game through the fixture's `game`, so call
// them only after MakeWorld or MakeGame has built it.
class Boarding : public GameTest {
protected:
    // Puts the player at a station's stand point and lets one step find the station.
    void StandAt(Vector3 eye) {
        game->player.Reset(eye);
        Frame();
    }
    // Adds up the counts of every slot holding `type`, so a kind split over several stacks is
    // counted whole: coal 1 in slot 0 and coal 3 in slot 6 gives 4.
    int Count(ItemType type) const {
        int n = 0;
        for (const InventorySlot& slot : game->inventory.slots) {
            n += slot.type == type ? slot.count : 0;
        }
        return n;
    }
    // Looks for the message in the log with its SURVIVAL prefix, so it asks whether the text was
    // ever shown during the run, while g.message is read at one moment.
    bool Said(const std::string& message) const { return log.Has("SURVIVAL: " + message); }
    // All keys go into one FrameInput and one step, so a combination such as W with D and Shift
    // reaches the game in the same step.
    void Hold(std::initializer_list<int> keys) {
        FrameInput in;
        for (int key : keys) {
            in.Hold(key);
        }
        Frame(in);
    }
};

TEST_F(Boarding, HelmIsTakenByEAndReleasedByTheNextEAnywhere) {
    Game& g = MakeWorld();
    // One step at the helm stand point is enough for the game to mark the player aboard and at the
    // Helm station.
    StandAt(g.airship.HelmStandPoint());
    ASSERT_TRUE(g.aboard);
    ASSERT_EQ(g.station, AirshipStation::Helm);

    Press(KEY_E);
    EXPECT_TRUE(g.piloting);
    EXPECT_TRUE(log.Has("AIRSHIP: helm engaged"));
    EXPECT_TRUE(Said("У штурвала. W/S - тяга, A/D - поворот, E - отпустить."));

    // Taking the helm twice does nothing the second time.
    g.StartPiloting();
    // The direct call above found the helm already taken, so the log still holds a single engage
    // line.
    EXPECT_EQ(log.Count("AIRSHIP: helm engaged"), 1);

    // W, D and left Shift each drive their axis to +1; the next hold shows S, A and left Control
    // driving the same three axes to -1.
    Hold({KEY_W, KEY_D, KEY_LEFT_SHIFT});
    EXPECT_EQ(g.airship.throttleInput, 1.0f);
    EXPECT_EQ(g.airship.turnInput, 1.0f);
    EXPECT_EQ(g.airship.climbInput, 1.0f);
    Hold({KEY_S, KEY_A, KEY_LEFT_CONTROL});
    EXPECT_EQ(g.airship.throttleInput, -1.0f);
    EXPECT_EQ(g.airship.turnInput, -1.0f);
    EXPECT_EQ(g.airship.climbInput, -1.0f);
    // Opposite throttle keys held together cancel to exactly 0.
    Hold({KEY_W, KEY_S});
    EXPECT_EQ(g.airship.throttleInput, 0.0f);

    // The pilot still stands at the helm station: release comes first.
    ASSERT_EQ(g.station, AirshipStation::Helm);
    Press(KEY_E);
    EXPECT_FALSE(g.piloting);
    EXPECT_TRUE(log.Has("AIRSHIP: helm released"));
    EXPECT_TRUE(Said("Штурвал отпущен - корабль держит курс"));
    // Releasing a helm that is already free adds no second release line.
    g.StopPiloting();
    EXPECT_EQ(log.Count("AIRSHIP: helm released"), 1);

    // Keys no longer reach the ship.
    Hold({KEY_W, KEY_D, KEY_LEFT_SHIFT});
    EXPECT_EQ(g.airship.throttleInput, 0.0f);
    EXPECT_EQ(g.airship.turnInput, 0.0f);
    EXPECT_EQ(g.airship.climbInput, 0.0f);

    // Piloting is off again here, so StartPiloting runs in full; with no fuel it gives the
    // cold-furnace hint instead of the control hint.
    g.airship.fuel = 0.0f;
    g.StartPiloting();
    EXPECT_EQ(g.message, "У штурвала. Печь холодная - сначала загрузи уголь.");
}

TEST_F(Boarding, PilotStaysAtTheHelmFacingTheTurningShip) {
    Game& g = MakeWorld();
    // Taken directly, without standing at the helm first; fuel, furnace heat and altitude are set
    // so the ship actually moves and turns.
    g.StartPiloting();
    g.airship.fuel = 100.0f;
    g.airship.furnaceTemp = 120.0f;
    g.airship.altitude = 10.0f;
    const float startHeading = g.airship.heading;
    for (int i = 0; i < 90; ++i) {
        Hold({KEY_W, KEY_D});
        // Exact equality: after every step the yaw must be the heading plus a quarter turn to the
        // bit, not an approximation of it.
        ASSERT_EQ(g.player.yaw, g.airship.heading + kHalfPi) << "step " << i;
        const Vector3 helm = g.airship.HelmStandPoint();
        // Only x and z are pinned to the helm stand point; height is not checked here.
        ASSERT_EQ(g.player.position().x, helm.x);
        ASSERT_EQ(g.player.position().z, helm.z);
    }
    EXPECT_GT(g.airship.heading, startHeading + 0.01f);
    EXPECT_TRUE(g.aboard);
}

TEST_F(Boarding, FurnaceTakesCoalThenFuelCanThenFirewood) {
    Game& g = MakeWorld();
    // A fresh inventory holds only these three items; firewood sits in slot 0 and coal in slot 6,
    // so the order checked below is by kind, not by slot.
    g.inventory = Inventory{};
    g.inventory.slots[0] = {ItemType::Firewood, 1};
    g.inventory.slots[1] = {ItemType::FuelCan, 1};
    g.inventory.slots[6] = {ItemType::Coal, 1};
    g.airship.fuel = 10.0f;
    StandAt(g.airship.FurnaceStandPoint());
    ASSERT_EQ(g.station, AirshipStation::Furnace);

    const float before = g.airship.fuel;
    Press(KEY_E);
    EXPECT_EQ(g.message, "Уголь в печи");
    EXPECT_EQ(Count(ItemType::Coal), 0);
    // Coal adds 15 units; the 0.01 tolerance leaves room for only a tiny burn during the step.
    EXPECT_NEAR(g.airship.fuel, before + 15.0f, 0.01f);
    Press(KEY_E);
    EXPECT_EQ(g.message, "Канистра в печи (+25 с)");
    EXPECT_EQ(Count(ItemType::FuelCan), 0);
    Press(KEY_E);
    EXPECT_EQ(g.message, "Дрова в печи");
    EXPECT_EQ(Count(ItemType::Firewood), 0);
    // 15 for the coal, 25 for the can (as its message says), and the firewood makes up the rest of
    // the 45, within 0.05 over the three steps.
    EXPECT_NEAR(g.airship.fuel, before + 45.0f, 0.05f);
    Press(KEY_E);
    // With none of the three kinds left, E only answers with the hint to fetch coal from the
    // bunker.
    EXPECT_EQ(g.message, "Нет угля и дров - возьми уголь из бункера");
}

TEST_F(Boarding, HotFurnaceRefusesFuelAndTheShipCapsIt) {
    Game& g = MakeWorld();
    StandAt(g.airship.FurnaceStandPoint());
    ASSERT_EQ(g.station, AirshipStation::Furnace);
    // The world's starting inventory must already hold coal for this test.
    const int coal = Count(ItemType::Coal);
    ASSERT_GT(coal, 0);

    g.airship.fuel = 118.5f;
    Press(KEY_E);
    EXPECT_EQ(g.message, "Уголь в печи");
    // 118.5 + 15 would give 133.5, but the ship caps fuel at exactly 120 and the coal is still
    // used up.
    EXPECT_EQ(g.airship.fuel, 120.0f);
    EXPECT_EQ(Count(ItemType::Coal), coal - 1);

    // Still at 119 s or more after this step's burn: nothing is taken.
    g.airship.fuel = 119.01f;
    Press(KEY_E);
    EXPECT_EQ(g.message, "Печь уже горячая");
    EXPECT_EQ(Count(ItemType::Coal), coal - 1);
    // Fuel below 119.01 shows the step burned some fuel even though nothing was added.
    EXPECT_LT(g.airship.fuel, 119.01f);
}

TEST_F(Boarding, CoalBunkerGivesAndTakesBackCoal) {
    Game& g = MakeWorld();
    StandAt(g.airship.CoalStandPoint());
    ASSERT_EQ(g.station, AirshipStation::CoalBunker);
    const int coal = Count(ItemType::Coal);

    // With a single lump in the bunker, E moves it to the inventory and the message reports 0
    // left.
    g.airship.coal = 1;
    Press(KEY_E);
    EXPECT_EQ(g.message, "Взял уголь (в бункере осталось 0)");
    EXPECT_EQ(Count(ItemType::Coal), coal + 1);
    Press(KEY_E);
    EXPECT_EQ(g.message, "Угольный бункер пуст");
    // An empty bunker leaves the inventory unchanged.
    EXPECT_EQ(Count(ItemType::Coal), coal + 1);

    g.airship.coal = 5;
    Press(KEY_F);
    // F moves one lump back: 5 in the bunker becomes 6.
    EXPECT_EQ(g.message, "Уголь возвращён в бункер (6)");
    EXPECT_EQ(Count(ItemType::Coal), coal);

    // A full bunker hands the coal back.
    g.airship.coal = 40;
    Press(KEY_F);
    EXPECT_EQ(g.message, "Угольный бункер полон");
    EXPECT_EQ(Count(ItemType::Coal), coal);
    EXPECT_EQ(g.airship.coal, 40);

    g.inventory = Inventory{};
    // With the inventory emptied, F finds nothing to return.
    Press(KEY_F);
    EXPECT_EQ(g.message, "В инвентаре нет угля");

    // No room for coal: the bunker keeps it.
    for (InventorySlot& slot : g.inventory.slots) {
        // Every slot holds a non-coal stack, so the lump taken from the bunker has nowhere to go.
        slot = {ItemType::Groats, 9};
    }
    g.airship.coal = 5;
    Press(KEY_E);
    EXPECT_EQ(g.message, "Инвентарь полон");
    EXPECT_EQ(g.airship.coal, 5);
}

TEST_F(Boarding, PlacedOnDeckAtTheDeckSpawn) {
    Game& g = MakeWorld();
    // The position and message change at once, but `aboard` is only set by the next step.
    g.PlacePlayerOnDeck();
    const Vector3 spawn = g.airship.DeckSpawn();
    EXPECT_EQ(g.player.position().x, spawn.x);
    EXPECT_EQ(g.player.position().z, spawn.z);
    EXPECT_EQ(g.message, "На палубе. Пройди по гондоле; трап - на корме.");
    EXPECT_TRUE(log.Has("AIRSHIP: player placed on deck"));
    Frame();
    EXPECT_TRUE(g.aboard);
}

// A hovering ship with the player on open ground beside it.
class GroundBoarding : public Boarding {
protected:
    void SetUp() override {
        Game& g = MakeWorld();
        // Whole numbers keep the distances below exact.
        shipX = std::floor(g.airship.pos.x) + 120.0f;
        shipZ = std::floor(g.airship.pos.y) + 40.0f;
        g.airship.SetPosition(Vector2{shipX, shipZ}, *g.world);
        // 10 is well above the grounded heights the next test checks (1.5 refused, 1.6 accepted).
        g.airship.SetAltitude(10.0f);
        // The player starts exactly 30 units along x from the ship, at the edge of boarding range.
        StandOnGround(shipX + 30.0f, shipZ);
    }
    void StandOnGround(float x, float z) {
        // Reset takes the eye, so it is placed 1.7 above the terrain height at (x, z).
        game->player.Reset(Vector3{x, game->world->gen.Height(x, z) + 1.7f, z});
        Frame();
    }
    // Kept so tests can place the player relative to the ship.
    float shipX = 0.0f;
    float shipZ = 0.0f;
};

TEST_F(GroundBoarding, NearWithinThirtyUnitsOfAHoveringShip) {
    Game& g = *game;
    // Exact thanks to the whole-number ship position chosen in SetUp.
    ASSERT_EQ(g.player.feet.x - g.airship.pos.x, 30.0f);
    ASSERT_FALSE(g.aboard);
    EXPECT_TRUE(g.NearAirshipBoarding());

    // Half a unit past 30 is out of range; the next line puts the player back at 30.
    g.player.feet.x = shipX + 30.5f;
    EXPECT_FALSE(g.NearAirshipBoarding());
    g.player.feet.x = shipX + 30.0f;

    g.airship.altitude = 1.5f;
    EXPECT_FALSE(g.NearAirshipBoarding());
    g.airship.altitude = 1.6f;
    EXPECT_TRUE(g.NearAirshipBoarding());

    // Being in the tower or piloting each rules boarding out on its own.
    g.inTower = true;
    EXPECT_FALSE(g.NearAirshipBoarding());
    g.inTower = false;
    g.piloting = true;
    EXPECT_FALSE(g.NearAirshipBoarding());
}

TEST_F(GroundBoarding, EBeneathAHoveringShipClimbsAboard) {
    Game& g = *game;
    // Preconditions: an item or cabinet target, or the home furnace, would take the E instead of
    // boarding.
    ASSERT_EQ(g.target.kind, InteractionKind::None);
    ASSERT_FALSE(g.home.nearFurnace(g.player.feet));
    Press(KEY_E);
    const Vector3 deck = g.airship.DeckSpawn();
    EXPECT_EQ(g.player.position().x, deck.x);
    EXPECT_EQ(g.player.position().y, deck.y);
    EXPECT_EQ(g.player.position().z, deck.z);
    // The camera jumps there instead of sweeping across the map.
    EXPECT_EQ(g.camera.position.x, deck.x);
    EXPECT_EQ(g.camera.position.z, deck.z);
    EXPECT_EQ(g.message, "Поднялся на борт");
    // As with PlacePlayerOnDeck, `aboard` turns true only after a step.
    Frame();
    EXPECT_TRUE(g.aboard);
}

TEST_F(GroundBoarding, ATargetedItemOrCabinetTakesTheEInstead) {
    Game& g = *game;
    // Input is set directly and HandleBoarding is called without a step, so the forced target kind
    // is not recomputed before it is read.
    g.input = testgame::Keys({KEY_E});
    const Vector3 before = g.player.position();
    for (InteractionKind kind : {InteractionKind::Item, InteractionKind::Cabinet}) {
        g.target.kind = kind;
        HandleBoarding(g);
        EXPECT_EQ(g.player.position().x, before.x) << "target kind " << static_cast<int>(kind);
        EXPECT_EQ(g.player.position().z, before.z) << "target kind " << static_cast<int>(kind);
    }
    // With no target the same held E boards the ship.
    g.target.kind = InteractionKind::None;
    HandleBoarding(g);
    EXPECT_EQ(g.player.position().x, g.airship.DeckSpawn().x);
    EXPECT_EQ(g.message, "Поднялся на борт");
}

TEST_F(GroundBoarding, AGroundedShipIsNotBoardedByE) {
    Game& g = *game;
    // Altitude 1 is below the 1.5 that already counts as grounded.
    g.airship.SetAltitude(1.0f);
    const Vector3 before = g.player.position();
    Press(KEY_E);
    EXPECT_EQ(g.player.position().x, before.x);
    EXPECT_EQ(g.player.position().z, before.z);
    EXPECT_NE(g.message, "Поднялся на борт");
}

TEST_F(GroundBoarding, EAtTheHomeFurnaceActsOnTheHome) {
    Game& g = *game;
    const float x = g.home.cx + 1.0f;
    const float z = g.home.cz + 1.0f;
    // The ship hovers 10 units away, well inside boarding range, so home and ship both claim the
    // E.
    g.airship.SetPosition(Vector2{x + 10.0f, z}, *g.world);
    g.airship.SetAltitude(10.0f);
    StandOnGround(x, z);
    ASSERT_TRUE(g.home.nearFurnace(g.player.feet));
    ASSERT_TRUE(g.NearAirshipBoarding());
    Press(KEY_E);
    EXPECT_NE(g.message, "Поднялся на борт");
    // The home furnace wins: the player is not moved onto the deck.
    EXPECT_FALSE(g.airship.OnDeck(g.player.feet));
}

TEST_F(Boarding, RiderKeepsTheirDeckSpotWhileTheShipTurnsAndMoves) {
    Game& g = MakeWorld();
    // Fuel, heat, altitude, throttle, speed and turn rate are set so the ship both travels and
    // turns over the steps.
    g.airship.fuel = 100.0f;
    g.airship.furnaceTemp = 120.0f;
    g.airship.altitude = 12.0f;
    g.airship.throttle = 1.0f;
    g.airship.speed = 18.0f;
    g.airship.turnRate = 0.5f;
    g.PlacePlayerOnDeck();
    Frame();
    ASSERT_TRUE(g.aboard);
    // The player's spot in the ship's own frame; it must stay within 0.01 while the ship turns
    // more than 0.1 and moves more than 5 units.
    const Vector2 spot = g.airship.LocalFromWorld(g.player.feet);
    const Vector2 startPos = g.airship.pos;
    const float startHeading = g.airship.heading;
    for (int i = 0; i < 60; ++i) {
        Frame();
        const Vector2 now = g.airship.LocalFromWorld(g.player.feet);
        ASSERT_NEAR(now.x, spot.x, 0.01f) << "step " << i;
        ASSERT_NEAR(now.y, spot.y, 0.01f) << "step " << i;
        ASSERT_TRUE(g.aboard) << "step " << i;
    }
    EXPECT_GT(std::fabs(g.airship.heading - startHeading), 0.1f);
    // Movement is measured as |dx| + |dz| of the ship's map position.
    EXPECT_GT(std::fabs(g.airship.pos.x - startPos.x) + std::fabs(g.airship.pos.y - startPos.y), 5.0f);
}

TEST_F(Boarding, RiderOnTheGangwayStaysOnItWhileTheShipSinks) {
    Game& g = MakeWorld();
    // The gangway at the stern: column 1, row 8 of the hull.
    g.airship.SetAltitude(6.0f);
    // CellPoint gives a world point on that hull cell; Reset then treats it as the eye.
    g.player.Reset(g.airship.CellPoint(1, 8));
    float surface = 0.0f;
    // SurfaceAt reports whether hull lies under the feet and fills in its height.
    ASSERT_TRUE(g.airship.SurfaceAt(g.player.feet, surface));
    // Re-placed with the eye 1.7 above the gangway surface, so the feet stand on it.
    g.player.Reset(Vector3{g.player.feet.x, surface + 1.7f, g.player.feet.z});
    Frame();
    ASSERT_TRUE(g.aboard);
    const Vector2 spot = g.airship.LocalFromWorld(g.player.feet);
    const float startAltitude = g.airship.altitude;
    for (int i = 0; i < 60; ++i) {
        Frame();
        ASSERT_TRUE(g.airship.SurfaceAt(g.player.feet, surface));
        // Feet stay on the gangway surface at each step as the ship sinks under them.
        ASSERT_NEAR(g.player.feet.y, surface, 0.01f) << "step " << i;
        ASSERT_EQ(g.airship.blockAt(1, 8), HullKind::Gangway);
    }
    const Vector2 now = g.airship.LocalFromWorld(g.player.feet);
    EXPECT_NEAR(now.x, spot.x, 0.01f);
    EXPECT_NEAR(now.y, spot.y, 0.01f);
    // Nothing in this test sets fuel or furnace heat, and the ship must have dropped more than
    // 0.5.
    EXPECT_LT(g.airship.altitude, startAltitude - 0.5f);
}

TEST_F(Boarding, WithoutATowerMooringIsLeftAlone) {
    Game& g = MakeWorld();
    // With no tower floors the dock logic leaves `moored` as it finds it, true or false.
    ASSERT_EQ(g.tower.floorCount, 0);
    g.moored = true;
    Frame();
    EXPECT_TRUE(g.moored);
    g.moored = false;
    Frame();
    EXPECT_FALSE(g.moored);
}

class TowerDock : public Boarding {
protected:
    void SetUp() override {
        // Written before MakeGame so the new game reads it.
        workDir.Write("settings.ini", "renderDistance=4\n");
        MakeGame();
    }
    // Deck height at the deck spawn, as the mooring test reads it.
    float Deck() const { return game->airship.DeckSpawn().y - 1.7f; }
    // Height of the tower floor used as the dock.
    float DockY() const { return game->tower.FloorY(game->tower.dockFloor); }

    // As a member it is set when the fixture is built, before SetUp calls MakeGame.
    ScopedEnv tower{"KIRN_TOWER", "1"};
};

TEST_F(TowerDock, ShipMoorsWithItsDeckLevelWithTheDockFloor) {
    Game& g = *game;
    ASSERT_GT(g.tower.floorCount, 0);
    // A new world starts moored with the door open; the first step finds the
    // ship on the ground far below the dock.
    EXPECT_TRUE(g.moored);
    EXPECT_TRUE(g.tower.dockOpen);
    // The first step finds the ship far below the dock, unmoors it and closes the door.
    Frame();
    EXPECT_FALSE(g.moored);
    EXPECT_FALSE(g.tower.dockOpen);

    // Raise the ship to 2 units below the dock floor: it moors and is lifted level.
    g.airship.SetAltitude(DockY() - g.airship.groundY - 2.2f - 2.0f);
    Frame();
    EXPECT_TRUE(g.moored);
    EXPECT_TRUE(g.tower.dockOpen);
    EXPECT_NEAR(Deck(), DockY(), 0.01f);
    // Mooring lifts the ship to exactly the stored dockAltitude.
    EXPECT_EQ(g.airship.altitude, g.dockAltitude);
    for (int i = 0; i < 30; ++i) {
        Frame();
        ASSERT_TRUE(g.moored) << "step " << i;
        ASSERT_NEAR(Deck(), DockY(), 0.01f) << "step " << i;
    }

    // A moored ship cannot pass the dock line toward the tower.
    const float dockLine = g.tower.center.y + g.tower.dockOffset;
    g.airship.SetPosition(Vector2{g.airship.pos.x, dockLine - 3.0f}, *g.world);
    g.airship.speed = 5.0f;
    Frame();
    EXPECT_TRUE(g.moored);
    // The moored ship, placed 3 units past the line, is set back exactly onto it and stopped.
    EXPECT_EQ(g.airship.pos.y, dockLine);
    EXPECT_EQ(g.airship.speed, 0.0f);
}

TEST_F(TowerDock, HullIsPushedOutOfTheTowerWalls) {
    Game& g = *game;
    // One step first so the ship is no longer moored, as the mooring test showed.
    Frame();
    ASSERT_FALSE(g.moored);
    // Moved 20 units toward the tower, into its walls.
    const Vector2 inside{g.airship.pos.x, g.airship.pos.y - 20.0f};
    g.airship.SetPosition(inside, *g.world);
    g.airship.speed = 5.0f;
    // Called directly, so no other step logic runs before the checks.
    UpdateTowerDock(g);
    EXPECT_TRUE(g.airship.pos.x != inside.x || g.airship.pos.y != inside.y);
    EXPECT_EQ(g.airship.speed, 0.0f);
    EXPECT_EQ(g.shake, 0.45f);
    EXPECT_EQ(g.message, "Корпус скребёт о башню");
    // Pushed clear: the next step leaves it where it is.
    const Vector2 after = g.airship.pos;
    // Cleared so Said sees only lines from the next step.
    log.Clear();
    Frame();
    EXPECT_EQ(g.airship.pos.x, after.x);
    EXPECT_EQ(g.airship.pos.y, after.y);
    EXPECT_FALSE(Said("Корпус скребёт о башню"));
}

// The box the tower pushes out is the hull's length (half 28) by a unit more
// than the gondola's width each side (half beam 7): a ship whose box reaches
// half a unit into the wall ends with the box touching it; half a unit clear,
// it stays put, whichever way it points.
TEST_F(TowerDock, ShipsBoxIsTheHullsLengthByItsBeam) {
    Game& g = *game;
    Frame();
    ASSERT_FALSE(g.moored);
    const float x = Building::kHalfX;
    const float z = Building::kHalfZ;
    struct Row {
        const char* name;
        float heading;
        Vector2 from;  // the ship's centre from the tower's
        Vector2 to;    // where the step leaves it
    };
    const Row rows[] = {
        {"beam into the +z wall", 0.0f, {3.0f, z + 6.5f}, {3.0f, z + 7.0f}},
        {"beam clear of the +z wall", 0.0f, {3.0f, z + 7.5f}, {3.0f, z + 7.5f}},
        {"bow into the -x wall", 0.0f, {-x - 27.5f, -10.0f}, {-x - 28.0f, -10.0f}},
        {"bow clear of the -x wall", 0.0f, {-x - 28.5f, -10.0f}, {-x - 28.5f, -10.0f}},
        {"turned, beam into the +x wall", kHalfPi, {x + 6.5f, -10.0f}, {x + 7.0f, -10.0f}},
        {"turned, beam clear of the +x wall", kHalfPi, {x + 7.5f, -10.0f}, {x + 7.5f, -10.0f}},
        {"turned, stern into the +z wall", kHalfPi, {-5.0f, z + 27.5f}, {-5.0f, z + 28.0f}},
    };
    const Vector2 c = g.tower.center;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Heading 0 lays the hull's length along x and kHalfPi lays it along z, as the rows
        // assume.
        g.airship.Reset(Vector2{c.x + row.from.x, c.y + row.from.y}, row.heading, *g.world);
        // Reset each row so the shake reflects only that row's push.
        g.shake = 0.0f;
        UpdateTowerDock(g);
        ASSERT_FALSE(g.moored);
        EXPECT_NEAR(g.airship.pos.x - c.x, row.to.x, 1e-3f);
        EXPECT_NEAR(g.airship.pos.y - c.y, row.to.y, 1e-3f);
        const bool pushed = row.from.x != row.to.x || row.from.y != row.to.y;
        // A shake of 0.45 is expected exactly when the row moves the ship.
        EXPECT_EQ(g.shake, pushed ? 0.45f : 0.0f);
    }
}

TEST_F(Boarding, DockTestLogsTheProbeThenOneLinePerStep) {
#ifdef _WIN32
    GTEST_SKIP() << "the Windows C runtime cannot hold a variable set to nothing";
#endif
    ScopedEnv dock("KIRN_DOCK_TEST", "");
    workDir.Write("settings.ini", "renderDistance=4\n");
    Game& g = MakeGame();
    ASSERT_GT(g.tower.floorCount, 0);
    // The new world's ship points its bow at the tower, so its box reaches
    // its half length (28) toward it: the tower's +z wall stands
    // dockOffset - kHalfZ behind the spawn, where the box stands at the spawn
    // itself and touches it; every probe further back reaches into the wall.
    ASSERT_NEAR(g.airship.heading, kHalfPi, 1e-6f);
    // Any probe whose distance back exceeds this puts the box into the wall.
    const float firstBlocked = g.tower.dockOffset - Building::kHalfZ - 28.0f;
    int probes = 0;
    for (const std::string& line : testgame::LogCapture::Lines()) {
        if (line.rfind("DOCK z-", 0) == 0) {
            // Probes run back in steps of 2 from 0, so the 25 probes cover 0 to 48.
            EXPECT_EQ(line.rfind("DOCK z-" + std::to_string(2 * probes) + " ship ", 0), 0u) << line;
            int back = -1;
            int ship = -1;
            int tower = -1;
            int inside = -1;
            int block = -1;
            float shipHeight = 0.0f;
            float towerHeight = 0.0f;
            // All seven fields must parse, or the line's format has changed.
            ASSERT_EQ(std::sscanf(line.c_str(), "DOCK z-%d ship %d (%f) tower %d (%f) inside %d block %d", &back, &ship,
                                  &shipHeight, &tower, &towerHeight, &inside, &block),
                      7)
                << line;
            // The probe is blocked exactly when it lies further back than firstBlocked.
            EXPECT_EQ(block, static_cast<float>(back) > firstBlocked ? 1 : 0) << line;
            ++probes;
        }
    }
    EXPECT_EQ(probes, 25);

    // Only lines logged by the three steps below are counted.
    log.Clear();
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    int steps = 0;
    // Cast to double for the variadic %f; the format gives two decimals.
    const std::string dockY = TextFormat("dockY=%.2f ", static_cast<double>(g.tower.FloorY(g.tower.dockFloor)));
    for (const std::string& line : testgame::LogCapture::Lines()) {
        if (line.rfind("DOCK: near=1 deck=", 0) == 0) {
            EXPECT_NE(line.find(dockY), std::string::npos) << line;
            ++steps;
        }
    }
    // Each step writes exactly one dock line, and each carries the dock floor's height.
    EXPECT_EQ(steps, 3);
}

}  // namespace
