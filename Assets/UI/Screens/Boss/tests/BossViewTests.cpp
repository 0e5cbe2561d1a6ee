// The boss views on the engine over view models that hold their values: the fight (its list
// entries named in order, the first four leaderboard entries sliding in, the status reactions,
// the HP and progress texts, a hit without reward), the boss screen (the first five items
// animated after each reset, prototype times and lock), the active and joinable items (status
// groups and colours) and the dialogs (settings greyed, the required items' counts, the
// resulted reward's timed close). Other players' names show literally.
#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "EngineApiTest.h"
#include "Ferrox/Bindings/ScriptRandom.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Rules/Infusions/InfusionOutcome.h"
#include "Localization/Strings.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Screens/Boss/BossDialogViews.h"
#include "UI/Screens/Boss/BossFightViews.h"
#include "UI/Screens/Boss/BossScreenViews.h"
#include "UI/Widgets/LabelMarkup.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Boss::ViewTests {

namespace VM = UIIoC::Common::ViewModels;
namespace SI = Tarnwick::Game::Model::State::Infusions;
using Services::BossTypes::InfusionScope;
using Services::BossTypes::InfusionStatus;
using ObjectRef = ferrox::Ref<System::Object>;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using Label = UIIoC::Common::Localization::LabelLocalization;
// Fields of the doubles are declared as Holder and handed out through getters typed Readable, so a
// test can write a value through the field after wiring while the view sees just the readable
// side.
template <class T> using Holder = ferrox::Ref<VM::ValueHolder<T>>;
// T is deduced from the argument, so the literal's type has to match the field's element type:
// Hold(3570) yields a Holder<std::int32_t>, Hold(0.5f) a Holder<float>, and other widths need an
// explicit cast.
template <class T> Holder<T> Hold(T value) {
    return VM::ValueHolder<T>::New(std::move(value));
}

// One log shared by all doubles: their command methods append a short word, and the tests compare
// the whole sequence. It is static and so outlives a single test, which is why SetUp empties it.
// Several doubles use the same word, such as "close" or "help", so a test that wires two of them
// could not tell their entries apart.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// ---- view models that hold their values

class RunningItemDouble final : public IBossRunningItemViewModel {
    FERROX_CLASS(RunningItemDouble, IBossRunningItemViewModel)
public:
    RunningItemDouble() = default;
    // The creator is empty by default; a test that wants one sets it before wiring the view.
    Holder<ferrox::StringRef> nameValue = Hold(S("Villain")), creator = Hold(S("")),
                              iconValue = Hold(S("")), backValue = Hold(S(""));
    // 3570 s is 59 min 30 s, which the active item's test expects as "0:59:30". The limit (10) and
    // the current count (3) differ, so a view that mixed them up would not show "/10".
    Holder<std::int32_t> time = Hold(3570), maxPlayers = Hold(10), players = Hold(3);
    Holder<float> progressValue = Hold(0.5f);
    Holder<InfusionScope> scopeValue = Hold(InfusionScope::Personal);
    Holder<InfusionStatus> statusValue = Hold(InfusionStatus::Active);
    Readable<ferrox::StringRef> name() override { return nameValue; }
    Readable<ferrox::StringRef> icon() override { return iconValue; }
    Readable<ferrox::StringRef> back() override { return backValue; }
    void Click() override { Calls().push_back("click"); }
    Readable<std::int32_t> timeLeft() override { return time; }
    Readable<std::int32_t> maxParticipate() override { return maxPlayers; }
    Readable<std::int32_t> curParticipate() override { return players; }
    Readable<float> progress() override { return progressValue; }
    Readable<ferrox::StringRef> creatorName() override { return creator; }
    Readable<InfusionScope> scope() override { return scopeValue; }
    Readable<InfusionStatus> status() override { return statusValue; }
    // Logs the call and leaves the status alone, so the log shows exactly how often a view
    // reported the removal.
    void OnSpoiled() override { Calls().push_back("spoiled"); }
};
FERROX_DESCRIBE(RunningItemDouble) {}

// Stands in for one prototype entry. The screen double's factory also makes these, one for each
// info in its list.
class ProtoItemDouble final : public IBossProtoItemViewModel {
    FERROX_CLASS(ProtoItemDouble, IBossProtoItemViewModel)
public:
    ProtoItemDouble() = default;
    Holder<ferrox::StringRef> nameValue = Hold(S("Villain")), iconValue = Hold(S("")),
                              backValue = Hold(S(""));
    // The two times have different units in the tests that use them: best is in milliseconds,
    // unlock in seconds. A best time of 0 means nobody has finished the fight yet and is shown as
    // a sentence instead of a time.
    Holder<std::int32_t> best = Hold(0), unlock = Hold(0);
    Holder<bool> locked = Hold(false);
    Readable<ferrox::StringRef> name() override { return nameValue; }
    Readable<ferrox::StringRef> icon() override { return iconValue; }
    Readable<ferrox::StringRef> back() override { return backValue; }
    void Click() override { Calls().push_back("click"); }
    Readable<std::int32_t> bestTime() override { return best; }
    Readable<std::int32_t> unlockTime() override { return unlock; }
    Readable<bool> isLocked() override { return locked; }
};
FERROX_DESCRIBE(ProtoItemDouble) {}

// Feeds the screen view through a real BossScreenItemCollection, so the tests cover the path from
// a changed model list through the collection to the entries under the table. Just the four
// callbacks given to the collection are replaced.
class ScreenDouble final : public IBossScreenViewModel {
    FERROX_CLASS(ScreenDouble, IBossScreenViewModel)
public:
    ScreenDouble() = default;
    using Infos = System::Collections::Generic::List<ferrox::Ref<SI::InfusionInfo>>;
    // The model list that tests edit directly. Editing it notifies nobody; the collection has to
    // be told with SignalIfChanged before the view can follow.
    ferrox::Ref<Infos> infos = Infos::New();
    // Stays null until items() is first called, so a test may use it only after the view has been
    // wired and has asked for its items.
    ferrox::Ref<BossScreenItemCollection> list;
    ferrox::Ref<ScreenFolderHolder> folderValue =
        ScreenFolderHolder::New(BossScreenFolder::ActiveOperations);
    Holder<bool> empty = Hold(false), help = Hold(false);
    // Built on first use and then kept, because the view and the test must hold the same
    // collection: a signal sent through list would not reach a view that had been given another
    // one.
    ferrox::Ref<BossScreenItemCollection> items() override {
        if (!list)
            list = BossScreenItemCollection::New(
                BossScreenItemCollection::Query::Bind(ferrox::Ref<ScreenDouble>(this),
                                                      [](ScreenDouble* s) { return s->Copy(); }),
                BossScreenItemCollection::Comparer::Static(
                    [](ferrox::Ref<SI::InfusionInfo> a, ferrox::Ref<SI::InfusionInfo> b) {
                        // Entries are matched by identity. The same info object in two query
                        // results counts as one entry, while a new InfusionInfo with equal
                        // contents counts as a different one.
                        return a.Get() == b.Get();
                    }),
                BossScreenItemCollection::Factory::Static([](ferrox::Ref<SI::InfusionInfo>) {
                    // Whatever the info holds, the entry is a prototype, which is why
                    // protoItemPrefab is the one prefab the screen test has to supply.
                    return ferrox::Ref<IBossBaseItemViewModel>(ferrox::New<ProtoItemDouble>());
                }),
                BossScreenItemCollection::Remover::Static(
                    [](ferrox::Ref<IBossBaseItemViewModel>) {}));
        return list;
    }
    // Gives each query its own list holding the same info references. If infos itself were handed
    // out, a later Clear or Add in a test would also change the list a previous caller may still
    // hold, and old and new contents could no longer be compared.
    ferrox::Ref<Infos> Copy() {
        ferrox::Ref<Infos> copy = Infos::New();
        for (std::int32_t i = 0; i < infos->Count(); ++i)
            copy->Add((*infos)[i]);
        return copy;
    }
    ferrox::Ref<ScreenFolderHolder> folder() override { return folderValue; }
    Readable<bool> isActiveFolderActiveAndEmpty() override { return empty; }
    Readable<bool> helpButtonVisible() override { return help; }
    void ShowHelp() override { Calls().push_back("help"); }
};
FERROX_DESCRIBE(ScreenDouble) {}

// One leaderboard entry whose defaults are edge cases: a nickname containing a colour tag, an
// empty alliance, level 1, and a score too large for 32 bits.
class MemberDouble final : public IBossFightMemberItemViewModel {
    FERROX_CLASS(MemberDouble, IBossFightMemberItemViewModel)
public:
    MemberDouble() = default;
    Holder<std::int32_t> place = Hold(1), levelValue = Hold(1), agentLevelValue = Hold(2);
    Holder<ferrox::StringRef> nick = Hold(S("[ff0000]Red[-]")), allianceValue = Hold(S("")),
                              rank = Hold(S("rank")), agent = Hold(S("")), agentClass = Hold(S(""));
    // The cast fixes the deduced type to std::int64_t on every platform; a bare literal could
    // deduce a different 64-bit type and not convert to this holder. 5000000000 exceeds
    // 4294967295, so any narrowing to 32 bits on the way to the label would change the digits.
    Holder<std::int64_t> score = Hold(std::int64_t(5000000000));
    Readable<std::int32_t> position() override { return place; }
    Readable<ferrox::StringRef> nickname() override { return nick; }
    Readable<ferrox::StringRef> alliance() override { return allianceValue; }
    Readable<std::int32_t> level() override { return levelValue; }
    Readable<std::int64_t> points() override { return score; }
    Readable<ferrox::StringRef> rankIcon() override { return rank; }
    Readable<ferrox::StringRef> agentIcon() override { return agent; }
    Readable<ferrox::StringRef> agentClassIcon() override { return agentClass; }
    Readable<std::int32_t> agentLevel() override { return agentLevelValue; }
};
FERROX_DESCRIBE(MemberDouble) {}

// One line of the fight log. The damage dealt (12) and received (3) differ, so swapping them in
// the texts would be noticed.
class LogLineDouble final : public IBossFightLogItemViewModel {
    FERROX_CLASS(LogLineDouble, IBossFightLogItemViewModel)
public:
    LogLineDouble() = default;
    // The target starts as a null string reference, not an empty one, so the view has to cope with
    // a null name when it builds its first text.
    Holder<ferrox::StringRef> player = Hold(S("[b]Bob")), target = Hold(ferrox::StringRef());
    Holder<std::int32_t> dealt = Hold(12), received = Hold(3), seconds = Hold(1);
    Readable<ferrox::StringRef> playerName() override { return player; }
    Readable<ferrox::StringRef> targetName() override { return target; }
    Readable<std::int32_t> bossDamage() override { return dealt; }
    Readable<std::int32_t> playerDamage() override { return received; }
    Readable<std::int32_t> time() override { return seconds; }
};
FERROX_DESCRIBE(LogLineDouble) {}

// The fight as the view sees it: values in holders, commands that only write to the log, and a hit
// event that the test raises itself through the stored handler.
class FightDouble final : public IBossFightViewModel {
    FERROX_CLASS(FightDouble, IBossFightViewModel)
public:
    FightDouble() = default;
    // Read by the query each time it runs. Six is more than the four entries that slide in, so
    // both kinds occur; tests about other things set it to 0 before wiring to get a fight without
    // entries.
    std::int32_t members = 6;
    ferrox::Ref<BossFightItemCollection> list;
    ferrox::Ref<FolderHolder> folderValue = FolderHolder::New(BossFightFolder::LeaderBoeard);
    Holder<ferrox::StringRef> stage = Hold(S("")), target = Hold(S("Grunt")),
                              targetIconValue = Hold(S("")), classIcon = Hold(S("class")),
                              iconValue = Hold(S("")), backgroundValue = Hold(S(""));
    // 3723 s is 1 h 2 min 3 s, shown as "1:02:03". With maxHP at 0 the HP fraction has no divisor,
    // which is the special case the slider must handle before a test sets a maximum of 10 against
    // the current 5.
    Holder<std::int32_t> time = Hold(3723), maxPlayers = Hold(10), players = Hold(3),
                         maxHP = Hold(0), curHP = Hold(5), power = Hold(5), points = Hold(7),
                         damage = Hold(9);
    // Just below 1, to tell cutting off from rounding: 99.9 % must read "99%", since rounding
    // would claim a finished fight.
    Holder<float> progressValue = Hold(0.999f);
    Holder<InfusionStatus> statusValue = Hold(InfusionStatus::Active);
    // Starts as a null reference, the state in which no reward has come in; the explicit type is
    // needed because nullptr alone would not deduce the holder's type.
    Holder<ferrox::Ref<Services::BossTypes::RewardRef>> reward =
        Hold(ferrox::Ref<Services::BossTypes::RewardRef>());
    Holder<bool> last = Hold(false);
    // Holds a single handler rather than a list. A null value means nobody is subscribed, so tests
    // assert it before invoking and read it again after unwiring.
    ferrox::Ref<System::Action<>> hit;
    void add_OnHit(ferrox::Ref<System::Action<>> handler) override { hit = handler; }
    // Clears the slot whichever handler is passed in. That is enough to show that the view
    // unsubscribed, but it does not show that it passed the same delegate it had added.
    void remove_OnHit(ferrox::Ref<System::Action<>>) override { hit = nullptr; }
    ferrox::Ref<FolderHolder> folder() override { return folderValue; }
    Readable<ferrox::StringRef> stageName() override { return stage; }
    Readable<ferrox::StringRef> targetName() override { return target; }
    Readable<ferrox::StringRef> targetIcon() override { return targetIconValue; }
    Readable<ferrox::StringRef> targetClassIcon() override { return classIcon; }
    Readable<ferrox::StringRef> icon() override { return iconValue; }
    Readable<ferrox::StringRef> background() override { return backgroundValue; }
    Readable<std::int32_t> timeLeft() override { return time; }
    Readable<std::int32_t> maxParticipate() override { return maxPlayers; }
    Readable<std::int32_t> curParticipate() override { return players; }
    Readable<float> progress() override { return progressValue; }
    Readable<std::int32_t> maxTargetHP() override { return maxHP; }
    Readable<std::int32_t> curTargetHP() override { return curHP; }
    Readable<InfusionStatus> status() override { return statusValue; }
    Readable<ferrox::Ref<Services::BossTypes::RewardRef>> lastClickReward() override {
        return reward;
    }
    Readable<bool> isLastTarget() override { return last; }
    Readable<std::int32_t> powerCount() override { return power; }
    Readable<std::int32_t> hitPointsGain() override { return points; }
    Readable<std::int32_t> hitDamageDealt() override { return damage; }
    // Like the screen's items(): created once and kept, with the query bound to this double so
    // that it reads members at the time it runs.
    ferrox::Ref<BossFightItemCollection> items() override {
        if (!list)
            list = BossFightItemCollection::New(
                BossFightItemCollection::Query::Bind(
                    ferrox::Ref<FightDouble>(this),
                    [](FightDouble* f) {
                        // The models are plain objects made anew for each query. As the comparer
                        // goes by identity, no model of one query equals a model of an earlier
                        // one.
                        auto models = System::Collections::Generic::List<ObjectRef>::New();
                        for (std::int32_t i = 0; i < f->members; ++i)
                            models->Add(ferrox::New<System::Object>());
                        return models;
                    }),
                BossFightItemCollection::Comparer::Static(
                    [](ObjectRef a, ObjectRef b) { return a.Get() == b.Get(); }),
                BossFightItemCollection::Factory::Static([](ObjectRef) {
                    // Each entry is a leaderboard member, so the fight tests need only
                    // leaderboardPrefab; no log line is ever made through this collection.
                    return ferrox::Ref<IBossFightItemViewModel>(ferrox::New<MemberDouble>());
                }),
                BossFightItemCollection::Remover::Static(
                    [](ferrox::Ref<IBossFightItemViewModel>) {}));
        return list;
    }
    void NextTarget() override { Calls().push_back("next"); }
    void PrevTarget() override { Calls().push_back("prev"); }
    void Settings() override { Calls().push_back("settings"); }
    void Rewards() override { Calls().push_back("rewards"); }
    void Attack() override { Calls().push_back("attack"); }
    void ChooseAction() override { Calls().push_back("choose"); }
    void CollectReward() override { Calls().push_back("collect"); }
    void Fail() override { Calls().push_back("fail"); }
    void Close() override { Calls().push_back("close"); }
    void ShowHelp() override { Calls().push_back("help"); }
};
FERROX_DESCRIBE(FightDouble) {}

// The reward shown after a fight. Its Close only logs, so the view stays wired after asking to
// close and a test can count further requests.
class ResultedRewardDouble final : public IBossResultedRewardViewModel {
    FERROX_CLASS(ResultedRewardDouble, IBossResultedRewardViewModel)
public:
    ResultedRewardDouble() = default;
    Holder<ferrox::StringRef> nameValue = Hold(S("Lens")), iconValue = Hold(S(""));
    Holder<BossRarity> rarityValue = Hold(BossRarity::Common);
    Holder<std::int32_t> countValue = Hold(3);
    // Chooses between the view's normal and no-reward groups; a test flips it while the view is
    // wired.
    Holder<bool> any = Hold(true);
    Readable<ferrox::StringRef> name() override { return nameValue; }
    Readable<ferrox::StringRef> icon() override { return iconValue; }
    Readable<BossRarity> rarity() override { return rarityValue; }
    Readable<std::int32_t> count() override { return countValue; }
    Readable<bool> hasAnyReward() override { return any; }
    void Close() override { Calls().push_back("close"); }
};
FERROX_DESCRIBE(ResultedRewardDouble) {}

// One requirement of the creation dialog, with just as many owned as required (3 of 3), the
// smallest amount that fulfils it.
class RequiredItemDouble final : public IBossCreateRequiredItemViewModel {
    FERROX_CLASS(RequiredItemDouble, IBossCreateRequiredItemViewModel)
public:
    RequiredItemDouble() = default;
    Holder<ferrox::StringRef> nameValue = Hold(S("Lens")), iconValue = Hold(S(""));
    Holder<BossRarity> rarityValue = Hold(BossRarity::Common);
    Holder<std::int32_t> required = Hold(3), owned = Hold(3);
    Readable<ferrox::StringRef> name() override { return nameValue; }
    Readable<ferrox::StringRef> icon() override { return iconValue; }
    Readable<BossRarity> rarity() override { return rarityValue; }
    Readable<std::int32_t> reqCount() override { return required; }
    Readable<std::int32_t> curCount() override { return owned; }
};
FERROX_DESCRIBE(RequiredItemDouble) {}

// Backs the creation dialog. The level and mission flags start fulfilled while locked starts true,
// so the create buttons in the test follow locked and not the two flags.
class CreationDouble final : public IBossCreationViewModel {
    FERROX_CLASS(CreationDouble, IBossCreationViewModel)
public:
    CreationDouble() = default;
    ferrox::Ref<BossRequiredItemCollection> list;
    // An empty mission name stands for no requirement: the dialog then shows its own sentence
    // instead of a name.
    Holder<ferrox::StringRef> nameValue = Hold(S("Villain")), iconValue = Hold(S("")),
                              backValue = Hold(S("")), mission = Hold(S(""));
    Holder<std::int32_t> level = Hold(5);
    Holder<bool> levelReached = Hold(true), missionDone = Hold(true), locked = Hold(true);
    Readable<ferrox::StringRef> name() override { return nameValue; }
    Readable<ferrox::StringRef> icon() override { return iconValue; }
    Readable<ferrox::StringRef> back() override { return backValue; }
    Readable<std::int32_t> reqLevel() override { return level; }
    Readable<bool> reqLevelReached() override { return levelReached; }
    Readable<ferrox::StringRef> reqMission() override { return mission; }
    Readable<bool> reqMissionCompleted() override { return missionDone; }
    // The query uses no state of the double and is therefore static rather than bound; it always
    // returns two new inventory items, giving two entries.
    ferrox::Ref<BossRequiredItemCollection> reqItems() override {
        if (!list)
            list = BossRequiredItemCollection::New(
                BossRequiredItemCollection::Query::Static([] {
                    auto items =
                        System::Collections::Generic::List<ferrox::Ref<BossInventoryItem>>::New();
                    for (int i = 0; i < 2; ++i)
                        items->Add(ferrox::New<BossInventoryItem>());
                    return items;
                }),
                BossRequiredItemCollection::Comparer::Static(
                    [](ferrox::Ref<BossInventoryItem> a, ferrox::Ref<BossInventoryItem> b) {
                        return a.Get() == b.Get();
                    }),
                BossRequiredItemCollection::Factory::Static([](ferrox::Ref<BossInventoryItem>) {
                    return ferrox::Ref<IBossCreateRequiredItemViewModel>(
                        ferrox::New<RequiredItemDouble>());
                }),
                BossRequiredItemCollection::Remover::Static(
                    [](ferrox::Ref<IBossCreateRequiredItemViewModel>) {}));
        return list;
    }
    Readable<bool> isLocked() override { return locked; }
    void Create() override { Calls().push_back("create"); }
    void Close() override { Calls().push_back("close"); }
    void ShowHelp() override { Calls().push_back("help"); }
};
FERROX_DESCRIBE(CreationDouble) {}

class ActionItemDouble final : public IBossChooseActionItemViewModel {
    FERROX_CLASS(ActionItemDouble, IBossChooseActionItemViewModel)
public:
    ActionItemDouble() = default;
    Holder<ferrox::StringRef> nameValue = Hold(S("Regular attack")), desc = Hold(S("[b]x"));
    Readable<ferrox::StringRef> actionName() override { return nameValue; }
    Readable<ferrox::StringRef> actionDesc() override { return desc; }
    void Perform() override { Calls().push_back("perform"); }
};
FERROX_DESCRIBE(ActionItemDouble) {}

// Backs the dialog for choosing an attack. Actions come from a count, like the fight's members,
// and the power is a holder so a test can change it under a wired view.
class ChooseActionDouble final : public IBossChooseActionViewModel {
    FERROX_CLASS(ChooseActionDouble, IBossChooseActionViewModel)
public:
    ChooseActionDouble() = default;
    std::int32_t actions = 3;
    ferrox::Ref<BossChooseActionItemCollection> list;
    Holder<std::int32_t> power = Hold(5);
    Readable<std::int32_t> powerCount() override { return power; }
    // Kept after the first call, like the other doubles' collections, so repeated calls return the
    // same object.
    ferrox::Ref<BossChooseActionItemCollection> items() override {
        if (!list)
            list = BossChooseActionItemCollection::New(
                BossChooseActionItemCollection::Query::Bind(
                    ferrox::Ref<ChooseActionDouble>(this),
                    [](ChooseActionDouble* d) {
                        // The abilities are default-made and cannot be told apart, so the comparer
                        // answers false for every pair. Comparing them by value would make all
                        // three look like one and the same ability.
                        auto abilities = System::Collections::Generic::List<AbilityRef>::New();
                        for (std::int32_t i = 0; i < d->actions; ++i)
                            abilities->Add(AbilityRef());
                        return abilities;
                    }),
                BossChooseActionItemCollection::Comparer::Static(
                    [](AbilityRef, AbilityRef) { return false; }),
                BossChooseActionItemCollection::Factory::Static([](AbilityRef) {
                    return ferrox::Ref<IBossChooseActionItemViewModel>(
                        ferrox::New<ActionItemDouble>());
                }),
                BossChooseActionItemCollection::Remover::Static(
                    [](ferrox::Ref<IBossChooseActionItemViewModel>) {}));
        return list;
    }
    void NextPower() override { Calls().push_back("next"); }
    void PrevPower() override { Calls().push_back("prev"); }
    void Close() override { Calls().push_back("close"); }
};
FERROX_DESCRIBE(ChooseActionDouble) {}

// Starts as an item that is neither gear nor owned (count 0), the state in which the entry hides
// its stats; the test then switches it to owned gear.
class RewardItemDouble final : public IBossRewardItemViewModel {
    FERROX_CLASS(RewardItemDouble, IBossRewardItemViewModel)
public:
    RewardItemDouble() = default;
    Holder<ferrox::StringRef> nameValue = Hold(S("Lens")), iconValue = Hold(S(""));
    Holder<BossRarity> rarityValue = Hold(BossRarity::Epic);
    Holder<std::int32_t> offenseValue = Hold(0), defenseValue = Hold(0), countValue = Hold(0);
    Holder<bool> gear = Hold(false);
    Readable<ferrox::StringRef> rewardName() override { return nameValue; }
    Readable<ferrox::StringRef> icon() override { return iconValue; }
    Readable<BossRarity> rarity() override { return rarityValue; }
    Readable<std::int32_t> offense() override { return offenseValue; }
    Readable<std::int32_t> defense() override { return defenseValue; }
    Readable<bool> isGear() override { return gear; }
    Readable<std::int32_t> count() override { return countValue; }
};
FERROX_DESCRIBE(RewardItemDouble) {}

// Registers the twelve doubles declared above under one module name. It is called from the image
// set-up at the end, since the doubles are created through ferrox::New like the game's own
// classes; a further double needs its line here as well.
void RegisterBossViewTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<RunningItemDouble>(image, "BossViewTests");
    ferrox::RegisterClass<ProtoItemDouble>(image, "BossViewTests");
    ferrox::RegisterClass<ScreenDouble>(image, "BossViewTests");
    ferrox::RegisterClass<MemberDouble>(image, "BossViewTests");
    ferrox::RegisterClass<FightDouble>(image, "BossViewTests");
    ferrox::RegisterClass<LogLineDouble>(image, "BossViewTests");
    ferrox::RegisterClass<ResultedRewardDouble>(image, "BossViewTests");
    ferrox::RegisterClass<RequiredItemDouble>(image, "BossViewTests");
    ferrox::RegisterClass<CreationDouble>(image, "BossViewTests");
    ferrox::RegisterClass<ActionItemDouble>(image, "BossViewTests");
    ferrox::RegisterClass<RewardItemDouble>(image, "BossViewTests");
    ferrox::RegisterClass<ChooseActionDouble>(image, "BossViewTests");
}

namespace {

// Shared fixture. Tests build a small object tree under a root, assign the view's fields by hand
// as a prefab would, and wire a double last. The helpers are templates or static where they need
// no fixture state; only Root records anything.
class BossViewTest : public EngineApiTest {
protected:
    // Just the top objects are kept here. Everything made by Child, On, LabelOn or Template hangs
    // below one of them through its transform.
    std::vector<GoRef> roots;
    // The base comes first so that the engine is ready. The log is cleared because it is static
    // and would otherwise still hold the commands of the test before.
    void SetUp() override {
        EngineApiTest::SetUp();
        Calls().clear();
    }
    // The reverse order of SetUp: the objects are destroyed while the engine is still up, and the
    // base is torn down afterwards.
    void TearDown() override {
        for (const GoRef& root : roots)
            OndraEngine::Object::DestroyImmediate(root.Get());
        roots.clear();
        EngineApiTest::TearDown();
    }
    // The one way to create an object that TearDown destroys; an object created directly in a test
    // would be left behind.
    GoRef Root(const char* name) {
        roots.push_back(OndraEngine::GameObject::New(S(name).Get()));
        return roots.back();
    }
    // Returns the object already parented, so On and LabelOn add their components to an object
    // that is in place in the tree.
    static GoRef Child(const GoRef& parent, const char* name) {
        GoRef go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(parent->get_transform().Get(), false);
        return go;
    }
    // For tests that need the component and not its object; the object is still reachable through
    // get_gameObject().
    template <class T> static ferrox::Ref<T> On(const GoRef& parent, const char* name) {
        return Child(parent, name)->AddComponent<T>();
    }
    // The UILabel is added before the localisation component that shares its object, and the
    // latter is returned, because the views' localised text fields have that type.
    static ferrox::Ref<Label> LabelOn(const GoRef& parent, const char* name) {
        GoRef go = Child(parent, name);
        go->AddComponent<UILabel>();
        return go->AddComponent<Label>();
    }
    // Reads the text handed to the localisation component, markup included, and not what the
    // underlying UILabel holds. The overload below is for fields that are plain labels, so a test
    // calls LabelText the same way for both.
    static std::string LabelText(const ferrox::Ref<Label>& label) {
        return Text(label->get_nonLocalizedText());
    }
    static std::string LabelText(const ferrox::Ref<UILabel>& label) {
        return Text(label->get_text());
    }
    // An item template: inactive, under the view, with the entry animation's two curves.
    template <class TView> static GoRef Template(const GoRef& parent, const char* name) {
        // TView must have PositionCurve and WhiteCurve fields. Both curves sit on the same object
        // as the view, so a copy of the template brings its own pair, and a test can find a copy's
        // delay with GetComponent on the entry.
        GoRef go = Child(parent, name);
        auto view = go->AddComponent<TView>();
        view->PositionCurve = go->AddComponent<UIAnimationCurvesPosition>();
        view->WhiteCurve = go->AddComponent<UIAnimationCurvesBlendWithWhite>();
        // Switched off last, once it is complete. The template itself is never an entry; the fight
        // test checks that the copies made from it are active.
        go->SetActive(false);
        return go;
    }
    // Lists names by child index, so comparing the result checks order and number as well as the
    // names.
    static std::vector<std::string> ChildNames(const GoRef& parent) {
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < parent->get_transform()->get_childCount(); ++i)
            names.push_back(
                Text(parent->get_transform()->GetChild(i)->get_gameObject()->get_name()));
        return names;
    }
};

// ---- the fight

TEST_F(BossViewTest, TheFightNamesItsEntriesInOrderAndSlidesInTheFirstFour) {
    // The table and the prefab have to be set before the view model, because wiring builds the
    // entries at once: the names are read right after it with no tick between.
    GoRef root = Root("fight");
    auto view = root->AddComponent<BossFightView>();
    view->itemsRoot = On<UIWidgetTable>(root, "itemsRoot");
    view->leaderboardPrefab = Template<BossFightMemberItemView>(root, "member");
    auto fight = ferrox::New<FightDouble>();
    view->set_viewModel(fight);
    GoRef table = view->itemsRoot->get_gameObject();
    // Names are the index padded to two digits. The padding keeps a sort by name in numeric order,
    // since "2" would otherwise come after "10".
    EXPECT_EQ(ChildNames(table), (std::vector<std::string>{"00", "01", "02", "03", "04", "05"}));
    // Six entries are created but four animated. The assertion stops the test here if the number
    // is off, as the loop below fetches six children by index.
    ASSERT_EQ(view->CreatedLeaderboardEntries(), 6);
    EXPECT_EQ(view->AnimatedEntries(), 4);
    // Each delay is 0.85 s plus 0.1 s per index: entry 3 waits 0.85 + 3 × 0.1 = 1.15 s. Entries 4
    // and 5 are expected to have no delay.
    const float delays[] = {0.85f, 0.95f, 1.05f, 1.15f};
    for (std::int32_t i = 0; i < 6; ++i) {
        auto entry = table->get_transform()->GetChild(i)->GetComponent<BossFightMemberItemView>();
        auto curve = table->get_transform()->GetChild(i)->GetComponent<UIAnimationCurvesPosition>();
        ASSERT_TRUE(entry);
        EXPECT_TRUE(entry->get_gameObject()->get_activeSelf());
        if (i < 4)
            EXPECT_NEAR(curve->Delay, delays[i], 1e-5) << i;
        else
            EXPECT_NEAR(curve->Delay, 0.0f, 1e-5) << i;
    }
    // Unwires the view while its objects still exist, so that it drops its subscriptions before
    // TearDown destroys it. The tests that wire a view end this way.
    view->set_viewModel(nullptr);
}

TEST_F(BossViewTest, AFightersEntryShowsTheNicknameLiterallyAndNoLevelOne) {
    GoRef root = Root("member");
    auto view = root->AddComponent<BossFightMemberItemView>();
    view->nickname = LabelOn(root, "nickname");
    view->level = On<UILabel>(root, "level");
    view->points = On<UILabel>(root, "points");
    view->alliance = On<UILabel>(root, "alliance");
    auto member = ferrox::New<MemberDouble>();
    view->set_viewModel(member);
    // Shown upper-cased and exactly as typed: the colour tag is no colour.
    EXPECT_EQ(LabelText(view->nickname),
              Text(ferrox::NewStringUtf16(UI::Widgets::EscapeMarkup(S("[FF0000]RED[-]")->View()))));
    // Guards the check above it: if EscapeMarkup returned its input unchanged, that comparison
    // would still pass with a live colour tag in the label, and this one would fail.
    EXPECT_NE(LabelText(view->nickname), "[FF0000]RED[-]");
    // Level 1 is shown as an empty text; setting the level to 12 further down brings the number in
    // without wiring again.
    EXPECT_EQ(LabelText(view->level), "");
    EXPECT_EQ(LabelText(view->points), "5000000000");
    // An empty alliance name switches the whole label object off rather than leaving an empty
    // label active.
    EXPECT_FALSE(view->alliance->get_gameObject()->get_activeSelf());
    member->levelValue->set_value(12);
    EXPECT_EQ(LabelText(view->level), "12");
    view->set_viewModel(nullptr);
}

TEST_F(BossViewTest, TheFightsStatusDecidesItsButtonsAndWhatFollows) {
    GoRef root = Root("fight");
    auto view = root->AddComponent<BossFightView>();
    view->itemsRoot = On<UIWidgetTable>(root, "itemsRoot");
    view->leaderboardPrefab = Template<BossFightMemberItemView>(root, "member");
    view->attackButton = On<UIButton>(root, "attack");
    view->timerText = On<UILabel>(root, "timer");
    view->targetHPSlider = On<UISlider>(root, "hp");
    view->progressText = LabelOn(root, "progress");
    view->XPGained = On<UILabel>(root, "xp");
    view->SCGained = On<UILabel>(root, "sc");
    view->changeTargetButtons = Child(root, "change");
    auto fight = ferrox::New<FightDouble>();
    // No entries, so what the test sees comes from the fight's own values and status alone.
    fight->members = 0;
    view->set_viewModel(fight);
    EXPECT_EQ(LabelText(view->timerText), "1:02:03");
    EXPECT_FLOAT_EQ(view->targetHPSlider->get_value(), 1.0f); // no maximum: full
    // 0.999 × 100 = 99.9 is cut off to 99.
    EXPECT_EQ(LabelText(view->progressText), "99%");
    // Progress above 1 is capped, so 1.5 shows as 100 % and not 150 %.
    fight->progressValue->set_value(1.5f);
    EXPECT_EQ(LabelText(view->progressText), "100%");
    // With a maximum of 10 and the current 5 HP the slider goes to 5 / 10 = 0.5; changing the
    // maximum alone must recompute it.
    fight->maxHP->set_value(10);
    EXPECT_FLOAT_EQ(view->targetHPSlider->get_value(), 0.5f);
    // Damage can take the HP below zero; the fraction -3 / 10 is held at 0.
    fight->curHP->set_value(-3);
    EXPECT_FLOAT_EQ(view->targetHPSlider->get_value(), 0.0f);
    EXPECT_TRUE(view->changeTargetButtons->get_activeSelf());
    // On the last target there is nothing to change to, so the buttons for it go away.
    fight->last->set_value(true);
    EXPECT_FALSE(view->changeTargetButtons->get_activeSelf());
    ASSERT_TRUE(fight->hit);
    fight->hit->Invoke(); // no reward: nothing gained
    EXPECT_EQ(LabelText(view->XPGained), "+0");
    EXPECT_EQ(LabelText(view->SCGained), "+0");
    // Beaten hides the attack button and the timer and also makes the view collect the reward,
    // which shows up in the log checked at the end.
    fight->statusValue->set_value(InfusionStatus::Beaten);
    EXPECT_FALSE(view->attackButton->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(view->timerText->get_gameObject()->get_activeSelf());
    // Going back to Active has to show the button again, and it adds nothing to the log.
    fight->statusValue->set_value(InfusionStatus::Active);
    EXPECT_TRUE(view->attackButton->get_gameObject()->get_activeSelf());
    fight->statusValue->set_value(InfusionStatus::Spoiled);
    fight->statusValue->set_value(InfusionStatus::ToBeRemoved);
    // The log covers the whole test: Beaten gave "collect", Spoiled "fail" and ToBeRemoved
    // "close", each once and in that order. The initial Active status and the return to it gave
    // nothing.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"collect", "fail", "close"}));
    view->set_viewModel(nullptr);
    EXPECT_FALSE(fight->hit) << "the hit handler goes with the wiring";
}

TEST_F(BossViewTest, OpeningTheFightOnARemovedBossClosesItAtOnce) {
    GoRef root = Root("fight");
    // No widget field is assigned on this view, so wiring also has to work with all of them unset.
    auto view = root->AddComponent<BossFightView>();
    auto fight = ferrox::New<FightDouble>();
    fight->members = 0;
    // Set before wiring, so there is no change for the view to hear about; it must act on the
    // value it finds.
    fight->statusValue->set_value(InfusionStatus::ToBeRemoved);
    view->set_viewModel(fight);
    // Exactly one entry: reading the first value and subscribing to later ones must not close the
    // fight twice.
    EXPECT_EQ(Calls(), std::vector<std::string>{"close"});
    view->set_viewModel(nullptr);
}

TEST_F(BossViewTest, AHitShowsItsGainsAndPlacesTheShotAndExplosionsFromTheDrawsInOrder) {
    GoRef root = Root("fight");
    auto view = root->AddComponent<BossFightView>();
    view->XPGained = On<UILabel>(root, "xp");
    view->SCGained = On<UILabel>(root, "sc");
    view->Shot = On<UITexture>(root, "shot");
    view->Boom01 = On<UITexture>(root, "boom1");
    view->Boom02 = On<UITexture>(root, "boom2");
    view->DamageLabelScaleCurve = On<UIAnimationCurvesScale>(root, "damageScale");
    view->SCLabelScaleCurve = On<UIAnimationCurvesScale>(root, "scScale");
    auto fight = ferrox::New<FightDouble>();
    fight->members = 0;
    // XP 4 and money 6 differ, so with power 5 the two labels show different products and cannot
    // be swapped unnoticed.
    auto reward = ferrox::New<Services::BossTypes::RewardRef>();
    reward->rewardXP = 4;
    reward->rewardMON = 6;
    fight->reward->set_value(reward);
    view->set_viewModel(fight);
    ASSERT_TRUE(fight->hit);
    // Several seeds, so that a position which happens to match one draw does not pass. The same
    // view takes all three hits, which also shows that the gains are set anew for each hit and do
    // not add up to "+40".
    for (std::uint32_t seed : {7u, 12345u, 99u}) {
        GetScriptRandom().Seed(seed);
        // A second generator with the same seed as the shared one replays the draws the view
        // makes. The match depends on number and order: one draw too many or too few in the hit
        // handler shifts every position after it.
        ScriptRandom expected;
        expected.Seed(seed);
        fight->hit->Invoke();
        EXPECT_EQ(LabelText(view->XPGained), "+20"); // power 5 × 4 XP
        EXPECT_EQ(LabelText(view->SCGained), "+30"); // 6 money × power 5
        // Pairs each widget with its horizontal step. The array order is the order of the draws:
        // shot, first explosion, second explosion, an x and a y each.
        struct Placed {
            const ferrox::Ref<UITexture>& widget;
            float stepX;
        } placed[] = {{view->Shot, 50.0f}, {view->Boom01, 75.0f}, {view->Boom02, 75.0f}};
        for (const Placed& p : placed) {
            // x is drawn before y, as declarators in one statement are initialised from left to
            // right. The upper bound is exclusive, so x runs from -3 to 5 and y from 0 to 5.
            const std::int32_t x = expected.RangeInt(-3, 6), y = expected.RangeInt(0, 6);
            const OndraEngine::Vector3 at = p.widget->get_transform()->get_localPosition();
            // With x = -2 and y = 3 the shot stands at -2 × 50 = -100 and 3 × 50 + 350 = 500; an
            // explosion with the same draws stands at -2 × 75 = -150 and 500.
            EXPECT_FLOAT_EQ(at.x, static_cast<float>(x) * p.stepX) << seed;
            EXPECT_FLOAT_EQ(at.y, static_cast<float>(y) * 50.0f + 350.0f) << seed;
            EXPECT_FLOAT_EQ(at.z, 0.0f);
            // Checks the limits apart from the generator: -150 to 250 for the shot, -225 to 375
            // for the explosions, and 350 to 600 in height for all three.
            EXPECT_TRUE(at.x >= -3 * p.stepX && at.x <= 5 * p.stepX);
            EXPECT_TRUE(at.y >= 350.0f && at.y <= 600.0f);
        }
        // The labels rise one after another: damage first, money last.
        EXPECT_NEAR(view->DamageLabelScaleCurve->Delay, 0.17f, 1e-6);
        EXPECT_NEAR(view->SCLabelScaleCurve->Delay, 0.40f, 1e-6);
    }
    view->set_viewModel(nullptr);
}

TEST_F(BossViewTest, ALogLineRebuildsBothTextsFromItsFourValuesAndShowsItsTimeSpan) {
    GoRef root = Root("line");
    auto view = root->AddComponent<BossFightLogItemView>();
    view->timeLabel = On<UILabel>(root, "time");
    view->attackedLabel = On<UILabel>(root, "attacked");
    view->receivedLabel = On<UILabel>(root, "received");
    auto line = ferrox::New<LogLineDouble>();
    view->set_viewModel(line);
    // The player's name is user text, so the expected texts contain it escaped; here its case is
    // left as typed, unlike on the leaderboard.
    const std::string nick =
        Text(ferrox::NewStringUtf16(UI::Widgets::EscapeMarkup(S("[b]Bob")->View())));
    // Builds the expected text from the same string table as the game, so the test holds in any
    // wording and checks which values go in and in what order: player, target, damage.
    auto attacked = [&](const std::string& target, const std::string& damage) {
        return Text(
            Localization::Strings::GetStringFormat("IDS_BOSS_LOG_ATTACK", {nick, target, damage}));
    };
    auto received = [&](const std::string& damage) {
        return Text(Localization::Strings::GetStringFormat("IDS_BOSS_LOG_ANSWER", {nick, damage}));
    };
    // A line whose target lies outside the boss names no target.
    EXPECT_EQ(LabelText(view->attackedLabel), attacked("", "12"));
    EXPECT_EQ(LabelText(view->receivedLabel), received("3"));
    // Changing one value has to rebuild its text from the current values of the others.
    line->received->set_value(8);
    EXPECT_EQ(LabelText(view->receivedLabel), received("8"));
    // The target arrives later. The received text must still say 8 afterwards, so a rebuild cannot
    // fall back on the values from the time of wiring.
    line->target->set_value(S("Grunt"));
    EXPECT_EQ(LabelText(view->attackedLabel), attacked("Grunt", "12"));
    EXPECT_EQ(LabelText(view->receivedLabel), received("8"));
    // Hours have two digits here and days are split off: 90061 s is 86400 + 3661, so "1.01:01:01".
    // 86399 s is the last second before the day part appears.
    struct Case {
        std::int32_t seconds;
        const char* shown;
    } cases[] = {{1, "00:00:01"}, {3723, "01:02:03"}, {86399, "23:59:59"}, {90061, "1.01:01:01"}};
    for (const Case& c : cases) {
        line->seconds->set_value(c.seconds);
        EXPECT_EQ(LabelText(view->timeLabel), c.shown) << c.seconds;
    }
    view->set_viewModel(nullptr);
}

// ---- the boss screen and its items

TEST_F(BossViewTest, TheScreenAnimatesTheFirstFiveItemsAfterEachReset) {
    GoRef root = Root("screen");
    auto view = root->AddComponent<BossScreenView>();
    view->itemsRoot = On<UIWidgetTable>(root, "itemsRoot");
    view->protoItemPrefab = Template<BossProtoItemView>(root, "proto");
    auto screen = ferrox::New<ScreenDouble>();
    // Seven infos, two more than are animated, added before wiring so that the first build already
    // contains them.
    for (int i = 0; i < 7; ++i)
        screen->infos->Add(ferrox::New<SI::InfusionInfo>());
    view->set_viewModel(screen);
    GoRef table = view->itemsRoot->get_gameObject();
    // Looks the entry up by its index each time, because the children are replaced during the test
    // and a stored curve would belong to an old entry.
    auto delayOf = [&](std::int32_t i) {
        return table->get_transform()
            ->GetChild(i)
            ->GetComponent<UIAnimationCurvesPosition>()
            ->Delay;
    };
    // Stops the test if entries are lacking, since delayOf fetches children by index without
    // checking.
    ASSERT_EQ(table->get_transform()->get_childCount(), 7);
    EXPECT_EQ(ChildNames(table),
              (std::vector<std::string>{"00", "01", "02", "03", "04", "05", "06"}));
    // The first build starts at 0.75 s and adds 0.1 s per entry, so index 4 waits 1.15 s; indexes
    // 5 and 6 are past the fifth and get none.
    const float first[] = {0.75f, 0.85f, 0.95f, 1.05f, 1.15f, 0.0f, 0.0f};
    for (std::int32_t i = 0; i < 7; ++i)
        EXPECT_NEAR(delayOf(i), first[i], 1e-5) << i;
    // A folder change resets the counter; the items made after it start again at 0.25 s.
    screen->folderValue->set_value(BossScreenFolder::CreateOperation);
    // The old infos are replaced by new objects. As the comparer goes by identity none of them
    // match, so all entries are made again and pass through the animation counter.
    screen->infos->Clear();
    for (int i = 0; i < 6; ++i)
        screen->infos->Add(ferrox::New<SI::InfusionInfo>());
    // The collection runs its query again and the view follows within this call: the child count
    // is checked on the next line without a tick.
    screen->list->SignalIfChanged();
    // Six and not thirteen: the seven old entries must already be gone from the table, otherwise
    // the indexes below would point at them.
    ASSERT_EQ(table->get_transform()->get_childCount(), 6);
    // The same 0.1 s steps as before but from 0.25 s, half a second earlier than at the first
    // build. Without the reset by the folder change no entry here would get a delay, as five had
    // been animated already.
    const float second[] = {0.25f, 0.35f, 0.45f, 0.55f, 0.65f, 0.0f};
    for (std::int32_t i = 0; i < 6; ++i)
        EXPECT_NEAR(delayOf(i), second[i], 1e-5) << i;
    view->set_viewModel(nullptr);
}

TEST_F(BossViewTest, APrototypeShowsItsBestTimeAndItsLock) {
    GoRef root = Root("proto");
    auto view = root->AddComponent<BossProtoItemView>();
    view->name = LabelOn(root, "name");
    view->bestTime = On<UILabel>(root, "bestTime");
    view->unlockTime = On<UILabel>(root, "unlockTime");
    view->normalGroup = Child(root, "normal");
    view->lockedGroup = Child(root, "locked");
    auto proto = ferrox::New<ProtoItemDouble>();
    view->set_viewModel(proto);
    // The name is upper-cased and wrapped in a colour tag that does take effect, since it is the
    // game's own text and is not escaped.
    EXPECT_EQ(LabelText(view->name), "[FBC700]VILLAIN[-]");
    EXPECT_EQ(LabelText(view->bestTime),
              Text(Localization::Strings::GetString("IDS_NOT_YET_PERFORMED_BY_ANYBODY")));
    // The fields carry their units in their names: the best time is in milliseconds, the unlock
    // time in seconds, and each has its own format.
    struct Case {
        std::int32_t bestMS, unlockS;
        const char *best, *unlock;
    };
    // 3723000 ms is 3723 s, "01:02:03". For 90061 s the best time splits off a day ("1.01:01:01")
    // while the unlock time lets the hours run on ("25:01:01"). 1999 ms is cut off to 1 s, not
    // rounded to 2.
    for (const Case& c :
         {Case{3723000, 3725, "01:02:03", "1:02:05"},
          Case{90061000, 90061, "1.01:01:01", "25:01:01"}, Case{1999, 1, "00:00:01", "0:00:01"}}) {
        proto->best->set_value(c.bestMS);
        proto->unlock->set_value(c.unlockS);
        EXPECT_EQ(LabelText(view->bestTime), c.best);
        EXPECT_EQ(LabelText(view->unlockTime), c.unlock);
    }
    // The normal and locked groups exclude each other and follow isLocked alone; the unlock times
    // set in the loop have not locked the entry.
    EXPECT_TRUE(view->normalGroup->get_activeSelf());
    EXPECT_FALSE(view->lockedGroup->get_activeSelf());
    proto->locked->set_value(true);
    EXPECT_FALSE(view->normalGroup->get_activeSelf());
    EXPECT_TRUE(view->lockedGroup->get_activeSelf());
    view->set_viewModel(nullptr);
}

TEST_F(BossViewTest, AnActiveBossShowsItsStatusAndItsCreatorLiterally) {
    GoRef root = Root("item");
    auto view = root->AddComponent<BossItemView>();
    view->nameLabel = LabelOn(root, "name");
    view->timeLeft = On<UILabel>(root, "time");
    view->participationMaxText = On<UILabel>(root, "max");
    view->progress = LabelOn(root, "progress");
    // The order normal, reward, failed, collected is the order of the shown flags in the cases
    // below, which are compared by index.
    GoRef groups[] = {Child(root, "normal"), Child(root, "reward"), Child(root, "failed"),
                      Child(root, "collected")};
    view->normalGroup = groups[0];
    view->rewardGroup = groups[1];
    view->failedGroup = groups[2];
    view->collectedGroup = groups[3];
    auto item = ferrox::New<RunningItemDouble>();
    // A name with a tag in it, set before wiring, to check that it appears as typed next to the
    // game's own live colour tags.
    item->creator->set_value(S("[b]Eve"));
    view->set_viewModel(item);
    // Upper-cased first and escaped afterwards, so the expected text is the escaped form of
    // "[B]EVE".
    const std::string eve =
        Text(ferrox::NewStringUtf16(UI::Widgets::EscapeMarkup(S("[B]EVE")->View())));
    EXPECT_EQ(LabelText(view->nameLabel), eve + ": [FBC700]VILLAIN[-]");
    // For an alliance boss the creator and the colon together get a colour tag, and the space
    // moves behind the closing tag; the boss name keeps its own colour.
    item->scopeValue->set_value(InfusionScope::Alliance);
    EXPECT_EQ(LabelText(view->nameLabel), "[04F1F3]" + eve + ":[-] [FBC700]VILLAIN[-]");
    EXPECT_EQ(LabelText(view->participationMaxText), "/10");
    EXPECT_EQ(LabelText(view->progress), "50%");
    // Each status gives one time colour and exactly one visible group. All four groups are checked
    // for each status, so a group left on from the status before is noticed.
    struct Case {
        InfusionStatus status;
        const char* time;
        bool shown[4];
    };
    for (const Case& c :
         {Case{InfusionStatus::Active, "[ffffff]0:59:30[-]", {true, false, false, false}},
          Case{InfusionStatus::Spoiled, "[fe423c]0:59:30[-]", {false, false, true, false}},
          Case{InfusionStatus::Beaten, "[04f88f]0:59:30[-]", {false, true, false, false}},
          Case{InfusionStatus::BeatenAndCollected,
               "[04f88f]0:59:30[-]",
               {false, false, false, true}}}) {
        // The time value never changes in the loop: 3570 s stays "0:59:30", so the label has to be
        // rebuilt because of the status alone.
        item->statusValue->set_value(c.status);
        EXPECT_EQ(LabelText(view->timeLeft), c.time);
        for (int g = 0; g < 4; ++g)
            EXPECT_EQ(groups[g]->get_activeSelf(), c.shown[g]) << int(c.status) << " " << g;
    }
    // Spoiled was among the statuses just passed and still nothing was reported; OnSpoiled is kept
    // for the removal.
    EXPECT_EQ(Calls(), std::vector<std::string>{});
    item->statusValue->set_value(InfusionStatus::ToBeRemoved); // the groups stay
    // The last case was BeatenAndCollected, so the collected group is the one that has to stay
    // visible.
    EXPECT_TRUE(groups[3]->get_activeSelf());
    EXPECT_EQ(Calls(), std::vector<std::string>{"spoiled"});
    view->set_viewModel(nullptr);
}

TEST_F(BossViewTest, AJoinableBossLocksAtZeroAndReportsOnlyItsRemoval) {
    GoRef root = Root("join");
    auto view = root->AddComponent<BossJoinItemView>();
    view->timeLeft = On<UILabel>(root, "time");
    view->progress = On<UILabel>(root, "progress");
    view->normalGroup = Child(root, "normal");
    view->lockedGroup = Child(root, "locked");
    auto item = ferrox::New<RunningItemDouble>();
    // One second left still counts as joinable; the entry locks on reaching 0 and not before.
    item->time->set_value(1);
    view->set_viewModel(item);
    EXPECT_TRUE(view->normalGroup->get_activeSelf());
    item->time->set_value(0);
    EXPECT_FALSE(view->normalGroup->get_activeSelf());
    EXPECT_TRUE(view->lockedGroup->get_activeSelf());
    // Cut off and limited at both ends: 0.999 gives 99, 1.2 is capped at 100, and -0.5 is raised
    // to 0.
    for (auto [progress, text] :
         {std::pair{0.999f, "99%"}, std::pair{1.2f, "100%"}, std::pair{-0.5f, "0%"}}) {
        item->progressValue->set_value(progress);
        EXPECT_EQ(LabelText(view->progress), text);
    }
    // Neither Spoiled nor Beaten may reach the log; the single "spoiled" expected below comes from
    // ToBeRemoved.
    item->statusValue->set_value(InfusionStatus::Spoiled);
    item->statusValue->set_value(InfusionStatus::Beaten);
    item->statusValue->set_value(InfusionStatus::ToBeRemoved);
    EXPECT_EQ(Calls(), std::vector<std::string>{"spoiled"});
    view->set_viewModel(nullptr);
}

// ---- the dialogs

TEST_F(BossViewTest, ARewardEntryHidesTheStatsOfANonGearItemAndSaysWhetherItIsOwned) {
    GoRef root = Root("reward item");
    auto view = root->AddComponent<BossRewardItemView>();
    view->nameText = LabelOn(root, "name");
    view->offenseLabel = On<UILabel>(root, "offense");
    view->countLabel = On<UILabel>(root, "count");
    view->offenseDefenseGroup = Child(root, "stats");
    view->ownedGroup = Child(root, "owned");
    view->notOwnedGroup = Child(root, "notOwned");
    auto item = ferrox::New<RewardItemDouble>();
    view->set_viewModel(item);
    // The name is upper-cased without any colour tag, although the double's rarity is Epic.
    EXPECT_EQ(LabelText(view->nameText), "LENS");
    EXPECT_FALSE(view->offenseDefenseGroup->get_activeSelf());
    EXPECT_FALSE(view->ownedGroup->get_activeSelf());
    EXPECT_TRUE(view->notOwnedGroup->get_activeSelf());
    // A count of 0 is written out as "0" and at the same time selects the not-owned group.
    EXPECT_EQ(LabelText(view->countLabel), "0");
    // Gear, offense and count change one by one on the wired view, so each has to update its own
    // part without a new view model.
    item->gear->set_value(true);
    item->offenseValue->set_value(12);
    item->countValue->set_value(2);
    EXPECT_TRUE(view->offenseDefenseGroup->get_activeSelf());
    EXPECT_EQ(LabelText(view->offenseLabel),
              "[00F88F]" + Text(Localization::Strings::GetString("IDS_SPEED")) + "[-] 12");
    EXPECT_TRUE(view->ownedGroup->get_activeSelf());
    EXPECT_FALSE(view->notOwnedGroup->get_activeSelf());
    view->set_viewModel(nullptr);
}

TEST_F(BossViewTest, TheChooseActionDialogShowsThePowerAndSlidesInEachAction) {
    GoRef root = Root("choose");
    auto view = root->AddComponent<BossChooseActionView>();
    view->itemsRoot = On<UIWidgetTable>(root, "itemsRoot");
    view->itemPrefab = Template<BossChooseActionItemView>(root, "action");
    view->powerCount = On<UILabel>(root, "power");
    auto choose = ferrox::New<ChooseActionDouble>();
    // Wiring fills the power label and builds the entries, so the table, the prefab and the label
    // are assigned before it.
    view->set_viewModel(choose);
    EXPECT_EQ(LabelText(view->powerCount), "5");
    choose->power->set_value(10);
    EXPECT_EQ(LabelText(view->powerCount), "10");
    GoRef table = view->itemsRoot->get_gameObject();
    ASSERT_EQ(ChildNames(table), (std::vector<std::string>{"00", "01", "02"}));
    // All three actions are animated, from 0.25 s in steps of 0.1 s: the third waits 0.25 + 2 ×
    // 0.1 = 0.45 s.
    const float delays[] = {0.25f, 0.35f, 0.45f};
    for (std::int32_t i = 0; i < 3; ++i)
        EXPECT_NEAR(
            table->get_transform()->GetChild(i)->GetComponent<UIAnimationCurvesPosition>()->Delay,
            delays[i], 1e-5)
            << i;
    view->set_viewModel(nullptr);
}

TEST_F(BossViewTest, TheCreationDialogShowsOneOfItsCreateButtonsAndItsRequirements) {
    GoRef root = Root("creation");
    auto view = root->AddComponent<BossCreationView>();
    view->itemsRoot = On<UIWidgetTable>(root, "itemsRoot");
    // Assembled by hand because Template would assign curve fields that this test does not use.
    // The label and both groups are children of the item itself, so a copy of it carries its own
    // set.
    GoRef item = Child(root, "item");
    auto required = item->AddComponent<BossCreateRequiredItemView>();
    required->possesion = LabelOn(item, "possesion");
    required->lockedGroup = Child(item, "locked");
    required->unlockedGroup = Child(item, "unlocked");
    // Switched off once complete, as in Template, so the prefab itself does not show beside its
    // copies.
    item->SetActive(false);
    view->itemPrefab = item;
    view->createButton = On<UIButton>(root, "create");
    view->createButtonDisabled = On<UIButton>(root, "createDisabled");
    view->reqMission = On<UILabel>(root, "reqMission");
    view->nameLabel = LabelOn(root, "name");
    auto creation = ferrox::New<CreationDouble>();
    view->set_viewModel(creation);
    GoRef table = view->itemsRoot->get_gameObject();
    EXPECT_EQ(ChildNames(table), (std::vector<std::string>{"00", "01"}));
    EXPECT_EQ(LabelText(view->nameLabel), "VILLAIN");
    EXPECT_EQ(LabelText(view->reqMission),
              Text(Localization::Strings::GetString("IDS_NO_MISSION_REQUIRED")));
    // Goes through both directions of the change. The button pair must always be complementary:
    // one of the two is visible, never both and never neither.
    for (bool locked : {true, false, true}) {
        creation->locked->set_value(locked);
        EXPECT_EQ(view->createButton->get_gameObject()->get_activeSelf(), !locked);
        EXPECT_EQ(view->createButtonDisabled->get_gameObject()->get_activeSelf(), locked);
    }
    // A mission name replaces the sentence for no requirement; only the change is checked, not the
    // new wording.
    creation->mission->set_value(S("Dock"));
    EXPECT_NE(LabelText(view->reqMission),
              Text(Localization::Strings::GetString("IDS_NO_MISSION_REQUIRED")));
    // Each entry is a copy of the item prefab carrying its view.
    for (std::int32_t i = 0; i < 2; ++i)
        EXPECT_TRUE(
            table->get_transform()->GetChild(i)->GetComponent<BossCreateRequiredItemView>());
    view->set_viewModel(nullptr);
}

TEST_F(BossViewTest, ASettingsBoxThatCannotBeTouchedIsGreyedAndHidesItsCircleWhenTicked) {
    // DisableButton is static and works on what it is given, so no settings view has to be built
    // or wired here.
    GoRef root = Root("settings");
    // Sprite and toggle share one object, which lets the test read the alpha from the box after
    // passing just the toggle.
    GoRef box = Child(root, "box");
    box->AddComponent<UISprite>();
    auto toggle = box->AddComponent<UIToggle>();
    GoRef circle = Child(root, "circle");
    struct Case {
        bool canTouch, state;
        float alpha;
        bool enabled, circleShown;
    };
    // The alpha and the enabled flag follow canTouch alone. The circle depends on both inputs and
    // is hidden in one combination, when the box cannot be touched and is ticked.
    for (const Case& c :
         {Case{true, false, 1.0f, true, true}, Case{true, true, 1.0f, true, true},
          Case{false, false, 0.5f, false, true}, Case{false, true, 0.5f, false, false}}) {
        BossSettingsView::DisableButton(c.canTouch, c.state, toggle, circle);
        EXPECT_FLOAT_EQ(box->GetComponent<UISprite>()->get_alpha(), c.alpha);
        EXPECT_EQ(toggle->get_enabled(), c.enabled);
        EXPECT_EQ(circle->get_activeSelf(), c.circleShown);
    }
}

TEST_F(BossViewTest, TheDialogsTextsAreTheGames) {
    // The required count goes into a coloured subscript behind a slash; the owned one stands
    // before it without markup.
    EXPECT_EQ(BossPossessionText(3, 3), "3[FEDA00][sub]/3[/sub][-]");
    EXPECT_EQ(BossGivenItemText(S("Lens"), 3),
              "LENS " + Text(Localization::Strings::GetString("IDS_CROSS")) + "3");
}

TEST_F(BossViewTest, TheResultedRewardClosesItselfAfterFourAndAHalfSeconds) {
    GoRef root = Root("reward");
    auto view = root->AddComponent<BossResultedRewardView>();
    view->NormalGroup = Child(root, "normal");
    view->NoRewardGroup = Child(root, "none");
    view->GearNameLabel = On<UILabel>(root, "name");
    auto reward = ferrox::New<ResultedRewardDouble>();
    view->set_viewModel(reward);
    EXPECT_TRUE(view->NormalGroup->get_activeSelf());
    EXPECT_FALSE(view->NoRewardGroup->get_activeSelf());
    // The animation has no curves here: it ends at once and asks to close.
    const std::size_t atStart = Calls().size();
    // 4.4 s is just short of the 4.5 s limit, so no request may be added yet. Requests are counted
    // from atStart because the log need not be empty by then.
    view->Tick(4.4f);
    EXPECT_EQ(Calls().size(), atStart);
    // Brings the total to 4.6 s, past the limit, although neither step alone reaches it: the view
    // has to add up the time between ticks.
    view->Tick(0.2f);
    EXPECT_EQ(Calls().size(), atStart + 1);
    view->Tick(1.0f); // counted down once only
    EXPECT_EQ(Calls().size(), atStart + 1);
    // The groups follow hasAnyReward after the countdown has run out too, as the double's Close
    // leaves the view wired.
    reward->any->set_value(false);
    EXPECT_FALSE(view->NormalGroup->get_activeSelf());
    EXPECT_TRUE(view->NoRewardGroup->get_activeSelf());
    view->set_viewModel(nullptr);
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Boss::ViewTests

// Tells the engine test base what to load for this program: the image's name, the function that
// registers its classes, and the extra script modules. It lies outside the namespaces above, hence
// the full names inside.
const EngineApiTestImage& EngineApiTestGameImage() {
    // Static, so it is built on the first call and the returned reference stays valid for the rest
    // of the run.
    static const EngineApiTestImage image{
        "BossViewTests",
        [](ferrox::Image& image) {
            // The game's classes go in before the doubles, since the doubles derive from the
            // game's view model interfaces.
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Boss::ViewTests::RegisterBossViewTestClasses(image);
        },
        nullptr,
        // The widget kit's add-child asks the cameras for the new child's layer.
        {&CameraModule(), &CameraBindingsModule()}};
    return image;
}
