#pragma once
// Post-process configurations: a configuration component and one settings component per effect
// on one game object (in component order), optionally followed by the settings of a shared
// configuration. Settings copy themselves onto another object of their class and set themselves
// to a blend of two others; configurations blend all their settings and clone themselves for
// timed blends. The public fields are the components' stored values. A configuration made with
// ferrox::New outside any object keeps its settings itself (AddComponent), as its clones do.

#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Textures/Texture2D.h"
#include "engine-api/Utilities/LayerMask.h"
#include "engine-api/Values/Color.h"
#include "engine-api/Values/Vector4.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Ref.h"

#include <string>
#include <utility>
#include <vector>

namespace ferrox {
class Image;
}

namespace PostProcessing {

class PostProcessConfiguration;

// The base of every effect's settings; the component's enabled flag is the effect's switch.
class PostEffectSettings : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(PostEffectSettings, OndraEngine::FerroxBehaviour)
public:
    virtual const char* GetPostEffectType() const = 0;
    virtual const char* ClassName() const = 0;
    // A new settings object of this one's own class, with its defaults, on no object.
    virtual ferrox::Ref<PostEffectSettings> NewOfSameClass() const = 0;
    // Copies this object's values onto other (same class; anything else raises the run time's
    // cast or null-reference error). Base: the enabled switch.
    virtual void Clone(PostEffectSettings* other) const;
    // This object becomes the blend of the two (same class). Base: enabled when either is.
    virtual void Blend(PostEffectSettings* fromSett, PostEffectSettings* toSett, float t);

    // On an engine object the component's enabled flag; otherwise a switch of its own.
    bool IsEnabled() const;
    void SetEnabled(bool enabled);

    // Component callbacks: tell the configuration of the same object. Awake with a
    // configuration is the form for settings kept by a configuration on no object.
    void Awake();
    void Awake(PostProcessConfiguration& configuration);
    void OnDestroy();

protected:
    PostEffectSettings() = default;
    ferrox::Ref<PostProcessConfiguration> ConfigurationOfObject();

    PostProcessConfiguration* m_Configuration = nullptr;

private:
    bool m_Enabled = true;
};

float Lerp(float a, float b, float t);

// Records the editor's "Add Component" menu path of a post-processing component class.
void AddComponentMenuPath(ferrox::ClassBuilder& builder, const char* path);

#define VORN_BLOOMPOSTEFFECTSETTINGS_FIELDS(F)                                                     \
    F(BloomSize, bloomSize, ferrox::kFieldPublic)                                                  \
    F(BlurQuality, blurQuality, ferrox::kFieldPublic)                                              \
    F(bool, masked, ferrox::kFieldPublic)                                                          \
    F(float, blackThreshold, ferrox::kFieldPublic)                                                 \
    F(float, intensity, ferrox::kFieldPublic)                                                      \
    F(float, blurSpread, ferrox::kFieldPublic)                                                     \
    F(OndraEngine::Vector4, saturation, ferrox::kFieldPublic)

class BloomPostEffectSettings : public PostEffectSettings {
    FERROX_CLASS(BloomPostEffectSettings, PostEffectSettings)
public:
    enum class BloomSize : int32_t { Quarter = 0, Half = 1 };
    enum class BlurQuality : int32_t { Low = 0, Medium = 1, High = 2 };
    VORN_BLOOMPOSTEFFECTSETTINGS_FIELDS(FERROX_DECLARE_FIELD)
    BloomPostEffectSettings();

    const char* GetPostEffectType() const override { return "BloomPostEffect"; }
    const char* ClassName() const override { return "BloomPostEffectSettings"; }
    ferrox::Ref<PostEffectSettings> NewOfSameClass() const override {
        return ferrox::New<BloomPostEffectSettings>();
    }
    void Clone(PostEffectSettings* other) const override;
    void Blend(PostEffectSettings* fromSett, PostEffectSettings* toSett, float t) override;
};

#define VORN_BLOOMWITHLENSGLAREPOSTEFFECTSETTINGS_FIELDS(F)                                        \
    F(ferrox::Ref<OndraEngine::Texture2D>, dirtyTexture, ferrox::kFieldPublic)                     \
    F(float, dirtyIntensity, ferrox::kFieldPublic)

// The bloom with a dirt texture added to its last vertical blur.
class BloomWithLensGlarePostEffectSettings final : public BloomPostEffectSettings {
    FERROX_CLASS(BloomWithLensGlarePostEffectSettings, BloomPostEffectSettings)
public:
    VORN_BLOOMWITHLENSGLAREPOSTEFFECTSETTINGS_FIELDS(FERROX_DECLARE_FIELD)

    const char* GetPostEffectType() const override { return "BloomWithLensGlarePostEffect"; }
    const char* ClassName() const override { return "BloomWithLensGlarePostEffectSettings"; }
    ferrox::Ref<PostEffectSettings> NewOfSameClass() const override {
        return ferrox::New<BloomWithLensGlarePostEffectSettings>();
    }
    void Clone(PostEffectSettings* other) const override;
    // The bloom's rule, then the intensity lerped; the texture stays.
    void Blend(PostEffectSettings* fromSett, PostEffectSettings* toSett, float t) override;
};

#define VORN_BLURPOSTEFFECTSETTINGS_FIELDS(F)                                                      \
    F(int32_t, downsampleIterations, ferrox::kFieldPublic)                                         \
    F(BlurQuality, blurQuality, ferrox::kFieldPublic)                                              \
    F(float, blurSpread, ferrox::kFieldPublic)

class BlurPostEffectSettings final : public PostEffectSettings {
    FERROX_CLASS(BlurPostEffectSettings, PostEffectSettings)
public:
    enum class BlurQuality : int32_t { Low = 0, Medium = 1, High = 2 };
    VORN_BLURPOSTEFFECTSETTINGS_FIELDS(FERROX_DECLARE_FIELD)
    BlurPostEffectSettings();

    const char* GetPostEffectType() const override { return "BlurPostEffect"; }
    const char* ClassName() const override { return "BlurPostEffectSettings"; }
    ferrox::Ref<PostEffectSettings> NewOfSameClass() const override {
        return ferrox::New<BlurPostEffectSettings>();
    }
    void Clone(PostEffectSettings* other) const override;
    void Blend(PostEffectSettings* fromSett, PostEffectSettings* toSett, float t) override;
};

#define VORN_CHROMATICABERRATIONPOSTEFFECTSETTINGS_FIELDS(F)                                       \
    F(float, aberration, ferrox::kFieldPublic)

class ChromaticAberrationPostEffectSettings final : public PostEffectSettings {
    FERROX_CLASS(ChromaticAberrationPostEffectSettings, PostEffectSettings)
public:
    VORN_CHROMATICABERRATIONPOSTEFFECTSETTINGS_FIELDS(FERROX_DECLARE_FIELD)
    const char* GetPostEffectType() const override { return "ChromaticAberrationPostEffect"; }
    const char* ClassName() const override { return "ChromaticAberrationPostEffectSettings"; }
    ferrox::Ref<PostEffectSettings> NewOfSameClass() const override {
        return ferrox::New<ChromaticAberrationPostEffectSettings>();
    }
    void Clone(PostEffectSettings* other) const override;
    void Blend(PostEffectSettings* fromSett, PostEffectSettings* toSett, float t) override;
};

#define VORN_DEPTHOFFIELDPOSTEFFECTSETTINGS_FIELDS(F)                                              \
    F(bool, visualize, ferrox::kFieldPublic)                                                       \
    F(float, blurSpread, ferrox::kFieldPublic)                                                     \
    F(float, focusDistance, ferrox::kFieldPublic)                                                  \
    F(float, nearPlane, ferrox::kFieldPublic)                                                      \
    F(float, farPlane, ferrox::kFieldPublic)

class DepthOfFieldPostEffectSettings final : public PostEffectSettings {
    FERROX_CLASS(DepthOfFieldPostEffectSettings, PostEffectSettings)
public:
    VORN_DEPTHOFFIELDPOSTEFFECTSETTINGS_FIELDS(FERROX_DECLARE_FIELD)
    DepthOfFieldPostEffectSettings();
    const char* GetPostEffectType() const override { return "DepthOfFieldPostEffect"; }
    const char* ClassName() const override { return "DepthOfFieldPostEffectSettings"; }
    ferrox::Ref<PostEffectSettings> NewOfSameClass() const override {
        return ferrox::New<DepthOfFieldPostEffectSettings>();
    }
    void Clone(PostEffectSettings* other) const override;
    void Blend(PostEffectSettings* fromSett, PostEffectSettings* toSett, float t) override;
};

#define VORN_MOTIONBLURPOSTEFFECTSETTINGS_FIELDS(F)                                                \
    F(VelocityBufferSize, velocityBufferSize, ferrox::kFieldPublic)                                \
    F(float, blurScale, ferrox::kFieldPublic)                                                      \
    F(bool, stretchBlurredGeometry, ferrox::kFieldPublic)                                          \
    F(OndraEngine::LayerMask, cullingMask, ferrox::kFieldPublic)

class MotionBlurPostEffectSettings final : public PostEffectSettings {
    FERROX_CLASS(MotionBlurPostEffectSettings, PostEffectSettings)
public:
    enum class VelocityBufferSize : int32_t { Quarter = 0, Half = 1 };
    VORN_MOTIONBLURPOSTEFFECTSETTINGS_FIELDS(FERROX_DECLARE_FIELD)
    MotionBlurPostEffectSettings();
    const char* GetPostEffectType() const override { return "MotionBlurPostEffect"; }
    const char* ClassName() const override { return "MotionBlurPostEffectSettings"; }
    ferrox::Ref<PostEffectSettings> NewOfSameClass() const override {
        return ferrox::New<MotionBlurPostEffectSettings>();
    }
    void Clone(PostEffectSettings* other) const override;
    void Blend(PostEffectSettings* fromSett, PostEffectSettings* toSett, float t) override;
};

#define VORN_VIGNETTINGPOSTEFFECTSETTINGS_FIELDS(F)                                                \
    F(OndraEngine::Color, vignetteColor, ferrox::kFieldPublic)

class VignettingPostEffectSettings final : public PostEffectSettings {
    FERROX_CLASS(VignettingPostEffectSettings, PostEffectSettings)
public:
    VORN_VIGNETTINGPOSTEFFECTSETTINGS_FIELDS(FERROX_DECLARE_FIELD)
    VignettingPostEffectSettings();
    const char* GetPostEffectType() const override { return "VignettingPostEffect"; }
    const char* ClassName() const override { return "VignettingPostEffectSettings"; }
    ferrox::Ref<PostEffectSettings> NewOfSameClass() const override {
        return ferrox::New<VignettingPostEffectSettings>();
    }
    void Clone(PostEffectSettings* other) const override;
    void Blend(PostEffectSettings* fromSett, PostEffectSettings* toSett, float t) override;
};

#define VORN_POSTPROCESSCONFIGURATION_FIELDS(F)                                                    \
    F(ferrox::Ref<PostProcessConfiguration>, SharedConfiguration, ferrox::kFieldPublic)

class PostProcessConfiguration final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(PostProcessConfiguration, OndraEngine::FerroxBehaviour)
public:
    VORN_POSTPROCESSCONFIGURATION_FIELDS(FERROX_DECLARE_FIELD)

    PostProcessConfiguration() : PostProcessConfiguration("PostProcessConfiguration") {}
    explicit PostProcessConfiguration(std::string name) : m_Name(std::move(name)) {}
    ~PostProcessConfiguration() override;

    // Adds a settings component of that class: to the configuration's engine object, or, on no
    // object, to the settings the configuration keeps.
    template <class T> T& AddComponent() {
        if (OndraEngine::Object::op_Implicit(this))
            return static_cast<T&>(*AddComponentToObject(ferrox::ClassOf<T>()));
        ferrox::Ref<T> settings = ferrox::New<T>();
        AddComponentObject(settings);
        return *settings;
    }
    PostEffectSettings& AddComponentObject(ferrox::Ref<PostEffectSettings> settings);
    void RemoveComponent(PostEffectSettings& settings);
    // The settings components of this configuration's object, in component order.
    std::vector<ferrox::Ref<PostEffectSettings>> Components();
    // The engine object's name; on no object the name it was made with.
    std::string Name();

    void AddSettings(PostEffectSettings&) { _settingsChanged = true; }
    void RemoveSettings(PostEffectSettings&) { _settingsChanged = true; }
    bool SettingsChanged() const;
    // Rebuilds the table; a second settings object for one effect raises the run time's
    // argument error.
    void Init();
    PostEffectSettings* GetSettings(const std::string& effectType);
    std::vector<std::string> GetPostEffectTypes();
    void Blend2PostProcessConfigurations(PostProcessConfiguration* confFrom,
                                         PostProcessConfiguration* confTo, float lerpTime);
    // A new configuration on no object with copies of every settings object; the shared
    // configuration's settings become the clone's own and the clone keeps no shared reference.
    ferrox::Ref<PostProcessConfiguration> Clone();

private:
    ferrox::Ref<PostEffectSettings> AddComponentToObject(const ferrox::Class* settingsClass);
    void AddSettingsFromComponents(PostProcessConfiguration& object);

    std::string m_Name;
    std::vector<ferrox::Ref<PostEffectSettings>> m_Components;
    std::vector<std::pair<std::string, PostEffectSettings*>> _currentSettings;
    bool _settingsChanged = true;
};

// Registers the configuration, the settings classes and their enumerations
// ("Vorn.PostProcessing").
void RegisterPostProcessConfigurationClasses(ferrox::Image& image);

} // namespace PostProcessing
