// The screen report: each named screen state of the navigation (and the dialogs and ribbons the
// screens watch under their own names) as it is entered, and when its view has finished showing
// (its appearance opened: the entry animation is over), for whoever watches the interface (the
// player prints the entries on standard output and waits for home). Nothing is reported until a
// sink is installed. Main thread only.
#pragma once

#include "ferrox/runtime/Object.h"
#include "ferrox/runtime/String.h"

#include <functional>
#include <string_view>

namespace Vorn::Tarnwick::UIIoC::Game::Common::ScreenReport {

enum class ScreenEvent { Entered, Shown };

using Sink = std::function<void(ScreenEvent event, std::string_view state)>;

// Replaces the sink; an empty one reports nothing.
void SetSink(Sink sink);
// Installs a sink that writes "screen: <state>" to standard output (flushed at once) for each
// state entered, then hands every event to `next` when there is one.
void PrintEnteredToStandardOutput(Sink next = {});
// Hands one event to the sink.
void Report(ScreenEvent event, std::string_view state);

// `state` reporting under `name`: entered when it is entered (before its own enter runs);
// shown when the appearance of its view opens: the view of the state itself, of a startable
// state, or of the first such state a multi-state holds. States without a view report no Shown
// event.
ferrox::Ref<System::Object> Watch(ferrox::StringRef name, ferrox::Ref<System::Object> state);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::ScreenReport
