// OndraEngine.Color.
#include "engine-api/Values/Color.h"

#include "engine-api/Values/Mathf.h"
#include "engine-api/Values/ValueSupport.h"

namespace OndraEngine {

using namespace ValueSupport;

Color Color::Lerp(Color a, Color b, float t) {
    // With t limited, the result stays between the two colours: red 0.2 to 0.6 at t = 0.25 gives
    // 0.3, and t = 1.5 acts like 1.
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

float Color::grayscale() const {
    // Bit patterns fix the exact single-precision weights. They add up to 1, so white stays at
    // about 1 while pure green gives 0.587; alpha plays no part.
    constexpr float kRed = std::bit_cast<float>(0x3E991687u);   // 0.299
    constexpr float kGreen = std::bit_cast<float>(0x3F1645A2u); // 0.587
    constexpr float kBlue = std::bit_cast<float>(0x3DE978D5u);  // 0.114
    return kRed * r + kGreen * g + kBlue * b;
}

Color Color::linear() const {
    return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g),
            Mathf::GammaToLinearSpace(b), a};
}

Color Color::gamma() const {
    // Runs the opposite way to linear(), so applying both returns roughly the starting colour.
    return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g),
            Mathf::LinearToGammaSpace(b), a};
}

Color Color::white() {
    return {1.0f, 1.0f, 1.0f, 1.0f};
}
Color Color::black() {
    return {0.0f, 0.0f, 0.0f, 1.0f};
}
Color Color::red() {
    return {1.0f, 0.0f, 0.0f, 1.0f};
}
Color Color::green() {
    return {0.0f, 1.0f, 0.0f, 1.0f};
}
Color Color::blue() {
    return {0.0f, 0.0f, 1.0f, 1.0f};
}
Color Color::yellow() {
    // Green is slightly below 1 and blue slightly above 0, so this is not equal to (1, 1, 0, 1).
    return {1.0f, std::bit_cast<float>(0x3F6BEBECu), std::bit_cast<float>(0x3C808081u), 1.0f};
}
Color Color::cyan() {
    return {0.0f, 1.0f, 1.0f, 1.0f};
}
Color Color::magenta() {
    return {1.0f, 0.0f, 1.0f, 1.0f};
}
Color Color::gray() {
    return {0.5f, 0.5f, 0.5f, 1.0f};
}
Color Color::grey() {
    return {0.5f, 0.5f, 0.5f, 1.0f};
}

bool Color::Equals(const System::Object* other) const {
    const Color* value = UnboxedOrNull<Color>(other);
    return value != nullptr && Equals(*value);
}

bool Color::Equals(const Color& o) const {
    // Tests each channel separately, without the summed threshold that != takes from Vector4.
    return FloatEquals(r, o.r) && FloatEquals(g, o.g) && FloatEquals(b, o.b) && FloatEquals(a, o.a);
}

std::int32_t Color::GetHashCode() const {
    // Hashes exactly as the Vector4 it converts to.
    return static_cast<Vector4>(*this).GetHashCode();
}

ferrox::StringRef Color::ToString() const {
    // (1, 0.5, 0, 1) prints as "RGBA(1.000, 0.500, 0.000, 1.000)".
    return FormatText("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", {r, g, b, a});
}

Color operator+(Color x, Color y) {
    // Alpha is added like the other channels, so red() + green() is (1, 1, 0, 2).
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
Color operator-(Color x, Color y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
Color operator*(Color x, float d) {
    // Alpha is scaled too: white() * 0.5 is half-transparent grey, not opaque grey.
    return {x.r * d, x.g * d, x.b * d, x.a * d};
}
bool operator!=(Color lhs, Color rhs) {
    return static_cast<Vector4>(lhs) != static_cast<Vector4>(rhs);
}

} // namespace OndraEngine
