// Avatars from downloaded bundles: an avatar's serialized bytes, read, checked for
// consistency, awoken, its root searched for under a small hierarchy, written and read again.
// Any input ends in an avatar (a damaged one dropped and logged), never a fault; a kept
// constant passes validation before and after the consistency check, and writes the same
// bytes after a second read.
#include "Animation/Tendrix/BlobTransfer.h"
#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/Validation.h"
#include "Animator/Avatar.h"
#include "Animator/SkeletonPathHash.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Scene/AddComponent.h"
#include "Scene/SceneModule.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Built by the first StartEngineOnce and kept for later inputs; Bind dereferences it, so
// StartEngineOnce has to run first.
Transform* g_Hierarchy = nullptr;

Transform* Node(const char* name, Transform* parent) {
    GameObject* go = CreateGameObject(name, "Transform", nullptr);
    auto* t = static_cast<Transform*>(go->QueryComponentExactClass(Transform::kClassID));
    if (parent != nullptr)
        t->SetParent(parent);
    return t;
}

// The log capture is made before the world, so it is in place while the world starts and is
// destroyed after it.
void StartEngineOnce() {
    static EngineLogCapture silence;
    static EngineWorld world([] {
        EngineWorldOptions options;
        options.modules = {&SceneModule()};
        options.registerClasses = [] { Avatar::RegisterClass(); };
        return options;
    }());
    if (g_Hierarchy == nullptr) {
        g_Hierarchy = Node("character", nullptr);
        Transform* model = Node("model", g_Hierarchy);
        Transform* hips = Node("hips", model);
        // The finished tree is character/model/hips with spine and leg below. The seed's skeleton
        // starts its paths at hips, so its root corresponds to model, one level under the node
        // given to the search.
        Node("spine", hips);
        Node("leg", hips);
    }
}

Avatar* Make() {
    return static_cast<Avatar*>(
        CreateObjectFromClassID(ClassID_Avatar, 0, kMemBaseObject, kCreateObjectDefault));
}

// CompleteWriting has to come before the return, since the cached writer may still hold bytes that
// have not reached the vector.
std::vector<uint8_t> Write(Avatar& avatar) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    avatar.TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

void Read(Avatar& avatar, const std::vector<uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    avatar.TransferRead(read);
    read.GetCachedReader().End();
}

// Having no constant is a valid outcome; only one that was kept and fails validation aborts, which
// the fuzzer reports as a crash.
void Check(const Avatar& avatar) {
    const tendrix::animation::AvatarConstant* constant = avatar.GetConstant();
    if (constant != nullptr && !tendrix::ValidateAvatarConstant(*constant))
        std::abort();
}

void Bind(const Avatar& avatar) {
    const tendrix::animation::AvatarConstant* constant = avatar.GetConstant();
    if (constant == nullptr || constant->m_AvatarSkeleton.IsNull())
        return;
    const tendrix::skeleton::Skeleton& skeleton = *constant->m_AvatarSkeleton;
    // Both ways of searching run on the same skeleton. The result is discarded because an input's
    // names need not match anything in the hierarchy.
    for (bool byStructure : {true, false})
        (void)FindAvatarRoot(skeleton, constant->m_SkeletonNameIDArray.Get(),
                             constant->m_SkeletonNameIDCount, *g_Hierarchy, byStructure);
}

void WriteSeed(const std::string& directory, const char* name, Avatar& avatar) {
    const std::vector<uint8_t> bytes = Write(avatar);
    std::ofstream(directory + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Builds one unbranched line of nodes: for n = 3 the parents are -1, 0, 1 and the IDs are 0, the
// hash of hips and the hash of hips/spine. Index 3 and above share one path, so more than four
// nodes would repeat an ID. The allocator passed in owns the memory.
tendrix::skeleton::Skeleton* MakeSkeleton(tendrix::memory::Allocator& chain, uint32_t n) {
    auto* s = tendrix::memory::Construct<tendrix::skeleton::Skeleton>(chain);
    auto* nodes = tendrix::memory::ConstructArray<tendrix::skeleton::Node>(chain, n);
    auto* ids = tendrix::memory::ConstructArray<uint32_t>(chain, n);
    for (uint32_t i = 0; i < n; ++i) {
        nodes[i].m_ParentId = int32_t(i) - 1;
        ids[i] = i == 0 ? 0 : PathHash(i == 1 ? "hips" : i == 2 ? "hips/spine" : "hips/spine/x");
    }
    s->m_Count = n;
    s->m_Node.Set(nodes);
    s->m_ID.Set(ids);
    return s;
}

// A human avatar of three nodes, its root motion bone and TOS entries, read into an avatar.
void WriteHumanSeed(const std::string& directory) {
    using namespace tendrix;
    memory::ChainedAllocator chain(8192);
    auto* c = memory::Construct<animation::AvatarConstant>(chain, 16);
    c->m_AvatarSkeleton.Set(MakeSkeleton(chain, 3));
    // The avatar and the human share this pose, which fits because both skeletons have three
    // nodes, the same as m_Count.
    auto* pose = memory::Construct<skeleton::SkeletonPose>(chain, 16);
    pose->m_Count = 3;
    pose->m_X.Set(memory::ConstructArray<math::xform>(chain, 3, 16));
    c->m_AvatarSkeletonPose.Set(pose);
    auto* human = memory::Construct<human::Human>(chain, 16);
    human::Human::Construct(*human);
    human->m_Skeleton.Set(MakeSkeleton(chain, 3));
    human->m_SkeletonPose.Set(pose);
    // Index 2 is the last node of the three-node skeleton, hips/spine; anything higher would point
    // past it.
    for (int32_t& index : human->m_HumanBoneIndex)
        index = 2;
    c->m_Human.Set(human);
    c->m_RootMotionBoneIndex = 1;
    // The name comes first: length 5 in little-endian order, the text, three zero bytes that pad
    // it to 12, then another zero word. The blob therefore starts at offset 16.
    std::vector<uint8_t> bytes = {5, 0, 0, 0, 'h', 'u', 'm', 'a', 'n', 0, 0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> blob;
    MemoryCacheWriter sink(blob);
    StreamedBinaryWrite write(0);
    BlobTransferContext context{&chain, 0};
    write.SetUserData(&context);
    write.GetCachedWriter().InitWrite(sink);
    write.Transfer(*c, "m_Avatar");
    write.GetCachedWriter().CompleteWriting();
    bytes.insert(bytes.end(), blob.begin(), blob.end());
    // One entry: count 1, ID 7, length 2, the text and two zero bytes of padding.
    const uint8_t tos[] = {1, 0, 0, 0, 7, 0, 0, 0, 2, 0, 0, 0, 'h', 'i', 0, 0};
    bytes.insert(bytes.end(), std::begin(tos), std::end(tos));
    Avatar* avatar = Make();
    Read(*avatar, bytes);
    // Proves that the hand-built bytes were accepted with their human part; otherwise the seed
    // would hold an avatar that had lost it.
    if (!avatar->IsHuman())
        std::abort();
    WriteSeed(directory, "avatar-human", *avatar);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* directory = std::getenv("TARNWICK_FUZZ_WRITE_SEEDS")) {
        StartEngineOnce();
        Avatar* plain = Make();
        plain->SetName("plain");
        WriteSeed(directory, "avatar-default", *plain);
        WriteHumanSeed(directory);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartEngineOnce();
    const std::vector<uint8_t> bytes(data, data + size);
    Avatar* avatar = Make();
    Read(*avatar, bytes);
    // Checking here as well as after CheckConsistency tells a constant that was read badly from
    // one spoilt by the consistency check.
    Check(*avatar);
    avatar->CheckConsistency();
    Check(*avatar);
    avatar->AwakeFromLoad(kDidLoadFromDisk);
    Bind(*avatar);
    const std::vector<uint8_t> written = Write(*avatar);
    Avatar* again = Make();
    Read(*again, written);
    Check(*again);
    // The comparison is between two written forms, not with the input, whose bytes may hold data
    // that the reader dropped.
    if (Write(*again) != written)
        std::abort();
    DestroySingleObject(again);
    DestroySingleObject(avatar);
    return 0;
}
