// System.Linq's queries, as eager C++ functions over any range (List, Dictionary, HashSet,
// arrays). Results that are sequences come back as new Lists in the source's order; OrderBy is
// stable, as the framework's is.
#pragma once

#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Exceptions.h"

#include <algorithm>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace System::Linq {

// Each query walks its range through std::begin and std::end at the moment of the call, so items
// added to the source later don't show in a result. ElementOf strips reference and const from what
// the iterator yields, which gives the value type that the lists store and that First, Last and
// their variants return. ToList, Where and Select fill a fresh List, and the two sorts work on a
// ToList result, so the caller's range keeps its own order. The other functions reduce the range
// to a single value.
template <class Range>
using ElementOf = std::remove_cvref_t<decltype(*std::begin(std::declval<Range&>()))>;

template <class Range> auto ToList(Range&& source) {
    auto list = Collections::Generic::List<ElementOf<Range>>::New();
    for (auto&& item : source)
        list->Add(item);
    return list;
}

template <class Range, class F> auto Where(Range&& source, F&& predicate) {
    auto list = Collections::Generic::List<ElementOf<Range>>::New();
    for (auto&& item : source)
        if (predicate(item))
            list->Add(item);
    return list;
}

// The result's element type is taken from selector's return type inside decltype, which calls
// nothing, so an empty source still gives a correctly typed empty list.
template <class Range, class F> auto Select(Range&& source, F&& selector) {
    using R = std::remove_cvref_t<decltype(selector(*std::begin(source)))>;
    auto list = Collections::Generic::List<R>::New();
    for (auto&& item : source)
        list->Add(selector(item));
    return list;
}

template <class Range> bool Any(Range&& source) {
    // Compares the two iterators without reading an element, so the cost doesn't grow with the
    // range.
    return std::begin(source) != std::end(source);
}
template <class Range, class F> bool Any(Range&& source, F&& predicate) {
    for (auto&& item : source)
        if (predicate(item))
            return true;
    return false;
}
template <class Range, class F> bool All(Range&& source, F&& predicate) {
    for (auto&& item : source)
        if (!predicate(item))
            return false;
    // Reached without a failing item, so an empty range gives true whatever the predicate is.
    return true;
}
template <class Range> std::int32_t Count(Range&& source) {
    std::int32_t n = 0;
    // Steps the iterator instead of asking for a size, so it works for ranges that have none but
    // takes linear time for those that do.
    for (auto it = std::begin(source); it != std::end(source); ++it)
        ++n;
    return n;
}
template <class Range, class F> std::int32_t Count(Range&& source, F&& predicate) {
    std::int32_t n = 0;
    for (auto&& item : source)
        n += predicate(item) ? 1 : 0;
    return n;
}
// Equality is DefaultEquality for the range's element type, not for V and not operator==.
template <class Range, class V> bool Contains(Range&& source, const V& value) {
    for (auto&& item : source)
        if (ferrox::corlib::DefaultEquality<ElementOf<Range>>::Equal(item, value))
            return true;
    return false;
}

// InvalidOperationException ("Sequence contains no elements") when empty.
template <class Range> ElementOf<Range> First(Range&& source) {
    // Returns on the first pass, so the line after the loop runs only for an empty range.
    for (auto&& item : source)
        return item;
    ferrox::corlib::ThrowInvalidOperation("Sequence contains no elements");
}
template <class Range, class F> ElementOf<Range> First(Range&& source, F&& predicate) {
    for (auto&& item : source)
        if (predicate(item))
            return item;
    ferrox::corlib::ThrowInvalidOperation("Sequence contains no matching element");
}
template <class Range> ElementOf<Range> FirstOrDefault(Range&& source) {
    for (auto&& item : source)
        return item;
    // The value-initialized element is zero for numbers, so for integers an empty range and a
    // range starting with 0 give the same answer.
    return ElementOf<Range>{};
}
template <class Range, class F> ElementOf<Range> FirstOrDefault(Range&& source, F&& predicate) {
    for (auto&& item : source)
        if (predicate(item))
            return item;
    return ElementOf<Range>{};
}
// Needs only forward iteration, so it visits the whole range and copies each item; the element
// type must be default-constructible and assignable.
template <class Range> ElementOf<Range> Last(Range&& source) {
    bool any = false;
    ElementOf<Range> last{};
    for (auto&& item : source) {
        last = item;
        any = true;
    }
    if (!any)
        ferrox::corlib::ThrowInvalidOperation("Sequence contains no elements");
    return last;
}

template <class Range, class F> auto Sum(Range&& source, F&& selector) {
    // The total has exactly selector's return type: a 32-bit selector adds up in 32 bits. An empty
    // range gives the zero value and raises nothing.
    decltype(selector(*std::begin(source))) total{};
    for (auto&& item : source)
        total += selector(item);
    return total;
}
template <class Range, class F> auto Max(Range&& source, F&& selector) {
    bool any = false;
    decltype(selector(*std::begin(source))) best{};
    for (auto&& item : source) {
        auto value = selector(item);
        // The flag lets the first value in whatever it is. Without it, values -5 and -3 would both
        // lose to the zero start and the result would be 0 instead of -3.
        if (!any || best < value)
            best = value;
        any = true;
    }
    if (!any)
        ferrox::corlib::ThrowInvalidOperation("Sequence contains no elements");
    return best;
}
template <class Range, class F> auto Min(Range&& source, F&& selector) {
    bool any = false;
    decltype(selector(*std::begin(source))) best{};
    for (auto&& item : source) {
        auto value = selector(item);
        // As in Max, the first value must replace the zero start, or values 4 and 7 would give 0.
        if (!any || value < best)
            best = value;
        any = true;
    }
    if (!any)
        ferrox::corlib::ThrowInvalidOperation("Sequence contains no elements");
    return best;
}

template <class Range, class F> auto OrderBy(Range&& source, F&& key) {
    auto list = ToList(source);
    // The key is computed again for both sides of every comparison, so it should be cheap and must
    // give the same result each time for an item.
    list->Sort([&](const auto& a, const auto& b) {
        const auto ka = key(a);
        const auto kb = key(b);
        return ferrox::corlib::DefaultCompare<std::remove_cvref_t<decltype(ka)>>(ka, kb);
    });
    return list;
}
template <class Range, class F> auto OrderByDescending(Range&& source, F&& key) {
    auto list = ToList(source);
    list->Sort([&](const auto& a, const auto& b) {
        const auto ka = key(a);
        const auto kb = key(b);
        // Swapping the arguments reverses the order but leaves ties alone: a=1, b=2, c=2 sorts to
        // b, c, a, while reversing an ascending sort would give c, b, a.
        return ferrox::corlib::DefaultCompare<std::remove_cvref_t<decltype(ka)>>(kb, ka);
    });
    return list;
}

} // namespace System::Linq
