/*
 * Checks how script-side engine objects behave while their native objects are created, copied and
 * destroyed. The tests hold on to handles after destruction and compare what equality, names,
 * searches and copying then answer or raise. Immediate destruction takes effect at once, while the
 * deferred kind needs a Frame() to pass. The behaviours from GameTestClasses.h serve as
 * components, and Recorder writes to a static log that must be cleared before it is judged. Tests
 * destroy the objects they make, because searches by type see whatever is still alive.
 */
#include "EngineApiTest.h"
#include "GameTestClasses.h"

#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/ScriptableObject.h"
#include "engine-api/Objects/TrackedReference.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/InternalCalls.h"

namespace TARNWICK_TEST_UNIT {
namespace {

using ferrox::Ref;
using OndraEngine::GameObject;
using OndraEngine::Object;

class ObjectTest : public EngineApiTest {};

TEST_F(ObjectTest, LivenessAndEqualityTable) {
    Ref<GameObject> live = GameObject::New(S("Live").Get());
    Ref<GameObject> detached = GameObject::New(S("Gone").Get());
    Ref<GameObject> detachedToo = GameObject::New(S("GoneToo").Get());
    // Read while the object is alive, to show below that the destroyed handle still answers the
    // same ID and hash code.
    const std::int32_t detachedID = detached->GetInstanceID();
    Object::DestroyImmediate(detached.Get());
    Object::DestroyImmediate(detachedToo.Get());
    // A script object made without a native one: it counts as null just like a destroyed handle.
    Ref<Object> unbound = ferrox::New<Object>();
    // A script behaviour's native object is class 114: alive only through its cached pointer.
    auto behaviour = live->AddComponent<apitest::Marker>();
    ASSERT_NE(behaviour, nullptr);

    // One flag decides all three operators: a handle that is not alive converts to false and
    // equals null, whether it is null itself, was never bound or was destroyed.
    struct Row {
        const char* name;
        Object* handle;
        bool alive;
    };
    const Row rows[] = {{"null", nullptr, false},
                        {"unbound", unbound.Get(), false},
                        {"live", live.Get(), true},
                        {"detached", detached.Get(), false},
                        {"script behaviour (class 114)", behaviour.Get(), true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Object::op_Implicit(row.handle), row.alive);
        EXPECT_EQ(Object::op_Equality(row.handle, nullptr), !row.alive);
        EXPECT_EQ(Object::op_Inequality(row.handle, nullptr), row.alive);
    }
    // Two destroyed handles are equal; destroyed and live are not; the old ID stays.
    EXPECT_TRUE(Object::op_Equality(detached.Get(), detachedToo.Get()));
    EXPECT_FALSE(Object::op_Equality(detached.Get(), live.Get()));
    EXPECT_EQ(detached->GetInstanceID(), detachedID);
    EXPECT_EQ(detached->GetHashCode(), detachedID);
    // Equals with a string: the string counts as a null engine object.
    EXPECT_TRUE(detached->Equals(S("text").Get()));
    EXPECT_FALSE(live->Equals(S("text").Get()));
    EXPECT_TRUE(live->Equals(live.Get()));
    EXPECT_EQ(Text(detached->ToString()), "null");
    EXPECT_EQ(Text(live->ToString()), "Live (OndraEngine.GameObject)");
    EXPECT_EQ(Text(behaviour->ToString()), "Live (ApiTest.Marker)");
    Object::DestroyImmediate(live.Get());
    // The behaviour went with its game object.
    EXPECT_FALSE(Object::op_Implicit(behaviour.Get()));
}

TEST_F(ObjectTest, InstantiateNamesCopiesAndRefusesNull) {
    Ref<GameObject> original = GameObject::New(S("Hero").Get());
    Ref<Object> copy = Object::Instantiate(original.Get());
    Ref<Object> copyOfCopy = Object::Instantiate(copy.Get());
    // Each copy appends "(Clone)" to the name of its source, so a copy of a copy carries it twice.
    EXPECT_EQ(Text(copy->get_name()), "Hero(Clone)");
    EXPECT_EQ(Text(copyOfCopy->get_name()), "Hero(Clone)(Clone)");
    EXPECT_NE(copy->GetInstanceID(), original->GetInstanceID());
    // A component is copied with its game object, and the copy's component comes back.
    Ref<Object> transformCopy = Object::Instantiate(original->get_transform().Get());
    EXPECT_NE(OndraEngine::As<OndraEngine::Transform>(transformCopy.Get()), nullptr);
    EXPECT_EQ(Raised([] { Object::Instantiate(nullptr); }),
              "System.ArgumentException: The thing you want to instantiate is null.");
    // A destroyed original is told apart from a null argument: it raises NullReferenceException,
    // not the ArgumentException above.
    Ref<GameObject> dead = GameObject::New(S("Dead").Get());
    Object::DestroyImmediate(dead.Get());
    EXPECT_EQ(Raised([&] { Object::Instantiate(dead.Get()); }), "System.NullReferenceException: ");
    for (Object* made :
         std::initializer_list<Object*>{original.Get(), copy.Get(), copyOfCopy.Get()})
        Object::DestroyImmediate(made);
    // The copy came back as a Transform, so the game object made along with it has to be fetched
    // from it to be destroyed.
    Object::DestroyImmediate(
        OndraEngine::As<OndraEngine::Transform>(transformCopy.Get())->get_gameObject().Get());
}

TEST_F(ObjectTest, DestroyIsDeferredToTheDelayedCallsAndIgnoresNull) {
    Ref<GameObject> target = GameObject::New(S("Doomed").Get());
    auto recorder = target->AddComponent<apitest::Recorder>();
    // Lets the new behaviour run a frame first. Clearing the log afterwards means that an "Update"
    // found later can only have been written after Destroy.
    Frame();
    apitest::Recorder::s_Log.clear();
    Object::Destroy(target.Get());
    // Still there until the delayed-call manager's next pass, but its behaviours stop at once.
    EXPECT_TRUE(Object::op_Implicit(target.Get()));
    EXPECT_FALSE(recorder->get_enabled());
    // This frame carries out the deferred destruction; the log shows that the recorder got no
    // Update in it.
    Frame();
    EXPECT_FALSE(Object::op_Implicit(target.Get()));
    EXPECT_EQ(apitest::Recorder::s_Log.find("Update"), std::string::npos);
    // An empty result means that nothing was raised: these three calls accept null, unlike
    // Instantiate.
    EXPECT_EQ(Raised([] { Object::Destroy(nullptr); }), "");
    EXPECT_EQ(Raised([] { Object::DestroyImmediate(nullptr); }), "");
    EXPECT_EQ(Raised([] { Object::DontDestroyOnLoad(nullptr); }), "");
}

TEST_F(ObjectTest, NameAndHideFlagsNeedALiveObject) {
    Ref<GameObject> go = GameObject::New(S("Named").Get());
    go->set_name(S("Renamed").Get());
    EXPECT_EQ(Text(go->get_name()), "Renamed");
    go->set_hideFlags(OndraEngine::HideFlags::DontSave);
    Object::DestroyImmediate(go.Get());
    // Covers both ways of lacking a native object, destroyed and never bound. The name accessors
    // raise for either, while ToString answers "null".
    Ref<Object> unbound = ferrox::New<Object>();
    EXPECT_EQ(Raised([&] { go->get_name(); }), "System.NullReferenceException: ");
    EXPECT_EQ(Raised([&] { unbound->set_name(S("x").Get()); }), "System.NullReferenceException: ");
    EXPECT_EQ(Text(unbound->ToString()), "null");
}

TEST_F(ObjectTest, FindObjectsOfTypeSkipsWhatIsGone) {
    // Without an instance the single search answers null; the array search below answers an empty
    // array instead.
    EXPECT_EQ(Object::FindObjectOfType(TypeOf<apitest::Settings>().Get()), nullptr);
    Ref<GameObject> go = GameObject::New(S("Holder").Get());
    auto marker = go->AddComponent<apitest::Marker>();
    auto found = Object::FindObjectsOfType<apitest::Marker>();
    // Holds only while no other Marker is alive in the process, so a test that leaves one behind
    // would break this count.
    ASSERT_EQ(found.Length(), 1);
    EXPECT_EQ(found[0].Get(), marker.Get());
    EXPECT_EQ(Object::FindObjectOfType(TypeOf<apitest::Marker>().Get()).Get(), marker.Get());
    Object::DestroyImmediate(go.Get());
    EXPECT_EQ(Object::FindObjectsOfType<apitest::Marker>().Length(), 0);
}

TEST_F(ObjectTest, TrackedReferenceEquality) {
    using OndraEngine::TrackedReference;
    auto a = ferrox::New<TrackedReference>();
    auto b = ferrox::New<TrackedReference>();
    // Its pointer is never set, so it stands for a reference that equals null from either side.
    auto zero = ferrox::New<TrackedReference>();
    // Supplies an address for two separate reference objects; they are equal because their
    // pointers are, not because they are the same object.
    int cell = 0;
    a->m_Ptr = &cell;
    b->m_Ptr = &cell;
    EXPECT_TRUE(TrackedReference::op_Equality(a.Get(), b.Get()));
    EXPECT_TRUE(TrackedReference::op_Equality(nullptr, nullptr));
    EXPECT_TRUE(TrackedReference::op_Equality(zero.Get(), nullptr));
    EXPECT_TRUE(TrackedReference::op_Equality(nullptr, zero.Get()));
    EXPECT_FALSE(TrackedReference::op_Equality(a.Get(), nullptr));
    EXPECT_TRUE(a->Equals(b.Get()));
    EXPECT_FALSE(a->Equals(S("a string").Get()));
    // The hash is the low 32 bits of the pointer: 0x7FFC12345678 would give 0x12345678. Both sides
    // are compared as unsigned, so a set top bit makes no difference.
    EXPECT_EQ(static_cast<std::uint32_t>(a->GetHashCode()),
              static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&cell) & 0xFFFFFFFFu));
}

TEST_F(ObjectTest, ScriptableObjectsFromNewAndCreateInstance) {
    // Made with new (the script constructor): the warning, and still a usable object.
    auto newed = ferrox::New<apitest::Settings>();
    // New alone does not run the script constructor, so it is called by hand; that is what logs
    // the warning.
    newed->Ctor();
    EXPECT_TRUE(Object::op_Implicit(newed.Get()));
    EXPECT_EQ(log->Count("must be instantiated using the ScriptableObject.CreateInstance"), 1);
    // Emptied so that the count of zero below speaks for CreateInstance alone.
    log->Clear();
    auto made = OndraEngine::ScriptableObject::CreateInstance<apitest::Settings>();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(Object::op_Implicit(made.Get()));
    EXPECT_EQ(log->Logs().size(), 0u) << Logged();
    // By name, the class must be known as a script asset: none is loaded here.
    EXPECT_EQ(OndraEngine::ScriptableObject::CreateInstance(S("NoSuchScript").Get()), nullptr);
    EXPECT_EQ(log->Count("Instance of NoSuchScript couldn't be created because there is no "
                         "script with that name."),
              1);
    for (Object* object : std::initializer_list<Object*>{newed.Get(), made.Get()})
        Object::DestroyImmediate(object);
}

// An internal call whose name was never registered raises System.MissingMethodException naming
// the call, and its slot stays empty: a later registration is found by the next call.
void UnregisteredBody(System::Object*) {}
TEST_F(ObjectTest, UnregisteredInternalCallRaisesMissingMethodAndStaysUnbound) {
    // Static, so that all three calls share one slot and the lambdas need no capture; constinit
    // has the compiler insist on constant initialisation.
    static constinit ferrox::InternalCall<void(System::Object*)> s_Missing{
        "OndraEngine.Object::NotRegisteredForTests(OndraEngine.Object)"};
    EXPECT_EQ(Raised([] { s_Missing(nullptr); }),
              "System.MissingMethodException: "
              "OndraEngine.Object::NotRegisteredForTests(OndraEngine.Object)");
    // The same error again shows that the failed lookup was not stored in the slot.
    EXPECT_EQ(Raised([] { s_Missing(nullptr); }),
              "System.MissingMethodException: "
              "OndraEngine.Object::NotRegisteredForTests(OndraEngine.Object)");
    // Registered without the parameter list that the call's own name carries; the next call still
    // finds it.
    ferrox::AddInternalCall("OndraEngine.Object::NotRegisteredForTests", &UnregisteredBody);
    EXPECT_EQ(Raised([] { s_Missing(nullptr); }), "");
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
