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

struct SerializedKeyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inSlope = 0.0f;
    float outSlope = 0.0f;

    static const char* GetTypeString() { return "Keyframe"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
        transfer.Transfer(inSlope, "inSlope");
        transfer.Transfer(outSlope, "outSlope");
    }
};

struct SerializedCurve {
    std::vector<SerializedKeyframe> m_Curve;
    std::int32_t m_PreInfinity = kCurveWrapClamp;
    std::int32_t m_PostInfinity = kCurveWrapClamp;

    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_Curve, "m_Curve");
        transfer.Transfer(m_PreInfinity, "m_PreInfinity");
        transfer.Transfer(m_PostInfinity, "m_PostInfinity");
    }
};

SerializedCurve ToSerialized(const ::AnimationCurve& curve) {
    SerializedCurve out;
    out.m_Curve.reserve(static_cast<std::size_t>(curve.GetKeyCount()));
    for (std::int32_t i = 0; i < curve.GetKeyCount(); ++i) {
        const ::Keyframe& key = curve.GetKey(i);
        out.m_Curve.push_back({key.time, key.value, key.inSlope, key.outSlope});
    }
    out.m_PreInfinity = curve.m_PreInfinity;
    out.m_PostInfinity = curve.m_PostInfinity;
    return out;
}

// A wrap mode read from a file: one the curve does not know holds the end value.
std::int32_t CheckedWrapMode(std::int32_t mode, const char* name) {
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
    if (std::isnan(a.time))
        return false;
    if (std::isnan(b.time))
        return true;
    return a.time < b.time;
}

void FromSerialized(const SerializedCurve& in, ::AnimationCurve& curve) {
    std::vector<::Keyframe> keys;
    keys.reserve(in.m_Curve.size());
    for (const SerializedKeyframe& key : in.m_Curve)
        keys.emplace_back(key.time, key.value, key.inSlope, key.outSlope);
    std::stable_sort(keys.begin(), keys.end(), &SerializedKeyBefore);
    curve.m_PreInfinity = CheckedWrapMode(in.m_PreInfinity, "m_PreInfinity");
    curve.m_PostInfinity = CheckedWrapMode(in.m_PostInfinity, "m_PostInfinity");
    curve.Assign(keys.data(), keys.data() + keys.size());
}

void CurveConstruct(void* value) {
    new (value)::AnimationCurve();
}
void CurveDestroy(void* value) {
    static_cast<::AnimationCurve*>(value)->~AnimationCurve();
}
void CurveCopy(void* to, const void* from) {
    auto& target = *static_cast<::AnimationCurve*>(to);
    target = *static_cast<const ::AnimationCurve*>(from);
    target.InvalidateCache();
}
void CurveWrite(StreamedBinaryWrite& transfer, const void* value) {
    SerializedCurve serialized = ToSerialized(*static_cast<const ::AnimationCurve*>(value));
    serialized.Transfer(transfer);
}
void CurveRead(StreamedBinaryRead& transfer, void* value) {
    SerializedCurve serialized;
    serialized.Transfer(transfer);
    FromSerialized(serialized, *static_cast<::AnimationCurve*>(value));
}
void CurveTypeTree(TypeTreeBuilder& transfer, const void*) {
    SerializedCurve serialized;
    serialized.Transfer(transfer);
}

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
    GradientNEW copy = *static_cast<const GradientNEW*>(value);
    copy.TransferWrite(transfer);
}
void GradientRead(StreamedBinaryRead& transfer, void* value) {
    static_cast<GradientNEW*>(value)->TransferRead(transfer);
}
void GradientTypeTree(TypeTreeBuilder& transfer, const void*) {
    GradientNEW gradient;
    gradient.TransferTypeTree(transfer);
}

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

const EngineStructOps& AnimationCurveFieldOps() {
    return kAnimationCurveOps;
}

const EngineStructOps& GradientFieldOps() {
    return kGradientOps;
}

} // namespace OndraEngine
