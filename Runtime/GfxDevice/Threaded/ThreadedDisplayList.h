#pragma once
// A recorded stretch of device commands, replayed many times. Values that may change
// between recording and replay are patch points: at each call the list brings them up to
// date from the current shader properties, then its commands are replayed (by the worker
// when the client serializes, else at once on the calling thread).

#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/ShaderProperties.h"

#include <cstdint>
#include <vector>

class ThreadedStreamBuffer;
struct ClientStreamRecord;

class GfxDisplayList : public ThreadSharedObject {
public:
    virtual void Call() = 0;
};

struct DisplayListBuffer {
    std::vector<uint8_t> bytes;
    GfxPatchInfo patches;
};

class ThreadedDisplayList final : public GfxDisplayList {
public:
    ThreadedDisplayList(const void* data, uint32_t size, const ClientStreamRecord& record);
    ~ThreadedDisplayList() override;

    void Call() override;
    // Worker side of a serialized call: the patch values that follow the call command.
    void ApplyPatchValues(ThreadedStreamBuffer& stream);
    // Client side: the current value of every patch point.
    void WritePatchValues(ThreadedStreamBuffer& stream) const;
    static void ApplyPatchesInPlace(DisplayListBuffer& buffer);

    const std::vector<uint8_t>& GetCommands() const { return m_Commands.bytes; }
    const GfxPatchInfo& GetPatches() const { return m_Commands.patches; }
    int GetFogOffset() const { return m_FogOffset; }
    bool SetsShaders() const { return m_SetsShaders; }
    // Replay levels the list needs: 1, plus those of the lists it calls.
    int GetDepth() const { return m_Depth; }

private:
    DisplayListBuffer m_Commands;
    DisplayListBuffer m_FogState;
    bool m_SetsShaders = false;
    uint8_t m_StageFlags[6] = {};
    int m_FogOffset = -1;
    int m_Depth = 1;
    std::vector<ThreadedDisplayList*> m_HeldLists; // lists this one calls, one reference each
};
