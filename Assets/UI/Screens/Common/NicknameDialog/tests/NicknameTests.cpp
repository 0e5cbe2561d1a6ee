// The nickname dialog over the real rules with the sample's catalogue (nicknames of 3 to 12
// characters) and an order facade that keeps the callbacks it is given: the local checks and
// the trimming, the screen blocked until the answer or the silence, each answer of the backend,
// the tutorial's destroyed-screen callback, the view's widgets, and the registration's state.
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/Injector.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Operators/WarDigest/WarDigestServices.h"
#include "Game/Play/Commands/GameServerCommands.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "SampleReference.h"
#include "Services/Registry/GameClasses.h"
#include "Services/Registry/OfflineEmulation.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/Common/NicknameDialog/NicknameDialog.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <span>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::NicknameDialog::Testing {

using Response = Tarnwick::Game::Play::Commands::ChangeNicknameResponse;

// Gives the rules a time that moves only when a test sets it, so no result depends on the
// machine's clock.
class FixedClock final : public System::Object, public ClientKit::Common::ITimeProvider {
    FERROX_CLASS(FixedClock, System::Object)
public:
    FixedClock() = default;
    System::DateTime now;
    System::DateTime GetUtcTime() override { return now; }
    bool HasValidUtcTime() override { return true; }
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<ClientKit::Common::TimeRequestFinished>) override {
        // No request is started, and the callback passed in is never called.
        return nullptr;
    }
    void SetUtcTime(System::DateTime utcTime) override { now = utcTime; }
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};
FERROX_DESCRIBE(FixedClock) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimeProvider>());
}

// Keeps the nickname sent and its callbacks, for the test to answer or leave unanswered.
class KeptOrders final : public System::Object, public Tarnwick::Game::Play::NullPlayOrdersMembers {
    // The base supplies the rest of the orders interface, so only the nickname calls are written
    // out here.
    FERROX_CLASS(KeptOrders, System::Object)
public:
    KeptOrders() = default;
    void ChangeNickname(ferrox::StringRef nickname,
                        ferrox::Ref<Tarnwick::Game::Play::NicknameChanged> onResponse) override {
        // Goes through the longer call with no failure callback, so both ways of sending are
        // recorded in one place.
        ChangeNicknameOrFail(std::move(nickname), std::move(onResponse), nullptr);
    }
    void ChangeNicknameOrFail(ferrox::StringRef nickname,
                              ferrox::Ref<Tarnwick::Game::Play::NicknameChanged> onResponse,
                              ferrox::Ref<System::Action<>> onFailure) override {
        // Nothing is called back from here: the request stays out until the test invokes answer or
        // fail itself. The name is stored as UTF-8 so it can be compared with plain literals.
        sent.push_back(ferrox::ToUtf8(nickname.Get()));
        // A new request overwrites the callbacks of the one before, so only the latest can be
        // answered through these fields.
        answer = std::move(onResponse);
        fail = std::move(onFailure);
    }
    std::vector<std::string> sent;
    ferrox::Ref<Tarnwick::Game::Play::NicknameChanged> answer;
    ferrox::Ref<System::Action<>> fail;
};
FERROX_DESCRIBE(KeptOrders) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Play::IPlayOrders>());
}

// Counts the slot updates asked of it (the player's alliance-war slot).
class CountingBastion final : public System::Object,
                              public Tarnwick::Game::Operators::IBastionOrders {
    // Only UpdateSlot is counted; the other orders return null and leave no trace.
    FERROX_CLASS(CountingBastion, System::Object)
public:
    CountingBastion() = default;
    ferrox::Ref<System::Object>
    SyncWarState(ferrox::Ref<Tarnwick::Game::Operators::ValidationAnswer>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object>
    GetBastionSlots(ferrox::StringRef,
                    ferrox::Ref<Tarnwick::Game::Operators::ValidationAnswer>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object>
    UpdateSlot(ferrox::Ref<Tarnwick::Game::Operators::ValidationAnswer> answer) override {
        ++updates;
        // Stays true once an update has come with a callback, whatever later updates bring.
        hadAnswer = hadAnswer || static_cast<bool>(answer);
        return nullptr;
    }
    int updates = 0;
    bool hadAnswer = false;
};
FERROX_DESCRIBE(CountingBastion) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Operators::IBastionOrders>());
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::NicknameDialog::Testing

// The image is a static local, built on the first call and the same object on later ones. The
// game's classes are registered ahead of the three test classes, which describe themselves with
// the game's interfaces.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "UiNicknameTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            namespace T = Vorn::Tarnwick::UIIoC::Game::Common::NicknameDialog::Testing;
            ferrox::RegisterClass<T::FixedClock>(image, "NicknameTests");
            ferrox::RegisterClass<T::KeptOrders>(image, "NicknameTests");
            ferrox::RegisterClass<T::CountingBastion>(image, "NicknameTests");
        },
        nullptr};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::NicknameDialog::Testing {
namespace {

using ObjectRef = ferrox::Ref<System::Object>;
namespace Rules = Tarnwick::Game::Model::Rules;
using Code = Tarnwick::Game::Play::Commands::ChangeNicknameResponseCode;

class NicknameTest : public EngineApiTest {
protected:
    void SetUp() override {
        // The base's set-up comes first, since everything below creates runtime objects.
        EngineApiTest::SetUp();
        const std::string xml = sample_content::ReferenceXmlText();
        reference = ferrox::New<ClientKit::Reference::Reference>();
        // The parser takes bytes, so the string is viewed as such without a copy; xml has to
        // outlive the call.
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        clock = ferrox::New<FixedClock>();
        clock->now = System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
        auto game = reference->Get<Tarnwick::Game::Model::Reference::Game::GameRef>(
            ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
        // The limits are written into the reference record before the rules are given the game, so
        // the length cases below rest on 3 and 12 whatever the sample holds.
        game->minNicknameLength = 3;
        game->maxNicknameLength = 12;
        rules = Rules::PlayRules::New(nullptr, reference.Get(), clock.Get(), nullptr);
        rules->AssignGame(game, nullptr);
        rules->AssignDefaultPlayState();
        // Done after the default play state is assigned, so that state cannot replace the name.
        // "Agent_7" is the text the tests expect in a fresh dialog.
        rules->ChangeNickname(S("Agent_7"));
        orders = ferrox::New<KeptOrders>();
        bastion = ferrox::New<CountingBastion>();
        // The callbacks are lambdas without captures and cannot reach the fixture, so they find
        // the running test's log through this static pointer.
        s_log = &log;
    }
    void TearDown() override {
        // Cleared first: a callback that fires during the tear-down then finds null instead of the
        // log of a fixture that is going away.
        s_log = nullptr;
        orders = nullptr;
        bastion = nullptr;
        rules = nullptr;
        EngineApiTest::TearDown();
    }
    static void Note(const std::string& what) {
        if (s_log)
            s_log->push_back(what);
    }
    // No profanity filter is passed, so the local refusals in these tests come from the rules'
    // check alone. The log receives "block", "unblock" and "close" as the view model calls its
    // commands.
    ferrox::Ref<NicknameViewModel> Make(bool withBastion = true) {
        return NicknameViewModel::New(
            ObjectRef(rules), ObjectRef(orders),
            withBastion ? ObjectRef(bastion.Get()) : ObjectRef(), {},
            System::Action<>::Static([] { Note("close"); }),
            EnableScreenCommand::Static([](bool on) { Note(on ? "unblock" : "block"); }));
    }
    // The list is always created, so an answer without names carries an empty list and not a null
    // one.
    static ferrox::Ref<Response> Answer(Code code, std::vector<const char*> names = {}) {
        auto response = ferrox::New<Response>();
        response->result = code;
        response->suggestedNames = Tarnwick::Game::Play::Commands::TextList::New();
        for (const char* name : names)
            response->suggestedNames->Add(S(name));
        return response;
    }

    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<FixedClock> clock;
    ferrox::Ref<Rules::PlayRules> rules;
    ferrox::Ref<KeptOrders> orders;
    ferrox::Ref<CountingBastion> bastion;
    std::vector<std::string> log;
    static inline std::vector<std::string>* s_log = nullptr;
};

// Runs the local checks case by case on one view model, looking at the status, what was sent, the
// screen and the text left in the field.
TEST_F(NicknameTest, TheFieldStartsWithTheNicknameAndOnlyGoodNamesAreSentTrimmed) {
    auto vm = Make();
    EXPECT_EQ(Text(vm->nickname()->get_value()), "Agent_7");
    EXPECT_EQ(vm->nicknameStatus()->get_value(), NicknameStatus::Unknown);
    EXPECT_EQ(vm->maxLength()->get_value(), 12);
    EXPECT_TRUE(vm->canSubmit()->get_value());
    // The table covers a text that trims to nothing, refused first characters and contents, both
    // sides of each length limit, and trimming. "Ab" has 2 characters and "Abcdefghijklm" 13, so
    // each misses its limit by one.
    struct Case {
        const char* typed;
        NicknameStatus status;
        const char* sent; // "" when nothing is sent
    } const cases[] = {
        {"   ", NicknameStatus::Unknown, ""},
        {"7Agent", NicknameStatus::Invalid, ""},
        {"_agent", NicknameStatus::Invalid, ""},
        {"two words", NicknameStatus::Invalid, ""},
        {"hyphen-ated", NicknameStatus::Invalid, ""},
        {"Agént", NicknameStatus::Invalid, ""},
        {"Ab", NicknameStatus::Invalid, ""},            // one below the minimum
        {"Abcdefghijklm", NicknameStatus::Invalid, ""}, // one above the maximum
        {"Abc", NicknameStatus::Unknown, "Abc"},
        {"Abcdefghijkl", NicknameStatus::Unknown, "Abcdefghijkl"}, // exactly the maximum
        {"  Spy_99 ", NicknameStatus::Unknown, "Spy_99"},
        {"\u2003Spy_98\u2028", NicknameStatus::Unknown, "Spy_98"}, // an em space, a line separator
    };
    // A case may leave the status Invalid; setting the next text puts it back to Unknown, so the
    // cases do not affect one another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        orders->sent.clear();
        log.clear();
        // Writes the holder directly and not a text field, so no character limit cuts the
        // 13-character name and the rules' check gets to see it.
        vm->nickname()->set_value(S(c.typed));
        vm->Submit();
        EXPECT_EQ(vm->nicknameStatus()->get_value(), c.status);
        // After a name is sent the status is still Unknown, so submitting stays allowed; only a
        // refused name turns it off.
        EXPECT_EQ(vm->canSubmit()->get_value(), c.status != NicknameStatus::Invalid);
        EXPECT_EQ(orders->sent, std::string(c.sent).empty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{c.sent});
        // The screen is blocked exactly while a request is out; the field keeps the typing.
        EXPECT_EQ(log, std::string(c.sent).empty() ? std::vector<std::string>{}
                                                   : std::vector<std::string>{"block"});
        // Trimming works on a copy: "  Spy_99 " is sent as "Spy_99" while the holder keeps its
        // spaces.
        EXPECT_EQ(Text(vm->nickname()->get_value()), c.typed);
        // The request has to be answered before the next case. Otherwise the view model would
        // still count the screen as blocked, and the next name sent would log no "block". The
        // refusal arrives after the checks above, so it does not disturb them.
        if (orders->answer) {
            orders->answer->Invoke(Answer(Code::INVALID_NICKNAME));
            // Dropped so that a later case that sends nothing does not answer this request again.
            orders->answer = nullptr;
        }
    }
    vm->Destroy();
}

// Takes one view model through a taken name, an invalid one, an unknown code and finally an
// accepted name, so it also shows what is carried over from one answer to the next.
TEST_F(NicknameTest, TheBackendsAnswersCloseOrShowWhyWithTheSuggestions) {
    auto vm = Make();
    vm->nickname()->set_value(S("Taken"));
    vm->Submit();
    orders->answer->Invoke(Answer(Code::PLAYER_ALREADY_EXISTS, {"Taken1", "Taken_2"}));
    // The release is logged even though the name was refused, and there is no "close": the dialog
    // stays open.
    EXPECT_EQ(log, (std::vector<std::string>{"block", "unblock"}));
    EXPECT_EQ(vm->nicknameStatus()->get_value(), NicknameStatus::AlreadyInUse);
    EXPECT_EQ(Text(vm->suggestedNicknames()->get_value()), "Taken1\nTaken_2");
    EXPECT_FALSE(vm->canSubmit()->get_value());
    // Typing resets the status and keeps the suggestions.
    vm->nickname()->set_value(S("Taken3"));
    EXPECT_EQ(vm->nicknameStatus()->get_value(), NicknameStatus::Unknown);
    EXPECT_TRUE(vm->canSubmit()->get_value());
    EXPECT_EQ(Text(vm->suggestedNicknames()->get_value()), "Taken1\nTaken_2");

    vm->Submit();
    orders->answer->Invoke(Answer(Code::INVALID_NICKNAME, {"Other"}));
    EXPECT_EQ(vm->nicknameStatus()->get_value(), NicknameStatus::Invalid);
    // The new list replaces "Taken1" and "Taken_2" instead of being added to them.
    EXPECT_EQ(Text(vm->suggestedNicknames()->get_value()), "Other");

    // An unknown code is logged; the dialog stays open with its status, the screen released.
    log.clear();
    vm->nickname()->set_value(S("Fresh"));
    vm->Submit();
    // 7 matches none of the codes the view model handles, so the call falls out of its switch to
    // the error log.
    orders->answer->Invoke(Answer(static_cast<Code>(7)));
    EXPECT_EQ(log, (std::vector<std::string>{"block", "unblock"}));
    EXPECT_EQ(vm->nicknameStatus()->get_value(), NicknameStatus::Unknown);
    EXPECT_NE(Logged().find("Nickname: unknown answer code 7"), std::string::npos);

    // Only an accepted name refreshes the alliance-war slot, once, and the dialog closes.
    EXPECT_EQ(bastion->updates, 0);
    log.clear();
    // "Fresh" is still in the holder and the unknown code left the status at Unknown, so the same
    // name can be sent again without an edit.
    vm->Submit();
    orders->answer->Invoke(Answer(Code::OK));
    // The release comes ahead of the close, because the handler frees the screen before it looks
    // at the code.
    EXPECT_EQ(log, (std::vector<std::string>{"block", "unblock", "close"}));
    EXPECT_EQ(bastion->updates, 1);
    // The update is given a callback although that callback does nothing.
    EXPECT_TRUE(bastion->hadAnswer);
    vm->Destroy();
    // Without bastion orders an accepted name still closes.
    auto alone = Make(false);
    log.clear();
    alone->nickname()->set_value(S("Fresh"));
    alone->Submit();
    orders->answer->Invoke(Answer(Code::OK));
    EXPECT_EQ(log, (std::vector<std::string>{"block", "unblock", "close"}));
    // Still 1 from the accepted name above: the view model without bastion orders added nothing.
    EXPECT_EQ(bastion->updates, 1);
    alone->Destroy();
}

// Covers the request that ends without an answer, then an answer that turns up after all, and last
// a plain cancel.
TEST_F(NicknameTest, ASilentBackendReleasesTheScreenOnceAndCancelSendsNothing) {
    auto vm = Make();
    vm->nickname()->set_value(S("Quiet"));
    vm->Submit();
    // An assertion and not an expectation, because the next line calls through this reference.
    ASSERT_TRUE(orders->fail);
    orders->fail->Invoke();
    // The second call stands for a repeated failure report; the view model's flag is already
    // cleared, so no second "unblock" is logged.
    orders->fail->Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"block", "unblock"}));
    // A late answer does not release twice.
    orders->answer->Invoke(Answer(Code::PLAYER_ALREADY_EXISTS));
    // Only the screen is compared here. The late refusal is still handled and changes the status.
    EXPECT_EQ(log, (std::vector<std::string>{"block", "unblock"}));

    // Log and sent names are emptied, so what follows can only come from Cancel.
    log.clear();
    orders->sent.clear();
    vm->Cancel();
    EXPECT_EQ(log, (std::vector<std::string>{"close"}));
    EXPECT_TRUE(orders->sent.empty());
    vm->Destroy();
}

// Registers two exclusions for different screens and destroys a view model that was never shown or
// submitted, so the destruction alone has to set off the right one.
TEST_F(NicknameTest, DestroyingTheDialogTellsTheTutorialsDestroyedScreenExclusion) {
    namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
    using Tarnwick::Game::Model::Tutorial::Enums::UIScreen;
    // Static because the callbacks cannot capture. It is initialised only once per process, so it
    // is set to 0 again for a repeated run.
    static int told = 0;
    told = 0;
    // A call for the wrong screen adds 100 and the right one adds 1, so the total tells them
    // apart: 1 is right, 2 means told twice, 101 means both were told.
    rules->GetExclusions()->AddExclusion(Ex::UI_OnScreenDestroyed::Create(
        UIScreen::PvpMain, System::Action<UIScreen>::Static([](UIScreen) { told += 100; })));
    rules->GetExclusions()->AddExclusion(Ex::UI_OnScreenDestroyed::Create(
        UIScreen::ChangeNickname, System::Action<UIScreen>::Static([](UIScreen screen) {
            EXPECT_EQ(screen, UIScreen::ChangeNickname);
            ++told;
        })));
    // The temporary view model has no view attached and no request out.
    Make()->Destroy();
    EXPECT_EQ(told, 1);
}

// Builds the dialog's widgets by hand and drives it through the field and the buttons, so the
// bindings made in Wire are tested together with the view model.
TEST_F(NicknameTest, TheViewShowsTheStatusTheSuggestionsAndTheLimit) {
    auto root = OndraEngine::GameObject::New(S("NicknameDialog").Get());
    auto view = root->AddComponent<NicknameView>();
    // Makes an empty child object under the root, and each widget gets one of its own, so an
    // indicator can be switched off without hiding the others.
    auto child = [&](const char* name) {
        auto go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(root->get_transform().Get(), false);
        return go;
    };
    // The widgets are assigned before the view model is set, since wiring reads these fields.
    view->NicknameInput = child("Input")->AddComponent<UIInput>();
    view->InvalidNicknameIndicator = child("Invalid")->get_transform();
    view->AlreadyInUseIndicator = child("InUse")->get_transform();
    view->SuggestedNamesLabel =
        child("Suggestions")->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
    view->SubmitButton = child("Submit")->AddComponent<UIButton>();
    view->CancelButton = child("Cancel")->AddComponent<UIButton>();
    auto vm = Make();
    // Setting the view model wires the view. The checks below run with no edit in between, so the
    // starting values must have been shown by the wiring itself.
    view->set_viewModel(vm);
    EXPECT_EQ(Text(view->NicknameInput->get_value()), "Agent_7");
    EXPECT_EQ(view->NicknameInput->characterLimit, 12);
    EXPECT_FALSE(view->InvalidNicknameIndicator->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(view->AlreadyInUseIndicator->get_gameObject()->get_activeSelf());

    // Typing in the field reaches the view model at once; the field takes at most 12.
    view->NicknameInput->set_value(S("Taken_agent_longer"));
    // The 18 characters set are cut to the first 12, "Taken_agent_". No focus was raised, so the
    // replacement of the shown name is not armed and the text is taken as it is.
    EXPECT_EQ(Text(vm->nickname()->get_value()), "Taken_agent_");
    view->SubmitButton->OnClick();
    // Stops the test if nothing was sent, because the next line answers that request.
    ASSERT_EQ(orders->sent, (std::vector<std::string>{"Taken_agent_"}));
    orders->answer->Invoke(Answer(Code::PLAYER_ALREADY_EXISTS, {"Spy1", "Spy2"}));
    EXPECT_TRUE(view->AlreadyInUseIndicator->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(view->InvalidNicknameIndicator->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Text(view->SuggestedNamesLabel->get_nonLocalizedText()), "Spy1\nSpy2");

    view->NicknameInput->set_value(S("9lives"));
    // The edit alone puts the indicator out: the changed text resets the status to Unknown before
    // anything is submitted.
    EXPECT_FALSE(view->AlreadyInUseIndicator->get_gameObject()->get_activeSelf());
    view->SubmitButton->OnClick();
    // "9lives" starts with a digit and is refused locally, like "7Agent" in the table above, so no
    // answer is needed to light the indicator.
    EXPECT_TRUE(view->InvalidNicknameIndicator->get_gameObject()->get_activeSelf());
    log.clear();
    view->CancelButton->OnClick();
    EXPECT_EQ(log, (std::vector<std::string>{"close"}));
    // The view model is destroyed by its own call; the game objects are removed separately on the
    // next line.
    vm->Destroy();
    OndraEngine::Object::DestroyImmediate(root.Get());
}

// The field shows the current name; keys come one at a time, each added at the end (as the
// device's keyboard and the hosts hand them over). Once the field takes the focus still showing
// that name, the first key replaces it; later keys, and keys after a refocus, add.
TEST_F(NicknameTest, TheFirstKeyAfterTheFocusReplacesTheShownName) {
    // A script of one dialog: whether the field takes the focus, the keys pressed, and an optional
    // key after a second focus.
    struct Case {
        const char* name;
        bool focus;
        std::vector<std::string> keys;  // "\b" deletes the last character
        const char* typedThenRefocused; // keys typed after a second focus, or none
        const char* expected;
    };
    // Starting from "Agent_7", the key R gives "Agent_7R", which is cut to "R", and the rest
    // builds "Rook7". The deleting key gives "Agent_", which is emptied before Z. Without a focus
    // X is simply added. At the second focus "Ro" no longer equals the shown name, so k is added
    // too.
    const Case cases[] = {
        {"typed after the focus", true, {"R", "o", "o", "k", "7"}, nullptr, "Rook7"},
        {"a deleting first key", true, {"\b", "Z"}, nullptr, "Z"},
        {"no focus: keys add", false, {"X"}, nullptr, "Agent_7X"},
        {"a second focus adds", true, {"R", "o"}, "k", "Rok"},
    };
    // View and view model are made anew for each case, because the remembered name and the replace
    // flag live in the view.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = OndraEngine::GameObject::New(S("NicknameDialog").Get());
        auto view = root->AddComponent<NicknameView>();
        auto child = [&](const char* name) {
            auto go = OndraEngine::GameObject::New(S(name).Get());
            go->get_transform()->SetParent(root->get_transform().Get(), false);
            return go;
        };
        ferrox::Ref<UIInput> input = child("Input")->AddComponent<UIInput>();
        view->NicknameInput = input;
        view->InvalidNicknameIndicator = child("Invalid")->get_transform();
        view->AlreadyInUseIndicator = child("InUse")->get_transform();
        view->SuggestedNamesLabel =
            child("Suggestions")->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
        view->SubmitButton = child("Submit")->AddComponent<UIButton>();
        view->CancelButton = child("Cancel")->AddComponent<UIButton>();
        // Nothing is submitted in this test, so the rules still hold "Agent_7" and each case
        // starts from it.
        auto vm = Make();
        view->set_viewModel(vm);
        // Imitates a keyboard that hands over the whole new text: it reads the field, changes the
        // end and sets it back. Since it reads afresh on each key, the second key builds on the
        // replaced text.
        auto press = [&](const std::string& key) {
            std::string text = Text(input->get_value());
            // Removes one byte, which is one character for these plain names; the text is not
            // empty when the script deletes.
            if (key == "\b")
                text.pop_back();
            else
                text += key;
            input->set_value(S(text.c_str()));
        };
        // The field's focus event, as a tap on it raises it.
        auto focus = [&] {
            // Wiring is what subscribes to this event, so it must be set by now. A failed
            // assertion leaves only this lambda, not the test.
            ASSERT_TRUE(input->OnSelected);
            input->OnSelected->Invoke(input);
        };
        // The focus comes after the wiring, which has stored the name to compare with.
        if (c.focus)
            focus();
        for (const std::string& key : c.keys)
            press(key);
        if (c.typedThenRefocused) {
            focus();
            press(c.typedThenRefocused);
        }
        // Field and view model must agree. They do because the replacing handler was added ahead
        // of the input binding, so the binding passes on "R" and not "Agent_7R".
        EXPECT_EQ(Text(input->get_value()), c.expected);
        EXPECT_EQ(Text(vm->nickname()->get_value()), c.expected);
        vm->Destroy();
        OndraEngine::Object::DestroyImmediate(root.Get());
    }
}

// Resolves the dialog by name from the fully composed container, which checks the registration and
// not just the classes.
TEST_F(NicknameTest, TheComposedContainerHasTheDialogsStateAndTheTutorialsAction) {
    // Drops any container left by an earlier test, so that a new one is composed below.
    DI::Injector::ResetForTests();
    // Set before the container is asked for, so the choice is in force while it is composed.
    Registry::SetUseOfflineEmulation(true);
    ferrox::Ref<DI::Container> composed = DI::Injector::GetContainerInstance();
    ObjectRef state = composed->Resolve<UIIoC::Common::Fsm::IState>(S("NicknameUIState"));
    // The name must not be answered by a DelegateState; the dialog registers a state of its own.
    EXPECT_FALSE(
        ferrox::IsInstanceOf(state.Get(), ferrox::ClassOf<UIIoC::Common::Fsm::DelegateState>()));
    // Resolving twice must give two objects. The first is still referenced, so the second cannot
    // happen to get the same address.
    EXPECT_NE(state.Get(),
              ObjectRef(composed->Resolve<UIIoC::Common::Fsm::IState>(S("NicknameUIState"))).Get());
    // Only the presence of the action is checked; it is not called, so no dialog is opened.
    EXPECT_TRUE(composed->TryResolve<System::Action<>>(S("ShowChangeNickname")));
    composed->Dispose();
    // The shared instance has just been disposed of, so it is dropped and the next user gets a new
    // one.
    DI::Injector::ResetForTests();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::NicknameDialog::Testing
