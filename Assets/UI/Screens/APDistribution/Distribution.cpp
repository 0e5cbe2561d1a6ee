/*
 * Builds the player profile's view model from injected factories and keeps it subscribed to the
 * play rules and, if there is one, the alliance digest. New validates its arguments, fills a
 * holder for each of the four parts and subscribes last; OnDestroyed unsubscribes first and then
 * destroys the parts. A change from either source arrives at HandleChanged, which signals the view
 * model. Stat rows take another path: stats() describes a cached collection whose delegates list
 * the stats, make the rows and destroy them.
 */
#include "UI/Screens/APDistribution/Distribution.h"

#include "Game/Model/Mail/MailServices.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::APDistribution {

using M_PlayRules = Tarnwick::Game::Model::Rules::PlayRules;
using UIIoC::Common::ViewModels::ValueHolder;
using ProfileRef = ferrox::Ref<DistributionViewModel>;
using StatList = System::Collections::Generic::List<CoreStat>;

namespace {
// Rows are matched by stat alone, so a row's current values play no part in the comparison.
bool SameProfileStat(CoreStat a, CoreStat b) {
    return a == b;
}
void DestroyProfileRow(StatRef row) {
    if (row)
        row->Destroy();
}
// VM is deduced as the Ref type itself. The holder is null on an instance not made through New,
// and the value is null if a part's factory returned null.
template <class VM> void DestroyHeld(const ferrox::Ref<ValueHolder<VM>>& holder) {
    if (holder && holder->get_value())
        holder->get_value()->Destroy();
}
} // namespace

VORN_DESCRIBE_SHELL_DELEGATE(TopInventoryViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(RechargersViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(GeneralPlayerInfoViewModelFactory)

FERROX_DESCRIBE(IDistributionViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(DistributionViewModel){VORN_DISTRIBUTIONVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)}

ProfileRef DistributionViewModel::New(ferrox::Ref<System::Object> info,
                                      ferrox::Ref<System::Object> digest,
                                      ferrox::Ref<TopInventoryViewModelFactory> topInventory,
                                      ferrox::Ref<RechargersViewModelFactory> rechargers,
                                      ferrox::Ref<GeneralPlayerInfoViewModelFactory> generalInfo,
                                      ferrox::Ref<StatisticViewModelFactory> statistic,
                                      ferrox::Ref<StatViewModelFactory> stats) {
    // The cast covers two cases at once: a null info and an object that is not PlayRules both
    // raise the argument error for "info", before anything is created.
    auto* rules = dynamic_cast<M_PlayRules*>(info.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("info");
    if (!topInventory || !rechargers || !generalInfo || !statistic || !stats)
        ferrox::corlib::ThrowArgumentNull("factories");
    ProfileRef vm = ferrox::New<DistributionViewModel>();
    vm->_topInventoryViewModel = ValueHolder<ferrox::Ref<ITopInventoryViewModel>>::New();
    vm->_rechargersViewModel = ValueHolder<ferrox::Ref<IRechargersViewModel>>::New();
    vm->_generalPlayerInfoViewModel = ValueHolder<ferrox::Ref<IGeneralPlayerInfoViewModel>>::New();
    vm->_statisticViewModel = ValueHolder<ferrox::Ref<IStatisticViewModel>>::New();
    // rules was taken from info before this move and still points at the same object, which _info
    // now keeps alive.
    vm->_info = std::move(info);
    vm->_statFactory = std::move(stats);
    vm->_digest = std::move(digest);
    vm->_generalPlayerInfoViewModel->set_value(generalInfo->Invoke());
    vm->_topInventoryViewModel->set_value(topInventory->Invoke());
    vm->_rechargersViewModel->set_value(rechargers->Invoke());
    vm->_statisticViewModel->set_value(statistic->Invoke());
    // One delegate serves both sources. Subscribing after the holders are filled means a change
    // raised while the parts are being made does not reach a half-built profile.
    auto changed = System::Action<>::Create<&DistributionViewModel::HandleChanged>(vm);
    rules->add_OnSomeStateChanged(changed);
    // A null digest, or one that does not implement IAllianceDigest, gives a null cast and the
    // profile goes without summary updates.
    if (auto* alliance = dynamic_cast<Services::IAllianceDigest*>(vm->_digest.Get()))
        alliance->add_OnSummarySynced(changed);
    return vm;
}

void DistributionViewModel::OnDestroyed() {
    // Holds a reference for the whole method, since removing the handlers releases references to
    // this object. Removal uses a newly made delegate, so it relies on delegates being equal by
    // target and method, not by instance.
    ProfileRef keep(this);
    auto changed = System::Action<>::Create<&DistributionViewModel::HandleChanged>(keep);
    if (auto* rules = dynamic_cast<M_PlayRules*>(_info.Get()))
        rules->remove_OnSomeStateChanged(changed);
    if (auto* alliance = dynamic_cast<Services::IAllianceDigest*>(_digest.Get()))
        alliance->remove_OnSummarySynced(changed);
    DestroyHeld(_generalPlayerInfoViewModel);
    DestroyHeld(_topInventoryViewModel);
    DestroyHeld(_rechargersViewModel);
    DestroyHeld(_statisticViewModel);
    // The base runs last, after the handlers and parts are gone.
    BaseViewModel::OnDestroyed();
}

// The order of kSpendableStats becomes the order of the rows. The list does not depend on _info,
// so a rules change never alters which stats are listed.
ferrox::Ref<StatList> DistributionViewModel::ReadStats() {
    ferrox::Ref<StatList> stats = StatList::New();
    for (CoreStat stat : kSpendableStats)
        stats->Add(stat);
    return stats;
}

StatRef DistributionViewModel::MakeStat(CoreStat stat) {
    return _statFactory->Invoke(stat);
}

// The query and the factory are bound to this view model, while the comparer and the remover are
// static because they need no instance.
ferrox::Ref<StatCollection> DistributionViewModel::stats() {
    return CacheCollection<CoreStat, StatRef>(
        StatCollection::Query::Create<&DistributionViewModel::ReadStats>(ProfileRef(this)),
        StatCollection::Comparer::Static(&SameProfileStat),
        StatCollection::Factory::Create<&DistributionViewModel::MakeStat>(ProfileRef(this)),
        StatCollection::Remover::Static(&DestroyProfileRow));
}

Readable<ferrox::Ref<ITopInventoryViewModel>> DistributionViewModel::topInventoryViewModel() {
    return _topInventoryViewModel;
}
Readable<ferrox::Ref<IRechargersViewModel>> DistributionViewModel::rechargersViewModel() {
    return _rechargersViewModel;
}
Readable<ferrox::Ref<IGeneralPlayerInfoViewModel>>
DistributionViewModel::generalPlayerInfoViewModel() {
    return _generalPlayerInfoViewModel;
}
Readable<ferrox::Ref<IStatisticViewModel>> DistributionViewModel::statisticViewModel() {
    return _statisticViewModel;
}

void RegisterDistributionClasses(ferrox::Image& image) {
    ferrox::RegisterClass<TopInventoryViewModelFactory>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<RechargersViewModelFactory>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<GeneralPlayerInfoViewModelFactory>(image, kAPDistributionNamespace);
    // The interface is registered before the class that derives from it.
    ferrox::RegisterClass<IDistributionViewModel>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<DistributionViewModel>(image, kAPDistributionNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::APDistribution
