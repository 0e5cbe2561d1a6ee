/*
 * Plays legacy animation clips on a game object. A static pass walks one of two lists, for the
 * normal or the fixed step, and updates each component in it: its states advance, stopped clones
 * go, queued fades start, and the weighted curves are written straight into the bound targets. The
 * states are built from the clip list on first use, and a component is listed only while it is
 * enabled, active and not culled. Changes set dirty bits that the next blend turns into a new
 * binding or sort before it writes. InitializeClass has to run before a component can be listed.
 */
#include "Animation/Animation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Animation/AnimationClip.h"
#include "Animation/AnimationState.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Persistence/RenamedFieldRegistry.h"
#include "Player/PlayerLoop.h"
#include "Scene/Renderer/Renderer.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Time/TimeManager.h"

// ---- the animation manager ----

namespace {

// A weight at or below this counts as none: the state does not ask for a blend, and sums this
// small are not divided by.
constexpr float kWeightEpsilon = 0.0001f;

// A circular list with a sentinel.
struct AnimationList {
    // The sentinel points to itself when the list is empty, so linking and unlinking need no null
    // checks. Linked nodes hold the address of root, so a list must stay where it is while it has
    // members.
    AnimationListNode root;
    AnimationList() { root.prev = root.next = &root; }
    bool empty() const { return root.next == &root; }
    void PushBack(AnimationListNode& node) {
        // A node sits in one list at most. Unlinking first makes this a move between lists, and
        // for a node already in this list a move to its end.
        node.Unlink();
        node.prev = root.prev;
        node.next = &root;
        root.prev->next = &node;
        root.prev = &node;
    }
    // Resets each node's own pointers, so a component that unlinks itself later does not reach
    // into a list that is gone.
    void Clear() {
        while (!empty())
            root.next->Unlink();
    }
};

// m_AnimatePhysics decides which of the two lists a component joins, and the kind of step decides
// which one is walked.
struct AnimationManager {
    AnimationList updateList;
    AnimationList physicsList;
};

// Null before InitializeClass and after CleanupClass. AddToManager then lists nothing and the
// update pass returns at once.
AnimationManager* g_Manager = nullptr;

const char* kNotFoundError =
    "The animation state %s could not be played because it couldn't be found!\nPlease attach "
    "an animation clip with the name '%s' or call this function only for existing animations.";
const char* kNotAttachedError =
    "The animation state %s could not be played because it is not attached to the animation "
    "component!\nYou have to provide an animation state that is attached to the same animation "
    "component.";

} // namespace

void AnimationListNode::Unlink() {
    // Null pointers mean that the node is in no list, so a second call does nothing. Unlink leaves
    // both pointers null for this test to work.
    if (prev == nullptr)
        return;
    prev->next = next;
    next->prev = prev;
    prev = next = nullptr;
}

void Animation::UpdateAnimations() {
    if (g_Manager == nullptr || GetTimeManagerPtr() == nullptr)
        return;
    const TimeManager& time = GetTimeManager();
    const double now = time.GetCurTime();
    AnimationList& list = time.IsInFixedStep() ? g_Manager->physicsList : g_Manager->updateList;
    // Components may leave or join a list while the pass runs.
    AnimationList pending;
    // All nodes move to a local list first, and the loop takes them from there one by one. A
    // component that joins during the pass goes to the manager's list and not to this one, so the
    // pass cannot run on without end.
    while (!list.empty())
        pending.PushBack(*list.root.next);
    while (!pending.empty()) {
        AnimationListNode* node = pending.root.next;
        // Back in the manager's list before its update, so the component can unlink or move itself
        // as usual. The node is not touched after the call, since the update may even have
        // destroyed its owner.
        list.PushBack(*node);
        node->owner->Update(now);
    }
}

// ---- class ----

Animation::Animation(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {
    // The pass knows nothing but nodes, and this is its way back to the component. It has to be
    // set before the node can join a list.
    m_ManagerNode.owner = this;
}

Animation::~Animation() {
    // The renderers hold a pointer to this component as the user value of their events, so they
    // are told first. The queue merely points at states that DestroyStates has deleted, so
    // clearing it frees nothing further.
    StopWatchingRenderers();
    DestroyStates();
    ClearBoundCurves();
    m_Queue.clear();
    m_ManagerNode.Unlink();
}

void Animation::RegisterClass() {
    // The base class has to be known before a class that names it as its parent. Both checks make
    // repeated calls harmless.
    if (FindClassRecord(Behaviour::kClassID) == nullptr)
        Behaviour::RegisterClass();
    if (FindClassRecord(kClassID) != nullptr)
        return;
    ::RegisterClass(kClassID, Behaviour::kClassID, "Animation", sizeof(Animation),
                    &ProduceObject<Animation>, false);
}

void Animation::InitializeClass() {
    if (g_Manager == nullptr)
        g_Manager = new AnimationManager();
    // The loop calls slot 13; slot 12 holds the same update, as the callback table always has.
    GetPlayerLoopCallbacks().slots[kLegacyAnimationUnused] = &Animation::UpdateAnimations;
    GetPlayerLoopCallbacks().slots[kLegacyAnimationUpdate] = &Animation::UpdateAnimations;
    // Older files name two of the fields differently.
    RegisterRenamedField("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    RegisterRenamedField("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
}

void Animation::CleanupClass() {
    // A slot is emptied only if it still holds this update, so a callback installed by someone
    // else stays in place.
    for (PlayerLoopSlot slot : {kLegacyAnimationUnused, kLegacyAnimationUpdate})
        if (GetPlayerLoopCallbacks().slots[slot] == &Animation::UpdateAnimations)
            GetPlayerLoopCallbacks().slots[slot] = nullptr;
    // Components may outlive the manager. Emptying the lists first resets their nodes, which would
    // otherwise point into freed memory.
    if (g_Manager != nullptr) {
        g_Manager->updateList.Clear();
        g_Manager->physicsList.Clear();
    }
    delete g_Manager;
    g_Manager = nullptr;
}

template <class TransferFunction> void Animation::Transfer(TransferFunction& transfer) {
    Behaviour::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
        transfer.SetVersion(3);
    TransferObjectReference(transfer, m_Animation, "PPtr<AnimationClip>", "m_Animation",
                            kMetaPlainSetting);
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>) {
        std::int32_t id = 0;
        transfer.BeginTransfer("m_Animations", "vector", &m_Animations, kMetaPlainSetting);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        TransferObjectReference(transfer, id, "PPtr<AnimationClip>", "data", 0);
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    } else if constexpr (requires { transfer.PushMetaFlag(0u); }) {
        transfer.PushMetaFlag(kMetaPlainSetting);
        for (std::int32_t& id : m_Animations)
            transfer.TransferPPtr(id, "PPtr<AnimationClip>", "data", 0);
        transfer.PopMetaFlag();
    } else {
        std::int32_t count = static_cast<std::int32_t>(m_Animations.size());
        // A count beyond the bytes left reads as 0.
        transfer.TransferTypeless(&count, "m_Animations", kMetaPlainSetting);
        // Reading replaces the old list with count empty references, which the loop below fills. A
        // negative count is taken as 0, since the cast to size_t would turn it into a huge size.
        if constexpr (TransferFunction::IsReading())
            m_Animations.assign(static_cast<size_t>(count < 0 ? 0 : count), 0);
        for (std::int32_t& id : m_Animations)
            transfer.TransferPPtr(id, "PPtr<AnimationClip>", "data", 0);
    }
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", kMetaPlainSetting);
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    // The two flags before this take a byte each, so the position is brought back to alignment for
    // the integer that follows.
    transfer.Align();
    transfer.Transfer(m_CullingType, "m_CullingType");
    // Stored values 2 and 3 are folded into kCullingBasedOnRenderers while reading, because the
    // code that sets up the watching compares with that one constant.
    if constexpr (TransferFunction::IsReading())
        if (m_CullingType == 2 || m_CullingType == 3)
            m_CullingType = kCullingBasedOnRenderers;
}

IMPLEMENT_OBJECT_SERIALIZE(Animation)

double Animation::Now() const {
    // Inside an update the states started by the queue take the update's time.
    if (m_InUpdate)
        return m_UpdateTime;
    // Without a time manager the clock stands at 0.
    return GetTimeManagerPtr() != nullptr ? GetTimeManager().GetCurTime() : 0.0;
}

void Animation::SetClips(const std::vector<int32_t>& clipInstanceIDs) {
    // The queue goes first because its entries point at states that are about to be deleted. New
    // states are not made here but on the next call that goes through BuildAnimationStates.
    m_Queue.clear();
    DestroyStates();
    ClearBoundCurves();
    m_Animations = clipInstanceIDs;
}

void Animation::SetAnimatePhysics(bool physics) {
    m_AnimatePhysics = physics;
    // A component that is in no list is left out of it; a listed one moves over, since
    // AddToManager unlinks the node and then picks the list by the new flag.
    if (m_ManagerNode.IsInList())
        AddToManager();
}

void Animation::SetCullingType(int32_t type) {
    m_CullingType = type;
    // The old subscriptions are dropped whichever type comes next. SetupRendererCulling ends in
    // SetVisible, which renews the list membership, and the other branch does so directly. With no
    // states yet, the watching starts when they are built.
    StopWatchingRenderers();
    if (m_CullingType == kCullingBasedOnRenderers && !m_States.empty())
        SetupRendererCulling();
    else
        AddToManager();
}

void Animation::DestroyStates() {
    for (AnimationState* state : m_States)
        delete state;
    m_States.clear();
    // m_ActiveStates still holds the deleted pointers, and a count of 0 keeps them from being
    // read. m_Queue points at states as well, so callers have to clear it too.
    m_ActiveCount = 0;
}

// ---- manager membership and culling ----

void Animation::AddToManager() {
    // Leaves the list first and joins again only if every condition holds, so the same call serves
    // to add, to move and to remove. It has to run after a change of any condition tested below.
    m_ManagerNode.Unlink();
    if (g_Manager == nullptr || !GetPlayStateFlag())
        return;
    GameObject* go = GetGameObjectPtr();
    // Being invisible keeps a component out unless it uses kCullingAlwaysAnimate, and one without
    // states has nothing to update.
    if (!GetEnabled() || (!m_Visible && m_CullingType != kCullingAlwaysAnimate) || go == nullptr ||
        !go->IsActiveInHierarchy() || m_States.empty())
        return;
    (m_AnimatePhysics ? g_Manager->physicsList : g_Manager->updateList).PushBack(m_ManagerNode);
}

void Animation::RemoveFromManager() {
    m_ManagerNode.Unlink();
}

void Animation::AwakeFromLoad(AwakeFromLoadMode mode) {
    Behaviour::AwakeFromLoad(mode);
    // The loaded culling type may differ from the earlier one, so the watching starts afresh.
    StopWatchingRenderers();
    if (m_CullingType == kCullingBasedOnRenderers && !m_States.empty())
        SetupRendererCulling();
    GameObject* go = GetGameObjectPtr();
    // Automatic play needs a mode with bit 1, 4 or 8 set, and besides that an active game object
    // and the play state flag. With any of these absent, loading starts nothing.
    if (m_PlayAutomatically && (static_cast<int>(mode) & (1 | 4 | 8)) != 0 && go != nullptr &&
        go->IsActiveInHierarchy() && GetPlayStateFlag())
        PlayDefaultAnimation(kStopAll);
}

void Animation::Deactivate(DeactivateOperation mode) {
    Behaviour::Deactivate(mode);
    // The toggle during a level load leaves the states, the queue and the bindings as they are.
    if (mode == kDeprecatedDeactivateToggleForLevelLoad)
        return;
    for (AnimationState* state : m_States)
        state->Stop();
    // Queued clones belong to m_States and the queue only refers to them. They are flagged here,
    // and the next Update deletes them.
    for (const QueuedAnimation& queued : m_Queue)
        queued.state->SetFlags(queued.state->GetFlags() | AnimationState::kAutoDestruct |
                               AnimationState::kDestroyNow);
    m_Queue.clear();
    // The bindings hold raw pointers into other objects, so they are not kept while the component
    // is inactive. The dirty bit makes the next blend bind again.
    if (!m_BoundCurves.empty()) {
        ClearBoundCurves();
        m_DirtyMask |= kRebindDirty;
    }
}

void Animation::StopWatchingRenderers() {
    // RemoveEvent is given the same function and user pointer as AddEvent in SetupRendererCulling,
    // so this component's subscription is the one that goes.
    for (Renderer* renderer : m_CullingRenderers)
        renderer->RemoveEvent(&Animation::OnRendererEvent, this);
    m_CullingRenderers.clear();
}

namespace {

void CollectRenderers(Transform& transform, std::vector<Renderer*>& out) {
    // The walk goes down the whole hierarchy, the starting object included, and takes one renderer
    // from each game object.
    if (GameObject* go = transform.GetGameObjectPtr())
        if (auto* renderer = static_cast<Renderer*>(go->QueryComponentOfClass(Renderer::kClassID)))
            out.push_back(renderer);
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            CollectRenderers(*child, out);
}

} // namespace

void Animation::SetupRendererCulling() {
    StopWatchingRenderers();
    GameObject* go = GetGameObjectPtr();
    auto* transform = go != nullptr
                          ? static_cast<Transform*>(go->QueryComponentOfClass(Transform::kClassID))
                          : nullptr;
    if (transform != nullptr)
        CollectRenderers(*transform, m_CullingRenderers);
    for (Renderer* renderer : m_CullingRenderers)
        renderer->AddEvent(&Animation::OnRendererEvent, this);
    // One visible renderer is enough. With no renderers at all the answer is false, so under this
    // culling type the component stays out of the update lists.
    bool visible = false;
    for (Renderer* renderer : m_CullingRenderers)
        visible = visible || renderer->IsVisibleInScene();
    SetVisible(visible);
}

void Animation::RecomputeVisibility() {
    bool visible = false;
    for (Renderer* renderer : m_CullingRenderers)
        visible = visible || renderer->IsVisibleInScene();
    SetVisible(visible);
}

void Animation::OnRendererEvent(void* user, Object* sender, int code) {
    auto* self = static_cast<Animation*>(user);
    // Code 0 settles the matter alone, since one visible renderer is enough. Code 1 says nothing
    // about the others, so all of them are asked again. Code 2 takes the sender off the list, so
    // that it is not asked or unsubscribed later; the order of the list does not matter, so the
    // last entry fills the gap.
    if (code == 0) {
        self->SetVisible(true);
    } else if (code == 1) {
        self->RecomputeVisibility();
    } else if (code == 2) {
        auto& list = self->m_CullingRenderers;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == sender) {
                list[i] = list.back();
                list.pop_back();
                break;
            }
        }
    }
}

void Animation::SetVisible(bool visible) {
    m_Visible = visible;
    if (!GetPlayStateFlag())
        return;
    // A component that enters the list through this call is updated at once instead of showing its
    // old pose until the next pass. One that was listed already gets no extra update, however
    // often it is told that it is visible.
    const bool wasListed = m_ManagerNode.IsInList();
    AddToManager();
    if (!wasListed && m_ManagerNode.IsInList())
        Update(Now());
}

// ---- states ----

void Animation::BuildAnimationStates() {
    // Building happens once, on first need, and nearly every method that looks for a state comes
    // through here. If no clip proves usable the list stays empty, and the next call tries again.
    if (!m_States.empty() || m_Animations.empty())
        return;
    DestroyStates();
    m_States.reserve(m_Animations.size());
    const double now = Now();
    for (int32_t id : m_Animations) {
        // An ID that no longer resolves, or resolves to something other than a clip, is passed
        // over silently; so the index of a state need not be the index of its clip.
        auto* clip = dynamic_cast<AnimationClip*>(ResolveInstanceID(id));
        if (clip == nullptr)
            continue;
        if (clip->m_AnimationType != kLegacyClip) {
            LogMessage(FormatString("The AnimationClip '%s' used by the Animation component '%s' "
                                    "must be marked as Legacy.",
                                    clip->GetName(), GetName()),
                       0, "", __LINE__, kLogModeWarning, clip->GetInstanceID());
            continue;
        }
        auto* state = new AnimationState();
        m_States.push_back(state);
        // The clip's own wrap mode goes first, and the component's is used for a clip whose mode
        // is 0.
        state->Init(clip->GetName(), clip, now,
                    clip->m_WrapMode != 0 ? clip->m_WrapMode : m_WrapMode, false);
    }
    if (m_CullingType == kCullingBasedOnRenderers)
        SetupRendererCulling();
    m_DirtyMask |= kRebindDirty;
    AddToManager();
}

int Animation::GetStateCount() {
    BuildAnimationStates();
    return static_cast<int>(m_States.size());
}

AnimationState* Animation::GetStateAtIndex(int index) {
    // The count is known only after building, so the range check has to follow it. Negative and
    // too large indices give null.
    BuildAnimationStates();
    if (index < 0 || index >= static_cast<int>(m_States.size()))
        return nullptr;
    return m_States[static_cast<size_t>(index)];
}

AnimationState* Animation::FindState(const std::string& name) {
    BuildAnimationStates();
    // Among equal names the first in the present order wins, and SortStates can change that order.
    for (AnimationState* state : m_States)
        if (state->GetName() == name)
            return state;
    return nullptr;
}

AnimationState* Animation::FindStateWithClip(const AnimationClip* clip) {
    BuildAnimationStates();
    for (AnimationState* state : m_States)
        if (state->GetClip() == clip)
            return state;
    return nullptr;
}

bool Animation::IsPlaying() const {
    // States are not built here, so a component whose states were never asked for is simply not
    // playing.
    for (const AnimationState* state : m_States)
        if (state->IsEnabled())
            return true;
    return false;
}

bool Animation::IsPlayingByName(const std::string& name) const {
    for (const AnimationState* state : m_States) {
        if (!state->IsEnabled())
            continue;
        if (state->GetName() == name)
            return true;
        // A clone counts under the name of the state it was made from: while "Walk - Queued Clone"
        // runs, asking for "Walk" gives true.
        if ((state->GetFlags() & AnimationState::kIsClone) != 0 && state->GetParentName() == name)
            return true;
    }
    return false;
}

// ---- playing ----

bool Animation::Play(const std::string& name, int mode) {
    AnimationState* state = FindState(name);
    if (state == nullptr) {
        LogMessage(FormatString(kNotFoundError, name.c_str(), name.c_str()), 0, "", __LINE__,
                   kLogModeError, GetInstanceID());
        return true;
    }
    // Queueing adds a clone that waits for its layer to run out. Any other mode starts the state
    // itself at once, with no fade, and throws away waiting entries of the layers concerned.
    if (mode == kQueuePlay)
        QueueCrossFade(*state, 0.0f, false, kStopSameLayer);
    else
        CrossFade(*state, 0.0f, mode, true);
    return true;
}

bool Animation::PlayDefaultAnimation(int mode) {
    auto* clip = dynamic_cast<AnimationClip*>(ResolveInstanceID(m_Animation));
    // False here means that no default clip is set or that it does not resolve. The second false,
    // further down, means that the clip exists but is not among the component's states.
    if (clip == nullptr)
        return false;
    AnimationState* state = FindStateWithClip(clip);
    if (state == nullptr) {
        LogMessage("Default clip could not be found in attached animations list.", 0, "", __LINE__,
                   kLogModeLog, GetInstanceID());
        return false;
    }
    if (mode == kQueuePlay)
        QueueCrossFade(*state, 0.0f, false, kStopSameLayer);
    else
        CrossFade(*state, 0.0f, mode, true);
    return true;
}

// A fade length that is not finite is refused: nothing changes.
void Animation::CrossFade(AnimationState& target, float fadeLength, int mode, bool clearQueue) {
    if (!std::isfinite(fadeLength))
        return;
    const bool allLayers = (mode & kStopAll) != 0;
    const double now = Now();
    bool found = false;
    // Above 0.001 the target rises to 1 while the other states concerned sink to 0 in the same
    // time; at or below it the switch is immediate. With a fade of 0.3 from Walk to Run on one
    // layer, both weights take 0.3 to arrive. Without kStopAll, states on other layers are not
    // touched.
    for (AnimationState* state : m_States) {
        if (!allLayers && state->GetLayer() != target.GetLayer())
            continue;
        if (state == &target) {
            found = true;
            state->SetEnabled(true, now);
            if (fadeLength > 0.001f)
                state->FadeTo(1.0f, fadeLength, false);
            else
                state->SetWeightImmediate(1.0f, false);
            state->SetStopFadeLength(fadeLength);
        } else if (fadeLength > 0.001f) {
            state->FadeTo(0.0f, fadeLength, true);
        } else {
            state->Stop();
            state->SetWeight(0.0f);
        }
    }
    // Entries on the layers concerned are dropped and their clones flagged for deletion by the
    // next Update. ProcessQueue passes false here, because it removes its own entry and the later
    // ones have to go on waiting.
    if (clearQueue) {
        for (size_t i = 0; i < m_Queue.size();) {
            AnimationState* queued = m_Queue[i].state;
            if (allLayers || queued->GetLayer() == target.GetLayer()) {
                queued->Stop();
                queued->SetFlags(queued->GetFlags() | AnimationState::kAutoDestruct |
                                 AnimationState::kDestroyNow);
                m_Queue.erase(m_Queue.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    // The target always passes the layer test, so it goes unfound only when it is not one of this
    // component's states.
    if (!found)
        LogMessage(FormatString(kNotAttachedError, target.GetName().c_str()), 0, "", __LINE__,
                   kLogModeError, GetInstanceID());
}

AnimationState* Animation::CloneState(AnimationState& state) {
    BuildAnimationStates();
    // Only a state of this component can be cloned, and the caller gets null for any other.
    if (std::find(m_States.begin(), m_States.end(), &state) == m_States.end())
        return nullptr;
    auto* clone = new AnimationState();
    clone->Init(state.GetName() + " - Queued Clone", state.GetClip(), Now(), state.GetWrapMode(),
                true);
    clone->SetParentName(state.GetName());
    clone->SetLayer(state.GetLayer());
    // The clone plays the same clip and can use the curve array already bound, which saves a new
    // binding.
    clone->ShareCurveArray(state);
    // Update adds each state's dirty bits to the component's, so bits left over from setting up
    // the clone would cause a needless rebind. The new entry needs sorting in and nothing more.
    clone->ClearDirtyMask();
    m_States.push_back(clone);
    m_DirtyMask |= kResortDirty;
    return clone;
}

void Animation::QueueCrossFade(AnimationState& state, float fadeLength, bool startNow, int mode) {
    if (!std::isfinite(fadeLength))
        return;
    // A clone has its own time and weight, so a clip can be queued behind itself while it is still
    // playing.
    AnimationState* clone = CloneState(state);
    if (clone == nullptr) {
        LogMessage(FormatString(kNotAttachedError, state.GetName().c_str()), 0, "", __LINE__,
                   kLogModeError, GetInstanceID());
        return;
    }
    clone->SetFlags(clone->GetFlags() | AnimationState::kAutoDestruct);
    if (startNow)
        CrossFade(*clone, fadeLength, mode, true);
    else
        m_Queue.push_back(QueuedAnimation{mode, fadeLength, clone});
}

void Animation::ComputeRemainingTimes(int32_t layer, float& allLayers, float& oneLayer) const {
    allLayers = 0.0f;
    oneLayer = 0.0f;
    const float infinity = std::numeric_limits<float>::infinity();
    for (const AnimationState* state : m_States) {
        if (!state->IsEnabled())
            continue;
        const bool sameLayer = state->GetLayer() == layer;
        // Wrap modes from kWrapLoop upwards have no end, so the remaining time is infinite and
        // entries that depend on it keep waiting.
        if (state->GetWrapMode() >= kWrapLoop) {
            allLayers = infinity;
            if (sameLayer)
                oneLayer = infinity;
            continue;
        }
        // A state that ends at 2.0 and stands at 1.5 has 0.5 left, and the longest remainder
        // counts. With nothing enabled both results stay 0, so a queued entry can start at once.
        const float remaining = state->GetRange().second - static_cast<float>(state->GetTime());
        allLayers = std::max(allLayers, remaining);
        if (sameLayer)
            oneLayer = std::max(oneLayer, remaining);
    }
}

void Animation::ProcessQueue(bool& mustBlend) {
    float allLayers = -1.0f;
    float oneLayer = -1.0f;
    int32_t oneLayerFor = 0;
    bool allComputed = false;
    bool oneComputed = false;
    for (size_t i = 0; i < m_Queue.size();) {
        // Copied, because the entry is erased from the vector further down.
        const QueuedAnimation entry = m_Queue[i];
        const int32_t layer = entry.state->GetLayer();
        float remaining = 0.0f;
        if (entry.mode == kStopAll) {
            if (!allComputed) {
                float unused = 0.0f;
                ComputeRemainingTimes(layer, allLayers, unused);
                allComputed = true;
            }
            remaining = allLayers;
        } else {
            // The times for one layer are kept from entry to entry and worked out again when the
            // layer changes. The same call also yields the figure for all layers.
            if (!oneComputed || oneLayerFor != layer) {
                ComputeRemainingTimes(layer, allLayers, oneLayer);
                oneLayerFor = layer;
                oneComputed = allComputed = true;
            }
            remaining = oneLayer;
        }
        // An entry starts when what is left no longer exceeds its fade, so that the fade ends
        // about when the old animation does: with 0.5 left a fade of 0.3 waits, and with 0.3 left
        // it starts. A fade of 0 waits for the very end.
        if (entry.fadeLength < remaining) {
            ++i;
            continue;
        }
        CrossFade(*entry.state, entry.fadeLength, entry.mode, false);
        m_Queue.erase(m_Queue.begin() + static_cast<std::ptrdiff_t>(i));
        mustBlend = true;
        // The state just started has changed the remaining times. Working them out anew makes the
        // next entry wait for it, so that queued animations play one after another instead of all
        // at once.
        allComputed = oneComputed = false;
    }
}

void Animation::SyncLayer(int32_t layer) {
    float weightSum = 0.0f;
    float speedSum = 0.0f;
    float timeSum = 0.0f;
    for (const AnimationState* state : m_States) {
        if (!state->IsEnabled() || state->GetLayer() != layer)
            continue;
        // Times and speeds are averaged as fractions of each state's length. Take Walk with end
        // 1.0, weight 0.25 and time 0.5, and Run with end 0.5, weight 0.75 and time 0.1: the
        // fractions 0.5 and 0.2 average to 0.275, so Walk is set to 0.275 and Run to 0.1375.
        // Negative weights count as 0.
        const float w = std::max(0.0f, state->GetWeight());
        const float end = state->GetRange().second;
        weightSum += w;
        speedSum += w * state->GetSpeed() / end;
        timeSum += w * static_cast<float>(state->GetTime() / static_cast<double>(end));
    }
    // With next to no weight there is no meaningful average, and the divisions below would blow
    // up; the states keep their own times.
    if (weightSum <= kWeightEpsilon)
        return;
    const float speed = speedSum / weightSum;
    const float time = timeSum / weightSum;
    for (AnimationState* state : m_States) {
        if (!state->IsEnabled() || state->GetLayer() != layer)
            continue;
        const float end = state->GetRange().second;
        // Scaled back by the length of each state, so all of them go through their cycle at the
        // same rate and stay in step.
        state->SetEffectiveSpeed(speed * end);
        state->SetTime(time * end);
    }
}

void Animation::Update(double now) {
    // From here on Now() answers with the time of this pass, so that fades started by the queue
    // begin at the same moment as the states advanced below.
    m_InUpdate = true;
    m_UpdateTime = now;
    // Layers are brought into step before the times advance, so this pass already moves their
    // states at the common speed.
    for (int32_t layer : m_SyncedLayers)
        SyncLayer(layer);
    std::vector<AnimationState*> stopped;
    bool mustBlend = false;
    for (size_t i = 0; i < m_States.size();) {
        AnimationState* state = m_States[i];
        if (state->IsEnabled()) {
            // A result other than 0 marks a state that stopped in this pass and is still owed a
            // last sample. One that is to be destroyed gets none, as it is deleted before the
            // blend.
            if (state->UpdateTime(now, this) != 0 &&
                (state->GetFlags() & AnimationState::kDestroyNow) == 0)
                stopped.push_back(state);
        }
        if (state->GetClip() != nullptr && state->IsEnabled() &&
            state->GetWeight() > kWeightEpsilon)
            mustBlend = true;
        m_DirtyMask |= state->GetDirtyMask();
        state->ClearDirtyMask();
        // The dirty bits were collected above, before the state goes. Its pointer also has to
        // leave stopped, and the active list is voided because it may hold it. The index stays,
        // since the next state has moved into this place.
        if ((state->GetFlags() & AnimationState::kDestroyNow) != 0) {
            stopped.erase(std::remove(stopped.begin(), stopped.end(), state), stopped.end());
            delete state;
            m_States.erase(m_States.begin() + static_cast<std::ptrdiff_t>(i));
            m_DirtyMask |= kResortDirty;
            m_ActiveCount = 0;
            continue;
        }
        ++i;
    }
    // Runs after the times have moved, so the queue sees what is left now and a follower can start
    // in the same pass in which its predecessor runs out.
    ProcessQueue(mustBlend);
    // Stopped states are bracketed by the two sample calls around the blend, and a blend is forced
    // for them, so that the end pose is still written even when nothing else plays.
    for (AnimationState* state : stopped)
        state->BeginStopSample();
    if (!stopped.empty())
        mustBlend = true;
    if (mustBlend)
        BlendAndApply();
    for (AnimationState* state : stopped)
        state->EndStopSample();
    m_InUpdate = false;
}

// Applies the states as they stand: no time passes and the queue is not looked at. The dirty bits
// are still gathered, because the blend decides by them whether to bind or sort again.
void Animation::Sample() {
    bool any = false;
    for (AnimationState* state : m_States) {
        if (state->GetClip() != nullptr && state->IsEnabled() &&
            state->GetWeight() > kWeightEpsilon)
            any = true;
        m_DirtyMask |= state->GetDirtyMask();
        state->ClearDirtyMask();
    }
    if (any)
        BlendAndApply();
}

// ---- blending ----

void Animation::ValidateBoundCurves() {
    // The ID map's buckets of the targets are scattered: fetch a few ahead of the lookups.
    constexpr size_t kAhead = 8;
    const size_t n = m_BoundTargets.size();
    for (size_t i = 0; i < n && i < kAhead; ++i)
        PrefetchInstanceIDMapBucket(m_BoundTargets[i].first);
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n)
            PrefetchInstanceIDMapBucket(m_BoundTargets[i + kAhead].first);
        // A target that was destroyed, or whose ID now leads to another object, leaves raw
        // pointers behind. One mismatch drops all bindings, since the rebuild makes every one of
        // them anew.
        if (ResolveInstanceID(m_BoundTargets[i].first) != m_BoundTargets[i].second) {
            ClearBoundCurves();
            m_DirtyMask |= kRebindDirty;
            return;
        }
    }
}

void Animation::ClearBoundCurves() {
    // The states keep their curve arrays, whose slots follow the old numbering. With no bound
    // curves BlendAndApply returns before it reads them, and a rebuild replaces them.
    m_BoundCurves.clear();
    m_BoundTargets.clear();
}

namespace {

CurveKey FloatCurveKey(const FloatCurve& curve) {
    return CurveKey(curve.path, curve.classID, curve.attribute, curve.script);
}

} // namespace

void Animation::RebuildBoundCurves() {
    // The map gives each distinct path and property one index, however many clips animate it. That
    // index is shared by m_BoundCurves and every state's curve array, and the whole blend relies
    // on the two agreeing.
    CurveKeyMap map;
    for (AnimationState* state : m_States) {
        AnimationClip* clip = state->GetClip();
        if (clip == nullptr)
            continue;
        for (const QuaternionCurve& c : clip->m_RotationCurves)
            map.Insert(CurveKey(c.path, Transform::kClassID, "m_LocalRotation"));
        for (const Vector3Curve& c : clip->m_PositionCurves)
            map.Insert(CurveKey(c.path, Transform::kClassID, "m_LocalPosition"));
        for (const Vector3Curve& c : clip->m_ScaleCurves)
            map.Insert(CurveKey(c.path, Transform::kClassID, "m_LocalScale"));
        for (const FloatCurve& c : clip->m_FloatCurves)
            map.Insert(FloatCurveKey(c));
    }
    GameObject* go = GetGameObjectPtr();
    auto* root = go != nullptr
                     ? static_cast<Transform*>(go->QueryComponentOfClass(Transform::kClassID))
                     : nullptr;
    if (root != nullptr && GetLegacyCurveBinder() != nullptr) {
        GetLegacyCurveBinder()->BindCurves(map, *root, m_BoundCurves, m_AnimatedTransforms,
                                           m_ChannelMask);
    } else {
        // Without a transform or a binder nothing is bound; the states then get arrays of length 0
        // and the blend has nothing to write.
        m_BoundCurves.clear();
        m_AnimatedTransforms.clear();
        m_ChannelMask = 0;
    }
    m_BoundTargets.clear();
    // Each resolved target is noted once with its ID. Sorting brings equal pairs together for
    // unique, so an object with many animated fields is checked just once per blend.
    for (const LegacyBoundCurve& bound : m_BoundCurves)
        if (bound.bindWord != 0)
            m_BoundTargets.emplace_back(bound.targetInstanceID, bound.targetObject);
    std::sort(m_BoundTargets.begin(), m_BoundTargets.end());
    m_BoundTargets.erase(std::unique(m_BoundTargets.begin(), m_BoundTargets.end()),
                         m_BoundTargets.end());
    const auto count = static_cast<uint32_t>(m_BoundCurves.size());
    for (AnimationState* state : m_States) {
        // The old array goes first, since its length and numbering belong to the former bindings.
        // A clone gets an array of its own here in place of the one it shared.
        state->ReleaseCurveArray();
        state->AllocateCurveArray(count);
        AnimationClip* clip = state->GetClip();
        if (clip == nullptr || count == 0)
            continue;
        void** curves = state->GetCurves();
        const auto store = [&](const CurveKey& key, void* curve, int keyCount) {
            // A curve with fewer than two keys leaves its slot null, so the state takes no part in
            // the blend of that value.
            if (keyCount < 2)
                return;
            const int index = map.Find(key);
            if (index < 0)
                return;
            const LegacyBoundCurve& bound = m_BoundCurves[static_cast<size_t>(index)];
            const uint32_t type = bound.GetBindType();
            // ShouldUseCurve is asked for transform channels alone, and only for these types is
            // the cast of the target to Transform valid.
            if (type >= kBindTransformPosition && type <= kBindTransformScale &&
                !state->ShouldUseCurve(*static_cast<Transform*>(bound.targetObject)))
                return;
            // The slot points into the clip's own curve list, so a change of that list calls for a
            // new binding.
            curves[index] = curve;
        };
        for (QuaternionCurve& c : clip->m_RotationCurves)
            store(CurveKey(c.path, Transform::kClassID, "m_LocalRotation"), &c.curve,
                  c.curve.GetKeyCount());
        for (Vector3Curve& c : clip->m_PositionCurves)
            store(CurveKey(c.path, Transform::kClassID, "m_LocalPosition"), &c.curve,
                  c.curve.GetKeyCount());
        for (Vector3Curve& c : clip->m_ScaleCurves)
            store(CurveKey(c.path, Transform::kClassID, "m_LocalScale"), &c.curve,
                  c.curve.GetKeyCount());
        for (FloatCurve& c : clip->m_FloatCurves)
            store(FloatCurveKey(c), &c.curve, c.curve.GetKeyCount());
    }
    m_DirtyMask &= ~kRebindDirty;
    // The new bound curves have no state masks yet, and voiding the active list makes
    // RebuildActiveStates fill them in.
    m_ActiveCount = 0;
}

namespace {

// Greater layer first, then greater name (bytes unsigned, a longer name after an equal prefix
// is the greater).
bool StateBlendsBefore(const AnimationState* a, const AnimationState* b) {
    if (a->GetLayer() != b->GetLayer())
        return a->GetLayer() > b->GetLayer();
    const std::string& x = a->GetName();
    const std::string& y = b->GetName();
    const size_t common = std::min(x.size(), y.size());
    const int c = std::memcmp(x.data(), y.data(), common);
    if (c != 0)
        return c > 0;
    // With the same layer and an equal beginning the longer name comes first: "Walk - Queued
    // Clone" stands before "Walk".
    return x.size() > y.size();
}

bool IsBlendCandidate(const AnimationState* state) {
    return state->GetClip() != nullptr && state->IsEnabled() &&
           state->GetWeight() > kWeightEpsilon && state->GetBlendMode() == 0;
}

} // namespace

void Animation::SortStates() {
    // Besides the order of blending, this puts the states of one layer next to each other, which
    // ComputeBlendWeights depends on to form its groups.
    std::sort(m_States.begin(), m_States.end(), &StateBlendsBefore);
}

// Weights of the states taking part for one bound curve: higher layers take theirs first,
// the rest goes down; normalised to sum 1 (all 0 when nothing weighs).
void Animation::ComputeBlendWeights(AnimationState* const* states, size_t n, float* weights,
                                    const char* takesPart) {
    constexpr size_t kOnStack = 32;
    int groupOnStack[kOnStack];
    float sumsOnStack[kOnStack];
    float scaleOnStack[kOnStack];
    std::vector<int> groupOnHeap;
    std::vector<float> sumsOnHeap;
    std::vector<float> scaleOnHeap;
    int* group = groupOnStack;
    float* sums = sumsOnStack;
    float* scale = scaleOnStack;
    if (n > kOnStack) {
        groupOnHeap.resize(n);
        sumsOnHeap.resize(n);
        scaleOnHeap.resize(n);
        group = groupOnHeap.data();
        sums = sumsOnHeap.data();
        scale = scaleOnHeap.data();
    }
    std::fill(weights, weights + n, 0.0f);
    // Neighbours with the same layer share a group, so the states have to arrive sorted by layer;
    // a layer split in two would be treated as two layers.
    int g = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && states[i]->GetLayer() != states[i - 1]->GetLayer())
            ++g;
        group[i] = g;
    }
    const size_t groups = static_cast<size_t>(g) + 1;
    std::fill(sums, sums + groups, 0.0f);
    for (size_t i = 0; i < n; ++i)
        if (takesPart[i])
            sums[static_cast<size_t>(group[i])] += states[i]->GetWeight();
    float remaining = 1.0f;
    for (size_t k = 0; k < groups; ++k) {
        // A group whose weights sum to more than 1 is scaled down to what is left, while a smaller
        // sum leaves the rest to the layers below. With 0.3 on the upper layer and 1 and 1 on the
        // lower, the scales are 1 and 0.7 / 2 = 0.35, so the weights become 0.3, 0.35 and 0.35.
        scale[k] = remaining / std::max(sums[k], 1.0f);
        remaining = std::max(0.0f, remaining * (1.0f - sums[k]));
    }
    float total = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        if (!takesPart[i])
            continue;
        weights[i] = states[i]->GetWeight() * scale[static_cast<size_t>(group[i])];
        total += weights[i];
    }
    // Brings the sum to 1 whatever the states had: a lone state with weight 0.3 still writes its
    // full value, because nothing else is there to fill the rest.
    for (size_t i = 0; i < n; ++i)
        weights[i] = total > kWeightEpsilon ? weights[i] / total : 0.0f;
}

void Animation::ComputeBlendWeights(const std::vector<AnimationState*>& states,
                                    const std::vector<char>& takesPart,
                                    std::vector<float>& weights) {
    // Sized to the states here, so the vector may arrive with any length.
    weights.assign(states.size(), 0.0f);
    ComputeBlendWeights(states.data(), states.size(), weights.data(), takesPart.data());
}

bool Animation::RebuildActiveStates() {
    AnimationState* found[kMaxActiveStates];
    int count = 0;
    bool holdsAll = true;
    for (AnimationState* state : m_States) {
        if (!IsBlendCandidate(state))
            continue;
        // One candidate too many and the answer is false; the masks have no bit for it, so the
        // caller takes the path that looks at all states.
        if (count == kMaxActiveStates) {
            holdsAll = false;
            break;
        }
        found[count++] = state;
    }
    // The same states in the same order mean that the masks on the bound curves are still right.
    // This saves the loop over all curves in most frames, and it is why code that deletes, sorts
    // or rebinds sets m_ActiveCount to 0.
    bool same = count == m_ActiveCount;
    for (int k = 0; same && k < count; ++k)
        same = found[k] == m_ActiveStates[k];
    if (same)
        return holdsAll;
    std::copy(found, found + count, m_ActiveStates);
    m_ActiveCount = count;
    for (size_t b = 0; b < m_BoundCurves.size(); ++b) {
        // Bit k stands for active state k having a curve for this value: states 0 and 2 give the
        // mask 5. A mask of 0 leaves the target alone.
        uint32_t mask = 0;
        for (int k = 0; k < count; ++k) {
            void** curves = m_ActiveStates[k]->GetCurves();
            if (curves != nullptr && curves[b] != nullptr)
                mask |= 1u << k;
        }
        m_BoundCurves[b].stateMask = mask;
    }
    return holdsAll;
}

namespace {

// One state's contribution with weight w, component by component: the sums are those of the
// vector operators, without reading the returned value back through memory in pieces.
inline void AccumulateVector(void* curve, float t, float w, Vector3f& vector) {
    const Vector3f v = static_cast<AnimationCurveVec3*>(curve)->EvaluateClamp(t);
    vector.x += v.x * w;
    vector.y += v.y * w;
    vector.z += v.z * w;
}
// Rotations join on the side of the sum so far.
inline void AccumulateRotation(void* curve, float t, float w, Quaternionf& rotation) {
    Quaternionf q = static_cast<AnimationCurveQuat*>(curve)->EvaluateClamp(t);
    // q and -q are the same rotation, but added with opposite signs they would cancel out. The
    // first one meets a zero sum, whose dot product is 0, and is taken as it is.
    if (Dot(q, rotation) < 0.0f)
        q = -q;
    rotation.x += q.x * w;
    rotation.y += q.y * w;
    rotation.z += q.z * w;
    rotation.w += q.w * w;
}
// The blended rotation made unit length (identity for a vanishing sum).
inline Quaternionf NormalizedBlend(const Quaternionf& rotation) {
    const float length = Magnitude(rotation);
    // A sum close to zero has no direction, and dividing by its length would give useless or
    // infinite components.
    return length < 0.00001f ? Quaternionf::identity() : rotation / length;
}

} // namespace

// Writes one blended value; float fields tell their owner, once per run of the same owner.
void Animation::WriteBlended(LegacyBoundCurve& bound, const Vector3f& vector,
                             const Quaternionf& rotation, float value, Object*& lastTold) {
    const uint32_t type = bound.GetBindType();
    if (type == kBindTransformPosition) {
        *static_cast<Vector3f*>(bound.target) = vector;
    } else if (type == kBindTransformScale) {
        *static_cast<Vector3f*>(bound.target) = vector;
        // The scale is written directly into the transform, so the type it derives from the scale
        // has to be brought up to date by hand.
        static_cast<Transform*>(bound.targetObject)->UpdateTransformType();
    } else if (type == kBindTransformRotation) {
        *static_cast<Quaternionf*>(bound.target) = NormalizedBlend(rotation);
    } else {
        SetLegacyBoundValue(bound, value);
        if (type == kBindFloat || type == kBindFloatToBool) {
            // An owner is told when the next one comes up, so three fields of one object in a row
            // cost a single call. The last owner is still waiting when the loop ends, and
            // BlendStates tells it then.
            if (lastTold != nullptr && lastTold != bound.targetObject)
                lastTold->AwakeFromLoad(kDefaultAwakeFromLoad);
            lastTold = bound.targetObject;
        }
    }
}

void Animation::BlendStates(bool throughCache) {
    // Through the cache the states taking part are the active ones whose mask bit is set and
    // the weights are computed once per run of equal masks; the general path looks at every
    // state for every bound curve. Up to 32 states need no allocation.
    AnimationState* const* states = throughCache ? m_ActiveStates : m_States.data();
    const size_t n = throughCache ? static_cast<size_t>(m_ActiveCount) : m_States.size();
    char takesPartOnStack[kMaxActiveStates] = {};
    float weightsOnStack[kMaxActiveStates] = {};
    std::vector<char> takesPartOnHeap;
    std::vector<float> weightsOnHeap;
    void** curvesOnStack[kMaxActiveStates] = {};
    float timesOnStack[kMaxActiveStates] = {};
    std::vector<void**> curvesOnHeap;
    std::vector<float> timesOnHeap;
    char* takesPart = takesPartOnStack;
    float* weights = weightsOnStack;
    void*** curves = curvesOnStack;
    float* times = timesOnStack;
    // Beyond the fixed arrays all four move to the heap together. This can happen on the general
    // path only, as the cache holds at most kMaxActiveStates.
    if (n > static_cast<size_t>(kMaxActiveStates)) {
        takesPartOnHeap.assign(n, 0);
        weightsOnHeap.assign(n, 0.0f);
        curvesOnHeap.assign(n, nullptr);
        timesOnHeap.assign(n, 0.0f);
        takesPart = takesPartOnHeap.data();
        weights = weightsOnHeap.data();
        curves = curvesOnHeap.data();
        times = timesOnHeap.data();
    }
    // Each state's curve array and time, read again after each write of a value other than a
    // transform's (activating a game object or telling a field's owner may run any code).
    const auto readStates = [&] {
        for (size_t i = 0; i < n; ++i) {
            curves[i] = states[i]->GetCurves();
            times[i] = states[i]->GetWrappedTime();
        }
    };
    // Has to run once before the loop, which reads nothing but these copies.
    readStates();
    uint32_t lastMask = 0;
    bool haveWeights = false;
    Object* lastTold = nullptr;
    for (size_t b = 0; b < m_BoundCurves.size(); ++b) {
        LegacyBoundCurve& bound = m_BoundCurves[b];
        const uint32_t type = bound.GetBindType();
        if (type == kUnbound)
            continue;
        if (throughCache) {
            if (bound.stateMask == 0)
                continue;
            // Neighbouring curves are often animated by the same states, and equal masks mean
            // equal weights. haveWeights covers the first curve, when lastMask says nothing yet.
            if (!haveWeights || bound.stateMask != lastMask) {
                for (size_t k = 0; k < n; ++k)
                    takesPart[k] = static_cast<char>((bound.stateMask >> k) & 1u);
                ComputeBlendWeights(states, n, weights, takesPart);
                lastMask = bound.stateMask;
                haveWeights = true;
            }
        } else {
            bool any = false;
            for (size_t i = 0; i < n; ++i) {
                // Candidates and slots are tested for each curve, since there are no masks to go
                // by. Additive states are no candidates and come in later.
                takesPart[i] = IsBlendCandidate(states[i]) && states[i]->GetCurves() != nullptr &&
                               states[i]->GetCurves()[b] != nullptr;
                any = any || takesPart[i];
            }
            if (!any)
                continue;
            ComputeBlendWeights(states, n, weights, takesPart);
        }
        // One loop per kind of value, the transform writes in place: the type is looked at
        // once per bound curve.
        const auto skip = [&](size_t i) {
            return !takesPart[i] || (!throughCache && weights[i] <= kWeightEpsilon);
        };
        // If no state contributes, the target keeps its value instead of being set to zero.
        bool contributed = false;
        if (type == kBindTransformPosition || type == kBindTransformScale) {
            Vector3f vector = Vector3f::zero();
            for (size_t i = 0; i < n; ++i) {
                if (skip(i))
                    continue;
                contributed = true;
                AccumulateVector(curves[i][b], times[i], weights[i], vector);
            }
            if (contributed) {
                *static_cast<Vector3f*>(bound.target) = vector;
                if (type == kBindTransformScale)
                    static_cast<Transform*>(bound.targetObject)->UpdateTransformType();
            }
        } else if (type == kBindTransformRotation) {
            // Starts from all zeros and not from identity, which would count as an extra rotation
            // in the sum.
            Quaternionf rotation(0, 0, 0, 0);
            for (size_t i = 0; i < n; ++i) {
                if (skip(i))
                    continue;
                contributed = true;
                AccumulateRotation(curves[i][b], times[i], weights[i], rotation);
            }
            if (contributed)
                *static_cast<Quaternionf*>(bound.target) = NormalizedBlend(rotation);
        } else {
            float value = 0.0f;
            for (size_t i = 0; i < n; ++i) {
                if (skip(i))
                    continue;
                contributed = true;
                value += static_cast<AnimationCurve*>(curves[i][b])->EvaluateClamp(times[i]) *
                         weights[i];
            }
            if (contributed) {
                // Goes through WriteBlended, which may hand control to the owner of the field, so
                // the curve arrays and times are fetched again afterwards.
                WriteBlended(bound, Vector3f::zero(), Quaternionf(0, 0, 0, 0), value, lastTold);
                readStates();
            }
        }
    }
    if (lastTold != nullptr)
        lastTold->AwakeFromLoad(kDefaultAwakeFromLoad);
}

void Animation::ApplyAdditiveStates() {
    for (AnimationState* state : m_States) {
        // Additive states are laid over the finished blend, one after another. The same conditions
        // hold as for a blend candidate, but with blend mode 1.
        if (state->GetBlendMode() != 1 || state->GetClip() == nullptr || !state->IsEnabled() ||
            state->GetWeight() <= kWeightEpsilon || state->GetCurves() == nullptr)
            continue;
        const float w = std::clamp(state->GetWeight(), 0.0f, 1.0f);
        const float t = state->GetWrappedTime();
        for (size_t b = 0; b < m_BoundCurves.size(); ++b) {
            void* curve = state->GetCurves()[b];
            LegacyBoundCurve& bound = m_BoundCurves[b];
            const uint32_t type = bound.GetBindType();
            // Only position, rotation and scale are handled; other values of an additive clip are
            // ignored.
            if (curve == nullptr || type == kUnbound || type > kBindTransformScale)
                continue;
            if (type == kBindTransformRotation) {
                auto* c = static_cast<AnimationCurveQuat*>(curve);
                // What is added is the change since the first key, so a clip adds nothing at its
                // start.
                Quaternionf delta = c->EvaluateClamp(t) * Conjugate(c->GetKey(0).value);
                // Turning the sign so that w is not negative makes the mix with identity below go
                // the short way round.
                if (delta.w < 0.0f)
                    delta = -delta;
                // A weighted mix with identity, made unit length afterwards: weight 0 gives no
                // turn and weight 1 the full one.
                Quaternionf scaled = Quaternionf::identity() * (1.0f - w) + delta * w;
                const float ls = Magnitude(scaled);
                scaled = ls < 0.00001f ? Quaternionf::identity() : scaled / ls;
                auto* target = static_cast<Quaternionf*>(bound.target);
                Quaternionf result = scaled * *target;
                const float lr = Magnitude(result);
                *target = lr < 0.00001f ? Quaternionf::identity() : result / lr;
            } else {
                // Likewise relative to the first key: with x at 2 in the first key and 5 now, a
                // weight of 0.5 moves the target by 1.5.
                auto* c = static_cast<AnimationCurveVec3*>(curve);
                auto* target = static_cast<Vector3f*>(bound.target);
                *target = *target + (c->EvaluateClamp(t) - c->GetKey(0).value) * w;
                if (type == kBindTransformScale)
                    static_cast<Transform*>(bound.targetObject)->UpdateTransformType();
            }
        }
    }
}

void Animation::BlendAndApply() {
    // Comes first because it may drop the bindings and set the rebind bit that the next line
    // tests.
    ValidateBoundCurves();
    if ((m_DirtyMask & kRebindDirty) != 0)
        RebuildBoundCurves();
    // A new order makes the cached list of active states stale, so it is voided together with the
    // sort.
    if ((m_DirtyMask & kResortDirty) != 0) {
        SortStates();
        m_ActiveCount = 0;
        m_DirtyMask &= ~kResortDirty;
    }
    if (m_BoundCurves.empty())
        return;
    // The quick path needs every blended state to fit in the cache. With none active the blend is
    // skipped, but additive states still have their turn.
    if (RebuildActiveStates()) {
        if (m_ActiveCount > 0)
            BlendStates(true);
    } else {
        BlendStates(false);
    }
    ApplyAdditiveStates();
    // The values went straight into the transforms' memory, so the transforms are told once at the
    // end, after blended and additive writes alike. Bit 0x10 joins the mask for components that
    // animate with physics.
    const int mask = m_ChannelMask | (m_AnimatePhysics ? 0x10 : 0);
    for (Transform* transform : m_AnimatedTransforms)
        transform->SendTransformChanged(mask);
}

// ---- state snapshots ----

int Animation::GetSnapshotStateCount() {
    // The caller uses this count to size its array, so the states are built first.
    BuildAnimationStates();
    return static_cast<int>(m_States.size());
}

void Animation::GetStateSnapshots(AnimationStateSnapshot* out, int count) {
    BuildAnimationStates();
    // The smaller count wins, so a short array is not overrun, and records beyond the last state
    // are left as they were.
    const int n = std::min(count, static_cast<int>(m_States.size()));
    for (int i = 0; i < n; ++i) {
        const AnimationState& state = *m_States[static_cast<size_t>(i)];
        out[i] = AnimationStateSnapshot{static_cast<uint8_t>(state.IsEnabled() ? 1 : 0),
                                        state.GetWeight(), static_cast<float>(state.GetTime())};
    }
}

void Animation::SetStateSnapshots(const AnimationStateSnapshot* records, int count) {
    BuildAnimationStates();
    // Records are matched by position and carry no name, so they fit only while the states keep
    // their number and order.
    const int n = std::min(count, static_cast<int>(m_States.size()));
    const double now = Now();
    for (int i = 0; i < n; ++i) {
        AnimationState& state = *m_States[static_cast<size_t>(i)];
        // Enabling comes first, so that the recorded weight and time are the last values written.
        state.SetEnabled(records[i].enabled != 0, now);
        state.SetWeight(records[i].weight);
        state.SetTime(records[i].time);
    }
}
