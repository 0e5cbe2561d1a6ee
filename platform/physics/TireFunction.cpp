// The tire curve of the kit's wheels.
#include "physics/PhysicsKit.h"

#include <cmath>

namespace physkit {

float EvaluateTire(const TireFunction& f, float slip) {
    if (!std::isfinite(slip) || slip == 0.0f)
        return 0.0f;
    const float s = std::fabs(slip);
    float value = f.asymptoteValue;
    if (s < f.extremumSlip && f.extremumSlip > 0.0f) {
        // Steepest at no slip, flat at the extremum.
        const float t = s / f.extremumSlip;
        value = f.extremumValue * t * (2.0f - t);
    } else if (s < f.asymptoteSlip && f.asymptoteSlip > f.extremumSlip) {
        const float t = (s - f.extremumSlip) / (f.asymptoteSlip - f.extremumSlip);
        const float ease = t * t * (3.0f - 2.0f * t);
        value = f.extremumValue + (f.asymptoteValue - f.extremumValue) * ease;
    }
    const float force = value * f.stiffnessFactor;
    return std::isfinite(force) ? std::copysign(force, slip) : 0.0f;
}

} // namespace physkit
