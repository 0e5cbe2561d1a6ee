// The play rules' small generic operations, as templates over the lists they work on: the
// current (incomplete) objectives and the ongoing (unfinished) durables of a kind, raising
// delegates safely, list helpers, and the tutorial exclusions of a kind. A kind is a class or an
// interface; a result entry keeps the list's object alive and views it as the kind.
#pragma once

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/State/Objectives/ObjectiveStates.h"

#include <vector>

namespace Vorn::Tarnwick::Game::Model::Rules {

// One entry of a filtered list: the object and its view as the kind T.
template <class T> struct KindEntry {
    ferrox::ObjectRef object;
    T* view = nullptr;
    T* operator->() const { return view; }
    T& operator*() const { return *view; }
};

template <class T, class List> std::vector<KindEntry<T>> OfKind(const List& list) {
    std::vector<KindEntry<T>> out;
    if (!list)
        return out;
    for (const auto& item : *list)
        if (T* view = dynamic_cast<T*>(item.Get()))
            out.push_back({ferrox::ObjectRef(item.Get()), view});
    return out;
}

// The objectives of kind T whose IsComplete is false, in list order.
template <class T, class List> std::vector<KindEntry<T>> GetCurrentObjectives(const List& list) {
    std::vector<KindEntry<T>> out;
    for (KindEntry<T>& entry : OfKind<T>(list)) {
        auto* objective = dynamic_cast<State::Objectives::IObjective*>(entry.object.Get());
        if (objective && !objective->IsComplete())
            out.push_back(std::move(entry));
    }
    return out;
}

// The durables of kind T that are not finished (isFinished(durable) false), in list order; with a
// predicate, only those for which it is also true (it is not asked about finished ones).
template <class T, class List, class Finished>
std::vector<KindEntry<T>> GetOngoingDurables(const List& list, Finished&& isFinished) {
    std::vector<KindEntry<T>> out;
    for (KindEntry<T>& entry : OfKind<T>(list))
        if (!isFinished(*entry.view))
            out.push_back(std::move(entry));
    return out;
}
template <class T, class List, class Finished, class Predicate>
std::vector<KindEntry<T>> GetOngoingDurables(const List& list, Finished&& isFinished,
                                             Predicate&& predicate) {
    std::vector<KindEntry<T>> out;
    for (KindEntry<T>& entry : OfKind<T>(list))
        if (!isFinished(*entry.view) && predicate(*entry.view))
            out.push_back(std::move(entry));
    return out;
}

// Calls the delegate when it is set.
template <class Delegate, class... Args> void ThrowEvent(const Delegate& del, Args&&... args) {
    if (del)
        del->Invoke(std::forward<Args>(args)...);
}

template <class Item>
ferrox::Ref<Plexa::Collections::Generic::LinqList<Item>> CreateListFromSingleItem(Item item) {
    auto list = Plexa::Collections::Generic::LinqList<Item>::New();
    list->Add(std::move(item));
    return list;
}

// Appends source to dest in order; nothing when either is null.
template <class Dest, class Source> void AddAll(const Dest& dest, const Source& source) {
    if (!dest || !source)
        return;
    for (const auto& item : *source)
        dest->Add(item);
}

// Tutorial exclusions of kind T in an exclusion list.
template <class T, class List> bool Has(const List& exclusions) {
    return !OfKind<T>(exclusions).empty();
}
template <class T, class List, class Func> bool Has(const List& exclusions, Func&& func) {
    for (const KindEntry<T>& entry : OfKind<T>(exclusions))
        if (func(*entry.view))
            return true;
    return false;
}
// The first exclusion of kind T (for which func is true), or an empty entry.
template <class T, class List> KindEntry<T> Get(const List& exclusions) {
    auto all = OfKind<T>(exclusions);
    return all.empty() ? KindEntry<T>{} : all.front();
}
template <class T, class List, class Func> KindEntry<T> Get(const List& exclusions, Func&& func) {
    for (const KindEntry<T>& entry : OfKind<T>(exclusions))
        if (func(*entry.view))
            return entry;
    return {};
}
// The first sticky exclusion of kind T (sticky exclusions are read, never removed).
template <class T, class List> KindEntry<T> GetSticky(const List& stickyExclusions) {
    return Get<T>(stickyExclusions);
}
// Removes every exclusion of kind T for which func is true, then raises changed() (also when
// nothing matched).
template <class T, class List, class Func, class Changed>
void RemoveExclusion(const List& exclusions, Func&& func, Changed&& changed) {
    std::vector<ferrox::ObjectRef> matched;
    for (const KindEntry<T>& entry : OfKind<T>(exclusions))
        if (func(*entry.view))
            matched.push_back(entry.object);
    if (exclusions)
        for (const ferrox::ObjectRef& object : matched)
            for (std::int32_t i = 0; i < exclusions->Count(); ++i)
                if (exclusions->get_Item(i).Get() == object.Get()) {
                    exclusions->RemoveAt(i);
                    break;
                }
    changed();
}
template <class T, class List, class Changed>
void RemoveExclusions(const List& exclusions, Changed&& changed) {
    RemoveExclusion<T>(
        exclusions, [](const T&) { return true; }, std::forward<Changed>(changed));
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
