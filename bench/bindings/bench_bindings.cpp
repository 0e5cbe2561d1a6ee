// Internal calls as scripts make them: Transform position get and set by reference through a
// resolved slot against the direct C++ calls, and the maths bodies through their slots against
// GLM.
#include "Core/BaseObject/GameObject.h"
#include "Core/Math/AABB.h"
#include "Core/Math/Quaternion.h"
#include "Core/Math/Vector3.h"
#include "Ferrox/Bindings/MathsBindings.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/testing/RuntimeStart.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstring>
#include <memory>

namespace {

// The script-side half of the class pair. These classes share names with the engine's native ones,
// so code in this namespace has to write ::Transform or ::GameObject to reach the native type.
class EngineObject : public System::Object {
    FERROX_CLASS(EngineObject, System::Object)
public:
// The field list is written once and expanded twice, first to declare the members and then, in
// FERROX_DESCRIBE, to record them, so the two cannot drift apart.
#define BENCH_BINDINGS_OBJECT_FIELDS(F)                                                            \
    F(OndraEngine::ReferenceData, m_OndraRuntimeReferenceData, ferrox::kFieldPrivate)
    BENCH_BINDINGS_OBJECT_FIELDS(FERROX_DECLARE_FIELD)
    EngineObject() = default;
};
class Component : public EngineObject {
    FERROX_CLASS(Component, EngineObject)
public:
    Component() = default;
};
class Transform : public Component {
    FERROX_CLASS(Transform, Component)
public:
    Transform() = default;
};
class GameObject : public EngineObject {
    FERROX_CLASS(GameObject, EngineObject)
public:
    GameObject() = default;
};

FERROX_DESCRIBE(EngineObject){
    BENCH_BINDINGS_OBJECT_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Component) {
    (void)builder;
}
FERROX_DESCRIBE(Transform) {
    (void)builder;
}
FERROX_DESCRIBE(GameObject) {
    (void)builder;
}

void RegisterEngineImage(ferrox::Image& image) {
    const char* ns = "OndraEngine";
    OndraEngine::RegisterEngineValueTypes(image);
    // Registered under the name Object, which differs from the C++ name; the calls below pass no
    // name. Base classes come before the classes derived from them.
    ferrox::RegisterClass<EngineObject>(image, ns, "Object");
    ferrox::RegisterClass<Component>(image, ns);
    ferrox::RegisterClass<Transform>(image, ns);
    ferrox::RegisterClass<GameObject>(image, ns);
}

// One engine with the bridge and the bindings registered, and one game object whose transform
// has a parent (so the world position is computed), made on first use and kept.
struct BindingScene {
    // Declared before world, so it is destroyed after it and still captures what the engine logs
    // while shutting down.
    std::unique_ptr<EngineLogCapture> quiet;
    std::unique_ptr<EngineWorld> world;
    ::Transform* transform = nullptr;
    ScriptingObjectPtr wrapper = nullptr;

    // The order matters: registrations come first, then the runtime with its image, then the
    // engine world, then the manager, and only then the objects and the wrapper that rely on them
    // all.
    BindingScene() {
        AddScriptBindingRegistrations();
        RegisterInternalCallsAndModules();
        static const ferrox::ImageDefinition images[] = {{"OndraEngine", &RegisterEngineImage}};
        ferrox::harness::StartRuntimeOrAbort(images);
        EngineWorldOptions options;
        options.modules = {&FerroxModule()};
        world = std::make_unique<EngineWorld>(options);
        quiet = std::make_unique<EngineLogCapture>();
        auto* manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        // Names the image registered above with a .dll suffix, and is set before AwakeFromLoad so
        // the manager has it when it wakes.
        manager->m_AssemblyNames = {"OndraEngine.dll"};
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        ::GameObject* parent = CreateGameObject("Parent", "Transform", nullptr);
        ::GameObject* child = CreateGameObject("Child", "Transform", nullptr);
        // Casts the query's result without a check, which holds because both objects are created
        // with a Transform component.
        auto transformOf = [](::GameObject* go) {
            return static_cast<::Transform*>(go->QueryComponentOfClass(::Transform::kClassID));
        };
        transform = transformOf(child);
        transform->SetParent(transformOf(parent));
        // Puts the parent away from the origin, so the child's world position really depends on
        // it.
        transformOf(parent)->SetPosition(Vector3f{1.0f, 2.0f, 3.0f});
        // The managed object that the slot calls take as their instance; it stands for the same
        // child transform that the direct calls use.
        wrapper = GetScriptingWrapperForObject(transform);
    }
};

// Built by the first benchmark that asks and shared by the rest, so positions set by one benchmark
// are still there for the next. The GLM rows never call it and need no engine.
BindingScene& Scene() {
    static BindingScene scene;
    return scene;
}

// The script side's slots: resolved on first use, then called through the cached pointer.
ferrox::InternalCall<void(System::Object*, Vector3f*)> s_GetPosition{
    "OndraEngine.Transform::INTERNAL_get_position(OndraEngine.Vector3&)"};
// The first argument is the script object the method is called on. The vector travels by pointer,
// matching the by-reference parameter in the signature string.
ferrox::InternalCall<void(System::Object*, const Vector3f*)> s_SetPosition{
    "OndraEngine.Transform::INTERNAL_set_position(OndraEngine.Vector3&)"};

void BM_PositionGetThroughSlot(benchmark::State& state) {
    BindingScene& scene = Scene();
    Vector3f position{};
    for (auto _ : state) {
        // The first call also resolves the slot inside the timed loop, a one-off cost spread over
        // all iterations.
        s_GetPosition(scene.wrapper, &position);
        benchmark::DoNotOptimize(position);
    }
}
BENCHMARK(BM_PositionGetThroughSlot);

void BM_PositionGetDirect(benchmark::State& state) {
    BindingScene& scene = Scene();
    ::Transform* transform = scene.transform;
    // Makes the pointer opaque to the compiler, so it cannot use what it knows about the object to
    // shorten the direct call.
    benchmark::DoNotOptimize(transform);
    for (auto _ : state) {
        Vector3f position = transform->GetPosition();
        benchmark::DoNotOptimize(position);
    }
}
BENCHMARK(BM_PositionGetDirect);

void BM_PositionSetThroughSlot(benchmark::State& state) {
    BindingScene& scene = Scene();
    Vector3f position{4.0f, 5.0f, 6.0f};
    for (auto _ : state) {
        // Moving x inside the loop keeps the set from being one repeated value; the direct version
        // does the same, so both carry the same extra addition.
        position.x += 1.0f;
        s_SetPosition(scene.wrapper, &position);
    }
}
BENCHMARK(BM_PositionSetThroughSlot);

void BM_PositionSetDirect(benchmark::State& state) {
    BindingScene& scene = Scene();
    ::Transform* transform = scene.transform;
    benchmark::DoNotOptimize(transform);
    Vector3f position{4.0f, 5.0f, 6.0f};
    for (auto _ : state) {
        position.x += 1.0f;
        transform->SetPosition(position);
    }
}
BENCHMARK(BM_PositionSetDirect);

// ---- maths through the slots against GLM ----

ferrox::InternalCall<void(const Quaternionf*, const Quaternionf*, float, Quaternionf*)> s_Slerp{
    "OndraEngine.Quaternion::INTERNAL_CALL_Slerp"};
ferrox::InternalCall<void(const ScriptMatrix4x4*, ScriptMatrix4x4*)> s_Inverse{
    "OndraEngine.Matrix4x4::INTERNAL_CALL_Inverse"};
ferrox::InternalCall<void(const Vector3f*, const Quaternionf*, const Vector3f*, ScriptMatrix4x4*)>
    s_TRS{"OndraEngine.Matrix4x4::INTERNAL_CALL_TRS"};
ferrox::InternalCall<void(const Vector3f*, const Vector3f*, Quaternionf*)> s_LookRotation{
    "OndraEngine.Quaternion::INTERNAL_CALL_LookRotation"};

// Two fixed rotations, 0.3 and 1.7 radians, shared by the slot and GLM rows so both work on the
// same input. The axes are normalised because angleAxis expects a unit axis.
const glm::quat kA = glm::angleAxis(0.3f, glm::normalize(glm::vec3(1, 2, 3)));
const glm::quat kB = glm::angleAxis(1.7f, glm::normalize(glm::vec3(-2, 1, 0.5f)));

void BM_SlerpBody(benchmark::State& state) {
    // Called only for its side effect: the slot can be resolved once the bindings are registered
    // and the runtime is up. The other slot-based maths benchmarks do the same.
    Scene();
    // Copied by member name, because GLM's quaternion constructor takes w first while this one is
    // given w last.
    const Quaternionf a{kA.x, kA.y, kA.z, kA.w};
    const Quaternionf b{kB.x, kB.y, kB.z, kB.w};
    Quaternionf out{};
    float t = 0.25f;
    for (auto _ : state) {
        // Hides the value of t from the compiler, so the interpolation cannot be worked out once
        // and reused for every iteration.
        benchmark::DoNotOptimize(t);
        s_Slerp(&a, &b, t, &out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_SlerpBody);

void BM_SlerpGlm(benchmark::State& state) {
    float t = 0.25f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t);
        glm::quat out = glm::slerp(kA, kB, t);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_SlerpGlm);

// GLM reads this as four columns, the last one being the translation (1, -1, 2). The upper 3x3
// part has a determinant of about 8.8, so the matrix can be inverted.
const float kMatrix[16] = {2, 0.1f, 0, 0, 0.5f, 3, 0.3f, 0, 0, 0.2f, 1.5f, 0, 1, -1, 2, 1};

void BM_InverseBody(benchmark::State& state) {
    Scene();
    ScriptMatrix4x4 in{};
    // Copies as many bytes as in.m holds, so in.m must not be larger than the 64 bytes of kMatrix.
    std::memcpy(in.m, kMatrix, sizeof in.m);
    ScriptMatrix4x4 out{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(in);
        s_Inverse(&in, &out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_InverseBody);

void BM_InverseGlm(benchmark::State& state) {
    glm::mat4 in;
    std::memcpy(&in[0][0], kMatrix, sizeof kMatrix);
    for (auto _ : state) {
        benchmark::DoNotOptimize(in);
        glm::mat4 out = glm::inverse(in);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_InverseGlm);

void BM_TRSBody(benchmark::State& state) {
    Scene();
    const Vector3f position{1.0f, -2.0f, 3.0f};
    const Quaternionf rotation{kA.x, kA.y, kA.z, kA.w};
    const Vector3f scale{2.0f, 0.5f, 1.5f};
    ScriptMatrix4x4 out{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(position);
        s_TRS(&position, &rotation, &scale, &out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_TRSBody);

void BM_TRSGlm(benchmark::State& state) {
    const glm::vec3 position(1.0f, -2.0f, 3.0f);
    const glm::vec3 scale(2.0f, 0.5f, 1.5f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(position);
        // Read from right to left: a point is scaled, then rotated, then moved. Another order
        // would build a different matrix from the same three inputs.
        glm::mat4 out = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(kA) *
                        glm::scale(glm::mat4(1.0f), scale);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_TRSGlm);

void BM_LookRotationBody(benchmark::State& state) {
    Scene();
    const Vector3f forward{1.0f, 0.5f, 2.0f};
    const Vector3f up{0.0f, 1.0f, 0.0f};
    Quaternionf out{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(forward);
        s_LookRotation(&forward, &up, &out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_LookRotationBody);

void BM_LookRotationGlm(benchmark::State& state) {
    const glm::vec3 forward(1.0f, 0.5f, 2.0f);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(forward);
        // quatLookAt turns the -Z axis towards its direction, so negating the vector brings +Z
        // onto forward. It also expects unit length, hence the normalise; the slot version is
        // handed the raw vector.
        glm::quat out = glm::quatLookAt(-glm::normalize(forward), up);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_LookRotationGlm);

} // namespace

BENCHMARK_MAIN();
