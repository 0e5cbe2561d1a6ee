#pragma once
// The procedural-texture kit: a linker that joins compiled graph assemblies into one linked
// binary with the outputs and fixed inputs asked for, and an engine that opens a linked
// binary, describes its inputs and renders its outputs. Reached through a service slot
// (docs/SEAMS.md); the procedural library installs its own small kit (BuiltinSubstanceKit).
// Every operation returns 0 on success and a non-zero status otherwise.
//
// Assembly bytes (little-endian): "SBAS", u32 output count, the output UIDs (u32 each),
// u32 input count, then per input its UID and its value kind (u32 each). UIDs are unique
// inside one assembly; pushing a second assembly renumbers the UIDs that are already taken
// and reports each renumbering to the context's callback (kind 0 outputs, 1 inputs).
// Linked binaries: "SBLK", u32 input count, per input UID and kind, u32 output count, per
// output UID, format code and mip setting (u32 each). Both layouts are this kit's own.

#include "seams/ServiceSlot.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct SubstanceLinkerContext;
struct SubstanceLinkerHandle;
struct SubstanceEngineContext;
struct SubstanceEngineHandle;

// Called during pushes for every renumbered UID: kind 0 an output, 1 an input.
using SubstanceUIDCollisionCallback = void (*)(unsigned kind, uint32_t oldUID, uint32_t newUID);

// The callback slot that receives SubstanceUIDCollisionCallback.
inline constexpr int kSubstanceCallbackUIDCollision = 4;
// Output selection modes: 1 selects one output, 2 with 0 clears the selection.
inline constexpr int kSubstanceSelectOne = 1;
inline constexpr int kSubstanceSelectClear = 2;

// One destination channel of an output: the source output, its channel, and the level range
// remapped onto the destination (used by mode 1 only).
struct SubstanceShuffleChannel {
    uint32_t sourceUID = 0;
    uint32_t sourceChannel = 0;
    float levelLow = 0.0f;
    float levelHigh = 0.0f;
};
struct SubstanceShuffle {
    SubstanceShuffleChannel channels[4];
    int32_t mode = 0;
};

struct SubstanceInputDescription {
    uint32_t uid = 0;
    uint32_t kind = 0;
};

class SubstanceKit {
public:
    virtual ~SubstanceKit() = default;

    // Linker.
    virtual int CreateLinkerContext(SubstanceLinkerContext** out, int apiVersion, int platform) = 0;
    virtual int SetLinkerCallback(SubstanceLinkerContext* context, int slot,
                                  SubstanceUIDCollisionCallback callback) = 0;
    virtual int CreateLinkerHandle(SubstanceLinkerHandle** out,
                                   SubstanceLinkerContext* context) = 0;
    virtual int PushAssemblyMemory(SubstanceLinkerHandle* handle, const void* data,
                                   std::size_t size) = 0;
    virtual int CreateOutputWithShuffle(SubstanceLinkerHandle* handle, uint32_t* outUID,
                                        int formatCode, int mipmaps, int flags,
                                        const SubstanceShuffle& shuffle) = 0;
    virtual int FixInput(SubstanceLinkerHandle* handle, uint32_t inputUID,
                         const int32_t values[4]) = 0;
    virtual int SelectOutputs(SubstanceLinkerHandle* handle, int mode, uint32_t uid) = 0;
    // The binary stays valid until the handle is released.
    virtual int Link(SubstanceLinkerHandle* handle, const uint8_t** binary, std::size_t* size) = 0;
    virtual int ReleaseLinkerHandle(SubstanceLinkerHandle* handle) = 0;
    virtual int ReleaseLinkerContext(SubstanceLinkerContext* context) = 0;

    // Engine. A size of 0 means "as long as the binary says" (the package keeps no size).
    virtual int CreateEngineContext(SubstanceEngineContext** out) = 0;
    virtual int ReleaseEngineContext(SubstanceEngineContext* context) = 0;
    virtual int OpenHandle(SubstanceEngineHandle** out, SubstanceEngineContext* context,
                           const void* binary, std::size_t size, void* reserved) = 0;
    virtual int GetInputDescription(SubstanceEngineHandle* handle, uint32_t index,
                                    SubstanceInputDescription* out) = 0;
    virtual int SetInputValue(SubstanceEngineHandle* handle, uint32_t index,
                              const float values[4]) = 0;
    // Renders one output as width x height RGBA bytes (red first), level 0 only.
    virtual int RenderOutput(SubstanceEngineHandle* handle, uint32_t outputUID, int width,
                             int height, std::vector<uint8_t>& rgba) = 0;
    virtual int ReleaseHandle(SubstanceEngineHandle* handle) = 0;
};

// No kit: every operation fails with status 1.
class NullSubstanceKit : public SubstanceKit {
public:
    int CreateLinkerContext(SubstanceLinkerContext**, int, int) override { return 1; }
    int SetLinkerCallback(SubstanceLinkerContext*, int, SubstanceUIDCollisionCallback) override {
        return 1;
    }
    int CreateLinkerHandle(SubstanceLinkerHandle**, SubstanceLinkerContext*) override { return 1; }
    int PushAssemblyMemory(SubstanceLinkerHandle*, const void*, std::size_t) override { return 1; }
    int CreateOutputWithShuffle(SubstanceLinkerHandle*, uint32_t*, int, int, int,
                                const SubstanceShuffle&) override {
        return 1;
    }
    int FixInput(SubstanceLinkerHandle*, uint32_t, const int32_t[4]) override { return 1; }
    int SelectOutputs(SubstanceLinkerHandle*, int, uint32_t) override { return 1; }
    int Link(SubstanceLinkerHandle*, const uint8_t**, std::size_t*) override { return 1; }
    int ReleaseLinkerHandle(SubstanceLinkerHandle*) override { return 1; }
    int ReleaseLinkerContext(SubstanceLinkerContext*) override { return 1; }
    int CreateEngineContext(SubstanceEngineContext**) override { return 1; }
    int ReleaseEngineContext(SubstanceEngineContext*) override { return 1; }
    int OpenHandle(SubstanceEngineHandle**, SubstanceEngineContext*, const void*, std::size_t,
                   void*) override {
        return 1;
    }
    int GetInputDescription(SubstanceEngineHandle*, uint32_t, SubstanceInputDescription*) override {
        return 1;
    }
    int SetInputValue(SubstanceEngineHandle*, uint32_t, const float[4]) override { return 1; }
    int RenderOutput(SubstanceEngineHandle*, uint32_t, int, int, std::vector<uint8_t>&) override {
        return 1;
    }
    int ReleaseHandle(SubstanceEngineHandle*) override { return 1; }
};
ServiceSlot<SubstanceKit>& SubstanceKitSlot();

// The library's own kit over the layouts above. Renders each output as a flat colour made
// from its UID and the current input values, so that changed inputs give changed pixels.
class BuiltinSubstanceKit : public SubstanceKit {
public:
    int CreateLinkerContext(SubstanceLinkerContext** out, int apiVersion, int platform) override;
    int SetLinkerCallback(SubstanceLinkerContext* context, int slot,
                          SubstanceUIDCollisionCallback callback) override;
    int CreateLinkerHandle(SubstanceLinkerHandle** out, SubstanceLinkerContext* context) override;
    int PushAssemblyMemory(SubstanceLinkerHandle* handle, const void* data,
                           std::size_t size) override;
    int CreateOutputWithShuffle(SubstanceLinkerHandle* handle, uint32_t* outUID, int formatCode,
                                int mipmaps, int flags, const SubstanceShuffle& shuffle) override;
    int FixInput(SubstanceLinkerHandle* handle, uint32_t inputUID,
                 const int32_t values[4]) override;
    int SelectOutputs(SubstanceLinkerHandle* handle, int mode, uint32_t uid) override;
    int Link(SubstanceLinkerHandle* handle, const uint8_t** binary, std::size_t* size) override;
    int ReleaseLinkerHandle(SubstanceLinkerHandle* handle) override;
    int ReleaseLinkerContext(SubstanceLinkerContext* context) override;
    int CreateEngineContext(SubstanceEngineContext** out) override;
    int ReleaseEngineContext(SubstanceEngineContext* context) override;
    int OpenHandle(SubstanceEngineHandle** out, SubstanceEngineContext* context, const void* binary,
                   std::size_t size, void* reserved) override;
    int GetInputDescription(SubstanceEngineHandle* handle, uint32_t index,
                            SubstanceInputDescription* out) override;
    int SetInputValue(SubstanceEngineHandle* handle, uint32_t index,
                      const float values[4]) override;
    int RenderOutput(SubstanceEngineHandle* handle, uint32_t outputUID, int width, int height,
                     std::vector<uint8_t>& rgba) override;
    int ReleaseHandle(SubstanceEngineHandle* handle) override;
};

// Builds assembly bytes in the layout above (packages and tests use it).
struct SubstanceAssemblyInput {
    uint32_t uid = 0;
    uint32_t kind = 0;
};
std::vector<uint8_t> BuildSubstanceAssembly(const std::vector<uint32_t>& outputUIDs,
                                            const std::vector<SubstanceAssemblyInput>& inputs);
