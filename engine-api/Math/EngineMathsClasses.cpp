// Registration of the engine's maths classes that hold native data.
#include "engine-api/Math/EngineMathsClasses.h"

#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptFields/EngineStructFields.h"
#include "engine-api/Math/AnimationCurve.h"
#include "engine-api/Math/AnimationCurveBindings.h"
#include "engine-api/Math/CurveAndGradientFields.h"
#include "engine-api/Math/Gradient.h"
#include "engine-api/Math/RectOffset.h"
#include "engine-api/Math/RectOffsetBindings.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"

namespace OndraEngine {

void RegisterEngineMathsClasses(ferrox::Image& image) {
    ferrox::RegisterClass<Gradient>(image, "OndraEngine");
    ferrox::RegisterClass<AnimationCurve>(image, "OndraEngine");
    ferrox::RegisterClass<RectOffset>(image, "OndraEngine");
    // The curve's and the offsets' bodies live beside their wrappers (the gradient's are the
    // bindings library's). A later entry of the same name replaces an earlier one, so
    // registering again is harmless.
    for (const auto& table : {AnimationCurveBindingCalls(), RectOffsetBindingCalls()})
        for (const InternalCallEntry& entry : table)
            ferrox::AddInternalCall(entry.name, entry.function);
    RegisterEngineStructOps(ScriptFieldKind::AnimationCurve, &AnimationCurveFieldOps());
    RegisterEngineStructOps(ScriptFieldKind::Gradient, &GradientFieldOps());
}

} // namespace OndraEngine
