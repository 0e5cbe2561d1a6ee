/*
 * Forwards a transform's values and hierarchy operations to native code through a table of
 * internal calls, and computes a few rotations itself. A method usually passes its receiver plus
 * pointers to local values, which the native side reads or fills before the method returns. The
 * rotation methods build on that layer: they read the current rotation, combine it by quaternion
 * arithmetic and write the result back through the setters. Enumeration keeps no list of children
 * but an index into the live hierarchy. The describe blocks at the end publish the methods to
 * scripts, in places under a name that differs from the C++ one.
 */
#include "engine-api/Objects/Transform.h"

#include "engine-api/Objects/NativeValues.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/String.h"

namespace OndraEngine {

namespace {
namespace TransformCalls {
using Self = System::Object*;
using ferrox::InternalCall;
using ferrox::ObjectRef;
// Declares a getter and setter pair for one property. Name_ is pasted into both the C++ identifier
// and the call string, so its lower-case spelling must stay as the script property has it:
// position gives s_Getposition and INTERNAL_get_position. Type_ appears in the string and Native_
// in the C++ signature, and the two must describe the same value. The setter takes its value by
// const pointer because the script signature passes it by reference.
#define ONDRA_TRANSFORM_VALUE(Type_, Native_, Name_)                                               \
    constinit InternalCall<void(Self, Native_*)> s_Get##Name_{                                     \
        "OndraEngine.Transform::INTERNAL_get_" #Name_ "(OndraEngine." #Type_ "&)"};                \
    constinit InternalCall<void(Self, const Native_*)> s_Set##Name_{                               \
        "OndraEngine.Transform::INTERNAL_set_" #Name_ "(OndraEngine." #Type_ "&)"};
ONDRA_TRANSFORM_VALUE(Vector3, Vector3f, position)
ONDRA_TRANSFORM_VALUE(Vector3, Vector3f, localPosition)
ONDRA_TRANSFORM_VALUE(Quaternion, Quaternionf, rotation)
ONDRA_TRANSFORM_VALUE(Quaternion, Quaternionf, localRotation)
ONDRA_TRANSFORM_VALUE(Vector3, Vector3f, localScale)
#undef ONDRA_TRANSFORM_VALUE
constinit InternalCall<void(Self, const Vector3f*)> s_SetlocalEulerAngles{
    "OndraEngine.Transform::INTERNAL_set_localEulerAngles(OndraEngine.Vector3&)"};
constinit InternalCall<void(Self, Vector3f*)> s_GetlossyScale{
    "OndraEngine.Transform::INTERNAL_get_lossyScale(OndraEngine.Vector3&)"};
// Matrices cross as a plain float pointer rather than a native matrix type; the wrappers below
// pass the address of the first element.
constinit InternalCall<void(Self, float*)> s_GetWorldToLocal{
    "OndraEngine.Transform::INTERNAL_get_worldToLocalMatrix(OndraEngine.Matrix4x4&)"};
constinit InternalCall<void(Self, float*)> s_GetLocalToWorld{
    "OndraEngine.Transform::INTERNAL_get_localToWorldMatrix(OndraEngine.Matrix4x4&)"};
constinit InternalCall<ObjectRef(Self)> s_GetParent{"OndraEngine.Transform::get_parentInternal()"};
constinit InternalCall<void(Self, Self)> s_SetParentInternal{
    "OndraEngine.Transform::set_parentInternal(OndraEngine.Transform)"};
// A System.Boolean argument travels as a 32-bit integer, so SetParent turns its bool into 1 or 0
// before the call.
constinit InternalCall<void(Self, Self, std::int32_t)> s_SetParent{
    "OndraEngine.Transform::SetParent(OndraEngine.Transform,System.Boolean)"};
constinit InternalCall<ObjectRef(Self)> s_Root{"OndraEngine.Transform::get_root()"};
constinit InternalCall<std::int32_t(Self)> s_ChildCount{"OndraEngine.Transform::get_childCount()"};
constinit InternalCall<ObjectRef(Self, std::int32_t)> s_GetChild{
    "OndraEngine.Transform::GetChild(System.Int32)"};
constinit InternalCall<void(Self)> s_SetAsFirstSibling{
    "OndraEngine.Transform::SetAsFirstSibling()"};
constinit InternalCall<ObjectRef(Self, Self)> s_Find{"OndraEngine.Transform::Find(System.String)"};
constinit InternalCall<bool(Self)> s_GetHasChanged{"OndraEngine.Transform::get_hasChanged()"};
constinit InternalCall<void(Self, std::int32_t)> s_SetHasChanged{
    "OndraEngine.Transform::set_hasChanged(System.Boolean)"};
// The INTERNAL_CALL_ strings list the transform as an explicit first parameter, while the accessor
// strings above leave it out. The C++ signatures start with Self in both cases.
constinit InternalCall<void(Self, const Vector3f*, float)> s_RotateAround{
    "OndraEngine.Transform::INTERNAL_CALL_RotateAroundInternal(OndraEngine.Transform,"
    "OndraEngine.Vector3&,System.Single)"};
constinit InternalCall<void(Self, const Vector3f*, const Vector3f*)> s_LookAt{
    "OndraEngine.Transform::INTERNAL_CALL_LookAt(OndraEngine.Transform,OndraEngine.Vector3&,"
    "OndraEngine.Vector3&)"};
// The string shows one vector parameter but the C++ signature has two: the converted vector is
// returned through the trailing pointer, which the script signature does not list.
#define ONDRA_TRANSFORM_CONVERSION(Name_)                                                          \
    constinit InternalCall<void(Self, const Vector3f*, Vector3f*)> s_##Name_{                      \
        "OndraEngine.Transform::INTERNAL_CALL_" #Name_                                             \
        "(OndraEngine.Transform,OndraEngine.Vector3&)"};
ONDRA_TRANSFORM_CONVERSION(TransformDirection)
ONDRA_TRANSFORM_CONVERSION(InverseTransformDirection)
ONDRA_TRANSFORM_CONVERSION(InverseTransformVector)
ONDRA_TRANSFORM_CONVERSION(TransformPoint)
ONDRA_TRANSFORM_CONVERSION(InverseTransformPoint)
#undef ONDRA_TRANSFORM_CONVERSION
// The rotation helpers of the quaternion wrapper's engine side.
constinit InternalCall<void(const Vector3f*, Quaternionf*)> s_FromEulerRad{
    "OndraEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad(OndraEngine.Vector3&)"};
// Takes no receiver; the first pointer is the input and the second receives the inverse.
constinit InternalCall<void(const Quaternionf*, Quaternionf*)> s_Inverse{
    "OndraEngine.Quaternion::INTERNAL_CALL_Inverse(OndraEngine.Quaternion&)"};
// Debug.LogWarning's own call: the debug class sits above this library.
constinit InternalCall<void(std::int32_t, Self, Self)> s_Log{
    "OndraEngine.Debug::Internal_Log(System.Int32,System.String,OndraEngine.Object)"};
// Severity passed as the first argument of s_Log.
constexpr std::int32_t kLogWarning = 1;
constexpr const char* kRectParentWarning =
    "Parent of RectTransform is being set with parent property. Consider using the SetParent "
    "method instead, with the worldPositionStays argument set to false. This will retain local "
    "orientation and scale rather than world orientation and scale, which can prevent common UI "
    "scaling issues.";

// Rectangle transforms are declared by the canvas classes, above this library: found by name.
bool IsRectTransform(const System::Object* object) {
    // Walks from the object's exact class up to the root, so classes derived from the rectangle
    // transform match too. Both name and namespace must agree, which keeps a script class called
    // RectTransform in another namespace from matching. The object must not be null.
    for (const ferrox::Class* cls = object->GetClass(); cls != nullptr; cls = cls->parent)
        if (cls->name == "RectTransform" && cls->namespaze == "OndraEngine")
            return true;
    return false;
}

// Pi / 180. Script angles arrive in degrees while the native rotation calls take radians, so 90
// becomes about 1.5708.
constexpr float kDegreesToRadians = 0.017453292f;

// The script quaternion product: r first, then l.
Quaternion Multiply(const Quaternion& l, const Quaternion& r) {
    // The product is not commutative, so swapping the operands changes the result. With a quarter
    // turn about y on the left and one about x on the right, a vector is turned about x before it
    // is turned about y.
    return {l.w * r.x + l.x * r.w + l.y * r.z - l.z * r.y,
            l.w * r.y + l.y * r.w + l.z * r.x - l.x * r.z,
            l.w * r.z + l.z * r.w + l.x * r.y - l.y * r.x,
            l.w * r.w - l.x * r.x - l.y * r.y - l.z * r.z};
}

// The rotation matrix of q applied to p (q not normalised).
Vector3 Rotate(const Quaternion& q, const Vector3& p) {
    // The doubled components are shared by the nine matrix terms below. For a quarter turn about
    // y, q is about (0, 0.7071, 0, 0.7071), so y2 is 1.4142 and both yy and wy come to 1. Applied
    // to (0, 0, 1), the third column gives (xz + wy, yz - wx, 1 - (xx + yy)) = (1, 0, 0): forward
    // turns to right.
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    // The formula keeps lengths only for a unit q. With all four components zero the products
    // vanish and p comes back unchanged.
    return {(1.0f - (yy + zz)) * p.x + (xy - wz) * p.y + (xz + wy) * p.z,
            (xy + wz) * p.x + (1.0f - (xx + zz)) * p.y + (yz - wx) * p.z,
            (xz - wy) * p.x + (yz + wx) * p.y + (1.0f - (xx + yy)) * p.z};
}
} // namespace TransformCalls
} // namespace

using namespace TransformCalls;

Vector3 Transform::get_position() {
    Vector3 value{};
    // Native() turns the address of the script value into the pointer type the call expects, so
    // the call writes straight into the local that is returned. The other value getters follow the
    // same pattern.
    s_Getposition(this, Native(&value));
    return value;
}
void Transform::set_position(Vector3 value) {
    s_Setposition(this, Native(&value));
}
Vector3 Transform::get_localPosition() {
    Vector3 value{};
    s_GetlocalPosition(this, Native(&value));
    return value;
}
void Transform::set_localPosition(Vector3 value) {
    s_SetlocalPosition(this, Native(&value));
}
void Transform::set_localEulerAngles(Vector3 value) {
    s_SetlocalEulerAngles(this, Native(&value));
}
Quaternion Transform::get_rotation() {
    Quaternion value{};
    s_Getrotation(this, Native(&value));
    return value;
}
void Transform::set_rotation(Quaternion value) {
    s_Setrotation(this, Native(&value));
}
Quaternion Transform::get_localRotation() {
    Quaternion value{};
    s_GetlocalRotation(this, Native(&value));
    return value;
}
void Transform::set_localRotation(Quaternion value) {
    s_SetlocalRotation(this, Native(&value));
}
Vector3 Transform::get_localScale() {
    Vector3 value{};
    s_GetlocalScale(this, Native(&value));
    return value;
}
void Transform::set_localScale(Vector3 value) {
    s_SetlocalScale(this, Native(&value));
}
Vector3 Transform::get_lossyScale() {
    Vector3 value{};
    s_GetlossyScale(this, Native(&value));
    return value;
}
Vector3 Transform::get_right() {
    // The qualification is required: inside a member function a plain Rotate would find
    // Transform::Rotate, which takes Euler angles and changes the transform, before the free
    // helper.
    return TransformCalls::Rotate(get_rotation(), {1.0f, 0.0f, 0.0f});
}
Vector3 Transform::get_forward() {
    return TransformCalls::Rotate(get_rotation(), {0.0f, 0.0f, 1.0f});
}
Matrix4x4 Transform::get_worldToLocalMatrix() {
    Matrix4x4 value{};
    // Passing the address of m00 relies on the matrix's floats lying contiguously in memory from
    // that element on.
    s_GetWorldToLocal(this, &value.m00);
    return value;
}
Matrix4x4 Transform::get_localToWorldMatrix() {
    Matrix4x4 value{};
    s_GetLocalToWorld(this, &value.m00);
    return value;
}

void Transform::set_parent(Transform* value) {
    // The warning does not stop the operation; the parent is changed afterwards in either case.
    // The temporary holding the new string lives until the end of the full expression, so the text
    // stays valid for the whole log call.
    if (IsRectTransform(this))
        s_Log(kLogWarning, ferrox::NewString(kRectParentWarning).Get(), this);
    s_SetParentInternal(this, value);
}
ferrox::Ref<Transform> Transform::get_parentInternal() {
    return As<Transform>(s_GetParent(this).Get());
}
void Transform::set_parentInternal(Transform* value) {
    // Same native call as set_parent but without the rectangle check, so it does not log the
    // warning.
    s_SetParentInternal(this, value);
}
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    s_SetParent(this, parent, worldPositionStays ? 1 : 0);
}
ferrox::Ref<Transform> Transform::get_root() {
    return As<Transform>(s_Root(this).Get());
}
std::int32_t Transform::get_childCount() {
    return s_ChildCount(this);
}
ferrox::Ref<Transform> Transform::GetChild(std::int32_t index) {
    return As<Transform>(s_GetChild(this, index).Get());
}
void Transform::SetAsFirstSibling() {
    s_SetAsFirstSibling(this);
}
ferrox::Ref<Transform> Transform::Find(System::String* name) {
    return As<Transform>(s_Find(this, name).Get());
}
bool Transform::get_hasChanged() {
    return s_GetHasChanged(this);
}
void Transform::set_hasChanged(bool value) {
    s_SetHasChanged(this, value ? 1 : 0);
}

void Transform::Rotate(Vector3 eulerAngles, Space relativeTo) {
    // The Euler call expects radians, so each component is scaled first; {0, 90, 0} becomes about
    // {0, 1.5708, 0}.
    const Vector3 radians{eulerAngles.x * kDegreesToRadians, eulerAngles.y * kDegreesToRadians,
                          eulerAngles.z * kDegreesToRadians};
    Quaternion e{};
    s_FromEulerRad(Native(&radians), Native(&e));
    if (relativeTo == Space::Self) {
        // With e on the right it acts before the existing local rotation, so the turn is about the
        // transform's own axes. This path neither reads nor writes the world rotation.
        set_localRotation(Multiply(get_localRotation(), e));
        return;
    }
    // Read once and used three times below, so the inverse and both products refer to the same
    // starting rotation.
    const Quaternion r = get_rotation();
    Quaternion inverse{};
    s_Inverse(Native(&r), Native(&inverse));
    // For a unit r, the product r * (inverse(r) * e * r) reduces to e * r: the current rotation
    // first, then the turn about the world axes. The inner product is that world turn expressed in
    // the transform's own frame.
    set_rotation(Multiply(r, Multiply(Multiply(inverse, e), r)));
}

void Transform::RotateAxis(Vector3 axis, float angle, Space relativeTo) {
    // RotateAroundInternal wants a world axis, so an axis given in the transform's own space is
    // converted first. A world axis passes through untouched.
    const Vector3 worldAxis = relativeTo == Space::Self ? TransformDirection(axis) : axis;
    // The angle changes from degrees to radians here, once; callers that go to
    // RotateAroundInternal directly must supply radians themselves.
    RotateAroundInternal(worldAxis, angle * kDegreesToRadians);
}

void Transform::RotateAroundInternal(Vector3 axis, float angle) {
    s_RotateAround(this, Native(&axis), angle);
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    s_LookAt(this, Native(&worldPosition), Native(&worldUp));
}

// Defines one conversion method per name, matching the calls declared by
// ONDRA_TRANSFORM_CONVERSION. Name_ has to appear in both lists, since the body refers to
// s_##Name_. The argument is a by-value copy, so its address stays valid during the call and the
// caller's vector is not touched.
#define ONDRA_TRANSFORM_CONVERSION_BODY(Name_)                                                     \
    Vector3 Transform::Name_(Vector3 value) {                                                      \
        Vector3 result{};                                                                          \
        s_##Name_(this, Native(&value), Native(&result));                                          \
        return result;                                                                             \
    }
ONDRA_TRANSFORM_CONVERSION_BODY(TransformDirection)
ONDRA_TRANSFORM_CONVERSION_BODY(InverseTransformDirection)
ONDRA_TRANSFORM_CONVERSION_BODY(InverseTransformVector)
ONDRA_TRANSFORM_CONVERSION_BODY(TransformPoint)
ONDRA_TRANSFORM_CONVERSION_BODY(InverseTransformPoint)
#undef ONDRA_TRANSFORM_CONVERSION_BODY

ferrox::ObjectRef Transform::GetEnumerator() {
    // Each call makes a new enumerator with its own index, so nested loops over the same transform
    // do not disturb one another.
    return ferrox::ObjectRef(Enumerator::Make(ferrox::Ref<Transform>(this)).Get());
}

ferrox::Ref<Transform::Enumerator> Transform::Enumerator::Make(ferrox::Ref<Transform> outer) {
    auto made = ferrox::New<Enumerator>();
    made->outer = std::move(outer);
    // The index starts one before the first child because MoveNext increments before it compares;
    // starting at 0 would skip child 0.
    made->currentIndex = -1;
    return made;
}

// Advances first and then tests against the current child count. With two children the index goes
// 0, 1, 2 and the results are true, true, false; with none the first call already returns false.
// The index moves even when the result is false, so Reset is needed before another pass.
bool Transform::Enumerator::MoveNext() {
    const std::int32_t count = outer->get_childCount();
    ++currentIndex;
    return currentIndex < count;
}

// Meaningful after MoveNext has returned true. Before the first step the index is -1, and it is
// handed to GetChild without a check.
ferrox::Ref<Transform> Transform::Enumerator::CurrentTransform() {
    return outer->GetChild(currentIndex);
}

// Untyped form demanded by the IEnumerator interface; C++ callers can use CurrentTransform and
// avoid a cast.
ferrox::ObjectRef Transform::Enumerator::get_Current() {
    return ferrox::ObjectRef(CurrentTransform().Get());
}

FERROX_DESCRIBE(Transform::Enumerator) {
    builder.AddInterface(ferrox::ClassOf<System::Collections::IEnumerator>());
    // The same field list that declares the members in the class records them here, so adding a
    // field to the macro updates both.
    ONDRA_TRANSFORM_ENUMERATOR_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, MoveNext);
    FERROX_METHOD(builder, get_Current);
    FERROX_METHOD(builder, Reset);
}

FERROX_DESCRIBE(Transform) {
    builder.AddInterface(ferrox::ClassOf<System::Collections::IEnumerable>());
    FERROX_METHOD(builder, get_position);
    FERROX_METHOD(builder, set_position);
    FERROX_METHOD(builder, get_localPosition);
    FERROX_METHOD(builder, set_localPosition);
    FERROX_METHOD(builder, set_localEulerAngles);
    FERROX_METHOD(builder, get_rotation);
    FERROX_METHOD(builder, set_rotation);
    FERROX_METHOD(builder, get_localRotation);
    FERROX_METHOD(builder, set_localRotation);
    FERROX_METHOD(builder, get_localScale);
    FERROX_METHOD(builder, set_localScale);
    FERROX_METHOD(builder, get_lossyScale);
    FERROX_METHOD(builder, get_right);
    FERROX_METHOD(builder, get_forward);
    FERROX_METHOD(builder, get_worldToLocalMatrix);
    FERROX_METHOD(builder, get_localToWorldMatrix);
    FERROX_METHOD(builder, get_parent);
    FERROX_METHOD(builder, set_parent);
    FERROX_METHOD(builder, get_parentInternal);
    FERROX_METHOD(builder, set_parentInternal);
    FERROX_METHOD(builder, SetParent);
    FERROX_METHOD(builder, get_root);
    FERROX_METHOD(builder, get_childCount);
    FERROX_METHOD(builder, GetChild);
    FERROX_METHOD(builder, SetAsFirstSibling);
    FERROX_METHOD(builder, Find);
    FERROX_METHOD(builder, FindChild);
    FERROX_METHOD(builder, get_hasChanged);
    FERROX_METHOD(builder, set_hasChanged);
    FERROX_METHOD(builder, Rotate);
    // Published as a second script overload of Rotate. In C++ it has its own name, so its address
    // can be taken without choosing between overloads.
    builder.Def<&Transform::RotateAxis>("Rotate");
    FERROX_METHOD(builder, RotateAroundInternal);
    FERROX_METHOD(builder, LookAt);
    FERROX_METHOD(builder, TransformDirection);
    FERROX_METHOD(builder, InverseTransformDirection);
    FERROX_METHOD(builder, InverseTransformVector);
    FERROX_METHOD(builder, TransformPoint);
    // The three-float overload of the script method TransformPoint, again under a distinct C++
    // name.
    builder.Def<&Transform::TransformPointXYZ>("TransformPoint");
    FERROX_METHOD(builder, InverseTransformPoint);
    FERROX_METHOD(builder, GetEnumerator);
}

} // namespace OndraEngine
