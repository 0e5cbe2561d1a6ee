#pragma once
// GradientNEW: the engine's colour gradient, up to eight colour keys and eight alpha keys
// over a normalized time stored as 0..65535, all in fixed point. The particle system bakes
// it once per update into a small table (BakedGradient) that particles walk with integer
// arithmetic; the script-side gradient object wraps one.

#include <cstdint>
#include <type_traits>

class StreamedBinaryRead;
class StreamedBinaryWrite;
class TypeTreeBuilder;

// A colour as four bytes r, g, b, a in memory order; serialized as one 32-bit word with
// r in the lowest byte.
struct ColorRGBA32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    ColorRGBA32() = default;
    constexpr ColorRGBA32(std::uint8_t ar, std::uint8_t ag, std::uint8_t ab, std::uint8_t aa)
        : r(ar), g(ag), b(ab), a(aa) {}
    std::uint32_t AsUInt32() const {
        return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16 |
               std::uint32_t(a) << 24;
    }
    static ColorRGBA32 FromUInt32(std::uint32_t v) {
        return ColorRGBA32(static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                           static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24));
    }
    bool operator==(const ColorRGBA32&) const = default;

    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct BakedGradient {
    static constexpr int kMaxEntries = 16;
    std::uint32_t colours[kMaxEntries];
    std::uint32_t times[kMaxEntries];
    std::uint32_t inverseLengths[kMaxEntries]; // entry 0 is not written
    std::uint32_t count;
};
static_assert(sizeof(BakedGradient) == 49 * 4, "49 words");

class GradientNEW {
public:
    static constexpr int kMaxKeys = 8;

    // Two opaque white colour keys and two alpha keys at times 0 and 1.
    GradientNEW();

    static const char* GetTypeString() { return "Gradient"; }
    void TransferWrite(StreamedBinaryWrite& transfer);
    // Reads, then repairs key counts that a gradient cannot hold.
    void TransferRead(StreamedBinaryRead& transfer);
    void TransferTypeTree(TypeTreeBuilder& transfer);
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Makes both counts valid: 0 or 1 key becomes two keys of constant colour or alpha;
    // counts above eight are clamped to eight.
    void RepairKeyCounts();

    static void BakeKeys(const GradientNEW& gradient, BakedGradient& out);

    ColorRGBA32 m_Keys[kMaxKeys];
    std::uint16_t m_ColorTimes[kMaxKeys];
    std::uint16_t m_AlphaTimes[kMaxKeys];
    std::uint8_t m_NumColorKeys;
    std::uint8_t m_NumAlphaKeys;
};

// The colour of a baked table at time t (0..65535) as r | g << 8 | b << 16 | a << 24;
// opaque white with fewer than two entries.
std::uint32_t EvaluateBakedGradient(const BakedGradient& baked, std::uint32_t t);

template <class TransferFunction> void ColorRGBA32::Transfer(TransferFunction& transfer) {
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
        transfer.SetVersion(2);
    std::uint32_t rgba = AsUInt32();
    transfer.Transfer(rgba, "rgba", 1);
    if constexpr (TransferFunction::IsReading())
        *this = FromUInt32(rgba);
}
