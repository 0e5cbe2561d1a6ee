#pragma once
// Column-major 4 x 4 matrix helpers of the OpenGL ES 2.0 device.

namespace gles20 {

inline constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// out = a * b; out may not alias a or b.
inline void Multiply(const float* a, const float* b, float* out) {
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[column * 4 + k];
            out[column * 4 + row] = sum;
        }
}

inline void Transpose(const float* in, float* out) {
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            out[column * 4 + row] = in[row * 4 + column];
}

} // namespace gles20
