/*
 * Turns the play rules into the values and commands of the in-game dialog for spending attribute
 * points. New checks and stores its arguments, subscribes to the rules' state changes and runs the
 * tutorial's created hook; OnDestroyed ends the subscription and runs the destroyed hook. In
 * between, HandleStateChanged signals changes and may close the dialog. The getters wrap the Read
 * and Make methods as callbacks, so points and help visibility are read from the rules and not
 * from copies kept here.
 */
#include "UI/Screens/APDistribution/InGameDistribution.h"

#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::APDistribution {

namespace M = Tarnwick::Game::Model;
namespace Ex = M::Tutorial::Exclusions;
using M::Rules::PlayRules;
using M::Tutorial::Enums::UIElement;
using M::Tutorial::Enums::UIScreen;
using VMRef = ferrox::Ref<InGameDistributionViewModel>;
using StatList = System::Collections::Generic::List<CoreStat>;

namespace {
// The rules are stored as a plain Object, so readers get them back through this cast. Null and an
// object of another type both end in a null reference error, so callers can use the result without
// a check.
PlayRules& DialogRules(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}
bool SameStat(CoreStat a, CoreStat b) {
    return a == b;
}
// A null row is skipped, so the collection may hand over an entry for which no row exists.
void DestroyRow(InGameStatRef row) {
    if (row)
        row->Destroy();
}
} // namespace

VORN_DESCRIBE_SHELL_DELEGATE(InGameStatViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(StatViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(StatisticViewModelFactory)

FERROX_DESCRIBE(IInGameDistributionViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(InGameDistributionViewModel) {
    VORN_INGAMEDISTRIBUTIONVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, ShowHelp);
}

// All four arguments are checked before any is moved and before the object is made, so a failed
// call leaves no subscription behind.
VMRef InGameDistributionViewModel::New(ferrox::Ref<System::Object> info,
                                       ferrox::Ref<InGameStatViewModelFactory> statFactory,
                                       ferrox::Ref<System::Action<>> close,
                                       ferrox::Ref<System::Action<>> showHelp) {
    // The cast yields null for a missing object and for one of the wrong type, so both are
    // reported as the argument "info".
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!statFactory)
        ferrox::corlib::ThrowArgumentNull("statFactory");
    if (!close)
        ferrox::corlib::ThrowArgumentNull("close");
    if (!showHelp)
        ferrox::corlib::ThrowArgumentNull("showHelp");
    VMRef vm = ferrox::New<InGameDistributionViewModel>();
    vm->_info = std::move(info);
    vm->_statFactory = std::move(statFactory);
    vm->_close = std::move(close);
    vm->_showHelp = std::move(showHelp);
    // Read through vm->_info because info itself was moved from above.
    PlayRules& rules = DialogRules(vm->_info);
    // Taken once at opening and not updated later. HandleStateChanged needs it to tell a dialog
    // whose points ran out from one that opened with none.
    vm->_hasPoints = rules.GetAttributePoints() > 0;
    // Subscribing comes after the fields are filled, since the handler uses _info, _close and
    // _hasPoints.
    rules.add_OnSomeStateChanged(
        System::Action<>::Create<&InGameDistributionViewModel::HandleStateChanged>(vm));
    ferrox::Ref<Ex::UI_OnScreenCreated> created =
        rules.GetExclusions()->Get<Ex::UI_OnScreenCreated>([](const Ex::UI_OnScreenCreated& e) {
            return e.screen == UIScreen::IngameDistribution;
        });
    // Runs last, so the hook meets a dialog that is fully set up. Without a matching exclusion, or
    // with one that has no callback, nothing happens.
    if (created && created->onCreated)
        created->onCreated->Invoke(UIScreen::IngameDistribution);
    return vm;
}

void InGameDistributionViewModel::OnDestroyed() {
    // Holds a reference for the whole teardown and serves as the target of the delegate below,
    // which names the same object and method as the one added in New.
    VMRef keep(this);
    if (auto* rules = dynamic_cast<PlayRules*>(_info.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&InGameDistributionViewModel::HandleStateChanged>(keep));
    IInGameDistributionViewModel::OnDestroyed();
    // Cast directly and not through DialogRules, so a missing rules object ends the teardown
    // quietly instead of raising.
    auto* rules = dynamic_cast<PlayRules*>(_info.Get());
    if (!rules)
        return;
    ferrox::Ref<Ex::UI_OnScreenDestroyed> destroyed =
        rules->GetExclusions()->Get<Ex::UI_OnScreenDestroyed>(
            [](const Ex::UI_OnScreenDestroyed& e) {
                return e.screen == UIScreen::IngameDistribution;
            });
    if (destroyed && destroyed->onDestroyed)
        destroyed->onDestroyed->Invoke(UIScreen::IngameDistribution);
}

ferrox::Ref<StatList> InGameDistributionViewModel::ReadStats() {
    ferrox::Ref<StatList> stats = StatList::New();
    for (CoreStat stat : kSpendableStats)
        stats->Add(stat);
    return stats;
}

InGameStatRef InGameDistributionViewModel::MakeStat(CoreStat stat) {
    return _statFactory->Invoke(stat);
}

// ReadStats supplies the keys, SameStat compares them, MakeStat turns a key into a row and
// DestroyRow disposes of a row that is dropped.
ferrox::Ref<InGameStatCollection> InGameDistributionViewModel::stats() {
    return CacheCollection<CoreStat, InGameStatRef>(
        InGameStatCollection::Query::Create<&InGameDistributionViewModel::ReadStats>(VMRef(this)),
        InGameStatCollection::Comparer::Static(&SameStat),
        InGameStatCollection::Factory::Create<&InGameDistributionViewModel::MakeStat>(VMRef(this)),
        InGameStatCollection::Remover::Static(&DestroyRow));
}

Readable<std::int32_t> InGameDistributionViewModel::availableAp() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Create<&InGameDistributionViewModel::ReadPoints>(VMRef(this)));
}

Readable<bool> InGameDistributionViewModel::isHelpButtonVisible() {
    return Cache<bool>(
        System::Func<bool>::Create<&InGameDistributionViewModel::ReadHelpVisible>(VMRef(this)));
}

std::int32_t InGameDistributionViewModel::ReadPoints() {
    return DialogRules(_info).GetAttributePoints();
}

// One hide entry for the help button is enough: Has returns true and the result is false. Entries
// for other elements don't count.
bool InGameDistributionViewModel::ReadHelpVisible() {
    return !DialogRules(_info).GetExclusions()->Has<Ex::UI_HideElement>(
        [](const Ex::UI_HideElement& e) { return e.element == UIElement::HelpButton; });
}

// The local reference keeps the object alive until the end, even if signalling or the close action
// drops the others.
void InGameDistributionViewModel::HandleStateChanged() {
    VMRef keep(this);
    SignalStuffThatChanged();
    // Opened with 3 points, the dialog closes when a change leaves 0. Opened with 0, it stays
    // open, because _hasPoints is false.
    if (_hasPoints && DialogRules(_info).GetAttributePoints() == 0)
        _close->Invoke();
}

void InGameDistributionViewModel::Close() {
    _close->Invoke();
}

void InGameDistributionViewModel::ShowHelp() {
    _showHelp->Invoke();
}

void RegisterInGameDistributionClasses(ferrox::Image& image) {
    ferrox::RegisterClass<InGameStatViewModelFactory>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<StatViewModelFactory>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<StatisticViewModelFactory>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<IInGameDistributionViewModel>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<InGameDistributionViewModel>(image, kAPDistributionNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::APDistribution
