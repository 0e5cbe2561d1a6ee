// The game-event sounds: which event plays what, the energy check, the rarity scan, the
// injection and the subscriptions made in Awake and removed in OnDestroy.
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "Foundation/DI/Injector.h"
#include "Game/Model/Enums/EnumRegistration.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Shell/Audio/AudioEventListener.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Audio/testing/RecordingAudioManager.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "Json/JSON/JSONCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Audio {

namespace Rules = Tarnwick::Game::Model::Rules;
namespace Mail = Tarnwick::Game::Operators;
using Tarnwick::Game::Model::Enums::Rarity;
using Tarnwick::Game::Model::Reference::Items::PackageItemRef;
namespace Items = Tarnwick::Game::Model::Reference::Items;
namespace Prizes = Tarnwick::Game::Model::Reference::Prizes;
using Testing::AudioCall;
using Testing::RecordingAudioManager;
using Seq = std::vector<std::string>;

// A mailbox whose two events the test raises.
class EventMailbox final : public System::Object, public Mail::NullMailboxMembers {
    FERROX_CLASS(EventMailbox, System::Object)
public:
    EventMailbox() = default;
    // Combine returns the joined handler, so the result must be stored back into the field. An
    // empty field means that nobody is subscribed, which the tests read directly.
    void add_OnPrivateChatMailRecieved(ferrox::Ref<Mail::PrivateChatMailHandler> h) override {
        chat = ferrox::corlib::Combine(chat, h);
    }
    void remove_OnPrivateChatMailRecieved(ferrox::Ref<Mail::PrivateChatMailHandler> h) override {
        // Removing the last handler leaves the field empty. The checks made after OnDestroy rely
        // on that to prove that the listener unsubscribed with the same handler it had added.
        chat = ferrox::corlib::Remove(chat, h);
    }
    void add_OnNewMail(ferrox::Ref<Mail::MailChangedHandler> h) override {
        mail = ferrox::corlib::Combine(mail, h);
    }
    void remove_OnNewMail(ferrox::Ref<Mail::MailChangedHandler> h) override {
        mail = ferrox::corlib::Remove(mail, h);
    }
    // Public so that a test can both raise the event with Invoke and see whether a handler is
    // attached.
    ferrox::Ref<Mail::PrivateChatMailHandler> chat;
    ferrox::Ref<Mail::MailChangedHandler> mail;
};
FERROX_DESCRIBE(EventMailbox) {
    // The container factories in the tests hand this object out as a plain System::Object under
    // the IMailbox registration, so the interface is declared to the runtime here as well as in
    // C++.
    builder.AddInterface(ferrox::ClassOf<Mail::IMailbox>());
}

// Play information that is not the play rules: it has no events to give.
class ForeignPlayInfo final : public System::Object, public Rules::IPlayInfo {
    FERROX_CLASS(ForeignPlayInfo, System::Object)
public:
    ForeignPlayInfo() = default;
    using LocationRef = ferrox::Ref<Tarnwick::Game::Model::Reference::World::LocationRef>;
    // The return values are neutral fillers that no test reads. Only the type of the object
    // matters, because the listener has to tell it apart from PlayRules.
    std::int32_t GetFacilityCount() override { return 0; }
    std::int32_t GetFacilityIncomePerHour() override { return 0; }
    LocationRef GetLocationById(ferrox::StringRef) override { return nullptr; }
    float GetLocationProgress(LocationRef) override { return 0; }
    bool IsLocationUnlocked(LocationRef) override { return false; }
    ferrox::Ref<Tarnwick::Game::Model::Reference::Factions::FactionRef>
    GetActiveFaction() override {
        return nullptr;
    }
    std::int32_t GetPlayerHC() override { return 0; }
};
FERROX_DESCRIBE(ForeignPlayInfo) {
    builder.AddInterface(ferrox::ClassOf<Rules::IPlayInfo>());
}

// Registers the runtime classes these tests create or pass through the listener. It stands outside
// the test-unit namespace, and IMailbox is registered ahead of EventMailbox, whose description
// names it.
void RegisterAudioTestClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<Mail::IMailbox>(image, "Vorn.Tarnwick.Game.Operators", "IMailbox");
    Testing::RegisterRecordingAudioManager(image);
    ferrox::RegisterClass<EventMailbox>(image, "Tests");
    JSON::RegisterJSONClasses(image);
    ClientKit::Reference::RegisterReferenceClasses(image);
    Tarnwick::Game::Model::RegisterModelEnums(image);
    ferrox::RegisterClass<PackageItemRef>(image, "Vorn.Tarnwick.Game.Model.Reference.Items");
    ferrox::RegisterClass<Items::ItemRef>(image, "Vorn.Tarnwick.Game.Model.Reference.Items");
    ferrox::RegisterClass<Items::StoreItemRef>(image, "Vorn.Tarnwick.Game.Model.Reference.Items");
    ferrox::RegisterClass<Prizes::PrizeRef>(image, "Vorn.Tarnwick.Game.Model.Reference.Prizes");
    ferrox::RegisterClass<Prizes::MysteryBoxRef>(image,
                                                 "Vorn.Tarnwick.Game.Model.Reference.Prizes");
    ferrox::RegisterClass<ForeignPlayInfo>(image, "Tests");
    ferrox::RegisterClass<Rules::PlayRules>(image, "Vorn.Tarnwick.Game.Model.Rules");
}

namespace TARNWICK_TEST_UNIT {

class AudioEventListenerTest : public EngineApiTest {
protected:
    // The base SetUp comes first, before any runtime object is created. The listener is only added
    // here: a test that wants the injected path fills the container and then calls Awake itself.
    void SetUp() override {
        EngineApiTest::SetUp();
        sounds = ferrox::New<RecordingAudioManager>();
        rules = ferrox::New<Rules::PlayRules>();
        mailbox = ferrox::New<EventMailbox>();
        go = OndraEngine::GameObject::New(ferrox::NewString("AudioEventListener").Get());
        listener = go->AddComponent<AudioEventListener>();
    }
    void TearDown() override {
        // One test destroys the object itself, so it is destroyed here only while it is still
        // alive.
        if (OndraEngine::IsAlive(go))
            OndraEngine::Object::DestroyImmediate(go.Get());
        // The container is reached through a static accessor, so registrations left in it could be
        // seen by the next test.
        DI::Injector::ResetForTests();
        EngineApiTest::TearDown();
    }
    // The one-shot sounds asked for, in order.
    Seq Sounds() const { return sounds->Only(AudioCall::Sound); }
    // Wires the listener by hand, without the container and without Awake. Setup stores the two
    // services but subscribes to nothing, so tests that use this call the handlers directly.
    void Attach() {
        listener->Setup(rules, mailbox);
        listener->_audioManager = sounds;
    }
    ferrox::Ref<RecordingAudioManager> sounds;
    ferrox::Ref<Rules::PlayRules> rules;
    ferrox::Ref<EventMailbox> mailbox;
    ferrox::Ref<OndraEngine::GameObject> go;
    ferrox::Ref<AudioEventListener> listener;
};

// Chat mail and new mail share one sound, hence the two ChatMessage entries in a row. The null
// arguments show that these handlers pick their sound without looking at what the event carries.
TEST_F(AudioEventListenerTest, EachEventPlaysItsSound) {
    Attach();
    listener->OnPVPStepResult(true);
    listener->OnPVPStepResult(false);
    listener->OnPrivateChatMailRecieved(nullptr);
    listener->OnNewMail();
    listener->OnAgentWounded(nullptr);
    listener->OnPlayerLevelup();
    listener->OnDialogAppearing(nullptr);
    EXPECT_EQ(Sounds(),
              (Seq{"sound PVPWin", "sound PVPDefeat", "sound ChatMessage", "sound ChatMessage",
                   "sound IncapAgent", "sound LevelUp", "sound PopUpSlide"}));
}

// The rows run on one listener, so their order matters: the previous value of a row is the current
// value of the row before it. Row three plays because the stored 25 is above the maximum of 20;
// the last row is silent because the stored value is then 10.
TEST_F(AudioEventListenerTest, TheRefillSoundNeedsTheMaximumBelowThePreviousValue) {
    Attach();
    struct Step {
        int current, maximum;
        bool plays;
    };
    const Step steps[] = {
        {20, 20, false}, // the first change only records (the stored value starts at -1)
        {25, 20, false}, // above the maximum
        {20, 20, true},  // back at the maximum, lower than before
        {20, 20, false}, // unchanged
        {10, 20, false}, // spent
        {20, 20, false}, // refilled from below: higher than before
    };
    for (const Step& s : steps) {
        // Cleared for each row, so that the comparison sees only the sounds of this step.
        sounds->calls.clear();
        listener->CheckPvpEnergyRefill(s.current, s.maximum);
        EXPECT_EQ(Sounds(), s.plays ? Seq{"sound PvpEnergyRefill"} : Seq{})
            << s.current << "/" << s.maximum;
        // The new value is recorded in silent steps too; otherwise the next row would be compared
        // with a stale one.
        EXPECT_EQ(listener->_oldPvpEnergy, s.current);
    }
}

TEST_F(AudioEventListenerTest, AnEpicOrLegendaryRewardMakesTheBoxEpic) {
    Attach();
    // Builds a reward list in the given order, setting nothing but the rarity of each item.
    auto box = [](std::initializer_list<Rarity> rarities) {
        Rewards rewards = Plexa::Collections::Generic::LinqList<ferrox::Ref<PackageItemRef>>::New();
        for (Rarity r : rarities) {
            auto item = ferrox::New<PackageItemRef>();
            item->rarity = r;
            rewards->Add(item);
        }
        return rewards;
    };
    // The Legendary item stands second, behind a Rare one, so the result cannot come from the
    // first reward alone.
    listener->OnMysteryBoxOpened(box({Rarity::Rare, Rarity::Legendary}));
    listener->OnMysteryBoxOpened(box({Rarity::Epic}));
    listener->OnMysteryBoxOpened(box({Rarity::Common, Rarity::Uncommon, Rarity::Rare}));
    // A box without rewards has nothing epic in it and gets the normal sound.
    listener->OnMysteryBoxOpened(box({}));
    EXPECT_EQ(Sounds(), (Seq{"sound MystBoxEpic", "sound MystBoxEpic", "sound MystBoxNormal",
                             "sound MystBoxNormal"}));
}

TEST_F(AudioEventListenerTest, AwakeInjectsAndSubscribesAndOnDestroyUnsubscribes) {
    // The factories below have no captures. They can still reach these objects because a lambda
    // may use static locals without capturing them.
    static ferrox::Ref<System::Object> s_info, s_mailbox;
    s_info = rules;
    s_mailbox = mailbox;
    auto container = DI::Injector::GetContainerInstance();
    container->Register<Rules::IPlayInfo>(
        [](ferrox::Ref<DI::Container>) -> ferrox::Ref<System::Object> { return s_info; });
    container->Register<Mail::IMailbox>(
        [](ferrox::Ref<DI::Container>) -> ferrox::Ref<System::Object> { return s_mailbox; });
    // The listener's own registration has to be in the container before Awake runs, since Awake
    // gets its services through it and fails without it.
    AudioEventListenerRegistration::Register(container);
    listener->Awake();
    EXPECT_EQ(listener->_info.Get(), rules.Get());
    EXPECT_EQ(listener->_mailbox.Get(), mailbox.Get());
    EXPECT_EQ(listener->_audioManager.Get(), nullptr); // no live audio manager in this test
    // Set after Awake, because the injection has just left this field null and the handlers need a
    // manager to play through.
    listener->_audioManager = sounds;
    // An ASSERT rather than an EXPECT: the next two lines call through these handlers and must not
    // run if either is empty.
    ASSERT_TRUE(mailbox->chat && mailbox->mail);
    mailbox->chat->Invoke(nullptr);
    mailbox->mail->Invoke();
    EXPECT_EQ(Sounds(), (Seq{"sound ChatMessage", "sound ChatMessage"}));
    listener->OnDestroy();
    EXPECT_FALSE(mailbox->chat);
    EXPECT_FALSE(mailbox->mail);
    // Static locals outlive the test, so they are emptied to let go of the rules and the mailbox.
    s_info = nullptr;
    s_mailbox = nullptr;
}

// The rules' own raise reaches the listener after Awake and no more after OnDestroy: a box of
// a base weight of 1 draws nothing, so it opens without a state.
TEST_F(AudioEventListenerTest, TheRulesEventsPlayWhileSubscribedAndNotAfterDestroy) {
    static ferrox::Ref<System::Object> s_info, s_mailbox;
    s_info = rules;
    s_mailbox = mailbox;
    auto container = DI::Injector::GetContainerInstance();
    container->Register<Rules::IPlayInfo>(
        [](ferrox::Ref<DI::Container>) -> ferrox::Ref<System::Object> { return s_info; });
    container->Register<Mail::IMailbox>(
        [](ferrox::Ref<DI::Container>) -> ferrox::Ref<System::Object> { return s_mailbox; });
    AudioEventListenerRegistration::Register(container);
    auto box = ferrox::New<Prizes::MysteryBoxRef>();
    box->baseWeight = 1.0f;
    box->keysCount = 1;
    box->keysCount3 = 3;
    box->keysCount10 = 10;

    // Raised while the listener exists but has not subscribed, which shows that adding the
    // component alone connects nothing.
    rules->OpenMysteryBox(box, 1);
    EXPECT_EQ(Sounds(), Seq{}) << "not listening before Awake";
    listener->Awake();
    listener->_audioManager = sounds;
    rules->OpenMysteryBox(box, 1);
    // Each opening raises the event once, so two openings give two sounds. The box yields no
    // rewards, so both are the normal one, as for the empty list in the rarity test.
    rules->OpenMysteryBox(box, 2);
    EXPECT_EQ(Sounds(), (Seq{"sound MystBoxNormal", "sound MystBoxNormal"}));
    OndraEngine::Object::DestroyImmediate(go.Get()); // the engine's OnDestroy
    // Drops the two sounds recorded above, so that the empty sequence expected below speaks only
    // for the time after the destroy.
    sounds->calls.clear();
    rules->OpenMysteryBox(box, 1);
    // The handler should be gone by now, so it is invoked only if it is still there. A leftover
    // would then show up as a sound as well as in the check on the field.
    mailbox->chat ? mailbox->chat->Invoke(nullptr) : void();
    EXPECT_EQ(Sounds(), Seq{});
    EXPECT_FALSE(mailbox->chat);
    EXPECT_FALSE(mailbox->mail);
    s_info = nullptr;
    s_mailbox = nullptr;
}

TEST_F(AudioEventListenerTest, PlayInformationWithoutTheRulesEventsIsRefused) {
    // Setup accepts any IPlayInfo. The mismatch comes out only when the listener needs the events
    // of the rules, here while it unsubscribes in OnDestroy.
    listener->Setup(ferrox::New<ForeignPlayInfo>(), mailbox);
    try {
        listener->OnDestroy();
        FAIL() << "no failure";
    } catch (const ferrox::ScriptException& e) {
        // The message is checked so that some other failure, such as a null service, cannot pass
        // for the refusal.
        EXPECT_NE(ferrox::ExceptionMessage(e.Get()).find("not the play rules"), std::string::npos);
    }
    EXPECT_FALSE(mailbox->chat) << "nothing subscribed";
    // Each service is left out in turn: OnDestroy needs both the mailbox and the play information,
    // and fails if either is null.
    listener->Setup(rules, nullptr);
    EXPECT_ANY_THROW(listener->OnDestroy());
    listener->Setup(nullptr, mailbox);
    EXPECT_ANY_THROW(listener->OnDestroy());
    listener->_info = nullptr;
}

TEST_F(AudioEventListenerTest, WithoutAnInjectionAwakeFailsAndWithoutAManagerSoundsFail) {
    // Nothing has been registered in the container here, so the listener cannot be injected.
    EXPECT_ANY_THROW(listener->Awake());
    listener->Setup(rules, mailbox);
    // Setup does not provide an audio manager, so the handler runs with a null one and raises
    // instead of staying silent.
    EXPECT_ANY_THROW(listener->OnPlayerLevelup());
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Game::Audio
