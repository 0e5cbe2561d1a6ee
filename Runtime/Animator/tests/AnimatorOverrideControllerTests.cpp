// The override controller: its clip lists with pairs applied, its binding set built on
// request and dropped on change messages, pairs kept without a controller, its stream and
// type tree, and controllers that override themselves through others.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Animation/AnimationClip.h"
#include "Animation/Tendrix/Constants.h"
#include "Animator/AnimationSet.h"
#include "Animator/AnimationSetBindings.h"
#include "Animator/AnimatorController.h"
#include "Animator/AnimatorModule.h"
#include "Animator/AnimatorOverrideController.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTree.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Testing/EngineWorldTest.h"

namespace TARNWICK_TEST_UNIT {
namespace {

// The helpers below build each object by hand: fill it, then call AwakeFromLoad, so that the tests
// see it in the state it has after loading. Clips and controllers are passed around as instance
// IDs, with 0 standing for no object.
class OverrideControllerTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&AnimatorModule()};
        return options;
    }
    static int32_t NewClip() {
        return CreateObjectOfClass<AnimationClip>(ClassID_AnimationClip)->GetInstanceID();
    }
    // A controller with an (empty) constant, as after loading, playing the clips.
    static AnimatorController* Controller(std::vector<int32_t> clips) {
        auto* controller = CreateObjectOfClass<AnimatorController>(ClassID_AnimatorController);
        // The bytes are thrown away. The write is run for its effect on the controller, which has
        // no constant to hand out before it.
        std::vector<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        controller->TransferWrite(write); // makes the empty constant
        write.GetCachedWriter().CompleteWriting();
        controller->SetAnimationClips(std::move(clips));
        controller->AwakeFromLoad(kDidLoadFromDisk);
        return controller;
    }
    // The pairs and the controller reference are both in place before AwakeFromLoad. A controller
    // ID of 0 or an empty pair list is accepted, and either can be set later.
    static AnimatorOverrideController* Override(int32_t controller,
                                                std::vector<AnimationClipOverride> pairs) {
        auto* result =
            CreateObjectOfClass<AnimatorOverrideController>(ClassID_AnimatorOverrideController);
        result->SetController(controller);
        result->SetClips(std::move(pairs));
        result->AwakeFromLoad(kDidLoadFromDisk);
        return result;
    }
};

TEST_F(OverrideControllerTest, PairsReplaceClipsAndUnresolvedReplacementsDiffer) {
    const int32_t a = NewClip(), b = NewClip(), c = NewClip(), x = NewClip();
    const int32_t none = 123456; // resolves to nothing
    AnimatorController* controller = Controller({a, b, c});
    // b has two pairs and the first one wins, so b becomes x and not c. The pair for c names an ID
    // that resolves to nothing.
    AnimatorOverrideController* over =
        Override(controller->GetInstanceID(), {{b, x}, {c, none}, {b, c}});
    std::vector<int32_t> clips;
    over->GetAnimationClips(clips);
    // The list keeps the controller's order. a has no pair and stays; c stays too, because its
    // replacement can't be resolved and playback falls back to the original clip.
    EXPECT_EQ(clips, (std::vector<int32_t>{a, x, c}));
    over->GetDependencyClips(clips);
    // The dependency list reports the unresolved ID itself instead of falling back to c. The
    // vector still held three clips from the call before, so an exact match also shows that the
    // output is replaced, not appended to.
    EXPECT_EQ(clips, (std::vector<int32_t>{a, x, none}));
    // The pointers are equal: overriding clips doesn't make a second constant, it hands out the
    // controller's own.
    EXPECT_EQ(over->GetControllerConstant(), controller->GetControllerConstant());
}

TEST_F(OverrideControllerTest, SetIsBuiltOnceUntilAChangeMessage) {
    const int32_t a = NewClip(), x = NewClip();
    AnimatorController* controller = Controller({a});
    AnimatorOverrideController* over = Override(controller->GetInstanceID(), {{a, x}});
    const AnimationSetBindings* first = over->GetAnimationSetBindings();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->animationSet->m_Set.m_ClipCount, 1u);
    // The same pointer on a second request shows that the set was kept and not built again.
    EXPECT_EQ(over->GetAnimationSetBindings(), first);
    // The override clip's change reaches the override through its dependency links.
    auto* replacement = static_cast<AnimationClip*>(ResolveInstanceID(x));
    // The controller plays a and knows nothing of x, so the one user registered on x is the
    // override itself.
    EXPECT_EQ(replacement->GetUserList().size(), 1u);
    replacement->NotifyObjectUsers(EngineMessages::kOnDidModifyMotion);
    // HasAnimationSetBindings asks without building. GetAnimationSetBindings would build a new set
    // here and hide the drop.
    EXPECT_FALSE(over->HasAnimationSetBindings());
    const AnimationSetBindings* second = over->GetAnimationSetBindings();
    ASSERT_NE(second, nullptr);
    // The referenced controller's change message drops it too.
    EXPECT_TRUE(over->HasAnimationSetBindings());
    controller->NotifyUsers(EngineMessages::kOnDidModifyAnimatorController);
    EXPECT_FALSE(over->HasAnimationSetBindings());
    const AnimationSetBindings* third = over->GetAnimationSetBindings();
    ASSERT_NE(third, nullptr);
    // Destroying the referenced controller tells the override; then there is no set.
    DestroySingleObject(controller);
    // controller dangles from here on, so the checks go through the override, whose stored
    // reference no longer resolves.
    EXPECT_FALSE(over->HasAnimationSetBindings());
    EXPECT_EQ(over->GetControllerConstant(), nullptr);
    EXPECT_EQ(over->GetAnimationSetBindings(), nullptr);
}

TEST_F(OverrideControllerTest, WithoutAControllerThereIsNothingButThePairsStay) {
    const int32_t a = NewClip(), x = NewClip();
    AnimatorOverrideController* over = Override(0, {{a, x}});
    // The list starts with two made-up IDs, so finding it empty proves that the call clears its
    // output even when there is no controller to ask.
    std::vector<int32_t> clips{1, 2};
    over->GetAnimationClips(clips);
    EXPECT_TRUE(clips.empty());
    EXPECT_EQ(over->StringFromID(7), "");
    EXPECT_EQ(over->GetControllerConstant(), nullptr);
    EXPECT_EQ(over->GetAnimationSetBindings(), nullptr);
    ASSERT_EQ(over->GetClips().size(), 1u);
    // A controller given later plays with the kept pair.
    AnimatorController* controller = Controller({a});
    // The override has already been woken. The new reference counts from the next query, with no
    // second AwakeFromLoad, and a turns into x through the pair given at the start.
    over->SetController(controller->GetInstanceID());
    over->GetAnimationClips(clips);
    EXPECT_EQ(clips, std::vector<int32_t>{x});
}

TEST_F(OverrideControllerTest, OverridesThatReferToThemselvesEndTheSearch) {
    AnimatorOverrideController* first = Override(0, {});
    AnimatorOverrideController* second = Override(first->GetInstanceID(), {});
    // This closes the loop: first refers to second and second to first. It takes a second step
    // because second needs the ID of first before it can be made. A query that followed the
    // references without a stop would never return.
    first->SetController(second->GetInstanceID());
    std::vector<int32_t> clips;
    first->GetAnimationClips(clips);
    EXPECT_TRUE(clips.empty());
    EXPECT_EQ(first->GetControllerConstant(), nullptr);
    EXPECT_EQ(second->StringFromID(1), "");
    AnimatorOverrideController* self = Override(0, {});
    // The shortest loop, an override that is its own controller, has to end in the same empty
    // answers.
    self->SetController(self->GetInstanceID());
    self->GetDependencyClips(clips);
    EXPECT_TRUE(clips.empty());
    EXPECT_EQ(self->GetAnimationSetBindings(), nullptr);
}

TEST_F(OverrideControllerTest, StreamAndTypeTree) {
    // Both pairs are empty and equal, yet they are written and read back as two entries; nothing
    // merges or skips them.
    AnimatorOverrideController* over = Override(0, {{0, 0}, {0, 0}});
    over->SetName("ov");
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    over->TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    // Name, the controller reference, two pairs of two references (file ID, path ID each).
    ASSERT_EQ(bytes.size(), 8u + 8u + 4u + 2u * 16u);
    int32_t count = 0;
    // The pair count lies behind the name and the controller reference, at 8 + 8 = 16.
    std::memcpy(&count, bytes.data() + 16, 4);
    EXPECT_EQ(count, 2);
    auto* back =
        CreateObjectOfClass<AnimatorOverrideController>(ClassID_AnimatorOverrideController);
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    back->TransferRead(read);
    // The reader has to stop exactly at the last byte. A field read but not written, or the other
    // way round, would move the end.
    EXPECT_EQ(read.GetCachedReader().End(), bytes.size());
    EXPECT_EQ(back->GetClips().size(), 2u);

    TypeTree tree;
    TypeTreeBuilder builder(0, tree, over, sizeof(AnimatorOverrideController));
    over->TransferTypeTree(builder);
    EXPECT_EQ(tree.m_Type, "AnimatorOverrideController");
    // A dot in a path steps down to a child node. A vector's elements sit below it under
    // Array.data, so a pair's fields are found three levels below m_Clips.
    const struct {
        const char* path;
        const char* type;
    } nodes[] = {
        {"m_Name", "string"},
        {"m_Controller", "PPtr<RuntimeAnimatorController>"},
        {"m_Controller.m_FileID", "int"},
        {"m_Clips", "vector"},
        {"m_Clips.Array.data", "AnimationClipOverride"},
        {"m_Clips.Array.data.m_OriginalClip", "PPtr<AnimationClip>"},
        {"m_Clips.Array.data.m_OverrideClip.m_PathID", "int"},
    };
    for (const auto& n : nodes) {
        const TypeTree* node = FindTypeTreeNodeByPath(tree, n.path);
        // An assert, because the next line reads through the pointer; the path in the message
        // tells which entry of the table failed.
        ASSERT_NE(node, nullptr) << n.path;
        EXPECT_EQ(node->m_Type, n.type) << n.path;
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
