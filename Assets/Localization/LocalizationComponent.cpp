/*
 * Keeps one label showing the translation of its key. The setters store key, context and
 * arguments, then call UpdateText, which looks the key up, formats the result and passes it to the
 * stored setter function. The first update goes through Start, so a text setter has been looked
 * for before anything is shown. A component without its own manager listens to the Strings facade
 * through a small relay; one with its own manager leaves that list and is refreshed by calls made
 * on it.
 */
#include "Localization/LocalizationComponent.h"

#include "Foundation/Logging/EngineLog.h"
#include "Foundation/Plexa/CompositeFormat.h"
#include "Localization/Strings.h"
#include "engine-api/Objects/Behaviour.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/Reflection/MemberInfo.h"
#include "ferrox/corlib/System/Reflection/TypeApi.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"

namespace Vorn::Localization::Internal {

// Lets the component appear in a list of shared listeners without being held by a shared_ptr
// itself.
class LocalizationComponent::Relay final : public ILocaleListener {
public:
    explicit Relay(LocalizationComponent* owner) : m_Owner(owner) {}
    void HandleLocaleChanged(const std::string& locale) override {
        if (m_Owner != nullptr)
            m_Owner->HandleLocaleChanged(locale);
    }
    void Forget() { m_Owner = nullptr; }

private:
    LocalizationComponent* m_Owner;
};

LocalizationComponent::LocalizationComponent() : m_Relay(std::make_shared<Relay>(this)) {}

LocalizationComponent::~LocalizationComponent() {
    // The facade holds the relay weakly; a copy it is notifying keeps it alive, mute.
    m_Relay->Forget();
}

void LocalizationComponent::Awake() {
    RegisterThis();
}

void LocalizationComponent::OnDestroy() {
    UnregisterThis();
}

// A component with its own manager stays out of the facade's list. UnregisterThis and SetManager
// use the same test, and the three must agree for the registration to match the manager in use.
void LocalizationComponent::RegisterThis() {
    if (!manager)
        Strings::RegisterLocaleListener(m_Relay);
}

void LocalizationComponent::UnregisterThis() {
    if (!manager)
        Strings::UnregisterLocaleListener(m_Relay.get());
}

void LocalizationComponent::Start() {
    if (started)
        return;
    // A setter given earlier through SetTextSetter wins; detection only fills the gap.
    if (!stringSetter)
        DetectTextSetter();
    // Must be set before UpdateText, which calls Start while the flag is false and would otherwise
    // recurse without end. It is set even when no setter was found, so detection is not tried a
    // second time.
    started = true;
    UpdateText();
}

void LocalizationComponent::DetectTextSetter() {
    using namespace System::Reflection;
    if (!OndraEngine::Object::op_Implicit(this))
        return;
    ferrox::Ref<OndraEngine::GameObject> go = get_gameObject();
    if (go == nullptr)
        return;
    const BindingFlags flags = BindingFlags::Public | BindingFlags::Instance;
    for (const ferrox::Ref<OndraEngine::Behaviour>& behaviour :
         go->GetComponents<OndraEngine::Behaviour>()) {
        if (behaviour == nullptr)
            continue;
        ferrox::Ref<System::Type> type = ferrox::TypeObjectOf(behaviour->GetClass());
        ferrox::Ref<PropertyInfo> property = GetProperty(type.Get(), "Text", flags);
        if (property == nullptr || !property->get_CanWrite())
            continue;
        ferrox::Ref<System::Type> propertyType = property->get_PropertyType();
        // A "Text" property of another type is passed over and the search goes on with the next
        // behaviour.
        if (propertyType == nullptr ||
            propertyType->GetNativeClass() != ferrox::ClassOf<System::String>())
            continue;
        ferrox::Ref<System::Object> target(behaviour.Get());
        // The closure holds the property and its target, so later updates write directly without
        // searching again.
        stringSetter = [property, target](const std::string& text) {
            property->SetValue(target, ferrox::NewString(text));
        };
        // The label's present text becomes the key only when neither key nor context is set. A key
        // given through SetString before Start is therefore kept, while an empty one is replaced
        // by what the label shows.
        if ((!id || id->empty()) && (!context || context->empty()) && property->get_CanRead()) {
            ferrox::ObjectRef current = property->GetValue(target);
            context.reset();
            id = current == nullptr
                     ? Text()
                     : Text(ferrox::ToUtf8(static_cast<System::String*>(current.Get())));
        }
        return;
    }
}

void LocalizationComponent::UpdateText() {
    if (!started) {
        Start();
        return;
    }
    if (!stringSetter)
        return;
    // Chosen at each update, so a manager set or dropped since the last one takes effect here.
    const std::shared_ptr<LocalizationManager> source = manager ? manager : Strings::Manager();
    // An empty context counts as no context and uses the plain lookup.
    const Text text = (!context || context->empty()) ? source->GetString(id)
                                                     : source->GetParticularString(context, id);
    std::string shown = text.value_or(std::string());
    // Without arguments the text is not treated as a format, so a literal "{0}" is shown as it
    // stands.
    if (!args.empty()) {
        try {
            shown = Plexa::CompositeFormat(shown, args);
        } catch (const ferrox::ScriptException& error) {
            // A downloaded catalogue whose text does not fit shows the key, as the facade does.
            if (const auto& log = Diagnostics::GetEngineLog().debugLog)
                log(Diagnostics::LogType::Error,
                    "Localization: the text of " + id.value_or(std::string()) +
                        " does not fit its arguments: " + ferrox::ExceptionMessage(error.Get()),
                    nullptr);
            shown = id.value_or(std::string());
        }
    }
    stringSetter(shown);
}

void LocalizationComponent::HandleLocaleChanged(const std::string&) {
    UpdateText();
}

// The first test sees the old manager and the second the new one, so the assignment has to stay
// between them. Going from none to an own manager only unregisters; going back only registers.
void LocalizationComponent::SetManager(std::shared_ptr<LocalizationManager> value) {
    if (!manager)
        Strings::UnregisterLocaleListener(m_Relay.get());
    manager = std::move(value);
    if (!manager)
        Strings::RegisterLocaleListener(m_Relay);
    UpdateText();
}

// Before Start, a null value leaves room for detection; afterwards it stops the component from
// writing text.
void LocalizationComponent::SetTextSetter(TextSetterFunction value) {
    stringSetter = std::move(value);
    UpdateText();
}

void LocalizationComponent::SetString(const std::string& newId) {
    SetStringFormat(newId, {});
}

// All three fields change before the single update, so a new key is never formatted with the
// previous arguments. Dropping the context sends the lookup back to the plain strings.
void LocalizationComponent::SetStringFormat(const std::string& newId, Plexa::FormatArgs newArgs) {
    args = std::move(newArgs);
    context.reset();
    id = newId;
    UpdateText();
}

void LocalizationComponent::SetParticularString(const std::string& newContext,
                                                const std::string& newId) {
    SetParticularStringFormat(newContext, newId, {});
}

void LocalizationComponent::SetParticularStringFormat(const std::string& newContext,
                                                      const std::string& newId,
                                                      Plexa::FormatArgs newArgs) {
    args = std::move(newArgs);
    context = newContext;
    id = newId;
    UpdateText();
}

FERROX_DESCRIBE(LocalizationComponent) {
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, OnDestroy);
}

} // namespace Vorn::Localization::Internal

FERROX_DESCRIBE(LocalizationComponent) {
    static_cast<void>(builder);
}

namespace Vorn::Localization {

void RegisterLocalizationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<Internal::LocalizationComponent>(image, "Vorn.Localization.Internal");
    ferrox::RegisterClass<::LocalizationComponent>(image, "");
}

} // namespace Vorn::Localization
