/*
 * Decides which factions get a card and in what order, and supplies what a card shows and does.
 * FactionSelectionViewModel::New picks the player's factions into _factions by the fixed display
 * order, and factions() turns that list into a collection of cards made by the injected factory. A
 * card reads its texts from its FactionRef, and Choose gives the order before it runs the
 * follow-up action. Services are held as plain objects and cast where used: play info and orders
 * are required, while missing audio or analytics is passed over.
 */
#include "UI/Screens/FactionSelection/FactionSelectionViewModel.h"

#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Services/Events/GameEvents.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::FactionSelection {

namespace {

using Tarnwick::Game::Model::Rules::PlayRules;
using Analytics = Services::Analytics::GameEvents;

constexpr const char* kFactionSelectionMusic = "Gameplay_PVE";
// Sets the order of the cards and also the index into kIcons in FactionIconOf, so a change here
// needs the same change there.
constexpr const char* kDisplayOrder[] = {LoveFactionId, DutyFactionId, TechFactionId,
                                         DeathFactionId};

// The constructor function below tests the same cast first, so a wrong object is reported there as
// a bad argument before this can raise.
PlayRules& RulesOf(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// A null faction or a null id counts as no match. The id is converted to a std::string, so the
// comparison is by content, not by pointer.
bool HasId(const ferrox::Ref<FactionRef>& faction, const char* id) {
    return faction && faction->id && ferrox::ToUtf8(faction->id.Get()) == id;
}

// Gives null for a missing or differently typed object, which callers take as having no analytics
// to raise.
Analytics* EventsOf(const ferrox::Ref<System::Object>& events) {
    return dynamic_cast<Analytics*>(events.Get());
}

} // namespace

const char* FactionIconOf(const System::String* factionId) {
    // Parallel to kDisplayOrder: "faction_tech" is found at index 2 and gives the entry at index
    // 2, "tech".
    static constexpr const char* kIcons[] = {"love", "duty", "tech", "death"};
    if (!factionId)
        return "";
    const std::string id = ferrox::ToUtf8(factionId);
    for (std::size_t i = 0; i < std::size(kDisplayOrder); ++i)
        if (id == kDisplayOrder[i])
            return kIcons[i];
    return "";
}

FERROX_DESCRIBE(IFactionViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IFactionSelectionViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
VORN_DESCRIBE_SHELL_DELEGATE(FactionFactory)
VORN_DESCRIBE_SHELL_DELEGATE(ItemViewModelFactory)

// --- the screen

FERROX_DESCRIBE(FactionSelectionViewModel) {
    VORN_FACTIONSELECTIONVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, QueryFactions);
    FERROX_METHOD(builder, MakeCard);
}

ferrox::Ref<FactionSelectionViewModel> FactionSelectionViewModel::New(
    ferrox::Ref<System::Object> info, ferrox::Ref<FactionFactory> factionFactory,
    ferrox::Ref<System::Object> audioManager, ferrox::Ref<System::Object> gameEvents) {
    // The cast fails for null as well as for a wrong type, so one test covers both. The checks run
    // before anything is created, so a bad argument leaves no half-built view model and no music
    // started.
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!factionFactory)
        ferrox::corlib::ThrowArgumentNull("factionFactory");
    ferrox::Ref<FactionSelectionViewModel> vm = ferrox::New<FactionSelectionViewModel>();
    vm->_info = std::move(info);
    vm->_factionFactory = std::move(factionFactory);
    vm->_audioManager = std::move(audioManager);
    // Goes through the field because the parameter has just been moved from. Without an audio
    // manager the screen opens with no change of music.
    if (auto* audio = dynamic_cast<Audio::IAudioManager*>(vm->_audioManager.Get()))
        audio->PlayMusic(ferrox::NewString(kFactionSelectionMusic));
    vm->_factions = FactionList::New();
    const std::vector<ferrox::Ref<FactionRef>> owned = RulesOf(vm->_info).GetFactions();
    // Looping over the display order on the outside makes the result independent of the state's
    // own order. If the state holds death and then love, the list becomes love, death, and duty
    // and tech are logged. The break takes the first match, so a repeated id gives one card, and a
    // faction with an id outside the four gets none.
    for (const char* id : kDisplayOrder) {
        ferrox::Ref<FactionRef> found;
        for (const auto& faction : owned)
            if (HasId(faction, id)) {
                found = faction;
                break;
            }
        // A faction the state lacks is left out: the screen shows the others and can still be
        // left by choosing one.
        if (!found) {
            OndraEngine::Debug::LogError(
                ferrox::NewString(std::string("Faction selection: the player's state has no "
                                              "faction \"") +
                                  id + "\"; its card is not shown")
                    .Get());
            continue;
        }
        vm->_factions->Add(found);
    }
    // Raised once per view model made, after the list is complete. The events object is used only
    // here, so it is not stored.
    if (Analytics* events = EventsOf(gameEvents))
        Services::Analytics::Raise(events->OnTutorialStarted);
    return vm;
}

ferrox::Ref<FactionCollection> FactionSelectionViewModel::factions() {
    using Collection = FactionCollection;
    const ferrox::Ref<FactionSelectionViewModel> self(this);
    // The collection covers a card's whole life: it queries the factions, compares them with
    // SameFaction, builds cards through MakeCard and ends them through DestroyCard.
    return CacheCollection<ferrox::Ref<FactionRef>, ferrox::Ref<IFactionViewModel>>(
        Collection::Query::Create<&FactionSelectionViewModel::QueryFactions>(self),
        Collection::Comparer::Static(&FactionSelectionViewModel::SameFaction),
        Collection::Factory::Create<&FactionSelectionViewModel::MakeCard>(self),
        Collection::Remover::Static(&FactionSelectionViewModel::DestroyCard));
}

ferrox::Ref<IFactionViewModel>
FactionSelectionViewModel::MakeCard(ferrox::Ref<FactionRef> faction) {
    // Going through the injected factory keeps the orders, events and follow-up action a card
    // needs out of this class.
    return _factionFactory->Invoke(std::move(faction));
}

// Ends the card's view model explicitly instead of leaving it to the last reference; null is
// ignored.
void FactionSelectionViewModel::DestroyCard(ferrox::Ref<IFactionViewModel> card) {
    if (card)
        card->Destroy();
}

// --- a card

FERROX_DESCRIBE(FactionViewModel) {
    VORN_FACTIONVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Choose);
    FERROX_METHOD(builder, ReadName);
    FERROX_METHOD(builder, ReadIcon);
    FERROX_METHOD(builder, ReadSmallIcon);
}

ferrox::Ref<FactionViewModel> FactionViewModel::New(ferrox::Ref<System::Object> orders,
                                                    ferrox::Ref<FactionRef> faction,
                                                    ferrox::Ref<System::Action<>> choose,
                                                    ferrox::Ref<System::Object> gameEvents) {
    // Tested here because Choose casts to a reference, which would throw on a wrong type. The
    // choose action and the events may be null, as Choose tests both.
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    if (!faction)
        ferrox::corlib::ThrowArgumentNull("faction");
    ferrox::Ref<FactionViewModel> vm = ferrox::New<FactionViewModel>();
    vm->_orders = std::move(orders);
    vm->_faction = std::move(faction);
    vm->_choose = std::move(choose);
    vm->_gameEvents = std::move(gameEvents);
    return vm;
}

ferrox::StringRef FactionViewModel::ReadName() {
    return _faction->get_name();
}

// The large picture's name is derived from the faction's id, whereas the small icon's name comes
// from the faction's own data.
ferrox::StringRef FactionViewModel::ReadIcon() {
    return ferrox::NewString(FactionIconOf(_faction->id.Get()));
}

ferrox::StringRef FactionViewModel::ReadSmallIcon() {
    return _faction->smallIcon;
}

// Hands over the reading method, not a finished value, so the readable itself can fetch the name.
// The two icon properties work the same way.
Readable<ferrox::StringRef> FactionViewModel::name() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&FactionViewModel::ReadName>(
            ferrox::Ref<FactionViewModel>(this)));
}

Readable<ferrox::StringRef> FactionViewModel::icon() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&FactionViewModel::ReadIcon>(
            ferrox::Ref<FactionViewModel>(this)));
}

Readable<ferrox::StringRef> FactionViewModel::smallIcon() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&FactionViewModel::ReadSmallIcon>(
            ferrox::Ref<FactionViewModel>(this)));
}

void FactionViewModel::Choose() {
    // The follow-up leaves this screen, which may release the card; the local reference keeps it
    // alive until the method ends.
    const ferrox::Ref<FactionViewModel> keep(this);
    // The order is given before the event and the follow-up, so ContinueToGame runs with the
    // faction already ordered.
    dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_orders).SetFaction(_faction, true);
    if (Analytics* events = EventsOf(_gameEvents))
        Services::Analytics::Raise(events->OnFactionSelected);
    // The local copy holds the action for the length of the call. With no action, choosing still
    // gives the order and raises the event.
    if (ferrox::Ref<System::Action<>> choose = _choose)
        choose->Invoke();
}

void RegisterFactionSelectionViewModelClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IFactionViewModel>(image, kFactionSelectionNamespace);
    ferrox::RegisterClass<IFactionSelectionViewModel>(image, kFactionSelectionNamespace);
    ferrox::RegisterClass<FactionFactory>(image, kFactionSelectionNamespace);
    // The explicit name registers the delegate as nested in FactionSelectionRegistration, although
    // the C++ type stands at namespace level and the class only has an alias for it.
    ferrox::RegisterClass<ItemViewModelFactory>(
        image, kFactionSelectionNamespace, "FactionSelectionRegistration/ItemViewModelFactory");
    ferrox::RegisterClass<FactionSelectionViewModel>(image, kFactionSelectionNamespace);
    ferrox::RegisterClass<FactionViewModel>(image, kFactionSelectionNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::FactionSelection
