// The animation binding cache: float and boolean fields of an engine component found by the
// CRC-32 of their dotted path (flags that keep a field out, bytes that are booleans only when
// flagged), the game object's active state off the root, custom bindings by slot through the
// class chain, the parameter curves that bind nothing, and one notification per run of a
// target's changed curves.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Animation/AnimationClip.h"
#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/Memory.h"
#include "Animation/Tendrix/ValueArray.h"
#include "Animator/AnimationBindingCache.h"
#include "Animator/AnimationSet.h"
#include "Animator/AnimationSetBindings.h"
#include "Animator/AnimatorModule.h"
#include "Animator/AnimatorRecords.h"
#include "Animator/HierarchyBindings.h"
#include "Animator/SkeletonPathHash.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Utilities/Crc32.h"
#include "Scene/AddComponent.h"
#include "Scene/Behaviour.h"
#include "Scene/Renderer/AnimationBinding.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"
#include "Testing/EngineWorldTest.h"

namespace TARNWICK_TEST_UNIT {
namespace {

constexpr int kDialClassID = 233; // below the class range; no class of this world uses it
// Transfer flag that keeps a field from being animated; m_Baked carries it below.
constexpr uint32_t kNotAnimatable = 0x800000;
// A class that is present on the test objects but is not derived from Behaviour, where the custom
// binding is registered.
constexpr int kTransformClassID = 4;

// A nested struct, there to give dotted paths. The path is built from field names, so "m_Tint.g"
// binds, while "Tint.g", which starts with the type's name, does not.
struct Tint {
    float r = 0.0f;
    float g = 0.0f;
    static const char* GetTypeString() { return "Tint"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(r, "r");
        transfer.Transfer(g, "g");
    }
};

// A component with fields for the different outcomes of binding: a float, a nested struct, a
// flagged and an unflagged byte, a bool and a float that is kept out.
class Dial : public Behaviour {
public:
    Dial(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int GetClassID() const override { return kDialClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override {
        // Applying curve values wakes the target with mode 16, so this counter tells how often a
        // dial was notified. Other modes, such as those of creation, are not counted.
        if (mode == AwakeFromLoadMode(16))
            ++animated;
        Behaviour::AwakeFromLoad(mode);
    }
    DECLARE_OBJECT_SERIALIZE();

    float m_Level = 0.0f;
    Tint m_Tint;
    // Same type as m_Raw; the two differ just in the flag given in Transfer, which is what makes
    // this one bind as a boolean.
    uint8_t m_Lit = 0;
    uint8_t m_Raw = 0;
    bool m_On = false;
    float m_Baked = 0.0f;
    int animated = 0;
};

template <class TransferFunction> void Dial::Transfer(TransferFunction& transfer) {
    // Brings in the inherited fields, among them m_Enabled, which the first test binds although
    // Dial does not declare it.
    Behaviour::Transfer(transfer);
    // The names given here are the text that gets hashed for a curve, so renaming one unbinds the
    // curves made for it.
    transfer.Transfer(m_Level, "m_Level");
    transfer.Transfer(m_Tint, "m_Tint");
    transfer.Transfer(m_Lit, "m_Lit", kMetaCheckBox);
    transfer.Transfer(m_Raw, "m_Raw");
    transfer.Transfer(m_On, "m_On");
    // Three single-byte fields come before this, so the stream is padded before the next float.
    transfer.Align();
    transfer.Transfer(m_Baked, "m_Baked", kNotAnimatable);
}
IMPLEMENT_OBJECT_SERIALIZE(Dial)

// A custom binding that answers with the private word it was given.
class EchoBinding final : public IAnimationBinding {
public:
    // Mutable, because the interface declares its setters const and the test still needs to see
    // what they received.
    mutable float lastSet = 0.0f;
    mutable int lastReference = 0;
    float GetFloatValue(const BoundCurve& curve) const override {
        return float(curve.customAttribute);
    }
    void SetFloatValue(const BoundCurve&, float value) const override { lastSet = value; }
    void SetObjectReferenceValue(const BoundCurve&, int id) const override { lastReference = id; }
    int GetObjectReferenceValue(const BoundCurve& curve) const override {
        // One more than the float answer, so the test can tell which of the two getters was
        // reached: 31 here against 30 there.
        return int(curve.customAttribute) + 1;
    }
    int ParseAttribute(const std::string&, bool, std::uint32_t&) const override { return 0; }
    int BindValue(Object&, std::uint32_t attribute, std::uint32_t& out) const override {
        // The stored word and the returned code differ on purpose. Attribute 3 leaves 30 in the
        // curve, while 21 goes back to the caller as the kind of value.
        out = attribute * 10;
        return 21;
    }
};

// A dot is hashed like any other character, so "m_Tint.g" is one text of eight bytes and not two
// names.
uint32_t Hash(const char* text) {
    return ComputeCrc32(text, std::strlen(text));
}

// Builds a curve's binding from readable text. The path is a finished hash already, and its
// default of 0 stands for the animated root.
GenericBinding Binding(uint16_t classID, const char* attribute, uint32_t path = 0) {
    GenericBinding b;
    b.path = path;
    b.attribute = Hash(attribute);
    b.classID = classID;
    return b;
}

class AnimationBindingCacheTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&AnimatorModule()};
        options.registerClasses = [] {
            // Registered here if the modules have not done so already, base before derived. Dial
            // names Behaviour as its base class and so comes last.
            if (FindClassRecord(ClassID_Component) == nullptr)
                Component::RegisterClass();
            if (FindClassRecord(ClassID_Behaviour) == nullptr)
                Behaviour::RegisterClass();
            ::RegisterClass(kDialClassID, ClassID_Behaviour, "Dial", sizeof(Dial),
                            &ProduceObject<Dial>, false);
        };
        return options;
    }
    // Makes a new object without a parent on each call; tests call it again when they need a
    // second, separate target.
    Transform& Root() {
        GameObject* go = CreateGameObject("root", "Transform", nullptr);
        return *static_cast<Transform*>(go->QueryComponentOfClass(Transform::kClassID));
    }
    // The cast relies on the class ID just asked for. When adding fails, the error text becomes
    // part of the test's message.
    Dial& AddDial(Transform& t) {
        std::string error;
        Component* added = AddComponent(*t.GetGameObjectPtr(), kDialClassID, nullptr, &error);
        EXPECT_NE(added, nullptr) << error;
        return *static_cast<Dial*>(added);
    }
};

TEST_F(AnimationBindingCacheTest, FieldsBindByTheirDottedPathWhenAnimatable) {
    Transform& root = Root();
    Dial& dial = AddDial(root);
    // A code of -1 means that nothing was bound.
    struct Case {
        const char* attribute;
        int code;
    };
    const Case cases[] = {
        {"m_Level", kBoundFloatValue},
        {"m_Tint.g", kBoundFloatValue},
        {"m_Lit", kBoundBoolValue},
        {"m_On", kBoundBoolValue},
        {"m_Enabled", kBoundBoolValue},
        {"m_Raw", -1},   // a byte without the boolean flag
        {"m_Baked", -1}, // kept out by its flag
        {"m_Missing", -1},
        {"Tint.g", -1},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so a binding left from the case before cannot make a failed one
        // look bound.
        BoundCurve bound;
        EXPECT_EQ(GenericAnimationBindingCache::BindFloatCurve(Binding(kDialClassID, c.attribute),
                                                               root, bound),
                  c.code)
            << c.attribute;
        // The returned code and the curve have to agree: bound exactly when the code is not -1.
        EXPECT_EQ(bound.bindType != kUnboundCurve, c.code != -1) << c.attribute;
        if (c.code != -1)
            EXPECT_EQ(bound.targetObject, &dial) << c.attribute;
    }

    BoundCurve level, tint, lit;
    GenericAnimationBindingCache::BindFloatCurve(Binding(kDialClassID, "m_Level"), root, level);
    GenericAnimationBindingCache::BindFloatCurve(Binding(kDialClassID, "m_Tint.g"), root, tint);
    GenericAnimationBindingCache::BindFloatCurve(Binding(kDialClassID, "m_Lit"), root, lit);
    // The result tells whether the field changed. Writing 2.5 over 0 answers true, and writing 2.5
    // again answers false.
    EXPECT_TRUE(GenericAnimationBindingCache::SetBoundFloat(level, 2.5f));
    EXPECT_FALSE(GenericAnimationBindingCache::SetBoundFloat(level, 2.5f));
    EXPECT_EQ(dial.m_Level, 2.5f);
    EXPECT_EQ(GenericAnimationBindingCache::GetBoundFloat(level), 2.5f);
    EXPECT_TRUE(GenericAnimationBindingCache::SetBoundFloat(tint, 0.75f));
    EXPECT_EQ(dial.m_Tint.g, 0.75f);
    // The neighbour stays 0, which shows that the write went to the place of g inside the struct
    // and not to its start.
    EXPECT_EQ(dial.m_Tint.r, 0.0f);
    // Booleans: anything within 0.001 of 0 is false.
    EXPECT_FALSE(GenericAnimationBindingCache::SetBoundFloat(lit, 0.0005f));
    EXPECT_EQ(dial.m_Lit, 0);
    // The sign does not matter: -0.002 is further than 0.001 from 0, so the byte becomes 1.
    // Reading it back gives 1.0 and not the number written.
    EXPECT_TRUE(GenericAnimationBindingCache::SetBoundFloat(lit, -0.002f));
    EXPECT_EQ(dial.m_Lit, 1);
    EXPECT_EQ(GenericAnimationBindingCache::GetBoundFloat(lit), 1.0f);

    // A second dial reuses the class record with its own address.
    Transform& other = Root();
    Dial& second = AddDial(other);
    BoundCurve secondLevel;
    ASSERT_EQ(GenericAnimationBindingCache::BindFloatCurve(Binding(kDialClassID, "m_Level"), other,
                                                           secondLevel),
              kBoundFloatValue);
    // Both curves come from the same class, so a write that reached the first dial would show a
    // target address kept with the class.
    GenericAnimationBindingCache::SetBoundFloat(secondLevel, 9.0f);
    EXPECT_EQ(second.m_Level, 9.0f);
    EXPECT_EQ(dial.m_Level, 2.5f);
}

TEST_F(AnimationBindingCacheTest, ClassesWithoutASlotTargetsOrFieldsStayUnbound) {
    Transform& root = Root();
    AddDial(root);
    BoundCurve bound;
    // A class ID beyond the 236 slots has no slot.
    EXPECT_EQ(GenericAnimationBindingCache::BindFloatCurve(Binding(300, "m_Level"), root, bound),
              -1);
    // No component of the class on the target.
    EXPECT_EQ(GenericAnimationBindingCache::BindFloatCurve(
                  Binding(ClassID_Behaviour + 100, "m_Level"), root, bound),
              -1);
    // Parameter curves answer float without binding.
    EXPECT_EQ(GenericAnimationBindingCache::BindFloatCurve(Binding(95, "Speed"), root, bound),
              kBoundFloatValue);
    // The code says float but no target is set, so a caller has to look at the bind type and not
    // just at the code.
    EXPECT_EQ(bound.bindType, kUnboundCurve);
    // Object-reference curves on engine fields bind only through custom bindings; an empty
    // custom slot never binds.
    GenericBinding reference = Binding(kDialClassID, "m_Level");
    // The same field binds as a float in the test before; the flag alone turns this into an
    // object-reference curve.
    reference.isPPtrCurve = 1;
    EXPECT_EQ(GenericAnimationBindingCache::BindObjectReferenceCurve(reference, root, bound), -1);
    GenericBinding emptySlot = Binding(95, "Speed");
    // Without a custom type this binding answered float a few lines up. Naming a slot sends it to
    // the custom bindings, where it finds none.
    emptySlot.customType = 8;
    EXPECT_EQ(GenericAnimationBindingCache::BindFloatCurve(emptySlot, root, bound), -1);
    EXPECT_EQ(bound.bindType, kUnboundCurve);
}

// Both objects here are without a parent. What tells the root from the rest is the path in the
// binding: 0 is refused, the non-zero 77 is accepted.
TEST_F(AnimationBindingCacheTest, TheActiveStateBindsOnlyBelowTheRoot) {
    Transform& root = Root();
    BoundCurve bound;
    EXPECT_EQ(
        GenericAnimationBindingCache::BindFloatCurve(Binding(1, "m_IsActive", 0), root, bound), -1);
    EXPECT_EQ(bound.bindType, kUnboundCurve);
    Transform& child = Root();
    ASSERT_EQ(
        GenericAnimationBindingCache::BindFloatCurve(Binding(1, "m_IsActive", 77), child, bound),
        kBoundBoolValue);
    // The code describes the value, a boolean, while the bind type names the way it is written,
    // through the game object and not through a field address.
    EXPECT_EQ(bound.bindType, kBoundGameObjectActive);
    EXPECT_EQ(bound.targetObject, child.GetGameObjectPtr());
    // Answers false although the object is switched off, as the next line shows. For this bind
    // type the result does not tell whether something changed.
    EXPECT_FALSE(GenericAnimationBindingCache::SetBoundFloat(bound, 0.0005f));
    EXPECT_FALSE(child.GetGameObjectPtr()->IsSelfActive());
    EXPECT_EQ(GenericAnimationBindingCache::GetBoundFloat(bound), 0.0f);
    EXPECT_FALSE(GenericAnimationBindingCache::SetBoundFloat(bound, -0.002f));
    EXPECT_TRUE(child.GetGameObjectPtr()->IsSelfActive());
    // The path is fine this time; the attribute is not the active state.
    EXPECT_EQ(GenericAnimationBindingCache::BindFloatCurve(Binding(1, "m_Name", 77), child, bound),
              -1);
}

TEST_F(AnimationBindingCacheTest, CustomBindingsAreFoundByTheirSlotUpTheClassChain) {
    // A slot no subsystem uses (20 to 24 belong to the engine's bindings).
    constexpr int kFreeSlot = 19;
    // The cache keeps the pointer and not a copy, so this object has to stay alive until it is
    // unregistered at the end of the test.
    EchoBinding echo;
    // Registered for Behaviour but asked for through Dial, so the lookup has to climb from the
    // class to its base.
    GenericAnimationBindingCache::RegisterBinding(ClassID_Behaviour, kFreeSlot, &echo);
    Transform& root = Root();
    Dial& dial = AddDial(root);
    GenericBinding reference;
    // A plain number and not a hash: with a custom binding it is BindValue that gives the
    // attribute its meaning.
    reference.attribute = 3;
    reference.classID = kDialClassID;
    reference.customType = kFreeSlot;
    reference.isPPtrCurve = 1;
    BoundCurve bound;
    EXPECT_EQ(GenericAnimationBindingCache::BindObjectReferenceCurve(reference, root, bound), 21);
    // For a custom curve the bind type is the slot number itself, which is how later reads and
    // writes find the binding again.
    EXPECT_EQ(bound.bindType, kFreeSlot);
    EXPECT_EQ(bound.targetObject, &dial);
    EXPECT_EQ(bound.customAttribute, 30u);
    EXPECT_EQ(GenericAnimationBindingCache::GetBoundObjectReference(bound), 31);
    // The value did reach the binding, as the next line shows; false is no sign of failure here.
    // SetBoundFloat behaves the same way below.
    EXPECT_FALSE(GenericAnimationBindingCache::SetBoundObjectReference(bound, 1234));
    EXPECT_EQ(echo.lastReference, 1234);
    EXPECT_EQ(GenericAnimationBindingCache::GetBoundFloat(bound), 30.0f);
    EXPECT_FALSE(GenericAnimationBindingCache::SetBoundFloat(bound, 4.0f));
    EXPECT_EQ(echo.lastSet, 4.0f);
    // Another slot, or a target without the class: unbound.
    reference.customType = 23;
    BoundCurve none;
    EXPECT_EQ(GenericAnimationBindingCache::BindObjectReferenceCurve(reference, root, none), -1);
    reference.customType = kFreeSlot;
    // The class and the slot are right, but this new object has no dial to bind to.
    EXPECT_EQ(GenericAnimationBindingCache::BindObjectReferenceCurve(reference, Root(), none), -1);
    EXPECT_EQ(none.bindType, kUnboundCurve);
    // A class the binding was not registered for has no binding in its slot.
    reference.classID = kTransformClassID;
    // The root does have a transform, but that class is outside the chain below Behaviour.
    EXPECT_EQ(GenericAnimationBindingCache::BindObjectReferenceCurve(reference, root, none), -1);
    EXPECT_EQ(GenericAnimationBindingCache::GetBinding(kDialClassID, kFreeSlot), &echo);
    EXPECT_EQ(GenericAnimationBindingCache::GetBinding(kTransformClassID, kFreeSlot), nullptr);
    // Slot numbers without a binding, a negative one included, answer null.
    EXPECT_EQ(GenericAnimationBindingCache::GetBinding(kDialClassID, 25), nullptr);
    EXPECT_EQ(GenericAnimationBindingCache::GetBinding(kDialClassID, -1), nullptr);
    // The registration list ends with this registration; unregistering takes it out.
    const int count = GenericAnimationBindingCache::RegistrationCount();
    ASSERT_GT(count, 0);
    int classID = 0, index = 0;
    // The newest registration sits at the end, hence count - 1. It is listed under Behaviour, the
    // class it was made for, and not under Dial.
    GenericAnimationBindingCache::GetRegistration(count - 1, classID, index);
    EXPECT_EQ(classID, ClassID_Behaviour);
    EXPECT_EQ(index, kFreeSlot);
    GenericAnimationBindingCache::UnregisterBinding(ClassID_Behaviour, kFreeSlot);
    EXPECT_EQ(GenericAnimationBindingCache::RegistrationCount(), count - 1);
    // The lookup through Dial succeeded a moment ago, so this also shows that no earlier answer is
    // kept for derived classes.
    EXPECT_EQ(GenericAnimationBindingCache::GetBinding(kDialClassID, kFreeSlot), nullptr);
}

// Four curves on two dials, ordered so that the first dial comes up in two separate runs.
TEST_F(AnimationBindingCacheTest, AppliedValuesNotifyEachChangedRunOnce) {
    Transform& a = Root();
    Transform& b = Root();
    Dial& dialA = AddDial(a);
    Dial& dialB = AddDial(b);
    BoundCurve curves[5];
    GenericAnimationBindingCache::BindFloatCurve(Binding(kDialClassID, "m_Level"), a, curves[0]);
    GenericAnimationBindingCache::BindFloatCurve(Binding(kDialClassID, "m_Tint.r"), a, curves[1]);
    GenericAnimationBindingCache::BindFloatCurve(Binding(kDialClassID, "m_Level"), b, curves[2]);
    GenericAnimationBindingCache::BindFloatCurve(Binding(kDialClassID, "m_Tint.g"), a, curves[3]);
    // curves[4] stays unbound and is skipped.
    tendrix::memory::ChainedAllocator chain(1024);
    auto* values = tendrix::memory::Construct<tendrix::ValueArray>(chain);
    values->m_FloatCount = 5;
    values->m_FloatValues.Set(tendrix::memory::ConstructArray<float>(chain, 5));
    for (uint32_t i = 0; i < 5; ++i)
        values->m_FloatValues[i] = float(i + 1);
    GenericBindings bindings;
    bindings.floatCount = 5;
    bindings.floatCurves = curves;
    // Leaves in the counters just what applying the values adds.
    dialA.animated = dialB.animated = 0;
    // The values are 1 to 5, and the four bound fields start at 0, so all four change. The fifth
    // value belongs to the unbound curve and goes nowhere.
    bindings.ApplyFloatValues(*values);
    EXPECT_EQ(dialA.m_Level, 1.0f);
    EXPECT_EQ(dialA.m_Tint.r, 2.0f);
    EXPECT_EQ(dialB.m_Level, 3.0f);
    EXPECT_EQ(dialA.m_Tint.g, 4.0f);
    // A, A, B, A: A twice, B once.
    EXPECT_EQ(dialA.animated, 2);
    EXPECT_EQ(dialB.animated, 1);
    // The same values again change nothing and notify nobody.
    bindings.ApplyFloatValues(*values);
    EXPECT_EQ(dialA.animated, 2);
    EXPECT_EQ(dialB.animated, 1);
    // The curve array belongs to the test, so it is taken out again before the bindings object is
    // destroyed.
    bindings.floatCurves = nullptr;
    bindings.floatCount = 0;
}

// An optimised rig keeps only the root's direct children that stand for bones: a float curve on a
// bone binds to the child whose skeleton index is that bone, and a curve on a bone no child
// stands for stays unbound.
TEST_F(AnimationBindingCacheTest, WithoutAHierarchyBoneCurvesReachTheExposedChild) {
    namespace T = tendrix;
    // Holds the hand-made skeleton, avatar and set, while the bindings under test are allocated
    // from the separate heap below.
    T::memory::ChainedAllocator chain(16384);
    T::memory::TendrixAllocator heap(kMemAnimation);
    auto* skeleton = T::memory::Construct<T::skeleton::Skeleton>(chain);
    skeleton->m_Count = 3;
    skeleton->m_Node.Set(T::memory::ConstructArray<T::skeleton::Node>(chain, 3));
    skeleton->m_ID.Set(T::memory::ConstructArray<uint32_t>(chain, 3));
    // The root has hash 0, as its path is empty. The other two paths are single names.
    const uint32_t ids[] = {0, PathHash("bone"), PathHash("lost")};
    for (uint32_t i = 0; i < 3; ++i) {
        // Gives the parents -1, 0 and 1, so the nodes form one chain with node 0 as its root.
        skeleton->m_Node[i].m_ParentId = int32_t(i) - 1;
        skeleton->m_ID[i] = ids[i];
    }
    T::animation::AvatarConstant* avatar = T::animation::BuildAvatarConstant(
        skeleton, nullptr, nullptr, nullptr, nullptr, -1, T::math::xform{}, chain);
    auto* names = T::memory::ConstructArray<uint32_t>(chain, 3);
    for (uint32_t i = 0; i < 3; ++i)
        names[i] = ids[i];
    avatar->m_SkeletonNameIDCount = 3;
    avatar->m_SkeletonNameIDArray.Set(names);

    Transform& root = Root();
    GameObject* boneObject = CreateGameObject("bone", "Transform", nullptr);
    auto* bone = static_cast<Transform*>(boneObject->QueryComponentOfClass(Transform::kClassID));
    // Makes the bone a direct child of the root. No transform is made for "lost".
    bone->SetParent(&root);
    Dial& dial = AddDial(*bone);
    // Set before binding, since the defaults are read from the fields while the curves are bound.
    dial.m_Level = 0.25f;

    auto* set = T::memory::Construct<AnimationSetBindings>(chain);
    set->floatBindingCount = 2;
    set->floatBindings = T::memory::ConstructArray<GenericBinding>(chain, 2);
    set->floatBindings[0] = Binding(kDialClassID, "m_Level", PathHash("bone"));
    set->floatBindings[1] = Binding(kDialClassID, "m_Level", PathHash("lost"));
    auto* controller = T::memory::Construct<T::animation::ControllerConstant>(chain);
    set->animationSet = T::animation::CreateAnimationSet(*controller, 0, chain);
    // Two float values, one for each float binding of the set.
    set->animationSet->m_ValueConstant = T::CreateValueArrayConstant(T::kFloatType, 2, chain);

    GenericBindings* b = GenericBindings::BindWithoutTransformHierarchy(*set, root, avatar,
                                                                        *controller, false, heap);
    ASSERT_NE(b, nullptr);
    // The unbound curve keeps its place, so the curves still line up by index with the bindings
    // and values of the set.
    ASSERT_EQ(b->floatCount, 2u);
    EXPECT_EQ(b->floatCurves[0].targetObject, &dial);
    EXPECT_EQ(b->floatCurves[1].bindType, kUnboundCurve);
    // The bound curve's default is the field's current value.
    ASSERT_NE(b->evaluation.defaultValues, nullptr);
    EXPECT_EQ(b->evaluation.defaultValues->m_FloatValues[0], 0.25f);
    // Given back to the heap it was bound with.
    GenericBindings::Destroy(b, heap);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
