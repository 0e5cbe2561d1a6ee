#pragma once

// Constants shared by the engine's maths.

// The one tolerance used by the approximate comparisons of the maths module.
inline constexpr float kMathEpsilon = 0.00001f;

inline constexpr float kPI = 3.14159265358979323846f;
inline constexpr double kPID = 3.14159265358979323846;
