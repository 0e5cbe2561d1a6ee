// The animator controller asset: its stream byte for byte (a hand-made controller read and
// written back, a never-read one), defaults of records the blob lacks, the refusal of
// damaged data, the name table, the type tree, the old field names and the messages to its
// users when a clip changes or the controller goes.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Animation/AnimationClip.h"
#include "Animation/Tendrix/BlobTransfer.h"
#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/ValueArray.h"
#include "Animator/AnimatorController.h"
#include "Animator/AnimatorModule.h"
#include "Animator/ControllerConstantTransfer.h"
#include "ControllerStreamFixture.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/Component.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Persistence/RenamedFieldRegistry.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTree.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"

namespace TARNWICK_TEST_UNIT {
namespace {

using namespace tendrix;

// Tests the controller asset by composing its stream by hand, reading it into a controller and
// writing it back. The same hand-made bytes serve as the good case, as the base for patched and
// truncated streams, and as a ready controller for the message tests. Those link a clip to a
// controller and the controller to a listening component, so that a change to the clip travels
// through both user lists and raises a global counter. The remaining tests look at the type tree
// and the registered old field names.
constexpr int kListenerClassID = 1095;
int g_Heard = 0;

// A minimal component that can sit in a controller's user list. It needs its own class ID because
// message handlers are registered per class.
class ControllerListener : public Component {
public:
    using Component::Component;
    int GetClassID() const override { return kListenerClassID; }
    // The link is a member, so it belongs to the listener. The controller's list only refers to it
    // and must let go of it when the controller is destroyed.
    UserListNode node{this};
};

// Counts messages only. Tests compare g_Heard before and after an action to see how many were
// delivered.
void Hear(Object*, int, MessageData&) {
    ++g_Heard;
}

using animatortest::Bytes;

// An empty default value array: six counts, two alignments after the bools.
void EmptyValueArray(Bytes& b) {
    // The alignments add no bytes here: with no bools written, the stream is still on a four-byte
    // boundary.
    b.U(0).U(0).U(0).U(0).U(0).U(0);
}

// One layer over one state machine with one state (a transition with one condition, one
// blend tree of one leaf), one float and one trigger parameter.
struct Offsets {
    // Byte positions inside the hand-made stream, recorded while it is built so that a test can
    // overwrite a single field without counting bytes.
    size_t layerCount = 0, layer = 0, machineCount = 0, defaultState = 0, secondSlot = 0;
};

// The order of the calls is the stream format. Adding or moving a field here must match the
// transfer code, or every later field is read from the wrong place.
Bytes HandMadeController(Offsets* at = nullptr) {
    Offsets ignored;
    // Callers that need no positions pass nothing, and the offsets go to a local that is thrown
    // away.
    Offsets& o = at != nullptr ? *at : ignored;
    Bytes b;
    b.Str("ctl").U(512);
    // m_LayerArray
    o.layerCount = b.data.size();
    b.U(1);
    o.layer = b.data.size();
    // The motion set index lies 4 bytes after o.layer; the damage test relies on this distance.
    b.U(0).U(0);                // state machine, motion set
    b.U(1).U(2);                // body mask
    b.U(1).U(0xAB).F(0.5f);     // skeleton mask: one element
    b.U(3).U(1).F(0.25f);       // binding, blending mode, default weight
    // Two bools take 2 bytes and the alignment pads them to 4, so the next count starts on a
    // boundary.
    b.B(true).B(false).Align(); // IK pass, synced timing
    // m_StateMachineArray
    o.machineCount = b.data.size();
    b.U(1);
    b.U(1);                               // one state
    b.U(1);                               // one transition
    // The leading 1 is the number of conditions. The condition itself is the next four values,
    // with the exit time 0.75 last.
    b.U(1).U(2).U(0x11).F(0.5f).F(0.75f); // one condition
    b.U(0).U(5).U(6).F(0.1f).F(0.2f).B(true).B(false).Align();
    b.U(1).U(0);                               // blend tree index per motion set
    // One leaf info with one ID, 0x99, and index offset 0. The single blend tree node further down
    // carries the same 0x99 as its clip ID.
    b.U(1).U(1).U(0x99).U(0);                  // leaf info per motion set
    b.U(1);                                    // one blend tree
    b.U(1);                                    // one node
    // The value 0xffffffff means no event, and the last 0 is the number of children, which makes
    // this node a leaf.
    b.U(0).U(0xffffffffu).U(0xffffffffu).U(0); // 1D, no events, no children
    b.U(0);                                    // 1D thresholds
    b.U(0).U(0).U(0).U(0).U(0);                // 2D arrays
    b.U(0x99).U(0).F(1.0f).F(0.0f).B(false).Align();
    b.U(0x1001).U(0x2002).U(0x3003).F(1.5f).F(0.0f).B(true).B(true).B(false).Align();
    b.U(0); // any-state transitions
    o.defaultState = b.data.size();
    // The one motion set matches the single blend tree index and single leaf info of the state,
    // and the single layer that plays the machine.
    b.U(0).U(1); // default state, motion sets
    // m_Values
    b.U(2).U(0x1234).U(0).U(kFloatType).U(0).U(0x5678).U(0).U(kTriggerType);
    // Position of the trigger's slot number. Slots count within a type, so the float and the
    // trigger are both at slot 0.
    o.secondSlot = b.data.size();
    b.U(0);
    // m_DefaultValues
    b.U(1).B(false).Align(); // bools
    b.U(0);                  // ints
    // One float to match the one float parameter. A parameter slot has to lie inside these arrays,
    // so their counts and the slots above must be changed together.
    b.U(1).F(2.5f);          // floats
    b.U(0).U(0).U(0);        // positions, quaternions, scales
    // m_TOS, m_AnimationClips
    b.U(1).U(0x1234).Str("speed");
    b.U(0);
    return b;
}

class AnimatorControllerTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        // The counter is a global shared by the tests, and several of them compare it with exact
        // numbers, so it starts from 0 with each world.
        g_Heard = 0;
        EngineWorldOptions options;
        options.modules = {&AnimatorModule()};
        options.registerClasses = [] {
            // The base class must exist before a class can be derived from it, but it may already
            // have been registered, so it is looked up first.
            if (FindClassRecord(ClassID_Component) == nullptr)
                Component::RegisterClass();
            ::RegisterClass(kListenerClassID, ClassID_Component, "ControllerListener",
                            sizeof(ControllerListener), &ProduceObject<ControllerListener>, false);
        };
        // Ties the listener's class to the one message that controllers send to their users.
        // Without this entry the listener would stay linked but count nothing.
        options.registerMessageHandlers = [] {
            RegisterMessageHandler(kListenerClassID, EngineMessages::kOnDidModifyAnimatorController,
                                   &Hear);
        };
        return options;
    }
    static AnimatorController* Make(const char* name) {
        auto* controller = CreateObjectOfClass<AnimatorController>(ClassID_AnimatorController);
        controller->SetName(name);
        return controller;
    }
    static std::vector<uint8_t> Write(AnimatorController& controller) {
        std::vector<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite transfer(0);
        transfer.GetCachedWriter().InitWrite(sink);
        controller.TransferWrite(transfer);
        transfer.GetCachedWriter().CompleteWriting();
        return bytes;
    }
    // Returns the position where reading stopped. Comparing it with the stream size shows whether
    // every byte was used, which field checks alone would miss.
    static size_t Read(AnimatorController& controller, const std::vector<uint8_t>& bytes) {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead transfer(0);
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        controller.TransferRead(transfer);
        return transfer.GetCachedReader().End();
    }
};

// Reading alone could drop a field unnoticed. Writing the controller back and comparing all bytes
// catches fields that are lost, reordered or changed in between.
TEST_F(AnimatorControllerTest, HandMadeControllerReadsEveryFieldAndWritesTheSameBytes) {
    const std::vector<uint8_t> bytes = HandMadeController().data;
    AnimatorController* controller = Make("x");
    // The capture must exist before the read, since its later count shows that valid data raised
    // no damage error.
    EngineLogCapture log;
    EXPECT_EQ(Read(*controller, bytes), bytes.size());
    EXPECT_EQ(log.Count("damaged"), 0);
    // The name in the stream replaces the "x" given at creation.
    EXPECT_STREQ(controller->GetName(), "ctl");
    EXPECT_EQ(controller->GetControllerSize(), 512u);
    const animation::ControllerConstant* c = controller->GetControllerConstant();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->m_LayerCount, 1u);
    const animation::LayerConstant& layer = *c->m_LayerArray[0];
    EXPECT_EQ(layer.m_BodyMask.word1, 2u);
    ASSERT_EQ(layer.m_SkeletonMask->m_Count, 1u);
    EXPECT_EQ(layer.m_SkeletonMask->m_Data[0].m_PathHash, 0xABu);
    EXPECT_EQ(layer.m_Binding, 3u);
    // The stream holds 1 as a plain 32-bit integer for the blending mode.
    EXPECT_EQ(layer.m_LayerBlendingMode, 1);
    EXPECT_FLOAT_EQ(layer.m_DefaultWeight, 0.25f);
    EXPECT_TRUE(layer.m_IKPass);
    ASSERT_EQ(c->m_StateMachineCount, 1u);
    const StateMachineConstant& machine = *c->m_StateMachineArray[0];
    ASSERT_EQ(machine.m_StateConstantCount, 1u);
    EXPECT_EQ(machine.m_MotionSetCount, 1u);
    const StateConstant& state = *machine.m_StateConstantArray[0];
    EXPECT_EQ(state.m_PathID, 0x2002u);
    EXPECT_FLOAT_EQ(state.m_Speed, 1.5f);
    EXPECT_TRUE(state.m_Loop);
    EXPECT_FALSE(state.m_Mirror);
    const TransitionConstant& transition = *state.m_TransitionConstantArray[0];
    // The 6 is the third integer of the transition, after 0 and 5; distinct values like these
    // would expose two swapped fields.
    EXPECT_EQ(transition.m_UserID, 6u);
    EXPECT_TRUE(transition.m_Atomic);
    EXPECT_FLOAT_EQ(transition.m_ConditionConstantArray[0]->m_ExitTime, 0.75f);
    EXPECT_EQ(state.m_LeafInfoArray[0].m_IDArray[0], 0x99u);
    const BlendTreeNodeConstant& node = *state.m_BlendTreeConstantArray[0]->m_NodeArray[0];
    EXPECT_EQ(node.m_ClipID, 0x99u);
    EXPECT_EQ(node.m_BlendEventID, 0xffffffffu);
    EXPECT_FLOAT_EQ(node.m_Duration, 1.0f);
    ASSERT_EQ(c->m_Values->m_Count, 2u);
    EXPECT_EQ(c->m_Values->m_ValueArray[1].m_Type, uint32_t(kTriggerType));
    ASSERT_EQ(c->m_DefaultValues->m_FloatCount, 1u);
    EXPECT_FLOAT_EQ(c->m_DefaultValues->m_FloatValues[0], 2.5f);
    EXPECT_EQ(controller->StringFromID(0x1234), "speed");
    // An ID that is not in the table gives an empty string instead of failing.
    EXPECT_EQ(controller->StringFromID(0x9999), "");

    EXPECT_EQ(Write(*controller), bytes);
}

// Writing must also work when nothing was ever loaded. It creates an empty constant, and reading
// its bytes back has to produce the same stream again.
TEST_F(AnimatorControllerTest, NeverReadControllerWritesAnEmptyConstantAndReadsBackEqual) {
    AnimatorController* controller = Make("empty");
    // The constant is null until the write below. The order matters here, because writing is what
    // creates it.
    EXPECT_EQ(controller->GetControllerConstant(), nullptr);
    const std::vector<uint8_t> bytes = Write(*controller);
    Bytes expected;
    expected.Str("empty").U(0);
    expected.U(0).U(0); // no layers, no state machines
    expected.U(0);      // no parameters
    EmptyValueArray(expected);
    expected.U(0).U(0); // m_TOS, m_AnimationClips
    EXPECT_EQ(bytes, expected.data);
    // A controller without layers binds as it is.
    ASSERT_NE(controller->GetControllerConstant(), nullptr);
    EXPECT_EQ(controller->GetControllerConstant()->m_LayerCount, 0u);
    EXPECT_TRUE(controller->GetControllerConstant()->m_LayerArray.IsNull());

    AnimatorController* back = Make("other");
    EXPECT_EQ(Read(*back, bytes), bytes.size());
    ASSERT_NE(back->GetControllerConstant(), nullptr);
    // Equality on the second pass shows that the empty form is stable: one more round trip changes
    // nothing.
    EXPECT_EQ(Write(*back), bytes);
}

// The constant is built with null pointers where a state, a layer and the value arrays would be.
// The writer has to fill these gaps, because the stream has no way to say that a record is absent.
TEST_F(AnimatorControllerTest, RecordsTheBlobLacksAreWrittenWithTheirDefaults) {
    memory::ChainedAllocator chain(4096);
    auto* constant = memory::Construct<animation::ControllerConstant>(chain, 4);
    auto* machine = memory::Construct<StateMachineConstant>(chain, 4);
    machine->m_StateConstantCount = 1;
    // The array has one element but its pointer is left null, so the count promises a state that
    // does not exist yet.
    machine->m_StateConstantArray.Set(memory::ConstructArray<OffsetPtr<StateConstant>>(chain, 1));
    constant->m_StateMachineCount = 1;
    constant->m_StateMachineArray.Set(
        memory::ConstructArray<OffsetPtr<StateMachineConstant>>(chain, 1));
    constant->m_StateMachineArray[0].Set(machine);
    constant->m_LayerCount = 1;
    constant->m_LayerArray.Set(
        memory::ConstructArray<OffsetPtr<animation::LayerConstant>>(chain, 1));

    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite transfer(0);
    // The writer gets the chain through the user data and needs it to place the records it makes.
    BlobTransferContext context{&chain, 0};
    transfer.SetUserData(&context);
    transfer.GetCachedWriter().InitWrite(sink);
    animation::TransferControllerConstant(transfer, *constant, "m_Controller");
    transfer.GetCachedWriter().CompleteWriting();

    Bytes expected;
    expected.U(1);
    // The index 0xffffffff means that the layer plays no state machine, so a default layer stays
    // valid even in a controller without machines.
    expected.U(0xffffffffu).U(0).U(0).U(0); // a layer: no state machine, set 0, body mask 0
    expected.U(0);                          // an empty skeleton mask
    expected.U(0).U(0).F(0.0f).B(true).B(false).Align();
    expected.U(1).U(1);           // the machine and its one state, made with its defaults:
    expected.U(0).U(0).U(0).U(0); // no transitions, motions, leaves, blend trees
    // The defaults are not all zero: speed is 1 and the first bool, IK on feet, is true. A
    // zero-filled record would write different bytes.
    expected.U(0).U(0).U(0).F(1.0f).F(0.0f).B(true).B(false).B(false).Align();
    expected.U(0).U(0).U(0); // any-state transitions, default state, motion sets
    expected.U(0);           // no parameters
    EmptyValueArray(expected);
    EXPECT_EQ(bytes, expected.data);
    // The made records stay in the blob.
    ASSERT_FALSE(machine->m_StateConstantArray[0].IsNull());
    EXPECT_TRUE(machine->m_StateConstantArray[0]->m_IKOnFeet);
    // The missing layer was created in place as well, with the IK pass on by default.
    EXPECT_TRUE(constant->m_LayerArray[0]->m_IKPass);
}

// Each case changes one 32-bit field of a valid stream, so a refusal can only come from that
// field. A refused controller has to look as if it had never been read.
TEST_F(AnimatorControllerTest, DamagedControllersActAsMissingWithOneError) {
    Offsets at;
    const std::vector<uint8_t> good = HandMadeController(&at).data;
    // Works on a copy, so the patches do not add up from case to case.
    auto patch = [&](size_t offset, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The indices lie just outside small counts: there is one machine, one state, one motion set
    // and one default value per used type, so 2, 4, 1 and 1 are past the end. The counts are huge
    // because they must be refused before memory is reserved; 0x40000000 elements of 4 bytes make
    // 2^32 bytes, which wraps to 0 in 32-bit arithmetic.
    const Case cases[] = {
        {"layer naming a missing state machine", patch(at.layer, 2)},
        {"layer naming a missing motion set", patch(at.layer + 4, 1)},
        {"layer count past the bytes left", patch(at.layerCount, 0x7fffffff)},
        {"state machine count past the bytes left", patch(at.machineCount, 0x40000000)},
        {"default state past the states", patch(at.defaultState, 4)},
        {"more motion sets than layers", patch(at.defaultState + 4, 0x40000000)},
        {"parameter slot past the default values", patch(at.secondSlot, 1)},
    };
    for (const Case& c : cases) {
        // A new log for each case keeps the count at one error per controller instead of a running
        // total.
        EngineLogCapture log;
        AnimatorController* controller = Make("x");
        Read(*controller, c.bytes);
        EXPECT_EQ(controller->GetControllerConstant(), nullptr) << c.what;
        // The stream says 512, so 0 shows that the size is reset together with the constant.
        EXPECT_EQ(controller->GetControllerSize(), 0u) << c.what;
        EXPECT_EQ(log.Count("is damaged"), 1) << c.what;
    }
    // Every cut of the stream ends in a controller, kept or dropped, without a fault.
    for (size_t cut = 0; cut < good.size(); cut += 3) {
        // Fields are mostly 4 bytes wide. Stepping by 3 gives cuts at 0, 3, 6 and 9, which fall on
        // all four positions within a word, so fields are also split in the middle.
        EngineLogCapture log;
        AnimatorController* controller = Make("cut");
        Read(*controller, std::vector<uint8_t>(good.begin(), good.begin() + long(cut)));
        // Both outcomes are allowed, since the point of a cut decides whether enough is left. Only
        // repeated errors for one controller are ruled out.
        if (controller->GetControllerConstant() == nullptr) {
            EXPECT_LE(log.Count("is damaged"), 1) << cut;
        }
    }
}

// The IDs arrive unsorted and 7 appears twice. The first string wins, so "second" is read and
// dropped.
TEST_F(AnimatorControllerTest, NameTableKeepsTheFirstStringOfARepeatedID) {
    Bytes b;
    b.Str("t").U(0).U(0).U(0).U(0);
    EmptyValueArray(b);
    b.U(3).U(7).Str("first").U(3).Str("abc").U(7).Str("second");
    b.U(0);
    AnimatorController* controller = Make("x");
    // The dropped entry must still be consumed in full, or the clip list after it would be read
    // from the wrong position.
    EXPECT_EQ(Read(*controller, b.data), b.data.size());
    ASSERT_EQ(controller->GetTOS().size(), 2u);
    EXPECT_EQ(controller->StringFromID(7), "first");
    EXPECT_EQ(controller->StringFromID(3), "abc");
}

// Follows one message along the chain from clip to controller to listener, then checks that
// destroying the controller undoes the links on both sides.
TEST_F(AnimatorControllerTest, ClipChangesAndDestructionReachTheUsers) {
    auto* clip = CreateObjectOfClass<AnimationClip>(ClassID_AnimationClip);
    AnimatorController* controller = Make("c");
    Read(*controller, HandMadeController().data);
    // The stream's clip list is empty, so the clips are set by hand before AwakeFromLoad, which
    // links the controller to them. The id 0 names no clip and adds no dependency, so the expected
    // count is 1.
    controller->SetAnimationClips({clip->GetInstanceID(), 0});
    controller->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(controller->GetDependencyList().size(), 1u);
    auto* listener = CreateObjectOfClass<ControllerListener>(kListenerClassID);
    controller->GetUserList().AddUser(listener->node);

    // The listener is not a user of the clip. It hears of the change only because the controller
    // answers the clip's message by notifying its own users.
    clip->NotifyObjectUsers(EngineMessages::kOnDidModifyMotion);
    EXPECT_EQ(g_Heard, 1);
    // Binding the dependencies again links each clip once.
    controller->UpdateDependencies();
    clip->NotifyObjectUsers(EngineMessages::kOnDidModifyMotion);
    // If the second binding had linked the clip again, this change would arrive twice and the
    // counter would be 3.
    EXPECT_EQ(g_Heard, 2);

    DestroySingleObject(controller);
    // Destruction tells the users at least once. The exact number of messages is left open, which
    // is why the count is saved again below.
    EXPECT_GE(g_Heard, 3);
    EXPECT_FALSE(listener->node.IsInList());
    // The clip outlives the controller, so its user list must no longer contain a node that
    // belonged to it.
    EXPECT_EQ(clip->GetUserList().size(), 0u);
    // The destroyed controller's side was detached: the clip's messages reach nobody now.
    const int heard = g_Heard;
    clip->NotifyObjectUsers(EngineMessages::kOnDidModifyMotion);
    EXPECT_EQ(g_Heard, heard);
}

// A motion nobody uses sends nothing and is destroyed without touching another object: the
// controller playing another clip stays linked and still hears that clip.
TEST_F(AnimatorControllerTest, MotionWithoutUsersSendsNothingAndDestroysAlone) {
    auto* lonely = CreateObjectOfClass<AnimationClip>(ClassID_AnimationClip);
    auto* used = CreateObjectOfClass<AnimationClip>(ClassID_AnimationClip);
    AnimatorController* controller = Make("c");
    Read(*controller, HandMadeController().data);
    controller->SetAnimationClips({used->GetInstanceID(), 0});
    controller->AwakeFromLoad(kDidLoadFromDisk);
    auto* listener = CreateObjectOfClass<ControllerListener>(kListenerClassID);
    controller->GetUserList().AddUser(listener->node);
    // The clip is in no controller's list, so its user list is empty, and notifying it has to cope
    // with that.
    EXPECT_EQ(lonely->GetUserList().size(), 0u);

    lonely->NotifyObjectUsers(EngineMessages::kOnDidModifyMotion);
    EXPECT_EQ(g_Heard, 0);
    DestroySingleObject(lonely);
    EXPECT_EQ(g_Heard, 0);
    // The other clip's link is checked from both ends, as a wrong unlink could damage the user
    // list, the dependency list or both.
    EXPECT_EQ(used->GetUserList().size(), 1u);
    EXPECT_EQ(controller->GetDependencyList().size(), 1u);
    used->NotifyObjectUsers(EngineMessages::kOnDidModifyMotion);
    // The counter moves from 0 to 1 only now, which shows that the remaining link still carries
    // messages and is not merely counted.
    EXPECT_EQ(g_Heard, 1);
    DestroySingleObject(controller);
}

// The tree describes the stored layout by type and field names, so these are compared as exact
// strings; renaming one changes how stored data is matched.
TEST_F(AnimatorControllerTest, TypeTreeDeclaresTheNesting) {
    AnimatorController* controller = Make("a");
    TypeTree tree;
    // The builder gets the live controller but produces only the description in tree; no stream is
    // written.
    TypeTreeBuilder builder(0, tree, controller, sizeof(AnimatorController));
    controller->TransferTypeTree(builder);
    EXPECT_EQ(tree.m_Type, "AnimatorController");
    EXPECT_EQ(tree.m_Version, 2);
    // In a path, "Array.data" is the element of a vector and a further "data" is the record behind
    // an OffsetPtr. So "m_LayerArray.Array.data" is the pointer and "m_LayerArray.Array.data.data"
    // is the layer.
    const struct {
        const char* path;
        const char* type;
    } nodes[] = {
        {"m_Name", "string"},
        {"m_ControllerSize", "unsigned int"},
        {"m_Controller", "ControllerConstant"},
        {"m_Controller.m_LayerArray", "vector"},
        {"m_Controller.m_LayerArray.Array.data", "OffsetPtr"},
        {"m_Controller.m_LayerArray.Array.data.data", "LayerConstant"},
        {"m_Controller.m_LayerArray.Array.data.data.m_BodyMask", "HumanPoseMask"},
        {"m_Controller.m_LayerArray.Array.data.data.m_SkeletonMask.data", "SkeletonMask"},
        {"m_Controller.m_LayerArray.Array.data.data.m_SkeletonMask.data.m_Data.Array.data",
         "SkeletonMaskElement"},
        {"m_Controller.m_LayerArray.Array.data.data.(int&)m_LayerBlendingMode", "int"},
        {"m_Controller.m_LayerArray.Array.data.data.m_IKPass", "bool"},
        {"m_Controller.m_StateMachineArray.Array.data.data", "StateMachineConstant"},
        {"m_Controller.m_StateMachineArray.Array.data.data.m_StateConstantArray.Array.data.data",
         "StateConstant"},
        {"m_Controller.m_Values.data", "ValueArrayConstant"},
        {"m_Controller.m_Values.data.m_ValueArray.Array.data", "ValueConstant"},
        {"m_Controller.m_DefaultValues.data", "ValueArray"},
        {"m_Controller.m_DefaultValues.data.m_BoolValues.Array.data", "bool"},
        {"m_Controller.m_DefaultValues.data.m_ScaleValues.Array.data", "float4"},
        {"m_TOS", "map"},
        {"m_AnimationClips", "vector"},
        {"m_AnimationClips.Array.data", "PPtr<AnimationClip>"},
    };
    for (const auto& n : nodes) {
        const TypeTree* node = FindTypeTreeNodeByPath(tree, n.path);
        ASSERT_NE(node, nullptr) << n.path;
        EXPECT_EQ(node->m_Type, n.type) << n.path;
    }
    // Used as the root for the lookups below, whose paths are relative to the node passed in. This
    // keeps the long prefix in one place.
    const TypeTree* state = FindTypeTreeNodeByPath(
        tree,
        "m_Controller.m_StateMachineArray.Array.data.data.m_StateConstantArray.Array.data.data");
    ASSERT_NE(state, nullptr);
    // The lookup result is dereferenced below, so the assertion after it has to stop the test if
    // the path is not found.
    const TypeTree* blendNode = FindTypeTreeNodeByPath(
        *state, "m_BlendTreeConstantArray.Array.data.data.m_NodeArray.Array.data.data");
    ASSERT_NE(blendNode, nullptr);
    EXPECT_EQ(blendNode->m_Type, "BlendTreeNodeConstant");
    EXPECT_EQ(blendNode->m_Version, 2);
    EXPECT_EQ(FindTypeTreeNodeByPath(*blendNode, "m_Blend1dData.data")->m_Type,
              "Blend2dDataConstant");
    const TypeTree* position =
        FindTypeTreeNodeByPath(*blendNode, "m_Blend2dData.data.m_ChildPositionArray.Array.data");
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->m_Type, "Vector2f");
    EXPECT_NE(position->m_MetaFlag & 0x200000u, 0u);
    // Leaf infos are stored directly in their array, so this path ends after one "data", unlike
    // the states and blend tree nodes, which sit behind pointers.
    EXPECT_NE(FindTypeTreeNodeByPath(*state, "m_LeafInfoArray.Array.data"), nullptr);
    EXPECT_EQ(FindTypeTreeNodeByPath(*state, "m_LeafInfoArray.Array.data")->m_Type,
              "LeafInfoConstant");
}

// Data stored under an older field name can be matched only if that name is registered for the
// class and the current field.
TEST_F(AnimatorControllerTest, OlderFieldNamesAreRegistered) {
    ASSERT_NE(GetRenamedFieldRegistry(), nullptr);
    const struct {
        const char* className;
        const char* newName;
        const char* oldName;
    } renames[] = {
        {"ControllerConstant", "m_LayerCount", "m_HumanLayerCount"},
        {"ControllerConstant", "m_LayerArray", "m_HumanLayerArray"},
        {"StateConstant", "m_PathID", "m_ID"},
    };
    // The lookup goes from the new name to its set of old names, and null means that nothing is
    // registered for that pair.
    for (const auto& r : renames) {
        const RenamedFieldRegistry::OldNames* old =
            GetRenamedFieldRegistry()->Find(r.className, r.newName);
        ASSERT_NE(old, nullptr) << r.newName;
        EXPECT_EQ(old->count(r.oldName), 1u) << r.oldName;
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
