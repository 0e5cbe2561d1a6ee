/*
 * Packs a mesh's vertex channels, indices and skin into bit-packed vectors and rebuilds a mesh
 * from them. Compress reads positions, UVs and directions as plain floats, whatever their stored
 * format, and the Pack methods size a zeroed buffer and fill it through a BitWriter. Decompress
 * goes the other way: it checks the counts, decodes the skin into a local vector and only then
 * changes the mesh. The streams carry no markers, so packing and unpacking must agree on bit
 * widths and order. Reading does no bounds checks, which is why IsConsistent has to pass first.
 */
#include "Meshes/CompressedMesh.h"

#include "Core/Log/LogMessage.h"
#include "Meshes/Mesh.h"
#include "Textures/HalfFloat.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Largest item count a stored vector may claim (a vector of 0-bit items carries no data, so
// the count alone must be bounded).
constexpr uint32_t kMaxPackedItems = 1u << 21;

// Rounds up to whole bytes: 3 items of 10 bits are 30 bits, and (30 + 7) / 8 gives 4. The 64-bit
// arguments keep the product of a 32-bit count and a bit size from wrapping.
uint64_t PackedByteCount(uint64_t bits, uint64_t items) {
    return (bits * items + 7) / 8;
}

// Appends values to a buffer that the caller has already sized and zeroed. Bits are only ORed in,
// so a buffer with old contents would corrupt the stream, and nothing grows it.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& data) : m_Data(data) {}
    // Bits of the value above the given width are dropped. Appending 5 in 3 bits and then 3 in 2
    // bits sets bits 0, 2, 3 and 4 of the first byte, which is then 29. A width of 0 writes
    // nothing and does not move the position.
    void Append(uint32_t value, int bits) {
        for (int b = 0; b < bits; ++b, ++m_Position)
            if ((value >> b) & 1u)
                m_Data[m_Position >> 3] |= uint8_t(1u << (m_Position & 7));
    }

private:
    std::vector<uint8_t>& m_Data;
    uint64_t m_Position = 0;
};

// Mirror of BitWriter. It holds a reference to the data, so the vector must outlive it, and it
// does not check for the end of the data.
class BitReader {
public:
    // The position is counted in bits, not bytes, so reading can begin in the middle of a byte.
    BitReader(const std::vector<uint8_t>& data, uint64_t position)
        : m_Data(data), m_Position(position) {}
    uint32_t Read(int bits) {
        uint32_t value = 0;
        for (int b = 0; b < bits; ++b, ++m_Position)
            if ((m_Data[m_Position >> 3] >> (m_Position & 7)) & 1u)
                value |= 1u << b;
        return value;
    }

private:
    const std::vector<uint8_t>& m_Data;
    uint64_t m_Position;
};

// 2^bits − 1 for 0-32 bits.
double MaxQuantum(int bits) {
    // The shift is done in 64 bits. The result is a double because 4294967295 has no exact float:
    // it would round up to 4294967296.
    return bits >= 32 ? 4294967295.0 : double((uint64_t{1} << bits) - 1);
}

// The position of the highest set bit plus one: 31 needs 5 bits and 32 needs 6. A maximum of 0
// needs none, so a vector of zeros stores its count and no data.
int BitsForMaximum(uint32_t maximum) {
    return maximum == 0 ? 0 : 32 - std::countl_zero(maximum);
}

// The floats of a channel, whatever its stored format, `dimension` per vertex (missing
// components 0).
std::vector<float> ReadChannelFloats(const VertexData& data, int channel, int dimension) {
    const uint32_t n = data.GetVertexCount();
    std::vector<float> out(size_t{n} * dimension, 0.0f);
    const ChannelInfo& info = data.GetChannel(channel);
    // An absent channel reads as zeros, still with the full size the caller expects.
    if (info.dimension == 0 || data.GetDataPtr() == nullptr)
        return out;
    const StreamInfo& stream = data.GetStream(info.stream);
    const uint8_t* p = data.GetDataPtr() + stream.offset + info.offset;
    // The smaller of the two dimensions bounds the copy: extra stored components are skipped, and
    // requested ones the channel lacks keep the 0 from the allocation.
    const int components = std::min<int>(dimension, info.dimension);
    for (uint32_t v = 0; v < n; ++v, p += stream.stride) {
        for (int k = 0; k < components; ++k) {
            float value = 0.0f;
            if (info.format == kChannelFormatFloat) {
                // Copied bytewise because the stream's offset and stride need not align the
                // address for a float.
                std::memcpy(&value, p + 4 * k, 4);
            } else if (info.format == kChannelFormatHalf) {
                uint16_t half;
                std::memcpy(&half, p + 2 * k, 2);
                value = HalfToFloat(half);
            } else if (info.format == kChannelFormatByte) {
                // A signed byte reaches -128, and -128 / 127 is slightly below -1, so the result
                // is clamped to keep the range symmetric.
                value = std::max(float(int8_t(p[k])) / 127.0f, -1.0f);
            }
            out[size_t{v} * dimension + k] = value;
        }
    }
    return out;
}

// Writes `dimension` floats per vertex into a channel in its own format; extra channel
// components become 0.
void WriteChannelFloats(VertexData& data, int channel, const float* values, int dimension) {
    const ChannelInfo& info = data.GetChannel(channel);
    if (info.dimension == 0 || data.GetDataPtr() == nullptr)
        return;
    const StreamInfo& stream = data.GetStream(info.stream);
    uint8_t* p = data.GetDataPtr() + stream.offset + info.offset;
    for (uint32_t v = 0; v < data.GetVertexCount(); ++v, p += stream.stride) {
        for (int k = 0; k < info.dimension; ++k) {
            // The loop runs over the channel's components, not the caller's, so a channel wider
            // than the source still gets every component written.
            const float value = k < dimension ? values[size_t{v} * dimension + k] : 0.0f;
            if (info.format == kChannelFormatFloat) {
                std::memcpy(p + 4 * k, &value, 4);
            } else if (info.format == kChannelFormatHalf) {
                const uint16_t half = FloatToHalf(value);
                std::memcpy(p + 2 * k, &half, 2);
            } else if (info.format == kChannelFormatByte) {
                // Clamping comes before scaling so that the cast to int8_t cannot overflow. 0.5
                // becomes 63.5, rounds to 64 and reads back as about 0.504.
                const float scaled = std::round(std::clamp(value, -1.0f, 1.0f) * 127.0f);
                p[k] = uint8_t(int8_t(scaled));
            }
        }
    }
}

} // namespace

// ---- Packed vectors ----

void PackedFloatVector::PackFloats(const void* source, int itemsPerChunk, int chunkStride,
                                   int chunkCount, int bitSize, bool widen) {
    const auto* bytes = static_cast<const uint8_t*>(source);
    float minimum = std::numeric_limits<float>::infinity();
    float maximum = -std::numeric_limits<float>::infinity();
    for (int c = 0; c < chunkCount; ++c)
        for (int i = 0; i < itemsPerChunk; ++i) {
            float v;
            std::memcpy(&v, bytes + size_t(c) * chunkStride + size_t(i) * 4, 4);
            // With the running bound as first argument, std::min and std::max keep it when v is
            // NaN, so a NaN does not spoil the range.
            minimum = std::min(minimum, v);
            maximum = std::max(maximum, v);
        }
    const int count = itemsPerChunk * chunkCount;
    // No items leave the running bounds as they started: the range -infinity, the start
    // +infinity, as the stream stores an empty vector.
    m_Range = maximum - minimum;
    m_Start = minimum;
    // Widening keeps the step size roughly constant as the range grows: 16 bits over a range of 4
    // become 18, and over a range of 0.25 they become 14. The logarithm needs a positive, finite
    // range.
    if (widen && m_Range > 0.0f && std::isfinite(m_Range))
        bitSize += int(std::ceil(std::log2(m_Range)));
    bitSize = std::clamp(bitSize, 0, 32);
    m_NumItems = uint32_t(count);
    m_BitSize = uint8_t(bitSize);
    // Zeroed and sized for all items before the BitWriter is created, as the writer requires.
    m_Data.assign(PackedByteCount(uint64_t(bitSize), uint64_t(count)), 0);
    BitWriter writer(m_Data);
    // Written as a negated comparison so that a NaN range counts as zero too. All quanta are then
    // 0, and the infinite or NaN scale below is never used.
    const bool zeroRange = !(m_Range > 0.0f) || !std::isfinite(m_Range);
    const float scale = 1.0f / m_Range;
    for (int c = 0; c < chunkCount; ++c)
        for (int i = 0; i < itemsPerChunk; ++i) {
            float v;
            std::memcpy(&v, bytes + size_t(c) * chunkStride + size_t(i) * 4, 4);
            uint32_t q = 0;
            if (!zeroRange) {
                // A value that is not a number packs as the start: clamping would keep it NaN,
                // and a NaN has no quantum.
                const float u = (v - m_Start) * scale;
                // The comparison is false for NaN, which sends it to 0. The quantum is then
                // truncated, not rounded: with 10 bits over 0 to 10, the value 2.5 gives 1023 *
                // 0.25 = 255.75 and is stored as 255.
                const float t = u > 0.0f ? std::min(u, 1.0f) : 0.0f;
                q = bitSize >= 32 ? uint32_t(std::min(MaxQuantum(32) * double(t), MaxQuantum(32)))
                                  : uint32_t(float(MaxQuantum(bitSize)) * t);
            }
            writer.Append(q, bitSize);
        }
}

// firstItem counts floats, not chunks, and the destination needs room for chunkCount chunks at the
// given stride. Bytes between the chunks are left alone.
void PackedFloatVector::UnpackFloats(void* destination, int itemsPerChunk, int chunkStride,
                                     int firstItem, int chunkCount) const {
    auto* out = static_cast<uint8_t*>(destination);
    if (chunkCount < 0)
        chunkCount = itemsPerChunk > 0 ? int(m_NumItems) / itemsPerChunk : 0;
    const int bits = std::min<int>(m_BitSize, 32);
    BitReader reader(m_Data, uint64_t(firstItem) * uint64_t(bits));
    // With no range or no bits every item equals the start. Testing this first also keeps the
    // division by a zero divisor out of the result.
    const bool zeroRange = m_Range == 0.0f || bits == 0;
    const float divisor = (1.0f / m_Range) * float(MaxQuantum(bits));
    for (int c = 0; c < chunkCount; ++c)
        for (int i = 0; i < itemsPerChunk; ++i) {
            const uint32_t q = reader.Read(bits);
            // Undoes the packing scale: over 0 to 10 with 10 bits the divisor is 102.3, so the
            // quantum 255 comes back as about 2.493.
            const float value = zeroRange ? m_Start : m_Start + float(q) / divisor;
            std::memcpy(out + size_t(c) * chunkStride + size_t(i) * 4, &value, 4);
        }
}

bool PackedFloatVector::IsConsistent() const {
    // The item limit matters most at bit size 0, where the required byte count is 0 and any
    // claimed count would otherwise pass.
    return m_BitSize <= 32 && m_NumItems <= kMaxPackedItems &&
           m_Data.size() >= PackedByteCount(m_BitSize, m_NumItems);
}

// Takes two passes, because the width depends on the largest value: a single large value widens
// every item.
void PackedIntVector::PackInts(const uint32_t* values, int count) {
    uint32_t maximum = 0;
    for (int i = 0; i < count; ++i)
        maximum = std::max(maximum, values[i]);
    const int bits = BitsForMaximum(maximum);
    m_NumItems = uint32_t(std::max(count, 0));
    m_BitSize = uint8_t(bits);
    m_Data.assign(PackedByteCount(uint64_t(bits), m_NumItems), 0);
    BitWriter writer(m_Data);
    for (int i = 0; i < count; ++i)
        writer.Append(values[i], bits);
}

void PackedIntVector::PackInts16(const uint16_t* values, int count) {
    std::vector<uint32_t> wide(values, values + std::max(count, 0));
    PackInts(wide.data(), count);
}

// The destination must have room for m_NumItems values, since the stored count alone drives the
// loop.
void PackedIntVector::UnpackInts(uint32_t* destination) const {
    const int bits = std::min<int>(m_BitSize, 32);
    BitReader reader(m_Data, 0);
    for (uint32_t i = 0; i < m_NumItems; ++i)
        destination[i] = reader.Read(bits);
}

void PackedIntVector::UnpackInts16(uint16_t* destination) const {
    const int bits = std::min<int>(m_BitSize, 32);
    BitReader reader(m_Data, 0);
    // Keeps the low 16 bits. Values written by PackInts16 never have more.
    for (uint32_t i = 0; i < m_NumItems; ++i)
        destination[i] = uint16_t(reader.Read(bits));
}

bool PackedIntVector::IsConsistent() const {
    return m_BitSize <= 32 && m_NumItems <= kMaxPackedItems &&
           m_Data.size() >= PackedByteCount(m_BitSize, m_NumItems);
}

void PackedQuatVector::PackQuaternions(const float* quaternions, int count) {
    m_NumItems = uint32_t(std::max(count, 0));
    // Each quaternion takes exactly 3 + 9 + 10 + 10 = 32 bits, so the stream stays aligned to four
    // bytes per item.
    m_Data.assign(size_t{m_NumItems} * 4, 0);
    BitWriter writer(m_Data);
    for (int q = 0; q < count; ++q) {
        const float* c = quaternions + 4 * q;
        // The component with the largest magnitude is left out, as the unit length gives it back.
        // The strict comparison keeps the lowest index on a tie.
        int winner = 0;
        for (int k = 1; k < 4; ++k)
            if (std::fabs(c[k]) > std::fabs(c[winner]))
                winner = k;
        // The low two bits hold the index and the third the sign, which the square root in the
        // reader cannot recover.
        writer.Append(uint32_t(winner + (c[winner] < 0.0f ? 4 : 0)), 3);
        for (int k = 0; k < 4; ++k) {
            if (k == winner)
                continue;
            // The component cyclically after the omitted one gets the 9-bit field.
            // UnpackQuaternions repeats this expression, and the two must stay the same.
            const int bits = k == (winner + 1) % 4 ? 9 : 10;
            writer.Append(
                uint32_t(float(MaxQuantum(bits)) * std::clamp((c[k] + 1.0f) * 0.5f, 0.0f, 1.0f)),
                bits);
        }
    }
}

void PackedQuatVector::UnpackQuaternions(float* destination) const {
    BitReader reader(m_Data, 0);
    for (uint32_t q = 0; q < m_NumItems; ++q) {
        const uint32_t flags = reader.Read(3);
        const int winner = int(flags & 3u);
        float* out = destination + 4 * q;
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k) {
            if (k == winner)
                continue;
            const int bits = k == (winner + 1) % 4 ? 9 : 10;
            // Maps the quantum back to -1 to 1. Truncation means 0 is not exact: in 9 bits it is
            // stored as 255, and 255 / 255.5 - 1 is about -0.002.
            const double value = double(reader.Read(bits)) / (MaxQuantum(bits) * 0.5) - 1.0;
            out[k] = float(value);
            sum += out[k] * out[k];
        }
        // The omitted component in single precision. Stored components may square-sum above
        // 1: the winner is then 0, never NaN.
        const float w = std::sqrt(std::max(0.0f, 1.0f - sum));
        out[winner] = (flags & 4u) != 0 ? -w : w;
    }
}

// ---- Compression ----

void CompressedMesh::Compress(Mesh& mesh, int level) {
    static const int kPositionBits[4] = {0, 20, 16, 10};
    static const int kUVBits[4] = {0, 16, 10, 8};
    static const int kNormalBits[4] = {0, 8, 8, 6};
    // An unlisted level selects entry 0 of each table.
    const int l = level >= 1 && level <= 3 ? level : 0;
    *this = CompressedMesh();
    const VertexData& data = mesh.GetVertexData();
    const int n = int(data.GetVertexCount());

    if (data.HasChannel(kShaderChannelVertex)) {
        const std::vector<float> positions = ReadChannelFloats(data, kShaderChannelVertex, 3);
        m_Vertices.PackFloats(positions.data(), 3, 12, n, kPositionBits[l], false);
    }
    const std::vector<uint8_t>& indexBuffer = mesh.GetIndexBuffer();
    std::vector<uint16_t> indices(indexBuffer.size() / 2);
    if (!indices.empty())
        std::memcpy(indices.data(), indexBuffer.data(), indices.size() * 2);
    // The index buffer is read as 16-bit values and packed in the width of the largest index,
    // without loss.
    m_Triangles.PackInts16(indices.data(), int(indices.size()));

    const bool hasUV0 = data.HasChannel(kShaderChannelTexCoord0);
    const bool hasUV1 = data.HasChannel(kShaderChannelTexCoord1);
    if (hasUV0) {
        std::vector<float> uv = ReadChannelFloats(data, kShaderChannelTexCoord0, 2);
        int chunks = n;
        if (hasUV1) {
            const std::vector<float> uv1 = ReadChannelFloats(data, kShaderChannelTexCoord1, 2);
            // The second UV set follows the whole first set, not interleaved with it. Both share
            // one range and bit size, and Decompress recognises the second set by the item count
            // being 4 per vertex.
            uv.insert(uv.end(), uv1.begin(), uv1.end());
            chunks = 2 * n;
        }
        m_UV.PackFloats(uv.data(), 2, 8, chunks, kUVBits[l], true);
    } else if (hasUV1) {
        ONDRA_ERROR("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no "
                    "UV0 channel. UVs will be dropped.");
    }

    // Keeps x and y of a direction and only the sign of z, relying on unit length to restore z.
    // Signs are stored vertex by vertex: z alone for normals, z then w for tangents.
    auto packDirections = [&](int channel, PackedFloatVector& xy, PackedIntVector& signs,
                              bool withW) {
        const std::vector<float> values = ReadChannelFloats(data, channel, 4);
        std::vector<float> pairs(size_t(n) * 2);
        std::vector<uint32_t> signBits;
        for (int v = 0; v < n; ++v) {
            pairs[size_t(v) * 2] = values[size_t(v) * 4];
            pairs[size_t(v) * 2 + 1] = values[size_t(v) * 4 + 1];
            signBits.push_back(values[size_t(v) * 4 + 2] > 0.0f ? 1u : 0u);
            if (withW)
                signBits.push_back(values[size_t(v) * 4 + 3] > 0.0f ? 1u : 0u);
        }
        xy.PackFloats(pairs.data(), 2, 8, n, kNormalBits[l], false);
        signs.PackInts(signBits.data(), int(signBits.size()));
    };
    if (data.HasChannel(kShaderChannelNormal))
        packDirections(kShaderChannelNormal, m_Normals, m_NormalSigns, false);
    if (data.HasChannel(kShaderChannelTangent))
        packDirections(kShaderChannelTangent, m_Tangents, m_TangentSigns, true);

    const ChannelInfo& colour = data.GetChannel(kShaderChannelColor);
    // Colours are packed as whole 32-bit words, so other channel formats are not taken here. The
    // bits survive unchanged.
    if (colour.dimension != 0 && colour.format == kChannelFormatColor && data.GetDataPtr()) {
        std::vector<uint32_t> colours(static_cast<size_t>(n));
        auto it = data.GetChannelIterator<uint32_t>(kShaderChannelColor);
        for (int v = 0; v < n; ++v, ++it)
            colours[size_t(v)] = *it;
        m_Colors.PackInts(colours.data(), n);
    }

    const std::vector<BoneInfluence>& skin = mesh.GetSkin();
    if (!skin.empty()) {
        std::vector<uint32_t> weights, bones;
        for (const BoneInfluence& in : skin) {
            // Index of the last non-zero weight. It stays 0 when all weights are 0, and that
            // vertex then ends up fully bound to its first bone.
            int last = 0;
            for (int k = 1; k < 4; ++k)
                if (in.weight[k] != 0.0f)
                    last = k;
            // Weights become integers that total 31 per vertex. No influence count is stored: the
            // reader takes weights until their sum reaches 31, so each vertex must get there or
            // use the fourth bone.
            uint32_t sum = 0;
            size_t lastStored = weights.size();
            for (int j = 0; j < 3 && j <= last && sum <= 30; ++j) {
                // NaN fails the test and counts as 0.
                const float weight = in.weight[j] >= 0.0f ? std::min(in.weight[j], 1.0f) : 0.0f;
                const uint32_t w = uint32_t(weight * 31.0f);
                lastStored = weights.size();
                weights.push_back(w);
                bones.push_back(uint32_t(in.boneIndex[j]));
                sum += w;
            }
            // A fourth influence stores only its bone, as its weight is what is left of 31. Four
            // weights of 0.25 are stored as 7, 7, 7 and the last is read as 10/31. With fewer
            // influences the truncation loss goes to the last stored weight: 0.5 and 0.5 give 15
            // and 15, then 15 and 16.
            if (last == 3 && sum <= 30)
                bones.push_back(uint32_t(in.boneIndex[3]));
            else if (last <= 2 && sum <= 30)
                weights[lastStored] += 31 - sum;
        }
        m_Weights.PackInts(weights.data(), int(weights.size()));
        m_BoneIndices.PackInts(bones.data(), int(bones.size()));
    }
}

// ---- Decompression ----

bool CompressedMesh::Decompress(Mesh& mesh) const {
    auto refuse = [&](const char* message) {
        ONDRA_ERROR_OBJECT(message, mesh.GetInstanceID());
        return false;
    };
    // Has to come before any unpacking, as it guarantees that the bit readers stay inside their
    // data.
    const bool consistent =
        m_Vertices.IsConsistent() && m_UV.IsConsistent() && m_BindPoses.IsConsistent() &&
        m_Normals.IsConsistent() && m_Tangents.IsConsistent() && m_Weights.IsConsistent() &&
        m_NormalSigns.IsConsistent() && m_TangentSigns.IsConsistent() &&
        m_BoneIndices.IsConsistent() && m_Triangles.IsConsistent() && m_Colors.IsConsistent();
    if (!consistent)
        return refuse("Compressed mesh data is shorter than its item counts");
    if (m_Vertices.m_NumItems % 3 != 0)
        return refuse("Compressed mesh positions are not whole vertices");
    const uint32_t n = m_Vertices.m_NumItems / 3;
    const uint32_t uvItems = m_UV.m_NumItems;
    // Two floats per vertex mean one UV set, four mean two sets.
    if (uvItems != 0 && uvItems != 2 * n && uvItems != 4 * n)
        return refuse("Compressed mesh channel counts do not match the vertex count");
    if ((m_Normals.m_NumItems != 0 &&
         (m_Normals.m_NumItems != 2 * n || m_NormalSigns.m_NumItems != n)) ||
        (m_Tangents.m_NumItems != 0 &&
         (m_Tangents.m_NumItems != 2 * n || m_TangentSigns.m_NumItems != 2 * n)) ||
        (m_Colors.m_NumItems != 0 && m_Colors.m_NumItems != n) || m_BindPoses.m_NumItems % 16 != 0)
        return refuse("Compressed mesh channel counts do not match the vertex count");

    // The skin: every vertex must find its weights and bone indices.
    std::vector<uint32_t> weights(m_Weights.m_NumItems), bones(m_BoneIndices.m_NumItems);
    // The skin is decoded into local vectors because it can still be refused here, and the mesh
    // must not have changed by then.
    m_Weights.UnpackInts(weights.data());
    m_BoneIndices.UnpackInts(bones.data());
    std::vector<BoneInfluence> skin;
    if (!weights.empty()) {
        skin.resize(n);
        size_t wi = 0, bi = 0;
        for (uint32_t v = 0; v < n; ++v) {
            BoneInfluence& out = skin[v];
            uint32_t sum = 0;
            int taken = 0;
            // Takes influences until the weights total 31, the end mark Compress leaves. A vertex
            // stored as 15 and 16 stops after two, and one stored as 31 after one.
            while (sum < 31) {
                if (taken == 3) {
                    if (bi >= bones.size())
                        return refuse("Compressed mesh bone weights do not match their indices");
                    // After three weights that fall short of 31, the rest belongs to a fourth bone
                    // that has an index but no stored weight.
                    out.weight[3] = float(31 - sum) / 31.0f;
                    out.boneIndex[3] = int32_t(bones[bi++]);
                    break;
                }
                if (wi >= weights.size() || bi >= bones.size() || weights[wi] > 31)
                    return refuse("Compressed mesh bone weights do not match their indices");
                out.weight[taken] = float(weights[wi]) / 31.0f;
                out.boneIndex[taken] = int32_t(bones[bi++]);
                sum += weights[wi++];
                ++taken;
            }
        }
    }

    // Checked: fill the mesh.
    std::vector<uint8_t>& indexBuffer = mesh.m_IndexBuffer;
    indexBuffer.assign(size_t{m_Triangles.m_NumItems} * 2, 0);
    if (!indexBuffer.empty())
        m_Triangles.UnpackInts16(reinterpret_cast<uint16_t*>(indexBuffer.data()));

    // The mask is built from the vectors that hold items, so channels absent from the packed data
    // are not allocated.
    uint32_t mask = 0;
    if (m_Vertices.m_NumItems != 0)
        mask |= kVertexChannelMaskPosition;
    if (m_Normals.m_NumItems != 0)
        mask |= kVertexChannelMaskNormal;
    if (m_Colors.m_NumItems != 0)
        mask |= kVertexChannelMaskColor;
    if (uvItems != 0)
        mask |= kVertexChannelMaskTexCoord0;
    if (uvItems != 0 && uvItems == 4 * n)
        mask |= kVertexChannelMaskTexCoord1;
    if (m_Tangents.m_NumItems != 0)
        mask |= kVertexChannelMaskTangent;
    mesh.m_Skin.clear();
    {
        // Swapping with an empty object hands the old vertex data to the temporary, which is
        // destroyed at the end of this block, before the new layout is made.
        VertexData empty;
        mesh.m_VertexData.Swap(empty);
    }
    mesh.ResizeVertices(n, mask, mesh.GetStreamsLayout(), mesh.GetChannelsLayout());
    VertexData& data = mesh.m_VertexData;

    // Scratch shared by all float channels, sized for the widest at four floats per vertex. Each
    // use overwrites it, so it must be written to its channel before the next unpack.
    std::vector<float> values(size_t{n} * 4);
    if (mask & kVertexChannelMaskPosition) {
        m_Vertices.UnpackFloats(values.data(), 3, 12, 0, int(n));
        WriteChannelFloats(data, kShaderChannelVertex, values.data(), 3);
    }
    if (uvItems != 0) {
        m_UV.UnpackFloats(values.data(), 2, 8, 0, int(n));
        WriteChannelFloats(data, kShaderChannelTexCoord0, values.data(), 2);
        if (uvItems == 4 * n) {
            // The first item is 2 * n because items are single floats and the first set holds two
            // per vertex.
            m_UV.UnpackFloats(values.data(), 2, 8, int(2 * n), int(n));
            WriteChannelFloats(data, kShaderChannelTexCoord1, values.data(), 2);
        }
    }
    // Without stored bind poses the mesh keeps those it has. Otherwise each matrix is 16
    // consecutive floats, and -1 unpacks them all.
    if (m_BindPoses.m_NumItems != 0) {
        mesh.m_BindPose.resize(m_BindPoses.m_NumItems / 16);
        m_BindPoses.UnpackFloats(mesh.m_BindPose.data(), 16, int(sizeof(Matrix4x4f)), 0, -1);
    }
    auto unpackDirections = [&](const PackedFloatVector& xy, const PackedIntVector& signs,
                                int channel, bool withW) {
        std::vector<float> pairs(size_t{n} * 2);
        xy.UnpackFloats(pairs.data(), 2, 8, 0, int(n));
        std::vector<uint32_t> signBits(signs.m_NumItems);
        signs.UnpackInts(signBits.data());
        const size_t perVertex = withW ? 2 : 1;
        for (uint32_t v = 0; v < n; ++v) {
            float x = pairs[size_t{v} * 2], y = pairs[size_t{v} * 2 + 1], z = 0.0f;
            // Unit length gives z: x = 0.6 and y = 0 leave 0.64, so z is 0.8 before its sign.
            const float zz = 1.0f - x * x - y * y;
            if (zz >= 0.0f) {
                z = std::sqrt(zz);
            } else {
                // Quantising can push x and y outside the unit circle. They are then scaled back
                // onto it with z at 0: 0.8 and 0.61 have length 1.006 and become about 0.795 and
                // 0.606. The length is above 1 here, so the division is defined.
                const float length = std::sqrt(x * x + y * y);
                x /= length;
                y /= length;
            }
            if (signBits[v * perVertex] == 0)
                z = -z;
            float* out = &values[size_t{v} * 4];
            out[0] = x;
            out[1] = y;
            out[2] = z;
            // Only the sign of w was stored, so a tangent gets exactly 1 or -1.
            out[3] = withW ? (signBits[v * perVertex + 1] != 0 ? 1.0f : -1.0f) : 0.0f;
        }
        WriteChannelFloats(data, channel, values.data(), 4);
    };
    if (m_Normals.m_NumItems != 0)
        unpackDirections(m_Normals, m_NormalSigns, kShaderChannelNormal, false);
    if (m_Tangents.m_NumItems != 0)
        unpackDirections(m_Tangents, m_TangentSigns, kShaderChannelTangent, true);
    if (m_Colors.m_NumItems != 0 && data.HasChannel(kShaderChannelColor)) {
        std::vector<uint32_t> colours(n);
        m_Colors.UnpackInts(colours.data());
        auto it = data.GetChannelIterator<uint32_t>(kShaderChannelColor);
        for (uint32_t v = 0; v < n; ++v, ++it)
            *it = colours[v];
    }
    // The skin goes in last, after the earlier clear. With no stored weights it is empty, and the
    // mesh ends up without a skin.
    mesh.m_Skin.swap(skin);
    return true;
}
