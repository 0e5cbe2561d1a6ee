/*
 * Moves an animation clip between memory and the stream, and answers what its content covers in
 * time and which events a step in time passes. One templated Transfer serves reading, writing,
 * type tree building and reference remapping; branches chosen at compile time keep the field order
 * the same for the first three. After a read it drops keys and events that are not finite, and
 * refuses a damaged muscle clip. The muscle clip lives in the clip's own allocator, so its
 * pointer, its stored size and that allocator are cleared together. States that play the clip hang
 * on a circular list, which is handed to one global callback when the clip is loaded or destroyed.
 */
#include "Animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Animation/Tendrix/ClipMuscleConstant.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Meshes/CompressedRotationCurve.h"
#include "Serialize/TransferMacros.h"

namespace {

// The pair (infinity, -infinity) stands for an empty range: the first value widened into it
// replaces both ends, and GetRange reads it as "not computed yet".
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Shared by every clip. Null means no callback is called.
AnimationClip::DidModifyClipCallback g_DidModifyClip = nullptr;

// Tells a type tree builder by its EndArrayTransfer member. For a transfer type without that
// member the requires expression is false rather than a compile error.
template <class T> inline constexpr bool kClipTransferIsTypeTree = requires(T& transfer) {
    transfer.EndArrayTransfer();
};
// What is left when a transfer neither reads, writes nor builds a type tree: a pass that needs
// only the object references. Transfer skips the plain values for it.
template <class T>
inline constexpr bool kIsRemap = !T::IsReading() && !T::IsWriting() && !kClipTransferIsTypeTree<T>;

// The alignment belongs to the string's layout: a string of 5 characters leaves the stream off a
// four-byte boundary, and the field after it would be read from the wrong place if one side left
// out the Align.
template <class TransferFunction>
void TransferString(TransferFunction& transfer, std::string& text, const char* name) {
    transfer.Transfer(text, name);
    transfer.Align();
}

} // namespace

// ----- records -----

template <class TransferFunction> void QuaternionCurve::Transfer(TransferFunction& transfer) {
    transfer.Transfer(curve, "curve");
    TransferString(transfer, path, "path");
}

template <class TransferFunction> void Vector3Curve::Transfer(TransferFunction& transfer) {
    transfer.Transfer(curve, "curve");
    TransferString(transfer, path, "path");
}

template <class TransferFunction> void FloatCurve::Transfer(TransferFunction& transfer) {
    transfer.Transfer(curve, "curve");
    TransferString(transfer, attribute, "attribute");
    TransferString(transfer, path, "path");
    transfer.Transfer(classID, "classID");
    TransferObjectReference(transfer, script, "PPtr<FerroxScript>", "script", 0);
}

// The value is an instance ID held as a plain integer. It has to go through
// TransferObjectReference, as a plain Transfer would treat it as a number and a remapping pass
// would not see it.
template <class TransferFunction> void PPtrKeyframe::Transfer(TransferFunction& transfer) {
    transfer.Transfer(time, "time");
    TransferObjectReference(transfer, value, "PPtr<Object>", "value", 0);
}

template <class TransferFunction> void PPtrCurve::Transfer(TransferFunction& transfer) {
    transfer.Transfer(curve, "curve");
    TransferString(transfer, attribute, "attribute");
    TransferString(transfer, path, "path");
    transfer.Transfer(classID, "classID");
    TransferObjectReference(transfer, script, "PPtr<FerroxScript>", "script", 0);
}

// The order of the fields is the stream layout. The last three take 2 + 1 + 1 = 4 bytes, so the
// record ends on a boundary without an Align; a changed width here would shift the records after
// it.
template <class TransferFunction> void GenericBinding::Transfer(TransferFunction& transfer) {
    transfer.Transfer(path, "path");
    transfer.Transfer(attribute, "attribute");
    TransferObjectReference(transfer, script, "PPtr<Object>", "script", 0);
    transfer.Transfer(classID, "classID");
    transfer.Transfer(customType, "customType");
    transfer.Transfer(isPPtrCurve, "isPPtrCurve");
}

// A null prev marks a node that is in no list, so a second call does nothing. Linked nodes never
// hold null, because the ring closes through the sentinel.
void AnimationClipUser::Unlink() {
    if (prev == nullptr)
        return;
    prev->next = next;
    next->prev = prev;
    prev = next = nullptr;
}

// ----- the clip -----

AnimationClip::AnimationClip(MemLabelId label, ObjectCreationMode mode)
    : Motion(label, mode), m_CachedRange(kInfinity, -kInfinity) {
    // An empty list is the sentinel linked to itself, which lets AddClipUser and Unlink work
    // without null checks. The sentinel's address is stored in its neighbours, so a clip must not
    // move in memory while it has users.
    m_ClipUsers.prev = m_ClipUsers.next = &m_ClipUsers;
    m_ClipUsers.owner = this;
}

// The callback runs first, while the list still holds the states, and gets null in place of the
// dying clip. Nodes still linked afterwards are taken out, since they would otherwise point at a
// sentinel that no longer exists. The nodes are unlinked and not deleted: the clip does not own
// them.
AnimationClip::~AnimationClip() {
    if (g_DidModifyClip != nullptr)
        g_DidModifyClip(nullptr, m_ClipUsers);
    DropMuscleClip();
    NotifyObjectUsers(EngineMessages::kOnDidModifyMotion);
    while (m_ClipUsers.next != &m_ClipUsers)
        m_ClipUsers.next->Unlink();
    m_MuscleClipAllocator.Reset();
}

// Makes sure the base class is registered before the derived one. Both lookups make repeated calls
// harmless.
void AnimationClip::RegisterClass() {
    if (FindClassRecord(ClassID_Motion) == nullptr)
        Motion::RegisterClass();
    if (FindClassRecord(ClassID_AnimationClip) != nullptr)
        return;
    ::RegisterClass(ClassID_AnimationClip, ClassID_Motion, "AnimationClip", sizeof(AnimationClip),
                    &ProduceObject<AnimationClip>, false);
}

void AnimationClip::SetDidModifyClipCallback(DidModifyClipCallback callback) {
    g_DidModifyClip = callback;
}

// Unlinking first moves a node that is already in this or another clip's list instead of
// corrupting that list. The node goes in before the sentinel, which is the tail, so users stand in
// the order they were added.
void AnimationClip::AddClipUser(AnimationClipUser& node) {
    node.Unlink();
    node.next = &m_ClipUsers;
    node.prev = m_ClipUsers.prev;
    m_ClipUsers.prev->next = &node;
    m_ClipUsers.prev = &node;
}

void AnimationClip::AwakeFromLoad(AwakeFromLoadMode mode) {
    Motion::AwakeFromLoad(mode);
    NotifyObjectUsers(EngineMessages::kOnDidModifyMotion);
    // Emptied before the callback runs, so a callback that asks for the range gets it computed
    // from the loaded curves.
    m_CachedRange = {kInfinity, -kInfinity};
    if (g_DidModifyClip != nullptr)
        g_DidModifyClip(this, m_ClipUsers);
}

// The root lies in the allocator's memory, so the pointer must not outlive the Reset. The bindings
// go as well, unlike in TransferMuscleClip, where a refused blob leaves them to be read next.
void AnimationClip::DropMuscleClip() {
    m_MuscleClip = nullptr;
    m_MuscleClipSize = 0;
    m_MuscleClipAllocator.Reset();
    m_ClipBindingConstant.genericBindings.FreeAndClear();
    m_ClipBindingConstant.pptrCurveMapping.FreeAndClear();
}

// Types other than 1, 2 and 3 become legacy. A stored type of 7, for example, loses its muscle
// clip and bindings and keeps its curves.
void AnimationClip::CheckConsistency() {
    Motion::CheckConsistency();
    if (m_AnimationType == kLegacyClip || IsAnimatorClip())
        return;
    DropMuscleClip();
    m_AnimationType = kLegacyClip;
}

// The size decides, not the pointer: PrepareMuscleClip makes a root even for a stored size of 0,
// because the transfer needs an object to work on. Such an empty root is reported as no muscle
// clip.
tendrix::animation::ClipMuscleConstant* AnimationClip::GetMuscleClipConstant() const {
    return m_MuscleClipSize != 0 ? m_MuscleClip : nullptr;
}

// Does nothing when a root exists, so writing a loaded clip uses the blob it already has.
// m_MuscleClipSize must be set before the call.
void AnimationClip::PrepareMuscleClip(size_t bytesLeft) {
    if (m_MuscleClip != nullptr)
        return;
    // The stored size is a hint: a blob never takes much more memory than its stream bytes
    // (its records, a few alignment gaps), so a damaged size reserves no more than that.
    const size_t limit = sizeof(tendrix::animation::ClipMuscleConstant) + 1024 + bytesLeft;
    // For example, a stored size of 5,000,000 with 2,000 bytes left reserves 3,024 bytes plus the
    // size of the root. When writing, bytesLeft is the stored size itself, so the limit never cuts
    // it.
    m_MuscleClipAllocator.AddBlock(
        static_cast<uint32_t>(m_MuscleClipSize < limit ? m_MuscleClipSize : limit));
    m_MuscleClip = tendrix::memory::Construct<tendrix::animation::ClipMuscleConstant>(
        m_MuscleClipAllocator, 16);
}

// Widens an empty range by each curve list and the events, then caches it. Only AwakeFromLoad
// empties the cache again, so code that edits the public curve lists keeps getting the old range
// until then.
std::pair<float, float> AnimationClip::GetRange() {
    if (m_CachedRange.first != kInfinity || m_CachedRange.second != -kInfinity)
        return m_CachedRange;
    float start = kInfinity, stop = -kInfinity;
    auto widen = [&start, &stop](std::pair<float, float> range) {
        start = std::min(start, range.first);
        stop = std::max(stop, range.second);
    };
    for (const QuaternionCurve& c : m_RotationCurves)
        widen(c.curve.GetRange());
    for (const Vector3Curve& c : m_PositionCurves)
        widen(c.curve.GetRange());
    for (const Vector3Curve& c : m_ScaleCurves)
        widen(c.curve.GetRange());
    for (const FloatCurve& c : m_FloatCurves)
        widen(c.curve.GetRange());
    // Takes the first and last key as the ends, which relies on keys in time order. The last
    // object is given one sample to show: a last key at 2.0 with 60 samples per second ends the
    // range at about 2.017.
    for (const PPtrCurve& c : m_PPtrCurves)
        if (!c.curve.empty())
            widen({c.curve.front().time, c.curve.back().time + 1.0f / m_SampleRate});
    // Relies on the events being in time order too. An event later than the last key lengthens the
    // range.
    if (!m_Events.empty())
        widen({m_Events.front().time, m_Events.back().time});
    // Nothing widened the range. Without this the caller would get infinite times, and the cache
    // would still look uncomputed.
    if (start == kInfinity && stop == -kInfinity) {
        start = 0.0f;
        stop = 1.0f;
    }
    m_CachedRange = {start, stop};
    return m_CachedRange;
}

// Going forward the range is open at from and closed at to, so with steps 0.2 to 0.4 and 0.4 to
// 0.6 an event at 0.4 is collected once, by the first. A step of no length collects nothing.
void AnimationClip::CollectEventsInRange(float from, float to, std::vector<int>& out) const {
    out.clear();
    const int count = static_cast<int>(m_Events.size());
    if (from == to || count == 0)
        return;
    if (from < to) {
        // An event at exactly 0 fails the "later than from" test of a step that starts at 0, so it
        // is taken here. The loop below cannot add it a second time, for the same reason.
        if (from == 0.0f && m_Events[0].time == 0.0f)
            out.push_back(0);
        for (int i = 0; i < count; ++i)
            if (m_Events[size_t(i)].time > from && m_Events[size_t(i)].time <= to)
                out.push_back(i);
        return;
    }
    // Wrapped around the end: the rest of this pass, then the start of the next.
    for (int i = 0; i < count; ++i)
        if (m_Events[size_t(i)].time > from)
            out.push_back(i);
    // With events at 0.1, 0.5 and 0.95, a step from 0.9 to 0.2 collects index 2 in the loop above
    // and then index 0 here, which is the order they are passed in.
    for (int i = 0; i < count; ++i)
        if (m_Events[size_t(i)].time < to)
            out.push_back(i);
}

void AnimationClip::FireEventsInRange(float from, float to, Behaviour& target) {
    // Collected before the first handler runs. Indices are kept because iterators into m_Events
    // would become invalid when a handler changes the vector's size.
    std::vector<int> indices;
    CollectEventsInRange(from, to, indices);
    for (int index : indices) {
        // A handler may change the clip's events: an index past them is skipped.
        if (size_t(index) < m_Events.size())
            FireAnimationEvent(m_Events[size_t(index)], nullptr, target);
    }
}

// ----- transfers -----

template <class TransferFunction>
void AnimationClip::TransferRotationCurves(TransferFunction& transfer) {
    // Both curve fields are part of the layout in every case, plain list first. m_Compressed only
    // decides which of them carries the curves.
    if constexpr (kClipTransferIsTypeTree<TransferFunction>) {
        transfer.Transfer(m_RotationCurves, "m_RotationCurves", 1);
        std::vector<CompressedAnimationCurve> compressed;
        transfer.Transfer(compressed, "m_CompressedRotationCurves", 1);
    } else if constexpr (TransferFunction::IsWriting()) {
        std::vector<CompressedAnimationCurve> compressed;
        if (m_Compressed) {
            // An empty list holds the place of the plain field, so a reader finds the compressed
            // one where it expects it.
            std::vector<QuaternionCurve> none;
            transfer.Transfer(none, "m_RotationCurves", 1);
            compressed.resize(m_RotationCurves.size());
            bool reported = false;
            for (size_t i = 0; i < m_RotationCurves.size(); ++i) {
                const QuaternionCurve& source = m_RotationCurves[i];
                // Looks at key 0 of each curve and logs at most once per clip. The tolerance lets
                // rounding noise through: -0.000001 is not reported, -0.01 is.
                if (!reported && source.curve.GetKeyCount() > 0 &&
                    source.curve.GetKey(0).time < -0.00001f) {
                    reported = true;
                    LogMessage(FormatString("Animation Clip %s contains negative time keys. This "
                                            "may cause your animation to look wrong, as negative "
                                            "time keys are not supported in compressed animation "
                                            "clips!",
                                            GetName()),
                               0, "", __LINE__, kLogModeLog, GetInstanceID());
                }
                RotationCurveRecord record;
                record.path = source.path;
                record.curve = source.curve;
                CompressedAnimationCurve::CompressRotationCurve(compressed[i], record);
            }
            transfer.Transfer(compressed, "m_CompressedRotationCurves", 1);
        } else {
            transfer.Transfer(m_RotationCurves, "m_RotationCurves", 1);
            transfer.Transfer(compressed, "m_CompressedRotationCurves", 1);
        }
    } else if constexpr (TransferFunction::IsReading()) {
        std::vector<CompressedAnimationCurve> compressed;
        if (m_Compressed) {
            // Read only to move the stream past the plain field; the curves are rebuilt from the
            // compressed list.
            std::vector<QuaternionCurve> discarded;
            transfer.Transfer(discarded, "m_RotationCurves", 1);
            transfer.Transfer(compressed, "m_CompressedRotationCurves", 1);
            m_RotationCurves.clear();
            m_RotationCurves.resize(compressed.size());
            for (size_t i = 0; i < compressed.size(); ++i) {
                RotationCurveRecord record;
                CompressedAnimationCurve::DecompressRotationCurve(compressed[i], record);
                m_RotationCurves[i].path = record.path;
                m_RotationCurves[i].curve = record.curve;
                m_RotationCurves[i].curve.InvalidateCache();
            }
        } else {
            transfer.Transfer(m_RotationCurves, "m_RotationCurves", 1);
            // The list is thrown away, but it must be read or the position curves after it would
            // start at the wrong byte.
            transfer.Transfer(compressed, "m_CompressedRotationCurves", 1);
        }
    }
}

template <class TransferFunction>
void AnimationClip::TransferMuscleClip(TransferFunction& transfer) {
    using tendrix::animation::ClipMuscleConstant;
    if constexpr (kClipTransferIsTypeTree<TransferFunction>) {
        // Describing the layout needs an object to walk over. It is built in a scratch allocator,
        // so the clip's own blob is neither needed nor changed.
        tendrix::memory::ChainedAllocator scratch(4096);
        tendrix::BlobTransferContext context{&scratch, 0};
        void* previous = transfer.GetUserData();
        transfer.SetUserData(&context);
        auto* root = tendrix::memory::Construct<ClipMuscleConstant>(scratch, 16);
        transfer.Transfer(*root, "m_MuscleClip");
        transfer.SetUserData(previous);
    } else if constexpr (TransferFunction::IsReading() || TransferFunction::IsWriting()) {
        if constexpr (TransferFunction::IsReading())
            PrepareMuscleClip(transfer.GetCachedReader().GetRemainingBytes());
        else
            PrepareMuscleClip(m_MuscleClipSize);
        tendrix::BlobTransferContext context{&m_MuscleClipAllocator, 0};
        void* previous = transfer.GetUserData();
        // The blob's nested records get their allocator and the fault count through the transfer's
        // user data. The previous pointer is put back afterwards, because the context is a local
        // that ends with this block.
        transfer.SetUserData(&context);
        transfer.Transfer(*m_MuscleClip, "m_MuscleClip");
        transfer.SetUserData(previous);
        if constexpr (TransferFunction::IsReading()) {
            // Downloaded data: a muscle clip with damaged counts or indices that name no
            // curve is refused; the rest of the clip reads on, the stream in step.
            const bool indicesValid = m_MuscleClip->ValidateIndexArray();
            if (context.faults != 0 || !indicesValid) {
                LogMessage(FormatString("The animation clip '%s' has a damaged muscle clip; it is "
                                        "dropped.",
                                        GetName()),
                           0, "", __LINE__, kLogModeError, GetInstanceID());
                // With all three cleared, GetMuscleClipConstant returns null and a later
                // PrepareMuscleClip builds a new root.
                m_MuscleClip = nullptr;
                m_MuscleClipSize = 0;
                m_MuscleClipAllocator.Reset();
            }
        }
    }
}

// The three branches must agree on one layout: a count and the bindings, then a count and the
// object references. Only the type tree names the enclosing struct.
template <class TransferFunction> void AnimationClip::TransferBindings(TransferFunction& transfer) {
    if constexpr (kClipTransferIsTypeTree<TransferFunction>) {
        transfer.BeginTransfer("m_ClipBindingConstant", "AnimationClipBindingConstant",
                               &m_ClipBindingConstant, 0);
        std::vector<GenericBinding> bindings;
        transfer.Transfer(bindings, "genericBindings");
        transfer.BeginTransfer("pptrCurveMapping", "vector", nullptr, 0);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        int32_t id = 0;
        TransferObjectReference(transfer, id, "PPtr<Object>", "data", 0);
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
        transfer.EndTransfer();
    } else if constexpr (TransferFunction::IsReading()) {
        std::vector<GenericBinding> bindings;
        transfer.Transfer(bindings, "genericBindings");
        m_ClipBindingConstant.genericBindings.Assign(bindings.data(),
                                                     bindings.data() + bindings.size());
        // The typeless count is bounded by the bytes left; each entry takes eight.
        int32_t count = 0;
        transfer.TransferTypeless(&count, "pptrCurveMapping");
        auto& mapping = m_ClipBindingConstant.pptrCurveMapping;
        // Emptied first, as the loop appends and a second read would otherwise add to the old
        // entries.
        mapping.FreeAndClear();
        // Also stops once the reader has run past its end, so a damaged count does not fill the
        // mapping with entries that were never stored.
        for (int32_t i = 0; i < count && !transfer.GetCachedReader().IsPastEnd(); ++i) {
            int32_t id = 0;
            TransferObjectReference(transfer, id, "PPtr<Object>", "data", 0);
            mapping.PushBack(id);
        }
    } else {
        // Writing and remapping visit the same records in place.
        if constexpr (TransferFunction::IsWriting()) {
            // The count goes ahead of the records, as the reading branch expects. A remapping pass
            // has no stream to fill and skips it.
            int32_t count = static_cast<int32_t>(m_ClipBindingConstant.genericBindings.size());
            transfer.Transfer(count, "genericBindings");
        }
        for (GenericBinding& binding : m_ClipBindingConstant.genericBindings)
            transfer.Transfer(binding, "data");
        if constexpr (TransferFunction::IsWriting()) {
            int32_t count = static_cast<int32_t>(m_ClipBindingConstant.pptrCurveMapping.size());
            transfer.Transfer(count, "pptrCurveMapping");
        }
        // Taken by reference, so that a pass that changes IDs changes the stored ones.
        for (int32_t& id : m_ClipBindingConstant.pptrCurveMapping)
            TransferObjectReference(transfer, id, "PPtr<Object>", "data", 0);
    }
}

// The order of the calls is the stream layout. Two fields must also precede the data that depends
// on them: m_Compressed selects the branch in TransferRotationCurves, and m_MuscleClipSize sizes
// the reservation in TransferMuscleClip.
template <class TransferFunction> void AnimationClip::Transfer(TransferFunction& transfer) {
    if constexpr (kClipTransferIsTypeTree<TransferFunction>)
        transfer.SetVersion(4);
    Motion::Transfer(transfer);
    if constexpr (!kIsRemap<TransferFunction>) {
        transfer.Transfer(m_AnimationType, "m_AnimationType");
        transfer.Transfer(m_Compressed, "m_Compressed", 0x10);
        transfer.Transfer(m_UseHighQualityCurve, "m_UseHighQualityCurve", 0x10);
        transfer.Align();
        TransferRotationCurves(transfer);
        transfer.Transfer(m_PositionCurves, "m_PositionCurves", 1);
        transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", 1);
    }
    // Outside the remap check because these records hold object references: the script of both
    // kinds of curve and the key values of the object curves.
    transfer.Transfer(m_FloatCurves, "m_FloatCurves", 1);
    transfer.Transfer(m_PPtrCurves, "m_PPtrCurves", 1);
    if constexpr (!kIsRemap<TransferFunction>) {
        transfer.Transfer(m_SampleRate, "m_SampleRate");
        if (TransferFunction::IsReading() && !std::isfinite(m_SampleRate))
            m_SampleRate = 60.0f; // stored values that are not finite take the default
        transfer.Transfer(m_WrapMode, "m_WrapMode");
        if constexpr (kClipTransferIsTypeTree<TransferFunction>) {
            transfer.BeginTransfer("m_Bounds", "AABB", &m_Bounds, 0);
            for (Vector3f* v : {&m_Bounds.center, &m_Bounds.extent}) {
                transfer.BeginTransfer(v == &m_Bounds.center ? "m_Center" : "m_Extent", "Vector3f",
                                       v, 0, 0x200000u);
                transfer.Transfer(v->x, "x");
                transfer.Transfer(v->y, "y");
                transfer.Transfer(v->z, "z");
                transfer.EndTransfer();
            }
            transfer.EndTransfer();
        } else {
            // Writes the same six floats in the same order as the type tree branch; the nesting
            // there adds names but no data.
            for (Vector3f* v : {&m_Bounds.center, &m_Bounds.extent}) {
                transfer.Transfer(v->x, "x");
                transfer.Transfer(v->y, "y");
                transfer.Transfer(v->z, "z");
            }
        }
        transfer.Transfer(m_MuscleClipSize, "m_MuscleClipSize");
        TransferMuscleClip(transfer);
    }
    TransferBindings(transfer);
    transfer.Transfer(m_Events, "m_Events", 1);
    // Runs last, when the curves and the events have all been read.
    if constexpr (TransferFunction::IsReading())
        RepairValuesThatAreNotFinite();
}

void AnimationClip::RepairValuesThatAreNotFinite() {
    // NaN passes every clamp of the sampling (the wrapped times, the weights): a key or an event
    // that is not finite would turn the bound properties or the clip's range into NaN.
    int repaired = 0;
    for (QuaternionCurve& c : m_RotationCurves)
        repaired += c.curve.RepairKeysThatAreNotFinite();
    for (Vector3Curve& c : m_PositionCurves)
        repaired += c.curve.RepairKeysThatAreNotFinite();
    for (Vector3Curve& c : m_ScaleCurves)
        repaired += c.curve.RepairKeysThatAreNotFinite();
    for (FloatCurve& c : m_FloatCurves)
        repaired += c.curve.RepairKeysThatAreNotFinite();
    const auto timeIsNotFinite = [](const auto& item) { return !std::isfinite(item.time); };
    // Only the time is tested, as the value is an integer ID. A curve that loses all its keys
    // stays in the list, and GetRange passes over it.
    for (PPtrCurve& c : m_PPtrCurves)
        repaired += static_cast<int>(std::erase_if(c.curve, timeIsNotFinite));
    repaired += static_cast<int>(std::erase_if(m_Events, timeIsNotFinite));
    if (repaired == 0)
        return;
    LogMessage(FormatString("The animation clip '%s' has %d keys or events holding values that "
                            "are not finite; they are dropped (a slope is set to 0).",
                            GetName(), repaired),
               0, "", __LINE__, kLogModeWarning, GetInstanceID());
}

IMPLEMENT_OBJECT_SERIALIZE(AnimationClip)
