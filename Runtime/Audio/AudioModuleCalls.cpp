/*
 * Makes audio clips from web requests and passes two small queries through to the audio classes.
 * Both makers build a blank clip, hand it the request's stream or bytes, and destroy it when that
 * step fails, so the caller gets a usable clip or null.
 */
#include "Audio/AudioModuleCalls.h"

#include "AssetBundles/WWW.h"
#include "Audio/AudioClip.h"
#include "Audio/AudioManager.h"
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/ObjectFactory.h"

namespace {

AudioClip* NewClip() {
    auto* clip = static_cast<AudioClip*>(
        CreateObjectFromClassID(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Reset runs before any setting or data is applied, so it cannot wipe what the makers put in
    // afterwards.
    if (clip != nullptr)
        clip->Reset();
    return clip;
}

// The URL's last path component, without query or fragment.
std::string LastPathComponent(const std::string& url) {
    // The query goes first, so a slash inside it is not taken for the last one:
    // "a/b/song.ogg?x=c/d" is cut to "a/b/song.ogg" and then to "song.ogg". With neither mark
    // present, substr gets npos and keeps the whole URL.
    std::string path = url.substr(0, url.find_first_of("?#"));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

AudioClip* CreateAudioClipFromWWW(WWW& request, bool threeD, int streamMode, bool compressed,
                                  int soundType) {
    AudioClip* clip = NewClip();
    if (clip == nullptr)
        return nullptr;
    clip->SetThreeD(threeD);
    if (!clip->InitStreamFromURL(&request, 0, streamMode, compressed, soundType)) {
        DestroySingleObject(clip);
        return nullptr;
    }
    return clip;
}

AudioClip* CreateAudioClipFromWWWData(WWW& request) {
    AudioClip* clip = NewClip();
    if (clip == nullptr)
        return nullptr;
    clip->SetName(LastPathComponent(request.GetUrl()).c_str());
    if (!clip->InitFromMemory(request.GetData(), request.GetSize(), false, false, 1, false,
                              audiokit::kTypeOggVorbis, 2)) {
        DestroySingleObject(clip);
        return nullptr;
    }
    return clip;
}

bool IsFormatSupportedForStreaming(const std::string& extension) {
    return AudioClip::IsSupportedExtension(extension);
}

void AwakeAudioManager(AwakeFromLoadMode mode) {
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AwakeFromLoad(mode);
}
