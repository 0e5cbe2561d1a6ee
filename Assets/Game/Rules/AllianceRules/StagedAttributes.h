// Reads group attributes in two stages: each Read converts the value under its key (when the key
// is present) and stages the store into its target; Commit stores every staged value in the
// order read. A conversion that raises leaves every target untouched, so a bad value changes
// nothing.
#pragma once

#include "Game/Rules/AllianceRules/AllianceAttributes.h"
#include "Game/Rules/AllianceRules/AllianceState.h"

#include <functional>
#include <utility>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::Alliances::State {

class StagedAttributes {
public:
    // A missing map raises NullReferenceException.
    explicit StagedAttributes(const AttributeMap& attributes);

    // convert (key, value) gives the value to store in target.
    template <class T, class Convert>
    StagedAttributes& Read(const char* key, T& target, Convert&& convert) {
        System::Object* value = nullptr;
        if (Find(key, &value)) {
            T converted = convert(key, value);
            m_Stores.emplace_back(
                [&target, converted = std::move(converted)]() { target = converted; });
        }
        return *this;
    }
    void Commit();

private:
    bool Find(const char* key, System::Object** value) const;

    const AttributeMap& m_Attributes;
    std::vector<std::function<void()>> m_Stores;
};

// The usual converters.
namespace Attributes {
inline std::int32_t ToInt(const char* key, System::Object* value) {
    return AsInt(key, value);
}
inline ferrox::StringRef ToString(const char*, System::Object* value) {
    return AsString(value);
}
} // namespace Attributes

} // namespace Vorn::Tarnwick::Game::Model::Alliances::State
