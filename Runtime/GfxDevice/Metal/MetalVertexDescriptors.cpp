/*
 * Writes a vertex layout as a text of attribute and layout records, has the device make a
 * descriptor object from it, and caches the result under a byte-compared key. Mesh requests fill
 * the key and call Build on a miss; dynamic requests compute a packed layout first and then take
 * the mesh path, sharing its map. Immediate mode has a fixed vertex, so it writes its records
 * directly and uses a smaller key and its own map. Returned pointers refer to map entries and end
 * with Clear.
 */
#include "GfxDevice/Metal/MetalVertexDescriptors.h"

#include <cstring>
#include <string>

namespace {

constexpr int kDefaultColorStream = 4; // Metal buffer index 5
// Inputs 1 to 12 are the fixed-function ones, of which 5 to 12 are texture units 0 to 7; inputs 13
// to 28 are generic attributes 0 to 15.
constexpr int kFirstFixedInput = 1;
constexpr int kLastFixedInput = 12;
constexpr int kFirstTexCoordInput = 5;
constexpr int kFirstGenericInput = 13;
constexpr int kLastGenericInput = 28;

// The descriptor's attributes and layouts as the stand-in's description text.
struct DescriptorText {
    std::string text;
    bool streamUsed[5] = {};
    void Attribute(int index, int format, int offset, int bufferIndex) {
        text += "attr" + std::to_string(index) + " format " + std::to_string(format) + " offset " +
                std::to_string(offset) + " buffer " + std::to_string(bufferIndex) + "; ";
    }
    void Layout(int index, int stride, int stepFunction, int stepRate) {
        text += "layout" + std::to_string(index) + " stride " + std::to_string(stride) + " step " +
                std::to_string(stepFunction) + " rate " + std::to_string(stepRate) + "; ";
    }
};

// Copies field by field into the zeroed key, so bytes of the source that belong to no field cannot
// make equal assignments compare as different.
void CopyChannels(MetalVertexDescriptorKey& key, const ChannelAssigns& channels) {
    key.channels.targetMap = channels.targetMap;
    key.channels.sourceMap = channels.sourceMap;
    std::memcpy(key.channels.channels, channels.channels, sizeof channels.channels);
    key.channels.directlyWired = channels.directlyWired;
}

MetalVertexDescriptorEntry Build(MetalDevice& device, const MetalVertexDescriptorKey& key) {
    const ChannelAssigns& assign = key.channels;
    bool fixedFunction = false;
    // One bound fixed-function input selects that layout for the whole descriptor; generic inputs
    // are then not visited.
    for (int c = kFirstFixedInput; c <= kLastFixedInput; ++c)
        fixedFunction = fixedFunction || assign.channels[c] >= 0;
    const int first = fixedFunction ? kFirstFixedInput : kFirstGenericInput;
    const int last = fixedFunction ? kLastFixedInput : kLastGenericInput;

    MetalVertexDescriptorEntry entry;
    DescriptorText d;
    int attributeCount = 0;
    for (int c = first; c <= last; ++c) {
        const bool texCoord = fixedFunction && c >= kFirstTexCoordInput;
        const int unit = c - kFirstTexCoordInput;
        // The texCoord test must come first: below input 5 the unit is negative and must not be
        // used as a shift count.
        const bool needsPosition = texCoord && (key.positionMask >> unit & 1u);
        const bool needsNormal = texCoord && (key.normalMask >> unit & 1u);
        int source = assign.channels[c];
        if (source < 0 && !needsPosition && !needsNormal)
            continue; // the assignment does not use this component
        // Position wins when both masks name the unit.
        if (source < 0)
            source = needsPosition ? kShaderChannelVertex : kShaderChannelNormal;
        // Fixed-function attributes are numbered without gaps: inputs 1 and 5 alone become 0 and
        // 1. Generic ones keep their place: inputs 13 and 15 become 0 and 2.
        const int index = fixedFunction ? attributeCount : c - kFirstGenericInput;
        ++attributeCount;
        const ChannelInfo* info = source < kShaderChannelCount && key.channelInfo[source].IsValid()
                                      ? &key.channelInfo[source]
                                      : nullptr;
        if (!info) {
            // No data for this input: it reads the default colour stream.
            d.Attribute(index, MetalVertexFormat(0, 4), 0, kDefaultColorStream + 1);
            d.streamUsed[kDefaultColorStream] = true;
            entry.readsDefaultColor = true;
            continue;
        }
        // Stream n is bound at buffer index n + 1, because index 0 holds the constants.
        d.Attribute(index, MetalVertexFormat(info->format, info->dimension), info->offset,
                    info->stream + 1);
        if (info->stream < kMaxVertexStreams)
            d.streamUsed[info->stream] = true;
    }
    for (int stream = 0; stream < kMaxVertexStreams; ++stream) {
        // Each stream's stride takes one byte, lowest first: 0x100C means 12 for stream 0 and 16
        // for stream 1.
        const int stride = int(key.packedStrides >> (8 * stream) & 0xFFu);
        if (stride != 0 && d.streamUsed[stream])
            d.Layout(stream + 1, stride, 1, 1);
    }
    // Step function 0 with rate 0 is Metal's constant step: every vertex reads the same 16 bytes.
    if (entry.readsDefaultColor)
        d.Layout(kDefaultColorStream + 1, 16, 0, 0);
    entry.descriptor = device.newStateObject("VertexDescriptor", "", d.text);
    return entry;
}

} // namespace

// The results are MTLVertexFormat values: three floats give 30, four halves give 27. Format 2
// ignores the dimension.
int MetalVertexFormat(int format, int dimension) {
    switch (format) {
    case 0:
        return dimension >= 1 && dimension <= 4 ? 27 + dimension : 0; // Float .. Float4
    case 1:
        return dimension >= 2 && dimension <= 4 ? 23 + dimension : 0; // Half2 .. Half4
    case 2:
        return 9; // UChar4Normalized
    case 3:
        return dimension >= 2 && dimension <= 4 ? dimension - 1 : 0; // UChar2 .. UChar4
    default:
        return 0;
    }
}

const MetalVertexDescriptorEntry* MetalVertexDescriptorCache::MetalVertexDescriptorFor(
    MetalDevice& device, const ChannelAssigns& channels,
    const ChannelInfo info[kShaderChannelCount], uint32_t packedStrides, uint32_t positionMask,
    uint32_t normalMask) {
    MetalVertexDescriptorKey key;
    std::memset(static_cast<void*>(&key), 0, sizeof key);
    CopyChannels(key, channels);
    std::memcpy(key.channelInfo, info, sizeof key.channelInfo);
    key.packedStrides = packedStrides;
    key.positionMask = positionMask;
    key.normalMask = normalMask;
    auto it = m_Entries.find(key);
    // A failed build is stored too, so later requests with this key return null without asking the
    // device again.
    if (it == m_Entries.end())
        it = m_Entries.emplace(key, Build(device, key)).first;
    return it->second.descriptor ? &it->second : nullptr;
}

const MetalVertexDescriptorEntry* MetalVertexDescriptorCache::MetalDynamicVertexDescriptorFor(
    MetalDevice& device, const ChannelAssigns& channels, uint32_t channelMask,
    uint32_t positionMask, uint32_t normalMask) {
    ChannelInfo info[kShaderChannelCount] = {};
    // Runs as the next channel's offset and ends as the stride of stream 0; position alone gives
    // offset 0 and stride 12. The total must fit in one byte, since offsets and stride are stored
    // in eight bits.
    int offset = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel) {
        if (!(channelMask >> channel & 1u))
            continue;
        info[channel].stream = 0;
        info[channel].offset = uint8_t(offset);
        info[channel].format = uint8_t(GetDefaultChannelFormat(channel));
        info[channel].dimension = uint8_t(GetChannelDimension(channel));
        offset += GetChannelSize(channel);
    }
    return MetalVertexDescriptorFor(device, channels, info, uint32_t(offset) & 0xFFu, positionMask,
                                    normalMask);
}

const MetalVertexDescriptorEntry* MetalVertexDescriptorCache::MetalImmediateVertexDescriptorFor(
    MetalDevice& device, int texCoordCount, uint32_t sourceMask, uint32_t positionMask,
    uint32_t normalMask) {
    const ImmediateKey key{texCoordCount, sourceMask, positionMask, normalMask};
    if (auto it = m_Immediate.find(key); it != m_Immediate.end())
        return &it->second;
    DescriptorText d;
    int index = 0;
    if (sourceMask & (1u << kShaderChannelVertex))
        d.Attribute(index++, 30, 0, 1);
    if (sourceMask & (1u << kShaderChannelNormal))
        d.Attribute(index++, 30, 12, 1);
    if (sourceMask & (1u << kShaderChannelColor))
        d.Attribute(index++, 9, 24, 1);
    // Where a unit's coordinates come from: generated from the position or the normal, or its
    // own coordinates.
    auto texCoordOffset = [&](int unit) {
        if (positionMask >> unit & 1u)
            return 0;
        if (normalMask >> unit & 1u)
            return 12;
        // Position takes bytes 0 to 11, the normal 12 to 23 and the colour 24 to 27; four units of
        // 12 bytes then end at 76, the stride.
        return 28 + 12 * unit;
    };
    // Without a count, just units 0 and 1 are considered, and each needs a generated or a bound
    // source.
    if (texCoordCount < 1) {
        for (int unit = 0; unit < 2; ++unit) {
            const bool generated = (positionMask | normalMask) >> unit & 1u;
            if (generated || (sourceMask >> (kShaderChannelTexCoord0 + unit) & 1u))
                d.Attribute(index++, 30, texCoordOffset(unit), 1);
        }
    } else {
        for (int unit = 0; unit < texCoordCount && unit < 4; ++unit)
            d.Attribute(index++, 30, texCoordOffset(unit), 1);
    }
    MetalVertexDescriptorEntry entry;
    // The immediate vertex has no room for a tangent, so that attribute reads the constant default
    // stream.
    if (sourceMask & (1u << kShaderChannelTangent)) {
        d.Attribute(index++, 31, 0, kDefaultColorStream + 1);
        entry.readsDefaultColor = true;
    }
    d.Layout(1, 76, 1, 1);
    if (entry.readsDefaultColor)
        d.Layout(kDefaultColorStream + 1, 16, 0, 0);
    entry.descriptor = device.newStateObject("VertexDescriptor", "", d.text);
    return &m_Immediate.emplace(key, entry).first->second;
}
