#pragma once
// The one seedable random generator (xoshiro128**; the same seed gives the same game on every
// machine). Integer ranges exclude the upper end, float ranges include both ends.
#include <cstdint>

struct Vector3;
struct Quaternion;

class Random {
public:
    static void seed(std::uint64_t seed);
    static std::uint64_t currentSeed();
    static int range(int minInclusive, int maxExclusive);
    static float range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();  // uniformly distributed
    static std::uint32_t next();
    // 1, 2, 3... since the last seed(): numbers side generators (the particle effects) seed
    // from, so they never draw from the game's sequence yet start over with it.
    static std::uint64_t nextStreamNumber();
};
