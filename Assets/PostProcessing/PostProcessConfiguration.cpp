/*
 * Holds per-effect settings objects, gathers them in a configuration, and copies or blends them.
 * Settings reach a configuration in two ways: as components on the same engine object, or kept in
 * m_Components when the configuration is on no object. Awake and OnDestroy only mark the
 * configuration as changed; the lookup table _currentSettings is rebuilt by Init at the next
 * GetSettings, GetPostEffectTypes or Clone. A timed blend uses a clone as its target:
 * Blend2PostProcessConfigurations walks the target's table and has its entries blend the matching
 * settings of two sources. The table holds plain pointers, so it owns nothing and must be cleared
 * of a settings object before that object goes.
 */
#include "PostProcessing/PostProcessConfiguration.h"

#include "PostProcessing/ColorCorrectionSettings.h"
#include "engine-api/Attributes/ComponentAttributes.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/Ref.h"
#include "ferrox/runtime/String.h"

#include <algorithm>

namespace PostProcessing {

namespace {

// The checked conversion of the script side: none raises the null reference, another class
// the invalid cast.
template <class T> T& As(PostEffectSettings* settings) {
    if (settings == nullptr)
        ferrox::RaiseNullReference();
    // The cast also accepts classes derived from T. The bloom code depends on this, since its
    // Clone and Blend run on lens glare objects too.
    auto* typed = dynamic_cast<T*>(settings);
    if (typed == nullptr)
        ferrox::Throw<System::InvalidCastException>("Specified cast is not valid.");
    return *typed;
}

// Blends the four components separately, the fourth included. Lerp does the clamping of t.
OndraEngine::Vector4 Lerp4(const OndraEngine::Vector4& a, const OndraEngine::Vector4& b, float t) {
    return OndraEngine::Vector4(Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t),
                                Lerp(a.w, b.w, t));
}

} // namespace

void AddComponentMenuPath(ferrox::ClassBuilder& builder, const char* path) {
    ferrox::AttributeArg menu;
    menu.kind = ferrox::AttributeArg::Kind::String;
    menu.s = path;
    builder.AddAttribute(ferrox::ClassOf<OndraEngine::AddComponentMenu>(), {menu});
}

// The factor is held to 0..1, so the result does not overshoot either end: Lerp(10, 20, 0.25)
// gives 12.5, and Lerp(10, 20, 1.5) gives 20.
float Lerp(float a, float b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

// The engine's object test decides which of two separate switches is read: the component's flag or
// m_Enabled. SetEnabled makes the same choice, so a value written through one is read back by the
// other.
bool PostEffectSettings::IsEnabled() const {
    // The const is dropped only to call the engine's accessors; nothing is changed through the
    // pointer here.
    auto* self = const_cast<PostEffectSettings*>(this);
    return OndraEngine::Object::op_Implicit(self) ? self->get_enabled() : m_Enabled;
}

void PostEffectSettings::SetEnabled(bool enabled) {
    if (OndraEngine::Object::op_Implicit(this))
        set_enabled(enabled);
    else
        m_Enabled = enabled;
}

// Overrides call this first, so a null target raises here before they cast it. Going through
// SetEnabled lets a component be copied onto an object kept by a configuration, where the two
// switches are stored differently.
void PostEffectSettings::Clone(PostEffectSettings* other) const {
    if (other == nullptr)
        ferrox::RaiseNullReference();
    other->SetEnabled(IsEnabled());
}

// The blend factor is unused: the switch is the OR of both sources for the whole blend. With one
// side off and the other on, the result is enabled even at t = 0, so the effect can fade through
// its values instead of popping in.
void PostEffectSettings::Blend(PostEffectSettings* fromSett, PostEffectSettings* toSett, float) {
    if (fromSett == nullptr || toSett == nullptr)
        ferrox::RaiseNullReference();
    SetEnabled(fromSett->IsEnabled() || toSett->IsEnabled());
}

ferrox::Ref<PostProcessConfiguration> PostEffectSettings::ConfigurationOfObject() {
    if (!OndraEngine::Object::op_Implicit(this))
        return nullptr;
    return get_gameObject()->GetComponent<PostProcessConfiguration>();
}

void PostEffectSettings::Awake() {
    // The object must carry a configuration; without one the script run time's null
    // reference is raised, as the component's own lookup would.
    ferrox::Ref<PostProcessConfiguration> configuration = ConfigurationOfObject();
    if (!OndraEngine::IsAlive(configuration))
        ferrox::RaiseNullReference();
    // m_Configuration stays null on this path, which is how OnDestroy knows to look the
    // configuration up on the object.
    configuration->AddSettings(*this);
}

// Remembers the keeper, because settings on no object have no game object through which OnDestroy
// could find it. The pointer does not own the configuration.
void PostEffectSettings::Awake(PostProcessConfiguration& configuration) {
    m_Configuration = &configuration;
    configuration.AddSettings(*this);
}

// Settings kept by a configuration report to the remembered one; components search their object.
// Unlike Awake, finding no live configuration is no error here, since there is then no table left
// to mark as changed.
void PostEffectSettings::OnDestroy() {
    if (m_Configuration != nullptr) {
        m_Configuration->RemoveSettings(*this);
        return;
    }
    ferrox::Ref<PostProcessConfiguration> configuration = ConfigurationOfObject();
    if (OndraEngine::IsAlive(configuration))
        configuration->RemoveSettings(*this);
}

// These defaults are also what NewOfSameClass starts from, before Clone writes the source's values
// over them.
BloomPostEffectSettings::BloomPostEffectSettings() {
    intensity = 1.0f;
    blurSpread = 1.0f;
    saturation = OndraEngine::Vector4(0.299f, 0.587f, 0.114f, 1.0f);
}

BlurPostEffectSettings::BlurPostEffectSettings() {
    downsampleIterations = 2;
    blurSpread = 1.0f;
}

DepthOfFieldPostEffectSettings::DepthOfFieldPostEffectSettings() {
    blurSpread = 1.0f;
    focusDistance = 70.0f;
    nearPlane = 10.0f;
    farPlane = 150.0f;
}

MotionBlurPostEffectSettings::MotionBlurPostEffectSettings() {
    blurScale = 1.0f;
    // All 32 bits are set in -1, so the default mask includes every layer.
    cullingMask = OndraEngine::LayerMask{-1};
}

VignettingPostEffectSettings::VignettingPostEffectSettings() {
    vignetteColor = OndraEngine::Color(0.0f, 0.0f, 0.0f, 1.0f);
}

void BloomPostEffectSettings::Clone(PostEffectSettings* other) const {
    PostEffectSettings::Clone(other);
    auto& o = As<BloomPostEffectSettings>(other);
    o.bloomSize = bloomSize;
    o.blurQuality = blurQuality;
    o.masked = masked;
    o.blackThreshold = blackThreshold;
    o.intensity = intensity;
    o.blurSpread = blurSpread;
    o.saturation = saturation;
}

// Numbers are interpolated and masked is on when either source has it. bloomSize and blurQuality
// are enumerations with no value in between, so this object keeps its own. With intensity 1 and 3
// at t = 0.5 the result is 2.
void BloomPostEffectSettings::Blend(PostEffectSettings* fromSett, PostEffectSettings* toSett,
                                    float t) {
    PostEffectSettings::Blend(fromSett, toSett, t);
    auto& f = As<BloomPostEffectSettings>(fromSett);
    auto& g = As<BloomPostEffectSettings>(toSett);
    masked = f.masked || g.masked;
    blackThreshold = Lerp(f.blackThreshold, g.blackThreshold, t);
    blurSpread = Lerp(f.blurSpread, g.blurSpread, t);
    intensity = Lerp(f.intensity, g.intensity, t);
    saturation = Lerp4(f.saturation, g.saturation, t);
}

void BloomWithLensGlarePostEffectSettings::Clone(PostEffectSettings* other) const {
    BloomPostEffectSettings::Clone(other);
    // A plain bloom target passes the base class's cast but raises the invalid cast here, as it
    // lacks the two fields below.
    auto& o = As<BloomWithLensGlarePostEffectSettings>(other);
    o.dirtyIntensity = dirtyIntensity;
    // Copies the reference, so both settings objects use the same texture.
    o.dirtyTexture = dirtyTexture;
}

void BloomWithLensGlarePostEffectSettings::Blend(PostEffectSettings* fromSett,
                                                 PostEffectSettings* toSett, float t) {
    BloomPostEffectSettings::Blend(fromSett, toSett, t);
    auto& f = As<BloomWithLensGlarePostEffectSettings>(fromSett);
    auto& g = As<BloomWithLensGlarePostEffectSettings>(toSett);
    dirtyIntensity = Lerp(f.dirtyIntensity, g.dirtyIntensity, t);
}

void BlurPostEffectSettings::Clone(PostEffectSettings* other) const {
    PostEffectSettings::Clone(other);
    auto& o = As<BlurPostEffectSettings>(other);
    o.downsampleIterations = downsampleIterations;
    o.blurQuality = blurQuality;
    o.blurSpread = blurSpread;
}

// Only the spread is interpolated. The iteration count and the quality are discrete steps and stay
// as this object has them.
void BlurPostEffectSettings::Blend(PostEffectSettings* fromSett, PostEffectSettings* toSett,
                                   float t) {
    PostEffectSettings::Blend(fromSett, toSett, t);
    blurSpread = Lerp(As<BlurPostEffectSettings>(fromSett).blurSpread,
                      As<BlurPostEffectSettings>(toSett).blurSpread, t);
}

void ChromaticAberrationPostEffectSettings::Clone(PostEffectSettings* other) const {
    PostEffectSettings::Clone(other);
    As<ChromaticAberrationPostEffectSettings>(other).aberration = aberration;
}

void ChromaticAberrationPostEffectSettings::Blend(PostEffectSettings* fromSett,
                                                  PostEffectSettings* toSett, float t) {
    PostEffectSettings::Blend(fromSett, toSett, t);
    aberration = Lerp(As<ChromaticAberrationPostEffectSettings>(fromSett).aberration,
                      As<ChromaticAberrationPostEffectSettings>(toSett).aberration, t);
}

void DepthOfFieldPostEffectSettings::Clone(PostEffectSettings* other) const {
    PostEffectSettings::Clone(other);
    auto& o = As<DepthOfFieldPostEffectSettings>(other);
    o.blurSpread = blurSpread;
    o.focusDistance = focusDistance;
    o.nearPlane = nearPlane;
    o.farPlane = farPlane;
}

// The distances move linearly and independently of each other: a focusDistance of 70 blended
// towards 30 at t = 0.25 gives 60.
void DepthOfFieldPostEffectSettings::Blend(PostEffectSettings* fromSett, PostEffectSettings* toSett,
                                           float t) {
    PostEffectSettings::Blend(fromSett, toSett, t);
    auto& f = As<DepthOfFieldPostEffectSettings>(fromSett);
    auto& g = As<DepthOfFieldPostEffectSettings>(toSett);
    blurSpread = Lerp(f.blurSpread, g.blurSpread, t);
    focusDistance = Lerp(f.focusDistance, g.focusDistance, t);
    nearPlane = Lerp(f.nearPlane, g.nearPlane, t);
    farPlane = Lerp(f.farPlane, g.farPlane, t);
}

void MotionBlurPostEffectSettings::Clone(PostEffectSettings* other) const {
    PostEffectSettings::Clone(other);
    auto& o = As<MotionBlurPostEffectSettings>(other);
    o.blurScale = blurScale;
    o.stretchBlurredGeometry = stretchBlurredGeometry;
    o.cullingMask = cullingMask;
}

void MotionBlurPostEffectSettings::Blend(PostEffectSettings* fromSett, PostEffectSettings* toSett,
                                         float t) {
    PostEffectSettings::Blend(fromSett, toSett, t);
    auto& f = As<MotionBlurPostEffectSettings>(fromSett);
    auto& g = As<MotionBlurPostEffectSettings>(toSett);
    blurScale = Lerp(f.blurScale, g.blurScale, t);
    stretchBlurredGeometry = f.stretchBlurredGeometry || g.stretchBlurredGeometry;
    // The union of both masks, whatever t is: 1 and 4 give 5. If either side has the default -1,
    // the result is -1, that is, every layer.
    cullingMask = OndraEngine::LayerMask{f.cullingMask.m_Mask | g.cullingMask.m_Mask};
}

void VignettingPostEffectSettings::Clone(PostEffectSettings* other) const {
    PostEffectSettings::Clone(other);
    As<VignettingPostEffectSettings>(other).vignetteColor = vignetteColor;
}

void VignettingPostEffectSettings::Blend(PostEffectSettings* fromSett, PostEffectSettings* toSett,
                                         float t) {
    PostEffectSettings::Blend(fromSett, toSett, t);
    // The colours pass through Lerp4 as vectors and come back as a colour, so alpha is blended
    // along with red, green and blue.
    vignetteColor = Lerp4(As<VignettingPostEffectSettings>(fromSett).vignetteColor,
                          As<VignettingPostEffectSettings>(toSett).vignetteColor, t);
}

// --- configurations ---

PostProcessConfiguration::~PostProcessConfiguration() {
    // Runs while the members still exist: OnDestroy calls back into RemoveSettings on this object,
    // which writes _settingsChanged. The references in m_Components are released only after this
    // body.
    for (auto& settings : m_Components)
        settings->OnDestroy();
}

// Takes a share in the settings and stores it before Awake runs, so the object is already held
// when it reports itself. The returned reference is to the settings object, not to the vector's
// slot, so later additions do not disturb it.
PostEffectSettings&
PostProcessConfiguration::AddComponentObject(ferrox::Ref<PostEffectSettings> settings) {
    if (settings == nullptr)
        ferrox::RaiseNullReference();
    m_Components.push_back(std::move(settings));
    m_Components.back()->Awake(*this);
    return *m_Components.back();
}

// The engine creates and owns the component, so nothing goes into m_Components, and Awake is not
// called from here as it is in AddComponentObject. A null result of the cast raises the null
// reference.
ferrox::Ref<PostEffectSettings>
PostProcessConfiguration::AddComponentToObject(const ferrox::Class* settingsClass) {
    auto type = ferrox::TypeObjectOf(settingsClass);
    ferrox::Ref<OndraEngine::Component> added = get_gameObject()->AddComponent(type.Get());
    ferrox::Ref<PostEffectSettings> settings = OndraEngine::CastTo<PostEffectSettings>(added.Get());
    if (settings == nullptr)
        ferrox::RaiseNullReference();
    return settings;
}

void PostProcessConfiguration::RemoveComponent(PostEffectSettings& settings) {
    // The table's pointer goes first. Marking the configuration as changed would not be enough,
    // since the table is rebuilt only at the next lookup and would hold a dead pointer until then.
    std::erase_if(_currentSettings, [&](const auto& entry) { return entry.second == &settings; });
    if (OndraEngine::Object::op_Implicit(&settings)) {
        // The engine runs the component's OnDestroy, which tells this configuration.
        OndraEngine::Object::DestroyImmediate(&settings);
        return;
    }
    // OnDestroy has to come before the erase, because the entry in m_Components may be the last
    // reference and erasing it would end the object.
    settings.OnDestroy();
    std::erase_if(m_Components, [&](const auto& c) { return c.Get() == &settings; });
}

// On an engine object the components are queried afresh at each call; otherwise the kept list is
// returned. Either way the caller gets its own vector and may change it freely.
std::vector<ferrox::Ref<PostEffectSettings>> PostProcessConfiguration::Components() {
    if (!OndraEngine::Object::op_Implicit(this))
        return m_Components;
    std::vector<ferrox::Ref<PostEffectSettings>> components;
    for (const ferrox::Ref<PostEffectSettings>& settings :
         get_gameObject()->GetComponents<PostEffectSettings>())
        components.push_back(settings);
    return components;
}

std::string PostProcessConfiguration::Name() {
    if (!OndraEngine::Object::op_Implicit(this))
        return m_Name;
    return ferrox::ToUtf8(get_gameObject()->get_name().Get());
}

// Looks one level deep: the flag of the shared configuration counts, but not that of a
// configuration which the shared one refers to in turn.
bool PostProcessConfiguration::SettingsChanged() const {
    return _settingsChanged ||
           (SharedConfiguration != nullptr && SharedConfiguration->_settingsChanged);
}

// Appends to the table without clearing it, so Init can call it twice. The duplicate test
// therefore covers both passes: the same effect type on this object and on the shared one raises
// the argument error. Plain bloom and lens glare bloom have different type names and may stand
// side by side.
void PostProcessConfiguration::AddSettingsFromComponents(PostProcessConfiguration& object) {
    for (const auto& settings : object.Components()) {
        const std::string type = settings->GetPostEffectType();
        const bool present = std::any_of(_currentSettings.begin(), _currentSettings.end(),
                                         [&](const auto& entry) { return entry.first == type; });
        if (present)
            ferrox::RaiseArgument("An item with the same key has already been added.");
        // Stores a plain pointer; the settings stay alive through their engine object or the
        // configuration's own list.
        _currentSettings.emplace_back(type, settings.Get());
    }
}

// Own settings come first, then the shared ones, and that is the order GetPostEffectTypes reports.
void PostProcessConfiguration::Init() {
    _currentSettings.clear();
    AddSettingsFromComponents(*this);
    if (SharedConfiguration != nullptr) {
        AddSettingsFromComponents(*SharedConfiguration);
        SharedConfiguration->_settingsChanged = false;
    }
    // Cleared last: if a duplicate raises above, the flag stays set and the next lookup tries the
    // rebuild again.
    _settingsChanged = false;
}

// Gives null when the effect is not present. The pointer is borrowed and is valid only as long as
// the settings object exists.
PostEffectSettings* PostProcessConfiguration::GetSettings(const std::string& effectType) {
    if (SettingsChanged())
        Init();
    for (const auto& [type, settings] : _currentSettings)
        if (type == effectType)
            return settings;
    return nullptr;
}

std::vector<std::string> PostProcessConfiguration::GetPostEffectTypes() {
    if (SettingsChanged())
        Init();
    std::vector<std::string> types;
    for (const auto& entry : _currentSettings)
        types.push_back(entry.first);
    return types;
}

// This object is the target, and its table decides what is blended: effects found only in a source
// are ignored. The table is read as last built, so a fresh clone needs Init, GetSettings or
// GetPostEffectTypes called on it first.
void PostProcessConfiguration::Blend2PostProcessConfigurations(PostProcessConfiguration* confFrom,
                                                               PostProcessConfiguration* confTo,
                                                               float lerpTime) {
    if (confFrom == nullptr || confTo == nullptr)
        ferrox::RaiseNullReference();
    const float t = std::clamp(lerpTime, 0.0f, 1.0f);
    // The sources refresh their own tables inside GetSettings. If one lacks an effect that the
    // target has, GetSettings gives null and the base Blend raises the null reference.
    for (const auto& [type, settings] : _currentSettings)
        settings->Blend(confFrom->GetSettings(type), confTo->GetSettings(type), t);
}

// Goes through the table, so own and shared settings are treated alike: two own effects and one
// shared effect give a clone with three of its own. The clone's changed flag is still set on
// return, so its first lookup builds its table.
ferrox::Ref<PostProcessConfiguration> PostProcessConfiguration::Clone() {
    ferrox::Ref<PostProcessConfiguration> clone = ferrox::New<PostProcessConfiguration>(Name());
    if (SettingsChanged())
        Init();
    // The shared settings are copied in as the clone's own, so the clone keeps no shared
    // reference: keeping it would list those effects twice.
    for (const auto& [type, settings] : _currentSettings) {
        // The new object is added to the clone before the values are copied, so the clone already
        // owns it when Clone writes to it.
        PostEffectSettings& copy = clone->AddComponentObject(settings->NewOfSameClass());
        settings->Clone(&copy);
    }
    return clone;
}

// --- script classes ---

FERROX_DESCRIBE(PostEffectSettings) {
    // Settings live beside their configuration: adding one to a bare object adds that first.
    ferrox::AttributeArg configuration;
    configuration.kind = ferrox::AttributeArg::Kind::Class;
    configuration.cls = ferrox::ClassOf<PostProcessConfiguration>();
    builder.AddAttribute(ferrox::ClassOf<OndraEngine::RequireComponent>(), {configuration});
    // Awake has two overloads; the cast picks the one without parameters, which is the component
    // callback.
    builder.Def<static_cast<void (PostEffectSettings::*)()>(&PostEffectSettings::Awake)>("Awake");
    FERROX_METHOD(builder, OnDestroy);
}

// The field list macro both declares the fields in the class and records them here, so a new entry
// in the list reaches both places. Defaults, Clone and Blend name their fields by hand and need
// their own edit.
FERROX_DESCRIBE(BloomPostEffectSettings) {
    AddComponentMenuPath(builder, "Kelmira/PostProcess/BloomPostEffectSettings");
    VORN_BLOOMPOSTEFFECTSETTINGS_FIELDS(FERROX_RECORD_FIELD)
}

FERROX_DESCRIBE(BloomWithLensGlarePostEffectSettings) {
    AddComponentMenuPath(builder, "Kelmira/PostProcess/BloomWithLensGlarePostEffectSettings");
    VORN_BLOOMWITHLENSGLAREPOSTEFFECTSETTINGS_FIELDS(FERROX_RECORD_FIELD)
}

FERROX_DESCRIBE(BlurPostEffectSettings) {
    AddComponentMenuPath(builder, "Kelmira/PostProcess/BlurPostEffectSettings");
    VORN_BLURPOSTEFFECTSETTINGS_FIELDS(FERROX_RECORD_FIELD)
}

FERROX_DESCRIBE(ChromaticAberrationPostEffectSettings) {
    AddComponentMenuPath(builder, "Kelmira/PostProcess/ChromaticAberrationSettings");
    VORN_CHROMATICABERRATIONPOSTEFFECTSETTINGS_FIELDS(FERROX_RECORD_FIELD)
}

FERROX_DESCRIBE(DepthOfFieldPostEffectSettings) {
    AddComponentMenuPath(builder, "Kelmira/PostProcess/DepthOfFieldPostEffectSettings");
    VORN_DEPTHOFFIELDPOSTEFFECTSETTINGS_FIELDS(FERROX_RECORD_FIELD)
}

FERROX_DESCRIBE(MotionBlurPostEffectSettings) {
    AddComponentMenuPath(builder, "Kelmira/PostProcess/MotionBlurPostEffectSettings");
    VORN_MOTIONBLURPOSTEFFECTSETTINGS_FIELDS(FERROX_RECORD_FIELD)
}

FERROX_DESCRIBE(VignettingPostEffectSettings) {
    AddComponentMenuPath(builder, "Kelmira/PostProcess/VignettingPostEffectSettings");
    VORN_VIGNETTINGPOSTEFFECTSETTINGS_FIELDS(FERROX_RECORD_FIELD)
}

FERROX_DESCRIBE(PostProcessConfiguration) {
    AddComponentMenuPath(builder, "Kelmira/PostProcess/PostProcessConfiguration");
    VORN_POSTPROCESSCONFIGURATION_FIELDS(FERROX_RECORD_FIELD)
}

// Enumerations are registered ahead of the classes whose fields use them, and base classes ahead
// of derived ones. The part before the slash is the enclosing class, which keeps the two
// BlurQuality enumerations apart. A new settings class needs its own line here.
void RegisterPostProcessConfigurationClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.PostProcessing";
    ferrox::RegisterEnum<BloomPostEffectSettings::BloomSize>(image, ns,
                                                             "BloomPostEffectSettings/BloomSize");
    ferrox::RegisterEnum<BloomPostEffectSettings::BlurQuality>(
        image, ns, "BloomPostEffectSettings/BlurQuality");
    ferrox::RegisterEnum<BlurPostEffectSettings::BlurQuality>(image, ns,
                                                              "BlurPostEffectSettings/BlurQuality");
    ferrox::RegisterEnum<MotionBlurPostEffectSettings::VelocityBufferSize>(
        image, ns, "MotionBlurPostEffectSettings/VelocityBufferSize");
    ferrox::RegisterClass<PostProcessConfiguration>(image, ns);
    ferrox::RegisterClass<PostEffectSettings>(image, ns);
    ferrox::RegisterClass<BloomPostEffectSettings>(image, ns);
    ferrox::RegisterClass<BloomWithLensGlarePostEffectSettings>(image, ns);
    ferrox::RegisterClass<BlurPostEffectSettings>(image, ns);
    ferrox::RegisterClass<ChromaticAberrationPostEffectSettings>(image, ns);
    ferrox::RegisterClass<ColorCorrectionPostEffectSettings>(image, ns);
    ferrox::RegisterClass<DepthOfFieldPostEffectSettings>(image, ns);
    ferrox::RegisterClass<MotionBlurPostEffectSettings>(image, ns);
    ferrox::RegisterClass<VignettingPostEffectSettings>(image, ns);
}

} // namespace PostProcessing
