// A small image of script classes that exercises the run time's operations.
#pragma once

#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Object.h"
#include "ferrox/runtime/Ref.h"
#include "ferrox/runtime/String.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace ferrox {
class Image;
}

namespace Demo {

enum class Kind : std::uint8_t { Cat = 1, Dog = 2 };
FERROX_ENUM(Kind);
enum class Small : std::int8_t { A = -1 };
FERROX_ENUM(Small);
enum class Big : std::int64_t { Far = 1ll << 40 };
FERROX_ENUM(Big);

class RangeAttribute : public System::Attribute {
    FERROX_CLASS(RangeAttribute, System::Attribute)
public:
    RangeAttribute() = default;
};

#define DEMO_ANIMAL_FIELDS(F)                                                                      \
    F(ferrox::Ref<System::String>, m_Name, ferrox::kFieldPublic)                                   \
    F(std::int32_t, m_Legs, ferrox::kFieldPublic)                                                  \
    F(float, m_Weight, ferrox::kFieldPublic)                                                       \
    F(Kind, m_Kind, ferrox::kFieldPublic)                                                          \
    F(OndraEngine::Vector3, m_Position, ferrox::kFieldPublic)                                      \
    F(ferrox::ArrayRef<std::int32_t>, m_Scores, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<Animal>, m_Friend, ferrox::kFieldPublic)                                         \
    F(std::int64_t, m_Secret, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class Animal : public System::Object {
    FERROX_CLASS(Animal, System::Object)
public:
    DEMO_ANIMAL_FIELDS(FERROX_DECLARE_FIELD)

    static inline ferrox::Ref<System::Object> s_Registry;

    Animal() = default;
    void Ctor() { m_Legs = 4; }
    virtual ferrox::Ref<System::String> Speak();
    ferrox::Ref<System::String> Hidden();
    std::int32_t GetLegs() const { return m_Legs; }
    static std::int32_t Add(std::int32_t a, std::int32_t b) { return a + b; }
    // An array of `count` zeros; null for a negative count.
    static ferrox::ArrayRef<std::int32_t> Zeros(std::int32_t count) {
        if (count < 0)
            return ferrox::ArrayRef<std::int32_t>();
        return ferrox::ArrayRef<std::int32_t>::New(count);
    }
    std::int32_t OverloadInt(std::int32_t v) { return v; }
    std::int32_t OverloadString(ferrox::Ref<System::String> s) { return s ? s->GetLength() : -1; }
    std::int32_t OverloadTwo(std::int32_t a, std::int32_t b) { return a * b; }
    std::int32_t FindInt(std::int32_t v) { return v + 1; }
    std::int64_t Mix(std::int64_t a, std::int32_t b, float c, bool d);
    float Length(const OndraEngine::Vector3& v);
    void Move(OndraEngine::Vector3* delta);
    Kind GetKind() const { return m_Kind; }
    bool IsHeavy() const { return m_Weight > 10; }
    void Fail(ferrox::Ref<System::String> message);
    void FailNative();
    void FailAlloc();
    std::int32_t Nested();
};

class Dog final : public Animal {
    FERROX_CLASS(Dog, Animal)
public:
    Dog() = default;
    ferrox::Ref<System::String> Speak() override;
    ferrox::Ref<System::String> Hidden(); // hides Animal::Hidden, no override
    std::int32_t Fetch() { return 7; }
};

class IGreeter {
    FERROX_INTERFACE(IGreeter)
public:
    virtual ~IGreeter() = default;
    virtual ferrox::Ref<System::String> Greet(ferrox::Ref<System::String> name) = 0;
};

class IPoliteGreeter : public IGreeter {
    FERROX_INTERFACE(IPoliteGreeter)
};

class Greeter final : public System::Object, public IPoliteGreeter {
    FERROX_CLASS(Greeter, System::Object)
public:
    Greeter() = default;
    ferrox::Ref<System::String> Greet(ferrox::Ref<System::String> name) override;
};

#define DEMO_NODE_FIELDS(F)                                                                        \
    F(ferrox::Ref<Node>, m_Next, ferrox::kFieldPublic)                                             \
    F(ferrox::Ref<System::Object>, m_Payload, ferrox::kFieldPublic)                                \
    F(ferrox::ArrayRef<ferrox::Ref<Node>>, m_Children, ferrox::kFieldPublic)                       \
    F(ferrox::WeakRef<Node>, m_Parent, ferrox::kFieldPublic)

class Node final : public System::Object {
    FERROX_CLASS(Node, System::Object)
public:
    DEMO_NODE_FIELDS(FERROX_DECLARE_FIELD)
    static inline std::atomic<int> s_Destroyed{0}; // nodes die on other threads too
    Node() = default;
    ~Node() override { ++s_Destroyed; }
};

// A node of the lifetime tests' graphs. Besides its traced fields it may own a handle (freed by
// its destructor: an untraced root, as a native wrapper holds one) and may make a weak
// reference to itself while it is destroyed. Its destructor reports its id to s_OnDestroyed.
#define DEMO_TRACKED_FIELDS(F)                                                                     \
    F(std::int32_t, m_Id, ferrox::kFieldPublic)                                                    \
    F(ferrox::Ref<System::Object>, m_A, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<System::Object>, m_B, ferrox::kFieldPublic)                                      \
    F(ferrox::ArrayRef<ferrox::Ref<System::Object>>, m_Items, ferrox::kFieldPublic)

class Tracked final : public System::Object {
    FERROX_CLASS(Tracked, System::Object)
public:
    DEMO_TRACKED_FIELDS(FERROX_DECLARE_FIELD)
    std::uint32_t m_Handle = 0;
    bool m_WeakSelfInDestructor = false;
    // Static roots of the graphs.
    static inline ferrox::Ref<System::Object> s_Root0;
    static inline ferrox::Ref<System::Object> s_Root1;
    static inline ferrox::Ref<System::Object> s_Root2;
    // Called by every Tracked and Bag destructor with the object's id; may run on any thread.
    static inline void (*s_OnDestroyed)(std::int32_t id) = nullptr;
    // Called with the weak reference a destructor made to its own object.
    static inline void (*s_OnWeakSelf)(const ferrox::WeakRef<Tracked>& self) = nullptr;
    Tracked() = default;
    ~Tracked() override;
};

// A container whose elements live outside the field records (as a list's or dictionary's do)
// and are visited by a hand-written trace function.
class Bag final : public System::Object {
    FERROX_CLASS(Bag, System::Object)
public:
    std::int32_t m_Id = 0;
    std::vector<ferrox::RefBase> m_Items;
    Bag() = default;
    ~Bag() override;
};

// Holds an engine object's link as its first field, as OndraEngine.Object does.
#define DEMO_ENGINE_OBJECT_FIELDS(F)                                                               \
    F(OndraEngine::ReferenceData, m_OndraRuntimeReferenceData, ferrox::kFieldPrivate)

class EngineObject : public System::Object {
    FERROX_CLASS(EngineObject, System::Object)
public:
    DEMO_ENGINE_OBJECT_FIELDS(FERROX_DECLARE_FIELD)
    EngineObject() = default;
};

// A generic class definition with an open generic method.
class Holder : public System::Object {
    FERROX_CLASS(Holder, System::Object)
public:
    Holder() = default;
};

class AbstractShape : public System::Object {
    FERROX_CLASS(AbstractShape, System::Object)
public:
    virtual float Area() = 0;

protected:
    AbstractShape() = default;
};

void RegisterTestImage(ferrox::Image& image);

} // namespace Demo
