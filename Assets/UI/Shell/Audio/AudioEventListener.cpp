/*
 * Turns game and mailbox events into sounds. When the listener awakes, injection calls the
 * registered callback, which resolves the play information and the mailbox and passes them to
 * Setup; only then are the handlers subscribed, and they are removed again on destruction. A
 * handler picks a sound id and hands it to Play, which reaches the audio manager taken during
 * Setup.
 */
#include "UI/Shell/Audio/AudioEventListener.h"

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Injector.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::UIIoC::Game::Audio {

namespace Rules = Tarnwick::Game::Model::Rules;
using Tarnwick::Game::Model::Enums::CoreStat;
using Tarnwick::Game::Model::Enums::Rarity;
using Tarnwick::Game::Model::Mailing::PrivateChatMail;
using Tarnwick::Game::Model::State::Agents::AgentState;
using Tarnwick::Game::Operators::IMailbox;
namespace Mail = Tarnwick::Game::Operators;

// Records the fields and the listed methods for the script runtime. Subscribe binds its handlers
// through lambdas and does not look them up here, which is why some handlers work without being
// listed.
FERROX_DESCRIBE(AudioEventListener) {
    VORN_AUDIOEVENTLISTENER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, OnDestroy);
    FERROX_METHOD(builder, OnDialogAppearing);
    FERROX_METHOD(builder, OnSomeStateChanged);
    FERROX_METHOD(builder, OnPVPStepResult);
    FERROX_METHOD(builder, OnNewMail);
    FERROX_METHOD(builder, OnPlayerLevelup);
}

// The references are kept as plain objects, and their real types are checked only where they are
// used. A wrong or missing object therefore shows up in Subscribe or Play, not here.
void AudioEventListener::Setup(ObjectRef info, ObjectRef mailbox) {
    _info = std::move(info);
    _mailbox = std::move(mailbox);
    _audioManager = AudioManager::get_instance();
}

void AudioEventListener::Awake() {
    // Has to come first: it leads to Setup, and Subscribe raises a null reference while the play
    // information or the mailbox is unset.
    DI::Injector::Inject<AudioEventListener>(ferrox::Ref<AudioEventListener>(this));
    Subscribe(true);
}

void AudioEventListener::OnDestroy() {
    // Goes through the same checks as subscribing, so it needs both objects still set and raises
    // if they are not.
    Subscribe(false);
}

// The handlers are made the same way on both paths, so removing finds the entries added.
void AudioEventListener::Subscribe(bool add) {
    ferrox::Ref<AudioEventListener> self(this);
    auto* rules = dynamic_cast<Rules::PlayRules*>(_info.Get());
    auto* mailbox = dynamic_cast<IMailbox*>(_mailbox.Get());
    // Both checks come before any handler is added, so a listener that fails them is left with no
    // subscriptions at all. Missing play information, or a mailbox that is null or of another
    // type, is a null reference; play information of another type is an argument error.
    if (!_info || !mailbox)
        ferrox::RaiseNullReference();
    // The events are the play rules' own; other play information has none to listen to.
    if (!rules)
        ferrox::RaiseArgument("AudioEventListener: the play information is not the play rules "
                              "and raises no game events");
    namespace Types = Rules::PlayRulesTypes;
    // Every lambda expression has a type of its own, even when the text is the same. Writing these
    // once, above the branch, gives adding and removing the same functions; copies inside the two
    // branches would be different ones.
    auto stateChanged = Rules::PlayRules::StateChangedHandler::Bind(
        self, [](AudioEventListener* l) { l->OnSomeStateChanged(); });
    auto boxOpened = Types::PackageItemsHandler::Bind(
        self, [](AudioEventListener* l, Rewards r) { l->OnMysteryBoxOpened(std::move(r)); });
    auto stepResult = System::Action<bool>::Bind(
        self, [](AudioEventListener* l, bool success) { l->OnPVPStepResult(success); });
    auto chatMail = Mail::PrivateChatMailHandler::Bind(
        self, [](AudioEventListener* l, ferrox::Ref<PrivateChatMail> m) {
            l->OnPrivateChatMailRecieved(std::move(m));
        });
    auto newMail =
        Mail::MailChangedHandler::Bind(self, [](AudioEventListener* l) { l->OnNewMail(); });
    auto wounded =
        Types::AgentHandler::Bind(self, [](AudioEventListener* l, ferrox::Ref<AgentState> a) {
            l->OnAgentWounded(std::move(a));
        });
    auto levelUp =
        System::Action<>::Bind(self, [](AudioEventListener* l) { l->OnPlayerLevelup(); });
    // The two lists mirror each other. An event added to one has to be added to the other, or the
    // rules or the mailbox would keep a handler to a destroyed listener.
    if (add) {
        rules->add_OnSomeStateChanged(stateChanged);
        rules->add_OnMysteryBoxOpened(boxOpened);
        rules->add_OnPVPStepResult(stepResult);
        mailbox->add_OnPrivateChatMailRecieved(chatMail);
        mailbox->add_OnNewMail(newMail);
        rules->add_OnAgentWounded(wounded);
        rules->add_OnPlayerLevelup(levelUp);
    } else {
        rules->remove_OnSomeStateChanged(stateChanged);
        rules->remove_OnMysteryBoxOpened(boxOpened);
        rules->remove_OnPVPStepResult(stepResult);
        mailbox->remove_OnPrivateChatMailRecieved(chatMail);
        mailbox->remove_OnNewMail(newMail);
        rules->remove_OnAgentWounded(wounded);
        rules->remove_OnPlayerLevelup(levelUp);
    }
}

void AudioEventListener::Play(const char* soundID) {
    // The cast gives null both for a manager that was never set and for an object of another type,
    // so either one raises here, at the first sound, and not during set-up.
    auto* manager = dynamic_cast<IAudioManager*>(_audioManager.Get());
    if (!manager)
        ferrox::RaiseNullReference();
    manager->PlaySound(ferrox::NewString(soundID));
}

void AudioEventListener::OnDialogAppearing(ObjectRef) {
    Play("PopUpSlide");
}

void AudioEventListener::OnSomeStateChanged() {
    // The cast is repeated because only the plain object is stored; Subscribe has already refused
    // other types by the time this event can arrive.
    auto* rules = dynamic_cast<Rules::PlayRules*>(_info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    CheckPvpEnergyRefill(rules->GetEffectiveCoreCurStat(CoreStat::EPvP),
                         rules->GetEffectiveCoreMaxStat(CoreStat::EPvP));
}

void AudioEventListener::CheckPvpEnergyRefill(std::int32_t current, std::int32_t maximum) {
    if (current == maximum && current < _oldPvpEnergy)
        Play("PvpEnergyRefill");
    _oldPvpEnergy = current;
}

// One sound is played for the whole box, however many rewards it holds, and one Epic or Legendary
// reward is enough for the epic one. With a null entry, an Epic and a third reward, the first is
// passed over, the second sets the flag and the third is not read. A null or empty list plays the
// normal sound.
void AudioEventListener::OnMysteryBoxOpened(Rewards rewards) {
    bool epic = false;
    const std::int32_t count = rewards ? rewards->get_Count() : 0;
    for (std::int32_t i = 0; i < count && !epic; ++i) {
        auto reward = rewards->get_Item(i);
        epic = reward && (reward->rarity == Rarity::Epic || reward->rarity == Rarity::Legendary);
    }
    Play(epic ? "MystBoxEpic" : "MystBoxNormal");
}

void AudioEventListener::OnPVPStepResult(bool success) {
    Play(success ? "PVPWin" : "PVPDefeat");
}

void AudioEventListener::OnPrivateChatMailRecieved(ferrox::Ref<PrivateChatMail>) {
    Play("ChatMessage");
}

void AudioEventListener::OnNewMail() {
    Play("ChatMessage");
}

void AudioEventListener::OnAgentWounded(ferrox::Ref<AgentState>) {
    Play("IncapAgent");
}

void AudioEventListener::OnPlayerLevelup() {
    Play("LevelUp");
}

void AudioEventListenerRegistration::Register(const ferrox::Ref<DI::Container>& container) {
    // The callback runs for a listener that asks to be injected, so this registration has to be
    // made before the first one awakes. The play information is resolved by its interface, but
    // Subscribe accepts it only if it is the play rules.
    container->RegisterInjection<AudioEventListener>(
        nullptr, [](ferrox::Ref<DI::Container> c, ferrox::Ref<AudioEventListener> listener) {
            ObjectRef info = c->Resolve<Rules::IPlayInfo>();
            ObjectRef mailbox = c->Resolve<IMailbox>();
            listener->Setup(std::move(info), std::move(mailbox));
        });
}

void RegisterAudioEventClasses(ferrox::Image& image) {
    // Makes the class known to the script image under the audio namespace, with the members
    // described above.
    ferrox::RegisterClass<AudioEventListener>(image, kAudioNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Audio
