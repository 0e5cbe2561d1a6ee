// Vorn.Tarnwick.Game.Model.Orders: the chat and broadcast orders. The client only sends them;
// the game server runs them: blocking and unblocking a player in chat, the name of a general
// chat room, joining a chat room, and subscribing to or unsubscribing from a broadcast channel.
// A channel of alliance notifications ("AllianceNotifications@" and the alliance id) is refused
// (RequesterIsNotInAlliance) unless the requester is a member of that alliance, read through
// the read-only own-alliance step.
#pragma once

#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Rules/State/PlayerRecords.h"

namespace Vorn::Tarnwick::Game::Model::Alliances::Rules {
class AllianceRules;
}

namespace Vorn::Tarnwick::Game::Model::Orders {

#define VORN_BLOCKUSERORDERRESPONSE_FIELDS(F)                                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Chat::PlayerShortcut>, playerShortcut,            \
      ferrox::kFieldPublic)
class BlockUserOrderResponse final : public ValidatedResponse {
    FERROX_CLASS(BlockUserOrderResponse, ValidatedResponse)
public:
    VORN_BLOCKUSERORDERRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    BlockUserOrderResponse() = default;
    void Ctor() { ValidatedResponse::Ctor(); }
    static ferrox::Ref<BlockUserOrderResponse> New();
};

#define VORN_GETGENERALCHATROOMNAMEORDERRESPONSE_FIELDS(F)                                         \
    F(ferrox::StringRef, roomName, ferrox::kFieldPublic)
class GetGeneralChatRoomNameOrderResponse final : public ValidatedResponse {
    FERROX_CLASS(GetGeneralChatRoomNameOrderResponse, ValidatedResponse)
public:
    VORN_GETGENERALCHATROOMNAMEORDERRESPONSE_FIELDS(FERROX_DECLARE_FIELD)
    GetGeneralChatRoomNameOrderResponse() = default;
    void Ctor() { ValidatedResponse::Ctor(); }
    static ferrox::Ref<GetGeneralChatRoomNameOrderResponse> New();
};

// Shared shape: Args with one text field, the order's own steps and targets.
#define VORN_SOCIAL_ARGS_CLASS(field_)                                                             \
    class Args final : public System::Object {                                                     \
        FERROX_CLASS(Args, System::Object)                                                         \
    public:                                                                                        \
        ferrox::StringRef field_;                                                                  \
        Args() = default;                                                                          \
    };                                                                                             \
    ferrox::Ref<Args> args;

#define VORN_SOCIAL_OVERRIDES()                                                                    \
    void onRegisterTargets(ferrox::Ref<System::Object> targetsRegister,                            \
                           ferrox::Ref<ClientKit::Orders::AbstractTargetsFactory> factory)         \
        override;                                                                                  \
    void onBuildPipeline(ferrox::Ref<System::Object> builder,                                      \
                         ferrox::Ref<ClientKit::Orders::AbstractPipelineStepsFactory> factory)     \
        override;

// Refuses a player already blocked (PlayerAlreadyBlocked) or one whose state the backend does
// not find, no target id, or the requester himself (InvalidArgs); adds the target with its
// nickname to the requester's blocked list.
class BlockUserOrder final : public ClientKit::Orders::Order {
    FERROX_CLASS(BlockUserOrder, ClientKit::Orders::Order)
public:
    VORN_SOCIAL_ARGS_CLASS(targetId)
    struct States {
        ferrox::Ref<Rules::PlayRules> targetRules;
        ferrox::Ref<Rules::PlayRules> requesterRules;
        ferrox::StringRef requesterId;
    };
    BlockUserOrder() = default;
    void Ctor();
    static ferrox::Ref<BlockUserOrder> New();
    bool Validate() override;
    void Execute() override;
    using Order::Execute;
    VORN_SOCIAL_OVERRIDES()
    const States& GetStates() const { return states; }

private:
    States states;
};

// Refuses a player who is not blocked (PlayerIsNotBlocked); removes the target from the list.
class UnblockUserOrder final : public ClientKit::Orders::Order {
    FERROX_CLASS(UnblockUserOrder, ClientKit::Orders::Order)
public:
    VORN_SOCIAL_ARGS_CLASS(targetId)
    struct States {
        ferrox::Ref<Rules::PlayRules> requesterRules;
    };
    UnblockUserOrder() = default;
    void Ctor();
    static ferrox::Ref<UnblockUserOrder> New();
    bool Validate() override;
    void Execute() override;
    using Order::Execute;
    VORN_SOCIAL_OVERRIDES()

private:
    States states;
};

// The name the backend's generator gives a general chat room with the prefix. A prefix that is
// missing, empty or longer than kMaxPrefixLength is refused (InvalidArgs).
class GetGeneralChatRoomNameOrder final : public ClientKit::Orders::Order {
    FERROX_CLASS(GetGeneralChatRoomNameOrder, ClientKit::Orders::Order)
public:
    VORN_SOCIAL_ARGS_CLASS(prefix)
    static constexpr std::int32_t kMaxPrefixLength = 64;
    struct States {
        ferrox::StringRef roomName;
    };
    GetGeneralChatRoomNameOrder() = default;
    void Ctor();
    void Ctor(ferrox::Ref<ClientKit::Orders::ResponseFactory> responseFactory);
    static ferrox::Ref<GetGeneralChatRoomNameOrder> New();
    bool Validate() override;
    void Execute() override;
    using Order::Execute;
    VORN_SOCIAL_OVERRIDES()

private:
    States states;
};

// Joins the requester to the chat room (the backend's join-chat target), then the response.
// An alliance's rooms ("Alliance@<id>", "AllianceNotifications@<id>") are joined only by a
// member: the requester's own alliance step (read-only) must find the requester on that
// alliance's roster, else RequesterIsNotInAlliance; a room without a name, one longer than
// kMaxRoomNameLength or with a control character, a room kind spelt in another letter case and
// another player's private room are InvalidArgs. A refused order registers only the response.
class JoinChatRoomOrder final : public DirectiveOrder {
    FERROX_CLASS(JoinChatRoomOrder, DirectiveOrder)
public:
    VORN_SOCIAL_ARGS_CLASS(roomName)
    JoinChatRoomOrder() = default;
    void Ctor();
    static ferrox::Ref<JoinChatRoomOrder> New();
    bool Validate() override;
    VORN_SOCIAL_OVERRIDES()
    // The alliance id of an alliance room's name; null for another room.
    static ferrox::StringRef AllianceOf(const ferrox::StringRef& roomName);
    // The longest room name (UTF-16 units), as long as a broadcast channel.
    static constexpr std::int32_t kMaxRoomNameLength = 128;

private:
    ferrox::Ref<Model::Alliances::Rules::AllianceRules> allianceRules;
};

// The broadcast orders: the requester step, and for an alliance channel the requester's own
// alliance step (read-only); after a passing validation the join or leave target, then the
// response. A channel that is missing, empty or longer than kMaxChannelLength is refused
// (InvalidArgs); an alliance channel of which the requester is no member as well
// (RequesterIsNotInAlliance).
class BroadcastOrder : public PlayerOrder {
    FERROX_CLASS(BroadcastOrder, PlayerOrder)
public:
    VORN_SOCIAL_ARGS_CLASS(broadcastChannel)
    static constexpr std::int32_t kMaxChannelLength = 128;
    BroadcastOrder() = default;
    void Ctor();
    bool Validate() override;
    VORN_SOCIAL_OVERRIDES()
    // The alliance id of an alliance-notification channel; null for another channel.
    static ferrox::StringRef AllianceOf(const ferrox::StringRef& channel);

protected:
    virtual const ferrox::Class* TargetManifest() const = 0;
    ferrox::Ref<Model::Alliances::Rules::AllianceRules> allianceRules;
};

class SubscribeBroadcastOrder final : public BroadcastOrder {
    FERROX_CLASS(SubscribeBroadcastOrder, BroadcastOrder)
public:
    SubscribeBroadcastOrder() = default;
    void Ctor() { BroadcastOrder::Ctor(); }
    void Ctor(ferrox::Ref<Args> given);
    static ferrox::Ref<SubscribeBroadcastOrder> New(const ferrox::StringRef& channel);

protected:
    const ferrox::Class* TargetManifest() const override;
};

class UnsubscribeBroadcastOrder final : public BroadcastOrder {
    FERROX_CLASS(UnsubscribeBroadcastOrder, BroadcastOrder)
public:
    UnsubscribeBroadcastOrder() = default;
    void Ctor() { BroadcastOrder::Ctor(); }
    void Ctor(ferrox::Ref<Args> given);
    static ferrox::Ref<UnsubscribeBroadcastOrder> New(const ferrox::StringRef& channel);

protected:
    const ferrox::Class* TargetManifest() const override;
};

void RegisterSocialOrderClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Orders
