// Founding and renaming an alliance over the real play rules and alliance rules of the sample
// reference (names of 4 to 20 characters, costs set per test): the name checks (blanks, first
// character, case-only change, bounds, profanity), the price in gold, the typed backslash-n
// refused, line breaks sent escaped, the banners' ring, the answers, and every block released.
#include "AllianceTestWorld.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Rules/State/PlayState.h"
#include "Localization/Strings.h"
#include "Services/Events/GameEvents.h"
#include "UI/Screens/AllianceNew/AllianceEditors.h"
#include "UI/Widgets/UIControls.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Testing {

// Keeps the creation order and its answer.
class KeptPlayOrders final : public System::Object,
                             public Tarnwick::Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(KeptPlayOrders, System::Object)
public:
    KeptPlayOrders() = default;
    // When set, AllianceCreate throws instead of keeping the order.
    bool offline = false;
    // One row for each order, in the order of the parameters: id, banner, status, policy,
    // description. Index 4 is therefore the description.
    std::vector<std::vector<std::string>> created;
    // Nothing is answered by itself: a test invokes this when it wants the reply to arrive. There
    // is one slot, so a later order replaces the callback of the earlier one.
    ferrox::Ref<Tarnwick::Game::Play::AllianceOrderValidated> answer;
    void
    AllianceCreate(ferrox::StringRef id, ferrox::StringRef banner, RecruitmentStatus status,
                   RecruitmentPolicy policy, ferrox::StringRef description,
                   ferrox::Ref<Tarnwick::Game::Play::AllianceOrderValidated> onResult) override {
        // Thrown before anything is stored, so a refused order leaves no row in created and the
        // callbacks of the previous order stay in place.
        if (offline)
            ferrox::corlib::ThrowInvalidOperation(
                "You should not execute Alliance orders in offline simulation mode");
        // The enums are kept as their numbers, so all five values can be compared as one list of
        // strings.
        created.push_back({Text(id), Text(banner), std::to_string(static_cast<int>(status)),
                           std::to_string(static_cast<int>(policy)), Text(description)});
        answer = std::move(onResult);
    }
    // Filled by AllianceCreateOrFail alone; a plain AllianceCreate leaves it as it was.
    ferrox::Ref<System::Action<>> failure;
    void AllianceCreateOrFail(ferrox::StringRef id, ferrox::StringRef banner,
                              RecruitmentStatus status, RecruitmentPolicy policy,
                              ferrox::StringRef description,
                              ferrox::Ref<Tarnwick::Game::Play::AllianceOrderValidated> onResult,
                              ferrox::Ref<System::Action<>> onFailure) override {
        // Offline, the exception passes through here as well, and the failure callback below is
        // then not stored.
        AllianceCreate(std::move(id), std::move(banner), status, policy, std::move(description),
                       std::move(onResult));
        failure = std::move(onFailure);
    }
};
// Tells the runtime's description of the class that it implements IPlayOrders, in addition to the
// C++ base.
FERROX_DESCRIBE(KeptPlayOrders) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Play::IPlayOrders>());
}
// Stands outside the unnamed namespace below, so that code in another source file can call it.
void RegisterAllianceEditorTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<KeptPlayOrders>(image, "AllianceNewTests");
}

namespace TARNWICK_TEST_UNIT {
namespace {

using ObjectRef = ferrox::Ref<System::Object>;
using Localization::Strings;
using Resource = Tarnwick::Game::Model::Enums::Resource;

// The expected texts are looked up by the same key as the shown ones, so the checks don't depend
// on the wording or language of the strings.
std::string Key(const char* key) {
    return Text(Strings::GetString(key));
}

// Derives validationPassed from the result, so a test can't build an answer in which the two
// disagree.
ferrox::Ref<ValidatedResponse> Response(ValidationResult result) {
    auto response = ferrox::New<ValidatedResponse>();
    response->validationResult = result;
    response->validationPassed = result == ValidationResult::Passed;
    return response;
}

class AllianceEditorTest : public AllianceWorld {
protected:
    void SetUp() override {
        // The base comes first: the lines below already use the rules it provides.
        AllianceWorld::SetUp();
        orders = ferrox::New<KeptPlayOrders>();
        // shortfalls and created are static and would otherwise carry over from the previous test.
        shortfalls.clear();
        created = 0;
        auto game = rules->GetGameRef();
        game->alliance_name_min_length = 4;
        game->alliance_name_max_length = 20;
        game->alliance_creation_cost = 100;
        game->alliance_name_edit_cost = 50;
        // Covers both costs, so a test meets the gold check only if it lowers the amount itself.
        SetGold(1000);
    }
    void TearDown() override {
        // TearDown also runs when SetUp has ended early, and orders may then still be null. The
        // kept callbacks are dropped before the base takes its world down, because they can hold
        // on to a view model.
        if (orders) {
            orders->answer = nullptr;
            orders->failure = nullptr;
        }
        orders = nullptr;
        AllianceWorld::TearDown();
    }
    void SetGold(std::int32_t gold) {
        // Replaces the balance, it doesn't add to it: SetGold(99) after SetGold(1000) leaves 99.
        rules->GetPlayState()->resources->set_Item(Resource::HC, gold);
    }
    // Records each message through s_world, since the lambda captures nothing. The action it
    // returns does nothing when invoked.
    static ferrox::Ref<Common::MessageDialogCommand> Dialog() {
        return Common::MessageDialogCommand::Static(
            [](ferrox::StringRef caption, ferrox::StringRef message,
               ferrox::Ref<System::Action<>> onClose) -> ferrox::Ref<System::Action<>> {
                s_world->messages.push_back({Text(caption), Text(message), onClose, nullptr});
                return System::Action<>::Static([] {});
            });
    }
    static ferrox::Ref<Common::EnableScreenCommand> Blocker() {
        // blocks is a balance: switching the screen off adds 1, switching it on takes 1 away. A
        // block released twice goes 1, 0, -1, so a check for 0 finds a surplus release as well as
        // a missing one.
        return Common::EnableScreenCommand::Static([](bool on) { s_world->blocks += on ? -1 : 1; });
    }
    static ferrox::Ref<Common::SpendGoldDialogCommandShort> Short() {
        return Common::SpendGoldDialogCommandShort::Static(
            [](std::int32_t missing) { shortfalls.push_back(missing); });
    }
    ferrox::Ref<CreateAllianceViewModel> MakeCreate() {
        CreateAllianceServices s;
        s.reference = reference;
        s.info = rules;
        s.playOrders = orders;
        s.digest = playerDigest;
        s.landingPage = System::Action<>::Static([] { s_world->navigations.push_back("landing"); });
        s.messageDialog = Dialog();
        s.notEnoughHC = Short();
        s.enableScreen = Blocker();
        s.gameEvents = Services::Analytics::GameEvents::New();
        s.gameEvents->OnAllianceCreated = System::Action<>::Static([] { ++created; });
        return CreateAllianceViewModel::New(s);
    }
    // playerDigest is passed both as the source of the alliance and as the receiver of the order,
    // which is why the rename tests look for what was sent in playerDigest->sent.
    ferrox::Ref<EditAllianceNameViewModel> MakeRename() {
        EditAllianceNameServices s;
        s.info = rules;
        s.digest = playerDigest;
        s.orders = playerDigest;
        s.enableScreen = Blocker();
        s.messageDialog = Dialog();
        s.notEnoughHC = Short();
        s.onExit = System::Action<>::Static([] { s_world->navigations.push_back("back"); });
        return EditAllianceNameViewModel::New(s);
    }
    ferrox::Ref<KeptPlayOrders> orders;
    // Static because the lambdas given to Static capture nothing and so have no fixture object to
    // reach.
    static inline std::vector<std::int32_t> shortfalls;
    static inline int created = 0;
};

TEST_F(AllianceEditorTest, OnlyValidNamesCanFoundAnAlliance) {
    // Builds and destroys a model once under Raised, so that an exception from either step is
    // reported as text before the cases begin.
    ASSERT_EQ(Raised([&] { MakeCreate()->Destroy(); }), "");
    // The length counts after trimming: "Owl" has 3 characters and fails, "  Owls  " has 4 and
    // passes. A blank inside, a hyphen, an accented letter, or a digit or underscore in front is
    // refused, while both digit and underscore are fine further on. The last two rows have 20 and
    // 21 letters, on either side of the maximum.
    struct Case {
        const char* name;
        bool valid;
    } const cases[] = {
        {"", false},
        {"    ", false},
        {"Night Owls", false},
        {"7Owls", false},
        {"_Owls", false},
        {"Owl", false},
        {"Owls", true},
        {"  Owls  ", true},
        {"O_2x", true},
        {"Owls-Nest", false},
        {"Ówls", false},
        {"Abcdefghijklmnopqrst", true},
        {"Abcdefghijklmnopqrstu", false},
    };
    auto vm = MakeCreate();
    EXPECT_EQ(vm->maxNameLength()->get_value(), 20);
    // One model goes through all the rows, so validity has to be worked out anew at each
    // set_value, from valid to invalid as well as back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vm->allianceDisplayName()->set_value(S(c.name));
        EXPECT_EQ(vm->nameIsValid()->get_value(), c.valid);
    }
    vm->Destroy();
}

TEST_F(AllianceEditorTest, FoundingSendsTheTrimmedNameTheBannerAndTheEscapedDescription) {
    auto vm = MakeCreate();
    vm->allianceDisplayName()->set_value(S("  Night_Owls "));
    vm->allianceDescription()->set_value(S("We fly\nat night"));
    ASSERT_TRUE(vm->nameIsValid()->get_value());
    // Taken from the model and not written out, so the order is compared with the banner actually
    // shown; this world has none.
    const std::string banner = Text(vm->allianceBanner()->get_value());
    vm->CreateAlliance();
    ASSERT_EQ(orders->created.size(), 1u);
    // The expected text holds a backslash and the letter n where the typed one had a single line
    // break, so 15 characters become 16. The two zeros are the status and the policy, which this
    // test leaves untouched.
    EXPECT_EQ(orders->created[0],
              (std::vector<std::string>{"Night_Owls", banner, "0", "0", "We fly\\nat night"}));
    // The screen stays blocked between sending and the answer, which arrives when the test invokes
    // it on the next line.
    EXPECT_EQ(blocks, 1);
    orders->answer->Invoke(Response(ValidationResult::Passed));
    EXPECT_EQ(blocks, 0);
    EXPECT_EQ(navigations, std::vector<std::string>{"landing"});
    EXPECT_EQ(created, 1);
    vm->Destroy();

    // A description never typed travels as the empty text.
    vm = MakeCreate();
    vm->allianceDisplayName()->set_value(S("Owls"));
    vm->CreateAlliance();
    ASSERT_EQ(orders->created.size(), 2u);
    EXPECT_EQ(orders->created[1][4], "");
    // This second order is still unanswered, so it is Destroy that has to release the block.
    vm->Destroy();
    EXPECT_EQ(blocks, 0);
}

// The founding screen's two inputs: the keyboard opens on the name, Tab moves between the two,
// Return in the name goes on to the description; once the view is unwired Return stays put.
TEST_F(AllianceEditorTest, TheFoundingInputsPassTheFocusOnTabAndOnReturn) {
    auto root = OndraEngine::GameObject::New(S("Founding").Get());
    auto view = root->AddComponent<CreateAllianceView>();
    auto name = OndraEngine::GameObject::New(S("allianceNameInput").Get());
    auto description = OndraEngine::GameObject::New(S("allianceDescriptionInput").Get());
    // Both inputs hang under the root, so destroying the root at the end takes them along.
    name->get_transform()->SetParent(root->get_transform().Get());
    description->get_transform()->SetParent(root->get_transform().Get());
    view->allianceNameInput = name->AddComponent<UIInput>();
    view->allianceDescriptionInput = description->AddComponent<UIInput>();
    auto vm = MakeCreate();
    // Setting the model wires the view, so both input fields must have been assigned before this
    // line.
    view->set_viewModel(ferrox::Ref<ICreateAllianceViewModel>(vm));
    EXPECT_TRUE(view->allianceNameInput->get_isSelected());
    // selectOnTab refers to the other input's game object, not to its UIInput component. Each
    // points to the other, which makes Tab go back and forth.
    EXPECT_EQ(view->allianceNameInput->selectOnTab.Get(), description.Get());
    EXPECT_EQ(view->allianceDescriptionInput->selectOnTab.Get(), name.Get());
    view->allianceNameInput->OnKey(OndraEngine::KeyCode::Tab);
    EXPECT_TRUE(view->allianceDescriptionInput->get_isSelected());
    view->allianceDescriptionInput->OnKey(OndraEngine::KeyCode::Tab);
    EXPECT_TRUE(view->allianceNameInput->get_isSelected());
    view->allianceNameInput->OnKey(OndraEngine::KeyCode::Return);
    EXPECT_TRUE(view->allianceDescriptionInput->get_isSelected());
    // Return in the description (the name not selected) changes nothing.
    view->allianceDescriptionInput->Submit();
    EXPECT_TRUE(view->allianceDescriptionInput->get_isSelected());
    view->set_viewModel(nullptr);
    // The focus was left on the description, so the name is selected by hand to try Return from
    // there without the wiring.
    view->allianceNameInput->set_isSelected(true);
    view->allianceNameInput->Submit();
    EXPECT_TRUE(view->allianceNameInput->get_isSelected());
    // Gives up the focus before the input's object is destroyed.
    view->allianceNameInput->set_isSelected(false);
    vm->Destroy();
    OndraEngine::Object::DestroyImmediate(root.Get());
}

TEST_F(AllianceEditorTest, ATypedBackslashNIsRefusedAndNothingIsSent) {
    auto vm = MakeCreate();
    vm->allianceDisplayName()->set_value(S("Owls"));
    // In the source this is an escaped backslash, so the text contains a backslash followed by n.
    // Line breaks are sent as those same two characters, and a typed pair could not be told from a
    // break afterwards.
    vm->allianceDescription()->set_value(S("see C:\\new"));
    // The name itself is fine here: nameIsValid also takes in the description.
    EXPECT_FALSE(vm->nameIsValid()->get_value());
    // Called although the model reports invalid input, to show that the method checks for itself
    // and doesn't rely on a disabled button.
    vm->CreateAlliance();
    EXPECT_TRUE(orders->created.empty());
    EXPECT_EQ(blocks, 0);
    vm->allianceDescription()->set_value(S("see C:/new"));
    EXPECT_TRUE(vm->nameIsValid()->get_value());
    vm->Destroy();
}

TEST_F(AllianceEditorTest, FoundingCostsGoldAndTheShortfallShowsTheNotification) {
    auto vm = MakeCreate();
    vm->allianceDisplayName()->set_value(S("Owls"));
    // One below the cost of 100, so the reported shortfall is 100 - 99 = 1. The name is valid,
    // which leaves the gold as the one obstacle.
    SetGold(99);
    vm->CreateAlliance();
    EXPECT_TRUE(orders->created.empty());
    EXPECT_EQ(shortfalls, std::vector<std::int32_t>{1});
    EXPECT_EQ(blocks, 0);
    // Exactly the cost is enough. The count of 1 that follows also shows that the earlier attempt
    // wasn't sent late.
    SetGold(100);
    vm->CreateAlliance();
    EXPECT_EQ(orders->created.size(), 1u);
    EXPECT_EQ(vm->allianceCreationCost()->get_value(), 100);
    vm->Destroy();
}

TEST_F(AllianceEditorTest, RefusalsShowTheirReasonAndKeepTheEntries) {
    // The caption depends on the reason: an invalid id is shown as an error, a name already taken
    // as a failed order.
    struct Case {
        ValidationResult result;
        const char* caption;
    } const cases[] = {{ValidationResult::AllianceIdInvalid, "IDS_ERROR"},
                       {ValidationResult::AllianceWithThisNameAlreadyExist, "IDS_ORDER_FAILED"}};
    for (const Case& c : cases) {
        // The messages pile up within a test, so each round starts from an empty list to be able
        // to expect exactly one.
        messages.clear();
        auto vm = MakeCreate();
        vm->allianceDisplayName()->set_value(S("Owls"));
        vm->CreateAlliance();
        orders->answer->Invoke(Response(c.result));
        EXPECT_EQ(blocks, 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].caption, Key(c.caption));
        EXPECT_TRUE(navigations.empty());
        EXPECT_EQ(Text(vm->allianceDisplayName()->get_value()), "Owls");
        vm->Destroy();
    }
    // Offline: the facade refuses before sending; the screen is released at once.
    orders->offline = true;
    messages.clear();
    auto vm = MakeCreate();
    vm->allianceDisplayName()->set_value(S("Owls"));
    // The order call throws here. There is no Raised around it, so the model has to catch the
    // exception itself or the test fails.
    vm->CreateAlliance();
    EXPECT_EQ(blocks, 0);
    // IsBlocked is the model's own account, while blocks counts the calls that reached the screen
    // command. Both must agree.
    EXPECT_EQ(vm->IsBlocked(), false);
    // ... and says that founding needs the network.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, Key("IDS_ORDER_FAILED"));
    EXPECT_EQ(messages[0].message, Key("IDS_NETWORK_NEEDED"));
    vm->Destroy();
    // An order still out when the screen goes.
    orders->offline = false;
    vm = MakeCreate();
    vm->allianceDisplayName()->set_value(S("Owls"));
    vm->CreateAlliance();
    EXPECT_EQ(blocks, 1);
    vm->Destroy();
    EXPECT_EQ(blocks, 0);
    // A command that ends unanswered releases the screen and tells why; a late second word
    // changes nothing.
    messages.clear();
    vm = MakeCreate();
    vm->allianceDisplayName()->set_value(S("Owls"));
    vm->CreateAlliance();
    // An assertion and not an expectation, because the next line invokes the callback.
    ASSERT_TRUE(orders->failure);
    orders->failure->Invoke();
    EXPECT_EQ(blocks, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, Key("IDS_ORDER_FAILED"));
    // A second release would bring blocks to -1, and a second report would make two messages.
    orders->failure->Invoke();
    EXPECT_EQ(blocks, 0);
    EXPECT_EQ(messages.size(), 1u);
    vm->Destroy();
    EXPECT_EQ(blocks, 0);
}

TEST_F(AllianceEditorTest, WithoutBannersInTheConfigurationNoneIsShownOrSent) {
    // The test world's configuration carries no alliance banners.
    auto vm = MakeCreate();
    EXPECT_EQ(vm->allianceBanner()->get_value(), nullptr);
    // With no banners the ring has length zero, so a step must neither index into it nor take a
    // remainder by its length.
    vm->NextBanner();
    vm->PrevBanner();
    EXPECT_EQ(vm->allianceBanner()->get_value(), nullptr);
    vm->Destroy();
}

// --- renaming

TEST_F(AllianceEditorTest, RenamingNeedsAnAllianceAndItsSummary) {
    // The player hasn't joined an alliance yet, so New throws and there is no model to destroy.
    EXPECT_NE(
        Raised([&] { MakeRename(); }).find("[EditAllianceNameViewModel] There is no alliance"),
        std::string::npos);
    // With an alliance in place the first check passes, and the missing summary becomes the
    // reason.
    JoinPlayer(Terms::AllyRank::Leader);
    playerDigest->validSummary = false;
    EXPECT_NE(
        Raised([&] { MakeRename(); }).find("[EditAllianceNameViewModel] There is no valid summary"),
        std::string::npos);
}

TEST_F(AllianceEditorTest, OnlyARealValidChangeCanBeApplied) {
    JoinPlayer(Terms::AllyRank::Leader);
    auto vm = MakeRename();
    // The field starts with the present name of the alliance the player joined, so there is
    // nothing to apply or reset.
    EXPECT_EQ(Text(vm->editableName()->get_value()), "Home_Team");
    EXPECT_FALSE(vm->canApply()->get_value());
    EXPECT_FALSE(vm->canReset()->get_value());
    // Both flags compare the trimmed text with the present name. A reset is possible as soon as
    // they differ, even if the new text is invalid; applying needs a valid name too. So "Hom",
    // with 3 characters, gives false and true. The escapes in the second row are an em space, a
    // thin space and a no-break space.
    struct Case {
        const char* name;
        bool apply, reset;
    } const cases[] = {
        {"  Home_Team ", false, false},                // the same after trimming
        {"\u2003Home_Team\u2009\u00a0", false, false}, // any white space trims
        {"home_team", true, true},                     // a change of case is a change
        {"Home Team", false, true},
        {"1Home", false, true},
        {"_Home", false, true},
        {"Hom", false, true},
        {"Abcdefghijklmnopqrstu", false, true},
        {"Night_Owls", true, true},
        {"", false, true},
        {"   ", false, true}, // blanks only trim to nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vm->editableName()->set_value(S(c.name));
        EXPECT_EQ(vm->canApply()->get_value(), c.apply);
        EXPECT_EQ(vm->canReset()->get_value(), c.reset);
    }
    vm->editableName()->set_value(S("   "));
    EXPECT_FALSE(vm->isNameValid()->get_value());
    // Brings the name back even from a text that trims to nothing.
    vm->ResetName();
    EXPECT_EQ(Text(vm->editableName()->get_value()), "Home_Team");
    vm->Destroy();
}

TEST_F(AllianceEditorTest, RenamingCostsGoldLeavesOnSuccessAndStaysOnRefusal) {
    JoinPlayer(Terms::AllyRank::Leader);
    auto vm = MakeRename();
    vm->editableName()->set_value(S(" Night_Owls "));
    // The cost is 50, so 49 leaves 1 missing and nothing is sent.
    SetGold(49);
    vm->ApplyChanges();
    EXPECT_EQ(shortfalls, std::vector<std::int32_t>{1});
    EXPECT_TRUE(playerDigest->sent.empty());
    SetGold(50);
    vm->ApplyChanges();
    ASSERT_EQ(playerDigest->sent.size(), 1u);
    EXPECT_EQ(playerDigest->sent[0].name, "rename");
    // The blanks typed around the name are gone in the order, although the field itself keeps
    // them, as the check after the refusal shows.
    EXPECT_EQ(playerDigest->sent[0].args, std::vector<std::string>{"Night_Owls"});
    EXPECT_EQ(blocks, 1);
    playerDigest->Reply(ValidationResult::AllianceWithThisNameAlreadyExist);
    EXPECT_EQ(blocks, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, Key("IDS_ORDER_FAILED"));
    EXPECT_TRUE(navigations.empty());
    EXPECT_EQ(Text(vm->editableName()->get_value()), " Night_Owls ");
    // Can be sent again at once: the refusal left the name in place, and nothing in this test has
    // taken the 50 gold.
    vm->ApplyChanges();
    playerDigest->Reply(ValidationResult::Passed);
    EXPECT_EQ(navigations, std::vector<std::string>{"back"});
    // Offline and destruction both end the block.
    playerDigest->offline = true;
    // Leaving was merely recorded as "back", so the same model is still alive and can be used for
    // the remaining two cases.
    vm->ApplyChanges();
    EXPECT_EQ(blocks, 0);
    playerDigest->offline = false;
    vm->ApplyChanges();
    EXPECT_EQ(blocks, 1);
    // The last order has no reply, so destroying the model must release the block.
    vm->Destroy();
    EXPECT_EQ(blocks, 0);
}

// The rename's command ends unanswered: the block goes, the refusal shows, the screen stays with
// the typed name; a second end changes nothing.
TEST_F(AllianceEditorTest, ARenameEndingUnansweredReleasesTheScreenOnce) {
    JoinPlayer(Terms::AllyRank::Leader);
    auto vm = MakeRename();
    vm->editableName()->set_value(S("Night_Owls"));
    SetGold(50);
    vm->ApplyChanges();
    ASSERT_EQ(playerDigest->sent.size(), 1u);
    ASSERT_TRUE(playerDigest->sent[0].fail);
    EXPECT_EQ(blocks, 1);
    // Ends the order at index 0, the one just sent, by its failure callback and not by a reply.
    playerDigest->FailTo(0);
    EXPECT_EQ(blocks, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, Key("IDS_ORDER_FAILED"));
    EXPECT_TRUE(navigations.empty());
    EXPECT_EQ(Text(vm->editableName()->get_value()), "Night_Owls");
    // Repeats the end for the same order. Were it handled again, there would be a second message,
    // and the final check on blocks would see -1 for a second release.
    playerDigest->FailTo(0);
    EXPECT_EQ(messages.size(), 1u);
    vm->Destroy();
    EXPECT_EQ(blocks, 0);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Testing
