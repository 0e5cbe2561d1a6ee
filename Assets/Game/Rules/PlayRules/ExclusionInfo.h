// Vorn.Tarnwick.Game.Model.Tutorial.Exclusions.IExclusionInfo: the tutorial exclusions of the
// player's state as the tutorial rules, the rule families and the screens use them. The play rules
// implement the primitives; the typed queries (`Has`, `Get`, `GetSticky`, `RemoveExclusion` by
// predicate, `RemoveExclusions`) are templates over the two lists. A type T matches an exclusion
// whose run-time type is T (every exclusion type is final), the first match is the earliest added.
#pragma once

#include "Game/Model/State/Rules/GenericOperations.h"
#include "Game/Rules/State/Exclusions.h"

namespace Vorn::Tarnwick::Game::Model::Tutorial::Exclusions {

using ExclusionHandler = System::Action<ferrox::Ref<Exclusion>>;
using ExclusionList = Tutorial::State::ExclusionList;

class IExclusionInfo {
public:
    virtual ~IExclusionInfo() = default;

    virtual void add_OnExclusionAdded(const ferrox::Ref<ExclusionHandler>& handler) = 0;
    virtual void remove_OnExclusionAdded(const ferrox::Ref<ExclusionHandler>& handler) = 0;
    // Appends, raises the state-changed event, then the exclusion-added event.
    virtual void AddExclusion(ferrox::Ref<Exclusion> exclusion) = 0;
    // Clears the step's exclusions and raises the state-changed event.
    virtual void RemoveAllExclusions() = 0;
    // Removes that object (nothing when absent) and raises the state-changed event.
    virtual void RemoveExclusion(const ferrox::Ref<Exclusion>& exclusion) = 0;
    // Clears the sticky exclusions; no event.
    virtual void RemoveAllStickyExclusions() = 0;
    // Appends a sticky exclusion; no event.
    virtual void AddStickyExclusion(ferrox::Ref<Exclusion> exclusion) = 0;

    // The two lists the typed queries read, and the state-changed raise of the removals.
    virtual const ExclusionList& ExclusionsOfStep() = 0;
    virtual const ExclusionList& StickyExclusionsList() = 0;
    virtual void ExclusionsChanged() = 0;

    template <class T> bool Has() { return Rules::Has<T>(ExclusionsOfStep()); }
    template <class T, class Func> bool Has(Func&& func) {
        return Rules::Has<T>(ExclusionsOfStep(), std::forward<Func>(func));
    }
    // The first exclusion of type T (for which func is true), or null.
    template <class T> ferrox::Ref<T> Get() { return Take(Rules::Get<T>(ExclusionsOfStep())); }
    template <class T, class Func> ferrox::Ref<T> Get(Func&& func) {
        return Take(Rules::Get<T>(ExclusionsOfStep(), std::forward<Func>(func)));
    }
    template <class T> ferrox::Ref<T> GetSticky() {
        return Take(Rules::GetSticky<T>(StickyExclusionsList()));
    }
    // Collects every match in list order, removes each, then raises the state-changed event once
    // (also when nothing matched).
    template <class T, class Func> void RemoveExclusion(Func&& func) {
        Rules::RemoveExclusion<T>(ExclusionsOfStep(), std::forward<Func>(func),
                                  [this]() { ExclusionsChanged(); });
    }
    template <class T> void RemoveExclusions() {
        Rules::RemoveExclusions<T>(ExclusionsOfStep(), [this]() { ExclusionsChanged(); });
    }

private:
    template <class T> static ferrox::Ref<T> Take(const Rules::KindEntry<T>& entry) {
        return ferrox::Ref<T>(entry.view);
    }
};

} // namespace Vorn::Tarnwick::Game::Model::Tutorial::Exclusions
