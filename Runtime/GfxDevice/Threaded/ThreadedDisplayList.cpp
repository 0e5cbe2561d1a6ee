// Threaded display lists: construction from a recording, patch values and the call.

#include "GfxDevice/Threaded/ThreadedDisplayList.h"

#include "Core/Log/LogMessage.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/Threaded/GfxCommands.h"
#include "GfxDevice/Threaded/GfxDeviceClient.h"
#include "GfxDevice/Threaded/GfxDeviceWorker.h"

#include <algorithm>
#include <cstring>

namespace {

// Row-major and column-major readings of this identity are the same, so it can stand in for a
// matrix value without regard to layout.
const float kListIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void CopyPatches(const DynamicArray<GfxPatch>& from, DynamicArray<GfxPatch>& to) {
    for (const GfxPatch& patch : from)
        to.PushBack(patch);
}

// Patches whose value lies inside [start, start + size), rebased to start.
void CopyPatchesInside(const DynamicArray<GfxPatch>& from, DynamicArray<GfxPatch>& to, size_t start,
                       size_t size) {
    // The end of the range is exclusive. With start 40 and size 32, a patch at 48 is kept and
    // becomes 8, while one at 72 is left out because 72 is not below 40 + 32.
    for (const GfxPatch& patch : from)
        if (patch.bufferOffset >= start && patch.bufferOffset < start + size) {
            GfxPatch rebased = patch;
            rebased.bufferOffset -= start;
            to.PushBack(rebased);
        }
}

const PropertySheet& GlobalSheet() {
    return PropertySheet::Global();
}

// A patch with a source pointer reads through it at the moment of the call, so the memory behind
// the pointer must still be alive then. Without one, the value is looked up by name in the global
// sheet. The vector, matrix and buffer variants choose in the same order.
void CurrentFloat(const GfxPatch& patch, float& out) {
    out = patch.source != nullptr ? *static_cast<const float*>(patch.source)
                                  : *GlobalSheet().FindFloat(patch.nameID);
}

void CurrentVector(const GfxPatch& patch, float out[4]) {
    const float* value = patch.source != nullptr ? static_cast<const float*>(patch.source)
                                                 : GlobalSheet().FindVector(patch.nameID);
    std::memcpy(out, value, 16);
}

void CurrentMatrix(const GfxPatch& patch, float out[16]) {
    if (patch.source != nullptr) {
        std::memcpy(out, patch.source, 64);
        return;
    }
    // A global array that is absent or holds fewer than 16 floats gives the identity instead, so
    // the copy never reads past a short array: a count of 12 yields the identity, a count of 20
    // yields the first 16 floats.
    int count = 0;
    const float* values = GlobalSheet().FindArray(patch.nameID, count);
    std::memcpy(out, values != nullptr && count >= 16 ? values : kListIdentity, 64);
}

uint32_t CurrentBuffer(const GfxPatch& patch) {
    return patch.source != nullptr ? *static_cast<const uint32_t*>(patch.source)
                                   : *GlobalSheet().FindBuffer(patch.nameID);
}

void CurrentTexture(const GfxTexturePatch& patch, TexEnvBinding& out) {
    // Zeroing first gives a patch without a texture environment a defined, all-zero binding; the
    // callers write it out in either case.
    std::memset(&out, 0, sizeof(out));
    if (patch.texEnv != nullptr)
        patch.texEnv->ResolveTexture(patch.nameID, out);
}

void CurrentTextureMatrix(const GfxTexturePatch& patch, float out[16]) {
    bool identity = true;
    if (patch.texEnv != nullptr)
        patch.texEnv->ResolveMatrix(patch.matrixNameID, &GlobalSheet(), out, identity);
    else
        std::memcpy(out, kListIdentity, 64);
}

// The binding's fields that a patch replaces: ID, name, mip bias, bits 0-7 of the flags.
void MergeBinding(uint8_t* record, const TexEnvBinding& binding) {
    // The record goes through a local copy because its place in the byte buffer need not be
    // aligned for TexEnvData. Fields not assigned here keep their recorded values.
    TexEnvData data;
    std::memcpy(&data, record, sizeof(data));
    data.textureID = binding.textureID;
    data.nameID = binding.nameID;
    data.mipBias = binding.mipBias;
    // The high byte stays as recorded and the low byte comes from the binding: recorded 0x1203
    // with binding flags 0x0045 gives 0x1245.
    data.flags = uint16_t((data.flags & 0xff00u) | (binding.flags & 0x00ffu));
    std::memcpy(record, &data, sizeof(data));
}

} // namespace

ThreadedDisplayList::ThreadedDisplayList(const void* data, uint32_t size,
                                         const ClientStreamRecord& record) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The list owns its own copy of the commands, since later calls write patch values straight
    // into these bytes.
    m_Commands.bytes.assign(bytes, bytes + size);
    CopyPatches(record.patches.floatPatches, m_Commands.patches.floatPatches);
    CopyPatches(record.patches.vectorPatches, m_Commands.patches.vectorPatches);
    CopyPatches(record.patches.matrixPatches, m_Commands.patches.matrixPatches);
    CopyPatches(record.patches.bufferPatches, m_Commands.patches.bufferPatches);
    for (const GfxTexturePatch& patch : record.patches.texturePatches)
        m_Commands.patches.texturePatches.PushBack(patch);
    m_SetsShaders = record.shadersSet != 0;
    // A list that calls no other list has depth 1; one whose deepest callee has depth 2 has depth
    // 3. Call() compares this with the nesting limit.
    m_Depth = 1 + record.nestedDepth;
    // The references were already taken when the calls were recorded, so none is added here. A
    // list called twice appears twice and holds two references.
    m_HeldLists = record.heldLists;
    std::memcpy(m_StageFlags, record.shaderActive, sizeof(m_StageFlags));
    const int fog = record.fogPayloadOffset;
    // The fog payload is cut out only if it fits entirely within the commands. It becomes a small
    // buffer of its own, so the client can patch and read it without touching the bytes in
    // m_Commands.
    if (fog >= 0 && size_t(fog) + sizeof(FogPayload) <= m_Commands.bytes.size()) {
        m_FogState.bytes.assign(m_Commands.bytes.begin() + fog,
                                m_Commands.bytes.begin() + fog + sizeof(FogPayload));
        const GfxPatchInfo& from = m_Commands.patches;
        GfxPatchInfo& to = m_FogState.patches;
        // Offsets are rebased to the payload, so the same patching code works on this buffer as on
        // the full command bytes. No texture patches are carried over.
        CopyPatchesInside(from.floatPatches, to.floatPatches, size_t(fog), sizeof(FogPayload));
        CopyPatchesInside(from.vectorPatches, to.vectorPatches, size_t(fog), sizeof(FogPayload));
        CopyPatchesInside(from.matrixPatches, to.matrixPatches, size_t(fog), sizeof(FogPayload));
        CopyPatchesInside(from.bufferPatches, to.bufferPatches, size_t(fog), sizeof(FogPayload));
        m_FogOffset = 0;
    } else {
        // An offset that doesn't fit becomes -1, which leaves the fog mirror alone at a call.
        // Negative offsets pass through unchanged, so -2 still reaches Call() as the request to
        // clear the mirror.
        m_FogOffset = fog >= 0 ? -1 : fog;
    }
}

ThreadedDisplayList::~ThreadedDisplayList() {
    // Gives back one reference per recorded nested call, matching the AddRef() in the recording
    // branch of Call().
    for (ThreadedDisplayList* held : m_HeldLists)
        held->Release();
}

// Resolves the values on the calling side and sends them without offsets or names.
// ApplyPatchValues() walks the same patch arrays to find where each one belongs, so the order
// (floats, vectors, matrices, textures, buffers) and the sizes must match in both methods.
void ThreadedDisplayList::WritePatchValues(ThreadedStreamBuffer& stream) const {
    const GfxPatchInfo& patches = m_Commands.patches;
    for (const GfxPatch& patch : patches.floatPatches) {
        float value;
        CurrentFloat(patch, value);
        StreamGroupWriter(stream, 4).Put(value);
    }
    for (const GfxPatch& patch : patches.vectorPatches) {
        float value[4];
        CurrentVector(patch, value);
        StreamGroupWriter(stream, 16).PutBytes(value, 16);
    }
    for (const GfxPatch& patch : patches.matrixPatches) {
        float value[16];
        CurrentMatrix(patch, value);
        StreamGroupWriter(stream, 64).PutBytes(value, 64);
    }
    for (const GfxTexturePatch& patch : patches.texturePatches) {
        // Bit 0 asks for the binding and bit 1 for the matrix. A patch with both sends 16 bytes
        // and then 64, and the reader tests the bits in the same order.
        if (patch.flags & 1u) {
            TexEnvBinding binding;
            CurrentTexture(patch, binding);
            StreamGroupWriter(stream, 16).PutBytes(&binding, 16);
        }
        if (patch.flags & 2u) {
            float matrix[16];
            CurrentTextureMatrix(patch, matrix);
            StreamGroupWriter(stream, 64).PutBytes(matrix, 64);
        }
    }
    for (const GfxPatch& patch : patches.bufferPatches)
        StreamGroupWriter(stream, 4).Put<uint32_t>(CurrentBuffer(patch));
}

// Reads what WritePatchValues() wrote and stores it in the command bytes. The command and the list
// pointer precede the values in the stream, so they must be consumed first.
void ThreadedDisplayList::ApplyPatchValues(ThreadedStreamBuffer& stream) {
    uint8_t* bytes = m_Commands.bytes.data();
    const GfxPatchInfo& patches = m_Commands.patches;
    for (const GfxPatch& patch : patches.floatPatches)
        std::memcpy(bytes + patch.bufferOffset, stream.ReserveRead(4, 4), 4);
    for (const GfxPatch& patch : patches.vectorPatches)
        std::memcpy(bytes + patch.bufferOffset, stream.ReserveRead(16, 4), 16);
    for (const GfxPatch& patch : patches.matrixPatches)
        std::memcpy(bytes + patch.bufferOffset, stream.ReserveRead(64, 4), 64);
    for (const GfxTexturePatch& patch : patches.texturePatches) {
        if (patch.flags & 1u) {
            TexEnvBinding binding;
            std::memcpy(&binding, stream.ReserveRead(16, 4), 16);
            MergeBinding(bytes + patch.bufferOffset, binding);
        }
        // The matrix lies 16 bytes after the start of the texture record, behind the binding data.
        if (patch.flags & 2u)
            std::memcpy(bytes + patch.bufferOffset + 16, stream.ReserveRead(64, 4), 64);
    }
    for (const GfxPatch& patch : patches.bufferPatches)
        std::memcpy(bytes + patch.bufferOffset, stream.ReserveRead(4, 4), 4);
}

// Resolves and stores in one step, for when no stream lies between the two. It serves both the
// full commands and the separate fog payload, whose patches have rebased offsets.
void ThreadedDisplayList::ApplyPatchesInPlace(DisplayListBuffer& buffer) {
    uint8_t* bytes = buffer.bytes.data();
    const GfxPatchInfo& patches = buffer.patches;
    for (const GfxPatch& patch : patches.floatPatches) {
        float value;
        CurrentFloat(patch, value);
        std::memcpy(bytes + patch.bufferOffset, &value, 4);
    }
    for (const GfxPatch& patch : patches.vectorPatches) {
        float value[4];
        CurrentVector(patch, value);
        std::memcpy(bytes + patch.bufferOffset, value, 16);
    }
    for (const GfxPatch& patch : patches.matrixPatches) {
        float value[16];
        CurrentMatrix(patch, value);
        std::memcpy(bytes + patch.bufferOffset, value, 64);
    }
    for (const GfxTexturePatch& patch : patches.texturePatches) {
        if (patch.flags & 1u) {
            TexEnvBinding binding;
            CurrentTexture(patch, binding);
            MergeBinding(bytes + patch.bufferOffset, binding);
        }
        if (patch.flags & 2u) {
            float matrix[16];
            CurrentTextureMatrix(patch, matrix);
            std::memcpy(bytes + patch.bufferOffset + 16, matrix, 64);
        }
    }
    for (const GfxPatch& patch : patches.bufferPatches) {
        const uint32_t value = CurrentBuffer(patch);
        std::memcpy(bytes + patch.bufferOffset, &value, 4);
    }
}

// Either writes the call with its current patch values to the stream, or patches the commands and
// plays them back directly. Both routes end by bringing the client's fog and stage mirrors in line
// with what the list sets.
void ThreadedDisplayList::Call() {
    GfxDevice& device = GetGfxDevice();
    if (device.GetRenderer() == kGfxRendererNone ||
        dynamic_cast<GfxDeviceClient*>(&device) == nullptr) {
        ONDRA_ERROR("GfxDevice: a display list is called while the device is not the client");
        return;
    }
    // The dynamic_cast above has already proved the type, so the static_cast is enough.
    auto& client = static_cast<GfxDeviceClient&>(device);
    if (client.IsSerializing()) {
        if (client.IsRecording()) {
            // A call recorded into another list: the outer list must stay within the
            // worker's replay levels.
            if (m_Depth + 1 > kMaxDisplayListDepth) {
                ONDRA_ERROR("GfxDevice: display lists nested too deeply; the call is not "
                            "recorded");
                // Marks the whole outer recording as unusable, because it would lack this call.
                // The return also skips the mirror updates.
                client.GetCurrentRecord().unusable = 1;
                return;
            }
            ClientStreamRecord& record = client.GetCurrentRecord();
            // Only the deepest callee counts: calling lists of depth 1 and then 3 leaves 3 here,
            // and the outer list gets depth 4.
            record.nestedDepth = std::max(record.nestedDepth, m_Depth);
            // The outer list holds this one for as long as it lives; each replay of the
            // outer list takes its own reference for the call.
            record.heldLists.push_back(this);
            AddRef();
        } else {
            // The stream carries a bare pointer, so this reference keeps the list alive until the
            // worker has finished with it.
            AddRef(); // dropped by the worker at the list's end
        }
        ThreadedStreamBuffer& stream = client.GetCurrentStream();
        WriteStreamI32(stream, DeviceCmd_CallDisplayList);
        WriteStreamPtr(stream, this);
        WritePatchValues(stream);
    } else {
        // The values must be in place before playback, which runs from these bytes. Without a
        // worker, nothing is played but the mirrors below are still updated.
        ApplyPatchesInPlace(m_Commands);
        if (client.GetWorker() != nullptr)
            client.GetWorker()->PlaybackDisplayList(*this);
    }
    // The fog payload needs its own patching on both routes, and before SetFogMirror() is handed
    // its bytes; otherwise the mirror would be given values from recording or from an earlier
    // call.
    if (!m_FogState.bytes.empty())
        ApplyPatchesInPlace(m_FogState);
    if (m_FogOffset == -2)
        client.ClearFogMirror();
    else if (m_FogOffset >= 0)
        client.SetFogMirror(m_FogState.bytes.data() + m_FogOffset);
    // A list that sets no shaders leaves the client's stage flags as they were.
    if (m_SetsShaders)
        client.SetStageMirror(m_StageFlags);
}
