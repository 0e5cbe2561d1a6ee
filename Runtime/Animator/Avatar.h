#pragma once
// Avatar (class 90): a character's skeleton, reference poses and, for humanoids, the human
// description, held in one blob carved from the avatar's own allocator. Animators register
// as users and hear "OnDidModifyAvatar" when it loads or goes. Avatars come in downloaded
// bundles: a read with damaged counts, or a constant that fails validation, is dropped with
// one error and the avatar acts as missing (no constant).

#include <cstdint>
#include <map>
#include <string>

#include "Animation/Tendrix/Memory.h"
#include "Core/BaseObject/NamedObject.h"
#include "Scene/UserList.h"

namespace tendrix::animation {
struct AvatarConstant;
}

enum : int { ClassID_Avatar = 90 };

class Avatar : public NamedObject {
public:
    Avatar(MemLabelId label, ObjectCreationMode mode);
    ~Avatar() override;

    static void RegisterClass();
    static const char* GetClassStringStatic() { return "Avatar"; }
    int GetClassID() const override { return ClassID_Avatar; }

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Rebuilds the human skeleton index array when its count is not the human node count.
    void CheckConsistency() override;
    DECLARE_OBJECT_SERIALIZE();

    // Null for an avatar never transferred or refused on read.
    const tendrix::animation::AvatarConstant* GetConstant() const { return m_Avatar; }
    bool IsHuman() const;
    uint32_t GetAvatarSize() const { return m_AvatarSize; }
    const std::map<uint32_t, std::string>& GetTOS() const { return m_TOS; }

    void AddUser(UserList& dependent) { m_Users.AddDependency(dependent); }
    UserList& GetUserList() { return m_Users; }

private:
    template <class TransferFunction> void TransferConstant(TransferFunction& transfer);
    void Drop();

    tendrix::memory::ChainedAllocator m_Allocator{4096};
    tendrix::animation::AvatarConstant* m_Avatar = nullptr;
    std::map<uint32_t, std::string> m_TOS;
    uint32_t m_AvatarSize = 0;
    UserList m_Users;
};
