/*
 * Follows engine messages from their declaration to the component that handles them. Declarations
 * are numbered by name, the registry keeps for each class which numbers it handles, and a
 * GameObject offers a message only to components whose class handles it and whose own set, if
 * there is one, contains it. The test components record the calls in CallTrace(), so both the
 * receivers and their order are checked. The registry is shared by all tests, so a change to it
 * has to be undone.
 */
#include "TestWorld.h"

#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/MessageSet.h"

#include <gtest/gtest.h>

namespace {

using MessageTest = ObjectWorldTest;
using namespace EngineMessages;

TEST_F(MessageTest, MessagesAreNumberedInByteOrderOfTheirNames) {
    const MessageHandlerRegistry& registry = GetMessageHandlerRegistry();
    EXPECT_EQ(registry.GetMessageCount(), kRegisteredMessageCount);
    EXPECT_EQ(kForceRecreateCollider.messageID, 0);
    EXPECT_EQ(kOnAnimatorIK.messageID, 1);
    EXPECT_EQ(kOnAnimatorMove.messageID, 2);
    EXPECT_EQ(kShiftLightmapIndex.messageID, 59);
    // This message is not part of the numbering and keeps -1.
    EXPECT_EQ(kOnDestroyedComponent.messageID, -1);
    EXPECT_STREQ(GetMessageName(kOnTransformChanged.messageID), "OnTransformChanged");
    EXPECT_EQ(GetMessageParameterType(kOnDidAddComponent.messageID), ClassID_Component);
    const MessageIdentifier copy = CopyMessageIdentifier(kOnPlayerConnected.messageID);
    EXPECT_STREQ(copy.scriptParameterTypeName, "NetworkPlayer");
    EXPECT_EQ(copy.messageID, kOnPlayerConnected.messageID);
}

TEST_F(MessageTest, RedeclarationsShareTheIDAndConflictsAreLogged) {
    // Numbering a private copy of the declarations with three extra records.
    std::vector<MessageIdentifier*> declarations = MessageIdentifier::GetDeclarations();
    const std::size_t before = declarations.size();
    // Constructing an identifier also adds it to the global declarations. The private copy was
    // taken before that, so the three have to be added to it by hand.
    MessageIdentifier same("OnLayersChanged", 0, 0);
    MessageIdentifier otherType("OnLayersChanged", 0, kMessageParamInt);
    MessageIdentifier otherOptions("OnApplicationQuit", 0, 0);
    // The three records are local variables; left in the global list, their pointers would dangle
    // after this test.
    MessageIdentifier::GetDeclarations().resize(before); // keep the global list as it was
    declarations.push_back(&same);
    declarations.push_back(&otherType);
    declarations.push_back(&otherOptions);
    MessageHandlerRegistry registry;
    registry.NumberMessages(declarations);
    // A name that is declared again gets the existing number, so three more records do not raise
    // the count. This also holds for the two that conflict, which are only logged.
    EXPECT_EQ(registry.GetMessageCount(), kRegisteredMessageCount);
    EXPECT_EQ(same.messageID, kOnLayersChanged.messageID);
    EXPECT_EQ(CountLogs("There are conflicting definitions of the message: OnLayersChanged. The "
                        "parameter of one message has to be the same across all definitions of "
                        "that message."),
              1);
    EXPECT_EQ(CountLogs("There are conflicting options of the message: OnApplicationQuit"), 1);
}

TEST_F(MessageTest, DispatchReachesOnlyHandlingClassesInListOrder) {
    GameObject* go = MakeGameObject("go", {4, 20, 135, 65, 212, 108});
    CallTrace().clear();
    MessageData data = MessageData::FromInt(1);
    go->SendMessageToComponents(kOnTransformChanged, data);
    // Camera takes parameter type 0; the sphere inherits Collider's handler; the box has
    // its own; the sprite renderer has none; Light declared a wrong type and is disabled.
    EXPECT_EQ(CallTrace(), (std::vector<std::string>{"msg go/20 OnTransformChanged",
                                                     "msg go/135 OnTransformChanged",
                                                     "script go/65 OnTransformChanged"}));
    // Handlers are registered before the test starts, so the message is found in the startup logs
    // and not among those of the test.
    EXPECT_EQ(
        CountStartupLogs("The message: OnTransformChanged in the class with classID: 108 uses a "
                         "parameter type that is different from the message's parameter type: 2 "
                         "!= 100000."),
        1);
    // A handler with the wrong parameter type is switched off altogether, so it can never be
    // called with data it would misread.
    EXPECT_FALSE(
        GetMessageHandlerRegistry().HasMessageCallback(108, kOnTransformChanged.messageID));
}

TEST_F(MessageTest, InheritedCollidersGetAllOfTheirBaseHandlers) {
    const MessageHandlerRegistry& registry = GetMessageHandlerRegistry();
    for (const MessageIdentifier* message :
         {&kOnLayersChanged, &kForceRecreateCollider, &kOnTransformChanged})
        EXPECT_TRUE(registry.HasMessageCallback(135, message->messageID)) << message->messageName;
    // Only what the base class handles is passed on; a message that it does not handle stays
    // unhandled in the derived class.
    EXPECT_FALSE(registry.HasMessageCallback(135, kOnDidAddComponent.messageID));
    EXPECT_FALSE(registry.HasMessageCallback(ClassID_GameObject, kOnLayersChanged.messageID));
}

TEST_F(MessageTest, NoHandlerMeansNoResolveAndNoCall) {
    GameObject* go = MakeGameObject("go", {4, 212});
    ComponentPair& pair = go->GetComponentPairAtIndex(1);
    // Setting the link to its own ID makes it unresolved again, so that any needless resolve would
    // show below.
    pair.component.SetInstanceID(pair.component.GetInstanceID());
    CallTrace().clear();
    MessageData data;
    go->SendMessageToComponents(kOnBecameVisible, data);
    EXPECT_TRUE(CallTrace().empty());
    // The class ID in the pair is enough to see that nobody handles the message, so the component
    // need not be looked up or loaded.
    EXPECT_FALSE(pair.component.IsResolved());
    EXPECT_FALSE(go->WillHandleMessage(kOnBecameVisible));
}

TEST_F(MessageTest, ScriptBehavioursTakeScriptMessagesThroughTheGenericHandler) {
    GameObject* go = MakeGameObject("go", {4, 114});
    auto* behaviour = static_cast<TestComponentBase*>(go->GetComponentAtIndex(1));
    CallTrace().clear();
    MessageData pause = MessageData::FromBool(true);
    go->SendMessageToComponents(kOnApplicationPause, pause);
    EXPECT_EQ(CallTrace(), (std::vector<std::string>{"script go/114 OnApplicationPause"}));
    // Not offered to scripts: no bit.
    EXPECT_FALSE(GetMessageHandlerRegistry().HasMessageCallback(114, kOnDidModifyMesh.messageID));
    // The will-handle check decides for generic handlers.
    EXPECT_FALSE(go->WillHandleMessage(kOnApplicationPause));
    behaviour->support = 1;
    EXPECT_TRUE(go->WillHandleMessage(kOnApplicationPause));
    CallTrace().clear();
    behaviour->SendMessage(kOnApplicationQuit, pause);
    EXPECT_EQ(CallTrace(), (std::vector<std::string>{"script go/114 OnApplicationQuit"}));
}

// Script behaviours share one class and its generic handler; each narrows what it takes to
// what its script has methods for. The others are skipped without a call, the rest keep the
// list order, and one without a set of its own is offered everything its class takes.
TEST_F(MessageTest, AComponentOnlyGetsTheMessagesItTakes) {
    GameObject* go = MakeGameObject("go", {4, 114, 114, 114, 114});
    // These sets are local, while the components live on after this function, which is why the
    // loop at the end takes them away again.
    MessageSet pauseOnly;
    pauseOnly.Add(kOnApplicationPause.messageID);
    MessageSet quitOnly;
    quitOnly.Add(kOnApplicationQuit.messageID);
    const MessageSet none;
    struct Setup {
        const char* note;
        const MessageSet* taken;
    } const setups[] = {{"a", &pauseOnly}, {"b", &quitOnly}, {"c", nullptr}, {"d", &pauseOnly}};
    std::vector<TestComponentBase*> behaviours;
    for (int i = 0; i < 4; ++i) {
        auto* behaviour = static_cast<TestComponentBase*>(go->GetComponentAtIndex(i + 1));
        behaviour->note = setups[i].note;
        behaviour->SetTakenMessages(setups[i].taken);
        behaviours.push_back(behaviour);
    }
    // Sends one message and returns a copy of the trace, so that the next call can clear the trace
    // without touching an earlier result.
    const auto sent = [&](const MessageIdentifier& message) {
        CallTrace().clear();
        MessageData data = MessageData::FromBool(true);
        go->SendMessageToComponents(message, data);
        return CallTrace();
    };
    EXPECT_EQ(sent(kOnApplicationPause),
              (std::vector<std::string>{"script go/114 OnApplicationPause a",
                                        "script go/114 OnApplicationPause c",
                                        "script go/114 OnApplicationPause d"}));
    EXPECT_EQ(sent(kOnApplicationQuit),
              (std::vector<std::string>{"script go/114 OnApplicationQuit b",
                                        "script go/114 OnApplicationQuit c"}));
    // An empty set takes nothing; the class's registration still bounds a set.
    behaviours[2]->SetTakenMessages(&none);
    EXPECT_EQ(sent(kOnApplicationQuit),
              (std::vector<std::string>{"script go/114 OnApplicationQuit b"}));
    MessageSet notForScripts;
    notForScripts.Add(kOnDidModifyMesh.messageID);
    // A set can only narrow. The script class is not registered for this message, so naming it in
    // a set does not bring it in.
    behaviours[0]->SetTakenMessages(&notForScripts);
    EXPECT_TRUE(sent(kOnDidModifyMesh).empty());
    // The will-handle question skips the same ones.
    behaviours[1]->support = 1;
    // Only b has a support value, and b takes nothing but quit. The component d does take pause,
    // but without a support value it does not count as a handler.
    EXPECT_FALSE(go->WillHandleMessage(kOnApplicationPause));
    EXPECT_TRUE(go->WillHandleMessage(kOnApplicationQuit));
    for (TestComponentBase* behaviour : behaviours) {
        behaviour->SetTakenMessages(nullptr);
        behaviour->note.clear();
        behaviour->support = 0;
    }
}

TEST(MessageSetTest, HoldsAnyIDAndNoNegativeOne) {
    MessageSet set;
    EXPECT_TRUE(set.Empty());
    EXPECT_FALSE(set.Contains(0));
    // A negative number means that a message was never numbered. Adding it is ignored, so the set
    // stays empty.
    set.Add(-1);
    EXPECT_TRUE(set.Empty());
    // The numbers lie at both ends of the range and on either side of a multiple of 32.
    for (int id : {0, 31, 32, 95})
        set.Add(id);
    for (int id : {0, 31, 32, 95})
        EXPECT_TRUE(set.Contains(id)) << id;
    // Includes direct neighbours of stored numbers and numbers beyond the highest one, which must
    // give false however small the set is.
    for (int id : {-1, 1, 30, 33, 64, 96, 1000})
        EXPECT_FALSE(set.Contains(id)) << id;
    EXPECT_FALSE(set.Empty());
}

TEST_F(MessageTest, HandlesBitsCanBeSwitchedAtRunTime) {
    GameObject* go = MakeGameObject("go", {4, 50});
    MessageHandlerRegistry& registry = GetMessageHandlerRegistry();
    // Changes the registry for every object of the class, not just for this one, hence the switch
    // back below.
    registry.SetClassHandlesMessage(50, kOnTransformChanged.messageID, false);
    CallTrace().clear();
    MessageData data = MessageData::FromInt(0);
    go->SendMessageToComponents(kOnTransformChanged, data);
    EXPECT_TRUE(CallTrace().empty());
    registry.SetClassHandlesMessage(50, kOnTransformChanged.messageID, true);
    // Sent to the same object: dispatch reads the bit at the time of sending, so the switch takes
    // effect without building anything anew.
    go->SendMessageToComponents(kOnTransformChanged, data);
    EXPECT_EQ(CallTrace(), (std::vector<std::string>{"msg go/50 OnTransformChanged"}));
}

TEST_F(MessageTest, SendMessageIfHandledLooksAtTheObjectsOwnClass) {
    GameObject* go = MakeGameObject("go", {4, 65});
    CallTrace().clear();
    MessageData data;
    SendMessageIfHandled(*go->GetComponentAtIndex(1), kForceRecreateCollider, data);
    // The game object's own class has no handler, and the message is not passed on to its
    // components. Otherwise the box would appear twice in the trace.
    SendMessageIfHandled(*go, kForceRecreateCollider, data);
    EXPECT_EQ(CallTrace(), (std::vector<std::string>{"msg go/65 ForceRecreateCollider"}));
}

TEST(MessageDataTest, ValuesArePointerWide) {
    int target = 0;
    const MessageData pointer = MessageData::FromPointer(&target, ClassID_Component);
    EXPECT_EQ(pointer.GetPointer<int>(), &target);
    // A negative number has to keep its sign on the way through the pointer-wide field.
    EXPECT_EQ(MessageData::FromInt(-5).GetInt(), -5);
    EXPECT_FLOAT_EQ(MessageData::FromFloat(2.5f).GetFloat(), 2.5f);
    EXPECT_TRUE(MessageData::FromBool(true).GetBool());
    // Checked when compiling: a narrower field would cut off pointers, a wider one would no longer
    // be a plain pointer-sized value.
    static_assert(sizeof(MessageData::data) == sizeof(void*));
}

} // namespace
