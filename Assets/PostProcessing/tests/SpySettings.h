#pragma once
// Settings of a spy effect type ("SpyA", "SpyB", "SpyC"): a settings class of the tests' own,
// registered in the game image beside the post-processing's classes.

#include "PostProcessing/PostProcessConfiguration.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>
#include <utility>

namespace PostProcessingTesting {

class SpySettings final : public PostProcessing::PostEffectSettings {
    FERROX_CLASS(SpySettings, PostProcessing::PostEffectSettings)
public:
    explicit SpySettings(std::string effectType = "SpyA") : type(std::move(effectType)) {}
    std::string type;
    int passes = 1;
    bool reset = false;
    const char* GetPostEffectType() const override { return type.c_str(); }
    const char* ClassName() const override { return "SpySettings"; }
    ferrox::Ref<PostProcessing::PostEffectSettings> NewOfSameClass() const override {
        return ferrox::New<SpySettings>(type);
    }
};

inline FERROX_DESCRIBE(SpySettings) {
    static_cast<void>(builder);
}

} // namespace PostProcessingTesting
