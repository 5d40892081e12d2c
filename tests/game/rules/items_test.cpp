// items_test.cpp: the item table, the inventory's stacking rules, and the
// window-free parts of the inventory view (slot hit test, tooltip, UI mouse).
#include "game/rules/items.h"

#include <gtest/gtest.h>

#include <string>

#include "game/hud/inventory_view.h"

namespace {

// Overwrites every slot. A count of 9 is the full stack the Add tests below rely on, so after
// FillAll(..., 9) no slot has room for any kind.
void FillAll(Inventory& inv, ItemType type, int count) {
    for (InventorySlot& slot : inv.slots) slot = InventorySlot{type, count};
}

// Kind 0 is None and the other values lie past the last kind. Each must give an empty name, zero
// restore values and an all-zero colour. The "<< k" tags a failed check with the kind that failed.
TEST(ItemDetails, KindsOutsideOneToNineAreEmptyAndTransparent) {
    for (int k : {0, 10, 200, 255}) {
        const ItemInfo info = ItemDetails(static_cast<ItemType>(k));
        EXPECT_STREQ(info.name, "") << k;
        EXPECT_EQ(info.food + info.water + info.health, 0) << k;
        EXPECT_EQ(info.colour.r, 0);
        EXPECT_EQ(info.colour.g, 0);
        EXPECT_EQ(info.colour.b, 0);
        EXPECT_EQ(info.colour.a, 0);
    }
}

// Add returns the index of the slot it put the item into, or -1. Adding None returns -1, and the
// one occupied slot stays as it was.
TEST(Inventory, AddingNoneChangesNothing) {
    Inventory inv;
    inv.slots[3] = InventorySlot{ItemType::Ammo, 2};
    EXPECT_EQ(inv.Add(ItemType::None), -1);
    for (int i = 0; i < Inventory::kSlotCount; ++i) {
        EXPECT_EQ(inv.slots[i].count, i == 3 ? 2 : 0);
        EXPECT_EQ(inv.slots[i].type, i == 3 ? ItemType::Ammo : ItemType::None);
    }
}

// Slot 0 is a full coal stack at 9 and slot 5 holds 4. Add fills the partial stack before any
// empty slot, so the first coal goes to slot 5 (4 to 5), not to the empty slot 1.
TEST(Inventory, PartlyFilledStackIsFilledBeforeANewSlot) {
    Inventory inv;
    inv.slots[0] = InventorySlot{ItemType::Coal, 9};
    inv.slots[5] = InventorySlot{ItemType::Coal, 4};
    EXPECT_EQ(inv.Add(ItemType::Coal), 5);
    EXPECT_EQ(inv.slots[5].count, 5);
    EXPECT_EQ(inv.slots[0].count, 9);
    EXPECT_EQ(inv.slots[1].count, 0);

    // Four more coal take slot 5 from 5 to 9, and each Add still reports slot 5.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(inv.Add(ItemType::Coal), 5);
    EXPECT_EQ(inv.slots[5].count, 9);
    // Every coal stack full: the lowest empty slot opens a new one.
    EXPECT_EQ(inv.Add(ItemType::Coal), 1);
    EXPECT_EQ(inv.slots[1].type, ItemType::Coal);
    EXPECT_EQ(inv.slots[1].count, 1);
}

TEST(Inventory, FullInventoryRefusesAndOneEmptySlotAccepts) {
    Inventory inv;
    FillAll(inv, ItemType::Firewood, 9);
    EXPECT_FALSE(inv.HasRoomFor(ItemType::Firewood));
    EXPECT_FALSE(inv.HasRoomFor(ItemType::Water));
    // A copy taken before the refused adds, so the counts can be compared slot by slot afterwards.
    const Inventory before = inv;
    EXPECT_EQ(inv.Add(ItemType::Firewood), -1);
    EXPECT_EQ(inv.Add(ItemType::Water), -1);
    for (int i = 0; i < Inventory::kSlotCount; ++i) EXPECT_EQ(inv.slots[i].count, before.slots[i].count);

    // A stack of the kind below nine is room for that kind only.
    inv.slots[17].count = 8;
    // Slot 17 now holds 8 firewood. That is room for firewood only, since Water has no stack and
    // no empty slot. Add(Firewood) tops slot 17 up to 9.
    EXPECT_TRUE(inv.HasRoomFor(ItemType::Firewood));
    EXPECT_FALSE(inv.HasRoomFor(ItemType::Water));
    EXPECT_EQ(inv.Add(ItemType::Water), -1);
    EXPECT_EQ(inv.Add(ItemType::Firewood), 17);

    // A default InventorySlot is an empty slot, which takes any kind, so the water goes there.
    inv.slots[33] = InventorySlot{};
    EXPECT_TRUE(inv.HasRoomFor(ItemType::Water));
    EXPECT_EQ(inv.Add(ItemType::Water), 33);
}

// RemoveOne scans from slot 0. Slot 2 has a single groats, so it is emptied and reset to None/0,
// and slot 7 is untouched.
TEST(Inventory, RemoveOneTakesFromTheLowestSlotAndResetsEmptiedSlots) {
    Inventory inv;
    inv.slots[2] = InventorySlot{ItemType::Groats, 1};
    inv.slots[7] = InventorySlot{ItemType::Groats, 3};
    EXPECT_TRUE(inv.RemoveOne(ItemType::Groats));
    EXPECT_EQ(inv.slots[2].type, ItemType::None);
    EXPECT_EQ(inv.slots[2].count, 0);
    EXPECT_EQ(inv.slots[7].count, 3);
    EXPECT_TRUE(inv.RemoveOne(ItemType::Groats));
    EXPECT_EQ(inv.slots[7].count, 2);
    // With no stack of the kind, RemoveOne returns false.
    EXPECT_FALSE(inv.RemoveOne(ItemType::Medkit));

    // The emptied slot is the lowest empty one again.
    inv.slots[0] = InventorySlot{ItemType::Ammo, 9};
    // Slots 0 and 1 are full of ammo, so the reset slot 2 is the lowest empty one. A Medkit, which
    // has no stack yet, lands there.
    inv.slots[1] = InventorySlot{ItemType::Ammo, 9};
    EXPECT_EQ(inv.Add(ItemType::Medkit), 2);
    EXPECT_EQ(inv.slots[2].type, ItemType::Medkit);
}

TEST(InventoryView, SlotHitTestAtCellEdges) {
    // The grid starts at (444, 320). Cells are 64 wide on a 72 pitch, leaving an 8-pixel gap, in
    // 10 columns and 4 rows. For (516, 392): column (516-444)/72 = 1 and row (392-320)/72 = 1,
    // giving slot 1 + 10*1 = 11.
    EXPECT_EQ(InventorySlotAt(Vector2{444.0f, 320.0f}), 0);
    EXPECT_EQ(InventorySlotAt(Vector2{507.9f, 383.9f}), 0);
    EXPECT_EQ(InventorySlotAt(Vector2{508.0f, 350.0f}), -1);  // gap right of slot 0
    EXPECT_EQ(InventorySlotAt(Vector2{470.0f, 384.0f}), -1);  // gap below slot 0
    EXPECT_EQ(InventorySlotAt(Vector2{443.9f, 330.0f}), -1);
    EXPECT_EQ(InventorySlotAt(Vector2{516.0f, 392.0f}), 11);
    EXPECT_EQ(InventorySlotAt(Vector2{1092.0f, 320.0f}), 9);
    // Here (1155.9-444)/72 gives column 9 and (599.9-320)/72 gives row 3, so slot 39 is the last
    // of 40. One step right or down falls outside.
    EXPECT_EQ(InventorySlotAt(Vector2{1155.9f, 599.9f}), 39);
    EXPECT_EQ(InventorySlotAt(Vector2{1156.0f, 599.0f}), -1);
    EXPECT_EQ(InventorySlotAt(Vector2{1100.0f, 600.0f}), -1);
    EXPECT_EQ(InventorySlotAt(Vector2{444.0f, 536.0f}), 30);

    // Slot 27 is row 2, column 7, so y = 320 + 72*2 = 464.
    const Rectangle cell = InventoryCell(27);
    EXPECT_EQ(cell.x, 444.0f + 72.0f * 7.0f);
    EXPECT_EQ(cell.y, 464.0f);
    EXPECT_EQ(cell.width, 64.0f);
}

TEST(InventoryView, TooltipTextListsWhatTheItemRestores) {
    // The text is the item's name, three spaces, then what it restores. Items that restore nothing
    // show only the name.
    EXPECT_EQ(InventoryTooltipText(ItemType::Groats), "Крупа   +30 сытость");
    EXPECT_EQ(InventoryTooltipText(ItemType::Water), "Вода   +55 вода");
    EXPECT_EQ(InventoryTooltipText(ItemType::Medkit), "Аптечка   +50 HP");
    EXPECT_EQ(InventoryTooltipText(ItemType::FuelCan), "Канистра");
    EXPECT_EQ(InventoryTooltipText(ItemType::SparePart), "Запасная часть");
}

TEST(InventoryView, TooltipBoxFollowsTheMouseAndStaysInside) {
    // The box sits 14 right and 16 below the mouse: 600 becomes 614 and 400 becomes 416.
    Rectangle box = InventoryTooltipBox(120.7f, Vector2{600.0f, 400.0f});
    EXPECT_EQ(box.x, 614.0f);
    EXPECT_EQ(box.y, 416.0f);
    EXPECT_EQ(box.width, 144.0f);
    EXPECT_EQ(box.height, 34.0f);

    // Near the right edge the box moves left so its right edge is at 1592.
    box = InventoryTooltipBox(200.0f, Vector2{1500.0f, 880.0f});
    EXPECT_EQ(box.x + box.width, 1592.0f);
    EXPECT_EQ(box.y, 896.0f);

    // A box wider than the space still starts at 8.
    box = InventoryTooltipBox(1700.0f, Vector2{100.0f, 10.0f});
    EXPECT_EQ(box.x, 8.0f);
}

TEST(InventoryView, MouseIsDividedByTheUiScale) {
    // UiFitFor(3200, 1800) gives scale 2, so 800 becomes 400. At 1280x720 the scale is 0.8, so 640
    // becomes 800.
    Vector2 p = ToUiSpace(Vector2{800.0f, 450.0f}, frame::UiFitFor(3200, 1800));
    EXPECT_EQ(p.x, 400.0f);
    EXPECT_EQ(p.y, 225.0f);
    p = ToUiSpace(Vector2{640.0f, 360.0f}, frame::UiFitFor(1280, 720));
    EXPECT_FLOAT_EQ(p.x, 800.0f);
    EXPECT_FLOAT_EQ(p.y, 450.0f);
    // A width of zero or below leaves the mouse unchanged, with no division by a zero scale.
    for (int width : {0, -5}) {
        p = ToUiSpace(Vector2{123.0f, 45.0f}, frame::UiFitFor(width, 720));
        EXPECT_EQ(p.x, 123.0f);
        EXPECT_EQ(p.y, 45.0f);
    }
}

}  // namespace
