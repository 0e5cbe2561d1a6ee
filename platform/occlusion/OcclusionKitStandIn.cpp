/*
 * Decodes a flat byte block into cells, objects and gates, then answers what a viewer can see and
 * what casts shadows on given receivers. LoadTome hands out a heap object that goes back through
 * ReleaseTome; SerializeTome writes the same layout field by field, so the two must change
 * together. A Query keeps state between calls: planes, viewer and gate states feed
 * QueryVisibleObjects, which stores the tome pointer and one reached byte per cell for
 * IsBoxVisible to read. That tome must stay alive as long as IsBoxVisible may be called. The
 * shadow query uses none of this state, only its arguments.
 */
#include "occlusion/OcclusionKitStandIn.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace occlusion {

namespace {

constexpr char kMagic[4] = {'O', 'C', 'K', 'S'};
// Magic plus four 32-bit fields. The record sizes below follow the same sum: six floats for a
// cell, two integers more for an object, three more for a gate.
constexpr std::size_t kHeaderSize = 20;
constexpr std::size_t kCellSize = 24;
constexpr std::size_t kObjectSize = 32;
constexpr std::size_t kGateSize = 36;

// Has no bounds check of its own, so LoadTome must prove the size first. It starts at byte 4, just
// past the magic.
class Reader {
public:
    explicit Reader(const std::uint8_t* bytes) : m_Bytes(bytes) {}
    std::uint32_t U32() {
        std::uint32_t v = 0;
        // Built by shifts, so the result does not depend on the host's byte order: bytes 2, 1, 0,
        // 0 give 258.
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(m_Bytes[m_At + std::size_t(i)]) << (8 * i);
        m_At += 4;
        return v;
    }
    std::int32_t I32() { return std::int32_t(U32()); }
    float F32() {
        const std::uint32_t bits = U32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    bool ReadBox(Box& box) {
        for (float& v : box.min)
            v = F32();
        for (float& v : box.max)
            v = F32();
        // NaN compares false with everything, so the inversion test alone would let it through. A
        // flat box (min equal to max) passes, which gates lying in a wall need.
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(box.min[i]) || !std::isfinite(box.max[i]) || box.min[i] > box.max[i])
                return false;
        return true;
    }

private:
    const std::uint8_t* m_Bytes;
    std::size_t m_At = 4;
};

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}
void PutF32(std::vector<std::uint8_t>& out, float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    PutU32(out, bits);
}
void PutBox(std::vector<std::uint8_t>& out, const Box& box) {
    for (const float v : box.min)
        PutF32(out, v);
    for (const float v : box.max)
        PutF32(out, v);
}

// Boxes that only share a face count as overlapping.
bool Overlaps(const Box& a, const Box& b) {
    for (int i = 0; i < 3; ++i)
        if (a.max[i] < b.min[i] || b.max[i] < a.min[i])
            return false;
    return true;
}

bool Contains(const Box& box, const float p[3]) {
    for (int i = 0; i < 3; ++i)
        if (p[i] < box.min[i] || p[i] > box.max[i])
            return false;
    return true;
}

} // namespace

Tome* LoadTome(const std::uint8_t* bytes, std::size_t size) {
    if (bytes == nullptr || size < kHeaderSize || std::memcmp(bytes, kMagic, 4) != 0)
        return nullptr;
    Reader header(bytes); // the size check below comes before any body read
    if (header.U32() != kTomeVersion)
        return nullptr;
    const std::uint32_t cells = header.U32();
    const std::uint32_t objects = header.U32();
    const std::uint32_t gates = header.U32();
    // Also keeps the signed casts of `cells` below positive, so the index range checks mean what
    // they say.
    if (cells > kMaxTomeCount || objects > kMaxTomeCount || gates > kMaxTomeCount)
        return nullptr;
    const std::uint64_t expected = std::uint64_t(kHeaderSize) + std::uint64_t(cells) * kCellSize +
                                   std::uint64_t(objects) * kObjectSize +
                                   std::uint64_t(gates) * kGateSize;
    // An exact match keeps every read below inside the buffer, and ties the vector sizes to bytes
    // that are really there.
    if (expected != size)
        return nullptr;
    Reader r(bytes);
    for (int i = 0; i < 4; ++i)
        r.U32();
    auto* tome = new Tome;
    bool ok = true;
    tome->cells.resize(cells);
    for (Cell& cell : tome->cells)
        ok = ok && r.ReadBox(cell.bounds);
    tome->objects.resize(objects);
    for (StaticObject& object : tome->objects) {
        object.userIndex = r.I32();
        object.cell = r.I32();
        // Once `ok` is false no more boxes are read. The reader then lags behind the real layout
        // but cannot run past the end, and the misread fields go away with the tome.
        ok = ok && object.cell >= -1 && object.cell < std::int32_t(cells) &&
             r.ReadBox(object.bounds);
    }
    tome->gates.resize(gates);
    for (Gate& gate : tome->gates) {
        gate.userIndex = r.I32();
        gate.cellA = r.I32();
        gate.cellB = r.I32();
        ok = ok && gate.cellA >= 0 && gate.cellA < std::int32_t(cells) && gate.cellB >= 0 &&
             gate.cellB < std::int32_t(cells) && r.ReadBox(gate.bounds);
    }
    if (!ok) {
        delete tome;
        return nullptr;
    }
    return tome;
}

void ReleaseTome(Tome* tome) {
    delete tome;
}

std::vector<std::uint8_t> SerializeTome(const Tome& tome) {
    std::vector<std::uint8_t> out(kMagic, kMagic + 4);
    PutU32(out, kTomeVersion);
    PutU32(out, std::uint32_t(tome.cells.size()));
    PutU32(out, std::uint32_t(tome.objects.size()));
    PutU32(out, std::uint32_t(tome.gates.size()));
    for (const Cell& cell : tome.cells)
        PutBox(out, cell.bounds);
    for (const StaticObject& object : tome.objects) {
        PutU32(out, std::uint32_t(object.userIndex));
        // No cell (-1) is written as 0xFFFFFFFF and comes back as -1 through I32.
        PutU32(out, std::uint32_t(object.cell));
        PutBox(out, object.bounds);
    }
    for (const Gate& gate : tome.gates) {
        PutU32(out, std::uint32_t(gate.userIndex));
        PutU32(out, std::uint32_t(gate.cellA));
        PutU32(out, std::uint32_t(gate.cellB));
        PutBox(out, gate.bounds);
    }
    return out;
}

void Query::SetFrustum(const Plane4* planes, int count, const float viewPosition[3]) {
    // Planes past the tenth are dropped, which can only widen the view. A count of zero or less
    // leaves no planes, so every box is in view.
    m_PlaneCount = std::clamp(count, 0, kMaxPlanes);
    std::copy(planes, planes + m_PlaneCount, m_Planes);
    std::copy(viewPosition, viewPosition + 3, m_ViewPosition);
}

void Query::AttachGateStates(const std::uint8_t* states, int count) {
    // A null buffer or a count of zero or less detaches: pointer and count are reset together, and
    // every gate is open again.
    m_GateStates = count > 0 ? states : nullptr;
    m_GateStateCount = m_GateStates != nullptr ? count : 0;
}

// A box fails only when it lies wholly outside one plane. With normal (1, 0, 0) and distance -25,
// a box from x 24 to 26 gives 26 - 25 = 1 and passes. Each plane is tested alone, so a box near a
// frustum corner can pass without touching the view.
bool Query::InView(const Box& box) const {
    for (int k = 0; k < m_PlaneCount; ++k) {
        const Plane4& p = m_Planes[k];
        // The box corner furthest along the normal.
        float d = p.d;
        for (int i = 0; i < 3; ++i)
            d += p.n[i] * (p.n[i] >= 0.0f ? box.max[i] : box.min[i]);
        if (d < 0.0f)
            return false;
    }
    return true;
}

int Query::QueryVisibleObjects(const Tome* tome, std::vector<int>& out) {
    out.clear();
    // Dropped before the null check, so a failed query leaves no old tome for IsBoxVisible to use.
    m_Tome = nullptr;
    m_Reached.clear();
    if (tome == nullptr)
        return kStatusCannotAnswer;
    const std::size_t cellCount = tome->cells.size();
    m_Reached.assign(cellCount, 0);
    std::vector<int> frontier;
    // Cell bounds are inclusive, so a viewer on a shared wall starts the fill from both cells.
    for (std::size_t c = 0; c < cellCount; ++c)
        if (Contains(tome->cells[c].bounds, m_ViewPosition)) {
            m_Reached[c] = 1;
            frontier.push_back(int(c));
        }
    if (frontier.empty()) {
        // A viewer outside every cell: nothing is known to hide anything.
        std::fill(m_Reached.begin(), m_Reached.end(), std::uint8_t(1));
    }
    // A cell is pushed only when its byte turns from 0 to 1, so the fill ends even when gates form
    // a ring.
    while (!frontier.empty()) {
        const int cell = frontier.back();
        frontier.pop_back();
        for (std::size_t g = 0; g < tome->gates.size(); ++g) {
            const Gate& gate = tome->gates[g];
            if (gate.cellA != cell && gate.cellB != cell)
                continue;
            // With a buffer attached, a gate whose index lies past its count is closed.
            const bool open =
                m_GateStates == nullptr || (int(g) < m_GateStateCount && m_GateStates[g] != 0);
            if (!open || !InView(gate.bounds))
                continue;
            const int other = gate.cellA == cell ? gate.cellB : gate.cellA;
            if (!m_Reached[std::size_t(other)]) {
                m_Reached[std::size_t(other)] = 1;
                frontier.push_back(other);
            }
        }
    }
    for (std::size_t o = 0; o < tome->objects.size(); ++o) {
        const StaticObject& object = tome->objects[o];
        if (object.cell >= 0 && !m_Reached[std::size_t(object.cell)])
            continue;
        // Reports the position in the tome's list, not the user index; QueryShadowCasters takes
        // receivers by the same positions.
        if (InView(object.bounds))
            out.push_back(int(o));
    }
    m_Tome = tome;
    return kStatusOK;
}

bool Query::IsBoxVisible(const Box& box) const {
    if (!InView(box))
        return false;
    if (m_Tome == nullptr)
        return true;
    bool inAnyCell = false;
    for (std::size_t c = 0; c < m_Tome->cells.size(); ++c) {
        if (!Overlaps(m_Tome->cells[c].bounds, box))
            continue;
        if (m_Reached[c])
            return true;
        inAnyCell = true;
    }
    // Overlapping only unreached cells hides the box; overlapping no cell leaves it visible.
    return !inAnyCell;
}

bool Query::SweptBoxMeets(const Box& box, const float direction[3], const Box& target) {
    // The box's centre on a ray against the target grown by the box's half sizes (slab test
    // over t >= 0).
    float tNear = 0.0f;
    float tFar = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        const float half = 0.5f * (box.max[i] - box.min[i]);
        const float centre = 0.5f * (box.max[i] + box.min[i]);
        const float lo = target.min[i] - half;
        const float hi = target.max[i] + half;
        const float d = direction[i];
        // Along this axis the box does not move, so it must already be within the slab; dividing
        // by such a small value would be useless.
        if (std::fabs(d) < 1e-12f) {
            if (centre < lo || centre > hi)
                return false;
            continue;
        }
        float t0 = (lo - centre) / d;
        float t1 = (hi - centre) / d;
        // A negative direction component makes the far face come first.
        if (t0 > t1)
            std::swap(t0, t1);
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        if (tNear > tFar)
            return false;
    }
    return true;
}

int Query::QueryShadowCasters(const Tome* tome, const float towardsLight[3],
                              const int* receiverObjects, int receiverObjectCount,
                              const Box* receiverBoxes, int receiverBoxCount,
                              const Box* dynamicCasters, int dynamicCount, void* workArea,
                              std::size_t workAreaSize, std::vector<int>& outStatic,
                              int* outDynamic, int& outDynamicCount) const {
    outStatic.clear();
    outDynamicCount = 0;
    if (tome == nullptr)
        return kStatusCannotAnswer;
    const float away[3] = {-towardsLight[0], -towardsLight[1], -towardsLight[2]};

    // Receivers in one array: the visible static objects that exist, then the boxes.
    std::size_t receiverCount = std::size_t(std::max(receiverBoxCount, 0));
    // This filter must match the one in the fill loop below, or the array would be too small for
    // what is written.
    for (int i = 0; i < receiverObjectCount; ++i)
        if (receiverObjects[i] >= 0 && std::size_t(receiverObjects[i]) < tome->objects.size())
            ++receiverCount;
    std::unique_ptr<Box[]> heap;
    Box* receivers = nullptr;
    // The caller's memory is used only when it is large enough and aligned for Box.
    if (workArea != nullptr && receiverCount * sizeof(Box) <= workAreaSize &&
        reinterpret_cast<std::uintptr_t>(workArea) % alignof(Box) == 0) {
        receivers = static_cast<Box*>(workArea);
    } else {
        heap = std::make_unique<Box[]>(receiverCount);
        receivers = heap.get();
    }
    std::size_t n = 0;
    for (int i = 0; i < receiverObjectCount; ++i)
        if (receiverObjects[i] >= 0 && std::size_t(receiverObjects[i]) < tome->objects.size())
            ::new (static_cast<void*>(receivers + n++))
                Box(tome->objects[std::size_t(receiverObjects[i])].bounds);
    for (int i = 0; i < receiverBoxCount; ++i)
        ::new (static_cast<void*>(receivers + n++)) Box(receiverBoxes[i]);

    // A caster that is also a receiver overlaps itself at t = 0, so it is always kept. Without
    // receivers nothing casts.
    auto castsOnAReceiver = [&](const Box& caster) {
        for (std::size_t r = 0; r < n; ++r)
            if (SweptBoxMeets(caster, away, receivers[r]))
                return true;
        return false;
    };
    for (std::size_t o = 0; o < tome->objects.size(); ++o)
        if (castsOnAReceiver(tome->objects[o].bounds))
            outStatic.push_back(int(o));
    for (int i = 0; i < dynamicCount; ++i)
        if (castsOnAReceiver(dynamicCasters[i]))
            outDynamic[outDynamicCount++] = i;
    return kStatusOK;
}

} // namespace occlusion
