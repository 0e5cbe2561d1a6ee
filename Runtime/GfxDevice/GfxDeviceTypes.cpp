/*
 * Keeps the mapping from vertex source channels to shader inputs, and converts channel names and
 * index counts. Binding and unbinding update the per-input table, the bit masks and the flag for
 * default wiring together, and equality compares all of them.
 */
#include "GfxDevice/GfxDeviceTypes.h"

#include <algorithm>
#include <cstring>

namespace {

// Default shader input of each source channel.
constexpr int kDefaultInputForChannel[kShaderChannelCount] = {1, 3, 2, 5, 6, 7};

// The range check guards the table, since Bind accepts sources up to 31. Source 1, for example, is
// default only on input 3.
bool IsDefaultPair(int source, int input) {
    return source >= 0 && source < kShaderChannelCount && kDefaultInputForChannel[source] == input;
}

const char* const kVertexChannelNames[kShaderChannelCount] = {"VERTEX",   "NORMAL",    "COLOR",
                                                              "TEXCOORD", "TEXCOORD1", "TANGENT"};

} // namespace

ChannelAssigns::ChannelAssigns() {
    // Filling each byte with -1 makes every entry read as -1, the mark of an unbound input.
    std::memset(channels, -1, sizeof(channels));
}

// Out-of-range arguments are ignored, which also keeps the shifts within 32 bits. Input 0 records
// just the source and clears directlyWired, as no default pair uses it.
void ChannelAssigns::Bind(int sourceChannel, int shaderInput) {
    if (shaderInput < 0 || shaderInput >= kInputCount || sourceChannel < 0 || sourceChannel >= 32)
        return;
    if (shaderInput != 0) {
        channels[shaderInput] = int8_t(sourceChannel);
        targetMap |= 1u << shaderInput;
    }
    sourceMap |= 1u << sourceChannel;
    if (directlyWired)
        directlyWired = IsDefaultPair(sourceChannel, shaderInput);
}

void ChannelAssigns::Unbind(int shaderInput) {
    if (shaderInput < 0 || shaderInput >= kInputCount)
        return;
    targetMap &= ~(1u << shaderInput);
    channels[shaderInput] = -1;
    // Needs a full rescan: removing the last non-default pair can make the flag true again.
    RecalculateIsDirectlyWired();
}

void ChannelAssigns::RecalculateIsDirectlyWired() {
    directlyWired = true;
    for (int input = 0; input < kInputCount; ++input)
        if (channels[input] != -1 && !IsDefaultPair(channels[input], input))
            directlyWired = false;
}

bool ChannelAssigns::operator==(const ChannelAssigns& other) const {
    return targetMap == other.targetMap && sourceMap == other.sourceMap &&
           std::memcmp(channels, other.channels, sizeof(channels)) == 0 &&
           directlyWired == other.directlyWired;
}

int GetVertexChannelFromName(const char* name) {
    if (name == nullptr)
        return kShaderChannelNone;
    for (int i = 0; i < kShaderChannelCount; ++i)
        if (std::strcmp(kVertexChannelNames[i], name) == 0)
            return i;
    return kShaderChannelNone;
}

int GetPrimitiveCount(int count, int topology) {
    // A strip too short for one primitive draws none: the counters never go down.
    if (count <= 0)
        return 0;
    switch (topology) {
    case kPrimitiveTriangles:
        return count / 3;
    case kPrimitiveTriangleStrip:
        return std::max(count - 2, 0);
    case kPrimitiveQuads:
        // Dividing first drops an incomplete quad: 10 indices give 2 quads, hence 4 triangles.
        return count / 4 * 2;
    case kPrimitiveLines:
        return count / 2;
    case kPrimitiveLineStrip:
        return std::max(count - 1, 0);
    case kPrimitivePoints:
        return count;
    default:
        return 0;
    }
}
