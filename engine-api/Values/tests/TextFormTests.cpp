// The text forms of the value types, byte for byte, in the invariant culture; run once more
// under a locale whose decimal separator is a comma.
#include "ValueTestEnvironment.h"

#include "ferrox/runtime/String.h"

#include <clocale>
#include <string>

namespace valuetest {
namespace {

using namespace OndraEngine;

void CheckTextForms() {
    const ferrox::StringRef f3 = ferrox::NewString("F3");
    const struct {
        std::string actual;
        const char* expected;
    } cases[] = {
        {Text(Vector2(1, 2.26f).ToString()), "(1.0, 2.3)"},
        {Text(Vector3(1, 2.26f, 3).ToString()), "(1.0, 2.3, 3.0)"},
        {Text(Vector3(-0.25f, 1000, 0).ToString()), "(-0.3, 1000.0, 0.0)"},
        {Text(Vector3(1.5f, 2, -0.25f).ToString(nullptr)), "(1.5, 2, -0.25)"},
        {Text(Vector3(1, 2.26f, 3).ToString(f3.Get())), "(1.000, 2.260, 3.000)"},
        {Text(Vector4(1, 2, 3, 4.44f).ToString()), "(1.0, 2.0, 3.0, 4.4)"},
        {Text(Quaternion::identity().ToString()), "(0.0, 0.0, 0.0, 1.0)"},
        {Text(Color::gray().ToString()), "RGBA(0.500, 0.500, 0.500, 1.000)"},
        {Text(Color32(1, 2, 3, 4).ToString()), "RGBA(1, 2, 3, 4)"},
        {Text(Color32(255, 0, 128, 255).ToString()), "RGBA(255, 0, 128, 255)"},
        {Text(Rect(1, 2, 3.5f, 4.25f).ToString()), "(x:1.00, y:2.00, width:3.50, height:4.25)"},
        {Text(Ray({1, 2, 3}, {0, 0, 5}).ToString()),
         "Origin: (1.0, 2.0, 3.0), Dir: (0.0, 0.0, 1.0)"},
        {Text(Bounds({0, 1, 0}, {2, 2, 2}).ToString()),
         "Center: (0.0, 1.0, 0.0), Extents: (1.0, 1.0, 1.0)"},
        {Text(Bounds({0, 1, 0}, {2, 2, 2}).ToString(f3.Get())),
         "Center: (0.000, 1.000, 0.000), Extents: (1.000, 1.000, 1.000)"},
        {Text(Matrix4x4::identity().ToString()),
         "1.00000\t0.00000\t0.00000\t0.00000\n0.00000\t1.00000\t0.00000\t0.00000\n"
         "0.00000\t0.00000\t1.00000\t0.00000\n0.00000\t0.00000\t0.00000\t1.00000\n"},
        {Text(Matrix4x4::TRS({5, 6, 7}, Quaternion::identity(), {1, 1, 1}).ToString(nullptr)),
         "1\t0\t0\t5\n0\t1\t0\t6\n0\t0\t1\t7\n0\t0\t0\t1\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(TextForms, InvariantCulture) {
    CheckTextForms();
}

TEST(TextForms, CommaDecimalLocaleDoesNotLeak) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (generate it with locale-gen)";
    CheckTextForms();
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace
} // namespace valuetest
