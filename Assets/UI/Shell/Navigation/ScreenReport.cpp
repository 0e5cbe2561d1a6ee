/*
 * Reports screen changes to one process-wide sink: Entered when a watched state is entered, Shown
 * once its view has opened. Watch prepares a state for both by wrapping the view factory of the UI
 * state found inside it and by pairing it with a small reporting state. The sink is looked up at
 * the moment of each report, so states may be watched before a sink is set; until then events are
 * dropped.
 */
#include "UI/Shell/Navigation/ScreenReport.h"

#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Shell/Common/UIStates.h"
#include "ferrox/corlib/System/Delegate.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

namespace Vorn::Tarnwick::UIIoC::Game::Common::ScreenReport {

using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;
using UIIoC::Common::Fsm::DelegateState;
using UIIoC::Common::Fsm::MultiState;
using UIIoC::Common::Views::Appearances::AppearanceEvent;
using UIIoC::Common::Views::Appearances::IAppearance;
using ObjectRef = ferrox::Ref<System::Object>;

namespace {

Sink& Current() {
    static Sink sink;
    return sink;
}

void ReportOf(ScreenEvent event, const System::String* name) {
    // Checking first avoids converting the name when nobody listens.
    if (Current())
        Report(event, ferrox::ToUtf8(name));
}

// The view's appearance, made by the state's own factory, reports Shown once it has opened.
ObjectRef MakeWatchedAppearance(Closure* captured, ObjectRef viewModel) {
    ObjectRef appearance = captured->Get<ViewAppearanceFactory>(1)->Invoke(std::move(viewModel));
    if (auto* a = dynamic_cast<IAppearance*>(appearance.Get()))
        a->add_onOpened(AppearanceEvent::Bind(
            ferrox::Ref<System::String>(captured->Get<System::String>(0)),
            [](System::String* name) { ReportOf(ScreenEvent::Shown, name); }));
    return appearance;
}

// The first plain UI state with a view in `state`: itself, a startable state's own, or one held
// by a multi-state (depth first), as titled screens and screens beside their dialogs' machines
// are built.
UIState* ViewState(System::Object* state, int depth = 0) {
    // Depths 0 to 8 are searched and depth 9 gives null, which also ends the walk if states
    // contain each other. A UI state without a factory gives null too, and a multi-state then
    // tries its next child.
    if (state == nullptr || depth > 8)
        return nullptr;
    if (auto* ui = dynamic_cast<UIState*>(state))
        return ui->_viewAppearanceFactory ? ui : nullptr;
    if (auto* startable = dynamic_cast<StartableUIState*>(state))
        return ViewState(startable->_uiState.Get(), depth + 1);
    if (auto* multi = dynamic_cast<MultiState*>(state))
        for (std::int32_t i = 0; i < multi->_states.Length(); ++i)
            if (UIState* found = ViewState(multi->_states[i].Get(), depth + 1))
                return found;
    return nullptr;
}

} // namespace

void SetSink(Sink sink) {
    Current() = std::move(sink);
}

void PrintEnteredToStandardOutput(Sink next) {
    SetSink([next = std::move(next)](ScreenEvent event, std::string_view state) {
        if (event == ScreenEvent::Entered) {
            // The precision is needed because a string_view need not end in a null character;
            // "Home" prints as "screen: Home".
            std::fprintf(stdout, "screen: %.*s\n", static_cast<int>(state.size()), state.data());
            std::fflush(stdout);
        }
        // An empty next means printing only; otherwise it receives every event, including those
        // not printed.
        if (next)
            next(event, state);
    });
}

void Report(ScreenEvent event, std::string_view state) {
    if (const Sink& sink = Current())
        sink(event, state);
}

ObjectRef Watch(ferrox::StringRef name, ObjectRef state) {
    // Capture reads the old factory before the assignment replaces it, so slot 1 holds the
    // original and slot 0 the name. Watching the same state twice nests the wrappers and reports
    // Shown under both names.
    if (UIState* ui = ViewState(state.Get()))
        ui->_viewAppearanceFactory = ViewAppearanceFactory::Bind(
            Capture(name, ui->_viewAppearanceFactory), &MakeWatchedAppearance);
    static const ferrox::Ref<System::Action<>> nothing = System::Action<>::Static([] {});
    auto enter =
        System::Action<>::Bind(name, [](System::String* n) { ReportOf(ScreenEvent::Entered, n); });
    // Entered is reported only through the returned multi-state, so callers must use it in place
    // of the state they passed in.
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = DelegateState::New(enter, nothing);
    parts[1] = std::move(state);
    return MultiState::New(parts);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::ScreenReport
