/*
 * Serializes gradients, bakes them into a table and evaluates that table. Colour and alpha keys
 * share m_Keys, colour keys using r, g, b and alpha keys using a, each with its own time array and
 * count. Reading repairs the counts; baking then merges both time arrays into one sorted list
 * without duplicates and samples the gradient at each time. Evaluation needs only the baked table,
 * whose times must be ascending.
 */
#include "Utilities/Gradient.h"

#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTreeBuilder.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

constexpr const char* kKeyNames[] = {"key0", "key1", "key2", "key3",
                                     "key4", "key5", "key6", "key7"};
constexpr const char* kColorTimeNames[] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                           "ctime4", "ctime5", "ctime6", "ctime7"};
constexpr const char* kAlphaTimeNames[] = {"atime0", "atime1", "atime2", "atime3",
                                           "atime4", "atime5", "atime6", "atime7"};
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// c_i + floor((c_next - c_i) * f / 256), modulo 256.
std::uint8_t Lerp8(std::uint8_t from, std::uint8_t to, int f) {
    // Signed arithmetic allows falling channels: 200 to 100 at f = 128 gives 200 + (-12800 >> 8) =
    // 150. At f = 256 the result is exactly the target.
    const int d = int(to) - int(from);
    return static_cast<std::uint8_t>(int(from) + ((d * f) >> 8));
}

// The first segment i (0 <= i <= count - 2) whose end time is not below t, and the 0..256
// fraction of t within it; false when there is none (keys out of order).
bool FindSegment(const std::uint16_t* times, int count, int t, int& segment, int& fraction) {
    for (int i = 0; i + 1 < count; ++i) {
        // A time equal to a key's belongs to the segment ending there, with fraction 256.
        if (t > times[i + 1])
            continue;
        int length = int(times[i + 1]) - int(times[i]);
        // Two keys at the same time would otherwise divide by zero.
        if (length == 0)
            length = 1;
        // 65535 * 65536 does not fit in a 32-bit int, hence the 64-bit product. Over the full
        // range, t = 32768 gives w = 32768 and fraction 128.
        const std::int64_t w = (std::int64_t(t - int(times[i])) * 65536) / length;
        segment = i;
        fraction = static_cast<int>(w >> 8);
        return true;
    }
    return false;
}

int Clamp(int t, int low, int high) {
    return t < low ? low : (t > high ? high : t);
}

std::uint32_t BakeColourAt(const GradientNEW& g, int u) {
    // Opaque white stands wherever there are fewer than two keys or no segment is found.
    std::uint8_t r = 255, gr = 255, b = 255, alpha = 255;
    const int nc = g.m_NumColorKeys;
    if (nc >= 2) {
        // The baked times include alpha key times, which may lie outside the colour keys' range;
        // there the nearest end colour holds.
        const int tc = Clamp(u, g.m_ColorTimes[0], g.m_ColorTimes[nc - 1]);
        int i = 0, f = 0;
        if (FindSegment(g.m_ColorTimes, nc, tc, i, f)) {
            const ColorRGBA32& k0 = g.m_Keys[i];
            const ColorRGBA32& k1 = g.m_Keys[i + 1];
            r = Lerp8(k0.r, k1.r, f);
            gr = Lerp8(k0.g, k1.g, f);
            b = Lerp8(k0.b, k1.b, f);
            // This alpha survives only if the alpha keys below yield no segment.
            alpha = Lerp8(k0.a, k1.a, f);
        }
    }
    const int na = g.m_NumAlphaKeys;
    if (na >= 2) {
        const int ta = Clamp(u, g.m_AlphaTimes[0], g.m_AlphaTimes[na - 1]);
        int i = 0, f = 0;
        // The same m_Keys entries are read again, but placed by the alpha times, so one index can
        // mean two different moments.
        if (FindSegment(g.m_AlphaTimes, na, ta, i, f))
            alpha = Lerp8(g.m_Keys[i].a, g.m_Keys[i + 1].a, f);
    }
    return ColorRGBA32(r, gr, b, alpha).AsUInt32();
}

} // namespace

GradientNEW::GradientNEW() {
    m_Keys[0] = m_Keys[1] = ColorRGBA32(255, 255, 255, 255);
    std::fill(std::begin(m_ColorTimes), std::end(m_ColorTimes), std::uint16_t(0));
    std::fill(std::begin(m_AlphaTimes), std::end(m_AlphaTimes), std::uint16_t(0));
    // 65535 is time 1, the end of the stored range.
    m_ColorTimes[1] = m_AlphaTimes[1] = 65535;
    m_NumColorKeys = m_NumAlphaKeys = 2;
}

// Reading, writing and the type tree share this one body, so their field order cannot drift apart.
// Changing the order changes the stored layout.
template <class TransferFunction> void GradientNEW::Transfer(TransferFunction& transfer) {
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_Keys[i], kKeyNames[i], 1);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_ColorTimes[i], kColorTimeNames[i], 1);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_AlphaTimes[i], kAlphaTimeNames[i], 1);
    transfer.Transfer(m_NumColorKeys, "m_NumColorKeys", 1);
    transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys", 1);
    transfer.Align();
}

void GradientNEW::TransferWrite(StreamedBinaryWrite& transfer) {
    Transfer(transfer);
}

void GradientNEW::TransferRead(StreamedBinaryRead& transfer) {
    Transfer(transfer);
    // The counts come from stored data and must be repaired before anything indexes the keys with
    // them.
    RepairKeyCounts();
}

void GradientNEW::TransferTypeTree(TypeTreeBuilder& transfer) {
    Transfer(transfer);
}

void GradientNEW::RepairKeyCounts() {
    // A gradient holds at most eight keys of each kind and its baked table sixteen
    // entries: larger stored counts would read past the key arrays.
    m_NumColorKeys = std::min<std::uint8_t>(m_NumColorKeys, kMaxKeys);
    m_NumAlphaKeys = std::min<std::uint8_t>(m_NumAlphaKeys, kMaxKeys);
    if (m_NumColorKeys < 2) {
        m_NumColorKeys = 2;
        // Only r, g and b are copied, because m_Keys[1].a may belong to a valid alpha key.
        m_Keys[1].r = m_Keys[0].r;
        m_Keys[1].g = m_Keys[0].g;
        m_Keys[1].b = m_Keys[0].b;
        m_ColorTimes[0] = 0;
        m_ColorTimes[1] = 65535;
    }
    if (m_NumAlphaKeys < 2) {
        m_NumAlphaKeys = 2;
        // The mirror case: only alpha is copied, leaving the second colour key as it is.
        m_Keys[1].a = m_Keys[0].a;
        m_AlphaTimes[0] = 0;
        m_AlphaTimes[1] = 65535;
    }
}

void GradientNEW::BakeKeys(const GradientNEW& g, BakedGradient& out) {
    // Clamping both counts to eight keeps the merged list within the table's sixteen entries.
    const int nc = std::min<int>(g.m_NumColorKeys, kMaxKeys);
    const int na = std::min<int>(g.m_NumAlphaKeys, kMaxKeys);
    std::uint32_t* times = out.times;
    int n = 0;
    for (int i = 0; i < nc; ++i)
        times[n++] = g.m_ColorTimes[i];
    for (int i = 0; i < na; ++i)
        times[n++] = g.m_AlphaTimes[i];

    // Remove duplicates: the last entry moves into the hole, which is compared again.
    for (int i = 0; i < n; ++i) {
        // A new gradient lists 0, 65535, 0, 65535 and ends as 0, 65535. Moving the last entry
        // breaks the order, so sorting has to come afterwards.
        for (int j = i + 1; j < n;) {
            if (times[j] == times[i])
                times[j] = times[--n];
            else
                ++j;
        }
    }
    // Gnome sort.
    for (int pos = 1; pos < n;) {
        if (times[pos - 1] <= times[pos]) {
            ++pos;
        } else {
            std::swap(times[pos - 1], times[pos]);
            // Stepping back lets a small time sink to its place; pos stays at least 1 so that
            // times[pos - 1] is valid.
            if (pos > 1)
                --pos;
        }
    }

    // Copy into a gradient with the clamped counts so that bad counts never index past
    // the key arrays.
    GradientNEW clamped = g;
    clamped.m_NumColorKeys = static_cast<std::uint8_t>(nc);
    clamped.m_NumAlphaKeys = static_cast<std::uint8_t>(na);
    // Colour and alpha each run linearly between neighbouring merged times, so sampling at those
    // times is enough.
    for (int t = 0; t < n; ++t) {
        const int u = std::min<int>(static_cast<int>(times[t]), 65535);
        out.colours[t] = BakeColourAt(clamped, u);
    }
    out.count = static_cast<std::uint32_t>(n);
    for (int k = 1; k < n; ++k) {
        std::uint32_t length = times[k] - times[k - 1];
        if (length == 0)
            length = 1;
        // Scaled by 2^24. The added one lets a segment's end reach 256: length 65535 gives 257,
        // and 65535 * 257 >> 16 is 256, where 256 would give 255.
        out.inverseLengths[k] = 16777216u / length + 1u;
    }
}

std::uint32_t EvaluateBakedGradient(const BakedGradient& baked, std::uint32_t t) {
    const std::uint32_t n = std::min<std::uint32_t>(baked.count, BakedGradient::kMaxEntries);
    if (n < 2)
        return kWhite;
    // Keeps t at or above the first time, so the unsigned subtraction below does not wrap.
    t = std::clamp(t, baked.times[0], baked.times[n - 1]);
    std::uint32_t k = 1;
    // Stops at the first entry not below t, or at the last one, so k and k - 1 are both valid
    // entries.
    while (k + 1 < n && baked.times[k] < t)
        ++k;
    // Dropping 16 of the 24 scale bits leaves the 0 to 256 fraction that Lerp8 expects.
    const int f = static_cast<int>(
        (static_cast<std::uint64_t>(t - baked.times[k - 1]) * baked.inverseLengths[k]) >> 16);
    const ColorRGBA32 a = ColorRGBA32::FromUInt32(baked.colours[k - 1]);
    const ColorRGBA32 b = ColorRGBA32::FromUInt32(baked.colours[k]);
    return ColorRGBA32(Lerp8(a.r, b.r, f), Lerp8(a.g, b.g, f), Lerp8(a.b, b.b, f),
                       Lerp8(a.a, b.a, f))
        .AsUInt32();
}
