// world_queries.h: the records the world's queries hand out: a settlement
// found from the seed and the nearest thing the player can interact with.
#pragma once
#include <cstdint>
#include "raylib.h"
#include "world/item_type.h"

// A settlement found from the seed, without loading its chunks.
struct SettlementInfo {
    uint64_t key;      // packed 700-unit cell (sx, sz): the settlement's id
    Vector3 position;  // centre x, terrain height there, centre z
    int type;          // 0 village, 1 town, 2 city
    float radius;      // world units: 24.75 village, 55 town, 96.25 city
};

// What an Interaction's kind says it is.
enum class InteractionKind : int {
    None = 0,
    Item = 1,  // an item lying on the ground
    Cabinet = 2,
};

// The object the player would act on; all zero (InteractionKind::None) for none.
struct Interaction {
    InteractionKind kind;  // an item, a cabinet, or none
    uint64_t id;           // the object's id, as removedIds holds it
    ItemType itemType;     // the item's type; None for a cabinet
    Vector3 position;      // where it is, world units
};

// The fixed loot of a cabinet, decided by its id alone.
ItemType CabinetLoot(uint64_t id);
