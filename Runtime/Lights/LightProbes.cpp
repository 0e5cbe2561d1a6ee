/*
 * Blends baked light probes for a position. Interpolate walks from cell to cell until no weight is
 * negative, then mixes the coefficients of that cell's probes. GetBarycentricCoordinates supplies
 * the weights, both for inner cells with four probes and for hull cells with three, which open
 * outwards along rays. The two root solvers serve the hull cells, and IsValid checks the data
 * before the walk indexes into it.
 */
#include "Lights/LightProbes.h"

#include <cmath>
#include <cstring>

ONDRA_DEFINE_SERVICE_SLOT(LightProbeSourceSlot, LightProbeSource, NullLightProbeSource)

bool LightProbeData::IsValid() const {
    const std::size_t probes = positions.size();
    if (coefficients.size() != probes * 27 || hullRays.size() != probes)
        return false;
    const auto inRange = [](std::int32_t v, std::size_t count) {
        return v >= 0 && std::size_t(v) < count;
    };
    for (const LightProbeTetrahedron& t : tetrahedra) {
        for (int k = 0; k < 3; ++k)
            if (!inRange(t.indices[k], probes))
                return false;
        // A negative fourth index marks a hull cell and is allowed. All four neighbours still have
        // to exist, since the walk may follow any of them.
        if (t.indices[3] >= 0 && !inRange(t.indices[3], probes))
            return false;
        for (int k = 0; k < 4; ++k)
            if (!inRange(t.neighbors[k], tetrahedra.size()))
                return false;
        for (float m : t.matrix)
            if (!std::isfinite(m))
                return false;
    }
    return true;
}

namespace {

double CubeRoot(double v) {
    return v < 0.0 ? -std::cbrt(-v) : std::cbrt(v);
}

// Largest real root of t^3 + a t^2 + b t + c = 0.
float SolveCubic(double a, double b, double c) {
    // Shifting t by q removes the squared term and leaves u^3 + 3pu + 2r = 0. A negative d means
    // three real roots, found through a cosine. For roots 1, 2 and 3 (a = -6, b = 11, c = -6) q is
    // -2, d is -1/27 and the result is 3.
    const double q = a / 3.0;
    const double p = b / 3.0 - q * q;
    const double r = q * q * q - q * b / 2.0 + c / 2.0;
    const double d = p * p * p + r * r;
    if (d >= 0.0) {
        const double s = std::sqrt(d);
        const double w = s - r > 0.0 ? CubeRoot(s - r) : -CubeRoot(r - s);
        if (w == 0.0)
            return float(-q);
        return float(w - p / w - q);
    }
    const double m = std::sqrt(-p * p * p);
    // Rounding can push the ratio just past 1, where acos would return NaN.
    const double theta = std::acos(std::fmax(-1.0, std::fmin(1.0, -r / m)));
    const double w = std::cbrt(m);
    return float((w - p / w) * std::cos(theta / 3.0) - q);
}

float SolveQuadratic(float a, float b, float c) {
    // With a near zero the equation is linear, and the formula below would divide by almost
    // nothing. Without a real root the result is 0. For 1, -3, 2 it is 2, the larger root.
    if (std::fabs(a) < 0.00001f)
        return std::fabs(b) <= 0.00001f ? 0.0f : -c / b;
    const float d = b * b - 4.0f * a * c;
    if (d < 0.0f)
        return 0.0f;
    return (std::sqrt(d) - b) * (0.5f / a);
}

// Twice the signed area of the 2D triangle p, q, r; the corners (0,0), (1,0), (0,1) give 1.
float Delta(float p1, float p2, float q1, float q2, float r1, float r2) {
    return (p1 - q1) * (q2 - r2) - (q1 - r1) * (p2 - q2);
}

} // namespace

namespace LightProbes {

void GetBarycentricCoordinates(const LightProbeData& data, const Vector3f& x, int cell, float w[4],
                               float& hullParameter) {
    const LightProbeTetrahedron& t = data.tetrahedra[std::size_t(cell)];
    const float* m = t.matrix;
    // An inner cell leaves hullParameter untouched, so callers have to initialise it.
    if (t.indices[3] >= 0) {
        const Vector3f d = x - data.positions[std::size_t(t.indices[3])];
        for (int i = 0; i < 3; ++i)
            w[i] = d.x * m[i] + d.y * m[3 + i] + d.z * m[6 + i];
        w[3] = 1.0f - w[0] - w[1] - w[2];
        return;
    }
    const Vector3f& a = data.positions[std::size_t(t.indices[0])];
    const Vector3f& b = data.positions[std::size_t(t.indices[1])];
    const Vector3f& c = data.positions[std::size_t(t.indices[2])];
    const float s = Dot(Cross(c - a, b - a), x - a);
    hullParameter = s;
    // The position lies on the inner side of the hull face. The -1 in slot 3 makes the walk leave
    // through neighbour 3.
    if (s < 0.0f) {
        w[0] = w[1] = w[2] = 0.0f;
        w[3] = -1.0f;
        return;
    }
    float k[3];
    for (int j = 0; j < 3; ++j)
        k[j] = m[9 + j] + x.x * m[j] + x.y * m[3 + j] + x.z * m[6 + j];
    const float tParam =
        t.indices[3] == -1 ? SolveCubic(k[0], k[1], k[2]) : SolveQuadratic(k[0], k[1], k[2]);
    hullParameter = tParam;
    // Moves the face along its rays until its plane contains x, so the weights can be read from
    // areas in that triangle.
    const Vector3f a2 = a + data.hullRays[std::size_t(t.indices[0])] * tParam;
    const Vector3f b2 = b + data.hullRays[std::size_t(t.indices[1])] * tParam;
    const Vector3f c2 = c + data.hullRays[std::size_t(t.indices[2])] * tParam;
    const Vector3f n = Cross(b2 - a2, c2 - a2);
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    int u, v;
    float norm;
    // Dropping the axis where the normal is largest keeps the projected triangle from collapsing.
    // The y case is negated because the order x, z reverses the orientation.
    if (ax >= ay && ax >= az) {
        u = 1;
        v = 2;
        norm = n.x;
    } else if (ay >= ax && ay >= az) {
        u = 0;
        v = 2;
        norm = -n.y;
    } else {
        u = 0;
        v = 1;
        norm = n.z;
    }
    const float P[2] = {x[u], x[v]};
    const float B[2] = {b2[u], b2[v]};
    const float C[2] = {c2[u], c2[v]};
    const float A[2] = {a2[u], a2[v]};
    w[0] = Delta(P[0], P[1], B[0], B[1], C[0], C[1]) / norm;
    w[1] = Delta(P[0], P[1], C[0], C[1], A[0], A[1]) / norm;
    w[2] = 1.0f - w[0] - w[1];
    w[3] = 0.0f;
}

void Interpolate(const LightProbeData& data, const Vector3f& position, float out[27],
                 std::int32_t& tetrahedron, float weights[4], float& hullParameter) {
    std::memset(out, 0, 27 * sizeof(float));
    const int count = int(data.tetrahedra.size());
    if (count == 0 || !data.IsValid()) {
        tetrahedron = -1;
        for (int i = 0; i < 4; ++i)
            weights[i] = 0.0f;
        return;
    }
    // An unknown or outdated start cell falls back to cell 0.
    int current = tetrahedron >= 0 && tetrahedron < count ? tetrahedron : 0;
    int previous = -1;
    for (int step = 0; step < count; ++step) {
        GetBarycentricCoordinates(data, position, current, weights, hullParameter);
        int smallest = 0;
        for (int k = 1; k < 4; ++k)
            if (weights[k] <= weights[smallest])
                smallest = k;
        if (weights[smallest] >= 0.0f)
            break;
        const int next = data.tetrahedra[std::size_t(current)].neighbors[smallest];
        // Two neighbouring cells can each point to the other when rounding leaves a weight
        // slightly negative; this ends the back and forth.
        if (next == previous)
            break;
        previous = current;
        current = next;
    }
    tetrahedron = current;
    const LightProbeTetrahedron& t = data.tetrahedra[std::size_t(current)];
    // The fourth index of a hull cell is negative and must not be used to look up coefficients.
    const int probes = t.indices[3] >= 0 ? 4 : 3;
    for (int k = 0; k < probes; ++k) {
        const float* c = &data.coefficients[std::size_t(t.indices[k]) * 27];
        for (int i = 0; i < 27; ++i)
            out[i] += weights[k] * c[i];
    }
}

} // namespace LightProbes
