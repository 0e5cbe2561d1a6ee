// The script classes of the engine's maths that hold native data (Gradient, AnimationCurve,
// RectOffset) and what connects them to the engine.
#pragma once

namespace ferrox {
class Image;
}

namespace OndraEngine {

// Registers Gradient, AnimationCurve and RectOffset (namespace "OndraEngine") into the engine's
// script image, after the value types (RegisterEngineValueTypes) and before any script runs.
// It also enters the AnimationCurve and RectOffset bodies into the internal-call table and
// registers the native operations of curves and gradients with the script-field serializer,
// so that script fields of these types are written and read (RectOffset's are built in).
void RegisterEngineMathsClasses(ferrox::Image& image);

} // namespace OndraEngine
