// ruins.cpp: builds one ruined building of a settlement into the chunk's map
// and lists its walls, cabinets and loot. Every roll comes from the ruin's
// hash, so the same ruin is rebuilt identically with its chunk.
#include "world/ruins.h"

#include <algorithm>
#include "world/full_turn.h"
#include "world/map_shapes.h"
#include "world/noise.h"

namespace chunkgen {

namespace {

// Stone of bare and snowy ruins. BuildRuin blends the two with weight 0.45 × snow, so even full
// snow keeps the stone closer to the bare colour.
constexpr Color kStoneBare{150, 148, 140, 255};
constexpr Color kStoneSnowy{190, 198, 206, 255};
constexpr Color kDarkWood{84, 62, 40, 255};
constexpr Color kWood{112, 84, 54, 255};
constexpr Color kWindow{42, 46, 52, 255};
constexpr Color kSnow{228, 236, 244, 255};
constexpr Color kMattress{146, 142, 136, 255};
constexpr Color kPillow{224, 220, 208, 255};

// Separate salts for NoiseHash01, so the loot, wall-gap and wall-segment rolls drawn from the same
// ruin hash come from different streams.
constexpr uint32_t kLootSalt = 0xBEEFu;
constexpr uint32_t kGapSalt = 0xabcd1234u;
constexpr uint32_t kSegmentSalt = 0x7777u;
// Ids put the ruin hash above bit 20 and a 19-bit counter below it. Bit 19 is set only for
// cabinets, so a cabinet's id never equals an item's id from the same ruin.
constexpr uint64_t kCabinetBit = 0x80000u;
constexpr uint64_t kCounterMask = 0x7FFFFu;

// Loose-item loot of ruins: the first row whose limit the roll is below.
struct LootRow {
    // A roll u = 0.5 passes the Medkit (0.10) and CannedFood (0.36) rows and stops at Groats
    // (0.60). A roll of 0.97 or more matches no row, and RuinLoot then gives SparePart.
    float below;    // the roll's limit, 0..1
    ItemType item;  // what a roll below it gives
};

// The first matching row wins, so the limits must stay ascending.
constexpr LootRow kLootTable[] = {
    {0.10f, ItemType::Medkit}, {0.36f, ItemType::CannedFood}, {0.60f, ItemType::Groats},  {0.82f, ItemType::Water},
    {0.89f, ItemType::Coal},   {0.94f, ItemType::Ammo},       {0.97f, ItemType::FuelCan},
};

// The running state of one ruin: its hash, its lists and its id counters.
struct RuinBuild {
    // These are references into BuildRuin's arguments. A RuinBuild must not outlive that call.
    const MapBuilder& builder;      // the chunk's picture
    uint32_t rh;                    // the ruin's hash: every roll and id starts from it
    std::vector<WorldItem>& items;  // the chunk's lists, appended to
    std::vector<WorldCabinet>& cabinets;
    const std::unordered_set<uint64_t>& removed;  // objects not to list again
    uint32_t itemCounter = 0;                     // the next loose item's number within the ruin
    uint32_t cabinetCounter = 0;                  // the next cabinet's number within the ruin

    // The x of the hash is fixed by the ruin; y picks the roll's row. The same row under another
    // salt gives a separate roll.
    float Roll(int y, uint32_t salt) const { return NoiseHash01(HashCoord(rh), y, salt); }

    // Every slot takes the next id, listed or not, so ids never shift.
    void ItemSlot(int lootSlot, Vector3 position) {
        const uint64_t id = RuinItemId(rh, itemCounter++);
        if (removed.count(id) == 0) items.push_back(WorldItem{id, position, RuinLoot(rh, lootSlot)});
    }

    // Cabinets have their own counter, so adding an item slot does not renumber cabinets.
    void CabinetSlot(Vector3 position) {
        const uint64_t id = RuinCabinetId(rh, cabinetCounter++);
        if (removed.count(id) == 0) cabinets.push_back(WorldCabinet{id, position});
    }
};

// A wall side: where it starts, which way it runs and how long it is.
struct WallSide {
    float startX, startZ;  // world x/z of its start
    float dirX, dirZ;      // unit direction along it
    float length;          // world units
};

// Walls of both kinds; returns the highest wall top (the floor line when none).
float BuildWalls(const RuinBuild& ruin, float x, float z, float w, float d, float floorLine, float wallHeight,
                 bool collapsed, float snow, Color base, std::vector<CollisionBox>& walls) {
    // The four sides run around the footprint: 0 is the z-min side going +x, 1 is z-max going −x,
    // 2 is x-max going +z, and 3 is x-min going −z.
    const WallSide sides[4] = {
        {x - w / 2.0f, z - d / 2.0f, 1.0f, 0.0f, w},
        {x + w / 2.0f, z + d / 2.0f, -1.0f, 0.0f, w},
        {x + w / 2.0f, z - d / 2.0f, 0.0f, 1.0f, d},
        {x - w / 2.0f, z + d / 2.0f, 0.0f, -1.0f, d},
    };
    float maxTop = floorLine;
    for (int q = 0; q < 4; ++q) {
        const WallSide& side = sides[q];
        const bool alongX = q < 2;
        // Each side has at least two segments of about 2.8 units. For example, a 10-unit side gets
        // int(3.57) = 3 segments of 3.33 units.
        const int segs = std::max(2, static_cast<int>(side.length / 2.8f));
        const float segLength = side.length / static_cast<float>(segs);
        for (int i = 0; i < segs; ++i) {
            // The gap hash mixes side and segment (97q + 13i), so openings differ per side. About
            // 42% of collapsed segments are dropped and about 10% of standing ones.
            const float gap = NoiseHash01(HashCoord(ruin.rh, static_cast<uint32_t>(97 * q + 13 * i)), 42, kGapSalt);
            if (gap < (collapsed ? 0.42f : 0.1f)) continue;
            const float roll = NoiseHash01(HashCoord(ruin.rh, static_cast<uint32_t>(i)), 7 + q, kSegmentSalt);
            // Standing walls reach 72–100% of wallHeight; collapsed ones reach 25–80%. With h = 8
            // collapsed, wallHeight is 2.8, so roll 0.1 gives (0.25 + 0.055) × 2.8 = 0.854. With h
            // = 6 and roll 0, the height is 0.525, which is below 0.6, so the segment is dropped.
            const float o = collapsed ? (0.25f + 0.55f * roll) * wallHeight : (0.72f + 0.28f * roll) * wallHeight;
            if (o < 0.6f) continue;

            // This is the midpoint of segment i along the side.
            const float along = (static_cast<float>(i) + 0.5f) * segLength;
            // Only one direction component is non-zero, so the untouched
            // coordinate stays exactly the side's start.
            const float cx = side.dirX > 0.0f   ? side.startX + along
                             : side.dirX < 0.0f ? side.startX - along
                                                : side.startX;
            const float cz = side.dirZ > 0.0f   ? side.startZ + along
                             : side.dirZ < 0.0f ? side.startZ - along
                                                : side.startZ;
            // Walls are 0.6 units thick across the side and span the full segment along it.
            const float hx = alongX ? segLength / 2.0f : 0.3f;
            const float hz = alongX ? 0.3f : segLength / 2.0f;
            // The box rises from floorLine to floorLine + o. Its shade varies with the roll, from
            // 0.82 to 1.10 of the base colour.
            AddBox(ruin.builder, Vector3{cx, floorLine + o / 2.0f, cz}, Vector3{hx, o / 2.0f, hz},
                   Scale(base, 0.82f + 0.28f * roll));
            // The collision box matches the drawn box exactly.
            walls.push_back(
                CollisionBox{Vector3{cx - hx, floorLine, cz - hz}, Vector3{cx + hx, floorLine + o, cz + hz}});
            maxTop = std::max(maxTop, floorLine + o);

            // Panes are 3.2 units apart, starting 1.2 above the floor, and stop 0.7 below the top.
            // For o = 7 there are two panes, at 1.2 and 4.4, both under the limit of 6.3. For o =
            // 3, int(0.94) gives none.
            if (!collapsed && o > 2.4f) {
                const int windows = static_cast<int>(o / 3.2f);
                const float topLimit = (floorLine + o) - 0.7f;
                for (int j = 0; j < windows; ++j) {
                    const float wy = (floorLine + 1.2f) + 3.2f * static_cast<float>(j);
                    if (wy > topLimit) break;
                    Vector3 centre{cx, wy, cz};
                    Vector3 half{0.05f, 0.55f, 0.3f * segLength};
                    // Each pane is moved 0.33 outward, beyond the wall's 0.3 half-thickness, so
                    // the thin pane stands out on the outer face.
                    if (q == 0) centre.z = cz - 0.33f;
                    if (q == 1) centre.z = cz + 0.33f;
                    if (q == 2) centre.x = cx + 0.33f;
                    if (q == 3) centre.x = cx - 0.33f;
                    // The pane covers 60% of the segment along the side and is 0.1 thick across
                    // it.
                    if (alongX) half = Vector3{0.3f * segLength, 0.55f, 0.05f};
                    AddBox(ruin.builder, centre, half, kWindow);
                }
            }
            if (snow > 0.25f) {
                AddBox(ruin.builder, Vector3{cx, (floorLine + o) + 0.1f, cz}, Vector3{0.98f * hx, 0.1f, 0.98f * hz},
                       kSnow);
            }
        }
    }
    // This stays floorLine when every segment was dropped. BuildRuin's roof test then fails.
    return maxTop;
}

// A plank and up to two items, at 60% and 35% chances. Item ids count only the slots actually
// rolled, so a failed first roll gives the second item number 0.
void CollapsedContents(RuinBuild& ruin, float x, float z, float v) {
    AddBox(ruin.builder, Vector3{x + 0.4f, v + 0.12f, z - 0.3f}, Vector3{1.2f, 0.1f, 0.7f}, kDarkWood);
    if (ruin.Roll(28, 168u) > 0.4f) ruin.ItemSlot(29, Vector3{x - 0.8f, v + 0.18f, z + 0.4f});
    if (ruin.Roll(30, 170u) > 0.65f) ruin.ItemSlot(31, Vector3{x + 1.0f, v + 0.18f, z + 0.9f});
}

// ix and iz are the interior half-extents with a 1.2 margin, and at least 0.8. The storey count is
// int((h − 1) / 3.2) clamped to 1..3: h = 12 gives 3 and h = 4 gives 1.
void StandingContents(RuinBuild& ruin, float x, float z, float w, float d, float h, float v) {
    const float ix = std::max(0.8f, w / 2.0f - 1.2f);
    const float iz = std::max(0.8f, d / 2.0f - 1.2f);
    const int storeys = std::min(3, std::max(1, static_cast<int>((h - 1.0f) / 3.2f)));
    for (int s = 0; s < storeys; ++s) {
        const float level = v + 3.2f * static_cast<float>(s);
        // Each storey uses rows k..k+3 (21–24, 31–34, 41–44). The ground storey's fixed rows 25–27
        // sit between them without clashing.
        const int k = 21 + 10 * s;

        // The table is offset at most ±0.55 of the interior half-extent from the centre.
        const float tx = x + (ruin.Roll(k, 161u) - 0.5f) * ix * 1.1f;
        const float tz = z + (ruin.Roll(k + 1, 162u) - 0.5f) * iz * 1.1f;
        AddBox(ruin.builder, Vector3{tx, level + 0.86f, tz}, Vector3{1.05f, 0.08f, 0.65f}, kWood);
        const float legs[4][2] = {{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}};
        for (const auto& leg : legs) {
            AddBox(ruin.builder, Vector3{tx + 0.85f * leg[0], level + 0.43f, tz + 0.5f * leg[1]},
                   Vector3{0.07f, 0.43f, 0.07f}, kDarkWood);
        }
        if (ruin.Roll(k + 2, 163u) > 0.2f) ruin.ItemSlot(k + 3, Vector3{tx + 0.35f, level + 1.02f, tz + 0.08f});

        // The shelf holds an item slot on every wide ruin. This slot has no roll.
        if (s == 0 && w > 7.0f) {
            const float shelfZ = z + d / 2.0f - 1.3f;
            AddBox(ruin.builder, Vector3{x, level + 0.45f, shelfZ}, Vector3{1.4f, 0.45f, 0.38f}, kDarkWood);
            AddBox(ruin.builder, Vector3{x, level + 0.92f, shelfZ}, Vector3{1.45f, 0.06f, 0.42f}, kWood);
            ruin.ItemSlot(25, Vector3{x - 0.55f, level + 1.04f, shelfZ});
        }
        if (s == 0 && d > 6.0f) {
            const float bx = x - w / 2.0f + 1.7f;
            const float bz = z + d / 2.0f - 2.4f;
            AddBox(ruin.builder, Vector3{bx, level + 0.22f, bz}, Vector3{0.8f, 0.22f, 1.3f}, kDarkWood);
            AddBox(ruin.builder, Vector3{bx, level + 0.44f, bz}, Vector3{0.74f, 0.14f, 1.24f}, kMattress);
            AddBox(ruin.builder, Vector3{bx, level + 0.56f, bz - 0.85f}, Vector3{0.48f, 0.12f, 0.28f}, kPillow);
        }
        // A cabinet stands against the x-max wall on every storey of a deep ruin. Its slot is in
        // front of the door panel.
        if (d > 6.0f) {
            const float ux = x + w / 2.0f - 0.9f;
            const float uz = z - 0.22f * d;
            AddBox(ruin.builder, Vector3{ux, level + 1.0f, uz}, Vector3{0.42f, 1.0f, 0.62f}, kDarkWood);
            AddBox(ruin.builder, Vector3{ux - 0.44f, level + 1.0f, uz}, Vector3{0.04f, 0.92f, 0.56f},
                   Scale(kWood, 1.1f));
            ruin.CabinetSlot(Vector3{ux - 0.7f, level + 1.0f, uz});
        }
        // The floor item is the last slot of the ground storey: it is numbered
        // before any upper storey's table item.
        if (s == 0 && ruin.Roll(26, 166u) > 0.45f) {
            ruin.ItemSlot(27, Vector3{x - 0.5f * ix, v + 0.18f, z + 0.45f * iz});
        }
    }
}

// extra scales the roll by 6, and the loop runs i = 0..4 + extra. A roll of 0.5 gives extra 3 and
// 8 pieces.
void Rubble(const RuinBuild& ruin, float x, float z, float w, float groundY, Color base) {
    const uint32_t extra = static_cast<uint32_t>(6.0f * ruin.Roll(9, 49u));
    const Color colour = Scale(base, 0.9f);
    for (uint32_t i = 0; i <= 4u + extra; ++i) {
        const int p = HashCoord(ruin.rh, i);
        const float angle = kFullTurn * NoiseHash01(p, 11, 65u);
        // The ring's radius depends only on the width: from 0.6 to 3.6 units outside half the
        // width, measured from the centre.
        const float dist = w / 2.0f + 0.6f + 3.0f * NoiseHash01(p, 12, 67u);
        const float hx = 0.25f + 0.55f * NoiseHash01(p, 13, 69u);
        const float hy = 0.2f + 0.35f * NoiseHash01(p, 14, 71u);
        const float hz = 1.3f * hx;
        // The centre sits at groundY + 0.3 hy with half-height hy, so each piece is buried by 70%
        // of its height. Rubble takes no ids.
        AddBox(ruin.builder, Vector3{x + CosF(angle) * dist, groundY + 0.3f * hy, z + SinF(angle) * dist},
               Vector3{hx, hy, hz}, colour);
    }
}

}  // namespace

uint64_t RuinItemId(uint32_t rh, uint32_t n) {
    // For example, rh = 3 and n = 5 give 0x300005. Counters wrap after 2^19 slots.
    return (static_cast<uint64_t>(rh) << 20) | (n & kCounterMask);
}

uint64_t RuinCabinetId(uint32_t rh, uint32_t k) {
    return (static_cast<uint64_t>(rh) << 20) | kCabinetBit | (k & kCounterMask);
}

ItemType RuinLoot(uint32_t rh, int slot) {
    // The roll depends only on the ruin and the slot, so a slot's loot is the same whenever its
    // chunk is rebuilt.
    const float u = NoiseHash01(HashCoord(rh), slot, kLootSalt);
    for (const LootRow& row : kLootTable) {
        if (u < row.below) return row.item;
    }
    return ItemType::SparePart;
}

void BuildRuin(const MapBuilder& builder, Vector2 centre, float groundY, float width, float depth, float height,
               bool collapsed, float snow, uint32_t rh, std::vector<WorldItem>& items,
               std::vector<WorldCabinet>& cabinets, const std::unordered_set<uint64_t>& removed,
               std::vector<CollisionBox>& walls) {
    const float x = centre.x;
    // The Vector2 centre holds world x in x and world z in y.
    const float z = centre.y;
    const float w = width;
    const float d = depth;
    const float h = height;
    const Color base = Mix(kStoneBare, kStoneSnowy, 0.45f * snow);
    const Color foundation = Scale(base, 0.76f);
    // The foundation box's top is groundY − 1.1 + 1.15 = groundY + 0.05. This is exactly v, the
    // floor that contents stand on. It extends 0.35 beyond the walls.
    const float floorLine = groundY - 0.7f;
    // Collapsed walls take their heights from 35% of h.
    const float wallHeight = collapsed ? 0.35f * h : h;
    RuinBuild ruin{builder, rh, items, cabinets, removed};

    AddBox(builder, Vector3{x, groundY - 1.1f, z}, Vector3{w / 2.0f + 0.35f, 1.15f, d / 2.0f + 0.35f}, foundation);
    const float maxTop = BuildWalls(ruin, x, z, w, d, floorLine, wallHeight, collapsed, snow, base, walls);
    const float v = floorLine + 0.75f;

    if (collapsed) {
        // The fallen roof is one slanted quad, built as triangles (p1, p2, p3) and (p1, p3, p4).
        // It drops from the high x-min corners to 0.2 above the floor line at the x-max side.
        const Vector3 p1{x - w / 2.0f, floorLine + 0.8f * wallHeight, z - d / 2.0f};
        const Vector3 p2{x + w / 2.0f, floorLine + 0.2f, z - d / 2.0f};
        const Vector3 p3{x + w / 2.0f, floorLine + 0.2f, z + d / 2.0f};
        const Vector3 p4{x - w / 2.0f, 0.92f * (floorLine + 0.8f * wallHeight), z + d / 2.0f};
        builder.AddTriangle(p1, p2, p3, foundation);
        builder.AddTriangle(p1, p3, p4, foundation);
        CollapsedContents(ruin, x, z, v);
    } else {
        if (h > 5.5f) {
            // Slabs lie at v + 3.2k, the same levels StandingContents uses for storeys. For
            // example, h = 10 gives int(2.81) = 2 slabs.
            const int slabs = static_cast<int>((h - 1.0f) / 3.2f);
            for (int k = 1; k <= slabs; ++k) {
                AddBox(builder, Vector3{x, floorLine + 0.75f + 3.2f * static_cast<float>(k), z},
                       Vector3{w / 2.0f - 0.2f, 0.13f, d / 2.0f - 0.2f}, foundation);
            }
        }
        // There is no roof unless some wall rose more than a unit above the floor line. Otherwise
        // the roof stands on the tallest wall, with a 75% chance.
        if (maxTop > floorLine + 1.0f && ruin.Roll(5, 153u) > 0.25f) {
            AddBox(builder, Vector3{x, maxTop, z}, Vector3{w / 2.0f, 0.18f, d / 2.0f}, foundation);
            if (snow > 0.25f) {
                AddBox(builder, Vector3{x, maxTop + 0.2f, z}, Vector3{0.48f * w, 0.1f, 0.48f * d}, kSnow);
            }
        }
        StandingContents(ruin, x, z, w, d, h, v);
    }
    // Both kinds of ruin get rubble, drawn after their contents.
    Rubble(ruin, x, z, w, groundY, base);
}

}  // namespace chunkgen
