/*
 * Answers height, normal, bounds and error queries over a square grid of samples, and keeps a
 * physics height field built from the same grid. The terrain is also divided into a pyramid of
 * patches, each 17 by 17 samples, where every level doubles the spacing between samples. Error and
 * height range per patch sit in flat arrays addressed through GetPatchIndex; an infinite error
 * marks a patch as stale until RecomputeInvalidPatches fills it in. Colliders register themselves
 * here, are created again after a load and are told when the heightmap is destroyed.
 */
#include "Terrain/Heightmap.h"

#include "Physics/PhysicsManager.h"
#include "Terrain/TerrainCollider.h"
#include "physics/PhysicsKit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Sixteen cells need seventeen samples, so neighbouring patches share their border row.
constexpr int kPatchSide = 17;
constexpr int kMaxLevels = 14; // 16 * 2^14 + 1 samples a side is already far past any terrain

// Sample coordinates of a normalised one; far outside or not a number, they clamp to just
// past the border (where every read clamps anyway) so the conversion to int stays defined.
float ToSampleCoordinate(float t, int samples) {
    const float f = t * float(samples - 1);
    // NaN has to be caught before the clamp, since std::clamp would hand it back unchanged.
    if (std::isnan(f))
        return 0.0f;
    return std::clamp(f, -2.0f, float(samples) + 1.0f);
}

// The gradients are weighted sums, 1 + 2 + 1 on each side taken two samples apart, so they come to
// 8 times the rise per sample; the 8 in y balances that. A rise of 1 per sample with a spacing of
// 2 gives gx = 8 and (-4, 8, 0) before scaling, which is a slope of one half.
Vector3f NormalFromGradient(float gx, float gz, const Vector3f& scale) {
    Vector3f n(-gx / scale.x, 8.0f, -gz / scale.z);
    const float lengthSquared = n.x * n.x + n.y * n.y + n.z * n.z;
    if (lengthSquared == 0.0f)
        return n;
    const float inverse = 1.0f / std::sqrt(lengthSquared);
    return Vector3f(n.x * inverse, n.y * inverse, n.z * inverse);
}

} // namespace

float Heightmap::GetHeight(int x, int z) const {
    // Checked before clamping: an empty map has an upper bound of -1, and std::clamp is undefined
    // when the upper bound is below the lower.
    if (m_Heights.empty())
        return 0.0f;
    x = std::clamp(x, 0, m_Width - 1);
    z = std::clamp(z, 0, m_Height - 1);
    return Sample(x, z);
}

// Each cell is split into two triangles along the diagonal from (0, 0) to (1, 1), and only the
// three corners of the triangle that was hit count. With h00 = 0, h10 = 4, h11 = 8 and fractions
// 0.75 and 0.25, the result is 0.75 * 4 + 0.25 * 4 = 4. On the diagonal both formulas agree, so
// there is no step between the triangles.
float Heightmap::GetInterpolatedHeight(float u, float v) const {
    float fx = ToSampleCoordinate(u, m_Width);
    float fz = ToSampleCoordinate(v, m_Height);
    const int ix = int(fx);
    const int iz = int(fz);
    fx -= float(ix);
    fz -= float(iz);
    const float h00 = GetHeight(ix, iz);
    const float h10 = GetHeight(ix + 1, iz);
    const float h01 = GetHeight(ix, iz + 1);
    const float h11 = GetHeight(ix + 1, iz + 1);
    if (fx > fz)
        return h00 + fx * (h10 - h00) + fz * (h11 - h10);
    return h00 + fx * (h11 - h01) + fz * (h01 - h00);
}

Vector3f Heightmap::CalculateNormal(int x, int z) const {
    const Heightmap* const none[4] = {nullptr, nullptr, nullptr, nullptr};
    return CalculateNormalWithNeighbors(x, z, none);
}

// The neighbours are ordered -x, +x, -z, +z. An entry may be null or an empty map, in which case
// reads clamp to this map's border; the array itself must exist. Using the neighbours' samples
// makes normals match across the seam.
Vector3f Heightmap::CalculateNormalWithNeighbors(int x, int z,
                                                 const Heightmap* const neighbors[4]) const {
    auto h = [&](int dx, int dz) {
        const Heightmap* map = this;
        int sx = x + dx;
        int sz = z + dz;
        // The border row is shared, so one step out reads the neighbour's second-to-last row.
        if (sx < 0 && neighbors[0] != nullptr && !neighbors[0]->IsEmpty()) {
            map = neighbors[0];
            // The low side counts back from the neighbour's width, the high side from this map's.
            // With 33 samples each, -1 becomes 31 and 33 becomes 1; samples 32 and 0 are the
            // shared border.
            sx += map->m_Width - 1;
        } else if (sx >= m_Width && neighbors[1] != nullptr && !neighbors[1]->IsEmpty()) {
            map = neighbors[1];
            sx += 1 - m_Width;
        }
        // Only this terrain's own neighbours are known: past a corner the read clamps.
        if (map == this) {
            if (sz < 0 && neighbors[2] != nullptr && !neighbors[2]->IsEmpty()) {
                map = neighbors[2];
                sz += map->m_Height - 1;
            } else if (sz >= m_Height && neighbors[3] != nullptr && !neighbors[3]->IsEmpty()) {
                map = neighbors[3];
                sz += 1 - m_Height;
            }
        }
        return map->GetHeight(sx, sz);
    };
    // Central differences that also weigh in the adjacent rows, the middle one twice.
    // NormalFromGradient relies on exactly these weights.
    const float gx =
        (h(1, -1) + 2.0f * h(1, 0) + h(1, 1)) - (h(-1, -1) + 2.0f * h(-1, 0) + h(-1, 1));
    const float gz =
        (h(-1, 1) + 2.0f * h(0, 1) + h(1, 1)) - (h(-1, -1) + 2.0f * h(0, -1) + h(1, -1));
    return NormalFromGradient(gx, gz, m_Scale);
}

// Blends the four surrounding normals bilinearly, not by triangle as the height does. A blend of
// unit vectors is usually shorter than one, hence the second normalisation.
Vector3f Heightmap::GetInterpolatedNormal(float u, float v) const {
    float fx = ToSampleCoordinate(u, m_Width);
    float fz = ToSampleCoordinate(v, m_Height);
    const int ix = int(fx);
    const int iz = int(fz);
    fx -= float(ix);
    fz -= float(iz);
    const Vector3f n00 = CalculateNormal(ix, iz);
    const Vector3f n10 = CalculateNormal(ix + 1, iz);
    const Vector3f n01 = CalculateNormal(ix, iz + 1);
    const Vector3f n11 = CalculateNormal(ix + 1, iz + 1);
    Vector3f n;
    for (int c = 0; c < 3; ++c) {
        const float bottom = n00[c] + fx * (n10[c] - n00[c]);
        const float top = n01[c] + fx * (n11[c] - n01[c]);
        n[c] = bottom + fz * (top - bottom);
    }
    const float lengthSquared = n.x * n.x + n.y * n.y + n.z * n.z;
    if (lengthSquared == 0.0f)
        return n;
    const float inverse = 1.0f / std::sqrt(lengthSquared);
    return Vector3f(n.x * inverse, n.y * inverse, n.z * inverse);
}

// Extent depends on cells, not samples: 33 samples with a spacing of 2 cover 64 units. The y
// component is the height scale itself, not the highest point.
Vector3f Heightmap::GetSize() const {
    return Vector3f(m_Scale.x * float(m_Width - 1), m_Scale.y, m_Scale.z * float(m_Height - 1));
}

// Levels are stored finest first, each row by row. With m_Levels = 2 there are 16, 4 and 1
// patches, so patch (1, 0) of level 1 is 16 + 1 = 17 and the single top patch is 20. Nothing is
// range-checked here.
int Heightmap::GetPatchIndex(int px, int pz, int level) const {
    int offset = 0;
    for (int k = 0; k < level; ++k)
        offset += 1 << (2 * (m_Levels - k));
    return offset + px + pz * (1 << (m_Levels - level));
}

int Heightmap::GetTotalPatchCount() const {
    // The closed form of the sum 1 + 4 + 16 + ... over all levels: for m_Levels = 2, (64 - 1) / 3
    // = 21.
    return ((1 << (2 * (m_Levels + 1))) - 1) / 3;
}

float Heightmap::GetPrecomputedError(int px, int pz, int level) const {
    return m_PrecomputedError[size_t(GetPatchIndex(px, pz, level))];
}

// The box is relative to the terrain's origin, and `extent` is half its size. At level 1 a patch
// spans 32 cells, so with a spacing of 2, patch 1 runs from 64 to 128. The stored heights are
// normalised, hence the multiplication by the vertical scale.
TerrainPatchBounds Heightmap::GetPatchBounds(int px, int pz, int level) const {
    const int index = GetPatchIndex(px, pz, level);
    const float span = 16.0f * float(1 << level);
    const float xs = m_Scale.x * span * float(px);
    const float xe = m_Scale.x * span * float(px + 1);
    const float zs = m_Scale.z * span * float(pz);
    const float ze = m_Scale.z * span * float(pz + 1);
    const float lo = m_MinMaxPatchHeights[size_t(index) * 2] * m_Scale.y;
    const float hi = m_MinMaxPatchHeights[size_t(index) * 2 + 1] * m_Scale.y;
    TerrainPatchBounds bounds;
    bounds.center = Vector3f((xs + xe) * 0.5f, (lo + hi) * 0.5f, (zs + ze) * 0.5f);
    bounds.extent = Vector3f((xe - xs) * 0.5f, (hi - lo) * 0.5f, (ze - zs) * 0.5f);
    return bounds;
}

// Writes 289 floats, with x as the outer index and z as the inner. At level 1, patch 1 reads
// samples 32 to 64 in steps of 2. The reads are not clamped as in GetHeight, so the patch has to
// exist at that level.
void Heightmap::GetPatchHeights(int px, int pz, int level, float* out) const {
    const int step = 1 << level;
    for (int i = 0; i < kPatchSide; ++i) {
        const int x = (16 * px + i) * step;
        for (int j = 0; j < kPatchSide; ++j)
            out[i * kPatchSide + j] = Sample(x, (16 * pz + j) * step);
    }
}

// Each of the three pointers moves on by the same stride per vertex, so they can point into one
// interleaved buffer with room for 289 vertices. memcpy is used because the destinations need not
// be aligned for floats. Normals come from adjacent full-resolution samples even at coarse levels,
// so shading keeps detail that the geometry drops.
void Heightmap::FillPatchVertices(void* positions, void* normals, void* uvs, size_t stride, int px,
                                  int pz, int level, const Heightmap* const neighbors[4]) const {
    auto* position = static_cast<uint8_t*>(positions);
    auto* normal = static_cast<uint8_t*>(normals);
    auto* uv = static_cast<uint8_t*>(uvs);
    const int step = 1 << level;
    const float inverseWidth = 1.0f / float(m_Width - 1);
    const float inverseHeight = 1.0f / float(m_Height - 1);
    for (int i = 0; i < kPatchSide; ++i) {
        const int x = (16 * px + i) * step;
        for (int j = 0; j < kPatchSide; ++j) {
            const int z = (16 * pz + j) * step;
            const Vector3f p(m_Scale.x * float(x), Sample(x, z), m_Scale.z * float(z));
            const Vector3f n = CalculateNormalWithNeighbors(x, z, neighbors);
            const float t[2] = {float(x) * inverseWidth, float(z) * inverseHeight};
            std::memcpy(position, &p, sizeof(p));
            std::memcpy(normal, &n, sizeof(n));
            std::memcpy(uv, t, sizeof(t));
            position += stride;
            normal += stride;
            uv += stride;
        }
    }
}

// Measures how far the patch strays from the real terrain: the coarse grid is interpolated
// bilinearly at every full-resolution sample and the largest gap is kept. Level 0 uses all
// samples, so its error is 0. At level 1, i = 5 lies at 2.5 on the grid, halfway between rows 2
// and 3.
float Heightmap::ComputeMaximumHeightError(int px, int pz, int level) const {
    if (level == 0)
        return 0.0f;
    float grid[kPatchSide * kPatchSide];
    GetPatchHeights(px, pz, level, grid);
    const int step = 1 << level;
    const int fine = 16 * step;
    const int x0 = 16 * px * step;
    const int z0 = 16 * pz * step;
    const float inverseStep = 1.0f / float(step);
    float worst = 0.0f;
    for (int i = 0; i <= fine; ++i) {
        const float gi = float(i) * inverseStep;
        const int r = int(gi);
        const float tx = gi - float(r);
        // On the last sample r is already 16, and r + 1 would read past the grid. The weight tx is
        // 0 there, so the clamped row adds nothing.
        const int r1 = std::min(r + 1, 16);
        for (int j = 0; j <= fine; ++j) {
            const float gj = float(j) * inverseStep;
            const int c = int(gj);
            const float tz = gj - float(c);
            const int c1 = std::min(c + 1, 16);
            const float value =
                (1.0f - tz) *
                    ((1.0f - tx) * grid[r * kPatchSide + c] + tx * grid[r1 * kPatchSide + c]) +
                tz * ((1.0f - tx) * grid[r * kPatchSide + c1] + tx * grid[r1 * kPatchSide + c1]);
            worst = std::max(worst, std::fabs(GetHeight(x0 + i, z0 + j) - value));
        }
    }
    return worst;
}

// Only patches whose error is infinite are worked out again, and `recomputed` returns their
// indices after dropping what it held before.
void Heightmap::RecomputeInvalidPatches(std::vector<int>& recomputed) {
    recomputed.clear();
    const float infinity = std::numeric_limits<float>::infinity();
    float grid[kPatchSide * kPatchSide];
    for (int level = 0; level <= m_Levels; ++level) {
        // Shifting a 32-bit int by 31 or more would overflow, so such levels are skipped.
        if (m_Levels - level >= 31)
            continue;
        const int count = 1 << (m_Levels - level);
        for (int pz = 0; pz < count; ++pz) {
            for (int px = 0; px < count; ++px) {
                const int index = GetPatchIndex(px, pz, level);
                if (m_PrecomputedError[size_t(index)] != infinity)
                    continue;
                const float error = ComputeMaximumHeightError(px, pz, level);
                // An infinite result must not be stored, because it would mark the patch as stale
                // again and have it recomputed on each call.
                m_PrecomputedError[size_t(index)] = std::isfinite(error) ? error : 0.0f;
                GetPatchHeights(px, pz, level, grid);
                float lo = infinity;
                float hi = -infinity;
                for (float h : grid) {
                    // Kept normalised, since GetPatchBounds multiplies by the vertical scale
                    // again. The range covers the 289 samples this level uses, not those it skips.
                    lo = std::min(lo, h / m_Scale.y);
                    hi = std::max(hi, h / m_Scale.y);
                }
                // A vertical scale of 0 (or one that is not finite) leaves the heights without a
                // finite normalised range: the patch records 0 to 0, never the empty range's
                // infinities, which no stored terrain holds and which a read repairs to 0.
                if (!std::isfinite(lo) || !std::isfinite(hi)) {
                    lo = 0.0f;
                    hi = 0.0f;
                }
                m_MinMaxPatchHeights[size_t(index) * 2] = lo;
                m_MinMaxPatchHeights[size_t(index) * 2 + 1] = hi;
                recomputed.push_back(index);
            }
        }
    }
}

Heightmap::~Heightmap() {
    // Shapes hold the field themselves: they stay valid after the heightmap goes.
    if (m_PhysicsHeightField != nullptr)
        m_PhysicsHeightField->Release();
    m_PhysicsHeightField = nullptr;
    // Walks the list itself, not a copy as AwakeFromLoad does, so HeightmapGone must not link or
    // unlink colliders on this heightmap.
    for (TerrainCollider* collider : m_Colliders)
        collider->HeightmapGone();
    m_Colliders.clear();
}

void Heightmap::AwakeFromLoad() {
    // Refreshed before the colliders are created again, so that they find the new heights.
    UpdatePhysicsHeightField();
    // Create relinks each collider, so walk a copy.
    const std::vector<TerrainCollider*> colliders = m_Colliders;
    for (TerrainCollider* collider : colliders)
        collider->Create(nullptr);
}

// Creates the field on first request. The result can still be null, when there is no physics scene
// or the grid is unusable.
physkit::HeightField* Heightmap::GetPhysicsHeightField() {
    if (m_PhysicsHeightField == nullptr)
        UpdatePhysicsHeightField();
    return m_PhysicsHeightField;
}

void Heightmap::UpdatePhysicsHeightField() {
    // No physics scene stands for no physics module.
    if (GetDynamicsScene() == nullptr)
        return;
    // The physics library gets a bare pointer along with the sizes, so the sample count has to
    // match them. On a mismatch an existing field keeps its old contents.
    if (m_Width < 2 || m_Height < 2 || m_Heights.size() != size_t(m_Width) * size_t(m_Height))
        return;
    // An existing field is reloaded in place, so shapes that already hold it keep pointing at the
    // same object.
    if (m_PhysicsHeightField != nullptr)
        m_PhysicsHeightField->Load(m_Width, m_Height, m_Heights.data());
    else
        m_PhysicsHeightField = physkit::CreateHeightField(m_Width, m_Height, m_Heights.data());
}

// Linking the same collider twice has no effect, which lets Create link again freely. Unlinking
// one that is not in the list does nothing either.
void Heightmap::LinkCollider(TerrainCollider* collider) {
    if (std::find(m_Colliders.begin(), m_Colliders.end(), collider) == m_Colliders.end())
        m_Colliders.push_back(collider);
}

void Heightmap::UnlinkCollider(TerrainCollider* collider) {
    m_Colliders.erase(std::remove(m_Colliders.begin(), m_Colliders.end(), collider),
                      m_Colliders.end());
}

// A completely empty map counts as consistent, which is the state Clear leaves behind. `why` may
// be null and is written only on failure.
bool Heightmap::IsConsistent(std::string* why) const {
    auto fail = [&](const char* reason) {
        if (why != nullptr)
            *why = reason;
        return false;
    };
    if (m_Width == 0 && m_Height == 0 && m_Levels == 0 && m_Heights.empty() &&
        m_PrecomputedError.empty() && m_MinMaxPatchHeights.empty())
        return true;
    // Has to come first: the shift below and the one in GetTotalPatchCount are only defined for a
    // sensible level count. At 14 the latter shifts by 30, the most that fits an int; 15 would
    // shift by 32.
    if (m_Levels < 0 || m_Levels > kMaxLevels)
        return fail("level count out of range");
    // The grid is square with 16 * 2^levels cells a side: 3 levels need 128 + 1 = 129 samples. The
    // 64-bit arithmetic keeps the subtraction from overflowing on extreme widths.
    if (m_Width != m_Height || int64_t(m_Width) - 1 != int64_t(16) << m_Levels)
        return fail("sizes do not fit the patch levels");
    if (m_Heights.size() != size_t(m_Width) * size_t(m_Height))
        return fail("sample count does not match the sizes");
    const size_t patches = size_t(GetTotalPatchCount());
    if (m_PrecomputedError.size() != patches || m_MinMaxPatchHeights.size() != 2 * patches)
        return fail("per-patch arrays do not match the levels");
    return true;
}

// shrink_to_fit follows each clear because clear alone keeps the capacity. The scale, the physics
// field and the linked colliders are left as they were.
void Heightmap::Clear() {
    m_Heights.clear();
    m_Heights.shrink_to_fit();
    m_PrecomputedError.clear();
    m_PrecomputedError.shrink_to_fit();
    m_MinMaxPatchHeights.clear();
    m_MinMaxPatchHeights.shrink_to_fit();
    m_Width = 0;
    m_Height = 0;
    m_Levels = 0;
}
