/*
 * Builds the managed objects that describe a collision to a script. CollisionBehaviourModules sits
 * in the slot of module services and turns a message's record into a call to MakeScriptCollision
 * or MakeScriptCollision2D. Both use CollisionShell, which checks the script classes, creates the
 * object and its contact array, and gives access to fields by name. Make must succeed before the
 * other helpers of the shell are used. Installing and uninstalling are paired through g_Installed
 * and g_Modules.next.
 */
#include "Physics/ScriptBindings/CollisionObjects.h"

#include "Core/BaseObject/MessageIdentifier.h"
#include "Core/Log/LogMessage.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/ScriptBehaviourModules.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Physics/Collider.h"
#include "Physics/PhysicsManager.h"
#include "Physics/Rigidbody.h"
#include "Physics2D/Physics2D.h"

#include <cstdint>
#include <cstring>

namespace {

// The contacts as the script value types lay them out; colliders by instance ID.
struct ScriptContactPoint {
    Vector3f point;
    Vector3f normal;
    std::int32_t thisColliderInstanceID;
    std::int32_t otherColliderInstanceID;
};
// Two 12-byte vectors and two 4-byte IDs: 12 + 12 + 4 + 4 = 32. Make compares this size with the
// script class, so both sides must change together.
static_assert(sizeof(ScriptContactPoint) == 32);
struct ScriptContactPoint2D {
    Vector2f point;
    Vector2f normal;
    std::int32_t colliderInstanceID;
    std::int32_t otherColliderInstanceID;
};
// Two 8-byte vectors and two IDs: 8 + 8 + 4 + 4 = 24.
static_assert(sizeof(ScriptContactPoint2D) == 24);

// 0 stands for no collider; the lookup of a hit's collider in the physics bindings reads it the
// same way.
std::int32_t InstanceIDOf(const Object* object) {
    return object != nullptr ? object->GetInstanceID() : 0;
}

ScriptingObjectPtr WrapperOf(Object* object) {
    return object != nullptr ? GetScriptingWrapperForObject(object) : nullptr;
}

ScriptingClassPtr ScriptClass(const char* name) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    return manager != nullptr ? manager->GetCommonClass("OndraEngine", name) : nullptr;
}

// A new collision object and its contact array, or null (with the error logged) when either
// script class is missing or differs from the layout filled here.
struct CollisionShell {
    ScriptingClassPtr cls = nullptr;
    ferrox::ObjectRef object;
    ScriptingArrayPtr contacts = nullptr;

    bool Make(const char* className, const char* contactName, std::size_t contactSize,
              std::int32_t count) {
        cls = ScriptClass(className);
        ScriptingClassPtr contactClass = ScriptClass(contactName);
        // The order of the tests matters: Field searches cls, so it may run only once cls is known
        // not to be null. Checking the element size here keeps Contact from writing past an
        // element.
        if (cls == nullptr || contactClass == nullptr ||
            ScriptingClassArrayElementSize(contactClass) != contactSize ||
            Field("m_Rigidbody") == nullptr || Field("m_Collider") == nullptr ||
            Field("m_Contacts") == nullptr || Field("m_RelativeVelocity") == nullptr) {
            ONDRA_ERROR_FORMAT("The script class OndraEngine.%s or OndraEngine.%s is missing or "
                               "differs",
                               className, contactName);
            return false;
        }
        // Both new objects are held by references from the start, so if one of them fails, the
        // other is released on return.
        object = ferrox::ObjectRef::Adopt(ScriptingObjectNew(cls));
        ferrox::ObjectRef array = ferrox::ObjectRef::Adopt(
            reinterpret_cast<ScriptingObjectPtr>(CreateScriptingArray(contactClass, count)));
        if (!object || !array)
            return false;
        // A borrowed pointer: once the local reference is gone, the array is kept by the
        // m_Contacts field of the object.
        contacts = reinterpret_cast<ScriptingArrayPtr>(array.Get());
        SetReference("m_Contacts", array.Get());
        return true;
    }
    const ferrox::Field* Field(const char* name) const { return ferrox::FindField(cls, name); }
    // The field is not checked for null, so only the four names tested in Make may be used.
    char* Slot(const char* name) const {
        return reinterpret_cast<char*>(object.Get()) + ScriptingFieldGetOffset(Field(name));
    }
    void SetReference(const char* name, ScriptingObjectPtr value) const {
        SetReferenceSlot(Slot(name), value);
    }
    // Copies raw bytes, which suits plain values such as vectors. Object references must go
    // through SetReference instead.
    template <class T> void SetValue(const char* name, const T& value) const {
        std::memcpy(Slot(name), &value, sizeof value);
    }
    // T must be the contact type whose size was given to Make, and index must lie between 0 and
    // count - 1.
    template <class T> T& Contact(std::int32_t index) const {
        return *static_cast<T*>(GetScriptingArrayElementPtr(contacts, index, sizeof(T)));
    }
};

// Overrides just the two collision factories. A message without a record gives a null object.
class CollisionBehaviourModules final : public ForwardingScriptBehaviourModules {
public:
    ScriptingObjectPtr MakeCollision(const MessageData& data) override {
        const auto* record = data.GetPointer<ContactRecord>();
        return record != nullptr ? MakeScriptCollision(*record) : nullptr;
    }
    ScriptingObjectPtr MakeCollision2D(const MessageData& data) override {
        const auto* record = data.GetPointer<Collision2DRecord>();
        return record != nullptr ? MakeScriptCollision2D(*record) : nullptr;
    }
};

CollisionBehaviourModules g_Modules;
bool g_Installed = false;

} // namespace

ScriptingObjectPtr MakeScriptCollision(const ContactRecord& record) {
    const auto count = static_cast<std::int32_t>(record.contacts.size());
    CollisionShell shell;
    if (!shell.Make("Collision", "ContactPoint", sizeof(ScriptContactPoint), count))
        return nullptr;
    // The receiver is side 0 unless the record is flipped; the object describes the other side.
    const bool flipped = record.flipped;
    shell.SetReference("m_Rigidbody", WrapperOf(flipped ? record.rigidbody0 : record.rigidbody1));
    shell.SetReference("m_Collider", WrapperOf(flipped ? record.collider0 : record.collider1));
    // Signs change in opposite cases. Unflipped, a velocity of (1, 0, 0) is stored as (-1, 0, 0)
    // while the normals are kept; flipped, the velocity is kept and the normals are negated.
    shell.SetValue("m_RelativeVelocity",
                   flipped ? record.relativeVelocity : -record.relativeVelocity);
    for (std::int32_t i = 0; i < count; ++i) {
        const ContactPointRecord& p = record.contacts[static_cast<std::size_t>(i)];
        auto& out = shell.Contact<ScriptContactPoint>(i);
        out.point = p.point;
        out.normal = flipped ? -p.normal : p.normal;
        out.thisColliderInstanceID = InstanceIDOf(flipped ? p.otherCollider : p.thisCollider);
        out.otherColliderInstanceID = InstanceIDOf(flipped ? p.thisCollider : p.otherCollider);
    }
    // Gives the shell's count to the caller. On the early return above, the shell releases
    // whatever it had made.
    return shell.object.Detach();
}

ScriptingObjectPtr MakeScriptCollision2D(const Collision2DRecord& record) {
    const auto count = static_cast<std::int32_t>(record.contactPoints.size());
    CollisionShell shell;
    if (!shell.Make("Collision2D", "ContactPoint2D", sizeof(ScriptContactPoint2D), count))
        return nullptr;
    // The record is already the receiver's view; the object describes the other party.
    shell.SetReference("m_Rigidbody", WrapperOf(record.otherRigidbody));
    shell.SetReference("m_Collider", WrapperOf(record.otherCollider));
    shell.SetValue("m_RelativeVelocity", record.relativeVelocity);
    for (std::int32_t i = 0; i < count; ++i) {
        auto& out = shell.Contact<ScriptContactPoint2D>(i);
        out.point = record.contactPoints[static_cast<std::size_t>(i)];
        // The record has one normal for the whole collision, so it is repeated in each contact.
        out.normal = record.normal;
        out.colliderInstanceID = InstanceIDOf(record.otherCollider);
        out.otherColliderInstanceID = InstanceIDOf(record.collider);
    }
    return shell.object.Detach();
}

// A second call must not get through: Install would return g_Modules itself, and next would then
// point back to its own object.
void InstallCollisionObjects() {
    if (g_Installed)
        return;
    g_Installed = true;
    g_Modules.next = ScriptBehaviourModulesSlot().Install(&g_Modules);
}

void UninstallCollisionObjects() {
    if (!g_Installed)
        return;
    g_Installed = false;
    // The earlier services are put back only if this object is still the one installed, so a later
    // replacement is not overwritten.
    if (&ScriptBehaviourModulesSlot().Get() == &g_Modules)
        ScriptBehaviourModulesSlot().Install(g_Modules.next);
    g_Modules.next = nullptr;
}
