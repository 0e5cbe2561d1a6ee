/*
 * Helpers the agent screens share: casts from untyped objects to the play rules and the mode
 * value, time formatting, a strict reader for level requirements, name ordering through ICU, and
 * prefab registration. RequiredPlayerLevel is the guard AgentIsUnlockedSafely runs before it asks
 * the rules, so that a malformed requirement ends in a warning and a locked agent.
 */
#include "UI/Screens/Agents/AgentScreenSupport.h"

#include "Foundation/Plexa/CompositeFormat.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/runtime/Ref.h"

#include <unicode/ucol.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

namespace {
using ModeReadable = UIIoC::Common::ViewModels::IReadableValue<ferrox::Ref<AgentMode>>;
} // namespace

// The cast gives null for an empty reference too, so both cases raise the same exception. Callers
// that only want to know use IsRules.
PlayRules& RulesOf(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

bool IsRules(const ferrox::Ref<System::Object>& info) {
    return dynamic_cast<PlayRules*>(info.Get()) != nullptr;
}

void AddModeListener(System::Object* listMode, const ferrox::Ref<System::Action<>>& handler) {
    if (auto* value = dynamic_cast<ModeReadable*>(listMode))
        value->add_onValueChanged(handler);
}

void RemoveModeListener(System::Object* listMode, const ferrox::Ref<System::Action<>>& handler) {
    if (auto* value = dynamic_cast<ModeReadable*>(listMode))
        value->remove_onValueChanged(handler);
}

ferrox::StringRef CountdownText(System::TimeSpan remaining) {
    // Total hours, as the hours component alone would drop whole days: 1 day, 2 hours, 5 minutes
    // and 9 seconds gives "26:05:09".
    const auto hours = static_cast<std::int64_t>(std::trunc(remaining.TotalHours()));
    return ferrox::NewString(
        Plexa::CompositeFormat("{0:00}:{1:00}:{2:00}",
                               {hours, remaining.Minutes(), remaining.Seconds()})
            .c_str());
}

System::TimeSpan Seconds(std::int32_t seconds) {
    // Widened to 64 bits before multiplying; at ten million ticks a second, 215 seconds would
    // already overflow 32 bits.
    return System::TimeSpan::FromTicks(static_cast<std::int64_t>(seconds < 0 ? 0 : seconds) *
                                       System::TimeSpan::TicksPerSecond);
}

// Accepts optional spaces, one sign, digits and trailing spaces: " 12 " gives 12, while "", "12a"
// and "2147483648" give none and a warning.
std::optional<std::int32_t> RequiredPlayerLevel(const AgentRef& agent) {
    const std::string text = agent.unlockValue ? agent.unlockValue->ToUtf8() : std::string();
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    const std::size_t firstDigit = i;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping at the first value out of range keeps the 64-bit sum from overflowing on long
        // digit strings; the check after the loop then rejects it.
        if (value > std::numeric_limits<std::int32_t>::max())
            break;
    }
    std::size_t end = i;
    while (end < text.size() && std::isspace(static_cast<unsigned char>(text[end])))
        ++end;
    if (i == firstDigit || end != text.size() || value > std::numeric_limits<std::int32_t>::max()) {
        OndraEngine::Debug::LogWarning(
            ferrox::NewString(("Agents: the level requirement \"" + text + "\" of agent " +
                               (agent.id ? agent.id->ToUtf8() : std::string("?")) +
                               " is not a whole number")
                                  .c_str())
                .Get());
        return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

bool AgentIsUnlockedSafely(PlayRules& rules, AgentRef* agent) {
    if (!agent)
        return false;
    // A bought agent skips the requirement check, so its text is neither parsed nor logged and the
    // rules decide.
    if (agent->unlockType == Tarnwick::Game::Model::Enums::AgentUnlockRequirement::PlayerLevel &&
        !rules.AgentIsBought(agent) && !RequiredPlayerLevel(*agent))
        return false;
    return rules.AgentIsUnlocked(agent);
}

NameOrder::NameOrder() {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("", &status);
    // ICU's warnings are not failures, so a collator opened with a fallback is kept. After a
    // failure m_Collator stays null, which Less and the destructor both test.
    if (U_FAILURE(status)) {
        if (collator)
            ucol_close(collator);
        return;
    }
    m_Collator = collator;
}

NameOrder::~NameOrder() {
    if (m_Collator)
        ucol_close(static_cast<UCollator*>(m_Collator));
}

bool NameOrder::Less(const std::string& a, const std::string& b) const {
    if (!m_Collator)
        return a < b;
    UErrorCode error = U_ZERO_ERROR;
    return ucol_strcollUTF8(static_cast<UCollator*>(m_Collator), a.data(),
                            static_cast<std::int32_t>(a.size()), b.data(),
                            static_cast<std::int32_t>(b.size()), &error) == UCOL_LESS;
}

void RegisterViewObject(const ferrox::Ref<DI::Container>& container, const char* name) {
    // The name serves twice, as the key ResolveView looks up and as the bound argument that
    // reaches the lambda as prefab.
    container->Register<OndraEngine::GameObject>(
        ferrox::NewString(name),
        DI::Factory<OndraEngine::GameObject>::Bind(
            ferrox::NewString(name), [](System::String* prefab, ferrox::Ref<DI::Container> c) {
                return UIIoC::Game::Common::RegistrationDetail::Instantiate(*c, prefab);
            }));
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
