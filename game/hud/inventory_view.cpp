// inventory_view.cpp: drawing of item icons and of the inventory window.
#include "game/hud/inventory_view.h"

#include <algorithm>

#include "game/hud/hud_layout.h"
#include "game/view/frame_shapes.h"
#include "game/view/ui_font.h"

namespace {

// Draws the inventory window: a dimmed screen, a panel, a 10-column grid of cells, legends, and a
// tooltip for the non-empty slot under the mouse. InventoryCell alone maps a slot index to its
// rectangle, and both drawing and InventorySlotAt's hit testing use it. DrawItemGlyph draws any
// non-empty item as an icon: coal as three lumps, every other item as a coloured plate with a
// letter. The window draws one cell per slot up to Inventory::kSlotCount. Cells are 64 px on a 72
// px pitch, so they have 8 px gaps, and ten columns from x 444 end at 1156, 40 px inside either
// side of the 404..1196 panel.
constexpr float kCellSize = 64.0f;
constexpr float kCellPitch = 72.0f;
constexpr float kGridLeft = 444.0f;
constexpr float kGridTop = 320.0f;
constexpr int kColumns = 10;

constexpr Color kLetterColour{245, 240, 230, 255};
constexpr Color kPlateOutline{28, 30, 34, 255};

// These letters match the two legend lines in the window. Every type without its own case gets
// "+", which the legend gives to the medical kit.
const char* GlyphLetter(ItemType type) {
    switch (type) {
        case ItemType::Groats: return "C";
        case ItemType::CannedFood: return "F";
        case ItemType::Water: return "W";
        case ItemType::FuelCan: return "T";
        case ItemType::Ammo: return "A";
        case ItemType::Firewood: return "D";
        case ItemType::SparePart: return "P";
        default: return "+";
    }
}

void DrawCoalLumps(Rectangle cell, float s) {
    const float cx = cell.x + cell.width * 0.5f;
    // The lumps cluster around a point 56% down the cell, slightly below centre. Every offset and
    // radius scales with s.
    const float cy = cell.y + cell.height * 0.56f;
    DrawCircleV(Vector2{cx - 8.0f * s, cy + 4.0f * s}, 10.0f * s, Color{38, 38, 42, 255});
    DrawCircleV(Vector2{cx + 7.0f * s, cy + 5.0f * s}, 9.0f * s, Color{30, 30, 34, 255});
    DrawCircleV(Vector2{cx, cy - 5.0f * s}, 8.0f * s, Color{52, 52, 56, 255});
}

void DrawSlot(const InventorySlot& slot, int n, bool hovered, bool selected) {
    const Rectangle cell = InventoryCell(n);
    Color fill{38, 38, 42, 235};
    Color outline{80, 76, 70, 255};
    // Hover styling beats hotbar styling. The selected outline only shows on hotbar slots that are
    // not hovered.
    if (hovered) {
        fill = Color{66, 62, 54, 245};
        outline = Color{240, 222, 180, 255};
    } else if (n < Inventory::kHotbarSize) {
        fill = Color{44, 42, 38, 235};
        outline = selected ? Color{232, 206, 150, 255} : Color{116, 102, 74, 255};
    }
    DrawRectangleRounded(cell, 0.15f, 5, fill);
    DrawRectangleRoundedLines(cell, 0.15f, 5, outline);

    // Empty slots show neither icon nor count.
    if (slot.count > 0) {
        DrawItemGlyph(slot.type, cell, 0.95f);
        ui::Text(TextFormat("%d", slot.count), static_cast<int>(cell.x + 48.0f), static_cast<int>(cell.y + 44.0f), 18,
                 kLetterColour);
    }
    if (n < Inventory::kHotbarSize) {
        // Hotbar keys read 1..9 then 0, so slot 9 gets key 0, as in hud::HotbarKeyLabel. The
        // label's y is fixed at 323, three pixels below the grid top.
        const int key = (n + 1) % 10;
        ui::Text(TextFormat("%d", key), static_cast<int>(cell.x + 6.0f), 323, 14, Color{170, 162, 148, 255});
    }
}

}  // namespace

void DrawItemGlyph(ItemType type, Rectangle cell, float s) {
    // ItemType::None draws nothing.
    if (type == ItemType::None) return;
    if (type == ItemType::Coal) {
        DrawCoalLumps(cell, s);
        return;
    }
    // The plate is inset 12*s on every side. Water gets a narrower plate, inset 20*s from left and
    // right.
    Rectangle plate{cell.x + 12.0f * s, cell.y + 12.0f * s, cell.width - 24.0f * s, cell.height - 24.0f * s};
    if (type == ItemType::Water) {
        plate = Rectangle{cell.x + 20.0f * s, cell.y + 12.0f * s, cell.width - 40.0f * s, cell.height - 24.0f * s};
    }
    DrawRectangleRounded(plate, 0.22f, 5, ItemDetails(type).colour);
    DrawRectangleRoundedLines(plate, 0.22f, 5, kPlateOutline);

    const char* letter = GlyphLetter(type);
    const float centreX = plate.x + plate.width * 0.5f;
    const float centreY = plate.y + plate.height * 0.5f;
    // The letter is centred across the plate. Drawing it 9 px above the plate's centre centres the
    // 18 px text vertically.
    ui::Text(letter, ui::CentredX(centreX, ui::Measure(letter, 18)), static_cast<int>(centreY - 9.0f), 18,
             kLetterColour);
}

Rectangle InventoryCell(int slot) {
    // For example, slot 13 is column 3, row 1, so its cell sits at (660, 392).
    const int column = slot % kColumns;
    const int row = slot / kColumns;
    return Rectangle{kGridLeft + kCellPitch * static_cast<float>(column),
                     kGridTop + kCellPitch * static_cast<float>(row), kCellSize, kCellSize};
}

int InventorySlotAt(Vector2 mouseUi) {
    for (int n = 0; n < Inventory::kSlotCount; ++n) {
        // A point in the gaps between cells, or outside the grid, matches no cell and gives -1.
        if (CheckCollisionPointRec(mouseUi, InventoryCell(n))) return n;
    }
    return -1;
}

std::string InventoryTooltipText(ItemType type) {
    const ItemInfo info = ItemDetails(type);
    std::string text = info.name;
    // Only non-zero effects are appended, so an item with none shows just its name.
    if (info.food != 0) text += "   +" + std::to_string(info.food) + " сытость";
    if (info.water != 0) text += "   +" + std::to_string(info.water) + " вода";
    if (info.health != 0) text += "   +" + std::to_string(info.health) + " HP";
    return text;
}

Rectangle InventoryTooltipBox(float textWidth, Vector2 mouseUi) {
    // The width is the measured text truncated to whole pixels, plus 12 px of padding on each side
    // to match the text drawn at box.x + 12.
    const float width = static_cast<float>(static_cast<int>(textWidth) + 24);
    // The box opens 14 px right of the cursor but keeps 8 px from the right screen edge. If the
    // box is too wide for both, the 8 px left limit wins. Its y is not clamped.
    const float x = std::max(8.0f, std::min(mouseUi.x + 14.0f, static_cast<float>(frame::kUiWidth) - width - 8.0f));
    return Rectangle{x, mouseUi.y + 16.0f, width, 34.0f};
}

void DrawInventoryWindow(const Inventory& inv, Vector2 mouseUi) {
    DrawWindowDim(Color{8, 9, 12, 150});
    const Rectangle panel{404.0f, 220.0f, 792.0f, 460.0f};
    DrawRectangleRounded(panel, 0.04f, 8, Color{26, 26, 30, 245});
    DrawRectangleRoundedLines(panel, 0.04f, 8, Color{110, 102, 88, 255});

    const char* title = "ИНВЕНТАРЬ";
    ui::Text(title, ui::CentredX(frame::kUiCentreX, ui::Measure(title, 30)), 242, 30, Color{245, 238, 225, 255});
    const char* help = "I / Esc - закрыть     ЛКМ - съесть / выпить";
    ui::Text(help, ui::CentredX(frame::kUiCentreX, ui::Measure(help, 16)), 282, 16, Color{170, 162, 148, 255});

    // The hovered slot is found once and serves both the slot highlight and the tooltip.
    const int hovered = InventorySlotAt(mouseUi);
    for (int n = 0; n < Inventory::kSlotCount; ++n) {
        DrawSlot(inv.slots[n], n, n == hovered, n == inv.selected);
    }

    const char* legend1 = "P запчасть    T канистра    A патроны    D дрова";
    ui::Text(legend1, ui::CentredX(frame::kUiCentreX, ui::Measure(legend1, 15)), 622, 15, Color{166, 158, 144, 255});
    const char* legend2 = "C крупа    F консервы    W вода    + аптечка";
    ui::Text(legend2, ui::CentredX(frame::kUiCentreX, ui::Measure(legend2, 15)), 644, 15, Color{150, 144, 134, 255});

    // The tooltip is drawn last so it lies over the slots and legends, and only for a slot that
    // holds something.
    if (hovered >= 0 && inv.slots[hovered].count > 0) {
        const std::string text = InventoryTooltipText(inv.slots[hovered].type);
        const Rectangle box = InventoryTooltipBox(ui::Measure(text.c_str(), 18), mouseUi);
        DrawRectangleRounded(box, 0.2f, 5, Color{20, 20, 24, 235});
        ui::Text(text.c_str(), static_cast<int>(box.x + 12.0f), static_cast<int>(box.y + 8.0f), 18,
                 Color{238, 232, 220, 255});
    }
}
