#include "ClientKit/Timer/Timer.h"
#include "FakeEngine.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/Injector.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/KeptViewModels.h"
#include "ViewModelsTestSupport.h"
#include "ferrox/runtime/Exception.h"

#include <gtest/gtest.h>

namespace Vorn::Tarnwick::UIIoC::Common::ViewModels {
namespace {

using Testing::Log;
using Strings = std::vector<std::string>;

int g_level = 1;
bool g_busy = false;
int g_remaining = 0;
int g_getterCalls = 0;

// A view model of the shape screens write: each property a getter over its own method.
class SampleViewModel final : public BaseViewModel {
    FERROX_CLASS(SampleViewModel, BaseViewModel)
public:
    SampleViewModel() = default;
    std::int32_t ReadLevel() {
        ++g_getterCalls;
        return g_level;
    }
    bool IsBusy() { return g_busy; }
    std::int32_t ReadRemaining() { return g_remaining; }
    ferrox::StringRef ReadName() { return ferrox::NewString("x"); }
    std::int32_t ReadLate() {
        ++g_lateReads;
        return 0;
    }
    bool Always() { return true; }
    ferrox::Ref<DelegateValue<std::int32_t>> late() {
        return CacheVolatile(
            System::Func<bool>::Create<&SampleViewModel::Always>(Self()),
            System::Func<std::int32_t>::Create<&SampleViewModel::ReadLate>(Self()));
    }
    static inline int g_lateReads = 0;

    ferrox::Ref<DelegateValue<std::int32_t>> level() {
        return Cache(System::Func<std::int32_t>::Create<&SampleViewModel::ReadLevel>(Self()));
    }
    ferrox::Ref<DelegateValue<std::int32_t>> remaining() {
        return CacheVolatile(
            System::Func<bool>::Create<&SampleViewModel::IsBusy>(Self()),
            System::Func<std::int32_t>::Create<&SampleViewModel::ReadRemaining>(Self()));
    }
    // The level getter filed under another kind.
    ferrox::Ref<MappingDelegateValue<std::int32_t, std::int32_t>> levelMapped() {
        return Cache(
            System::Func<std::int32_t>::Create<&SampleViewModel::ReadLevel>(Self()),
            System::Func<std::int32_t, std::int32_t>::Static([](std::int32_t v) { return v; }),
            System::Action<std::int32_t>::Static([](std::int32_t) {}));
    }
    // A fresh closure every call: a new key each time.
    ferrox::Ref<DelegateValue<std::int32_t>> fresh() {
        return Cache(System::Func<std::int32_t>::Bind(ferrox::New<Testing::Named>(),
                                                      [](Testing::Named*) { return 1; }));
    }
    using BaseViewModel::SignalStuffThatChanged;
    std::int32_t CachedCount() const { return _signallables ? _signallables->Count() : 0; }
    std::int32_t ScratchLength() const {
        return _signallablesCopy ? _signallablesCopy.Length() : -1;
    }

    void OnDestroying() override { Log().push_back("destroying"); }
    void OnDestroyed() override {
        Log().push_back("destroyed");
        BaseViewModel::OnDestroyed();
    }

private:
    ferrox::Ref<SampleViewModel> Self() { return ferrox::Ref<SampleViewModel>(this); }
};
FERROX_DESCRIBE(SampleViewModel) {}

class ViewModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        timer = ClientKit::Common::Timer::Create();
        g_level = 1;
        g_busy = false;
        g_remaining = 0;
        g_getterCalls = 0;
        Log().clear();
    }
    ferrox::Ref<SampleViewModel> Make() {
        ferrox::Ref<SampleViewModel> vm = ferrox::New<SampleViewModel>();
        vm->Setup(ferrox::Ref<System::Object>(timer.Get()));
        return vm;
    }
    ClientKit::Testing::FakeEngine engine;
    ferrox::Ref<ClientKit::Common::Timer> timer;
};

TEST_F(ViewModelTest, OneGetterIsCachedOnceAndSignalledOnRequest) {
    auto vm = Make();
    auto level = vm->level();
    EXPECT_EQ(vm->level().Get(), level.Get());
    EXPECT_EQ(g_getterCalls, 1);
    EXPECT_EQ(level->get_value(), 1);
    level->add_onValueChanged(Testing::Listener("level"));
    engine.Frame(); // plain entries are not re-read by the timer
    EXPECT_EQ(g_getterCalls, 1);
    g_level = 2;
    vm->SignalStuffThatChanged();
    vm->SignalStuffThatChanged();
    EXPECT_EQ(Log(), Strings{"level"});
    EXPECT_EQ(level->get_value(), 2);
    // Another instance's getter is another key.
    auto other = Make();
    EXPECT_NE(other->level().Get(), level.Get());
    // A kind mismatch under one key fails; the first entry stays.
    EXPECT_THROW(vm->levelMapped(), ferrox::ScriptException);
    EXPECT_EQ(vm->level().Get(), level.Get());
    // Fresh closures never match.
    vm->fresh();
    vm->fresh();
    EXPECT_EQ(vm->CachedCount(), 3);
}

// The table is searched in order while small and through its index once it has grown: a getter
// is found again whatever the table's size when it was filed and when it is asked for.
TEST_F(ViewModelTest, AGetterIsFoundAgainAtEverySizeOfTheTable) {
    for (const int before : {0, 1, 15, 16, 17, 40}) {
        SCOPED_TRACE(before);
        g_getterCalls = 0;
        auto vm = Make();
        for (int i = 0; i < before; ++i)
            vm->fresh();
        auto level = vm->level();
        EXPECT_EQ(vm->level().Get(), level.Get());
        for (int i = 0; i < 20; ++i)
            vm->fresh();
        EXPECT_EQ(vm->level().Get(), level.Get());
        EXPECT_THROW(vm->levelMapped(), ferrox::ScriptException);
        EXPECT_EQ(vm->CachedCount(), before + 21);
        EXPECT_EQ(g_getterCalls, 1);
        g_level = before + 2;
        vm->SignalStuffThatChanged();
        EXPECT_EQ(level->get_value(), before + 2);
        g_level = 1;
    }
}

TEST_F(ViewModelTest, ScratchArrayGrowsOnlyWithTheTable) {
    auto vm = Make();
    vm->SignalStuffThatChanged();
    EXPECT_EQ(vm->ScratchLength(), 0);
    vm->level();
    vm->fresh();
    vm->SignalStuffThatChanged();
    EXPECT_EQ(vm->ScratchLength(), 2);
    vm->SignalStuffThatChanged();
    EXPECT_EQ(vm->ScratchLength(), 2);
}

TEST_F(ViewModelTest, VolatileValuesFollowTheTimerAndItsPredicate) {
    auto vm = Make();
    vm->level();
    g_remaining = 30;
    auto remaining = vm->remaining();
    EXPECT_EQ(remaining->get_value(), 0); // predicate false: the default, retriever not read
    remaining->add_onValueChanged(Testing::Listener("remaining"));
    vm->SignalStuffThatChanged();
    g_busy = true;
    vm->SignalStuffThatChanged(); // volatile entries wait for the timer
    EXPECT_TRUE(Log().empty());
    engine.Frame();
    EXPECT_EQ(Log(), Strings{"remaining"});
    EXPECT_EQ(remaining->get_value(), 30);
    engine.Frame();
    EXPECT_EQ(Log(), Strings{"remaining"});
    g_busy = false;
    engine.Frame();
    EXPECT_EQ(remaining->get_value(), 0);
    // Destruction unhooks the timer and runs the protocol in order.
    vm->add_onDestroyed(Testing::Listener("onDestroyed"));
    Log().clear();
    vm->Destroy();
    EXPECT_EQ(Log(), (Strings{"destroying", "onDestroyed", "destroyed"}));
    g_busy = true;
    Log().clear();
    engine.Frame();
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(remaining->get_value(), 0);
}

TEST_F(ViewModelTest, AVolatileValueMadeDuringAnUpdateWaitsForTheNextOne) {
    static ferrox::Ref<SampleViewModel> vm;
    vm = Make();
    g_busy = true;
    auto remaining = vm->remaining();
    // The first change makes another volatile value from inside the update's walk.
    remaining->add_onValueChanged(System::Action<>::Static([] { vm->late(); }));
    SampleViewModel::g_lateReads = 0;
    g_remaining = 5;
    engine.Frame();
    EXPECT_EQ(SampleViewModel::g_lateReads, 1); // made (read once), not signalled this frame
    engine.Frame();
    EXPECT_EQ(SampleViewModel::g_lateReads, 2);
    vm->Destroy();
    vm = nullptr;
}

TEST_F(ViewModelTest, VolatileWithoutTimerFails) {
    ferrox::Ref<SampleViewModel> vm = ferrox::New<SampleViewModel>();
    EXPECT_THROW(vm->remaining(), ferrox::ScriptException);
}

TEST_F(ViewModelTest, InjectionHandsTheContainersTimer) {
    DI::Injector::ResetForTests();
    auto container = DI::Injector::GetContainerInstance();
    ferrox::Ref<System::Object> timerObject(timer.Get());
    static ferrox::Ref<System::Object> registeredTimer;
    registeredTimer = timerObject;
    container->Register<ClientKit::Common::ITimer>(
        [](ferrox::Ref<DI::Container>) { return registeredTimer; });
    ferrox::New<BaseViewModelRegistration>()->Register(container);
    auto vm = BaseViewModel::MakeViewModel<SampleViewModel>();
    EXPECT_EQ(vm->timer().Get(), timerObject.Get());
    registeredTimer = nullptr;
    DI::Injector::ResetForTests();
}

// Without an ITimer to resolve the injection's failure reaches the maker of the view model.
TEST_F(ViewModelTest, AnUnresolvableTimerFailsTheMaking) {
    DI::Injector::ResetForTests();
    ferrox::New<BaseViewModelRegistration>()->Register(DI::Injector::GetContainerInstance());
    EXPECT_THROW(BaseViewModel::MakeViewModel<SampleViewModel>(), ferrox::ScriptException);
    DI::Injector::ResetForTests();
}

// The destroy protocol: OnDestroying, then the handlers of onDestroyed (one added twice runs
// twice, one removed not at all), then OnDestroyed.
TEST_F(ViewModelTest, DestroyRaisesItsEventBetweenTheTwoHooks) {
    auto vm = Make();
    auto twice = Testing::Listener("event");
    vm->add_onDestroyed(twice);
    vm->add_onDestroyed(twice);
    auto gone = Testing::Listener("removed");
    vm->add_onDestroyed(gone);
    vm->remove_onDestroyed(gone);
    vm->Destroy();
    EXPECT_EQ(Log(), (Strings{"destroying", "event", "event", "destroyed"}));
}

TEST_F(ViewModelTest, DestructionDisposesMappingsAndCollections) {
    auto vm = Make();
    vm->levelMapped();
    Log().clear();
    vm->Destroy();
    vm->Destroy(); // no flag: the protocol runs again
    EXPECT_EQ(Log(), (Strings{"destroying", "destroyed", "destroying", "destroyed"}));
}

// A view model none of whose values was read holds no table: signalling, the timer and its
// destruction find nothing to do; the first value read afterwards is cached and signalled.
TEST_F(ViewModelTest, AViewModelWithNothingReadSignalsAndDiesWithoutATable) {
    auto vm = Make();
    vm->SignalStuffThatChanged();
    engine.Frame();
    EXPECT_EQ(vm->CachedCount(), 0);
    EXPECT_EQ(vm->ScratchLength(), 0);
    auto level = vm->level();
    EXPECT_EQ(vm->CachedCount(), 1);
    level->add_onValueChanged(Testing::Listener("level"));
    g_level = 3;
    vm->SignalStuffThatChanged();
    EXPECT_EQ(level->get_value(), 3);
    EXPECT_EQ(Log(), std::vector<std::string>{"level"});
    auto untouched = Make();
    untouched->Destroy();
    EXPECT_EQ(Log(), (std::vector<std::string>{"level", "destroying", "destroyed"}));
    vm->Destroy();
}

// Set aside, a view model hears neither the timer nor anything else; taken back, each cached and
// each volatile value that changed meanwhile is signalled once, the others not at all, and the
// timer is followed again only when it was before.
TEST_F(ViewModelTest, ASuspendedViewModelSignalsWhatChangedOnceWhenResumed) {
    auto vm = Make();
    g_busy = true;
    auto level = vm->level();
    auto remaining = vm->remaining();
    auto late = vm->late();
    EXPECT_EQ(remaining->get_value(), 0);
    level->add_onValueChanged(Testing::Listener("level"));
    remaining->add_onValueChanged(Testing::Listener("remaining"));
    late->add_onValueChanged(Testing::Listener("late"));
    vm->Suspend();
    vm->Suspend(); // a second call changes nothing
    EXPECT_TRUE(vm->IsSuspended());
    g_level = 2;
    g_remaining = 30;
    const int lateReads = SampleViewModel::g_lateReads;
    engine.Frame();
    engine.Frame();
    EXPECT_TRUE(Log().empty()) << "the timer is unhooked while suspended";
    EXPECT_EQ(SampleViewModel::g_lateReads, lateReads);
    EXPECT_EQ(level->get_value(), 1);
    vm->Resume();
    EXPECT_FALSE(vm->IsSuspended());
    EXPECT_EQ(Log(), (Strings{"level", "remaining"})) << "the unchanged value is not signalled";
    EXPECT_EQ(level->get_value(), 2);
    EXPECT_EQ(remaining->get_value(), 30);
    Log().clear();
    vm->Resume(); // not suspended: nothing
    EXPECT_TRUE(Log().empty());
    g_remaining = 31;
    engine.Frame();
    EXPECT_EQ(Log(), Strings{"remaining"}) << "the timer is followed again";

    // A view model that never followed the timer does not start to when resumed.
    auto plain = Make();
    auto plainLevel = plain->level();
    plainLevel->add_onValueChanged(Testing::Listener("plain"));
    plain->Suspend();
    plain->Resume();
    Log().clear();
    g_level = 3;
    engine.Frame();
    EXPECT_TRUE(Log().empty());
    // Destroyed while suspended: the protocol runs and the timer stays unhooked.
    vm->Suspend();
    vm->Destroy();
    g_remaining = 40;
    Log().clear();
    engine.Frame();
    EXPECT_TRUE(Log().empty());
}

class OtherViewModel final : public BaseViewModel {
    FERROX_CLASS(OtherViewModel, BaseViewModel)
public:
    OtherViewModel() = default;
};
FERROX_DESCRIBE(OtherViewModel) {}

TEST_F(ViewModelTest, AKeeperHandsBackOnlyWhatItWasLentForAMatchingModel) {
    auto keeper = KeptViewModels::New();
    ferrox::Ref<System::Object> a = Testing::Target("model a"), b = Testing::Target("model b");
    auto first = Make(), second = Make();
    EXPECT_FALSE(keeper->Take(a)) << "nothing kept yet";
    EXPECT_FALSE(keeper->Keep(first)) << "an item never lent is not kept";
    EXPECT_FALSE(first->IsSuspended());
    keeper->Lend(a, first);
    keeper->Lend(a, first); // lent once only
    keeper->Lend(b, second);
    keeper->Lend(nullptr, second);
    EXPECT_EQ(keeper->LentCount(), 2);
    EXPECT_FALSE(keeper->Take(a)) << "a lent item is not handed out again";
    ASSERT_TRUE(keeper->Keep(first));
    EXPECT_TRUE(first->IsSuspended());
    EXPECT_FALSE(keeper->Keep(first)) << "kept already: no longer lent";
    EXPECT_EQ(keeper->KeptCount(), 1);
    EXPECT_FALSE(keeper->Take(b)) << "another model";
    EXPECT_FALSE(keeper->TakeAs<OtherViewModel>(a)) << "another kind";
    EXPECT_EQ(keeper->KeptCount(), 1);
    ferrox::Ref<SampleViewModel> taken = keeper->TakeAs<SampleViewModel>(a);
    ASSERT_EQ(taken.Get(), first.Get());
    EXPECT_FALSE(taken->IsSuspended()) << "handed out resumed";
    EXPECT_EQ(keeper->ReusedCount(), 1);
    EXPECT_EQ(keeper->KeptCount(), 0);
    // Handed out again it is lent under the model asked for; a matcher decides what matches.
    ASSERT_TRUE(keeper->Keep(first));
    const auto byName = +[](System::Object* kept, System::Object* wanted) {
        return static_cast<Testing::Named*>(kept)->name.substr(0, 5) ==
               static_cast<Testing::Named*>(wanted)->name.substr(0, 5);
    };
    EXPECT_EQ(keeper->Take(b, byName).Get(), first.Get());
    ASSERT_TRUE(keeper->Keep(first));
    EXPECT_FALSE(keeper->Take(a)) << "now kept under the model it was taken for";
    EXPECT_EQ(keeper->Take(b).Get(), first.Get());

    // A forgotten item is no longer lent; a full keeper keeps nothing more.
    keeper->Forget(second.Get());
    EXPECT_FALSE(keeper->Keep(second));
    auto small = KeptViewModels::New(1);
    small->Lend(a, first);
    small->Lend(b, second);
    EXPECT_TRUE(small->Keep(first));
    EXPECT_FALSE(small->Keep(second));
    EXPECT_FALSE(second->IsSuspended()) << "refused items are left as they are";
    EXPECT_EQ(small->LentCount(), 0);
    EXPECT_THROW(KeptViewModels::New(-1), ferrox::ScriptException);
    // Past four times the capacity the oldest lent item is forgotten.
    auto capped = KeptViewModels::New(1);
    std::vector<ferrox::Ref<SampleViewModel>> many;
    for (int i = 0; i < 5; ++i) {
        many.push_back(Make());
        capped->Lend(a, many.back());
    }
    EXPECT_EQ(capped->LentCount(), 4);
    EXPECT_FALSE(capped->Keep(many.front()));
    EXPECT_TRUE(capped->Keep(many.back()));
    capped->Dispose();

    // Dropping destroys the kept items and leaves the lent ones lent.
    auto dropped = Make();
    keeper->Lend(a, dropped);
    ASSERT_TRUE(keeper->Keep(dropped));
    Log().clear();
    keeper->DropKept();
    EXPECT_EQ(Log(), (Strings{"destroying", "destroyed"}));
    EXPECT_EQ(keeper->KeptCount(), 0);
    EXPECT_EQ(keeper->LentCount(), 1);
    EXPECT_FALSE(keeper->Take(a));

    // Disposing destroys the kept items only.
    auto kept = Make();
    keeper->Lend(a, kept);
    keeper->Lend(b, second);
    ASSERT_TRUE(keeper->Keep(kept));
    Log().clear();
    keeper->Dispose();
    EXPECT_EQ(Log(), (Strings{"destroying", "destroyed"}));
    EXPECT_EQ(keeper->KeptCount(), 0);
    EXPECT_EQ(keeper->LentCount(), 0);
    EXPECT_FALSE(keeper->Take(a));
    small->Dispose();
}

TEST(DelegateCommandTest, ExecutesAndCanAlwaysExecuteByDefault) {
    Log().clear();
    auto command = DelegateCommand::New(Testing::Listener("run"));
    EXPECT_TRUE(command->get_CanExecute()->get_value());
    command->Execute();
    command->Execute();
    EXPECT_EQ(Log(), (Strings{"run", "run"}));
    EXPECT_THROW(DelegateCommand::New(nullptr), ferrox::ScriptException);
}

} // namespace

void Testing::RegisterViewModelTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<SampleViewModel>(image, "Vorn.Tests");
    ferrox::RegisterClass<OtherViewModel>(image, "Vorn.Tests");
}

} // namespace Vorn::Tarnwick::UIIoC::Common::ViewModels
