// world.h: the live, endless world of one seed: the chunks streamed around a
// focus point, the terrain generator, the weather noise, the atmosphere, the
// world clock and the set of objects the player has removed.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include "raylib.h"
#include "world/atmosphere.h"
#include "world/item_type.h"
#include "world/noise.h"
#include "world/worldgen.h"

namespace chunkgen {
struct ChunkScratch;
}

// A loose item lying on the ground (ruin loot, caches).
struct WorldItem {
    uint64_t id;       // object id; into removedIds once picked up
    Vector3 position;  // world units; y where it rests
    ItemType type;     // what is picked up
};

// A searchable cabinet inside a ruin.
struct WorldCabinet {
    uint64_t id;       // object id; into removedIds once searched
    Vector3 position;  // world units, inside its ruin
};

// A tree; felled trees stay listed and are skipped through World::removedIds.
struct WorldTree {
    uint64_t id;       // object id; into removedIds once felled
    Vector3 position;  // world units; y is the terrain height
    float scale;       // drawing size factor
    bool conifer;      // a conifer; otherwise a bare tree
};

// An axis-aligned wall box of a ruin.
struct CollisionBox {
    Vector3 min;  // lowest corner, world units
    Vector3 max;  // highest corner, world units
};

// Side of a chunk's square in world units.
inline constexpr float kChunkSize = 64.0f;

// One 64 x 64-unit square of the world: its baked ground picture and the
// objects generated on it. World::Update creates it with only cx and cz set;
// World::BuildChunk fills the rest.
struct Chunk {
    int cx;                              // chunk column: covers x from 64 cx to 64 cx + 64
    int cz;                              // chunk row: covers z from 64 cz to 64 cz + 64
    Texture2D mapTexture{};              // the ground seen from above with a 12-unit margin, 3 px per unit; id 0: none
    std::vector<WorldItem> items;        // loose items on the ground; a picked-up one is erased
    std::vector<WorldCabinet> cabinets;  // cabinets in ruins; searched ones stay listed
    std::vector<WorldTree> trees;        // felled ones stay listed
    std::vector<CollisionBox> walls;     // ruin walls for walking, shots and sight
    bool built = false;                  // BuildChunk has finished; cleared when the texture is released
};

// A World::Update budget that builds every missing chunk in range at once.
inline constexpr int kBuildEverything = 100000;

// The world of one seed. Owns its chunks and their textures.
class World {
public:
    explicit World(uint32_t seed);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Advances the clock by dt, recomputes the atmosphere for the focus, eases
    // the air temperature, drops far chunks and builds missing ones nearest
    // first: at most budget of them, and none after 4 ms past the first unless
    // the budget is 1000 or more.
    void Update(Vector3 focus, int budget, float dt);
    // Clamps to 4..12 chunks; applied at the next Update.
    void SetRenderDistance(int d);
    // Restores the saved clock and removed objects; the air starts afresh.
    void RestoreState(float savedTime, const std::unordered_set<uint64_t>& ids);
    // Releases a chunk's texture and marks it unbuilt.
    void UnloadChunk(Chunk& chunk);
    static uint64_t Key(int cx, int cz);

    // Fills a chunk holding only cx and cz: its ground picture and its lists.
    void BuildChunk(Chunk& chunk);
    // Light and weather at a position for the current clock and settings.
    Atmosphere ComputeAtmosphere(Vector3 position) const;

    // ---- Queries, searches and drawing (world_queries.cpp, world_search.cpp,
    // world_draw.cpp; SettlementInfo and Interaction: world/world_queries.h) ----
    // Pushes a body (feet position, square footprint of half side radius, given
    // height) out of the ruin walls near it, one pass in list order; y is kept.
    Vector3 ResolveWalls(Vector3 position, float radius, float height) const;
    // Horizontal distance along direction to the first wall box, or maxDistance.
    float RaycastWalls(Vector3 origin, Vector3 direction, float maxDistance) const;
    // True when no wall stands between the two points (x/z only).
    bool LineOfSight(Vector3 from, Vector3 to) const;
    bool NearestSettlement(Vector3 position, float radius, struct SettlementInfo& out) const;
    void CollectSettlements(Vector3 position, float radius, std::vector<struct SettlementInfo>& out) const;
    // The nearest ground item or unsearched cabinet, each within its own
    // reach (world_queries.cpp); all zero when there is none.
    struct Interaction NearestInteraction(Vector3 position) const;
    ItemType PeekCabinet(uint64_t id) const;
    ItemType SearchCabinet(uint64_t id);
    ItemType PickupItem(uint64_t id);
    bool NearestTree(Vector3 position, float radius, WorldTree& out) const;
    void ChopTree(uint64_t id);
    Vector3 SpawnPoint() const;
    float SpawnYaw() const;
    bool FindBiome(const char* name, float radius, Vector3& out) const;
    bool FirstItem(Vector3& out) const;
    bool FirstCabinet(Vector3& out) const;
    void Draw2D(Vector2 centre, float scale, Color tint) const;
    void DrawTrees2D(Vector2 centre, float scale, Color tint) const;
    void DrawItems2D(Vector2 centre, float scale) const;
    // ---- end of queries, searches and drawing ----

    std::unordered_map<uint64_t, Chunk> chunks;  // built chunks by Key(cx, cz), kept to renderDistance + 1
    WorldGen gen;                                // the seed's terrain: heights, biomes, the seed itself
    Noise weatherNoise;                          // drives the natural weather over worldTime
    Atmosphere atmosphere;                       // light and weather at the last focus, with the eased temperature
    // The clocks: worldTime counts the world's seconds; the time of day,
    // Atmosphere::timeOfDay, is worldTime / cfg::dayLength + timeOfDayBase
    // wrapped to 0..1. The air's temperature is eased so that crossing a
    // biome's border does not make it jump.
    float worldTime;      // seconds of game time since the world began (0 when new); saved
    float temperature;    // degrees C: eased toward the focus's air each Update, copied into atmosphere.temperature
    int renderDistance;   // chunks, 4..12: radius of the square built around the focus chunk
    float timeOfDayBase;  // day fraction 0..1 at worldTime 0: 0.3 (morning), or KIRN_TIME's
    int weatherOverride;  // 0 natural weather; 1 clear, 2 storm, 3 rain, 4 thunder, 5 snow, 6 blizzard
    std::unordered_set<uint64_t> removedIds;  // felled, taken and searched objects; saved, never pruned

private:
    // The clock is summed in double precision: a float sum of ~8 ms steps
    // rounds coarser with every hour and stops after about three days.
    double preciseTime;
    // The last focus that was a real place; a non-finite focus falls back to it.
    Vector3 lastFocus = {0.0f, 0.0f, 0.0f};
    // Working memory of chunk builds (baker pixels, sample grid, terrain
    // points), kept from build to build so a build allocates only its image.
    std::unique_ptr<chunkgen::ChunkScratch> buildScratch;
};
