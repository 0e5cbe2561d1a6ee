/*
 * Loads, saves and hands out a compiled controller constant. Its records and the binding set built
 * from them both live in m_Allocator, so both pointers are nulled wherever that allocator is
 * reset. One templated Transfer serves reading, writing, describing the type tree and remapping
 * object references, with the path chosen at compile time. A read replaces and validates the
 * constant, and AwakeFromLoad then builds the binding set from it and the clip IDs. A clip's
 * change arrives as a message and is relayed to this controller's users.
 */
#include "Animator/AnimatorController.h"

#include "Animation/Tendrix/BlobTransfer.h"
#include "Animation/Tendrix/Constants.h"
#include "Animator/AnimationSetBindings.h"
#include "Animator/ControllerConstantTransfer.h"
#include "Animator/ControllerValidation.h"
#include "Animator/NameTableTransfer.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Persistence/RenamedFieldRegistry.h"
#include "Serialize/TransferMacros.h"

namespace {

// A transfer type counts as the type-tree builder when it has an EndArrayTransfer member. The
// remap test below is what remains once reading, writing and this are ruled out.
template <class T> inline constexpr bool kControllerIsTypeTree = requires(T& transfer) {
    transfer.EndArrayTransfer();
};
template <class T>
inline constexpr bool kControllerIsRemap =
    !T::IsReading() && !T::IsWriting() && !kControllerIsTypeTree<T>;

// Records point at each other by 32-bit offsets, so a read constant lies in one block; a
// stream whose block would pass 1 GB is refused rather than split.
constexpr size_t kMaxControllerBlock = size_t(1) << 30;

// The cast holds because InitializeClass registers this handler for the AnimatorController class
// ID.
void HandleMotionModified(Object* receiver, int, MessageData&) {
    static_cast<AnimatorController*>(receiver)->OnMotionModified();
}

} // namespace

AnimatorController::AnimatorController(MemLabelId label, ObjectCreationMode mode)
    : RuntimeAnimatorController(label, mode) {}

// Users are told first, while the constant, the bindings and the names still exist. Both pointers
// are cleared before the reset that releases the memory behind them.
AnimatorController::~AnimatorController() {
    NotifyUsers(EngineMessages::kOnDidModifyAnimatorController);
    m_TOS.clear();
    m_Controller = nullptr;
    m_AnimationSetBindings = nullptr;
    m_Allocator.Reset();
    m_AnimationClips.clear();
}

// The base class record has to exist before a class can name it as its parent, so it is registered
// here if missing. The second check lets a repeated call do nothing.
void AnimatorController::RegisterClass() {
    if (FindClassRecord(ClassID_RuntimeAnimatorController) == nullptr)
        RuntimeAnimatorController::RegisterClass();
    if (FindClassRecord(ClassID_AnimatorController) != nullptr)
        return;
    ::RegisterClass(ClassID_AnimatorController, ClassID_RuntimeAnimatorController,
                    "AnimatorController", sizeof(AnimatorController),
                    &ProduceObject<AnimatorController>, false);
}

void AnimatorController::InitializeClass() {
    // Older files name the layer fields after human layers and a state's path ID "m_ID".
    RegisterRenamedField("ControllerConstant", "m_HumanLayerCount", "m_LayerCount");
    RegisterRenamedField("ControllerConstant", "m_HumanLayerArray", "m_LayerArray");
    RegisterRenamedField("StateConstant", "m_ID", "m_PathID");
    RegisterMessageHandler(ClassID_AnimatorController, EngineMessages::kOnDidModifyMotion,
                           &HandleMotionModified);
}

void AnimatorController::AwakeFromLoad(AwakeFromLoadMode mode) {
    RuntimeAnimatorController::AwakeFromLoad(mode);
    // An existing binding set is kept, so waking twice builds only once. A read nulls the pointer
    // in TransferConstant, which is what makes the next awake build a new one.
    if (m_AnimationSetBindings != nullptr || m_Controller == nullptr)
        return;
    UpdateDependencies();
    std::vector<int32_t> clips;
    GetAnimationClips(clips);
    m_AnimationSetBindings = AnimationSetBindings::Create(m_Controller, clips, m_Allocator);
}

// An ID without an entry gives an empty string, which a caller cannot tell from a stored empty
// name.
std::string AnimatorController::StringFromID(uint32_t id) const {
    auto found = m_TOS.find(id);
    return found != m_TOS.end() ? found->second : std::string();
}

// The controller's own binding set stays as it is; only the users are told. An override controller
// linked as a user clears its set on this message.
void AnimatorController::OnMotionModified() {
    NotifyUsers(EngineMessages::kOnDidModifyAnimatorController);
}

// Resetting the allocator frees the constant and the bindings together, so neither is destroyed on
// its own and no pointer to either may be kept past this call.
void AnimatorController::Drop() {
    m_Controller = nullptr;
    m_AnimationSetBindings = nullptr;
    m_ControllerSize = 0;
    m_Allocator.Reset();
}

template <class TransferFunction>
void AnimatorController::TransferConstant(TransferFunction& transfer) {
    using tendrix::animation::ControllerConstant;
    if constexpr (kControllerIsTypeTree<TransferFunction>) {
        // The type tree needs only the shape of the record, so a default one on the stack is
        // enough.
        ControllerConstant declared;
        TransferControllerConstant(transfer, declared, "m_Controller");
    } else {
        if constexpr (TransferFunction::IsReading()) {
            // A read starts afresh with one block that no read of the bytes left can outgrow
            // (a record takes at most 32 times its smallest stream form), whatever the stored
            // size says.
            m_Controller = nullptr;
            m_AnimationSetBindings = nullptr;
            m_Allocator.Reset();
            // With 1,000 bytes left the block is 32 * 1,000 + 8,192 = 40,192 bytes. The limit is
            // met exactly at 33,554,176 bytes left; with one more, no block is added and
            // m_Controller stays null.
            const size_t block = size_t(32) * transfer.GetCachedReader().GetRemainingBytes() + 8192;
            if (block <= kMaxControllerBlock) {
                m_Allocator.AddBlock(static_cast<uint32_t>(block));
                m_Controller = tendrix::memory::Construct<ControllerConstant>(m_Allocator, 4);
            }
        } else if (m_Controller == nullptr) {
            // A write without a constant creates a default one, so the stream still gets an
            // m_Controller record.
            m_Allocator.AddBlock(m_ControllerSize);
            m_Controller = tendrix::memory::Construct<ControllerConstant>(m_Allocator, 4);
        }
        tendrix::BlobTransferContext context{&m_Allocator, 0};
        // The context is a local variable, so the caller's user data must be put back before this
        // method returns, or the transfer would keep a dangling pointer.
        void* previous = transfer.GetUserData();
        transfer.SetUserData(&context);
        if (m_Controller != nullptr) {
            TransferControllerConstant(transfer, *m_Controller, "m_Controller");
        } else {
            // Without a constant to fill, the record is transferred through a temporary with no
            // allocator. On a read m_Controller is still null afterwards, which leads to the drop
            // below.
            ControllerConstant discarded;
            context.allocator = nullptr;
            TransferControllerConstant(transfer, discarded, "m_Controller");
        }
        transfer.SetUserData(previous);
        if constexpr (TransferFunction::IsReading()) {
            if (m_Controller == nullptr || context.faults != 0 ||
                !ValidateReadController(*m_Controller)) {
                LogMessage(FormatString("The animator controller '%s' is damaged; it is dropped.",
                                        GetName()),
                           0, "", __LINE__, kLogModeError, GetInstanceID());
                // Transfer carries on after this, so a dropped controller still gets its names and
                // clip IDs.
                Drop();
            }
        }
    }
}

template <class TransferFunction> void AnimatorController::Transfer(TransferFunction& transfer) {
    RuntimeAnimatorController::Transfer(transfer);
    if constexpr (kControllerIsTypeTree<TransferFunction>)
        transfer.SetVersion(2);
    // A remap pass visits object references only, and the size, the constant and the names are not
    // transferred as such, so it skips them.
    if constexpr (!kControllerIsRemap<TransferFunction>) {
        transfer.Transfer(m_ControllerSize, "m_ControllerSize");
        TransferConstant(transfer);
        TransferNameTable(transfer, m_TOS, "m_TOS");
    }
    if constexpr (kControllerIsTypeTree<TransferFunction>) {
        // One dummy reference describes the element type for the whole array.
        int32_t id = 0;
        transfer.BeginTransfer("m_AnimationClips", "vector", &m_AnimationClips, 0);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        TransferObjectReference(transfer, id, "PPtr<AnimationClip>", "data", 0);
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    } else if constexpr (kControllerIsRemap<TransferFunction>) {
        for (int32_t& id : m_AnimationClips)
            TransferObjectReference(transfer, id, "PPtr<AnimationClip>", "data", 0);
    } else {
        int32_t count = static_cast<int32_t>(m_AnimationClips.size());
        // A count beyond the bytes left reads as 0.
        transfer.TransferTypeless(&count, "m_AnimationClips", 0);
        // The list is resized to the count before the loop, which then overwrites the zeros in
        // place. A negative count gives an empty list.
        if constexpr (TransferFunction::IsReading())
            m_AnimationClips.assign(static_cast<size_t>(count < 0 ? 0 : count), 0);
        for (int32_t& id : m_AnimationClips)
            transfer.TransferPPtr(id, "PPtr<AnimationClip>", "data", 0);
    }
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(AnimatorController)
