#pragma once
// Sampling the curves of a muscle clip: streamed cubic segments read forward through a
// per-clip cache, dense frames interpolated, constants copied. Playing forward reads each
// streamed frame once; a jump back rereads from the start. Stored streams come from
// downloads: reading stops at the end of the data and keys naming no curve are skipped.
// A frame keying every curve in order (the usual writer's form) is not copied into the
// cache: its keys are evaluated where they lie, and written into the cache only when a
// later frame keys part of the curves.

#include <cstdint>

#include "Animation/Tendrix/ClipMuscleConstant.h"
#include "Animation/Tendrix/Memory.h"

namespace tendrix {

struct StreamedCurveKey {
    float m_Time = 0.0f; // start of the segment
    float m_A = 0.0f, m_B = 0.0f, m_C = 0.0f, m_D = 0.0f;
};

struct ClipMemory {
    StreamedCurveKey* m_Curves = nullptr;
    uint32_t m_StreamedCurveCount = 0;
    float m_Time = 0.0f;         // minus infinity when made
    uint32_t m_ReadPosition = 0; // byte offset of the first frame not yet read
    uint32_t m_ConstantCurveCount = 0;
    // Frames that key every cached curve in order, read but not yet written into m_Curves
    // (word offsets into m_DeferredData, kNoDeferredFrame for none): the cache's true
    // entries are m_Curves with the base frame, then the top frame, applied. The top frame's
    // key order is confirmed when m_DeferredTopChecked; a base frame always is.
    const uint32_t* m_DeferredData = nullptr;
    uint32_t m_DeferredBase = 0xffffffffu;
    uint32_t m_DeferredTop = 0xffffffffu;
    bool m_DeferredTopChecked = false;
    // Every frame keying every curve that starts before this word offset keys them in order
    // (found so in a read from the start of m_DeferredData); where the last seek stopped.
    uint32_t m_ConfirmedEnd = 0;
    uint32_t m_LeftPosition = 0;
};

constexpr uint32_t kNoDeferredFrame = 0xffffffffu;

struct ClipOutput {
    float* m_Values = nullptr; // one per curve, null without curves
    uint32_t m_Count = 0;
};

ClipMemory* CreateClipMemory(const animation::Clip& clip, uint32_t totalCurveCount,
                             memory::Allocator& allocator);
void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator);
ClipOutput* CreateClipOutput(uint32_t curveCount, memory::Allocator& allocator);
void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator);

// Every curve's value at time into output, in curve order (streamed, dense, constant).
void SampleClip(const animation::Clip& clip, float time, ClipMemory& memory, ClipOutput& output);
// One curve's value at time (0 for an index past the clip's curves).
float SampleClipCurve(const animation::Clip& clip, float time, ClipMemory& memory, uint32_t index);

} // namespace tendrix
