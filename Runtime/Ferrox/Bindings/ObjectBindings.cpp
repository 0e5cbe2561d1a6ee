// Bodies of OndraEngine.Object, Component, GameObject and Transform.

#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/Component.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/Matrix3x3.h"
#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Rotation.h"
#include "Ferrox/Bindings/BindingSupport.h"
#include "Ferrox/Bindings/ScriptBindingTables.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/ScriptObjects.h"
#include "Ferrox/ScriptingExceptions.h"
#include "Ferrox/ScriptingManager.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Player/LevelLoading.h"
#include "Scene/AddComponent.h"
#include "Scene/CloneObject.h"
#include "Scene/DestroyObject.h"
#include "Scene/SceneQueries.h"
#include "Scene/Transform.h"
#include "ferrox/runtime/Exception.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

using ferrox::ObjectRef;

// Class IDs of the component shortcuts.
constexpr int kRigidbodyClassID = 54;
// The camera, light and animation IDs (20, 108, 111) are used with the exact-class query in the
// tables below; rigidbody, renderer, audio source and collider (54, 25, 82, 56) go through the
// QueryComponentOfClass variant. They are template arguments there, so they must stay compile-time
// constants.
constexpr int kCameraClassID = 20;
constexpr int kLightClassID = 108;
constexpr int kAnimationClassID = 111;
constexpr int kRendererClassID = 25;
constexpr int kAudioSourceClassID = 82;
constexpr int kColliderClassID = 56;
// Transform::SetParent without kWorldPositionStays: the local values are kept.
constexpr int kKeepLocalValues = 2;

// Hands back a reference, so an unusable receiver has to end in the raise inside ReceiverOrRaise;
// the functions below use the result without a null test.
Component& SelfComponent(ScriptingObjectPtr self) {
    return ReceiverOrRaise<Component>(self, ClassID_Component);
}
GameObject& SelfGameObject(ScriptingObjectPtr self) {
    return ReceiverOrRaise<GameObject>(self, ClassID_GameObject);
}
// Two checks in a row: the component itself must resolve, and then it must have a game object.
// Most Component calls start here because they act on the game object, not on the component.
GameObject& GameObjectOfComponent(ScriptingObjectPtr self) {
    return GetGameObjectOrRaise(SelfComponent(self));
}
Transform& SelfTransform(ScriptingObjectPtr self) {
    return ReceiverOrRaise<Transform>(self, Transform::kClassID);
}

ScriptingClassPtr ClassOfTypeOrRaise(ScriptingObjectPtr type) {
    // The inner check stops a null type object before the conversion, the outer one stops a type
    // for which the conversion finds no class. Callers therefore get a usable class or an
    // exception, not null.
    return ScriptingEnsureNotNull(ScriptingClassFromSystemTypeImpl(ScriptingEnsureNotNull(type)));
}
// The array searches answer a null type with an empty array rather than an error.
ScriptingClassPtr ClassOfTypeOrNone(ScriptingObjectPtr type) {
    // Only a null type is let through as null. A type object that has no scripting class still
    // raises.
    return type != nullptr ? ClassOfTypeOrRaise(type) : nullptr;
}

// ---- Object ----

bool Object_CompareBaseObjectsInternal(ScriptingObjectPtr a, ScriptingObjectPtr b) {
    // Both references are passed on unresolved, so null and already destroyed objects are judged
    // by CompareBaseObjects and do not raise here.
    return Object::CompareBaseObjects(a, b);
}

ObjectRef Object_Internal_CloneSingle(ScriptingObjectPtr data) {
    return ferrox::CallBody([&] {
        // Cloning needs a live source, as the pointer is dereferenced at once; the raising lookup
        // covers a null or destroyed one.
        Object& source = *ScriptingObjectToObjectOrRaise(data, ClassID_Object);
        return WrapObject(CloneObject(source));
    });
}

void Object_Destroy(ScriptingObjectPtr object, float delay) {
    // Works from the instance ID and does not look up the native object, so an object that is
    // already gone is no error at this point.
    DestroyObjectFromScripting(ScriptingObjectToInstanceID(object), delay);
}

void Object_DestroyImmediate(ScriptingObjectPtr object, std::int32_t allowDestroyingAssets) {
    // The lookup used here does not raise, so a null pointer can reach the destroy function. The
    // flag arrives as a 32-bit integer and any value other than 0 counts as true.
    DestroyObjectFromScriptingImmediate(ScriptingObjectToObject(object, ClassID_Object),
                                        allowDestroyingAssets != 0);
}

ObjectRef Object_FindObjectsOfType(ScriptingObjectPtr type) {
    // A null type raises here, in contrast to the GetComponents calls, which go through
    // ClassOfTypeOrNone.
    return AdoptScriptObject(FindObjectsOfTypeScripting(ClassOfTypeOrRaise(type), 1));
}

ObjectRef Object_get_name(ScriptingObjectPtr self) {
    // Reading the name of a destroyed object raises; Object_ToString below is the call that
    // accepts one.
    return NewScriptString(ScriptingObjectToObjectOrRaise(self, ClassID_Object)->GetName());
}

void Object_set_name(ScriptingObjectPtr self, ScriptingObjectPtr name) {
    // The receiver is resolved before the name is converted, so a destroyed object raises first.
    // The converted string is a temporary that lives until the end of the SetName statement, which
    // keeps its c_str() valid for the call.
    Object* object = ScriptingObjectToObjectOrRaise(self, ClassID_Object);
    object->SetName(ScriptingStringArgument(name).c_str());
}

// The cast keeps the bits and only drops the sign: -1 from a script becomes 0xFFFFFFFF, every flag
// set.
void Object_set_hideFlags(ScriptingObjectPtr self, std::int32_t flags) {
    ScriptingObjectToObjectOrRaise(self, ClassID_Object)
        ->SetHideFlags(static_cast<unsigned>(flags));
}

void Object_DontDestroyOnLoad(ScriptingObjectPtr object) {
    // A null or destroyed object is ignored without an error.
    if (Object* native = ScriptingObjectToObject(object, ClassID_Object))
        DontDestroyOnLoad(*native);
}

ObjectRef Object_ToString(ScriptingObjectPtr self) {
    std::string text;
    // The native pointer may be null here. The display name function handles that case too, so
    // converting a destroyed object to text does not raise as get_name does.
    GetObjectDisplayName(text, ScriptingObjectToObject(self, ClassID_Object));
    return NewScriptString(text.c_str());
}

// ---- Component ----

ObjectRef Component_InternalGetTransform(ScriptingObjectPtr self) {
    // The transform is reached through the game object, so a component without one raises.
    return WrapObject(GameObjectOfComponent(self).GetTransformComponent());
}
// A template because the call table needs one function per script property, each taking only the
// receiver; the class ID is thus fixed when the table row is written and does not come from the
// script.
template <int ClassID> ObjectRef Component_QueryOfClass(ScriptingObjectPtr self) {
    return WrapObject(GameObjectOfComponent(self).QueryComponentOfClass(ClassID));
}
// The exact-class variant, kept separate so that each table row chooses its kind of search.
template <int ClassID> ObjectRef Component_QueryExactClass(ScriptingObjectPtr self) {
    return WrapObject(GameObjectOfComponent(self).QueryComponentExactClass(ClassID));
}

ObjectRef Component_InternalGetGameObject(ScriptingObjectPtr self) {
    // Uses the pointer accessor rather than GameObjectOfComponent: a component with no game object
    // passes null to WrapObject instead of raising.
    return WrapObject(SelfComponent(self).GetGameObjectPtr());
}

ObjectRef Component_GetComponent(ScriptingObjectPtr self, ScriptingObjectPtr type) {
    // The type object is passed on as it came, so a null type is dealt with by the search and not
    // by ClassOfTypeOrRaise.
    return ObjectRef(GetComponentOfScriptingType(GameObjectOfComponent(self), type));
}

ObjectRef Component_GetComponents(ScriptingObjectPtr self, ScriptingObjectPtr type) {
    // Resolved ahead of the type, so a destroyed component raises even when the type is null and
    // the answer would have been an empty array.
    GameObject& go = GameObjectOfComponent(self);
    // The four flags follow the order seen in GameObject_GetComponentsInternal: search type as
    // array type, recursive, include inactive, search parents. So this call searches this game
    // object only, includes inactive components and does not return an array typed by the search
    // type.
    return AdoptScriptObject(
        GetComponentsFromScripting(go, ClassOfTypeOrNone(type), false, false, true, false));
}

ObjectRef Component_GetComponentsWithCorrectReturnType(ScriptingObjectPtr self,
                                                       ScriptingObjectPtr type) {
    GameObject& go = GameObjectOfComponent(self);
    // Same search as Component_GetComponents; only the first flag differs, which makes the
    // returned array's element type the searched type.
    return AdoptScriptObject(
        GetComponentsFromScripting(go, ClassOfTypeOrNone(type), true, false, true, false));
}

void Component_GetComponentsForListInternal(ScriptingObjectPtr self, ScriptingObjectPtr searchType,
                                            ScriptingObjectPtr listElementType,
                                            std::int32_t recursive, std::int32_t includeInactive,
                                            ScriptingObjectPtr resultList) {
    // The matches go into resultList, so nothing is returned. The fixed false is the
    // search-parents flag, which only the GameObject version lets the script choose.
    GetComponentsForListFromScripting(GameObjectOfComponent(self), searchType, listElementType,
                                      ScriptingBoolArgument(recursive),
                                      ScriptingBoolArgument(includeInactive), false, resultList);
}

// The options argument is accepted and not used: an unreceived message is dropped silently.
void Component_SendMessageUpwards(ScriptingObjectPtr self, ScriptingObjectPtr methodName,
                                  ScriptingObjectPtr value, std::int32_t /*options*/) {
    // Fetched in its own statement because C++ does not fix the order in which call arguments are
    // evaluated; this way a bad receiver raises before the method name is converted.
    GameObject& go = GameObjectOfComponent(self);
    SendScriptMessageUpwards(go, ScriptingStringArgument(methodName), value);
}
void Component_SendMessage(ScriptingObjectPtr self, ScriptingObjectPtr methodName,
                           ScriptingObjectPtr value, std::int32_t /*options*/) {
    // The component only serves to find its game object; from here the call is the same as
    // GameObject_SendMessage on that object.
    GameObject& go = GameObjectOfComponent(self);
    SendScriptMessage(go, ScriptingStringArgument(methodName), value);
}
void Component_BroadcastMessage(ScriptingObjectPtr self, ScriptingObjectPtr methodName,
                                ScriptingObjectPtr value, std::int32_t /*options*/) {
    // Receiver first, then the name, as in the other two message calls.
    GameObject& go = GameObjectOfComponent(self);
    BroadcastScriptMessage(go, ScriptingStringArgument(methodName), value);
}

// ---- GameObject ----

ObjectRef GameObject_GetComponent(ScriptingObjectPtr self, ScriptingObjectPtr type) {
    // Same search as Component_GetComponent, with the receiver already being the game object.
    return ObjectRef(GetComponentOfScriptingType(SelfGameObject(self), type));
}

ObjectRef GameObject_GetComponentByName(ScriptingObjectPtr self, ScriptingObjectPtr className) {
    // Resolved before the class name is converted, so a destroyed receiver is the first error
    // reported.
    GameObject& go = SelfGameObject(self);
    return ObjectRef(GetComponentByClassName(go, ScriptingStringArgument(className).c_str()));
}

// Script booleans come in as 32-bit integers and are converted by ScriptingBoolArgument; functions
// that return one use a plain bool.
void GameObject_set_isStatic(ScriptingObjectPtr self, std::int32_t value) {
    SelfGameObject(self).SetIsStatic(ScriptingBoolArgument(value));
}

void GameObject_GetComponentsForListInternal(ScriptingObjectPtr self, ScriptingObjectPtr searchType,
                                             ScriptingObjectPtr listElementType,
                                             std::int32_t recursive, std::int32_t includeInactive,
                                             std::int32_t searchParents,
                                             ScriptingObjectPtr resultList) {
    // The same routine as the Component version, but with the search-parents flag taken from the
    // script.
    GetComponentsForListFromScripting(
        SelfGameObject(self), searchType, listElementType, ScriptingBoolArgument(recursive),
        ScriptingBoolArgument(includeInactive), ScriptingBoolArgument(searchParents), resultList);
}

ObjectRef GameObject_GetComponentsInternal(ScriptingObjectPtr self, ScriptingObjectPtr type,
                                           std::int32_t useSearchTypeAsArrayReturnType,
                                           std::int32_t recursive, std::int32_t includeInactive,
                                           std::int32_t searchParents) {
    // The general form of the array search. Passing false, false, true, false for the flags gives
    // what Component_GetComponents does. A null type becomes a null class and is not an error, but
    // a destroyed receiver still raises first.
    GameObject& go = SelfGameObject(self);
    return AdoptScriptObject(GetComponentsFromScripting(
        go, ClassOfTypeOrNone(type), ScriptingBoolArgument(useSearchTypeAsArrayReturnType),
        ScriptingBoolArgument(recursive), ScriptingBoolArgument(includeInactive),
        ScriptingBoolArgument(searchParents)));
}

ObjectRef GameObject_get_transform(ScriptingObjectPtr self) {
    return WrapObject(SelfGameObject(self).GetTransformComponent());
}
// Game object counterpart of Component_QueryOfClass: no step through a component is needed, so
// only the receiver itself can raise.
template <int ClassID> ObjectRef GameObject_QueryOfClass(ScriptingObjectPtr self) {
    return WrapObject(SelfGameObject(self).QueryComponentOfClass(ClassID));
}
template <int ClassID> ObjectRef GameObject_QueryExactClass(ScriptingObjectPtr self) {
    return WrapObject(SelfGameObject(self).QueryComponentExactClass(ClassID));
}

std::int32_t GameObject_get_layer(ScriptingObjectPtr self) {
    return SelfGameObject(self).GetLayer();
}
void GameObject_set_layer(ScriptingObjectPtr self, std::int32_t layer) {
    SelfGameObject(self).SetLayer(layer);
}
void GameObject_SetActive(ScriptingObjectPtr self, std::int32_t value) {
    SelfGameObject(self).SetActive(ScriptingBoolArgument(value));
}
bool GameObject_get_activeSelf(ScriptingObjectPtr self) {
    return SelfGameObject(self).IsSelfActive();
}
bool GameObject_get_activeInHierarchy(ScriptingObjectPtr self) {
    return SelfGameObject(self).IsActiveInHierarchy();
}

void GameObject_SendMessage(ScriptingObjectPtr self, ScriptingObjectPtr methodName,
                            ScriptingObjectPtr value, std::int32_t /*options*/) {
    // Kept as a separate statement so the receiver is checked before the method name is converted.
    GameObject& go = SelfGameObject(self);
    SendScriptMessage(go, ScriptingStringArgument(methodName), value);
}

// A failed add's error, with the game object as context while it still exists: a script's
// Awake run by the add may have destroyed it, so it is found again by its instance ID.
void LogAddFailure(const std::string& error, int gameObjectID) {
    // An add can fail without a message. Nothing is logged then, and the caller still answers
    // null.
    if (error.empty())
        return;
    const bool alive = FindObjectByInstanceIDNoLock(gameObjectID) != nullptr;
    // Context 0 stands for no object, so the log entry does not refer to a game object that is
    // gone.
    LogMessage(error, 0, "", __LINE__, kLogModeError, alive ? gameObjectID : 0);
}

// Shared end of both typed adds. A failure is written to the log and answered with null, not
// raised, so scripts must test the result.
ObjectRef AddComponentReporting(GameObject& go, int classID, ScriptingClassPtr scriptClass) {
    // Taken before the add because go may refer to a destroyed object afterwards; after
    // AddComponent only this number may be used, not the reference.
    const int goID = go.GetInstanceID();
    std::string error;
    Component* added = AddComponent(go, classID, scriptClass, &error);
    if (added == nullptr) {
        LogAddFailure(error, goID);
        return nullptr;
    }
    // Reached only with a component that was really added.
    return WrapObject(added);
}

ObjectRef GameObject_AddComponent(ScriptingObjectPtr self, ScriptingObjectPtr className) {
    GameObject& go = SelfGameObject(self);
    return ferrox::CallBody([&] {
        // Saved up front for the same reason as in AddComponentReporting: the add can run script
        // code that destroys the game object.
        const int goID = go.GetInstanceID();
        std::string error;
        Component* added =
            AddComponentByName(go, ScriptingStringArgument(className).c_str(), &error);
        // The failure is logged and execution goes on, so WrapObject receives null here and the
        // script gets null, as it does when GameObject_Find has no match.
        if (added == nullptr)
            LogAddFailure(error, goID);
        return WrapObject(added);
    });
}

// Adds the engine class the type stands for, or a script behaviour running the script class.
ObjectRef GameObject_Internal_AddComponentWithType(ScriptingObjectPtr self,
                                                   ScriptingObjectPtr type) {
    // Receiver and type are both checked before anything is created, so a bad argument raises with
    // the game object unchanged.
    GameObject& go = SelfGameObject(self);
    ScriptingClassPtr klass = ClassOfTypeOrRaise(type);
    return ferrox::CallBody([&]() -> ObjectRef {
        // Without a manager or its behaviour class, behaviourClass is null and each type is
        // handled as an engine class further down.
        FerroxManager* manager = GetFerroxManagerOrNull();
        ScriptingClassPtr behaviourClass =
            manager != nullptr ? manager->GetCommonClasses().ferroxBehaviour : nullptr;
        // Script route: only classes below the behaviour class qualify. The explicit inequality
        // keeps the behaviour class itself out, whatever the subclass test answers for equal
        // classes. A non-null behaviourClass also proves that manager is not null inside this
        // branch.
        if (behaviourClass != nullptr && klass != behaviourClass &&
            ScriptingClassIsSubclassOf(klass, behaviourClass)) {
            // The behaviour runs a script asset of its class: the one the game's data brought,
            // else one made for it now (kept by the manager, so later adds share it).
            if (manager->FindFerroxScriptForClass(klass) == nullptr) {
                // A null result does not stop the add; it goes on below, and a failure there is
                // reported in the usual way.
                FerroxScript* script = CreateFerroxScript(klass);
                // Its awake finds the class by its names; one those do not find (a nested
                // class) is given it directly, so the next add finds this asset.
                if (script != nullptr && script->GetClass() != klass)
                    script->SetClass(klass);
            }
            // All script behaviours are added under this one engine class ID; klass is what tells
            // them apart.
            return AddComponentReporting(go, ClassID_FerroxBehaviour, klass);
        }
        // Engine route: a negative ID means the type matches no engine class, while 0 and above
        // are accepted as IDs.
        const int engineClassID = GetEngineClassIDForScriptingClass(klass);
        if (engineClassID < 0) {
            // The game object's own ID can be used as context directly, with no check that it
            // still exists, since no add has run yet on this path.
            LogMessage(FormatString("Can't add component because '%s' is not derived from "
                                    "Component.",
                                    ScriptingClassGetName(klass)),
                       0, "", __LINE__, kLogModeError, go.GetInstanceID());
            return nullptr;
        }
        // An engine component has no script class, hence the null.
        return AddComponentReporting(go, engineClassID, nullptr);
    });
}

// Works the opposite way round from WrapObject: the script object exists first, and the new native
// object is connected to it, which is why nothing is returned.
void GameObject_Internal_CreateGameObject(ScriptingObjectPtr scriptObject,
                                          ScriptingObjectPtr name) {
    ferrox::CallBody([&] {
        // Held in a named local so the pointer given to CreateGameObject stays valid for the whole
        // call. The conversion runs for a null name too; the null test comes only afterwards.
        const std::string text = ScriptingStringArgument(name);
        // Only a null name gets the default. An empty string from the script is kept and gives an
        // object with an empty name.
        GameObject* go = CreateGameObject(name != nullptr ? text.c_str() : "New Game Object",
                                          "Transform", nullptr);
        // With no script object to connect, the game object is still created and is left without
        // this link.
        if (go != nullptr && scriptObject != nullptr)
            ConnectScriptingWrapperToObject(scriptObject, go);
    });
}

std::int64_t GameObject_Internal_GetHierarchyChangeCount() {
    return static_cast<std::int64_t>(GameObject::HierarchyChangeCount());
}

ObjectRef GameObject_Find(ScriptingObjectPtr path) {
    // The search yields a transform, so its game object is taken in a second step; no match gives
    // null, not an exception.
    Transform* found = FindActiveTransformWithPath(ScriptingStringArgument(path).c_str());
    return WrapObject(found != nullptr ? found->GetGameObjectPtr() : nullptr);
}

// ---- Transform ----

void Transform_INTERNAL_get_position(ScriptingObjectPtr self, Vector3f* out) {
    *out = SelfTransform(self).GetPosition();
}
// Vectors and quaternions cross the boundary by address and are read without a null test, so the
// script side must pass the address of a real value.
void Transform_INTERNAL_set_position(ScriptingObjectPtr self, const Vector3f* value) {
    SelfTransform(self).SetPosition(*value);
}
// The output is written only after the receiver has been resolved; when that raises, the script's
// variable keeps its old content.
void Transform_INTERNAL_get_localPosition(ScriptingObjectPtr self, Vector3f* out) {
    *out = SelfTransform(self).GetLocalPosition();
}
void Transform_INTERNAL_set_localPosition(ScriptingObjectPtr self, const Vector3f* value) {
    SelfTransform(self).SetLocalPosition(*value);
}
// The angles are handed on as they come, in degrees; no conversion to radians takes place here.
void Transform_INTERNAL_set_localEulerAngles(ScriptingObjectPtr self, const Vector3f* degrees) {
    SelfTransform(self).SetLocalEulerAngles(*degrees);
}
void Transform_INTERNAL_get_rotation(ScriptingObjectPtr self, Quaternionf* out) {
    *out = SelfTransform(self).GetRotation();
}
// The quaternion is passed on unchanged, with no normalising at this level.
void Transform_INTERNAL_set_rotation(ScriptingObjectPtr self, const Quaternionf* value) {
    SelfTransform(self).SetRotation(*value);
}
void Transform_INTERNAL_get_localRotation(ScriptingObjectPtr self, Quaternionf* out) {
    *out = SelfTransform(self).GetLocalRotation();
}
void Transform_INTERNAL_set_localRotation(ScriptingObjectPtr self, const Quaternionf* value) {
    SelfTransform(self).SetLocalRotation(*value);
}
void Transform_INTERNAL_get_localScale(ScriptingObjectPtr self, Vector3f* out) {
    *out = SelfTransform(self).GetLocalScale();
}
void Transform_INTERNAL_set_localScale(ScriptingObjectPtr self, const Vector3f* value) {
    SelfTransform(self).SetLocalScale(*value);
}

ObjectRef Transform_get_parentInternal(ScriptingObjectPtr self) {
    // A transform without a parent gives null.
    return WrapObject(SelfTransform(self).GetParent());
}
void Transform_set_parentInternal(ScriptingObjectPtr self, ScriptingObjectPtr parent) {
    Transform& transform = SelfTransform(self);
    // The cast down to Transform relies on ArgumentOfClass having been asked for Transform's class
    // ID. The property setter has no flag to offer, so it keeps the world position.
    transform.SetParent(static_cast<Transform*>(ArgumentOfClass(parent, Transform::kClassID)),
                        kWorldPositionStays);
}
void Transform_SetParent(ScriptingObjectPtr self, ScriptingObjectPtr parent,
                         std::int32_t worldPositionStays) {
    Transform& transform = SelfTransform(self);
    // True keeps the world position and lets the local values change; false keeps the local
    // values, so the object may move in the world under its new parent.
    transform.SetParent(static_cast<Transform*>(ArgumentOfClass(parent, Transform::kClassID)),
                        ScriptingBoolArgument(worldPositionStays) ? kWorldPositionStays
                                                                  : kKeepLocalValues);
}

// Script matrices need not be 16-byte aligned: copy through an aligned local.
void WriteMatrix(const Matrix4x4f& matrix, float* out) {
    // Copies 16 floats of 4 bytes, 64 bytes in all, in the engine's own element order; the
    // destination must have that much room.
    std::memcpy(out, matrix.m_Data, sizeof(float) * 16);
}
void Transform_INTERNAL_get_worldToLocalMatrix(ScriptingObjectPtr self, float* out) {
    WriteMatrix(SelfTransform(self).GetWorldToLocalMatrix(), out);
}
void Transform_INTERNAL_get_localToWorldMatrix(ScriptingObjectPtr self, float* out) {
    // This getter fills a matrix given to it, so the aligned local is needed: the script's pointer
    // could not be used as the target directly.
    Matrix4x4f matrix;
    SelfTransform(self).GetLocalToWorldMatrix(matrix);
    WriteMatrix(matrix, out);
}

void Transform_INTERNAL_CALL_RotateAroundInternal(ScriptingObjectPtr self, const Vector3f* axis,
                                                  float angle) {
    // Axis and angle are passed through as given; nothing is normalised or converted here.
    SelfTransform(self).RotateAroundInternal(*axis, angle);
}

void Transform_INTERNAL_CALL_LookAt(ScriptingObjectPtr self, const Vector3f* worldPosition,
                                    const Vector3f* worldUp) {
    // Turns the transform to face a world position. The look rotation from forward and up is tried
    // first; if that fails, a rotation that takes +Z onto the direction is used, and if the target
    // is practically at the transform's own position, nothing changes.
    Transform& transform = SelfTransform(self);
    const Vector3f position = transform.GetPosition();
    // Points from the transform to the target in world space and is not normalised: from (1, 0, 0)
    // to (1, 0, 5) it is (0, 0, 5).
    const Vector3f forward{worldPosition->x - position.x, worldPosition->y - position.y,
                           worldPosition->z - position.z};
    Quaternionf rotation{0.0f, 0.0f, 0.0f, 1.0f};
    // A false answer means no rotation could be made from forward and worldUp, so the block below
    // has to fill in rotation itself.
    if (!LookRotationToQuaternion(forward, *worldUp, rotation)) {
        const float length =
            std::sqrt(forward.x * forward.x + forward.y * forward.y + forward.z * forward.z);
        // A target at the transform's position gives length 0 and so no direction. Returning here
        // keeps the present rotation and avoids dividing by a value at or near zero.
        if (length <= 0.00001f)
            return;
        // The fallback needs a unit vector: forward (0, 5, 0) has length 5 and becomes (0, 1, 0),
        // so the rotation built next carries +Z onto +Y. worldUp plays no part in it, so the roll
        // about the direction is not controlled by the caller.
        const Vector3f direction{forward.x / length, forward.y / length, forward.z / length};
        Matrix3x3f m;
        m.SetFromToRotation(Vector3f{0.0f, 0.0f, 1.0f}, direction);
        MatrixToQuaternion(m, rotation);
    }
    // Both routes end here with a world rotation, so a rotated parent does not throw the aim off.
    transform.SetRotation(rotation);
}

// The value is computed before it is stored, so direction and result may point to the same vector.
// The same holds for the four conversions after this one.
void Transform_INTERNAL_CALL_TransformDirection(ScriptingObjectPtr self, const Vector3f* direction,
                                                Vector3f* result) {
    *result = SelfTransform(self).TransformDirection(*direction);
}
void Transform_INTERNAL_CALL_InverseTransformDirection(ScriptingObjectPtr self,
                                                       const Vector3f* direction,
                                                       Vector3f* result) {
    *result = SelfTransform(self).InverseTransformDirection(*direction);
}
// Directions, vectors and points each have their own Transform method; keep each wrapper paired
// with the method of its own kind.
void Transform_INTERNAL_CALL_InverseTransformVector(ScriptingObjectPtr self, const Vector3f* vector,
                                                    Vector3f* result) {
    *result = SelfTransform(self).InverseTransformVector(*vector);
}
void Transform_INTERNAL_CALL_TransformPoint(ScriptingObjectPtr self, const Vector3f* point,
                                            Vector3f* result) {
    *result = SelfTransform(self).TransformPoint(*point);
}
void Transform_INTERNAL_CALL_InverseTransformPoint(ScriptingObjectPtr self, const Vector3f* point,
                                                   Vector3f* result) {
    *result = SelfTransform(self).InverseTransformPoint(*point);
}

ObjectRef Transform_get_root(ScriptingObjectPtr self) {
    return WrapObject(SelfTransform(self).GetRoot());
}
std::int32_t Transform_get_childCount(ScriptingObjectPtr self) {
    return SelfTransform(self).GetChildCount();
}
void Transform_SetAsFirstSibling(ScriptingObjectPtr self) {
    SelfTransform(self).SetAsFirstSibling();
}
ObjectRef Transform_Find(ScriptingObjectPtr self, ScriptingObjectPtr name) {
    // Resolved before the name is converted; a path with no match gives null and does not raise.
    Transform& transform = SelfTransform(self);
    return WrapObject(
        transform.FindRelativeTransformWithPath(ScriptingStringArgument(name).c_str()));
}
void Transform_INTERNAL_get_lossyScale(ScriptingObjectPtr self, Vector3f* out) {
    *out = SelfTransform(self).GetWorldScaleLossy();
}
bool Transform_get_hasChanged(ScriptingObjectPtr self) {
    return SelfTransform(self).HasChanged();
}
void Transform_set_hasChanged(ScriptingObjectPtr self, std::int32_t value) {
    SelfTransform(self).SetHasChanged(ScriptingBoolArgument(value));
}
ObjectRef Transform_GetChild(ScriptingObjectPtr self, std::int32_t index) {
    Transform& transform = SelfTransform(self);
    // Valid indexes are 0 to the child count minus 1: with 3 children, 2 is accepted while 3 and
    // -1 raise. The test is needed because GetChild below is given the index unchecked.
    if (index < 0 || index >= transform.GetChildCount())
        RaiseEngineException("%s", "Transform child out of bounds");
    return WrapObject(transform.GetChild(index));
}

// Destroy and DestroyObject are two script names for one function, so a change to Object_Destroy
// affects both.
const InternalCallEntry kObjectCalls[] = {
    {"OndraEngine.Object::CompareBaseObjectsInternal", &Object_CompareBaseObjectsInternal},
    {"OndraEngine.Object::Internal_CloneSingle", &Object_Internal_CloneSingle},
    {"OndraEngine.Object::Destroy", &Object_Destroy},
    {"OndraEngine.Object::DestroyObject", &Object_Destroy},
    {"OndraEngine.Object::DestroyImmediate", &Object_DestroyImmediate},
    {"OndraEngine.Object::FindObjectsOfType", &Object_FindObjectsOfType},
    {"OndraEngine.Object::get_name", &Object_get_name},
    {"OndraEngine.Object::set_name", &Object_set_name},
    {"OndraEngine.Object::set_hideFlags", &Object_set_hideFlags},
    {"OndraEngine.Object::DontDestroyOnLoad", &Object_DontDestroyOnLoad},
    {"OndraEngine.Object::ToString", &Object_ToString},
};

// The property rows choose the search kind and class ID through the template instance they name; a
// wrong ID here would still compile and would simply look for another class.
const InternalCallEntry kComponentCalls[] = {
    {"OndraEngine.Component::InternalGetTransform", &Component_InternalGetTransform},
    {"OndraEngine.Component::get_rigidbody", &Component_QueryOfClass<kRigidbodyClassID>},
    {"OndraEngine.Component::get_camera", &Component_QueryExactClass<kCameraClassID>},
    {"OndraEngine.Component::get_light", &Component_QueryExactClass<kLightClassID>},
    {"OndraEngine.Component::get_animation", &Component_QueryExactClass<kAnimationClassID>},
    {"OndraEngine.Component::get_renderer", &Component_QueryOfClass<kRendererClassID>},
    {"OndraEngine.Component::get_audio", &Component_QueryOfClass<kAudioSourceClassID>},
    {"OndraEngine.Component::get_collider", &Component_QueryOfClass<kColliderClassID>},
    {"OndraEngine.Component::InternalGetGameObject", &Component_InternalGetGameObject},
    {"OndraEngine.Component::GetComponent", &Component_GetComponent},
    {"OndraEngine.Component::GetComponents", &Component_GetComponents},
    {"OndraEngine.Component::GetComponentsWithCorrectReturnType",
     &Component_GetComponentsWithCorrectReturnType},
    {"OndraEngine.Component::GetComponentsForListInternal",
     &Component_GetComponentsForListInternal},
    {"OndraEngine.Component::SendMessageUpwards", &Component_SendMessageUpwards},
    {"OndraEngine.Component::SendMessage", &Component_SendMessage},
    {"OndraEngine.Component::BroadcastMessage", &Component_BroadcastMessage},
};

// Overlaps with the Component table in names such as GetComponent and SendMessage, but those rows
// expect a game object as receiver and must point to the GameObject functions.
const InternalCallEntry kGameObjectCalls[] = {
    {"OndraEngine.GameObject::GetComponent", &GameObject_GetComponent},
    {"OndraEngine.GameObject::GetComponentByName", &GameObject_GetComponentByName},
    {"OndraEngine.GameObject::set_isStatic", &GameObject_set_isStatic},
    {"OndraEngine.GameObject::GetComponentsForListInternal",
     &GameObject_GetComponentsForListInternal},
    {"OndraEngine.GameObject::GetComponentsInternal", &GameObject_GetComponentsInternal},
    {"OndraEngine.GameObject::get_transform", &GameObject_get_transform},
    {"OndraEngine.GameObject::get_camera", &GameObject_QueryExactClass<kCameraClassID>},
    {"OndraEngine.GameObject::get_light", &GameObject_QueryExactClass<kLightClassID>},
    {"OndraEngine.GameObject::get_renderer", &GameObject_QueryOfClass<kRendererClassID>},
    {"OndraEngine.GameObject::get_rigidbody", &GameObject_QueryOfClass<kRigidbodyClassID>},
    {"OndraEngine.GameObject::get_collider", &GameObject_QueryOfClass<kColliderClassID>},
    {"OndraEngine.GameObject::get_layer", &GameObject_get_layer},
    {"OndraEngine.GameObject::set_layer", &GameObject_set_layer},
    {"OndraEngine.GameObject::SetActive", &GameObject_SetActive},
    {"OndraEngine.GameObject::get_activeSelf", &GameObject_get_activeSelf},
    {"OndraEngine.GameObject::get_activeInHierarchy", &GameObject_get_activeInHierarchy},
    {"OndraEngine.GameObject::SendMessage", &GameObject_SendMessage},
    {"OndraEngine.GameObject::AddComponent", &GameObject_AddComponent},
    {"OndraEngine.GameObject::Internal_AddComponentWithType",
     &GameObject_Internal_AddComponentWithType},
    {"OndraEngine.GameObject::Internal_CreateGameObject", &GameObject_Internal_CreateGameObject},
    {"OndraEngine.GameObject::Find", &GameObject_Find},
    {"OndraEngine.GameObject::Internal_GetHierarchyChangeCount",
     &GameObject_Internal_GetHierarchyChangeCount},
};

// The INTERNAL_ rows pass structs by address, while the others pass plain values and object
// references; the script declarations have to follow the same form.
const InternalCallEntry kTransformCalls[] = {
    {"OndraEngine.Transform::INTERNAL_get_position", &Transform_INTERNAL_get_position},
    {"OndraEngine.Transform::INTERNAL_set_position", &Transform_INTERNAL_set_position},
    {"OndraEngine.Transform::INTERNAL_get_localPosition", &Transform_INTERNAL_get_localPosition},
    {"OndraEngine.Transform::INTERNAL_set_localPosition", &Transform_INTERNAL_set_localPosition},
    {"OndraEngine.Transform::INTERNAL_set_localEulerAngles",
     &Transform_INTERNAL_set_localEulerAngles},
    {"OndraEngine.Transform::INTERNAL_get_rotation", &Transform_INTERNAL_get_rotation},
    {"OndraEngine.Transform::INTERNAL_set_rotation", &Transform_INTERNAL_set_rotation},
    {"OndraEngine.Transform::INTERNAL_get_localRotation", &Transform_INTERNAL_get_localRotation},
    {"OndraEngine.Transform::INTERNAL_set_localRotation", &Transform_INTERNAL_set_localRotation},
    {"OndraEngine.Transform::INTERNAL_get_localScale", &Transform_INTERNAL_get_localScale},
    {"OndraEngine.Transform::INTERNAL_set_localScale", &Transform_INTERNAL_set_localScale},
    {"OndraEngine.Transform::get_parentInternal", &Transform_get_parentInternal},
    {"OndraEngine.Transform::set_parentInternal", &Transform_set_parentInternal},
    {"OndraEngine.Transform::SetParent", &Transform_SetParent},
    {"OndraEngine.Transform::INTERNAL_get_worldToLocalMatrix",
     &Transform_INTERNAL_get_worldToLocalMatrix},
    {"OndraEngine.Transform::INTERNAL_get_localToWorldMatrix",
     &Transform_INTERNAL_get_localToWorldMatrix},
    {"OndraEngine.Transform::INTERNAL_CALL_RotateAroundInternal",
     &Transform_INTERNAL_CALL_RotateAroundInternal},
    {"OndraEngine.Transform::INTERNAL_CALL_LookAt", &Transform_INTERNAL_CALL_LookAt},
    {"OndraEngine.Transform::INTERNAL_CALL_TransformDirection",
     &Transform_INTERNAL_CALL_TransformDirection},
    {"OndraEngine.Transform::INTERNAL_CALL_InverseTransformDirection",
     &Transform_INTERNAL_CALL_InverseTransformDirection},
    {"OndraEngine.Transform::INTERNAL_CALL_InverseTransformVector",
     &Transform_INTERNAL_CALL_InverseTransformVector},
    {"OndraEngine.Transform::INTERNAL_CALL_TransformPoint",
     &Transform_INTERNAL_CALL_TransformPoint},
    {"OndraEngine.Transform::INTERNAL_CALL_InverseTransformPoint",
     &Transform_INTERNAL_CALL_InverseTransformPoint},
    {"OndraEngine.Transform::get_root", &Transform_get_root},
    {"OndraEngine.Transform::get_childCount", &Transform_get_childCount},
    {"OndraEngine.Transform::SetAsFirstSibling", &Transform_SetAsFirstSibling},
    {"OndraEngine.Transform::Find", &Transform_Find},
    {"OndraEngine.Transform::INTERNAL_get_lossyScale", &Transform_INTERNAL_get_lossyScale},
    {"OndraEngine.Transform::get_hasChanged", &Transform_get_hasChanged},
    {"OndraEngine.Transform::set_hasChanged", &Transform_set_hasChanged},
    {"OndraEngine.Transform::GetChild", &Transform_GetChild},
};

} // namespace

// Like the three functions below, returns a view of a constant table that lives as long as the
// program. The length comes from the array, so a new row needs no change here.
std::span<const InternalCallEntry> ObjectBindingCalls() {
    return kObjectCalls;
}
std::span<const InternalCallEntry> ComponentBindingCalls() {
    return kComponentCalls;
}
std::span<const InternalCallEntry> GameObjectBindingCalls() {
    return kGameObjectCalls;
}
std::span<const InternalCallEntry> TransformBindingCalls() {
    return kTransformCalls;
}
