// Path hashing of a 60-bone humanoid-like hierarchy (every path below the root, the way an
// avatar's skeleton names its nodes): the engine's CRC-32 over whole texts and extended one
// name at a time along the walk, against zlib's crc32 over the same texts.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Animator/SkeletonPathHash.h"

namespace {

// Builds a fixed table of named bones and times three ways of hashing the path of each one.
// Hierarchy lists parents before their children, and both Paths and the incremental benchmark
// depend on that order, because each bone picks up a result already stored for its parent. Two of
// the benchmarks hash finished path texts that were joined before timing starts, while the third
// keeps one running state per bone and feeds in only the bone's own name.
struct Bone {
    std::string name;
    int parent;
};

std::vector<Bone> Hierarchy() {
    std::vector<Bone> bones{{"Hips", -1},      {"Spine", 0}, {"Chest", 1},
                            {"UpperChest", 2}, {"Neck", 3},  {"Head", 4}};
    const char* sides[] = {"Left", "Right"};
    for (const char* side : sides) {
        // Index the shoulder is about to get, so the arm bones can name their parents by offset.
        // On the left side it is 6, which puts the hand at 9 and the first finger bone at 10.
        int at = static_cast<int>(bones.size());
        bones.push_back({std::string(side) + "Shoulder", 3});
        bones.push_back({std::string(side) + "UpperArm", at});
        bones.push_back({std::string(side) + "LowerArm", at + 1});
        bones.push_back({std::string(side) + "Hand", at + 2});
        const int hand = at + 3;
        for (const char* finger : {"Thumb", "Index", "Middle", "Ring", "Little"}) {
            int parent = hand;
            // Each finger is a chain: the first joint hangs from the hand, and the next two from
            // the joint just pushed.
            for (int p = 1; p <= 3; ++p) {
                bones.push_back({std::string(side) + finger + std::to_string(p), parent});
                parent = static_cast<int>(bones.size()) - 1;
            }
        }
        // Taken again because the 15 finger bones have moved the end of the list: on the left side
        // the upper leg lands at 25.
        at = static_cast<int>(bones.size());
        bones.push_back({std::string(side) + "UpperLeg", 0});
        bones.push_back({std::string(side) + "LowerLeg", at});
        bones.push_back({std::string(side) + "Foot", at + 1});
        bones.push_back({std::string(side) + "Toes", at + 2});
    }
    return bones;
}

std::vector<std::string> Paths(const std::vector<Bone>& bones) {
    std::vector<std::string> paths(bones.size());
    for (size_t i = 0; i < bones.size(); ++i)
        paths[i] = bones[i].parent < 0 ? bones[i].name
                                       : paths[size_t(bones[i].parent)] + "/" + bones[i].name;
    return paths;
}

void BM_PathHashWholeTexts(benchmark::State& state) {
    const std::vector<std::string> paths = Paths(Hierarchy());
    for (auto _ : state) {
        uint32_t sum = 0;
        for (const std::string& path : paths)
            sum += PathHash(path.c_str());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(paths.size()));
}
BENCHMARK(BM_PathHashWholeTexts);

void BM_PathHashAlongTheWalk(benchmark::State& state) {
    const std::vector<Bone> bones = Hierarchy();
    std::vector<uint32_t> running(bones.size());
    for (auto _ : state) {
        uint32_t sum = 0;
        for (size_t i = 0; i < bones.size(); ++i) {
            const uint32_t parent =
                bones[i].parent < 0 ? kEmptyPathState : running[size_t(bones[i].parent)];
            // The state is stored uninverted because the children continue from it; only the copy
            // added to the sum is complemented.
            running[i] = AppendPathHash(parent, bones[i].name.c_str(), bones[i].name.size());
            sum += ~running[i];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(bones.size()));
}
BENCHMARK(BM_PathHashAlongTheWalk);

void BM_ZlibCrc32WholeTexts(benchmark::State& state) {
    const std::vector<std::string> paths = Paths(Hierarchy());
    for (auto _ : state) {
        uint32_t sum = 0;
        for (const std::string& path : paths)
            sum += static_cast<uint32_t>(
                crc32(0, reinterpret_cast<const Bytef*>(path.data()), uInt(path.size())));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(paths.size()));
}
BENCHMARK(BM_ZlibCrc32WholeTexts);

} // namespace

BENCHMARK_MAIN();
