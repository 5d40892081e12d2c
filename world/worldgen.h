// worldgen.h: terrain height, biome weights and water masks of any ground
// point, computed afresh from six seeded noise fields on every query.
#pragma once
#include <cstdint>
#include "world/noise.h"

enum class Biome : int {
    Glacier = 0,
    SnowPlain = 1,
    SnowHills = 2,
    Mountains = 3,
};

struct WorldSample {
    float height;    // terrain height, world units (low ground lies under water)
    float glacier;   // biome weight 0..1; the four weights sum to 1
    float plain;     // biome weight 0..1
    float hills;     // biome weight 0..1
    float mountain;  // biome weight 0..1
    float snow;      // snow cover 0..1 (1 - 0.15 mountain), laid on the ruins
    float water;     // 0..1: the largest of the sea, lake and river masks
    Biome biome;     // the biome of the largest weight
};

// Debug name of a biome; "Unknown" for any value outside the enumeration.
const char* BiomeName(Biome biome);

// The biome of the largest weight; equal weights keep the earlier of
// glacier, plain, hills, mountain.
Biome DominantBiome(float glacier, float plain, float hills, float mountain);

// The seeded terrain of one world; every query is const and pure.
class WorldGen {
public:
    struct Masks {
        float glacier, plain, hills, mountain;  // biome weights 0..1, summing to 1
        float sea, lake, river, water;          // water masks 0..1; water is the largest of the other three
    };

    explicit WorldGen(uint32_t seed);

    Masks ComputeMasks(float x, float z) const;
    float HeightFromMasks(float x, float z, const Masks& masks) const;
    WorldSample Sample(float x, float z) const;
    float Height(float x, float z) const;
    Biome BiomeAt(float x, float z) const;

    uint32_t seed;        // the world's seed; the tower and the map read it too
    Noise terrainNoise;   // hills mask; base, hills, glacier and mountain heights
    Noise detailNoise;    // small-scale height detail
    Noise mountainNoise;  // mountain mask and ridged mountain height
    Noise glacierNoise;   // glacier mask
    Noise waterNoise;     // sea and lake masks
    Noise riverNoise;     // river mask
};
