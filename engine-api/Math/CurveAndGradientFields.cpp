// Script fields of type AnimationCurve and Gradient.
#include "engine-api/Math/CurveAndGradientFields.h"

#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/AnimationCurve.h"
#include "Ferrox/ScriptFields/EngineStructFields.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Utilities/Gradient.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

namespace OndraEngine {

namespace {

// ----- AnimationCurve -----

// A wrap mode read from a file: one the curve does not know holds the end value.
std::int32_t CheckedWrapMode(std::int32_t mode, const char* name) {
    // PingPong is the lowest accepted value and Clamp the highest. Anything outside is logged and
    // replaced, not raised, so loading carries on with a usable curve.
    if (mode >= kCurveWrapPingPong && mode <= kCurveWrapClamp)
        return mode;
    LogMessage(FormatString("The file is corrupted: animation curve %s %d is not a wrap mode; "
                            "the curve holds its end value.",
                            name, mode),
               0, "", __LINE__, kLogModeError);
    return kCurveWrapClamp;
}

// Keys in time order, keys with a NaN time last (a strict weak order for any input).
bool SerializedKeyBefore(const ::Keyframe& a, const ::Keyframe& b) {
    // Follows the same rule as the sort in AnimationCurve_Init, so a curve read from a file and
    // one built by a script order their keys alike. The two functions need to change together.
    if (std::isnan(a.time))
        return false;
    if (std::isnan(b.time))
        return true;
    return a.time < b.time;
}

// The curve's own read, then what a script curve needs beyond it: wrap modes it knows and
// keys in time order.
void RepairReadCurve(::AnimationCurve& curve) {
    curve.m_PreInfinity = CheckedWrapMode(curve.m_PreInfinity, "m_PreInfinity");
    curve.m_PostInfinity = CheckedWrapMode(curve.m_PostInfinity, "m_PostInfinity");
    const ::Keyframe* first = curve.m_Curve.begin();
    const ::Keyframe* last = curve.m_Curve.end();
    // Curves already in order, including those with equal neighbouring times or no keys, skip the
    // copy and the reassignment.
    if (std::is_sorted(first, last, &SerializedKeyBefore))
        return;
    // Sorting works on a separate copy because begin() and end() point into the curve's own
    // storage, which Assign then refills.
    std::vector<::Keyframe> keys(first, last);
    std::stable_sort(keys.begin(), keys.end(), &SerializedKeyBefore);
    curve.Assign(keys.data(), keys.data() + keys.size());
}

void CurveConstruct(void* value) {
    // Builds the curve in memory the caller supplies, which must hold at least the size given in
    // the table below. CurveDestroy runs only the destructor and leaves that memory to its owner.
    new (value)::AnimationCurve();
}
void CurveDestroy(void* value) {
    static_cast<::AnimationCurve*>(value)->~AnimationCurve();
}
void CurveCopy(void* to, const void* from) {
    auto& target = *static_cast<::AnimationCurve*>(to);
    target = *static_cast<const ::AnimationCurve*>(from);
    // Cached evaluation state belongs to one set of keys, so it is dropped once the keys have been
    // replaced; otherwise the target could evaluate from stale data.
    target.InvalidateCache();
}
void CurveWrite(StreamedBinaryWrite& transfer, const void* value) {
    static_cast<const ::AnimationCurve*>(value)->TransferWrite(transfer);
}
void CurveRead(StreamedBinaryRead& transfer, void* value) {
    auto& curve = *static_cast<::AnimationCurve*>(value);
    // The repair has to follow the read, since it checks the wrap modes and keys just loaded.
    curve.TransferRead(transfer);
    RepairReadCurve(curve);
}
// The value argument is ignored: a default curve is enough to describe the layout, so no live
// field is needed.
void CurveTypeTree(TypeTreeBuilder& transfer, const void*) {
    ::AnimationCurve curve;
    curve.TransferTypeTree(transfer);
}

// The table is filled by position: name, size, construct, destroy, copy, write, read, type tree.
// Several entries have the same function type, so swapping construct and destroy, for instance,
// would still compile.
const EngineStructOps kAnimationCurveOps{"AnimationCurve", sizeof(::AnimationCurve),
                                         &CurveConstruct,  &CurveDestroy,
                                         &CurveCopy,       &CurveWrite,
                                         &CurveRead,       &CurveTypeTree,
                                         nullptr,          nullptr};

// ----- Gradient -----

void GradientConstruct(void* value) {
    new (value) GradientNEW();
}
void GradientDestroy(void* value) {
    static_cast<GradientNEW*>(value)->~GradientNEW();
}
void GradientCopy(void* to, const void* from) {
    *static_cast<GradientNEW*>(to) = *static_cast<const GradientNEW*>(from);
}
void GradientWrite(StreamedBinaryWrite& transfer, const void* value) {
    // The write runs on a local copy, so the const source stays unchanged whatever TransferWrite
    // does to the object it is called on.
    GradientNEW copy = *static_cast<const GradientNEW*>(value);
    copy.TransferWrite(transfer);
}
void GradientRead(StreamedBinaryRead& transfer, void* value) {
    // Unlike CurveRead, no repair step follows; the gradient is used as its own read leaves it.
    static_cast<GradientNEW*>(value)->TransferRead(transfer);
}
void GradientTypeTree(TypeTreeBuilder& transfer, const void*) {
    GradientNEW gradient;
    gradient.TransferTypeTree(transfer);
}

// The name comes from GradientNEW itself, where the curve's table uses a literal. The order of the
// entries is the same as in that table.
const EngineStructOps kGradientOps{GradientNEW::GetTypeString(),
                                   sizeof(GradientNEW),
                                   &GradientConstruct,
                                   &GradientDestroy,
                                   &GradientCopy,
                                   &GradientWrite,
                                   &GradientRead,
                                   &GradientTypeTree,
                                   nullptr,
                                   nullptr};

} // namespace

// Both accessors return a reference to a constant with static storage, so the result can be held
// for the life of the program and its address is the same on each call.
const EngineStructOps& AnimationCurveFieldOps() {
    return kAnimationCurveOps;
}

const EngineStructOps& GradientFieldOps() {
    return kGradientOps;
}

} // namespace OndraEngine
