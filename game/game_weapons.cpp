// game_weapons.cpp: the player's weapon controller: timers, switching with Q,
// reloading with R, aiming with the mouse, pistol shots and melee swings, and
// the two debug automatics.
#include <algorithm>

#include "game/game.h"
#include "game/platform/window.h"
#include "raylib.h"

namespace {

// Runs the player's weapons each frame: counts down the attack, flash and shake timers, ages the
// shot traces, finishes a pending reload, then handles Q switching, mouse aiming, R reloading and
// the left click. One attackCooldown is shared by pistol shots and melee swings, so neither can
// follow the other sooner than the cooldown allows. FireWeapon and MeleeAttack change the game
// only through the marauders, the world, the inventory, the message and the shake and flash
// timers. On the deck, and while piloting, nothing is aimed, swung or fired, and the debug
// automatics do not run either.
Vector3 Along(Vector3 origin, Vector3 dir, float distance) {
    return Vector3{origin.x + dir.x * distance, origin.y + dir.y * distance, origin.z + dir.z * distance};
}

}  // namespace

void UpdateWeaponAutomatics(Game& game, bool autoFire, bool autoAxe) {
    // The debug pistol skips the R reload: an empty magazine is refilled at once without taking an
    // ammo box, and the shot waits for the next cooldown.
    if (autoFire && game.attackCooldown <= 0.0f && !game.reloading && game.weapon == WeaponKind::Pistol) {
        if (game.magazine > 0) {
            game.magazine -= 1;
            game.FireWeapon();
            game.attackCooldown = cfg::kAutoFirePeriod;
        } else {
            game.magazine = cfg::kMagazineSize;
        }
    }
    // Holding the auto axe forces the axe into hand every swing. It ignores a reload, so it keeps
    // swinging while a reload runs.
    if (autoAxe && game.attackCooldown <= 0.0f) {
        game.weapon = WeaponKind::Axe;
        game.MeleeAttack();
        game.attackCooldown = cfg::kAutoAxePeriod;
    }
}

void Game::UpdateWeapon(float dt) {
    // Each timer is clamped at zero so a long frame cannot push it negative. Shake falls at
    // kShakeDecay per second rather than one per second.
    if (attackCooldown > 0.0f) attackCooldown = std::max(attackCooldown - dt, 0.0f);
    if (flashTimer > 0.0f) flashTimer = std::max(flashTimer - dt, 0.0f);
    if (shake > 0.0f) shake = std::max(shake - cfg::kShakeDecay * dt, 0.0f);
    AgeShotTraces(shots, dt);

    // A reload under way finishes even while piloting.
    if (reloading) {
        reloadTimer -= dt;
        if (reloadTimer <= 0.0f) {
            reloading = false;
            // The ammo box is only taken when the reload completes. If the last box left the
            // inventory during the wait, the magazine stays as it was.
            if (TakeAmmoBox(inventory)) {
                magazine = cfg::kMagazineSize;
                SetMessage("Перезаряжено");
            } else {
                SetMessage("Нет патронов");
            }
        }
    }
    // Everything below needs the player on foot.
    if (piloting) return;

    const bool onDeck = airship.OnDeck(player.feet);

    // Switching weapons cancels a running reload without filling the magazine. reloadTimer is set
    // again by the next R.
    if (input.Pressed(KEY_Q)) {
        weapon = NextWeapon(weapon);
        reloading = false;
        SetMessage(WeaponInHandMessage(weapon));
    }

    if (weapon == WeaponKind::Pistol) {
        if (!onDeck) {
            // A view zoom of 0.01 or less is treated as unset, and the plain zoom is used instead.
            const float scale = viewZoom > 0.01f ? viewZoom : zoom;
            // The figure is drawn raised by the render lift (a tower floor):
            // the cursor over it must read as the player's own spot.
            const Vector3 aimCentre{viewCenter.x, viewCenter.y, viewCenter.z + renderLift};
            float yaw = 0.0f;
            // The yaw changes only when AimYaw reports success. Otherwise the player keeps the
            // last facing.
            if (AimYaw(input.mouse, static_cast<float>(window::Width()), static_cast<float>(window::Height()), scale,
                       aimCentre, player.position(), yaw)) {
                player.yaw = yaw;
            }
        }
        // R is ignored when the magazine is already full or a reload is running. The box count is
        // checked now, but the box is taken only when the timer ends.
        if (input.Pressed(KEY_R) && !reloading && magazine < cfg::kMagazineSize) {
            if (CountAmmoBoxes(inventory) == 0) {
                SetMessage("Нет патронов");
            } else {
                reloading = true;
                reloadTimer = cfg::kReloadSeconds;
                SetMessage("Перезарядка...");
            }
        }
    }

    // On deck nothing is aimed, swung or fired.
    if (onDeck) return;

    // leftPressed fires once per click, not while held.
    if (input.leftPressed && attackCooldown <= 0.0f && !reloading) {
        if (weapon == WeaponKind::Pistol) {
            if (magazine <= 0) {
                SetMessage("Магазин пуст - R для перезарядки");
            } else {
                magazine -= 1;
                FireWeapon();
                attackCooldown = cfg::kPistolCooldown;
            }
        } else {
            MeleeAttack();
            attackCooldown = cfg::kMeleeCooldown;
        }
    }

    UpdateWeaponAutomatics(*this, debugAutoFire, debugAutoAxe);
}

void Game::FireWeapon() {
    const Vector3 origin = player.position();
    const Vector3 dir = FlatDirection(player.forward());
    float range = cfg::kPistolRange;
    // The shot reaches the nearer of the first wall and kPistolRange. Without a world only the
    // pistol range applies.
    if (world) range = std::min(world->RaycastWalls(origin, dir, cfg::kPistolRange), range);

    // The wall distance bounds the search, so a marauder behind a wall is safe.
    float best = range;
    // best goes in as the search limit, and the trace then ends at whatever it holds afterwards.
    const int hit = ShotTarget(marauders, origin, dir, best);
    shots.push_back(ShotTrace{Along(origin, dir, cfg::kTraceStart), Along(origin, dir, best), cfg::kTraceLife});
    flashTimer = cfg::kFlashSeconds;
    // std::max keeps a stronger shake that is already running instead of cutting it short.
    shake = std::max(shake, cfg::kShotShake);
    muzzlePoint = Along(origin, dir, cfg::kMuzzleAhead);

    // A negative index means no marauder was hit. The trace, flash and shake still happen.
    if (hit >= 0) {
        const bool killed = WoundMarauder(marauders[hit], cfg::kPistolDamage);
        SetMessage(killed ? "Мародёр повержен" : "Мародёр ранен");
    }
}

void Game::MeleeAttack() {
    const Vector3 origin = player.position();
    const Vector3 dir = FlatDirection(player.forward());

    // A marauder in the cone always takes the blow before any tree.
    if (!marauders.empty()) {
        const int hit = MeleeTarget(marauders, origin, dir);
        if (hit >= 0) {
            const bool killed = WoundMarauder(marauders[hit], cfg::kMeleeDamage);
            if (killed) {
                SetMessage("Мародёр повержен");
            } else {
                SetMessage(weapon == WeaponKind::Axe ? "Удар топором" : "Удар ножом");
            }
            shake = std::max(shake, cfg::kMeleeShake);
            return;
        }
    }

    WorldTree tree{};
    // Only the axe chops trees; a knife swing with no marauder in reach falls through to the
    // no-target message.
    if (weapon == WeaponKind::Axe && world && world->NearestTree(origin, cfg::kTreeReach, tree)) {
        // The room check comes before ChopTree, so a full inventory leaves the tree standing
        // rather than losing the wood.
        if (!inventory.HasRoomFor(ItemType::Firewood)) {
            SetMessage(kInventoryFull);
            return;
        }
        world->ChopTree(tree.id);
        const int added = AddFirewood(inventory);
        SetMessage(TextFormat("Дерево срублено (+%d дров)", added));
        shake = std::max(shake, cfg::kTreeShake);
        return;
    }

    SetMessage("Взмах - нет цели");
}
