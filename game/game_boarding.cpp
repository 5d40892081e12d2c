// game_boarding.cpp: getting onto the airship, riding its deck, working its
// helm, furnace and coal bunker, and mooring it at the tower dock.
#include <cmath>
#include <cstdlib>

#include "game/game.h"

namespace {

constexpr float kMooringBand = 2.6f;
constexpr float kScrapeShake = 0.45f;
constexpr float kMinHoverAltitude = 1.5f;
constexpr float kBoardingReachSquared = 900.0f;
// FeedFurnace checks this threshold before it takes any item, so when the furnace is this hot the
// inventory keeps all its fuel.
constexpr float kFurnaceHot = 119.0f;
// The fuel that each item adds. FeedFurnace burns coal first, then a fuel can, then firewood, and
// only one item per press.
constexpr float kCoalFuel = 15.0f;
constexpr float kFuelCanFuel = 25.0f;
constexpr float kFirewoodFuel = 5.0f;

// Returns +1, 0 or -1. When both keys are held they cancel to 0.
float KeyAxis(const FrameInput& in, int positive, int negative) {
    return (in.Down(positive) ? 1.0f : 0.0f) - (in.Down(negative) ? 1.0f : 0.0f);
}

// The pilot stands at the helm facing the ship's heading.
void PutPilotAtHelm(Game& game) {
    game.player.Reset(game.airship.HelmStandPoint());
    game.player.yaw = game.airship.heading + kQuarterTurn;
}

void FeedFurnace(Game& game) {
    Airship& ship = game.airship;
    // The heat check comes first, so pressing at a hot furnace removes nothing from the inventory.
    if (ship.fuel >= kFurnaceHot) {
        game.SetMessage("Печь уже горячая");
    } else if (game.inventory.RemoveOne(ItemType::Coal)) {
        ship.AddFuel(kCoalFuel);
        game.SetMessage("Уголь в печи");
    } else if (game.inventory.RemoveOne(ItemType::FuelCan)) {
        ship.AddFuel(kFuelCanFuel);
        game.SetMessage("Канистра в печи (+25 с)");
    } else if (game.inventory.RemoveOne(ItemType::Firewood)) {
        ship.AddFuel(kFirewoodFuel);
        game.SetMessage("Дрова в печи");
    } else {
        game.SetMessage("Нет угля и дров - возьми уголь из бункера");
    }
}

void TakeCoal(Game& game) {
    Airship& ship = game.airship;
    if (ship.coal < 1) {
        game.SetMessage("Угольный бункер пуст");
    } else if (game.inventory.HasRoomFor(ItemType::Coal)) {
        ship.WithdrawCoal(1);
        game.inventory.Add(ItemType::Coal);
        // ship.coal is read after WithdrawCoal, so the message shows what is left in the bunker.
        game.SetMessage(TextFormat("Взял уголь (в бункере осталось %d)", ship.coal));
    } else {
        game.SetMessage(kInventoryFull);
    }
}

void ReturnCoal(Game& game) {
    // The coal leaves the inventory first. If the bunker refuses it, the coal is added back, so a
    // full bunker leaves both counts as they were.
    if (!game.inventory.RemoveOne(ItemType::Coal)) {
        game.SetMessage("В инвентаре нет угля");
    } else if (game.airship.DepositCoal(1)) {
        game.SetMessage(TextFormat("Уголь возвращён в бункер (%d)", game.airship.coal));
    } else {
        game.inventory.Add(ItemType::Coal);
        game.SetMessage("Угольный бункер полон");
    }
}

}  // namespace

void Game::StartPiloting() {
    // Calling this while already piloting does nothing: no second message or log, and the pilot is
    // not moved again.
    if (piloting) {
        return;
    }
    piloting = true;
    PutPilotAtHelm(*this);
    // Which message appears depends only on whether any fuel is left, not on how much.
    SetMessage(airship.fuel > 0.0f ? "У штурвала. W/S - тяга, A/D - поворот, E - отпустить."
                                   : "У штурвала. Печь холодная - сначала загрузи уголь.");
    TraceLog(LOG_INFO, "AIRSHIP: helm engaged");
}

void Game::StopPiloting() {
    if (!piloting) {
        return;
    }
    piloting = false;
    SetMessage("Штурвал отпущен - корабль держит курс");
    TraceLog(LOG_INFO, "AIRSHIP: helm released");
}

void Game::PlacePlayerOnDeck() {
    player.Reset(airship.DeckSpawn());
    // The camera jumps with the player, so the view does not have to travel from the old spot.
    camera.SetPosition(player.position());
    SetMessage("На палубе. Пройди по гондоле; трап - на корме.");
    TraceLog(LOG_INFO, "AIRSHIP: player placed on deck");
}

bool Game::NearAirshipBoarding() const {
    // Boarding needs a world, a player who is free and outside the tower, and a ship strictly
    // above the minimum hover altitude; at exactly 1.5 it is refused.
    if (!world || piloting || aboard || inTower || airship.altitude <= kMinHoverAltitude) {
        return false;
    }
    const float dx = player.feet.x - airship.pos.x;
    // airship.pos is two-dimensional, and its y holds the world z coordinate.
    const float dz = player.feet.z - airship.pos.y;
    return dx * dx + dz * dz <= kBoardingReachSquared;
}

void SetAirshipControls(Game& game) {
    if (!game.piloting) {
        // When nobody is piloting, all three inputs are zeroed, so the ship does not keep the last
        // frame's thrust or turn.
        game.airship.SetControlInputs(0.0f, 0.0f, 0.0f);
        return;
    }
    const FrameInput& in = game.input;
    game.airship.SetControlInputs(KeyAxis(in, KEY_W, KEY_S), KeyAxis(in, KEY_D, KEY_A),
                                  KeyAxis(in, KEY_LEFT_SHIFT, KEY_LEFT_CONTROL));
}

void UpdateAirshipAndCarry(Game& game, float dt) {
    Airship& ship = game.airship;
    Player& player = game.player;
    // game.world is dereferenced without a check, so it must already be set.
    const World& world = *game.world;
    const Vector3 feet = player.feet;
    if (ship.OnDeck(feet)) {
        // The deck spot is taken before the ship moves, so the rider keeps it.
        const Vector2 local = ship.LocalFromWorld(feet);
        ship.Update(dt, ship.UnderCanopy(feet), world);
        if (!game.piloting) {
            const Vector2 w = ship.WorldFromLocal(local);
            // h starts at the terrain height and is passed to SurfaceAt as its output. The result
            // of SurfaceAt is not checked, and the rider's eye goes kEyeHeight above whatever h
            // holds.
            float h = world.gen.Height(w.x, w.y);
            ship.SurfaceAt(Vector3{w.x, feet.y, w.y}, h);
            player.SetPosition(Vector3{w.x, h + kEyeHeight, w.y});
        }
    } else {
        ship.Update(dt, ship.UnderCanopy(feet), world);
    }
    // A pilot is placed back at the helm after every update, so they follow the ship's new
    // position and heading.
    if (game.piloting) {
        PutPilotAtHelm(game);
    }
}

void UpdateTowerDock(Game& game) {
    Airship& ship = game.airship;
    Building& tower = game.tower;
    const World& world = *game.world;

    const Vector3 d = ship.DeckSpawn();
    float deck = 0.0f;
    // The probe point is the deck spawn lowered by eye height, which is where the feet stand. If
    // no surface is found there, the deck is estimated as ground, plus altitude, plus deck height.
    if (!ship.SurfaceAt(Vector3{d.x, d.y - kEyeHeight, d.z}, deck)) {
        deck = ship.groundY + ship.altitude + kAirshipDeckHeight;
    }
    const float dockY = tower.FloorY(tower.dockFloor);
    const bool near = tower.atDock(Vector3{ship.pos.x, 0.0f, ship.pos.y});
    // The ship moors only when it is in the dock area and the deck is within 2.6 of the dock
    // floor. For example, a deck at 40 against a floor at 42 moors, but a deck at 39 does not.
    game.moored = near && std::fabs(deck - dockY) < kMooringBand;

    // Held at the altitude that puts the deck level with the dock floor over
    // the ground the ship stands above now.
    const float deckAboveBase = deck - (ship.groundY + ship.altitude);
    // Example: dockY 50, groundY 10, altitude 30 and deck 42 give deckAboveBase 2 and dockAltitude
    // 50 - 2 - 10 = 38. At that altitude the deck sits at 10 + 38 + 2 = 50.
    game.dockAltitude = dockY - deckAboveBase - ship.groundY;

    if (std::getenv("KIRN_DOCK_TEST") != nullptr) {
        TraceLog(LOG_INFO, "DOCK: near=%d deck=%.2f dockY=%.2f alt=%.2f baseY=%.2f dockAlt=%.2f", near ? 1 : 0,
                 static_cast<double>(deck), static_cast<double>(dockY), static_cast<double>(ship.altitude),
                 static_cast<double>(ship.groundY), static_cast<double>(game.dockAltitude));
    }
    // The dock is open only on frames when the ship is moored.
    tower.dockOpen = game.moored;

    if (game.moored) {
        ship.SetAltitude(game.dockAltitude);
        const float dockLine = tower.center.y + tower.dockOffset;
        // A moored ship is pulled up to the dock line only while its y is short of that line, and
        // then stopped. The early return skips the collision push, so the ship does not scrape.
        if (dockLine > ship.pos.y) {
            ship.SetPosition(Vector2{ship.pos.x, dockLine}, world);
            ship.Stop();
        }
        return;
    }
    const Vector2 p = tower.ResolveShipBox(ship.pos, ship.heading, kAirshipHalfLength, kAirshipHalfBeam);
    // ResolveShipBox gives back a different position only when the hull overlaps the tower. Any
    // change counts as contact: the ship is moved, stopped and shaken, and a message appears.
    if (p.x != ship.pos.x || p.y != ship.pos.y) {
        ship.SetPosition(p, world);
        ship.Stop();
        game.shake = kScrapeShake;
        game.SetMessage("Корпус скребёт о башню");
    }
}

void HandleStationKeys(Game& game) {
    const FrameInput& in = game.input;
    if (in.Pressed(KEY_E)) {
        // One E press does only one thing. Leaving the helm comes first, so a pilot's E never also
        // feeds the furnace or takes coal.
        if (game.piloting) {
            game.StopPiloting();
        } else if (game.station == AirshipStation::Helm) {
            game.StartPiloting();
        } else if (game.station == AirshipStation::Furnace) {
            FeedFurnace(game);
        } else if (game.station == AirshipStation::CoalBunker) {
            TakeCoal(game);
        }
    }
    // F only returns coal when the player is free and standing at the bunker.
    if (in.Pressed(KEY_F) && !game.piloting && game.station == AirshipStation::CoalBunker) {
        ReturnCoal(game);
    }
}

void HandleBoarding(Game& game) {
    // Boarding is skipped when E already has another interaction target this frame.
    if (!game.NearAirshipBoarding() || !game.input.Pressed(KEY_E) || game.target.kind != InteractionKind::None) {
        return;
    }
    const Vector3 feet = game.player.feet;
    // Being near the home furnace or a loose part also blocks boarding, so E goes to those
    // instead.
    if (game.home.nearFurnace(feet) || game.home.nearLoosePart(feet)) {
        return;
    }
    // This puts the player at the same deck spawn as PlacePlayerOnDeck, but with its own message
    // and no log line.
    game.player.Reset(game.airship.DeckSpawn());
    game.camera.SetPosition(game.player.position());
    game.SetMessage("Поднялся на борт");
}
