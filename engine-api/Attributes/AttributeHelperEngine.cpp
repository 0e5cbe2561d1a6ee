/*
 * Answers questions about a script class by reading attribute records on it and on its bases. The
 * public functions turn a type object into its class, walk the chain that ChainBelowBehaviour
 * builds, and ask OwnAttributes for the records of one class at a time. Because inheritance is
 * handled by that walk, the order in which the chain is visited decides the result. No state is
 * kept between calls, and a null type object gives null or false.
 */
#include "engine-api/Attributes/AttributeHelperEngine.h"

#include "engine-api/Attributes/ComponentAttributes.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "ferrox/corlib/System/Reflection/TypeApi.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <vector>

namespace OndraEngine {

namespace {
namespace AttributeHelperCalls {

// The class and its bases, stopping before FerroxBehaviour (or at the end of the chain).
std::vector<const ferrox::Class*> ChainBelowBehaviour(const ferrox::Class* cls) {
    // The order is most derived first: for C : B : A : FerroxBehaviour it yields C, B, A.
    // FerroxBehaviour itself gives an empty chain, and a class that does not derive from it gives
    // its whole chain up to the root.
    std::vector<const ferrox::Class*> chain;
    const ferrox::Class* behaviour = ferrox::ClassOf<FerroxBehaviour>();
    for (const ferrox::Class* c = cls; c != nullptr && c != behaviour; c = c->parent)
        chain.push_back(c);
    return chain;
}

// The attribute records of one class alone (no inheritance).
std::vector<const ferrox::Attribute*> OwnAttributes(const ferrox::Class* cls,
                                                    const ferrox::Class* attributeClass) {
    // The false turns off the lookup's own inheritance. Callers already visit each base, so
    // inherited records would otherwise be counted again for every derived class.
    auto type = ferrox::TypeObjectOf(cls);
    return System::Reflection::GetCustomAttributes(type.Get(), false, attributeClass);
}

// The three type slots of a RequireComponent record (constructor arguments in order).
ferrox::Ref<System::Type> TypeSlot(const ferrox::Attribute& attribute, std::size_t index) {
    // An argument that is absent, is not a class or holds a null class gives null, so callers can
    // ask for all three slots whatever the constructor was given.
    if (index >= attribute.args.size() ||
        attribute.args[index].kind != ferrox::AttributeArg::Kind::Class ||
        attribute.args[index].cls == nullptr)
        return nullptr;
    return ferrox::TypeObjectOf(attribute.args[index].cls);
}

} // namespace AttributeHelperCalls
} // namespace

ferrox::ArrayRef<ferrox::Ref<System::Type>>
AttributeHelperEngine::GetRequiredComponents(System::Type* klass) {
    using namespace AttributeHelperCalls;
    if (klass == nullptr)
        return nullptr;
    const ferrox::Class* requireClass = ferrox::ClassOf<RequireComponent>();
    const ferrox::Class* behaviour = ferrox::ClassOf<FerroxBehaviour>();
    bool listMade = false;
    std::vector<ferrox::Ref<System::Type>> list;
    for (const ferrox::Class* c : ChainBelowBehaviour(ferrox::ClassFromTypeObject(klass))) {
        const auto attributes = OwnAttributes(c, requireClass);
        for (const ferrox::Attribute* attribute : attributes) {
            // The short way needs an empty result so far, one record and a class directly below
            // FerroxBehaviour. It may be a base of klass: if B : A and only A requires X, the
            // answer for B is X, null, null.
            if (!listMade && attributes.size() == 1 && c->parent == behaviour) {
                auto fast = ferrox::ArrayRef<ferrox::Ref<System::Type>>::New(3);
                for (std::size_t slot = 0; slot < 3; ++slot)
                    fast[static_cast<std::int32_t>(slot)] = TypeSlot(*attribute, slot);
                return fast;
            }
            // Set even if no slot holds a type, so a class that has records but no usable types
            // returns an empty array rather than null.
            listMade = true;
            // Null slots are dropped here and repeats are kept. With B : A, where B requires X and
            // A requires Y, the result is X, Y, derived class first.
            for (std::size_t slot = 0; slot < 3; ++slot)
                if (auto type = TypeSlot(*attribute, slot); type != nullptr)
                    list.push_back(type);
        }
    }
    if (!listMade)
        return nullptr;
    auto result =
        ferrox::ArrayRef<ferrox::Ref<System::Type>>::New(static_cast<std::int32_t>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i)
        result[static_cast<std::int32_t>(i)] = list[i];
    return result;
}

ferrox::Ref<System::Type>
AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(System::Type* type) {
    using namespace AttributeHelperCalls;
    if (type == nullptr)
        return nullptr;
    const ferrox::Class* disallow = ferrox::ClassOf<DisallowMultipleComponent>();
    // With C : B : A and the attribute on both C and A, the backward walk returns A.
    const auto chain = ChainBelowBehaviour(ferrox::ClassFromTypeObject(type));
    // Nearest to FerroxBehaviour first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (!OwnAttributes(*it, disallow).empty())
            return ferrox::TypeObjectOf(*it);
    return nullptr;
}

bool AttributeHelperEngine::CheckIsEditorScript(System::Type* klass) {
    using namespace AttributeHelperCalls;
    if (klass == nullptr)
        return false;
    const ferrox::Class* editMode = ferrox::ClassOf<ExecuteInEditMode>();
    for (const ferrox::Class* c : ChainBelowBehaviour(ferrox::ClassFromTypeObject(klass)))
        if (!OwnAttributes(c, editMode).empty())
            return true;
    return false;
}

FERROX_DESCRIBE(AttributeHelperEngine) {
    FERROX_METHOD(builder, GetRequiredComponents, ferrox::kMethodStatic);
    FERROX_METHOD(builder, GetParentTypeDisallowingMultipleInclusion, ferrox::kMethodStatic);
    FERROX_METHOD(builder, CheckIsEditorScript, ferrox::kMethodStatic);
}

} // namespace OndraEngine
