// User lists notifying real components whose message handler detaches them.
#include "RendererTestWorld.h"

#include "Core/BaseObject/EngineMessages.h"
#include "Scene/UserList.h"

#include <map>
#include <memory>

namespace {

// A user list notifying receivers that detach themselves during the call: every entry is
// visited exactly once.
TEST_F(RendererTest, UserListReceiversMayDetachThemselves) {
    GameObject* go = MakeGameObject("listeners");
    UserList list(nullptr);
    std::map<Object*, std::unique_ptr<UserListNode>> nodes;
    std::map<Object*, int> received;
    for (int i = 0; i < 4; ++i) {
        Component* collider = Add(*go, kTestBoxCollider);
        nodes[collider] = std::make_unique<UserListNode>(collider);
        list.AddUser(*nodes[collider]);
    }
    MotionMessageHook() = [&](Object& receiver) {
        ++received[&receiver];
        nodes[&receiver]->Clear();
    };
    list.SendMessage(EngineMessages::kOnDidModifyMotion);
    EXPECT_EQ(list.size(), 0u);
    ASSERT_EQ(received.size(), 4u);
    for (const auto& [receiver, count] : received)
        EXPECT_EQ(count, 1);
    MotionMessageHook() = nullptr;
}

} // namespace
