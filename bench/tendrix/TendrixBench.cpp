// The animation run time's kernels against plain references (see CMakeLists.txt).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Animation/Tendrix/ClipSampling.h"
#include "Animation/Tendrix/HumanDescription.h"
#include "Animation/Tendrix/HumanIK.h"
#include "Animation/Tendrix/HumanRetarget.h"
#include "Animation/Tendrix/SkeletonPose.h"
#include "Animation/Tendrix/XformMath.h"
#include "Core/Memory/MemoryLabels.h"

#include <atomic>

// Heap allocations, counted so the retarget row can show it allocates nothing. The engine
// replaces the global operator new with its memory manager, which does not come through
// malloc: the link wraps operator new (see CMakeLists.txt) so it is counted too.
namespace {
// Starts at zero through constant initialisation, so it is ready for allocations made by earlier
// static constructors. It covers the whole process and is never reset: a reader takes the
// difference between two loads.
std::atomic<long> g_Allocations{0};
// Relaxed order is enough because the count guards no other data. The body must not allocate: it
// runs inside malloc and operator new, and would call itself.
void CountAllocation() {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace
#if defined(__SANITIZE_ADDRESS__)
#define BENCH_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test is nested, not joined to the line above with &&, since a preprocessor without
// __has_feature could not parse the call.
#define BENCH_UNDER_ASAN 1
#endif
#endif
#ifdef BENCH_UNDER_ASAN
// AddressSanitizer owns malloc and its kin (a replacement would run before its start and
// bypass its checks): its allocation hook counts the same blocks instead.
#include <sanitizer/allocator_interface.h>
namespace {
void OnSanitizedMalloc(const volatile void*, std::size_t) {
    CountAllocation();
}
// The hooks are installed as a pair, so the free side needs a function too. Frees are left out of
// the count.
void OnSanitizedFree(const volatile void*) {}
// The variable exists for its initialiser, which installs the hooks during static initialisation,
// before main. Blocks allocated earlier than that are not counted.
const int g_MallocHooked =
    __sanitizer_install_malloc_and_free_hooks(&OnSanitizedMalloc, &OnSanitizedFree);
} // namespace
#else
extern "C" void* __libc_malloc(std::size_t);
// Takes the place of the C library's malloc for the whole program and passes the request on to
// glibc's own entry point, null results included. calloc and realloc are separate functions and
// are not counted here.
extern "C" void* malloc(std::size_t size) {
    CountAllocation();
    return __libc_malloc(size);
}
#endif
// _Znwm and _Znam are the mangled names of operator new and operator new[] taking an unsigned
// long. With the linker's wrap option, calls go to the __wrap_ functions, and __real_ reaches the
// original. Aligned and nothrow forms have other symbols, so direct calls to them skip these
// wrappers.
extern "C" void* __real__Znwm(std::size_t);
extern "C" void* __real__Znam(std::size_t);
// If the real operator new does end in malloc, one allocation counts twice. A reading of zero is
// still exact; other readings are an upper bound on the blocks.
extern "C" void* __wrap__Znwm(std::size_t size) {
    CountAllocation();
    return __real__Znwm(size);
}
extern "C" void* __wrap__Znam(std::size_t size) {
    CountAllocation();
    return __real__Znam(size);
}

namespace {

using tendrix::math::float4;
using tendrix::math::xform;
namespace tm = tendrix::math;

constexpr int kPairs = 1024;

struct GlmXform {
    glm::vec3 t;
    glm::quat q;
    glm::vec3 s;
};

// a and ga, and likewise b and gb, hold the same transforms in two layouts, so each kernel and its
// reference work on equal input. out and gout are overwritten by the rows in turn, so these rows
// must not run on several threads at once.
struct Data {
    std::vector<xform> a, b, out;
    std::vector<GlmXform> ga, gb, gout;
    Data() : a(kPairs), b(kPairs), out(kPairs), ga(kPairs), gb(kPairs), gout(kPairs) {
        // A fixed seed gives the same input on every run of a given build.
        std::mt19937 rng(1);
        // Scales lie between 0.5 and 2, never near zero, so the inverse rows can divide by them.
        std::uniform_real_distribution<float> d(-1, 1), s(0.5f, 2);
        for (int i = 0; i < kPairs; ++i) {
            for (auto* x : {&a[i], &b[i]}) {
                x->t = float4(d(rng), d(rng), d(rng), 0);
                // The order in which the four arguments draw from rng is unspecified, so compilers
                // may yield different values. The comparison is unaffected, because the glm copies
                // are made from the finished result.
                x->q = tm::QuatNormalize(float4(d(rng), d(rng), d(rng), d(rng)));
                x->s = float4(s(rng), s(rng), s(rng), 1);
            }
            // glm's quaternion constructor takes w first, while float4 keeps it last. Passing the
            // components in storage order would give the reference a different rotation.
            ga[i] = {glm::vec3(a[i].t.x, a[i].t.y, a[i].t.z),
                     glm::quat(a[i].q.w, a[i].q.x, a[i].q.y, a[i].q.z),
                     glm::vec3(a[i].s.x, a[i].s.y, a[i].s.z)};
            gb[i] = {glm::vec3(b[i].t.x, b[i].t.y, b[i].t.z),
                     glm::quat(b[i].q.w, b[i].q.x, b[i].q.y, b[i].q.z),
                     glm::vec3(b[i].s.x, b[i].s.y, b[i].s.z)};
        }
    }
};

// Built on the first call and then shared by the six transform rows. Each row calls it before its
// timed loop, so the setup is not measured.
Data& Shared() {
    static Data data;
    return data;
}

void BM_XformMul(benchmark::State& state) {
    Data& d = Shared();
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i)
            d.out[i] = tm::XformMul(d.a[i], d.b[i]);
        // Marks the output as used, so the optimiser cannot drop the loop that writes it.
        benchmark::DoNotOptimize(d.out.data());
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_XformMulGlm(benchmark::State& state) {
    Data& d = Shared();
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i) {
            const GlmXform& a = d.ga[i];
            const GlmXform& b = d.gb[i];
            // Scale, then rotate, then translate b's origin into a's space. With no rotation,
            // a.t.x = 1, a.s.x = 2 and b.t.x = 3 give 1 + 2 * 3 = 7. The rotation is normalised
            // again to remove rounding drift.
            d.gout[i] = {a.t + a.q * (a.s * b.t), glm::normalize(a.q * b.q), a.s * b.s};
        }
        benchmark::DoNotOptimize(d.gout.data());
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_XformInvMul(benchmark::State& state) {
    Data& d = Shared();
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i)
            d.out[i] = tm::XformInvMul(d.a[i], d.b[i]);
        benchmark::DoNotOptimize(d.out.data());
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_XformInvMulGlm(benchmark::State& state) {
    Data& d = Shared();
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i) {
            const GlmXform& p = d.ga[i];
            const GlmXform& g = d.gb[i];
            // Needs a scale without zero components, which Data's range provides.
            const glm::vec3 r = 1.0f / p.s;
            const glm::quat c = glm::conjugate(p.q);
            // Undoes the composition in reverse order: subtract the translation, rotate back, then
            // divide by the scale. With no rotation, p.t.x = 1, p.s.x = 2 and g.t.x = 7 give (7 -
            // 1) / 2 = 3. The conjugate equals the inverse only because the quaternions have unit
            // length.
            d.gout[i] = {r * (c * (g.t - p.t)), glm::normalize(c * g.q), r * g.s};
        }
        benchmark::DoNotOptimize(d.gout.data());
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_XformBlend(benchmark::State& state) {
    Data& d = Shared();
    const float4 t(0.3f, 0.3f, 0.3f, 0.3f);
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i)
            d.out[i] = tm::XformBlend(d.a[i], d.b[i], t);
        benchmark::DoNotOptimize(d.out.data());
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_XformBlendGlm(benchmark::State& state) {
    Data& d = Shared();
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i) {
            const GlmXform& a = d.ga[i];
            const GlmXform& b = d.gb[i];
            // q and -q are the same rotation. Flipping b when the dot product is negative makes
            // the blend take the shorter arc.
            const glm::quat bq = glm::dot(a.q, b.q) < 0.0f ? -b.q : b.q;
            // A component-wise blend, normalised afterwards, since a straight line between two
            // unit quaternions passes inside the unit sphere.
            d.gout[i] = {glm::mix(a.t, b.t, 0.3f), glm::normalize(a.q + 0.3f * (bq - a.q)),
                         glm::mix(a.s, b.s, 0.3f)};
        }
        benchmark::DoNotOptimize(d.gout.data());
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

// 200 streamed curves, one key per curve every 1/30 s over 4 s, sampled forward at 60 Hz.
constexpr uint32_t kCurves = 200;
// 120 frames at 30 per second are 4 s. The rows take two steps per frame, 240 in all, the last at
// 239/60 s, just short of the closing frame.
constexpr int kFrames = 120;

// Writes the same random cubics twice: as a packed word stream inside a Clip, and as plain arrays
// for the reference. A frame in the stream is its time, its key count, then five words per key:
// curve index and four coefficients. That is 2 + 200 * 5 = 1002 words.
struct Stream {
    std::vector<uint32_t> words;
    std::vector<float> times;
    std::vector<float> coefficients; // per frame and curve: a, b, c, d
    // Owns the bytes that hold both the clip and its stream, so clip is valid only as long as this
    // object. The stream takes 120 * 1002 + 2 = 120242 words, about 481 KB of the 1 MB; raising
    // the curve or frame count has to keep within it.
    std::unique_ptr<uint8_t[]> buffer{new uint8_t[1 << 20]};
    tendrix::animation::Clip* clip = nullptr;
    Stream() {
        std::mt19937 rng(2);
        std::uniform_real_distribution<float> d(-1, 1);
        for (int f = 0; f <= kFrames; ++f) {
            const float time = float(f) / 30.0f;
            times.push_back(time);
            uint32_t bits;
            // Copies the float's bit pattern into the word; a cast would convert the value
            // instead.
            std::memcpy(&bits, &time, 4);
            words.push_back(bits);
            // The closing frame carries a time but no keys. So times has 121 entries while
            // coefficients covers 120 segments.
            words.push_back(f == kFrames ? 0 : kCurves);
            if (f == kFrames)
                break;
            for (uint32_t c = 0; c < kCurves; ++c) {
                words.push_back(c);
                for (int k = 0; k < 4; ++k) {
                    const float v = d(rng);
                    coefficients.push_back(v);
                    std::memcpy(&bits, &v, 4);
                    words.push_back(bits);
                }
            }
        }
        tendrix::memory::InPlaceAllocator arena(buffer.get(), 1 << 20);
        clip = tendrix::memory::Construct<tendrix::animation::Clip>(arena);
        uint32_t* data =
            tendrix::memory::ConstructArray<uint32_t>(arena, static_cast<uint32_t>(words.size()));
        std::memcpy(data, words.data(), words.size() * 4);
        clip->m_StreamedClip.data.Set(data);
        // Counted in 32-bit words, not bytes.
        clip->m_StreamedClip.dataSize = static_cast<uint32_t>(words.size());
        clip->m_StreamedClip.curveCount = kCurves;
    }
};

void BM_SampleStreamedForward(benchmark::State& state) {
    Stream s;
    std::vector<tendrix::StreamedCurveKey> keys(kCurves);
    std::vector<float> values(kCurves);
    tendrix::ClipMemory memory;
    memory.m_Curves = keys.data();
    memory.m_StreamedCurveCount = kCurves;
    tendrix::ClipOutput output;
    output.m_Values = values.data();
    output.m_Count = kCurves;
    for (auto _ : state) {
        // Puts the memory back before the first key, so that each iteration is the same forward
        // run from time 0 and not a jump back from 239/60 s.
        memory.m_Time = -INFINITY;
        memory.m_ReadPosition = 0;
        for (int step = 0; step < kFrames * 2; ++step) {
            tendrix::SampleClip(*s.clip, float(step) / 60.0f, memory, output);
            benchmark::DoNotOptimize(values.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames * 2 * kCurves);
}

// The segment holding time t: the last key time at or before it (binary search).
int FindSegment(const std::vector<float>& times, int segments, float t) {
    // A t before the first key gives segment 0, and one past the end gives the last segment. The
    // closing time in times is never read. Example: t = 0.05 lies between 1/30 and 2/30, so the
    // result is 1.
    int lo = 0, hi = segments - 1;
    while (lo < hi) {
        // Rounds up so the range always shrinks. With lo = 3 and hi = 4, rounding down would give
        // mid = 3, and lo = mid would loop forever.
        const int mid = (lo + hi + 1) / 2;
        if (times[size_t(mid)] <= t)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// The reference: every curve keys at the same times, so the segment is found once per step
// (binary search) and shared; then each curve's cubic is evaluated over it.
void BM_SampleScalarReference(benchmark::State& state) {
    // The constructor's fixed seed gives the same curves as the streamed row.
    Stream s;
    std::vector<float> values(kCurves);
    for (auto _ : state) {
        for (int step = 0; step < kFrames * 2; ++step) {
            const float t = float(step) / 60.0f;
            const int lo = FindSegment(s.times, kFrames, t);
            // Coefficients are stored by segment, then curve, then a to d: segment 2 starts at 2 *
            // 200 * 4 = 1600.
            const float* k = &s.coefficients[size_t(lo) * kCurves * 4];
            // Seconds since the segment's start, not a 0 to 1 fraction. At u = 0 the cubic reduces
            // to d, the value at the key.
            const float u = t - s.times[size_t(lo)];
            for (uint32_t c = 0; c < kCurves; ++c, k += 4)
                values[c] = ((k[0] * u + k[1]) * u + k[2]) * u + k[3];
            benchmark::DoNotOptimize(values.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames * 2 * kCurves);
}

// 200 curves x 500 clips: each clip 8 frames of streamed keys, all sampled forward over
// their length at 60 Hz, against the scalar reference over the same segments.
constexpr int kClips = 500;
// 8 frames last 8/30 s; the 16 steps end at 15/60 = 0.25 s, inside the last segment.
constexpr int kClipFrames = 8;

// The four vectors run in parallel, indexed by clip. The streams add up to about 16 MB, so these
// rows also show the cost of moving through memory, which the single-clip rows show far less.
struct ClipSet {
    std::vector<std::vector<float>> times, coefficients;
    // Each clip lives in its own heap block. When this vector grows only the owning pointers move,
    // so the addresses kept in clips stay valid.
    std::vector<std::unique_ptr<uint8_t[]>> buffers;
    std::vector<tendrix::animation::Clip*> clips;
    ClipSet() {
        // One generator runs through all the clips, so their curves differ.
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> d(-1, 1);
        for (int c = 0; c < kClips; ++c) {
            std::vector<uint32_t> words;
            std::vector<float> clipTimes, clipCoefficients;
            for (int f = 0; f <= kClipFrames; ++f) {
                const float time = float(f) / 30.0f;
                clipTimes.push_back(time);
                uint32_t bits;
                std::memcpy(&bits, &time, 4);
                words.push_back(bits);
                words.push_back(f == kClipFrames ? 0 : kCurves);
                if (f == kClipFrames)
                    break;
                for (uint32_t k = 0; k < kCurves; ++k) {
                    words.push_back(k);
                    for (int j = 0; j < 4; ++j) {
                        const float v = d(rng);
                        clipCoefficients.push_back(v);
                        std::memcpy(&bits, &v, 4);
                        words.push_back(bits);
                    }
                }
            }
            // The stream is 8 * 1002 + 2 = 8018 words, 32072 bytes. The extra 256 bytes must hold
            // the Clip object and any alignment padding.
            const uint32_t size = uint32_t(words.size() * 4 + 256);
            buffers.emplace_back(new uint8_t[size]);
            tendrix::memory::InPlaceAllocator arena(buffers.back().get(), size);
            auto* clip = tendrix::memory::Construct<tendrix::animation::Clip>(arena);
            uint32_t* data = tendrix::memory::ConstructArray<uint32_t>(
                arena, static_cast<uint32_t>(words.size()));
            std::memcpy(data, words.data(), words.size() * 4);
            clip->m_StreamedClip.data.Set(data);
            clip->m_StreamedClip.dataSize = static_cast<uint32_t>(words.size());
            clip->m_StreamedClip.curveCount = kCurves;
            clips.push_back(clip);
            times.push_back(std::move(clipTimes));
            coefficients.push_back(std::move(clipCoefficients));
        }
    }
};

ClipSet& SharedClips() {
    static ClipSet set;
    return set;
}

void BM_SampleStreamedForwardClips(benchmark::State& state) {
    ClipSet& set = SharedClips();
    std::vector<tendrix::StreamedCurveKey> keys(kCurves);
    std::vector<float> values(kCurves);
    tendrix::ClipMemory memory;
    memory.m_Curves = keys.data();
    memory.m_StreamedCurveCount = kCurves;
    tendrix::ClipOutput output;
    output.m_Values = values.data();
    output.m_Count = kCurves;
    for (auto _ : state) {
        for (tendrix::animation::Clip* clip : set.clips) {
            // The read position belongs to the previous clip's stream, so it has to be reset for
            // every clip, not just once per iteration. The key and value buffers can be reused
            // because each clip has kCurves curves.
            memory.m_Time = -INFINITY;
            memory.m_ReadPosition = 0;
            for (int step = 0; step < kClipFrames * 2; ++step) {
                tendrix::SampleClip(*clip, float(step) / 60.0f, memory, output);
                benchmark::DoNotOptimize(values.data());
            }
        }
    }
    // One item is one curve at one step: 500 * 16 * 200 = 1.6 million per iteration. The reference
    // counts the same way, so the two rates compare directly.
    state.SetItemsProcessed(state.iterations() * kClips * kClipFrames * 2 * kCurves);
}

void BM_SampleScalarReferenceClips(benchmark::State& state) {
    ClipSet& set = SharedClips();
    std::vector<float> values(kCurves);
    for (auto _ : state) {
        for (int c = 0; c < kClips; ++c) {
            const std::vector<float>& times = set.times[size_t(c)];
            const std::vector<float>& coefficients = set.coefficients[size_t(c)];
            for (int step = 0; step < kClipFrames * 2; ++step) {
                const float t = float(step) / 60.0f;
                const int lo = FindSegment(times, kClipFrames, t);
                const float* q = &coefficients[size_t(lo) * kCurves * 4];
                const float u = t - times[size_t(lo)];
                for (uint32_t k = 0; k < kCurves; ++k, q += 4)
                    values[k] = ((q[0] * u + q[1]) * u + q[2]) * u + q[3];
                benchmark::DoNotOptimize(values.data());
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kClips * kClipFrames * 2 * kCurves);
}

// One human retarget plus IK on a small humanoid (hips, legs, feet, spine, head, arms,
// hands): muscles to the skeleton pose, then a foot goal and a look-at target.
struct HumanNode {
    int32_t parent;
    float4 t;
    int32_t bone;
};

// Each parent stands above its children, and parents are given by row number, so inserting a row
// means renumbering the references after it. Offsets add up along the chain: the left foot rests
// at y = 1 - 0.05 - 0.45 - 0.45 = 0.05.
const HumanNode kHumanNodes[] = {
    {-1, float4(0, 0, 0, 0), -1},
    {0, float4(0, 1, 0, 0), tendrix::human::kHips},
    {1, float4(-0.1f, -0.05f, 0, 0), tendrix::human::kLeftUpperLeg},
    {1, float4(0.1f, -0.05f, 0, 0), tendrix::human::kRightUpperLeg},
    {2, float4(0, -0.45f, 0, 0), tendrix::human::kLeftLowerLeg},
    {3, float4(0, -0.45f, 0, 0), tendrix::human::kRightLowerLeg},
    {4, float4(0, -0.45f, 0, 0), tendrix::human::kLeftFoot},
    {5, float4(0, -0.45f, 0, 0), tendrix::human::kRightFoot},
    {1, float4(0, 0.2f, 0, 0), tendrix::human::kSpine},
    {8, float4(0, 0.5f, 0, 0), tendrix::human::kHead},
    {8, float4(-0.2f, 0.35f, 0, 0), tendrix::human::kLeftUpperArm},
    {8, float4(0.2f, 0.35f, 0, 0), tendrix::human::kRightUpperArm},
    {10, float4(-0.3f, 0, 0, 0), tendrix::human::kLeftLowerArm},
    {11, float4(0.3f, 0, 0, 0), tendrix::human::kRightLowerArm},
    {12, float4(-0.25f, 0, 0, 0), tendrix::human::kLeftHand},
    {13, float4(0.25f, 0, 0, 0), tendrix::human::kRightHand},
};
constexpr uint32_t kHumanNodeCount = sizeof(kHumanNodes) / sizeof(kHumanNodes[0]);

void BM_HumanRetargetAndIK(benchmark::State& state) {
    using namespace tendrix;
    using namespace tendrix::skeleton;
    using tendrix::human::Human;
    using tendrix::human::HumanPose;
    // Backs the skeleton, its default pose and the human, which refer to one another, so it must
    // outlive the loop.
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[1 << 15]);
    memory::InPlaceAllocator arena(buffer.get(), 1 << 15);
    Skeleton* s = memory::Construct<Skeleton>(arena);
    Node* nodes = memory::ConstructArray<Node>(arena, kHumanNodeCount);
    uint32_t* ids = memory::ConstructArray<uint32_t>(arena, kHumanNodeCount);
    SkeletonPose* defaults = memory::Construct<SkeletonPose>(arena);
    xform* x = memory::ConstructArray<xform>(arena, kHumanNodeCount, 16);
    Human* human = memory::Construct<Human>(arena);
    Human::Construct(*human);
    s->m_Count = kHumanNodeCount;
    s->m_Node.Set(nodes);
    s->m_ID.Set(ids);
    defaults->m_Count = kHumanNodeCount;
    defaults->m_X.Set(x);
    for (uint32_t i = 0; i < kHumanNodeCount; ++i) {
        nodes[i].m_ParentId = kHumanNodes[i].parent;
        // IDs run from 1 to 16, one above the node index.
        ids[i] = i + 1;
        x[i].t = kHumanNodes[i].t;
        // The human's table maps the other way, from bone to node: kHips gets 1. The root's -1
        // must be skipped, as it would index before the array.
        if (kHumanNodes[i].bone >= 0)
            human->m_HumanBoneIndex[kHumanNodes[i].bone] = int32_t(i);
    }
    human->m_Skeleton.Set(s);
    human->m_SkeletonPose.Set(defaults);
    // The three working poses are created before the loop, so their allocations stay out of the
    // count.
    memory::TendrixAllocator allocator{kMemAnimation};
    SkeletonPose* local = CreateSkeletonPose(*s, allocator);
    SkeletonPose* global = CreateSkeletonPose(*s, allocator);
    SkeletonPose* work = CreateSkeletonPose(*s, allocator);
    HumanPose pose, output;
    HumanPose::Construct(pose);
    HumanPose::Construct(output);
    // One non-zero muscle and a raised root keep the input from being the all-default pose.
    pose.m_DoFArray[0] = 0.25f;
    pose.m_RootX.t = float4(0, 0.1f, 0, 0);
    long allocations = 0;
    for (auto _ : state) {
        // Sampled in every iteration, so only the allocations between the two loads count, not
        // those of the benchmark library or the setup. Allocations made by other threads meanwhile
        // would be included.
        const long before = g_Allocations.load(std::memory_order_relaxed);
        human::HumanPoseToSkeletonPose(*human, pose, nullptr, xform(), output, *local, *global);
        LocalToGlobalPose(*s, *local, *global);
        // The goal and look-at values are set after the retarget, which receives output as well,
        // and before the IK step that reads them.
        output.m_GoalArray[human::kLeftFootGoal].m_X.t = float4(-0.05f, 0.2f, 0.2f, 0);
        output.m_GoalArray[human::kLeftFootGoal].m_WeightT = 1.0f;
        output.m_LookAtPosition = float4(2, 2, -1, 0);
        output.m_LookAtWeight = float4(0.5f, 1, 1, 1);
        human::ApplyLookAtAndGoals(*human, output, *local, *global, *work);
        allocations += g_Allocations.load(std::memory_order_relaxed) - before;
        benchmark::DoNotOptimize(local->m_X[0]);
    }
    // kAvgIterations divides the total by the iteration count, so 0 means that no iteration
    // allocated.
    state.counters["allocations"] =
        benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    // Each pose goes back to the allocator it came from. The arena's objects need no such call;
    // their bytes go with buffer.
    DestroySkeletonPose(local, allocator);
    DestroySkeletonPose(global, allocator);
    DestroySkeletonPose(work, allocator);
}

// Each kernel is registered right before its reference, so the two appear on adjacent lines of the
// report. The retarget row has no reference.
BENCHMARK(BM_XformMul);
BENCHMARK(BM_XformMulGlm);
BENCHMARK(BM_XformInvMul);
BENCHMARK(BM_XformInvMulGlm);
BENCHMARK(BM_XformBlend);
BENCHMARK(BM_XformBlendGlm);
BENCHMARK(BM_SampleStreamedForward);
BENCHMARK(BM_SampleScalarReference);
BENCHMARK(BM_SampleStreamedForwardClips);
BENCHMARK(BM_SampleScalarReferenceClips);
BENCHMARK(BM_HumanRetargetAndIK);

} // namespace

// Expands to main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
