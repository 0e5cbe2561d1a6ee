#pragma once
// Custom animation bindings: how animation curves reach engine values that are not plain
// serialized fields (blend-shape weights, renderer materials and their properties, sprites,
// the script behaviours' enabled flag). The subsystem that owns a class registers its binding
// with the animation binding cache under a binding index; the cache resolves each curve's
// attribute text once through ParseAttribute, binds each curve to its target through
// BindValue and then reads and writes
// values through the binding. The registration half of the cache lives here, below every
// registrant; its binding and value half is the animator's (Animator/AnimationBindingCache.h).

#include <cstdint>
#include <string>

class IAnimationBinding;
class Object;

// A curve bound to its live value (zeroed before a bind; bindType 0 is unbound).
struct BoundCurve {
    // The address of the value inside its owner (fields), else null.
    void* target = nullptr;
    // 5 float field, 6 boolean byte, 7 active state of a game object, 9 script reference
    // field; 20 to 24 the custom binding of that index.
    std::int32_t bindType = 0;
    IAnimationBinding* customBinding = nullptr;
    // The object that owns the value: a custom binding's target, told of changes.
    Object* targetObject = nullptr;
    // The custom binding's private word; for a script reference field, the class it holds.
    std::uint32_t customAttribute = 0;
    // A script field's instance and managed class at bind time: writes stop once the behaviour
    // holds another instance.
    const void* scriptInstance = nullptr;
    const void* scriptClass = nullptr;
};

class IAnimationBinding {
public:
    virtual ~IAnimationBinding() = default;
    virtual float GetFloatValue(const BoundCurve& curve) const = 0;
    virtual void SetFloatValue(const BoundCurve& curve, float value) const = 0;
    virtual void SetObjectReferenceValue(const BoundCurve& curve, int instanceID) const = 0;
    virtual int GetObjectReferenceValue(const BoundCurve& curve) const = 0;
    // 1 when this binding handles the attribute name; the attribute is written then.
    virtual int ParseAttribute(const std::string& attribute, bool isPPtrCurve,
                               std::uint32_t& outAttribute) const = 0;
    // Binds a curve's attribute on its target: answers the value type code (or the class of
    // the objects a reference takes) and writes the private word, or -1 when the target has
    // no such value.
    virtual int BindValue(Object& target, std::uint32_t attribute,
                          std::uint32_t& outPrivateWord) const = 0;
    virtual std::string PropertyPathToAttributeText(Object&, const char*) const {
        return std::string();
    }
    virtual std::string AttributeToPropertyPath(std::uint32_t) const { return std::string(); }
};

// The animation binding cache: its custom binding table and registration list.
namespace GenericAnimationBindingCache {
// The custom binding table's slots, binding indices 0 to 24.
inline constexpr int kCustomSlots = 25;
// Stores the binding in the slot of its index (replacing what was there) and appends
// {class ID, index} to the registration list. The caller keeps ownership and unregisters
// before freeing it. An index outside the table is ignored.
void RegisterBinding(int classID, int bindingIndex, IAnimationBinding* binding);
// Empties the slot when it still holds the class's registration.
void UnregisterBinding(int classID, int bindingIndex);
// The slot's binding when the class is the one it was registered for or derives from it;
// else null (an empty slot, an index outside the table, a class the binding does not serve).
IAnimationBinding* GetBinding(int classID, int bindingIndex);
// {class ID, index} pairs in registration order.
int RegistrationCount();
void GetRegistration(int position, int& classID, int& bindingIndex);
} // namespace GenericAnimationBindingCache
