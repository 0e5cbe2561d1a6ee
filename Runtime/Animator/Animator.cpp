/*
 * Binds an animator to its avatar and controller, follows the visibility of its renderers, and
 * answers state and parameter requests. Bind drops the old records, then BindAvatar makes the
 * avatar's state, input, scratch and result, and BindController adds the controller's part when
 * there is one. ClearBindings releases it all, and EnsureBound builds it again on demand after an
 * asset change. Requests and triggers do not evaluate anything here: they write into the bound
 * records. Methods that touch controller data therefore check HasControllerState first, because an
 * animator can be bound to an avatar alone.
 */
#include "Animator/Animator.h"
#include "Animator/AnimationBindingCache.h"
#include "Animator/AnimatorSkinning.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "Animation/Tendrix/StateMachine.h"
#include "Animation/Tendrix/ValueArray.h"
#include "Animator/AnimationSet.h"
#include "Animator/AnimationSetBindings.h"
#include "Animator/AnimatorRecords.h"
#include "Animator/Avatar.h"
#include "Animator/HierarchyBindings.h"
#include "Animator/RuntimeAnimatorController.h"
#include "Animator/SkeletonPathHash.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Core/Memory/MemoryLabels.h"
#include "Core/Utilities/Crc32.h"
#include "Scene/Renderer/Renderer.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"
#include "Serialize/TypeTreeBuilder.h"

using namespace tendrix;
using namespace tendrix::animation;

namespace {

// Marks the two booleans as not animatable.
constexpr uint32_t kMetaNotAnimatable = 0x800000;

// The message carries an int mask of the changed transform parts, which TransformChanged decodes.
void OnAnimatorTransformChanged(Object* receiver, int, MessageData& data) {
    static_cast<Animator*>(receiver)->TransformChanged(data.GetInt());
}

// Shared by the controller, motion and avatar messages. Bound records hold plain pointers into the
// assets' constants, so they are dropped at once; nothing is rebuilt until the next Bind.
void OnAnimatorAssetChanged(Object* receiver, int, MessageData&) {
    static_cast<Animator*>(receiver)->ClearBindings();
}

void OnAnimatorComponentAdded(Object* receiver, int, MessageData& data) {
    static_cast<Animator*>(receiver)->OnComponentAdded(data.GetPointer<Object>());
}

// Null for a null object, so callers can pass GetGameObjectPtr() unchecked and test only the
// result.
Transform* TransformOf(GameObject* go) {
    return go != nullptr ? static_cast<Transform*>(go->QueryComponentOfClass(Transform::kClassID))
                         : nullptr;
}

// Packs the world transform into four-lane vectors; the unused lanes become 0 for the translation
// and 1 for the scale. The scale is the lossy world scale, which is only approximate under
// rotated, unevenly scaled parents.
math::xform WorldXform(const Transform& t) {
    math::xform x;
    const Vector3f p = t.GetPosition();
    const Quaternionf q = t.GetRotation();
    const Vector3f s = t.GetWorldScaleLossy();
    x.t = math::float4(p.x, p.y, p.z, 0.0f);
    x.q = math::float4(q.x, q.y, q.z, q.w);
    x.s = math::float4(s.x, s.y, s.z, 1.0f);
    return x;
}

void LogError(const char* message) {
    LogMessage(message, 0, "", __LINE__, kLogModeError, 0);
}

} // namespace

// ---- class ----

Animator::Animator(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Allocator(kMemAnimation) {}

// Renderers hold this animator as a raw callback pointer and the manager lists it by pointer, so
// both must let go before the memory does. The manager may already be gone, hence the null test.
Animator::~Animator() {
    m_AvatarNode.Clear();
    m_ControllerNode.Clear();
    ClearRenderers();
    if (AnimatorManager* manager = GetAnimatorManager())
        manager->RemoveAnimator(*this);
    // The records belong to Deactivate; an animator destroyed while bound still frees them.
    ClearBindings();
}

// The base class is registered first because the record below names it as parent. A repeated call
// finds the existing record and returns.
void Animator::RegisterClass() {
    if (FindClassRecord(Behaviour::kClassID) == nullptr)
        Behaviour::RegisterClass();
    if (FindClassRecord(ClassID_Animator) != nullptr)
        return;
    ::RegisterClass(ClassID_Animator, Behaviour::kClassID, "Animator", sizeof(Animator),
                    &ProduceObject<Animator>, false);
}

void Animator::InitializeClass() {
    RegisterMessageHandler(ClassID_Animator, EngineMessages::kOnTransformChanged,
                           &OnAnimatorTransformChanged, kMessageParamInt);
    RegisterMessageHandler(ClassID_Animator, EngineMessages::kOnDidModifyAnimatorController,
                           &OnAnimatorAssetChanged);
    RegisterMessageHandler(ClassID_Animator, EngineMessages::kOnDidModifyMotion,
                           &OnAnimatorAssetChanged);
    RegisterMessageHandler(ClassID_Animator, EngineMessages::kOnDidModifyAvatar,
                           &OnAnimatorAssetChanged);
    // Passes the added component as a pointer; OnComponentAdded filters out what is not a
    // renderer.
    RegisterMessageHandler(ClassID_Animator, EngineMessages::kOnDidAddComponent,
                           &OnAnimatorComponentAdded, ClassID_Component);
    CreateAnimatorManager();
    InstallAnimatorSkinning();
}

// Takes down what InitializeClass set up in the opposite order, skinning before the manager, with
// the binding cache released between them.
void Animator::CleanupClass() {
    RemoveAnimatorSkinning();
    GenericAnimationBindingCache::Destroy();
    DestroyAnimatorManager();
}

// The order and the name strings define the stored layout, so renaming a member is harmless but
// changing a string or the order is not. m_AllowConstantOptimization, for one, is stored under a
// longer name.
template <class TransferFunction> void Animator::Transfer(TransferFunction& transfer) {
    Behaviour::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
        transfer.SetVersion(3);
    TransferObjectReference(transfer, m_Avatar, "PPtr<Avatar>", "m_Avatar", 0);
    TransferObjectReference(transfer, m_Controller, "PPtr<RuntimeAnimatorController>",
                            "m_Controller", 0);
    transfer.Transfer(m_CullingMode, "m_CullingMode");
    transfer.Transfer(m_UpdateMode, "m_UpdateMode");
    transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion", kMetaNotAnimatable);
    // Pads after the single-byte bool; removing it would shift the fields that follow in the
    // stored data.
    transfer.Align();
    transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy", kMetaNotAnimatable);
    transfer.Transfer(m_AllowConstantOptimization, "m_AllowConstantClipSamplingOptimization");
}

IMPLEMENT_OBJECT_SERIALIZE(Animator)

void Animator::Reset() {
    Behaviour::Reset();
    m_CullingMode = kAnimatorAlwaysAnimate;
    m_UpdateMode = kAnimatorUpdateNormal;
    m_ApplyRootMotion = true;
    m_HasTransformHierarchy = true;
}

// Resolved from the instance ID on each call, so the pointer is not kept past the asset. The
// result is null when the ID resolves to nothing or to another type, which means HasController can
// be true while this returns null.
RuntimeAnimatorController* Animator::GetRuntimeAnimatorController() const {
    return dynamic_cast<RuntimeAnimatorController*>(ResolveInstanceID(m_Controller));
}

Avatar* Animator::GetAvatar() const {
    return dynamic_cast<Avatar*>(ResolveInstanceID(m_Avatar));
}

bool Animator::IsHumanAvatar() const {
    const Avatar* avatar = GetAvatar();
    return avatar != nullptr && avatar->IsHuman();
}

// Also handles an update mode that changed while registered. Going from normal to physics with
// m_NormalIndex 5 and m_FixedIndex -1, the wanted index is -1, so the animator leaves the normal
// list and UpdateManagerRegistration adds it again by its new mode. Normal and unscaled time share
// one list, so a change between them keeps the place.
void Animator::AwakeFromLoad(AwakeFromLoadMode mode) {
    Behaviour::AwakeFromLoad(mode);
    const bool inWanted =
        m_UpdateMode == kAnimatorUpdatePhysics ? m_FixedIndex != -1 : m_NormalIndex != -1;
    if (!inWanted)
        RemoveFromManager();
    Bind();
    RebindRenderers();
    UpdateManagerRegistration();
}

// Releases the records and the renderer callbacks. Bind refuses an inactive object, so they return
// only once the object is active again.
void Animator::Deactivate(DeactivateOperation mode) {
    Behaviour::Deactivate(mode);
    ClearBindings();
    ClearRenderers();
}

void Animator::AddToManager() {
    if (AnimatorManager* manager = GetAnimatorManager())
        manager->AddAnimator(*this);
}

void Animator::RemoveFromManager() {
    if (AnimatorManager* manager = GetAnimatorManager())
        manager->RemoveAnimator(*this);
}

// Compares the wanted with the actual membership and acts only on a difference, so repeated calls
// cannot add the animator twice. It tests the controller's ID alone, so an unresolved controller
// still counts as wanted.
void Animator::UpdateManagerRegistration() {
    const bool wanted = HasController() && IsAddedToManager();
    if (wanted && !IsInManager())
        AddToManager();
    else if (!wanted && IsInManager())
        RemoveFromManager();
}

// Copies only the changed parts of the world transform into the avatar's state: bit 1 is position,
// bit 2 rotation and bit 8 scale. A mask of 3 updates m_AvatarX.t and m_AvatarX.q and leaves
// m_AvatarX.s as it was. Without controller state nothing is copied, since BindAvatar reads the
// whole transform anew.
void Animator::TransformChanged(int mask) {
    if (!HasControllerState())
        return;
    Transform* t = TransformOf(GetGameObjectPtr());
    if (t == nullptr)
        return;
    const math::xform x = WorldXform(*t);
    if ((mask & 1) != 0)
        m_State->m_AvatarX.t = x.t;
    if ((mask & 2) != 0)
        m_State->m_AvatarX.q = x.q;
    if ((mask & 8) != 0)
        m_State->m_AvatarX.s = x.s;
}

// ---- binding ----

bool Animator::HasControllerState() const {
    // Stricter than IsBound: after BindAvatar alone m_State exists but its controller memory is
    // still null.
    return m_State != nullptr && !m_State->m_ControllerMemory.IsNull();
}

// The object must have a Transform, which Bind checks beforehand. Without an avatar skeleton, or
// when the skeleton's root is not found below this object, the animator's own transform serves as
// root.
Transform& Animator::GetAvatarRoot() {
    Transform& own = *TransformOf(GetGameObjectPtr());
    const Avatar* avatar = GetAvatar();
    const AvatarConstant* constant = avatar != nullptr ? avatar->GetConstant() : nullptr;
    if (constant == nullptr || constant->m_AvatarSkeleton.IsNull())
        return own;
    Transform* root =
        FindAvatarRoot(*constant->m_AvatarSkeleton, constant->m_SkeletonNameIDArray.Get(),
                       constant->m_SkeletonNameIDCount, own, m_HasTransformHierarchy);
    return root != nullptr ? *root : own;
}

// Does nothing, and keeps the present bindings, when the object is missing, inactive or without a
// Transform. Otherwise it rebuilds from scratch, avatar before controller, because BindController
// needs the records BindAvatar makes.
void Animator::Bind() {
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr || !go->IsActiveInHierarchy() || TransformOf(go) == nullptr)
        return;
    // Must come before the new records: it frees the old ones and takes both user nodes out of the
    // lists they are about to join again.
    ClearBindings();
    const AvatarConstant* avatarConstant = nullptr;
    if (Avatar* avatar = GetAvatar()) {
        avatarConstant = avatar->GetConstant();
        avatar->GetUserList().AddUser(m_AvatarNode);
    }
    // Called even with a null constant, so an animator without an avatar still gets state, scratch
    // and result records.
    BindAvatar(avatarConstant);
    if (RuntimeAnimatorController* controller = GetRuntimeAnimatorController()) {
        controller->GetUserList().AddUser(m_ControllerNode);
        const ControllerConstant* constant = controller->GetControllerConstant();
        const AnimationSetBindings* set = controller->GetAnimationSetBindings();
        // If either is missing the animator stays bound to its avatar only: IsBound is true,
        // HasControllerState is false, and each EnsureBound call tries the whole Bind again.
        if (set != nullptr && constant != nullptr)
            BindController(constant, set);
    }
}

// An avatar asset's constant is only borrowed. Without one, an empty constant is built from
// m_Allocator and also kept in m_OwnAvatarConstant, the one pointer ClearBindings frees;
// m_AvatarConstant alone does not tell who owns it.
void Animator::BindAvatar(const AvatarConstant* constant) {
    m_AvatarConstant = constant;
    if (constant == nullptr) {
        m_OwnAvatarConstant = BuildAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1,
                                                  math::xform{}, m_Allocator);
        m_AvatarConstant = m_OwnAvatarConstant;
    }
    if (m_AvatarConstant == nullptr)
        return;
    // The state record and, once a controller binds, the controller state below it share one
    // block: they are linked by 32-bit offsets.
    m_StateBlock = new memory::ChainedAllocator(sizeof(AvatarStateRecord) + 64);
    m_State = NewAvatarStateRecord(*m_StateBlock);
    m_Input = NewAvatarFrameInput(m_Allocator);
    m_Scratch = NewAvatarScratch(*m_AvatarConstant, m_Allocator);
    m_Result = NewAvatarResult(*m_AvatarConstant, m_HasTransformHierarchy, m_Allocator);
    Transform& root = GetAvatarRoot();
    // With a transform hierarchy the skeleton's transforms are bound; without one there are no
    // such transforms to write, so the skinned mesh roots are bound instead.
    m_AvatarBindings =
        m_HasTransformHierarchy
            ? AvatarBindings::BindSkeletonTransforms(root, *m_AvatarConstant, m_Allocator)
            : AvatarBindings::BindSkinnedMeshRoots(root, *m_AvatarConstant, m_Allocator);
    // Gives the state its starting world transform; later moves arrive piecewise through
    // TransformChanged.
    if (m_State != nullptr)
        m_State->m_AvatarX = WorldXform(*TransformOf(GetGameObjectPtr()));
}

// Adds the controller's records to those of BindAvatar. An early return leaves m_ControllerMemory
// null, so HasControllerState stays false, and whatever was already made waits for ClearBindings.
void Animator::BindController(const ControllerConstant* controller,
                              const AnimationSetBindings* set) {
    if (m_State == nullptr || m_Scratch == nullptr || m_Result == nullptr || m_Input == nullptr)
        return;
    m_ControllerConstant = controller;
    m_SetBindings = set;
    Transform& root = GetAvatarRoot();
    m_Bound =
        m_HasTransformHierarchy
            ? GenericBindings::BindToTransformHierarchy(*set, root, m_AvatarConstant, *controller,
                                                        m_AllowConstantOptimization, m_Allocator)
            : GenericBindings::BindWithoutTransformHierarchy(
                  *set, root, m_AvatarConstant, *controller, m_AllowConstantOptimization,
                  m_Allocator);
    if (m_Bound == nullptr || set->animationSet == nullptr)
        return;
    // The value layout comes from the binding result and not from the controller, and the state,
    // the scratch and the dynamic values are all made from this one layout so that their slots
    // agree.
    const ValueArrayConstant* values = m_Bound->evaluation.valueConstant;

    // A fresh block large enough for both records; the avatar part moves into it.
    auto* block = new memory::ChainedAllocator(StateBlockSize(*controller, values));
    AvatarStateRecord* state = NewAvatarStateRecord(*block);
    // On failure only the new block goes; m_State still points into the old one and the avatar
    // binding stays usable.
    if (state == nullptr) {
        delete block;
        return;
    }
    // The avatar's state is carried over field by field while the old block is alive. A field
    // added to the record that must survive binding a controller has to be copied here too.
    state->m_AvatarX = m_State->m_AvatarX;
    state->m_LeftFootX = m_State->m_LeftFootX;
    state->m_RightFootX = m_State->m_RightFootX;
    state->m_Pivot = m_State->m_Pivot;
    state->m_PivotWeight = m_State->m_PivotWeight;
    state->m_FirstEval = m_State->m_FirstEval;
    // Only now may the old block go, since m_State pointed into it until the copies above were
    // done.
    delete m_StateBlock;
    m_StateBlock = block;
    m_State = state;
    m_State->m_ControllerMemory.Set(
        NewControllerStateRecord(*controller, *m_AvatarConstant, values, *m_StateBlock));
    m_Clips = CreateClipWorkspaces(*set->animationSet, m_Bound->constantsSkipped, m_Allocator);
    m_Scratch->m_ControllerScratch = NewControllerScratch(*controller, *m_AvatarConstant,
                                                          *set->animationSet, values, m_Allocator);
    m_Result->m_DynamicValues = CreateValueArray(values, m_Allocator);
    // One request slot per layer, indexed by layer number in GotoState. m_LayerRequests owns the
    // array and the frame input only borrows it. With no layers both stay null.
    if (controller->m_LayerCount > 0) {
        m_LayerRequests =
            memory::ConstructArray<GotoStateInfo>(m_Allocator, controller->m_LayerCount, 4);
        m_Input->m_LayerRequests = m_LayerRequests;
    }
}

// Also runs with nothing bound, as Bind calls it every time, so it has to cope with null in each
// pointer. It ends with all of them null, which makes a second call find nothing left to free.
void Animator::ClearBindings() {
    // Raised first, while any bound records still exist; listeners run before the pointers become
    // stale.
    InvokeEvent(3);
    DestroyClipWorkspaces(m_Clips, m_Allocator);
    GenericBindings::Destroy(m_Bound, m_Allocator);
    AvatarBindings::Destroy(m_AvatarBindings, m_Allocator);
    // The controller scratch hangs off the avatar scratch, so it is freed while its holder is
    // still there, and the link is cleared before the holder follows.
    if (m_Scratch != nullptr) {
        FreeControllerScratch(m_Scratch->m_ControllerScratch, m_Allocator);
        m_Scratch->m_ControllerScratch = nullptr;
    }
    FreeAvatarResult(m_Result, m_Allocator);
    // Drops the borrowed pointer so that the request array is released once, through
    // m_LayerRequests.
    if (m_Input != nullptr)
        m_Input->m_LayerRequests = nullptr;
    FreeAvatarFrameInput(m_Input, m_Allocator);
    memory::Free(m_LayerRequests, m_Allocator);
    // The controller state lives inside m_StateBlock and needs that block to be released, so this
    // comes before the delete. The avatar state record goes with the block itself.
    if (m_State != nullptr && m_StateBlock != nullptr)
        FreeControllerStateRecord(m_State->m_ControllerMemory.Get(), *m_StateBlock);
    delete m_StateBlock;
    FreeAvatarScratch(m_Scratch, m_Allocator);
    FreeAvatarConstant(m_OwnAvatarConstant, m_Allocator);
    // Asset constants and the binding set belong to their assets and are merely forgotten here.
    m_AvatarConstant = nullptr;
    m_OwnAvatarConstant = nullptr;
    m_Input = nullptr;
    m_Result = nullptr;
    m_State = nullptr;
    m_StateBlock = nullptr;
    m_Scratch = nullptr;
    m_ControllerConstant = nullptr;
    m_SetBindings = nullptr;
    m_Clips = nullptr;
    m_Bound = nullptr;
    m_AvatarBindings = nullptr;
    m_LayerRequests = nullptr;
    m_ControllerNode.Clear();
    m_AvatarNode.Clear();
}

// Returns whether controller state exists after at most one attempt to bind; false is normal for
// an inactive object or one without a usable controller.
bool Animator::EnsureBound() {
    if (HasControllerState())
        return true;
    Bind();
    return HasControllerState();
}

// Binds only when there is no state yet. The result can still be null, for example when Bind
// refuses an inactive object.
const AvatarConstant* Animator::GetAvatarConstant() {
    if (m_State == nullptr)
        Bind();
    return m_AvatarConstant;
}

// The pose belongs to m_Result, so the pointer is valid only until the next ClearBindings. Before
// the pose has been written the ready flag is unset and the result is null.
const skeleton::SkeletonPose* Animator::GetGlobalSkeletonPose() const {
    if (m_AvatarConstant == nullptr || m_State == nullptr || m_Result == nullptr ||
        !m_State->m_SkeletonPoseOutputReady)
        return nullptr;
    return m_Result->m_SkeletonPose;
}

// ---- culling ----

void Animator::ClearRenderers() {
    // Each renderer in the list has exactly this callback and user pointer registered, so both
    // must match those passed in CollectRenderers.
    for (Renderer* renderer : m_Renderers)
        renderer->RemoveEvent(&Animator::OnRendererEvent, this);
    m_Renderers.clear();
}

// Walks this transform and everything below it, depth first, and registers the event callback with
// each renderer it records.
void Animator::CollectRenderers(Transform& transform) {
    if (GameObject* go = transform.GetGameObjectPtr()) {
        for (int i = 0; i < go->GetComponentCount(); ++i) {
            if (IsDerivedFromClassID(go->GetComponentClassIDAtIndex(i), Renderer::kClassID)) {
                auto* renderer = static_cast<Renderer*>(go->GetComponentAtIndex(i));
                m_Renderers.push_back(renderer);
                renderer->AddEvent(&Animator::OnRendererEvent, this);
                // At most one renderer per game object is tracked, the first in component order.
                break;
            }
        }
    }
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            CollectRenderers(*child);
}

// Rebuilds the list from nothing, so old callbacks are removed before new ones are added. Without
// renderer culling the list stays empty and the animator counts as visible.
void Animator::RebindRenderers() {
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr || !go->IsActiveInHierarchy())
        return;
    ClearRenderers();
    if (m_CullingMode == kAnimatorCullByRenderers) {
        if (Transform* t = TransformOf(go))
            CollectRenderers(*t);
        // An empty list can never raise an event, so the hidden state has to be set here.
        if (m_Renderers.empty())
            m_Visible = false;
    } else {
        m_Visible = true;
    }
}

// Any added renderer triggers a full rebuild, which keeps to the rule of one renderer per object
// and avoids registering a callback twice.
void Animator::OnComponentAdded(Object* component) {
    if (component != nullptr && IsDerivedFromClassID(component->GetClassID(), Renderer::kClassID))
        RebindRenderers();
}

bool Animator::AnyRendererVisible() const {
    for (Renderer* renderer : m_Renderers)
        if (renderer->IsVisibleInScene())
            return true;
    return false;
}

// Code 0 shows the animator without further checks, since one visible renderer is enough. Code 1
// asks the whole list, because another renderer may still be visible. Code 2 takes the sender out
// of the list and then asks the rest.
void Animator::OnRendererEvent(void* user, Object* sender, int code) {
    auto* self = static_cast<Animator*>(user);
    if (code == 0) {
        self->SetVisible(true);
    } else if (code == 1) {
        self->SetVisible(self->AnyRendererVisible());
    } else if (code == 2) {
        // Order does not matter, so the last entry fills the gap: removing B from A, B, C leaves
        // A, C. The sender must be out before the visibility check below, which would otherwise
        // query it again.
        auto& list = self->m_Renderers;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == sender) {
                list[i] = list.back();
                list.pop_back();
                break;
            }
        }
        self->SetVisible(self->AnyRendererVisible());
    }
}

// ---- states and parameters ----

int32_t Animator::StringToHash(const char* name) {
    // Null and empty names give 0, which GotoState with layer -1 takes as layer 0. Other names
    // give their CRC-32 reinterpreted as signed: 0x80000000 becomes -2147483648, and the lookups
    // cast it back to unsigned before comparing.
    if (name == nullptr || *name == '\0')
        return 0;
    return static_cast<int32_t>(ComputeCrc32(name, std::strlen(name)));
}

// Kinds without a format, kParameterOk and kParameterNotBound, stay silent. Kind 2 with the name
// Jump logs "Parameter 'Jump' does not exist."; a null name prints as nothing between the quotes.
void Animator::ReportParameterError(int kind, const char* name) const {
    const char* format = nullptr;
    if (kind == kParameterWrongType)
        format = "Parameter type '%s' does not match.";
    else if (kind == kParameterMissing)
        format = "Parameter '%s' does not exist.";
    else if (kind == kParameterDrivenByCurve)
        format = "Parameter '%s' is controlled by a curve.";
    if (format != nullptr)
        LogMessage(FormatString(format, name != nullptr ? name : ""), 0, "", __LINE__,
                   kLogModeWarning, GetInstanceID());
}

// Sets a bool or trigger value directly in the controller state, or returns the reason it could
// not. Setting and resetting a trigger differ only in the value written.
int Animator::SetTriggerValue(int32_t id, bool value) {
    if (!HasControllerState() || m_ControllerConstant == nullptr)
        return kParameterNotBound;
    const ValueArrayConstant* constant = m_ControllerConstant->m_Values.Get();
    if (constant == nullptr)
        return kParameterMissing;
    // Two indices are in play: found is the position among all parameters, while m_Index is the
    // position among the bool values. With a float, a bool and a trigger, the trigger can be found
    // at 2 and have m_Index 1.
    int32_t found = -1;
    for (uint32_t i = 0; i < constant->m_Count; ++i) {
        if (constant->m_ValueArray[i].m_ID == static_cast<uint32_t>(id)) {
            found = static_cast<int32_t>(i);
            break;
        }
    }
    if (found < 0)
        return kParameterMissing;
    const ControllerAnimationSet* set =
        m_SetBindings != nullptr ? m_SetBindings->animationSet : nullptr;
    // An entry other than -1 means a curve drives the parameter, and a value set here would
    // compete with it. This test precedes the type test, so a curve-driven float reports
    // kParameterDrivenByCurve, not kParameterWrongType.
    if (set != nullptr && set->m_Set.m_ParameterIndexArray != nullptr &&
        uint32_t(found) < set->m_Set.m_ParameterCount &&
        set->m_Set.m_ParameterIndexArray[found] != -1)
        return kParameterDrivenByCurve;
    const ValueConstant& entry = constant->m_ValueArray[found];
    // Bools and triggers share m_BoolValues, so both types are accepted.
    if (entry.m_Type != kBoolType && entry.m_Type != kTriggerType)
        return kParameterWrongType;
    ValueArray* values = m_State->m_ControllerMemory->m_Values.Get();
    if (values == nullptr || entry.m_Index >= values->m_BoolCount)
        return kParameterNotBound;
    values->m_BoolValues[entry.m_Index] = value ? 1 : 0;
    return kParameterOk;
}

// Returns false for an unbound animator, an unknown ID and a wrong type as well as for a value of
// false, so callers that need the difference must use the result of SetTrigger or ResetTrigger.
bool Animator::GetBoolParameter(int32_t id) const {
    if (!HasControllerState() || m_ControllerConstant == nullptr ||
        m_ControllerConstant->m_Values.IsNull())
        return false;
    const ValueArrayConstant& constant = *m_ControllerConstant->m_Values;
    const ValueArray* values = m_State->m_ControllerMemory->m_Values.Get();
    for (uint32_t i = 0; i < constant.m_Count; ++i) {
        const ValueConstant& entry = constant.m_ValueArray[i];
        if (entry.m_ID == static_cast<uint32_t>(id) && values != nullptr &&
            (entry.m_Type == kBoolType || entry.m_Type == kTriggerType) &&
            entry.m_Index < values->m_BoolCount)
            return values->m_BoolValues[entry.m_Index] != 0;
    }
    return false;
}

// Silent when unbound, logs for an index out of range; with two layers, 0 and 1 pass and 2 is an
// error.
bool Animator::ValidateLayerIndex(int layer) const {
    if (!HasControllerState() || m_ControllerConstant == nullptr)
        return false;
    if (layer < 0 || uint32_t(layer) >= m_ControllerConstant->m_LayerCount) {
        LogError("Invalid Layer Index");
        return false;
    }
    // A layer whose state machine index is all ones has no state machine and is refused without a
    // message. Other indices are not checked against m_StateMachineCount here, so callers do that
    // themselves.
    return m_ControllerConstant->m_LayerArray[uint32_t(layer)]->m_StateMachineIndex !=
           static_cast<uint32_t>(-1);
}

// Requires a bound controller. The hash may be that of the state's name or of its path, and the
// lowest matching layer wins. Layers with a nonzero motion set index are skipped, as GotoState
// refuses them. On failure layerOut is left untouched.
bool Animator::FindStateInLayers(int32_t hash, int& layerOut) const {
    const ControllerConstant& c = *m_ControllerConstant;
    for (uint32_t l = 0; l < c.m_LayerCount; ++l) {
        const LayerConstant& layer = *c.m_LayerArray[l];
        if (layer.m_StateMachineMotionSetIndex != 0 ||
            layer.m_StateMachineIndex >= c.m_StateMachineCount)
            continue;
        const StateMachineConstant& machine = *c.m_StateMachineArray[layer.m_StateMachineIndex];
        for (uint32_t s = 0; s < machine.m_StateConstantCount; ++s) {
            const StateConstant& state = *machine.m_StateConstantArray[s];
            if (state.m_PathID == uint32_t(hash) || state.m_NameID == uint32_t(hash)) {
                layerOut = static_cast<int>(l);
                return true;
            }
        }
    }
    return false;
}

// Does not change state itself: it fills the layer's request slot, which the frame input also
// points to, and raises the flag on the state machine. There is one slot per layer, so a second
// request overwrites one still waiting.
void Animator::GotoState(int layer, int32_t stateHash, float normalizedTime,
                         float transitionDuration, float transitionTime) {
    if (!HasControllerState() || m_ControllerConstant == nullptr)
        return;
    // When the search fails, layer is still -1 after the message, and ValidateLayerIndex below
    // ends the call.
    if (layer == -1) {
        if (stateHash == 0)
            layer = 0;
        else if (!FindStateInLayers(stateHash, layer))
            LogError("Animator.GotoState: State could not be found");
    }
    if (!ValidateLayerIndex(layer))
        return;
    const ControllerConstant& c = *m_ControllerConstant;
    const LayerConstant& constant = *c.m_LayerArray[uint32_t(layer)];
    if (constant.m_StateMachineIndex >= c.m_StateMachineCount) {
        LogError("Animator.GotoState: Cannot find statemachine");
        return;
    }
    if (constant.m_StateMachineMotionSetIndex != 0) {
        LogError("Calling Animator.GotoState on Synchronize layer");
        return;
    }
    // Infinity compares exactly, so it works as a marker. If the layer's current state already
    // matches by path or name, nothing is requested; a state that is only the target of a running
    // transition does not count. Otherwise the state starts at time 0.
    if (normalizedTime == -std::numeric_limits<float>::infinity()) {
        AnimatorStateInfo info;
        if (GetCurrentStateInfo(layer, true, info) &&
            (info.m_Path == stateHash || info.m_Name == stateHash))
            return;
        normalizedTime = 0.0f;
    }
    ControllerStateRecord& memory = *m_State->m_ControllerMemory;
    StateMachineMemory* machine = memory.m_StateMachineMemory[constant.m_StateMachineIndex].Get();
    // Both are checked before the flag is raised, so m_ActiveGotoState is never set without a
    // request slot to go with it.
    if (machine == nullptr || m_LayerRequests == nullptr)
        return;
    machine->m_ActiveGotoState = true;
    GotoStateInfo& request = m_LayerRequests[uint32_t(layer)];
    request.m_StateID = static_cast<uint32_t>(stateHash);
    request.m_NormalizedTime = normalizedTime;
    request.m_TransitionDuration = transitionDuration;
    request.m_TransitionTime = transitionTime;
}

// Reads the current state or, with current false, the state a transition leads to. Returns false
// and leaves info untouched when the layer is invalid or no transition is running.
bool Animator::GetCurrentStateInfo(int layer, bool current, AnimatorStateInfo& info) const {
    if (!ValidateLayerIndex(layer))
        return false;
    const ControllerConstant& c = *m_ControllerConstant;
    const uint32_t index = c.m_LayerArray[uint32_t(layer)]->m_StateMachineIndex;
    if (index >= c.m_StateMachineCount)
        return false;
    const StateMachineConstant& machine = *c.m_StateMachineArray[index];
    const StateMachineMemory* memory =
        m_State->m_ControllerMemory->m_StateMachineMemory[index].Get();
    if (memory == nullptr)
        return false;
    uint32_t state = 0;
    if (current)
        state = memory->m_CurrentStateIndex;
    else if (memory->m_InTransition)
        state = memory->m_NextStateIndex;
    else
        return false;
    if (state >= machine.m_StateConstantCount)
        return false;
    // Name, path, tag and loop come from the controller's constant data, time and length from the
    // running state machine's memory, so the latter two vary per animator.
    const StateConstant& s = *machine.m_StateConstantArray[state];
    info.m_Name = static_cast<int32_t>(s.m_NameID);
    info.m_Path = static_cast<int32_t>(s.m_PathID);
    info.m_Tag = static_cast<int32_t>(s.m_TagID);
    info.m_Loop = s.m_Loop ? 1 : 0;
    info.m_NormalizedTime =
        current ? memory->m_CurrentStatePreviousTime : memory->m_NextStatePreviousTime;
    info.m_Length = current ? memory->m_CurrentStateDuration : memory->m_NextStateDuration;
    return true;
}
