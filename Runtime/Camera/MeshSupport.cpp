/*
 * Keeps the physics shapes cooked from a mesh, creates game objects and components for scripts,
 * and estimates how long a download still needs. The shape cache holds one handle per shape kind,
 * with 0 for none: the getters cook on first use, OnMeshChanged marks or rebuilds what exists, and
 * Release gives the handles back through the physics slot. The two component calls share one
 * failure path, in which the add fills an error text that is logged against the game object if it
 * still exists.
 */
#include "Camera/MeshSupport.h"

#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Core/Seams/ScriptingBridge.h"
#include "Scene/AddComponent.h"
#include "Time/TimeSource.h"

#include <limits>

ONDRA_DEFINE_SERVICE_SLOT(PhysicsShapeServicesSlot, PhysicsShapeServices, NullPhysicsShapeServices)

void MeshPhysicsShapeCache::Clear() {
    m_Convex = 0;
    m_TriangleMesh = 0;
    m_Stale = 0;
}

// Each kind has its own release call, and zeroing the handles makes a second Release do nothing.
void MeshPhysicsShapeCache::Release() {
    PhysicsShapeServices& physics = PhysicsShapeServicesSlot().Get();
    if (m_TriangleMesh != 0)
        physics.ReleaseTriangleMeshShape(m_TriangleMesh);
    if (m_Convex != 0)
        physics.ReleaseConvexShape(m_Convex);
    m_TriangleMesh = 0;
    m_Convex = 0;
}

// A cache with no shapes stays unmarked, because a shape cooked later is made from the mesh as it
// is then.
void MeshPhysicsShapeCache::MarkStale() {
    if (m_Convex != 0 || m_TriangleMesh != 0)
        m_Stale = 1;
}

// A handle of 0 means not cooked yet. A cook that returns 0 is not remembered as a failure, so the
// next call tries again.
std::uintptr_t MeshPhysicsShapeCache::GetTriangleMesh(Mesh& mesh) {
    if (m_TriangleMesh == 0)
        m_TriangleMesh = PhysicsShapeServicesSlot().Get().CookMeshShape(mesh, false);
    return m_TriangleMesh;
}

std::uintptr_t MeshPhysicsShapeCache::GetConvexMesh(Mesh& mesh) {
    if (m_Convex == 0)
        m_Convex = PhysicsShapeServicesSlot().Get().CookMeshShape(mesh, true);
    return m_Convex;
}

// Expects empty handles, since results are stored over what is held. The bits are independent:
// flags 6 (2 + 4) creates both kinds, flags 2 only the convex one.
void MeshPhysicsShapeCache::CreateFromFlags(Mesh& mesh, int flags) {
    PhysicsShapeServices& physics = PhysicsShapeServicesSlot().Get();
    if (flags & kTriangleMeshShape)
        m_TriangleMesh = physics.CreateShapeFromMeshData(mesh, false);
    if (flags & kRebuildShapes)
        m_Convex = physics.CreateShapeFromMeshData(mesh, true);
}

// The two bits are tested separately: flags 0 only marks, 1 does nothing, and 3 rebuilds without
// marking. Only kinds already held are rebuilt; a handle of 0 is left for its getter to cook on
// demand.
void MeshPhysicsShapeCache::OnMeshChanged(Mesh& mesh, int flags) {
    if (!(flags & kChangeKeepsShapes))
        MarkStale();
    if (!(flags & kRebuildShapes))
        return;
    PhysicsShapeServices& physics = PhysicsShapeServicesSlot().Get();
    // The old shape is released only once its replacement exists.
    if (m_TriangleMesh != 0) {
        // The old handle is kept aside because RebuildShape takes it as input and the member is
        // overwritten by the result.
        const std::uintptr_t old = m_TriangleMesh;
        m_TriangleMesh = physics.RebuildShape(mesh, false, old);
        physics.ReleaseReplacedShape(old, false);
    }
    if (m_Convex != 0) {
        const std::uintptr_t old = m_Convex;
        m_Convex = physics.RebuildShape(mesh, true, old);
        physics.ReleaseReplacedShape(old, true);
    }
}

// Only a null name gets the default; an empty string is passed on as given.
GameObject* CreateGameObjectForScript(const char* name) {
    return CreateGameObject(name != nullptr ? name : "New Game Object", "Transform", nullptr);
}

Component* AddComponentForScript(GameObject& go, const char* className) {
    // As below: the add's Awake may destroy the game object, so its ID is taken first.
    const int goID = go.GetInstanceID();
    std::string error;
    Component* component = AddComponentByName(go, className != nullptr ? className : "", &error);
    if (component == nullptr)
        LogMessage(error, 0, "", 0, kLogModeError,
                   FindObjectByInstanceIDNoLock(goID) != nullptr ? goID : 0);
    return component;
}

Component* AddComponentWithTypeForScript(GameObject& go, ScriptingClassPtr scriptClass) {
    ScriptingBridge& bridge = ScriptingBridgeSlot().Get();
    // A script's Awake may destroy the game object during the add: the error's context is
    // looked up by its instance ID afterwards rather than read from the object.
    const int goID = go.GetInstanceID();
    std::string error;
    Component* component = nullptr;
    // When the bridge has no behaviour class this is null, and every script class is then looked
    // up by name below.
    const ScriptingClassPtr behaviourBase =
        bridge.GetCommonClassForEngineClass(ClassID_FerroxBehaviour);
    if (scriptClass == nullptr) {
        error = "AddComponent asking for invalid type";
    } else if (behaviourBase != nullptr && bridge.IsSubclassOf(scriptClass, behaviourBase)) {
        component = AddComponent(go, ClassID_FerroxBehaviour, scriptClass, &error);
    } else {
        const std::string name = bridge.GetClassName(scriptClass);
        // A negative ID means that no engine class has this name.
        const int classID = ClassNameToID(name.c_str());
        if (classID >= 0)
            component = AddComponent(go, classID, nullptr, &error);
        else
            error =
                FormatString("Can't add component because class '%s' doesn't exist!", name.c_str());
    }
    if (component == nullptr)
        LogMessage(error, 0, "", 0, kLogModeError,
                   FindObjectByInstanceIDNoLock(goID) != nullptr ? goID : 0);
    return component;
}

// With 250 of 1000 bytes received after 5 s, the rate is 50 bytes/s and the remaining 750 bytes
// take 15 s.
double EstimateRemainingDownloadTime(std::uint32_t bytesReceived, std::uint32_t bytesExpected,
                                     double startTime, double now) {
    // Compared before subtracting because the counts are unsigned: receiving more than expected
    // would wrap to a huge remainder.
    const double remaining =
        bytesExpected > bytesReceived ? double(bytesExpected - bytesReceived) : 0.0;
    if (remaining <= 0.0)
        return 0.0;
    // Tested before the rate is formed, which would be 0 here and end up as a divisor.
    if (bytesReceived == 0)
        return std::numeric_limits<double>::infinity();
    // The floor of 0.1 s also covers a clock reading at or before the start, so the rate stays
    // finite and positive.
    double elapsed = now - startTime;
    if (elapsed < 0.1)
        elapsed = 0.1;
    const double rate = double(bytesReceived) / elapsed;
    return remaining / rate;
}

// startTime must come from the same clock as GetTimeSinceStartup, since the two are subtracted.
double EstimateRemainingDownloadTime(std::uint32_t bytesReceived, std::uint32_t bytesExpected,
                                     double startTime) {
    return EstimateRemainingDownloadTime(bytesReceived, bytesExpected, startTime,
                                         GetTimeSinceStartup());
}
