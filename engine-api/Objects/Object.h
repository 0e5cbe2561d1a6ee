// OndraEngine.Object: the script-side handle of an engine object. Its one field links it to the
// native object; every operation is an internal call bound by name on first use.
#pragma once

#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace System {
class Type;
}

namespace OndraEngine {

enum class HideFlags : std::int32_t {
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSave = 4,
    NotEditable = 8,
    HideAndDontSave = 13,
};
FERROX_ENUM(HideFlags);

#define ONDRA_OBJECT_FIELDS(F)                                                                     \
    F(::OndraEngine::ReferenceData, m_OndraRuntimeReferenceData, ::ferrox::kFieldPrivate)

class Object : public System::Object {
    FERROX_CLASS(Object, System::Object)
public:
    ONDRA_OBJECT_FIELDS(FERROX_DECLARE_FIELD)

    Object() = default;

    ferrox::StringRef get_name();
    void set_name(System::String* value);
    void set_hideFlags(HideFlags value);
    std::int32_t GetInstanceID() const noexcept { return m_OndraRuntimeReferenceData.instanceID; }
    std::int32_t GetHashCode() const noexcept { return m_OndraRuntimeReferenceData.instanceID; }
    // This handle against `o` taken as an engine object (null when it is not one).
    bool Equals(System::Object* o);
    ferrox::StringRef ToString();

    static bool CompareBaseObjects(Object* lhs, Object* rhs);
    static bool op_Equality(Object* x, Object* y) { return CompareBaseObjects(x, y); }
    static bool op_Inequality(Object* x, Object* y) { return !CompareBaseObjects(x, y); }
    // True exactly when the handle stands for a live engine object.
    static bool op_Implicit(Object* exists) { return !CompareBaseObjects(exists, nullptr); }

    static ferrox::Ref<Object> Instantiate(Object* original);
    static void Destroy(Object* obj, float t = 0.0f);
    static void DestroyObject(Object* obj, float t = 0.0f);
    static void DestroyImmediate(Object* obj, bool allowDestroyingAssets = false);
    static void DontDestroyOnLoad(Object* target);
    static ferrox::ArrayRef<ferrox::Ref<Object>> FindObjectsOfType(System::Type* type);
    static ferrox::Ref<Object> FindObjectOfType(System::Type* type);
    template <class T> static ferrox::ArrayRef<ferrox::Ref<T>> FindObjectsOfType();
};

// The engine's test against null for C++ callers: false for null, unbound and destroyed handles.
template <class T> bool IsAlive(const ferrox::Ref<T>& handle) {
    return Object::op_Implicit(handle.Get());
}

// A handle as T, or null when it is not a T (the "as" conversion).
template <class T> ferrox::Ref<T> As(System::Object* obj) {
    return obj != nullptr && ferrox::IsInstanceOf(obj, ferrox::ClassOf<T>())
               ? ferrox::Ref<T>(static_cast<T*>(obj))
               : nullptr;
}

// A handle cast to T: null stays null, another class raises System.InvalidCastException.
template <class T> ferrox::Ref<T> CastTo(System::Object* obj) {
    if (obj != nullptr && !ferrox::IsInstanceOf(obj, ferrox::ClassOf<T>()))
        ferrox::Throw<System::InvalidCastException>("Specified cast is not valid.");
    return ferrox::Ref<T>(static_cast<T*>(obj));
}

// An array of handles converted element by element to a new T array; null stays null.
template <class T> ferrox::ArrayRef<ferrox::Ref<T>> CastArray(System::Array* raw) {
    if (raw == nullptr)
        return nullptr;
    ferrox::ArrayRef<ferrox::Ref<System::Object>> source(raw);
    auto result = ferrox::ArrayRef<ferrox::Ref<T>>::New(source.Length());
    for (std::int32_t i = 0; i < source.Length(); ++i)
        result[i] = CastTo<T>(source[i].Get());
    return result;
}

template <class T> ferrox::ArrayRef<ferrox::Ref<T>> Object::FindObjectsOfType() {
    auto type = ferrox::TypeObjectOf(ferrox::ClassOf<T>());
    return CastArray<T>(FindObjectsOfType(type.Get()).Get());
}

} // namespace OndraEngine
