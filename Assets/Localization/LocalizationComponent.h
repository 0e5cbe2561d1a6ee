// Vorn.Localization.Internal.LocalizationComponent: a behaviour that keeps a label's text in the
// current locale. It looks its key up (in its own manager, else the main one), formats it with
// its arguments and hands the result to its text setter; without a setter it takes the first
// behaviour on its object with a public "Text" property, whose design-time text serves as the
// key when none is set. Locale changes refresh it.
#pragma once

#include "Foundation/Plexa/FormatArg.h"
#include "Localization/LocalizationManager.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"

#include <functional>
#include <memory>
#include <string>

namespace ferrox {
class Image;
}

namespace Vorn::Localization::Internal {

class LocalizationComponent : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(LocalizationComponent, OndraEngine::FerroxBehaviour)
public:
    using TextSetterFunction = std::function<void(const std::string& text)>;

    LocalizationComponent();
    ~LocalizationComponent() override;
    LocalizationComponent(const LocalizationComponent&) = delete;
    LocalizationComponent& operator=(const LocalizationComponent&) = delete;

    void SetString(const std::string& id);
    void SetStringFormat(const std::string& id, Plexa::FormatArgs args);
    void SetParticularString(const std::string& context, const std::string& id);
    void SetParticularStringFormat(const std::string& context, const std::string& id,
                                   Plexa::FormatArgs args);

    const Text& Context() const { return context; }
    const Text& Id() const { return id; }
    const std::string& Comment() const { return comment; }
    void SetComment(std::string value) { comment = std::move(value); }
    const std::shared_ptr<LocalizationManager>& Manager() const { return manager; }
    // Moves the component between its own manager and the facade's listeners; updates.
    void SetManager(std::shared_ptr<LocalizationManager> value);
    const TextSetterFunction& TextSetter() const { return stringSetter; }
    void SetTextSetter(TextSetterFunction value);
    const Plexa::FormatArgs& Args() const { return args; }

    // Before Start: runs Start (which updates).
    void UpdateText();
    void RegisterThis();
    void UnregisterThis();
    void HandleLocaleChanged(const std::string& locale);

    // Engine callbacks.
    void Awake();
    void Start();
    void OnDestroy();

    // Stored with the component.
    Text context;
    Text id;
    std::string comment;

private:
    class Relay;
    void DetectTextSetter();

    std::shared_ptr<LocalizationManager> manager;
    TextSetterFunction stringSetter;
    Plexa::FormatArgs args;
    bool started = false;
    // The component's face in the facade's weak listener list.
    std::shared_ptr<Relay> m_Relay;
};

} // namespace Vorn::Localization::Internal

namespace Vorn::Localization {
// Registers the label component and its plain twin outside the package namespace.
void RegisterLocalizationClasses(ferrox::Image& image);
} // namespace Vorn::Localization

// The behaviour class of the same name outside the package namespace; it adds nothing.
class LocalizationComponent final : public Vorn::Localization::Internal::LocalizationComponent {
    FERROX_CLASS(LocalizationComponent, Vorn::Localization::Internal::LocalizationComponent)
public:
    LocalizationComponent() = default;
};
