/*
 * Checks the UI state machine: entering and leaving states, finding the reaction for an event,
 * chains of reactions and transits, and machines nested in states. Tests set up a machine through
 * the fluid calls, enter it and dispatch events, while states and reactions write their names to a
 * shared log that shows the order. Setup enters nothing: StartsIn only names the first state, and
 * Enter makes it current.
 */
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "ViewModelsTestSupport.h"
#include "ferrox/runtime/Exception.h"

#include <gtest/gtest.h>

namespace Vorn::Tarnwick::UIIoC::Common::Fsm {
namespace {

using ViewModels::Testing::Log;
using ViewModels::Testing::Named;
using Strings = std::vector<std::string>;

class EvtBase : public System::Object {
    FERROX_CLASS(EvtBase, System::Object)
public:
    EvtBase() = default;
};
// Derives from EvtBase so that one object can be dispatched under two kinds; EvtHide is unrelated
// to both.
class EvtShow final : public EvtBase {
    FERROX_CLASS(EvtShow, EvtBase)
public:
    EvtShow() = default;
};
class EvtHide final : public System::Object {
    FERROX_CLASS(EvtHide, System::Object)
public:
    EvtHide() = default;
};
FERROX_DESCRIBE(EvtBase) {}
FERROX_DESCRIBE(EvtShow) {}
FERROX_DESCRIBE(EvtHide) {}

// A state logging its enter and exit under its name.
ferrox::Ref<DelegateState> Logged(const std::string& name) {
    // One target carries the name for both actions, since the lambdas capture nothing and get it
    // as their argument.
    auto target = ViewModels::Testing::Target(name);
    return DelegateState::New(
        System::Action<>::Bind(target, [](Named* n) { Log().push_back("enter " + n->name); }),
        System::Action<>::Bind(target, [](Named* n) { Log().push_back("exit " + n->name); }));
}

// Logs the given name and ignores the event, so each reaction can be told apart in the log.
template <class E> ferrox::Ref<Reaction<E>> Note(const std::string& name) {
    return Reaction<E>::Bind(ViewModels::Testing::Target(name),
                             [](Named* n, ferrox::Ref<E>) { Log().push_back(n->name); });
}

// Converts a typed reference to the base object type, so that its pointer can be compared with
// that of get_state.
ferrox::Ref<System::Object> Obj(const ferrox::Ref<System::Object>& o) {
    return o;
}

TEST(FsmTest, DispatchTable) {
    auto a = Logged("a"), b = Logged("b");
    auto fsm = Fsm::New();
    fsm->StartsIn(a)->On<EvtShow>(Note<EvtShow>("a:show"));
    // b gets no reactions of its own, so events that arrive in b fall through to the any-state
    // ones.
    fsm->In(b);
    fsm->InAny()->On<EvtShow>(Note<EvtShow>("any:show"))->On<EvtHide>()->TransitTo(b);
    Log().clear();
    fsm->Enter();
    EXPECT_EQ(fsm->get_state().Get(), Obj(a).Get());
    // The state's reaction hides the any-state one.
    EXPECT_TRUE(fsm->Dispatch(ferrox::New<EvtShow>()));
    // Exact kind only: dispatched as the base kind, nothing is found.
    EXPECT_FALSE(fsm->Dispatch(ferrox::Ref<EvtBase>(ferrox::New<EvtShow>())));
    EXPECT_TRUE(fsm->Dispatch(ferrox::New<EvtHide>()));
    EXPECT_TRUE(fsm->Dispatch(ferrox::New<EvtShow>())); // in b: the any-state reaction
    // The dispatch as EvtBase leaves no entry here, neither from the state nor from the any-state.
    EXPECT_EQ(Log(), (Strings{"enter a", "a:show", "exit a", "enter b", "any:show"}));
}

TEST(FsmTest, ChainsRunInOrderWithTransitsBetween) {
    auto a = Logged("a"), b = Logged("b");
    auto fsm = Fsm::New();
    fsm->StartsIn(a)
        ->On<EvtShow>(Note<EvtShow>("first"))
        ->TransitTo(b)
        ->Execute(Note<EvtShow>("second"));
    fsm->In(a)->On<EvtHide>(); // opens the step, registers nothing
    fsm->Enter();
    Log().clear();
    EXPECT_TRUE(fsm->Dispatch(ferrox::New<EvtShow>()));
    // The chain goes on after its transit: "second" runs when a has been left and b entered,
    // though the chain was set up on a.
    EXPECT_EQ(Log(), (Strings{"first", "exit a", "enter b", "second"}));
    // Back to a, where the step for EvtHide was opened. Without a reaction, dispatching it must
    // still report false.
    fsm->Transit(a);
    EXPECT_FALSE(fsm->Dispatch(ferrox::New<EvtHide>()));
}

// In a, the state's "hide" wins over "any:hide". After EvtShow has moved the machine to b, the
// same event reaches the any-state reaction, which proves that both On calls were filed under a.
TEST(FsmTest, SetUpThroughTheInterfacesFilesIntoTheSameState) {
    auto a = Logged("a"), b = Logged("b");
    auto fsm = Fsm::New();
    IFsmFluidApi& machine = *fsm;
    ferrox::Ref<FsmStateFluidApi> inA = machine.StartsIn(a);
    IFsmStateFluidApi& stateStep = *inA;
    ferrox::Ref<FsmEventFluidApi<EvtShow>> onShow = stateStep.On<EvtShow>(Note<EvtShow>("show"));
    IFsmEventFluidApi<EvtShow>& eventStep = *onShow;
    eventStep.TransitTo(b);
    // An event step is a state step too: its On files into state a.
    IFsmStateFluidApi& again = *onShow;
    again.On<EvtHide>(Note<EvtHide>("hide"));
    machine.InAny()->On<EvtHide>(Note<EvtHide>("any:hide"));
    fsm->Enter();
    Log().clear();
    EXPECT_TRUE(fsm->Dispatch(ferrox::New<EvtHide>()));
    EXPECT_TRUE(fsm->Dispatch(ferrox::New<EvtShow>()));
    EXPECT_TRUE(fsm->Dispatch(ferrox::New<EvtHide>())); // in b: the any-state reaction
    EXPECT_EQ(Log(), (Strings{"hide", "show", "exit a", "enter b", "any:hide"}));
}

// Both transits lead from a to a. TransitTo leaves and enters it again, while
// TransitToIfNotAlreadyIn does nothing, so the first dispatch logs nothing.
TEST(FsmTest, TransitToAgainstTransitToIfNotAlreadyIn) {
    auto a = Logged("a");
    auto fsm = Fsm::New();
    fsm->StartsIn(a)->On<EvtShow>()->TransitTo(a)->On<EvtHide>()->TransitToIfNotAlreadyIn(a);
    fsm->Enter();
    Log().clear();
    fsm->Dispatch(ferrox::New<EvtHide>());
    EXPECT_TRUE(Log().empty());
    fsm->Dispatch(ferrox::New<EvtShow>());
    EXPECT_EQ(Log(), (Strings{"exit a", "enter a"}));
    // Transit with an in-between action: exit, action, enter.
    Log().clear();
    fsm->Transit(a, ViewModels::Testing::Listener("between"));
    EXPECT_EQ(Log(), (Strings{"exit a", "between", "enter a"}));
    // Entering again exits the current state and starts over.
    Log().clear();
    fsm->Enter();
    EXPECT_EQ(Log(), (Strings{"exit a", "enter a"}));
}

// The outer machine's state is a group of two machines and a plain state. Members are entered in
// array order and left in reverse.
TEST(FsmTest, NestedMachinesHandleFirstAndMultiStatesAskEveryMember) {
    auto inner = Fsm::New();
    auto x = Logged("x");
    inner->StartsIn(x)->On<EvtShow>(Note<EvtShow>("inner"));
    auto other = Fsm::New();
    auto y = Logged("y");
    other->StartsIn(y)->On<EvtShow>(Note<EvtShow>("other"));
    auto c = Logged("c");
    auto states = ferrox::ArrayRef<ferrox::Ref<System::Object>>::New(3);
    states[0] = inner;
    states[1] = other;
    states[2] = c;
    auto group = MultiState::New(states);
    auto outer = Fsm::New();
    outer->StartsIn(group)
        ->On<EvtShow>(Note<EvtShow>("outer"))
        ->On<EvtHide>(Note<EvtHide>("outer hide"));
    Log().clear();
    outer->Enter();
    EXPECT_EQ(Log(), (Strings{"enter x", "enter y", "enter c"}));
    Log().clear();
    EXPECT_TRUE(outer->Dispatch(ferrox::New<EvtShow>()));
    // Both machines get the event, even though the first has already handled it, and the outer
    // reaction stays silent because a member did.
    EXPECT_EQ(Log(), (Strings{"inner", "other"}));
    Log().clear();
    // No member reacts to EvtHide, so it comes back to the outer machine's own reaction.
    EXPECT_TRUE(outer->Dispatch(ferrox::New<EvtHide>()));
    EXPECT_EQ(Log(), (Strings{"outer hide"}));
    Log().clear();
    outer->Exit();
    EXPECT_EQ(Log(), (Strings{"exit c", "exit y", "exit x"}));
    EXPECT_EQ(outer->get_state(), nullptr);
}

TEST(FsmTest, ErrorsPropagateAndAMachineWithoutAStateRefusesEvents) {
    auto fsm = Fsm::New();
    EXPECT_THROW(fsm->Dispatch(ferrox::New<EvtShow>()), ferrox::ScriptException);
    fsm->Enter(); // no StartsIn: still no current state
    EXPECT_EQ(fsm->get_state(), nullptr);

    // A null enter action is accepted, so Enter succeeds below and the error comes from the exit
    // action alone.
    auto throwing = DelegateState::New(
        nullptr, System::Action<>::Static([] { ferrox::corlib::ThrowInvalidOperation("exit"); }));
    auto b = Logged("b");
    auto machine = Fsm::New();
    machine->StartsIn(throwing)->On<EvtShow>()->TransitTo(b);
    machine->Enter();
    Log().clear();
    EXPECT_THROW(machine->Dispatch(ferrox::New<EvtShow>()), ferrox::ScriptException);
    EXPECT_TRUE(Log().empty()); // the transit stopped before entering b
    // The current state changes only once the exit has succeeded, so after the error the machine
    // is still in the state it failed to leave.
    EXPECT_EQ(machine->get_state().Get(), Obj(throwing).Get());

    // The single slot is left null. The group can be built with it, and the error comes on
    // entering or dispatching.
    auto holes = ferrox::ArrayRef<ferrox::Ref<System::Object>>::New(1);
    auto group = MultiState::New(holes);
    EXPECT_THROW(group->Enter(), ferrox::ScriptException);
    EXPECT_THROW(group->Dispatch(ferrox::New<EvtShow>()), ferrox::ScriptException);
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Common::Fsm

namespace Vorn::Tarnwick::UIIoC::Common::ViewModels::Testing {
// Defined here because the event classes sit in an unnamed namespace and can't be named from
// another source file. The base kind is registered before the one derived from it.
void RegisterFsmTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<Fsm::EvtBase>(image, "Vorn.Tests");
    ferrox::RegisterClass<Fsm::EvtShow>(image, "Vorn.Tests");
    ferrox::RegisterClass<Fsm::EvtHide>(image, "Vorn.Tests");
}
} // namespace Vorn::Tarnwick::UIIoC::Common::ViewModels::Testing
