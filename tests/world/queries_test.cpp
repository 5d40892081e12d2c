// queries_test.cpp: wall collision, rays and sight, the interaction and tree
// searches, cabinet loot and the removal operations, on hand-filled chunks.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>
#include "world/chunk_content.h"
#include "world/world.h"
#include "world/world_queries.h"

namespace {

constexpr uint32_t kSeed = 20261113u;

Chunk& AddChunk(World& world, int cx, int cz) {
    Chunk chunk{};
    chunk.cx = cx;
    chunk.cz = cz;
    chunk.built = true;
    return world.chunks[World::Key(cx, cz)] = chunk;
}

CollisionBox Box(float x0, float y0, float z0, float x1, float y1, float z1) {
    return CollisionBox{Vector3{x0, y0, z0}, Vector3{x1, y1, z1}};
}

// The first chunk in map order that lists an item with one of the ids.
uint64_t FirstInMapOrder(const World& world, uint64_t a, uint64_t b) {
    for (const auto& [key, chunk] : world.chunks) {
        for (const WorldItem& item : chunk.items) {
            if (item.id == a || item.id == b) return item.id;
        }
    }
    return 0;
}

// The interaction by its plain definition: every loaded chunk in map order,
// items before cabinets, the first of equally near objects kept.
Interaction InteractionByWalk(const World& world, Vector3 eye) {
    Interaction found{};
    float best = 1e9f;
    for (const auto& [key, chunk] : world.chunks) {
        for (const WorldItem& item : chunk.items) {
            const float dx = item.position.x - eye.x;
            const float dy = item.position.y - eye.y;
            const float dz = item.position.z - eye.z;
            const float d2 = dx * dx + dy * dy + dz * dz;
            if (d2 <= 42.25f && std::sqrt(d2) < best) {
                best = std::sqrt(d2);
                found = Interaction{InteractionKind::Item, item.id, item.type, item.position};
            }
        }
        for (const WorldCabinet& cabinet : chunk.cabinets) {
            if (world.removedIds.count(cabinet.id) != 0) continue;
            const float dx = cabinet.position.x - eye.x;
            const float dy = cabinet.position.y - eye.y;
            const float dz = cabinet.position.z - eye.z;
            const float d2 = dx * dx + dy * dy + dz * dz;
            if (d2 <= 56.25f && std::sqrt(d2) < best) {
                best = std::sqrt(d2);
                found = Interaction{InteractionKind::Cabinet, cabinet.id, ItemType::None, cabinet.position};
            }
        }
    }
    return found;
}

// The nearest standing tree by its plain definition, in map order.
uint64_t TreeByWalk(const World& world, Vector3 p, float radius) {
    uint64_t found = 0;
    float best = radius * radius;
    for (const auto& [key, chunk] : world.chunks) {
        for (const WorldTree& tree : chunk.trees) {
            if (world.removedIds.count(tree.id) != 0) continue;
            const float dx = tree.position.x - p.x;
            const float dz = tree.position.z - p.z;
            if (dx * dx + dz * dz < best) {
                best = dx * dx + dz * dz;
                found = tree.id;
            }
        }
    }
    return found;
}

class WorldQueries : public ::testing::Test {
protected:
    World world{kSeed};
};

// ---- ResolveWalls ----------------------------------------------------------

TEST_F(WorldQueries, ResolveWallsLeavesTouchingBodiesAndPushesPenetratingOnes) {
    AddChunk(world, 0, 0).walls.push_back(Box(0, 0, 0, 2, 3, 2));

    const Vector3 touching{2.42f, 0.5f, 1.0f};
    const Vector3 kept = world.ResolveWalls(touching, 0.42f, 1.75f);
    EXPECT_EQ(kept.x, touching.x);
    EXPECT_EQ(kept.z, touching.z);

    const Vector3 pushed = world.ResolveWalls(Vector3{2.3f, 0.5f, 1.0f}, 0.42f, 1.75f);
    EXPECT_FLOAT_EQ(pushed.x, 2.42f);
    EXPECT_EQ(pushed.y, 0.5f);
    EXPECT_EQ(pushed.z, 1.0f);

    // The footprint is a square: a corner within r in both axes is pushed.
    const Vector3 corner = world.ResolveWalls(Vector3{2.3f, 0.0f, 2.35f}, 0.42f, 1.75f);
    EXPECT_FLOAT_EQ(corner.z, 2.42f);
    EXPECT_EQ(corner.x, 2.3f);
}

TEST_F(WorldQueries, ResolveWallsNeedsVerticalOverlap) {
    AddChunk(world, 0, 0).walls.push_back(Box(0, 0, 0, 2, 3, 2));
    const Vector3 onTop{1.0f, 3.0f, 1.0f};
    EXPECT_EQ(world.ResolveWalls(onTop, 0.42f, 1.75f).x, 1.0f);
    const Vector3 below{1.0f, -1.75f, 1.0f};
    EXPECT_EQ(world.ResolveWalls(below, 0.42f, 1.75f).x, 1.0f);
    const Vector3 overlapping{1.0f, -1.7f, 1.9f};
    EXPECT_FLOAT_EQ(world.ResolveWalls(overlapping, 0.42f, 1.75f).z, 2.42f);
}

TEST_F(WorldQueries, ResolveWallsBreaksTiesInTheOrderMinusXPlusXMinusZPlusZ) {
    Chunk& chunk = AddChunk(world, 0, 0);
    chunk.walls.push_back(Box(0, 0, 0, 2, 3, 2));
    // Equally deep on all four sides: -x.
    Vector3 p = world.ResolveWalls(Vector3{1.0f, 0.0f, 1.0f}, 0.5f, 1.0f);
    EXPECT_EQ(p.x, -0.5f);
    EXPECT_EQ(p.z, 1.0f);
    // +x and -z equally shallow: +x.
    p = world.ResolveWalls(Vector3{1.5f, 0.0f, 0.5f}, 0.5f, 1.0f);
    EXPECT_EQ(p.x, 2.5f);
    EXPECT_EQ(p.z, 0.5f);

    chunk.walls[0] = Box(0, 0, 0, 4, 3, 2);
    // -z and +z equally shallow, x deeper: -z.
    p = world.ResolveWalls(Vector3{2.0f, 0.0f, 1.0f}, 0.5f, 1.0f);
    EXPECT_EQ(p.x, 2.0f);
    EXPECT_EQ(p.z, -0.5f);
}

TEST_F(WorldQueries, ResolveWallsMakesOnePassInListOrder) {
    Chunk& chunk = AddChunk(world, 0, 0);
    // Two boxes side by side: the push out of one lands in the other, which
    // pushes back only when it comes later; an earlier box is not revisited.
    chunk.walls.push_back(Box(10, 0, 0, 14, 3, 4));
    chunk.walls.push_back(Box(7, 0, 0, 9.9f, 3, 4));
    const Vector3 start{10.2f, 0.0f, 2.0f};
    EXPECT_FLOAT_EQ(world.ResolveWalls(start, 0.4f, 1.0f).x, 10.3f);
    std::swap(chunk.walls[0], chunk.walls[1]);
    EXPECT_FLOAT_EQ(world.ResolveWalls(start, 0.4f, 1.0f).x, 9.6f);
}

TEST_F(WorldQueries, ResolveWallsSeesWallsListedByTheNeighbouringChunk) {
    // A ruin centred in chunk (1, 0) whose wall reaches 6 units into chunk 0.
    AddChunk(world, 0, 0);
    AddChunk(world, 1, 0).walls.push_back(Box(58, 0, 10, 60, 3, 12));
    const Vector3 p = world.ResolveWalls(Vector3{57.8f, 0.0f, 11.0f}, 0.42f, 1.75f);
    EXPECT_FLOAT_EQ(p.x, 57.58f);
}

// ---- RaycastWalls and LineOfSight --------------------------------------------

TEST_F(WorldQueries, RaycastWithoutHorizontalDirectionOrRangeReturnsTheRange) {
    AddChunk(world, 0, 0).walls.push_back(Box(1, 0, -1, 2, 3, 1));
    EXPECT_EQ(world.RaycastWalls(Vector3{0, 0, 0}, Vector3{0, 1, 0}, 140.0f), 140.0f);
    EXPECT_EQ(world.RaycastWalls(Vector3{0, 0, 0}, Vector3{0.000001f, 0, 0}, 50.0f), 50.0f);
    EXPECT_EQ(world.RaycastWalls(Vector3{0, 0, 0}, Vector3{1, 0, 0}, 0.0f), 0.0f);
    EXPECT_EQ(world.RaycastWalls(Vector3{0, 0, 0}, Vector3{1, 0, 0}, -3.0f), -3.0f);
}

TEST_F(WorldQueries, RaycastFindsTheNearestWallIgnoringHeight) {
    Chunk& chunk = AddChunk(world, 0, 0);
    chunk.walls.push_back(Box(30, 0, -1, 31, 3, 1));
    chunk.walls.push_back(Box(10, 5, -1, 11, 6, 1));  // high up: heights are ignored
    // The direction need not be normalised and its y does not count.
    EXPECT_FLOAT_EQ(world.RaycastWalls(Vector3{2, 0, 0}, Vector3{3, 9, 0}, 140.0f), 8.0f);
    EXPECT_EQ(world.RaycastWalls(Vector3{2, 0, 0}, Vector3{1, 0, 0}, 7.5f), 7.5f);
    // Diagonal ray into the corner region of a box.
    chunk.walls.push_back(Box(4, 0, 4, 6, 3, 6));
    EXPECT_NEAR(world.RaycastWalls(Vector3{0, 0, 0}, Vector3{1, 0, 1}, 140.0f), 4.0f * std::sqrt(2.0f), 1e-4f);
    // Parallel to z, starting outside the box's x span: missed.
    EXPECT_EQ(world.RaycastWalls(Vector3{3, 0, 0}, Vector3{0, 0, 1}, 20.0f), 20.0f);
    EXPECT_FLOAT_EQ(world.RaycastWalls(Vector3{5, 0, 0}, Vector3{0, 0, 1}, 20.0f), 4.0f);
}

TEST_F(WorldQueries, RayStartingInsideABoxIgnoresIt) {
    Chunk& chunk = AddChunk(world, 0, 0);
    chunk.walls.push_back(Box(-1, 0, -1, 1, 3, 1));
    EXPECT_EQ(world.RaycastWalls(Vector3{0, 0, 0}, Vector3{1, 0, 0}, 30.0f), 30.0f);
    EXPECT_EQ(world.RaycastWalls(Vector3{0, 0, 0}, Vector3{0, 0, -1}, 30.0f), 30.0f);
    // The wall behind the box still counts.
    chunk.walls.push_back(Box(12, 0, -1, 13, 3, 1));
    EXPECT_FLOAT_EQ(world.RaycastWalls(Vector3{0, 0, 0}, Vector3{1, 0, 0}, 30.0f), 12.0f);
    // A ray starting on the face of a wall ignores it too.
    EXPECT_EQ(world.RaycastWalls(Vector3{13, 0, 0}, Vector3{1, 0, 0}, 30.0f), 30.0f);
}

TEST_F(WorldQueries, RaycastSeesWallsReachingAcrossChunkBorders) {
    // Ruins belong to the chunk of their centre, but their walls reach up to
    // about 8 units beyond it. A short ray inside chunk 0 must still hit them.
    AddChunk(world, 0, 0);
    AddChunk(world, 1, 0).walls.push_back(Box(56, 0, 9, 58, 3, 11));
    EXPECT_FLOAT_EQ(world.RaycastWalls(Vector3{50, 0, 10}, Vector3{1, 0, 0}, 7.0f), 6.0f);

    // The same below zero: a ruin of chunk (-1, 0) reaching into chunk 0.
    AddChunk(world, -1, 0).walls.push_back(Box(4, 0, -1, 5, 3, 1));
    EXPECT_FLOAT_EQ(world.RaycastWalls(Vector3{10, 0, 0}, Vector3{-1, 0, 0}, 8.0f), 5.0f);

    // Across a z border, walls listed by chunk (0, -1) reaching to z = 7.
    AddChunk(world, 0, -1).walls.push_back(Box(30, 0, 6, 34, 3, 7));
    EXPECT_FLOAT_EQ(world.RaycastWalls(Vector3{32, 0, 20}, Vector3{0, 0, -1}, 16.0f), 13.0f);
    EXPECT_FALSE(world.LineOfSight(Vector3{32, 0, 20}, Vector3{32, 0, 4}));
}

TEST_F(WorldQueries, LineOfSightHasSlackNearTheTargetAndIgnoresTinyGaps) {
    Chunk& chunk = AddChunk(world, 0, 0);
    chunk.walls.push_back(Box(0.03f, 0, -1, 0.06f, 3, 1));
    // Under 0.1 apart: always in sight, even with a wall in between.
    EXPECT_TRUE(world.LineOfSight(Vector3{0, 0, 0}, Vector3{0.09f, 0, 0}));
    EXPECT_FALSE(world.LineOfSight(Vector3{0, 0, 0}, Vector3{0.2f, 0, 0}));

    chunk.walls[0] = Box(9.9f, 0, -1, 10.5f, 3, 1);
    // A wall within the last 0.15 units before the target does not block.
    EXPECT_TRUE(world.LineOfSight(Vector3{0, 0, 0}, Vector3{10, 0, 0}));
    chunk.walls[0] = Box(9.8f, 0, -1, 10.5f, 3, 1);
    EXPECT_FALSE(world.LineOfSight(Vector3{0, 0, 0}, Vector3{10, 0, 0}));
    // Heights do not matter; a clear line elsewhere is seen.
    EXPECT_FALSE(world.LineOfSight(Vector3{0, 50, 0}, Vector3{20, -9, 0}));
    EXPECT_TRUE(world.LineOfSight(Vector3{0, 0, 5}, Vector3{20, 0, 5}));
}

// ---- NearestInteraction --------------------------------------------------------

TEST_F(WorldQueries, InteractionReachIsInclusiveAndThreeDimensional) {
    Chunk& chunk = AddChunk(world, 0, 0);
    const Vector3 eye{20, 1.7f, 20};
    chunk.items.push_back(WorldItem{11, Vector3{26.5f, 1.7f, 20}, ItemType::Coal});
    Interaction found = world.NearestInteraction(eye);
    EXPECT_EQ(found.kind, InteractionKind::Item);
    EXPECT_EQ(found.id, 11u);
    EXPECT_EQ(found.itemType, ItemType::Coal);
    EXPECT_EQ(found.position.x, 26.5f);

    // Out of reach: an all-zero interaction.
    chunk.items[0].position = Vector3{26.6f, 1.7f, 20};
    const Interaction none = world.NearestInteraction(eye);
    EXPECT_EQ(none.kind, InteractionKind::None);
    EXPECT_EQ(none.id, 0u);
    EXPECT_EQ(none.itemType, ItemType::None);
    EXPECT_EQ(none.position.x, 0.0f);

    chunk.cabinets.push_back(WorldCabinet{22, Vector3{20, 1.7f, 27.5f}});
    found = world.NearestInteraction(eye);
    EXPECT_EQ(found.kind, InteractionKind::Cabinet);
    EXPECT_EQ(found.id, 22u);
    EXPECT_EQ(found.itemType, ItemType::None);

    // Straight above counts by the full 3-D distance.
    chunk.cabinets[0].position = Vector3{20, 9.3f, 20};
    EXPECT_EQ(world.NearestInteraction(eye).kind, InteractionKind::None);
}

TEST_F(WorldQueries, SearchedCabinetsAreNeverOffered) {
    Chunk& chunk = AddChunk(world, 0, 0);
    chunk.cabinets.push_back(WorldCabinet{70, Vector3{10, 0, 10}});
    chunk.items.push_back(WorldItem{71, Vector3{15, 0, 10}, ItemType::Ammo});
    const Vector3 eye{10, 0, 11};
    EXPECT_EQ(world.NearestInteraction(eye).id, 70u);
    world.SearchCabinet(70);
    EXPECT_EQ(world.NearestInteraction(eye).id, 71u);
    world.PickupItem(71);
    EXPECT_EQ(world.NearestInteraction(eye).kind, InteractionKind::None);
}

TEST_F(WorldQueries, ItemsComeBeforeEquallyNearCabinetsAndEarlierBeforeLater) {
    Chunk& chunk = AddChunk(world, 0, 0);
    chunk.cabinets.push_back(WorldCabinet{1, Vector3{13, 0, 10}});
    chunk.items.push_back(WorldItem{2, Vector3{7, 0, 10}, ItemType::Groats});
    chunk.items.push_back(WorldItem{3, Vector3{10, 0, 13}, ItemType::Medkit});
    EXPECT_EQ(world.NearestInteraction(Vector3{10, 0, 10}).id, 2u);
}

TEST_F(WorldQueries, InteractionFindsItemsListedByNeighbouringChunks) {
    // A cache of chunk (1, 1) lying 11 units outside it, next to an eye point
    // in chunk (0, 0) across the corner.
    AddChunk(world, 0, 0);
    AddChunk(world, 1, 1).items.push_back(WorldItem{9, Vector3{53, 0, 54}, ItemType::SparePart});
    EXPECT_EQ(world.NearestInteraction(Vector3{50, 0, 50}).id, 9u);
}

TEST_F(WorldQueries, EquallyNearItemsInTwoChunksGoToTheFirstInMapOrder) {
    // An equally near pair across every border of a block of chunks; the
    // chunk the map visits first must win each time, whichever that is.
    for (int cz = -4; cz <= 4; ++cz) {
        for (int cx = -4; cx <= 4; ++cx) AddChunk(world, cx, cz);
    }
    int laterFirst = 0;
    for (int cz = -3; cz <= 3; ++cz) {
        for (int cx = -3; cx <= 2; ++cx) {
            const float border = 64.0f * static_cast<float>(cx + 1);
            const float z = 64.0f * static_cast<float>(cz) + 10.0f;
            auto& west = world.chunks[World::Key(cx, cz)].items;
            auto& east = world.chunks[World::Key(cx + 1, cz)].items;
            west.push_back(WorldItem{100, Vector3{border - 2.0f, 0, z}, ItemType::Coal});
            east.push_back(WorldItem{200, Vector3{border + 2.0f, 0, z}, ItemType::Water});
            const uint64_t expected = FirstInMapOrder(world, 100, 200);
            if (expected == 200) ++laterFirst;
            EXPECT_EQ(world.NearestInteraction(Vector3{border, 0, z}).id, expected) << cx << "," << cz;
            west.clear();
            east.clear();
        }
    }
    // The map must have put the eastern chunk first somewhere, or the case
    // proves nothing.
    EXPECT_GT(laterFirst, 0);
}

// Random chunk sets with objects on shells of equal distance around an eye
// point, each object listed by any loaded chunk that may list it (trees by
// the chunk they stand in, the rest by a chunk within the 12-unit bake
// margin). The searches over nearby chunks must pick exactly what the walk of
// every chunk picks, ties across chunks included.
TEST_F(WorldQueries, NearbySearchesMatchAWalkOfEveryChunkEvenOnTies) {
    std::mt19937 rng(20261113u);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    const auto lattice = [&](int half) { return 0.25f * static_cast<float>(pick(8 * half + 1) - 4 * half); };
    int crossChunkTies = 0;
    int treesFound = 0;
    uint64_t nextId = 1;
    for (int round = 0; round < 400; ++round) {
        world.chunks.clear();
        world.removedIds.clear();
        const int wanted = 4 + pick(46);
        for (int i = 0; i < wanted; ++i) AddChunk(world, pick(7) - 3, pick(7) - 3);
        const Vector3 eye{lattice(150), 0.5f * static_cast<float>(pick(3)), lattice(150)};

        // The chunks that may list an object at (x, z).
        const auto listers = [&](float x, float z, float margin) {
            std::vector<Chunk*> found;
            for (auto& [key, chunk] : world.chunks) {
                const float x0 = 64.0f * static_cast<float>(chunk.cx);
                const float z0 = 64.0f * static_cast<float>(chunk.cz);
                if (x >= x0 - margin && x < x0 + 64.0f + margin && z >= z0 - margin && z < z0 + 64.0f + margin) {
                    found.push_back(&chunk);
                }
            }
            return found;
        };
        const int shells = 1 + pick(5);
        for (int s = 0; s < shells; ++s) {
            const float a = lattice(8);
            const float b = lattice(8);
            const float y = 0.5f * static_cast<float>(pick(4));
            const float offsets[8][2] = {{a, b}, {-a, b}, {a, -b}, {-a, -b}, {b, a}, {-b, a}, {b, -a}, {-b, -a}};
            for (const auto& o : offsets) {
                if (pick(3) == 0) continue;
                const float x = eye.x + o[0];
                const float z = eye.z + o[1];
                const uint64_t id = nextId++;
                const std::vector<Chunk*> near = listers(x, z, 12.0f);
                if (!near.empty()) {
                    Chunk& lister = *near[static_cast<size_t>(pick(static_cast<int>(near.size())))];
                    if (pick(2) == 0) {
                        lister.items.push_back(WorldItem{id, Vector3{x, y, z}, ItemType::Coal});
                    } else {
                        lister.cabinets.push_back(WorldCabinet{id, Vector3{x, y, z}});
                        if (pick(5) == 0) world.removedIds.insert(id);
                    }
                }
                const std::vector<Chunk*> home = listers(x, z, 0.0f);
                if (home.size() == 1) {
                    home[0]->trees.push_back(WorldTree{id, Vector3{x, y, z}, 1.0f, true});
                    if (pick(6) == 0) world.removedIds.insert(id);
                }
            }
        }

        const Interaction expected = InteractionByWalk(world, eye);
        const Interaction got = world.NearestInteraction(eye);
        EXPECT_EQ(got.kind, expected.kind) << round;
        EXPECT_EQ(got.id, expected.id) << round;
        if (expected.kind != InteractionKind::None) {
            // Count the rounds whose winning distance is shared by objects of
            // different chunks: only those test the tie order.
            const float dx = expected.position.x - eye.x;
            const float dy = expected.position.y - eye.y;
            const float dz = expected.position.z - eye.z;
            const float bestD2 = dx * dx + dy * dy + dz * dz;
            int holders = 0;
            for (const auto& [key, chunk] : world.chunks) {
                bool holds = false;
                for (const WorldItem& item : chunk.items) {
                    const Vector3 d{item.position.x - eye.x, item.position.y - eye.y, item.position.z - eye.z};
                    holds = holds || d.x * d.x + d.y * d.y + d.z * d.z == bestD2;
                }
                holders += holds;
            }
            crossChunkTies += holders > 1;
        }
        for (const float radius : {3.4f, 7.0f, 40.0f, 300.0f}) {
            WorldTree out{};
            const uint64_t tree = TreeByWalk(world, eye, radius);
            EXPECT_EQ(world.NearestTree(eye, radius, out), tree != 0) << round << " " << radius;
            EXPECT_EQ(out.id, tree) << round << " " << radius;
            treesFound += tree != 0;
        }
    }
    EXPECT_GT(crossChunkTies, 20);
    EXPECT_GT(treesFound, 200);
}

// ---- cabinets, items and trees -------------------------------------------------

TEST(CabinetLootTable, BoundsOfEveryRow) {
    // Ids below 2^19 mix to themselves, so the id is the roll.
    const struct {
        uint64_t id;
        ItemType loot;
    } rows[] = {{0, ItemType::SparePart}, {5, ItemType::SparePart},   {6, ItemType::Medkit},
                {15, ItemType::Medkit},   {16, ItemType::CannedFood}, {39, ItemType::CannedFood},
                {40, ItemType::Groats},   {61, ItemType::Groats},     {62, ItemType::Water},
                {82, ItemType::Water},    {83, ItemType::Coal},       {89, ItemType::Coal},
                {90, ItemType::Ammo},     {94, ItemType::Ammo},       {95, ItemType::FuelCan},
                {99, ItemType::FuelCan},  {100, ItemType::SparePart}};
    for (const auto& row : rows) EXPECT_EQ(CabinetLoot(row.id), row.loot) << row.id;
}

TEST(CabinetLootTable, MixesTheHighBitsOnThirtyTwoBits) {
    // The XOR is taken on the low 32 bits before the modulo; on 64 bits these
    // would give Water, Coal and FuelCan.
    EXPECT_EQ(CabinetLoot(0xFFFFFFFF00000000ull), ItemType::Ammo);
    EXPECT_EQ(CabinetLoot(0x123456789ABCDEF0ull), ItemType::Ammo);
    const uint64_t ruinCabinet = (uint64_t{0xDEADBEEF} << 20) | 0x80000u | 3u;
    EXPECT_EQ(CabinetLoot(ruinCabinet), ItemType::Groats);
}

TEST_F(WorldQueries, SearchingACabinetOnceGivesItsLootOnce) {
    const uint64_t id = 0x123456789ABCDEF0ull;
    EXPECT_EQ(world.PeekCabinet(id), ItemType::Ammo);
    EXPECT_EQ(world.PeekCabinet(id), ItemType::Ammo);  // peeking takes nothing
    EXPECT_TRUE(world.removedIds.empty());
    EXPECT_EQ(world.SearchCabinet(id), ItemType::Ammo);
    EXPECT_EQ(world.removedIds.count(id), 1u);
    EXPECT_EQ(world.PeekCabinet(id), ItemType::None);
    EXPECT_EQ(world.SearchCabinet(id), ItemType::None);
    // Any id can be searched, listed or not.
    EXPECT_EQ(world.SearchCabinet(40), ItemType::Groats);
    EXPECT_EQ(world.removedIds.size(), 2u);
}

TEST_F(WorldQueries, PickingUpErasesTheItemOnceAndKeepsTheOthersInOrder) {
    Chunk& a = AddChunk(world, 0, 0);
    AddChunk(world, 5, 5).items.push_back(WorldItem{8, Vector3{330, 0, 330}, ItemType::Firewood});
    a.items.push_back(WorldItem{1, Vector3{1, 0, 1}, ItemType::Groats});
    a.items.push_back(WorldItem{2, Vector3{2, 0, 2}, ItemType::Water});
    a.items.push_back(WorldItem{3, Vector3{3, 0, 3}, ItemType::Medkit});

    EXPECT_EQ(world.PickupItem(2), ItemType::Water);
    const Chunk& after = world.chunks.at(World::Key(0, 0));
    ASSERT_EQ(after.items.size(), 2u);
    EXPECT_EQ(after.items[0].id, 1u);
    EXPECT_EQ(after.items[1].id, 3u);
    EXPECT_EQ(world.removedIds.count(2), 1u);

    EXPECT_EQ(world.PickupItem(2), ItemType::None);
    EXPECT_EQ(world.PickupItem(77), ItemType::None);
    EXPECT_EQ(world.removedIds.size(), 1u);
    // Items of far chunks can be picked up too.
    EXPECT_EQ(world.PickupItem(8), ItemType::Firewood);
}

TEST_F(WorldQueries, NearestTreeIsMeasuredFlatAndStrictlyInsideTheRadius) {
    Chunk& chunk = AddChunk(world, 0, 0);
    chunk.trees.push_back(WorldTree{1, Vector3{13, 40, 10}, 1.0f, true});
    chunk.trees.push_back(WorldTree{2, Vector3{10, -30, 12}, 0.8f, false});
    WorldTree out{};
    ASSERT_TRUE(world.NearestTree(Vector3{10, 0, 10}, 3.4f, out));
    EXPECT_EQ(out.id, 2u);
    EXPECT_EQ(out.scale, 0.8f);
    EXPECT_FALSE(out.conifer);
    EXPECT_EQ(out.position.y, -30.0f);

    // Exactly at the radius: not found, and out is left alone.
    out = WorldTree{};
    EXPECT_FALSE(world.NearestTree(Vector3{10, 0, 10}, 2.0f, out));
    EXPECT_EQ(out.id, 0u);
}

TEST_F(WorldQueries, FelledTreesStayListedButAreNoLongerFound) {
    Chunk& chunk = AddChunk(world, 0, 0);
    chunk.trees.push_back(WorldTree{1, Vector3{11, 0, 10}, 1.0f, true});
    chunk.trees.push_back(WorldTree{2, Vector3{12, 0, 10}, 1.0f, true});
    WorldTree out{};
    world.ChopTree(1);
    world.ChopTree(1);
    EXPECT_EQ(world.removedIds.size(), 1u);
    EXPECT_EQ(world.chunks.at(World::Key(0, 0)).trees.size(), 2u);
    ASSERT_TRUE(world.NearestTree(Vector3{10, 0, 10}, 3.4f, out));
    EXPECT_EQ(out.id, 2u);
    world.ChopTree(2);
    EXPECT_FALSE(world.NearestTree(Vector3{10, 0, 10}, 3.4f, out));
}

TEST_F(WorldQueries, NearestTreeWithALargeRadiusSearchesEveryLoadedChunk) {
    AddChunk(world, 0, 0);
    AddChunk(world, 30, -20).trees.push_back(WorldTree{4, Vector3{1950, 0, -1270}, 1.0f, false});
    AddChunk(world, -40, 2).trees.push_back(WorldTree{5, Vector3{-2540, 0, 150}, 1.0f, true});
    WorldTree out{};
    ASSERT_TRUE(world.NearestTree(Vector3{0, 0, 0}, 3000.0f, out));
    EXPECT_EQ(out.id, 4u);
    EXPECT_FALSE(world.NearestTree(Vector3{0, 0, 0}, 2000.0f, out));
}

TEST_F(WorldQueries, EquallyNearTreesInTwoChunksGoToTheFirstInMapOrder) {
    for (int cz = -4; cz <= 4; ++cz) {
        for (int cx = -4; cx <= 4; ++cx) AddChunk(world, cx, cz);
    }
    int laterFirst = 0;
    for (int cz = -3; cz <= 2; ++cz) {
        for (int cx = -3; cx <= 3; ++cx) {
            const float x = 64.0f * static_cast<float>(cx) + 20.0f;
            const float border = 64.0f * static_cast<float>(cz + 1);
            auto& north = world.chunks[World::Key(cx, cz)].trees;
            auto& south = world.chunks[World::Key(cx, cz + 1)].trees;
            north.push_back(WorldTree{100, Vector3{x, 0, border - 1.0f}, 1.0f, true});
            south.push_back(WorldTree{200, Vector3{x, 0, border + 1.0f}, 1.0f, false});
            uint64_t expected = 0;
            for (const auto& [key, chunk] : world.chunks) {
                if (!chunk.trees.empty()) {
                    expected = chunk.trees[0].id;
                    break;
                }
            }
            if (expected == 200) ++laterFirst;
            WorldTree out{};
            ASSERT_TRUE(world.NearestTree(Vector3{x, 0, border}, 3.4f, out));
            EXPECT_EQ(out.id, expected) << cx << "," << cz;
            north.clear();
            south.clear();
        }
    }
    EXPECT_GT(laterFirst, 0);
}

// ---- searches over generated content -----------------------------------------

// A 5 x 5 block of generated chunks around the first city near the origin,
// the densest content there is (pictures generated but not uploaded).
class GeneratedCity : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        world = new World(kSeed);
        std::vector<SettlementInfo> all;
        world->CollectSettlements(Vector3{0, 0, 0}, 12000.0f, all);
        for (const SettlementInfo& s : all) {
            if (s.type == 2) {
                city = s;
                break;
            }
        }
        const int fx = static_cast<int>(std::floor(city.position.x / 64.0f));
        const int fz = static_cast<int>(std::floor(city.position.z / 64.0f));
        for (int cz = fz - 2; cz <= fz + 2; ++cz) {
            for (int cx = fx - 2; cx <= fx + 2; ++cx) {
                chunkgen::ChunkContent content = chunkgen::GenerateChunkContent(world->gen, world->removedIds, cx, cz,
                                                                                [] { return 0.0; });
                Chunk& chunk = AddChunk(*world, cx, cz);
                chunk.items = std::move(content.items);
                chunk.cabinets = std::move(content.cabinets);
                chunk.trees = std::move(content.trees);
                chunk.walls = std::move(content.walls);
                UnloadImage(content.image);
            }
        }
    }
    static void TearDownTestSuite() {
        delete world;
        world = nullptr;
    }

    static World* world;
    static SettlementInfo city;
};

World* GeneratedCity::world = nullptr;
SettlementInfo GeneratedCity::city{};

bool WithinMargin(const Chunk& chunk, float x, float z) {
    const float x0 = 64.0f * static_cast<float>(chunk.cx);
    const float z0 = 64.0f * static_cast<float>(chunk.cz);
    return x >= x0 - 12.0f && x <= x0 + 76.0f && z >= z0 - 12.0f && z <= z0 + 76.0f;
}

TEST_F(GeneratedCity, ChunksListNothingBeyondTheirBakeMargin) {
    // The nearby-chunk searches rely on this reach.
    ASSERT_EQ(city.type, 2);
    size_t items = 0;
    size_t walls = 0;
    for (const auto& [key, chunk] : world->chunks) {
        for (const WorldItem& item : chunk.items) {
            EXPECT_TRUE(WithinMargin(chunk, item.position.x, item.position.z)) << item.id;
        }
        for (const WorldCabinet& cabinet : chunk.cabinets) {
            EXPECT_TRUE(WithinMargin(chunk, cabinet.position.x, cabinet.position.z)) << cabinet.id;
        }
        for (const WorldTree& tree : chunk.trees) {
            EXPECT_TRUE(WithinMargin(chunk, tree.position.x, tree.position.z)) << tree.id;
        }
        for (const CollisionBox& box : chunk.walls) {
            EXPECT_TRUE(WithinMargin(chunk, box.min.x, box.min.z));
            EXPECT_TRUE(WithinMargin(chunk, box.max.x, box.max.z));
        }
        items += chunk.items.size() + chunk.cabinets.size();
        walls += chunk.walls.size();
    }
    EXPECT_GT(items, 10u);
    EXPECT_GT(walls, 50u);
}

TEST_F(GeneratedCity, NearestInteractionAgreesWithAWalkOfEveryChunk) {
    int found = 0;
    for (int j = -40; j <= 40; ++j) {
        for (int i = -40; i <= 40; ++i) {
            const Vector3 eye{city.position.x + 2.5f * static_cast<float>(i), city.position.y + 1.7f,
                              city.position.z + 2.5f * static_cast<float>(j)};
            const Interaction expected = InteractionByWalk(*world, eye);
            const Interaction got = world->NearestInteraction(eye);
            EXPECT_EQ(got.kind, expected.kind) << i << "," << j;
            EXPECT_EQ(got.id, expected.id) << i << "," << j;
            found += got.kind != InteractionKind::None;
        }
    }
    EXPECT_GT(found, 100);
}

}  // namespace
