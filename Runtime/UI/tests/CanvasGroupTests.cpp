// Canvas groups: alpha between two transforms (nested groups, cut-off groups, disabled
// groups), the subtree notification, the load repair of the alpha and the serialized form.
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Scene/AddComponent.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Testing/EngineWorldTest.h"
#include "UI/CanvasGroup.h"
#include "UI/RectTransform.h"
#include "UI/UIModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

// Names of the game objects whose RectTransform received the group-changed message, in delivery
// order. The list is global because the handler is a plain function, so it outlives each test and
// has to be cleared between them.
std::vector<std::string> g_GroupMessages;

// The unchecked cast to Component holds because WorldOptions registers this handler for the
// RectTransform class only.
void RecordGroupChange(Object* receiver, int, MessageData&) {
    g_GroupMessages.push_back(static_cast<Component*>(receiver)->GetGameObjectPtr()->GetName());
}

class CanvasGroupTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&UIModule()};
        options.registerMessageHandlers = [] {
            RegisterMessageHandler(RectTransform::kClassID, EngineMessages::kOnCanvasGroupChanged,
                                   &RecordGroupChange);
        };
        return options;
    }
    void SetUp() override {
        EngineWorldTest::SetUp();
        // Cleared after the base set-up, so names left by an earlier test or recorded while the
        // world starts are both dropped.
        g_GroupMessages.clear();
    }
    static RectTransform* Make(const char* name, RectTransform* parent = nullptr) {
        GameObject* go = CreateGameObject(name, "RectTransform", nullptr);
        auto* rect = static_cast<RectTransform*>(go->QueryComponentExactClass(224));
        if (parent != nullptr)
            rect->SetParent(parent, 0);
        return rect;
    }
    // The alpha is set once the group is already attached, so a test that counts messages must
    // clear the list after calling this.
    static CanvasGroup* AddGroup(RectTransform* t, float alpha) {
        auto* group = static_cast<CanvasGroup*>(
            AddComponent(*t->GetGameObjectPtr(), CanvasGroup::kClassID, nullptr, nullptr));
        group->SetAlpha(alpha);
        return group;
    }
};

TEST_F(CanvasGroupTest, AlphaMultipliesUpToTheStopAndACutOffGroup) {
    RectTransform* top = Make("Top");
    RectTransform* canvas = Make("Canvas", top);
    RectTransform* child = Make("Child", canvas);
    RectTransform* grandchild = Make("Grandchild", child);
    AddGroup(top, 0.1f); // above the stop: never counted
    AddGroup(child, 0.5f);
    CanvasGroup* inner = AddGroup(grandchild, 0.5f);
    // Both groups below the stop count: 0.5 * 0.5 = 0.25. With a start value of 0.8 the same walk
    // gives 0.8 * 0.25 = 0.2.
    EXPECT_FLOAT_EQ(CanvasGroup::GetGroupAlphaBetween(grandchild, canvas, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(CanvasGroup::GetGroupAlphaBetween(grandchild, canvas, 0.8f), 0.2f);
    // A null stop lets the walk run to the root, so the group on Top now counts too: 0.5 * 0.5 *
    // 0.1 = 0.025.
    EXPECT_FLOAT_EQ(CanvasGroup::GetGroupAlphaBetween(grandchild, nullptr, 1.0f), 0.025f);
    inner->SetIgnoreParentGroups(true);
    // The walk ends at the cut-off group and the start value is not applied.
    EXPECT_FLOAT_EQ(CanvasGroup::GetGroupAlphaBetween(grandchild, canvas, 0.8f), 0.5f);
    // The cut-off is undone first, so the next result depends on the disabled state alone: the
    // inner group drops out and only Child's 0.5 is left.
    inner->SetIgnoreParentGroups(false);
    inner->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::GetGroupAlphaBetween(grandchild, canvas, 1.0f), 0.5f);
}

TEST_F(CanvasGroupTest, EnablingTellsTheWholeActiveSubtree) {
    RectTransform* root = Make("Root");
    Make("A", root);
    RectTransform* b = Make("B", root);
    Make("B1", b);
    CanvasGroup* group = AddGroup(root, 1.0f);
    // Disabled first so that the enable below is a real change of state.
    group->SetEnabled(false);
    g_GroupMessages.clear();
    group->SetEnabled(true);
    // Each parent comes before its children and siblings keep their order. The exact comparison
    // also fails if an object is told twice.
    EXPECT_EQ(g_GroupMessages, (std::vector<std::string>{"Root", "A", "B", "B1"}));
    g_GroupMessages.clear();
    root->GetGameObjectPtr()->SetActive(false);
    // Drops whatever the deactivation itself sent, leaving only the effect of SetAlpha. The new
    // alpha differs from the old 1.0, so the silence comes from the inactive object and not from
    // an unchanged value.
    g_GroupMessages.clear();
    group->SetAlpha(0.3f);
    EXPECT_TRUE(g_GroupMessages.empty());
}

TEST_F(CanvasGroupTest, LoadRepairKeepsAlphaWithinZeroAndOne) {
    struct Case {
        float stored, repaired;
    };
    // NaN compares false against both bounds, so two plain range comparisons would let it through;
    // the expected result is 1. The 0.4 row checks that a valid alpha is left alone.
    const Case cases[] = {{1.7f, 1.0f},
                          {-0.2f, 0.0f},
                          {0.4f, 0.4f},
                          {std::numeric_limits<float>::quiet_NaN(), 1.0f},
                          {std::numeric_limits<float>::infinity(), 1.0f}};
    // Groups on no game object: the bytes hold no owner for the repair to look at.
    auto* group = static_cast<CanvasGroup*>(
        CreateObjectFromClassID(CanvasGroup::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    for (const Case& c : cases) {
        // Through the serialized bytes, as a file would give it.
        std::vector<std::uint8_t> bytes;
        {
            MemoryCacheWriter sink(bytes);
            StreamedBinaryWrite write(0);
            write.GetCachedWriter().InitWrite(sink);
            group->TransferWrite(write);
            // The writer is cached, so writing must be completed before the size and contents of
            // the bytes are used.
            write.GetCachedWriter().CompleteWriting();
        }
        // The tail is 4 bytes of alpha, 3 flags and 1 byte of padding, which is why the alpha
        // starts 8 bytes before the end.
        ASSERT_EQ(bytes.size() % 4, 0u);
        // The alpha sits before the three flags and their padding.
        std::memcpy(bytes.data() + bytes.size() - 8, &c.stored, sizeof(float));
        // A new object for each case, so no alpha repaired in an earlier pass can carry over.
        auto* loaded = static_cast<CanvasGroup*>(CreateObjectFromClassID(
            CanvasGroup::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        {
            MemoryCacheReader source(bytes);
            StreamedBinaryRead read(0);
            read.GetCachedReader().InitRead(source, 0, bytes.size());
            loaded->TransferRead(read);
            read.GetCachedReader().End();
        }
        loaded->CheckConsistency();
        EXPECT_EQ(loaded->GetAlpha(), c.repaired) << c.stored;
        // The flag follows the alpha in the stream, so this also shows that the patch and the read
        // stayed aligned.
        EXPECT_TRUE(loaded->GetInteractable());
        DestroySingleObject(loaded);
    }
    DestroySingleObject(group);
}

TEST_F(CanvasGroupTest, SerializedFormIsAlphaThenThreeFlagsAligned) {
    RectTransform* t = Make("T");
    CanvasGroup* group = AddGroup(t, 0.75f);
    // Clearing just this flag gives the pattern 1, 0, 0, which would expose a swap of the first
    // two flags.
    group->SetBlocksRaycasts(false);
    std::vector<std::uint8_t> bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        group->TransferWrite(write);
        write.GetCachedWriter().CompleteWriting();
    }
    ASSERT_GE(bytes.size(), 8u);
    // Counted from the end, so the test does not depend on how many bytes are written ahead of the
    // alpha.
    const std::uint8_t* tail = bytes.data() + bytes.size() - 8;
    float alpha;
    std::memcpy(&alpha, tail, sizeof alpha);
    EXPECT_EQ(alpha, 0.75f);
    EXPECT_EQ(tail[4], 1); // interactable
    EXPECT_EQ(tail[5], 0); // blocks raycasts
    EXPECT_EQ(tail[6], 0); // ignore parent groups
    EXPECT_EQ(tail[7], 0); // padding

    TypeTree tree;
    TypeTreeBuilder builder(0, tree, group, sizeof(CanvasGroup));
    group->TransferTypeTree(builder);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name + ":" + child.m_Type);
    // Needed before stepping back four entries from the end; any fields listed earlier are
    // ignored.
    ASSERT_GE(names.size(), 4u);
    const std::vector<std::string> last(names.end() - 4, names.end());
    EXPECT_EQ(last,
              (std::vector<std::string>{"m_Alpha:float", "m_Interactable:bool",
                                        "m_BlocksRaycasts:bool", "m_IgnoreParentGroups:bool"}));
}

} // namespace TARNWICK_TEST_UNIT
