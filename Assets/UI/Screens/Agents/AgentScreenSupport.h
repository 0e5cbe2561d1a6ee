// What the agent screens share: the play rules behind an IPlayInfo object, the list-mode value's
// change event, the agents' countdown text, and the lock checks that survive a malformed level
// requirement in the reference data.
#pragma once

#include "Foundation/DI/Container.h"
#include "UI/Screens/Agents/AgentModes.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/corlib/System/TimeSpan.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

using PlayRules = Tarnwick::Game::Model::Rules::PlayRules;

// The play rules an IPlayInfo object is; NullReferenceException for none or another kind.
PlayRules& RulesOf(const ferrox::Ref<System::Object>& info);
// True when `info` is the play rules.
bool IsRules(const ferrox::Ref<System::Object>& info);

// Adds or removes `handler` on the change event of the list-mode value (nothing for a value that
// is not readable).
void AddModeListener(System::Object* listMode, const ferrox::Ref<System::Action<>>& handler);
void RemoveModeListener(System::Object* listMode, const ferrox::Ref<System::Action<>>& handler);

// "{0:00}:{1:00}:{2:00}" of the whole total hours (not limited to 24), the minutes and seconds.
ferrox::StringRef CountdownText(System::TimeSpan remaining);
// A time span of whole seconds (negative seconds count as none).
System::TimeSpan Seconds(std::int32_t seconds);

// The player level a level-locked agent needs; none when its requirement does not read as a
// whole number (logged once per call).
std::optional<std::int32_t> RequiredPlayerLevel(const AgentRef& agent);
// Whether the rules count the agent as unlocked; an agent whose level requirement does not read
// as a whole number counts as locked (and is logged) instead of failing the screen.
bool AgentIsUnlockedSafely(PlayRules& rules, AgentRef* agent);

// Orders texts as the root collation does (the culture-aware order every locale starts from);
// ordinal when the collation cannot be opened. Made once per sort.
class NameOrder {
public:
    NameOrder();
    ~NameOrder();
    NameOrder(const NameOrder&) = delete;
    NameOrder& operator=(const NameOrder&) = delete;
    // True when `a` sorts before `b`.
    bool Less(const std::string& a, const std::string& b) const;

private:
    void* m_Collator = nullptr;
};

// The game object `name`: each resolution a new instance of the prefab of that name under
// "UI2D".
void RegisterViewObject(const ferrox::Ref<DI::Container>& container, const char* name);
// The `TView` of a new object `name`; NullReferenceException "Prefab '<name>' does not contain
// component of type '<TView>'" when the prefab has none.
template <class TView> ferrox::Ref<TView> ResolveView(DI::Container* c, const char* name) {
    ferrox::Ref<OndraEngine::GameObject> go =
        c->Resolve<OndraEngine::GameObject>(ferrox::NewString(name));
    ferrox::Ref<TView> view = go ? go->GetComponent<TView>() : ferrox::Ref<TView>();
    if (!view)
        UIIoC::Game::Common::RegistrationDetail::RaiseMissingComponent(
            ferrox::NewString(name).Get(), ferrox::ClassOf<TView>());
    return view;
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
