// OndraEngine.Matrix4x4.
#include "engine-api/Values/Matrix4x4.h"

#include "Core/Math/Quaternion.h"
#include "Core/Math/Vector3.h"
#include "Ferrox/Bindings/MathsBindings.h"
#include "engine-api/Values/ValueSupport.h"
#include "ferrox/corlib/System/Number.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/InternalCalls.h"

#include <array>
#include <string>

namespace OndraEngine {

using namespace ValueSupport;

namespace {

// The sixteen elements in storage order.
constexpr std::array<float Matrix4x4::*, 16> kMatrixElements = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30,
    &Matrix4x4::m01, &Matrix4x4::m11, &Matrix4x4::m21, &Matrix4x4::m31,
    &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33};

// Returns a pointer to member so that reading and writing share one range check, made before any
// element is touched.
float Matrix4x4::*MatrixElement(std::int32_t index) {
    if (index < 0 || index > 15)
        ferrox::Throw<System::IndexOutOfRangeException>("Invalid matrix index!");
    return kMatrixElements[static_cast<std::size_t>(index)];
}

// The sixteen elements row by row (m00, m01, m02, m03, m10, ...), for the text forms.
std::array<float, 16> RowMajor(const Matrix4x4& m) {
    std::array<float, 16> out{};
    // Swaps the two orders: out[1] is m01, which sits at storage index 4 (row 0 + column 1 * 4).
    for (std::size_t row = 0; row < 4; ++row)
        for (std::size_t column = 0; column < 4; ++column)
            out[row * 4 + column] = m.*kMatrixElements[row + column * 4];
    return out;
}

} // namespace

float Matrix4x4::get_Item(std::int32_t index) const {
    return this->*MatrixElement(index);
}

void Matrix4x4::set_Item(std::int32_t index, float value) {
    this->*MatrixElement(index) = value;
}

float Matrix4x4::get_Item(std::int32_t row, std::int32_t column) const {
    // Just the combined index is checked, not row and column apart: (4, 0) becomes 4 and reads
    // m01, while (0, 4) becomes 16 and throws.
    return get_Item(row + column * 4);
}

void Matrix4x4::set_Item(std::int32_t row, std::int32_t column, float value) {
    set_Item(row + column * 4, value);
}

Vector4 Matrix4x4::GetColumn(std::int32_t i) const {
    return {get_Item(i * 4), get_Item(i * 4 + 1), get_Item(i * 4 + 2), get_Item(i * 4 + 3)};
}

void Matrix4x4::SetColumn(std::int32_t i, Vector4 v) {
    // A column's four indices are all in range or all out of it, so a bad column such as 4 throws
    // on this first write and leaves the matrix unchanged.
    set_Item(i * 4, v.x);
    set_Item(i * 4 + 1, v.y);
    set_Item(i * 4 + 2, v.z);
    set_Item(i * 4 + 3, v.w);
}

Vector4 Matrix4x4::GetRow(std::int32_t i) const {
    // Elements of a row lie four apart in storage. Row 4 would use 4, 8, 12 and 16, and throws at
    // the last.
    return {get_Item(i), get_Item(i + 4), get_Item(i + 8), get_Item(i + 12)};
}

void Matrix4x4::SetRow(std::int32_t i, Vector4 v) {
    // SetRow(4, v) overwrites m01, m02 and m03 (indices 4, 8, 12) before index 16 throws; a
    // negative row of -1 throws here, with nothing written.
    set_Item(i, v.x);
    set_Item(i + 4, v.y);
    set_Item(i + 8, v.z);
    set_Item(i + 12, v.w);
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
    Matrix4x4 m = zero();
    m.m00 = v.x;
    m.m11 = v.y;
    m.m22 = v.z;
    // Keeps w at 1 for transformed points, so MultiplyPoint divides by 1 and the translation
    // column stays zero.
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::zero() {
    // The empty braces set every element to 0; a matrix declared without them would hold
    // indeterminate values.
    return Matrix4x4{};
}

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 m{};
    m.m00 = m.m11 = m.m22 = m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion q, Vector3 s) {
    // The parameters are by-value copies, so the addresses handed on refer to locals and the
    // caller's values are not exposed to the call.
    return INTERNAL_CALL_TRS(&pos, &q, &s);
}

void Matrix4x4::SetTRS(Vector3 pos, Quaternion q, Vector3 s) {
    *this = TRS(pos, q, s);
}

Matrix4x4 Matrix4x4::Inverse(Matrix4x4 m) {
    return INTERNAL_CALL_Inverse(&m);
}

Matrix4x4 Matrix4x4::inverse() const {
    return Inverse(*this);
}

bool Matrix4x4::Invert(Matrix4x4 inMatrix, Matrix4x4& dest) {
    // inMatrix is a copy, so a caller may pass the same matrix as source and dest.
    return INTERNAL_CALL_Invert(&inMatrix, &dest);
}

Matrix4x4 Matrix4x4::Transpose(Matrix4x4 m) {
    return INTERNAL_CALL_Transpose(&m);
}

Matrix4x4 Matrix4x4::transpose() const {
    return Transpose(*this);
}

bool Matrix4x4::isIdentity() const {
    // This binding takes the matrix by value and returns its answer directly, unlike the calls
    // below that use an input pointer and a result pointer.
    static constinit ferrox::InternalCall<decltype(Matrix4x4_get_isIdentity)> s_Call{
        "OndraEngine.Matrix4x4::get_isIdentity()"};
    return s_Call(BitCopy<ScriptMatrix4x4>(*this));
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
    // The adjacent literals join into one name listing six System.Single parameters; the result
    // pointer passed last in the call is not part of that name.
    static constinit ferrox::InternalCall<decltype(Matrix4x4_Ortho)> s_Call{
        "OndraEngine.Matrix4x4::Ortho(System.Single,System.Single,System.Single,System.Single,"
        "System.Single,System.Single)"};
    ScriptMatrix4x4 result;
    s_Call(left, right, bottom, top, zNear, zFar, &result);
    return BitCopy<Matrix4x4>(result);
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    static constinit ferrox::InternalCall<decltype(Matrix4x4_Perspective)> s_Call{
        "OndraEngine.Matrix4x4::Perspective(System.Single,System.Single,System.Single,"
        "System.Single)"};
    ScriptMatrix4x4 result;
    s_Call(fov, aspect, zNear, zFar, &result);
    return BitCopy<Matrix4x4>(result);
}

// The INTERNAL_CALL_ functions share one pattern: copy the arguments into the engine's types, let
// the engine write a local result, then copy that back into the script type. The pointers are
// dereferenced without a check and must not be null.
Matrix4x4 Matrix4x4::INTERNAL_CALL_Inverse(Matrix4x4* m) {
    static constinit ferrox::InternalCall<decltype(Matrix4x4_INTERNAL_CALL_Inverse)> s_Call{
        "OndraEngine.Matrix4x4::INTERNAL_CALL_Inverse(OndraEngine.Matrix4x4&)"};
    const auto in = BitCopy<ScriptMatrix4x4>(*m);
    ScriptMatrix4x4 result;
    s_Call(&in, &result);
    return BitCopy<Matrix4x4>(result);
}

Matrix4x4 Matrix4x4::INTERNAL_CALL_Transpose(Matrix4x4* m) {
    static constinit ferrox::InternalCall<decltype(Matrix4x4_INTERNAL_CALL_Transpose)> s_Call{
        "OndraEngine.Matrix4x4::INTERNAL_CALL_Transpose(OndraEngine.Matrix4x4&)"};
    const auto in = BitCopy<ScriptMatrix4x4>(*m);
    ScriptMatrix4x4 result;
    s_Call(&in, &result);
    return BitCopy<Matrix4x4>(result);
}

bool Matrix4x4::INTERNAL_CALL_Invert(Matrix4x4* inMatrix, Matrix4x4* dest) {
    static constinit ferrox::InternalCall<decltype(Matrix4x4_INTERNAL_CALL_Invert)> s_Call{
        "OndraEngine.Matrix4x4::INTERNAL_CALL_Invert(OndraEngine.Matrix4x4&,"
        "OndraEngine.Matrix4x4&)"};
    const auto in = BitCopy<ScriptMatrix4x4>(*inMatrix);
    ScriptMatrix4x4 result;
    // The flag is held while dest is filled, since dest is written in both outcomes. Writing it
    // after the call, from a local, also lets dest and inMatrix be the same object.
    const bool invertible = s_Call(&in, &result);
    *dest = BitCopy<Matrix4x4>(result);
    return invertible;
}

Matrix4x4 Matrix4x4::INTERNAL_CALL_TRS(Vector3* pos, Quaternion* q, Vector3* s) {
    static constinit ferrox::InternalCall<decltype(Matrix4x4_INTERNAL_CALL_TRS)> s_Call{
        "OndraEngine.Matrix4x4::INTERNAL_CALL_TRS(OndraEngine.Vector3&,OndraEngine.Quaternion&,"
        "OndraEngine.Vector3&)"};
    // Position, rotation and scale are converted one by one (p, r, k) and must be passed in this
    // order; p and k have the same type, so a swap would still compile.
    const auto p = BitCopy<Vector3f>(*pos);
    const auto r = BitCopy<Quaternionf>(*q);
    const auto k = BitCopy<Vector3f>(*s);
    ScriptMatrix4x4 result;
    s_Call(&p, &r, &k, &result);
    return BitCopy<Matrix4x4>(result);
}

bool Matrix4x4::Equals(const System::Object* other) const {
    const Matrix4x4* value = UnboxedOrNull<Matrix4x4>(other);
    // A null pointer from the unboxing means not equal; otherwise the typed overload decides.
    return value != nullptr && Equals(*value);
}

bool Matrix4x4::Equals(const Matrix4x4& other) const {
    // Goes through Vector4::Equals, while operator== below uses the Vector4 == with its threshold,
    // so the two can disagree on matrices that differ slightly.
    for (std::int32_t k = 0; k < 4; ++k)
        if (!GetColumn(k).Equals(other.GetColumn(k)))
            return false;
    return true;
}

std::int32_t Matrix4x4::GetHashCode() const {
    // The columns are shifted by different amounts before they are combined, so that exchanging
    // two columns tends to change the hash. The hash goes with Equals: matrices that match just
    // under == may hash differently.
    return GetColumn(0).GetHashCode() ^ ShiftLeft(GetColumn(1).GetHashCode(), 2) ^
           ShiftRight(GetColumn(2).GetHashCode(), 2) ^ ShiftRight(GetColumn(3).GetHashCode(), 1);
}

ferrox::StringRef Matrix4x4::ToString() const {
    const std::array<float, 16> e = RowMajor(*this);
    return FormatText("{0:F5}\t{1:F5}\t{2:F5}\t{3:F5}\n{4:F5}\t{5:F5}\t{6:F5}\t{7:F5}\n"
                      "{8:F5}\t{9:F5}\t{10:F5}\t{11:F5}\n{12:F5}\t{13:F5}\t{14:F5}\t{15:F5}\n",
                      {e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8], e[9], e[10], e[11],
                       e[12], e[13], e[14], e[15]});
}

ferrox::StringRef Matrix4x4::ToString(const System::String* format) const {
    const std::array<float, 16> e = RowMajor(*this);
    const std::string f = FormatOf(format);
    std::array<std::string, 16> t;
    // Each element becomes text here with the caller's format, which is why the placeholders below
    // carry none.
    for (std::size_t i = 0; i < 16; ++i)
        t[i] = ferrox::corlib::NumberToString(e[i], f);
    return FormatText("{0}\t{1}\t{2}\t{3}\n{4}\t{5}\t{6}\t{7}\n"
                      "{8}\t{9}\t{10}\t{11}\n{12}\t{13}\t{14}\t{15}\n",
                      {t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10], t[11],
                       t[12], t[13], t[14], t[15]});
}

bool operator==(const Matrix4x4& lhs, const Matrix4x4& rhs) {
    // Because of the threshold this relation is not transitive: a may equal b and b equal c while
    // a and c differ.
    for (std::int32_t k = 0; k < 4; ++k)
        if (!(lhs.GetColumn(k) == rhs.GetColumn(k)))
            return false;
    return true;
}

bool operator!=(const Matrix4x4& lhs, const Matrix4x4& rhs) {
    return !(lhs == rhs);
}

} // namespace OndraEngine
