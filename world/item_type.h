// item_type.h: the item kinds, one byte each. They live here, at the lowest
// layer, because chunks, the tower and the inventory all store them.
#pragma once
#include <cstdint>

enum class ItemType : uint8_t {
    None = 0,
    Groats = 1,
    CannedFood = 2,
    Water = 3,
    Medkit = 4,
    FuelCan = 5,
    Coal = 6,
    Ammo = 7,
    Firewood = 8,
    SparePart = 9,
};

// The item kinds besides None, numbered 1..kItemTypeCount: the last
// enumerator's value. The item table and the save's slot check follow it.
inline constexpr int kItemTypeCount = static_cast<int>(ItemType::SparePart);
