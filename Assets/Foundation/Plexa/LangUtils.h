// Vorn.Plexa.LangUtils: null-safe event calls, joining, small string helpers, collection helpers,
// the reference assertion, and packing a string table into one text.
#pragma once

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Enums.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/String.h"

#include <cmath>
#include <string>
#include <type_traits>
#include <utility>

namespace Vorn::Plexa {

class LangUtils {
public:
    using StringRef = ferrox::StringRef;
    template <class V> using Table = Collections::Generic::LinqDictionary<StringRef, V>;

    // Calls the delegate with the arguments unless it is null; its failures are not caught.
    template <class D, class... A>
    static void InvokeEvent(const ferrox::Ref<D>& callback, A&&... args) {
        if (callback)
            callback->Invoke(std::forward<A>(args)...);
    }

    // The strings joined with ",".
    template <class Range> static StringRef JoinToString(const Range& strings) {
        return JoinToString(
            strings, [](const StringRef& s) { return s; }, ",");
    }
    template <class Range, class F> static StringRef JoinToString(const Range& items, F converter) {
        return JoinToString(items, converter, ",");
    }
    // converter(item) + separator for each item, then one trailing separator cut off.
    template <class Range, class F>
    static StringRef JoinToString(const Range& items, F converter, std::string_view separator) {
        std::string out;
        for (const auto& item : Items(items)) {
            out += ferrox::ToUtf8(StringRef(converter(item)).Get());
            out += separator;
        }
        if (!separator.empty() && out.ends_with(separator))
            out.resize(out.size() - separator.size());
        return ferrox::NewString(out);
    }

    // Whether an element equals str (ordinal; null equals null). A null array raises.
    static bool IsStringContains(const ferrox::ArrayRef<StringRef>& list,
                                 const System::String* str);
    // The first character of every part between blanks and underscores ("agent power_level":
    // "apl"); "" for null or empty.
    static StringRef AsAbbreviature(const System::String* s);
    // The text strictly between the first opening and the last ending bracket; "" when either
    // is missing or they are out of order.
    static StringRef ExtractSubtringInBrackets(const System::String* str,
                                               const System::String* openingBracket,
                                               const System::String* endingBracket);

    // The element at floor(Random.Value * count); an empty list raises IndexOutOfRangeException.
    template <class T> static T GetRandomElement(Collections::Generic::LinqList<T>& list) {
        const double v = RandomValue();
        const auto index = static_cast<std::int32_t>(std::floor(v * list.Count()));
        if (index < 0 || index >= list.Count())
            ThrowIndex();
        return list.get_Item(index);
    }
    template <class T>
    static void AddArray(Collections::Generic::LinqList<T>& list, const ferrox::ArrayRef<T>& data) {
        if (!data)
            ThrowNull("data");
        for (std::int32_t i = 0; i < data.Length(); ++i)
            list.Add(data[i]);
    }
    template <class T, class Range>
    static void AddCollection(Collections::Generic::LinqList<T>& list, const Range& data) {
        for (const auto& item : data)
            list.Add(item);
    }
    template <class T>
    static void AddCollection(Collections::Generic::LinqList<T>& list,
                              const ferrox::Ref<Collections::Generic::LinqList<T>>& data) {
        if (data)
            for (std::int32_t i = 0; i < data->Count(); ++i)
                list.Add(data->get_Item(i));
    }

    // The object when it is set; raises "Assert(): " + errMsg for null (or an object that
    // reports itself equal to null), and refuses plain values.
    template <class T> static T Assert(const T& obj, std::string_view errMsg) {
        if constexpr (!Collections::Generic::detail::IsRef<T>::value) {
            ThrowRoot("Assertion for value types are not allowed.");
        } else {
            if (!obj || ferrox::corlib::ObjectEquals(obj.GetObject(), nullptr))
                ThrowRoot("Assert(): " + std::string(errMsg));
            return obj;
        }
    }

    // The member named by the text, ignoring letter case.
    template <class T> static T StringToEnum(const System::String* input) {
        return static_cast<T>(detail::ParseEnumText(ferrox::ClassOf<T>(), input, true));
    }
    template <class T> static void Override(T& origin, const T& other) {
        if (other)
            origin = other;
    }

    // "key:value" for each entry in key order, joined with ","; a null value raises.
    template <class V> static StringRef PackDictionaryToString(Table<V>& table) {
        std::string out;
        for (auto pair : table) {
            const ferrox::ObjectRef value = ferrox::corlib::ToObject(pair.Value);
            if (!value)
                ferrox::RaiseNullReference();
            out += ferrox::ToUtf8(pair.Key.Get()) + ":" +
                   ferrox::corlib::ObjectToUtf8(value.Get()) + ",";
        }
        if (!out.empty())
            out.pop_back();
        return ferrox::NewString(out);
    }
    // Parts split at ",", each at ":" into key and value (later pieces ignored). A part without
    // ":" raises IndexOutOfRangeException; a repeated key ArgumentException.
    template <class V, class F>
    static ferrox::Ref<Table<V>> UnPackDictionaryFromString(const System::String* data,
                                                            F valueCaster) {
        auto table = Table<V>::New();
        for (const auto& [key, value] : SplitPairs(data))
            table->Add(key, valueCaster(value));
        return table;
    }
    // to[key] = from[key] (+ the old to[key]) for each key of from.
    template <class K>
    static void AddDictinary(Collections::Generic::LinqDictionary<K, std::int32_t>& to,
                             Collections::Generic::LinqDictionary<K, std::int32_t>* from) {
        if (!from)
            ThrowNull("from");
        for (auto pair : *from) {
            std::int32_t old = 0;
            const bool had = to.TryGetValue(pair.Key, &old);
            to.set_Item(pair.Key,
                        had ? static_cast<std::int32_t>(static_cast<std::uint32_t>(old) +
                                                        static_cast<std::uint32_t>(pair.Value))
                            : pair.Value);
        }
    }

private:
    template <class Range> static const Range& Items(const Range& r) { return r; }
    template <class T> static auto& Items(const ferrox::Ref<T>& r) {
        if (!r)
            ThrowNull("list");
        return *r;
    }
    static double RandomValue();
    [[noreturn]] static void ThrowIndex();
    [[noreturn]] static void ThrowNull(std::string_view name);
    [[noreturn]] static void ThrowRoot(std::string_view message);
    static std::vector<std::pair<StringRef, StringRef>> SplitPairs(const System::String* data);
};

} // namespace Vorn::Plexa
