#pragma once
// Post-process configurations: one configuration holds one settings object per effect (the
// components of its game object, in component order), optionally followed by the settings of a
// shared configuration. Settings copy themselves onto another object of their class and set
// themselves to a blend of two others; configurations blend all their settings and clone
// themselves for timed blends.

#include "engine-api/Textures/Texture2D.h"
#include "engine-api/Values/Vector4.h"
#include "ferrox/runtime/Ref.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace PostProcessing {

class PostProcessConfiguration;

// The base of every effect's settings; `enabled` is the effect's switch.
class PostEffectSettings {
public:
    virtual ~PostEffectSettings() = default;
    bool enabled = true;

    virtual const char* GetPostEffectType() const = 0;
    virtual const char* ClassName() const = 0;
    // A new settings object of this one's own class, with its defaults.
    virtual std::unique_ptr<PostEffectSettings> NewOfSameClass() const = 0;
    // Copies this object's values onto other (same class; anything else raises the run time's
    // cast or null-reference error). Base: the enabled switch.
    virtual void Clone(PostEffectSettings* other) const;
    // This object becomes the blend of the two (same class). Base: enabled when either is.
    virtual void Blend(PostEffectSettings* from, PostEffectSettings* to, float t);

    // Component callbacks: tell the configuration of the same object.
    void Awake(PostProcessConfiguration& configuration);
    void OnDestroy();

protected:
    PostProcessConfiguration* m_Configuration = nullptr;
};

float Lerp(float a, float b, float t);

class BloomPostEffectSettings : public PostEffectSettings {
public:
    enum class BloomSize : int32_t { Quarter = 0, Half = 1 };
    enum class BlurQuality : int32_t { Low = 0, Medium = 1, High = 2 };
    BloomSize bloomSize = BloomSize::Quarter;
    BlurQuality blurQuality = BlurQuality::Low;
    bool masked = false;
    float blackThreshold = 0.0f;
    float intensity = 1.0f;
    float blurSpread = 1.0f;
    OndraEngine::Vector4 saturation{0.299f, 0.587f, 0.114f, 1.0f};

    const char* GetPostEffectType() const override { return "BloomPostEffect"; }
    const char* ClassName() const override { return "BloomPostEffectSettings"; }
    std::unique_ptr<PostEffectSettings> NewOfSameClass() const override {
        return std::make_unique<BloomPostEffectSettings>();
    }
    void Clone(PostEffectSettings* other) const override;
    void Blend(PostEffectSettings* from, PostEffectSettings* to, float t) override;
};

// The bloom with a dirt texture added to its last vertical blur.
class BloomWithLensGlarePostEffectSettings final : public BloomPostEffectSettings {
public:
    ferrox::Ref<OndraEngine::Texture2D> dirtyTexture;
    float dirtyIntensity = 0.0f;

    const char* GetPostEffectType() const override { return "BloomWithLensGlarePostEffect"; }
    const char* ClassName() const override { return "BloomWithLensGlarePostEffectSettings"; }
    std::unique_ptr<PostEffectSettings> NewOfSameClass() const override {
        return std::make_unique<BloomWithLensGlarePostEffectSettings>();
    }
    void Clone(PostEffectSettings* other) const override;
    // The bloom's rule, then the intensity lerped; the texture stays.
    void Blend(PostEffectSettings* from, PostEffectSettings* to, float t) override;
};

class BlurPostEffectSettings final : public PostEffectSettings {
public:
    int32_t downsampleIterations = 2;
    BloomPostEffectSettings::BlurQuality blurQuality = BloomPostEffectSettings::BlurQuality::Low;
    float blurSpread = 1.0f;

    const char* GetPostEffectType() const override { return "BlurPostEffect"; }
    const char* ClassName() const override { return "BlurPostEffectSettings"; }
    std::unique_ptr<PostEffectSettings> NewOfSameClass() const override {
        return std::make_unique<BlurPostEffectSettings>();
    }
    void Clone(PostEffectSettings* other) const override;
    void Blend(PostEffectSettings* from, PostEffectSettings* to, float t) override;
};

class ChromaticAberrationPostEffectSettings final : public PostEffectSettings {
public:
    float aberration = 0.0f;
    const char* GetPostEffectType() const override { return "ChromaticAberrationPostEffect"; }
    const char* ClassName() const override { return "ChromaticAberrationPostEffectSettings"; }
    std::unique_ptr<PostEffectSettings> NewOfSameClass() const override {
        return std::make_unique<ChromaticAberrationPostEffectSettings>();
    }
    void Clone(PostEffectSettings* other) const override;
    void Blend(PostEffectSettings* from, PostEffectSettings* to, float t) override;
};

class DepthOfFieldPostEffectSettings final : public PostEffectSettings {
public:
    bool visualize = false;
    float blurSpread = 1.0f;
    float focusDistance = 70.0f;
    float nearPlane = 10.0f;
    float farPlane = 150.0f;
    const char* GetPostEffectType() const override { return "DepthOfFieldPostEffect"; }
    const char* ClassName() const override { return "DepthOfFieldPostEffectSettings"; }
    std::unique_ptr<PostEffectSettings> NewOfSameClass() const override {
        return std::make_unique<DepthOfFieldPostEffectSettings>();
    }
    void Clone(PostEffectSettings* other) const override;
    void Blend(PostEffectSettings* from, PostEffectSettings* to, float t) override;
};

class MotionBlurPostEffectSettings final : public PostEffectSettings {
public:
    enum class VelocityBufferSize : int32_t { Quarter = 0, Half = 1 };
    VelocityBufferSize velocityBufferSize = VelocityBufferSize::Quarter;
    float blurScale = 1.0f;
    bool stretchBlurredGeometry = false;
    int32_t cullingMask = -1;
    const char* GetPostEffectType() const override { return "MotionBlurPostEffect"; }
    const char* ClassName() const override { return "MotionBlurPostEffectSettings"; }
    std::unique_ptr<PostEffectSettings> NewOfSameClass() const override {
        return std::make_unique<MotionBlurPostEffectSettings>();
    }
    void Clone(PostEffectSettings* other) const override;
    void Blend(PostEffectSettings* from, PostEffectSettings* to, float t) override;
};

class VignettingPostEffectSettings final : public PostEffectSettings {
public:
    OndraEngine::Vector4 vignetteColor{0.0f, 0.0f, 0.0f, 1.0f};
    const char* GetPostEffectType() const override { return "VignettingPostEffect"; }
    const char* ClassName() const override { return "VignettingPostEffectSettings"; }
    std::unique_ptr<PostEffectSettings> NewOfSameClass() const override {
        return std::make_unique<VignettingPostEffectSettings>();
    }
    void Clone(PostEffectSettings* other) const override;
    void Blend(PostEffectSettings* from, PostEffectSettings* to, float t) override;
};

class PostProcessConfiguration {
public:
    explicit PostProcessConfiguration(std::string name = "PostProcessConfiguration")
        : m_Name(std::move(name)) {}
    ~PostProcessConfiguration();

    PostProcessConfiguration* SharedConfiguration = nullptr;

    // The settings components of this configuration's object, in component order.
    template <class T> T& AddComponent() {
        auto settings = std::make_unique<T>();
        T& ref = *settings;
        AddComponentObject(std::move(settings));
        return ref;
    }
    PostEffectSettings& AddComponentObject(std::unique_ptr<PostEffectSettings> settings);
    void RemoveComponent(PostEffectSettings& settings);
    const std::vector<std::unique_ptr<PostEffectSettings>>& Components() const {
        return m_Components;
    }
    const std::string& Name() const { return m_Name; }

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
    // A new configuration with copies of every settings object; the shared configuration's
    // settings become the clone's own and the clone keeps no shared reference.
    std::unique_ptr<PostProcessConfiguration> Clone();

private:
    void AddSettingsFromComponents(const PostProcessConfiguration& object);

    std::string m_Name;
    std::vector<std::unique_ptr<PostEffectSettings>> m_Components;
    std::vector<std::pair<std::string, PostEffectSettings*>> _currentSettings;
    bool _settingsChanged = true;
};

} // namespace PostProcessing
