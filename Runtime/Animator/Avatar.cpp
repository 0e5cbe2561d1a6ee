/*
 * Loads, checks and stores an avatar whose records all live in the object's own allocator.
 * Transfer moves the stored size, the constant and then the name table; TransferConstant prepares
 * the memory and hands the allocator to the nested records through the transfer's user data. A
 * read resets that allocator, so pointers into the earlier constant die with it. Users get the
 * same message after a load and on destruction, and must fetch the constant again.
 */
#include "Animator/Avatar.h"

#include <vector>

#include "Animator/NameTableTransfer.h"

#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/SkeletonPose.h"
#include "Animation/Tendrix/Validation.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Serialize/TransferMacros.h"

namespace {

// Transfer types are told apart by what they offer: having EndArrayTransfer marks the type tree
// builder, and one that neither reads, writes nor builds a type tree counts as remap.
template <class T> inline constexpr bool kAvatarTransferIsTypeTree = requires(T& transfer) {
    transfer.EndArrayTransfer();
};
template <class T>
inline constexpr bool kAvatarTransferIsRemap =
    !T::IsReading() && !T::IsWriting() && !kAvatarTransferIsTypeTree<T>;

// An avatar's stream beyond 32 MB is refused rather than split over blocks.
constexpr size_t kMaxAvatarBlock = size_t(1) << 30;

} // namespace

Avatar::Avatar(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Users(this) {}

Avatar::~Avatar() {
    // Sent while the constant still exists, so users can let go of it before its memory is
    // released.
    m_Users.SendMessage(EngineMessages::kOnDidModifyAvatar);
    m_Users.Clear();
    m_TOS.clear();
    m_Avatar = nullptr;
    m_Allocator.Reset();
}

void Avatar::RegisterClass() {
    if (FindClassRecord(ClassID_NamedObject) == nullptr)
        NamedObject::RegisterClass();
    if (FindClassRecord(ClassID_Avatar) != nullptr)
        return;
    ::RegisterClass(ClassID_Avatar, ClassID_NamedObject, "Avatar", sizeof(Avatar),
                    &ProduceObject<Avatar>, false);
}

void Avatar::AwakeFromLoad(AwakeFromLoadMode mode) {
    NamedObject::AwakeFromLoad(mode);
    m_Users.SendMessage(EngineMessages::kOnDidModifyAvatar);
}

bool Avatar::IsHuman() const {
    if (m_Avatar == nullptr || m_Avatar->m_Human.IsNull())
        return false;
    const tendrix::skeleton::Skeleton* s = m_Avatar->m_Human->m_Skeleton.Get();
    return s != nullptr && s->m_Count > 0;
}

void Avatar::CheckConsistency() {
    NamedObject::CheckConsistency();
    if (!IsHuman())
        return;
    const tendrix::skeleton::Skeleton& human = *m_Avatar->m_Human->m_Skeleton;
    const uint32_t n = human.m_Count;
    if (m_Avatar->m_HumanSkeletonIndexCount == n)
        return;
    int32_t* items = tendrix::memory::ConstructArray<int32_t>(m_Allocator, n, 4);
    m_Avatar->m_HumanSkeletonIndexCount = n;
    m_Avatar->m_HumanSkeletonIndexArray.Set(items);
    if (items == nullptr)
        return;
    const tendrix::skeleton::Skeleton* avatar = m_Avatar->m_AvatarSkeleton.Get();
    // Maps each human node to the avatar node with the same ID; without an avatar skeleton each
    // entry is -1.
    for (uint32_t i = 0; i < n; ++i)
        items[i] = avatar != nullptr ? tendrix::FindIndexByID(*avatar, human.m_ID[i]) : -1;
}

void Avatar::Drop() {
    m_Avatar = nullptr;
    m_AvatarSize = 0;
    m_Allocator.Reset();
}

template <class TransferFunction> void Avatar::TransferConstant(TransferFunction& transfer) {
    using tendrix::animation::AvatarConstant;
    if constexpr (kAvatarTransferIsTypeTree<TransferFunction>) {
        // Only the layout matters here, so a default constant in scratch memory is described and
        // the avatar itself stays untouched.
        tendrix::memory::ChainedAllocator scratch(4096);
        tendrix::BlobTransferContext context{&scratch, 0};
        void* previous = transfer.GetUserData();
        transfer.SetUserData(&context);
        auto* root = tendrix::memory::Construct<AvatarConstant>(scratch, 16);
        transfer.Transfer(*root, "m_Avatar");
        transfer.SetUserData(previous);
    } else {
        if constexpr (TransferFunction::IsReading()) {
            // Records point at each other by 32-bit offsets, so the whole constant must lie in
            // one block: a read starts afresh with a block no read of the bytes left can
            // outgrow (a record takes at most 32 times its smallest stream form), whatever
            // the stored size says.
            m_Avatar = nullptr;
            m_Allocator.Reset();
            // With 1000 bytes left the block is 32 * 1000 + 8192 = 40192 bytes. The limit of 2^30
            // therefore admits up to 33554176 remaining bytes.
            const size_t block = size_t(32) * transfer.GetCachedReader().GetRemainingBytes() + 8192;
            if (block <= kMaxAvatarBlock) {
                m_Allocator.AddBlock(static_cast<uint32_t>(block));
                m_Avatar = tendrix::memory::Construct<AvatarConstant>(m_Allocator, 16);
            }
        } else if (m_Avatar == nullptr) {
            // Writing an avatar that has no constant builds a default one, so the same fields are
            // still written.
            m_Allocator.AddBlock(m_AvatarSize);
            m_Avatar = tendrix::memory::Construct<AvatarConstant>(m_Allocator, 16);
        }
        tendrix::BlobTransferContext context{&m_Allocator, 0};
        void* previous = transfer.GetUserData();
        transfer.SetUserData(&context);
        if (m_Avatar != nullptr) {
            transfer.Transfer(*m_Avatar, "m_Avatar");
        } else {
            // Without a block the fields still pass through a throwaway record with no allocator;
            // m_Avatar stays null, so the check below reports the avatar and drops it.
            AvatarConstant discarded;
            context.allocator = nullptr;
            transfer.Transfer(discarded, "m_Avatar");
        }
        // The context is a local, so the former user data must be back in place before it goes out
        // of scope.
        transfer.SetUserData(previous);
        if constexpr (TransferFunction::IsReading()) {
            if (m_Avatar == nullptr || context.faults != 0 ||
                !tendrix::ValidateAvatarConstant(*m_Avatar)) {
                LogMessage(FormatString("The avatar '%s' is damaged; it is dropped.", GetName()), 0,
                           "", __LINE__, kLogModeError, GetInstanceID());
                Drop();
            }
        }
    }
}

template <class TransferFunction> void Avatar::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    if constexpr (!kAvatarTransferIsRemap<TransferFunction>) {
        transfer.Transfer(m_AvatarSize, "m_AvatarSize");
        TransferConstant(transfer);
        TransferNameTable(transfer, m_TOS, "m_TOS");
    }
}

IMPLEMENT_OBJECT_SERIALIZE(Avatar)
