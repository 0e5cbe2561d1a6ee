// Plays the sounds that answer game events: a refilled PvP energy, an opened mystery box, a
// PvP step's result, new mail and private chat, a wounded agent, a level up and a dialog
// sliding in. It finds the play rules and the mailbox through the container's injection.
#pragma once

#include "ClientKit/Reference/EntityTypes.h"
#include "Game/Model/Reference/ReferenceClasses.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}
namespace Vorn::DI {
class Container;
}
namespace Vorn::Tarnwick::Game::Model::Mailing {
class PrivateChatMail;
}
namespace Vorn::Tarnwick::Game::Model::State::Agents {
class AgentState;
}

namespace Vorn::Tarnwick::UIIoC::Game::Audio {

using ObjectRef = ferrox::Ref<System::Object>;
using Rewards = ::Vorn::ClientKit::Reference::EntityList<
    Tarnwick::Game::Model::Reference::Items::PackageItemRef>;

#define VORN_AUDIOEVENTLISTENER_FIELDS(F)                                                          \
    F(ObjectRef, _info, ferrox::kFieldPrivate)                                                     \
    F(std::int32_t, _oldPvpEnergy, ferrox::kFieldPrivate)                                          \
    F(ObjectRef, _audioManager, ferrox::kFieldPrivate)                                             \
    F(ObjectRef, _mailbox, ferrox::kFieldPrivate)

class AudioEventListener final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(AudioEventListener, OndraEngine::FerroxBehaviour)
public:
    VORN_AUDIOEVENTLISTENER_FIELDS(FERROX_DECLARE_FIELD)
    AudioEventListener() : _oldPvpEnergy(-1) {}

    // The injection's target: the play information (the play rules) and the mailbox; the
    // sounds go to the live audio manager.
    void Setup(ObjectRef info, ObjectRef mailbox);
    // Injects itself, then subscribes to the rules' and the mailbox's events.
    void Awake();
    void OnDestroy();
    void OnDialogAppearing(ObjectRef ignored);

    void OnSomeStateChanged();
    // The refill sound plays when the energy sits at its maximum and is lower than at the
    // previous change; the first change only records the value.
    void CheckPvpEnergyRefill(std::int32_t current, std::int32_t maximum);
    void OnMysteryBoxOpened(Rewards rewards);
    void OnPVPStepResult(bool success);
    void
    OnPrivateChatMailRecieved(ferrox::Ref<Tarnwick::Game::Model::Mailing::PrivateChatMail> mail);
    void OnNewMail();
    void OnAgentWounded(ferrox::Ref<Tarnwick::Game::Model::State::Agents::AgentState> agent);
    void OnPlayerLevelup();

private:
    void Play(const char* soundID);
    void Subscribe(bool add);
};

// The member injection that hands the listener the play information and the mailbox.
struct AudioEventListenerRegistration {
    static void Register(const ferrox::Ref<DI::Container>& container);
};

void RegisterAudioEventClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Audio
