// The engine image of these tests: the value types, Gradient and AnimationCurve, stand-ins of
// the engine's object and behaviour classes (what the field serializer looks for) and a
// behaviour with fields of both types. The bindings' bodies are registered before the start.
#pragma once

#include "engine-api/Math/AnimationCurve.h"
#include "engine-api/Math/Gradient.h"
#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Exception.h"

#include <gtest/gtest.h>

#include <string>

namespace mathstest {

class EngineObject : public System::Object {
    FERROX_CLASS(EngineObject, System::Object)
public:
#define MATHSTEST_ENGINEOBJECT_FIELDS(F)                                                           \
    F(OndraEngine::ReferenceData, m_OndraRuntimeReferenceData, ferrox::kFieldPrivate)
    MATHSTEST_ENGINEOBJECT_FIELDS(FERROX_DECLARE_FIELD)
    EngineObject() = default;
};

class FerroxBehaviour : public EngineObject {
    FERROX_CLASS(FerroxBehaviour, EngineObject)
public:
    FerroxBehaviour() = default;
};

class Animated : public FerroxBehaviour {
    FERROX_CLASS(Animated, FerroxBehaviour)
public:
#define MATHSTEST_ANIMATED_FIELDS(F)                                                               \
    F(ferrox::Ref<OndraEngine::AnimationCurve>, m_Fade, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::Gradient>, m_Tint, ferrox::kFieldPublic)                            \
    F(ferrox::ArrayRef<ferrox::Ref<OndraEngine::AnimationCurve>>, m_Channels, ferrox::kFieldPublic)
    MATHSTEST_ANIMATED_FIELDS(FERROX_DECLARE_FIELD)
    Animated() = default;
};

// Starts the run time once per process.
void EnsureRuntime();

// The message of the script exception that `body` raises; "(none)" when it raises nothing.
template <class F> std::string RaisedMessage(F&& body) {
    try {
        body();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->name + ": " + ferrox::ExceptionMessage(e.Get());
    }
    return "(none)";
}

} // namespace mathstest
