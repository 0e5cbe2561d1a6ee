// The native operations behind script fields of type AnimationCurve and Gradient: how the
// engine curve and gradient that the wrappers point to are copied, written, read and
// described in the type tree.
//
// AnimationCurve's serialized form: m_Curve (a vector of Keyframe: time, value, inSlope,
// outSlope), m_PreInfinity and m_PostInfinity (wrap modes 0 ping-pong, 1 repeat, 2 clamp).
// Gradient's is the engine gradient's own (Utilities/Gradient.h).
#pragma once

struct EngineStructOps;

namespace OndraEngine {

const EngineStructOps& AnimationCurveFieldOps();
const EngineStructOps& GradientFieldOps();

} // namespace OndraEngine
