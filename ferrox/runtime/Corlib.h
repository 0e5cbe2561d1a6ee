// The few core-library classes the run time itself needs beyond objects, strings, arrays, boxes
// and exceptions: reflection type objects and attributes.
#pragma once

#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Declare.h"

namespace System {

// The reflection object of a class.
class Type : public Object {
    FERROX_CLASS(Type, Object)
public:
    Type() = default;
    const ferrox::Class* GetNativeClass() const noexcept { return m_Class; }
    ferrox::Ref<String> get_FullName() const;

private:
    const ferrox::Class* m_Class = nullptr;
    friend ferrox::Ref<Type> MakeTypeObject(const ferrox::Class*);
};
ferrox::Ref<Type> MakeTypeObject(const ferrox::Class* cls);

class Attribute : public Object {
    FERROX_CLASS(Attribute, Object)
public:
    Attribute() = default;
};

// Marks a field the serializer skips (also recorded as kFieldNotSerialized).
class NonSerializedAttribute : public Attribute {
    FERROX_CLASS(NonSerializedAttribute, Attribute)
public:
    NonSerializedAttribute() = default;
};

} // namespace System

namespace ferrox {

// The reflection type object of a class, made once per class; null for null.
Ref<System::Type> TypeObjectOf(const Class* cls);
// The class of a reflection type object; null for null.
const Class* ClassFromTypeObject(const System::Object* typeObject) noexcept;

// Registers the core library's classes (the first image of every start).
void RegisterCorlibClasses(Image& image);

} // namespace ferrox
