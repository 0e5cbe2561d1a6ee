#pragma once
// Baked light probes: positions, nine RGB spherical-harmonics coefficients per probe, one
// hull ray per probe and the tetrahedral cells (inner tetrahedra and outer hull cells) that
// the interpolation walks. The data comes from scene files: its indices are checked against
// the counts before a walk reads them, and a set that fails the check lights nothing.

#include "Core/Math/Vector3.h"
#include "seams/ServiceSlot.h"

#include <cstdint>
#include <vector>

struct LightProbeTetrahedron {
    std::int32_t indices[4];   // probes; the fourth < 0 marks an outer cell (-1 cubic)
    std::int32_t neighbors[4]; // cell across the face opposite probe k
    float matrix[12];
};

struct LightProbeData {
    std::vector<Vector3f> positions;
    std::vector<float> coefficients; // 27 per probe
    std::vector<Vector3f> hullRays;
    std::vector<LightProbeTetrahedron> tetrahedra;

    // Every probe and neighbour index within the counts, 27 coefficients and a hull ray per
    // probe.
    bool IsValid() const;
};

namespace LightProbes {
// Interpolates the 27 coefficients at a position. `tetrahedron` is in/out (the cell that
// contained the position); `hullParameter` is written by every outer-cell step. A set that
// fails IsValid gives zeros and index -1.
void Interpolate(const LightProbeData& data, const Vector3f& position, float outCoefficients[27],
                 std::int32_t& tetrahedron, float outWeights[4], float& hullParameter);
// The four weights of a position in one cell (inner or outer).
void GetBarycentricCoordinates(const LightProbeData& data, const Vector3f& position, int cell,
                               float outWeights[4], float& hullParameter);
} // namespace LightProbes

// The scene's light probes (a service slot; null: no probes until the light-probe asset
// lands).
class LightProbeSource {
public:
    virtual ~LightProbeSource() = default;
    virtual const LightProbeData* GetLightProbes() { return nullptr; }
};
class NullLightProbeSource : public LightProbeSource {};
ServiceSlot<LightProbeSource>& LightProbeSourceSlot();
