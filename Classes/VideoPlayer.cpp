#include "Classes/VideoPlayer.h"

#include "Core/Log/LogMessage.h"
#include "Host/MainRunLoop.h"
#include "Media/MediaFake.h"

#include <cmath>

namespace {

using Tarnwick::Platform::GetMediaFake;
bool g_AudioRouteChanged = false;

} // namespace

VideoPlayer::~VideoPlayer() {
    UnloadPlayer();
}

bool VideoPlayer::CanPlayToTexture(const std::string& url) {
    return url.rfind("file://", 0) == 0;
}

bool VideoPlayer::LoadVideo(const std::string& url) {
    if (url.empty())
        return false;
    m_Url = url;
    const unsigned generation = ++m_Generation;
    // The asset's keys load in the background; the answer comes on the main queue.
    Tarnwick::Platform::GetMainRunLoop().Post([this, generation] {
        if (generation == m_Generation)
            PrepareAsset();
    });
    return true;
}

void VideoPlayer::ReportError(const char* category, const std::string& text) {
    PrintConsole("[%s]Error: %s\n", category, text.c_str());
}

void VideoPlayer::PrepareAsset() {
    auto& media = GetMediaFake();
    auto found = media.assets.find(m_Url);
    if (found == media.assets.end() || found->second.tracksFail) {
        ReportError("prepareAsset", "The tracks of the asset could not be loaded");
        return;
    }
    const Tarnwick::Platform::VideoAssetFake& asset = found->second;
    if (!asset.playable) {
        ReportError("prepareAsset", "Item cannot be played");
        return;
    }
    m_HasItem = true;
    m_AssetReady = true;
    // Item status "ready to play", then the player's current item.
    m_VideoWidth = asset.naturalWidth;
    m_VideoHeight = asset.naturalHeight;
    m_DurationValid = asset.duration >= 0;
    m_Duration = m_DurationValid ? asset.duration : 0;
    m_ItemReady = true;
    if (m_ItemReady && m_AssetReady && !m_PlayerReady) {
        m_PlayerReady = true;
        if (delegate != nullptr)
            delegate->OnPlayerReady();
    }
}

bool VideoPlayer::PlayToView() {
    if (!m_PlayerReady)
        return false;
    m_CurFrameTimestamp = m_LastFrameTimestamp = 0;
    m_Rate = 1.0f;
    return true;
}

bool VideoPlayer::PlayToTexture() {
    if (!m_PlayerReady)
        return false;
    PrepareReader();
    m_CurFrameTimestamp = m_LastFrameTimestamp = 0;
    m_Rate = 1.0f;
    return true;
}

void VideoPlayer::PrepareReader() {
    if (!m_PlayerReady)
        return;
    m_Reading = false;
    if (!CanPlayToTexture(m_Url)) {
        ReportError("prepareReader", "non-file url. no video to texture.");
        return;
    }
    if (!m_SamplingReady) {
        InitVideoSampling(m_Sampling, true);
        m_SamplingReady = true;
    }
    m_NextFrame = 0;
    m_Reading = true;
}

uintptr_t VideoPlayer::CurFrameTexture() {
    if (!m_Reading && !m_HasSample)
        return 0;
    uintptr_t result = m_Sampling.cvTextureCacheTexture != nullptr
                           ? OndraGetTextureFromCacheTexture(m_Sampling.cvTextureCacheTexture)
                           : 0;
    const double t = m_HasItem ? GetMediaFake().playerTime : 0.0;
    if (g_AudioRouteChanged && m_Rate == 0.0f)
        m_Rate = 1.0f;
    if (t != m_CurTime && m_Reading) {
        m_CurTime = t;
        const auto& frames = GetMediaFake().assets[m_Url].frames;
        while (m_CurFrameTimestamp <= m_CurTime && m_Reading) {
            if (m_NextFrame >= frames.size()) {
                // No further frame: the sampling state goes.
                m_Reading = false;
                ReleaseVideoSampling(m_Sampling);
                m_SamplingReady = false;
                m_HasSample = false;
                return 0;
            }
            const auto& frame = frames[m_NextFrame++];
            m_SampleBuffer.width = frame.width;
            m_SampleBuffer.height = frame.height;
            m_SampleBuffer.bgra.assign(frame.bgra.begin(), frame.bgra.end());
            m_HasSample = true;
            m_CurFrameTimestamp = frame.time;
        }
    }
    if (m_LastFrameTimestamp < m_CurFrameTimestamp && m_HasSample) {
        m_LastFrameTimestamp = m_CurFrameTimestamp;
        int w = 0, h = 0;
        result = SampleVideoBuffer(m_Sampling, m_SampleBuffer, w, h);
        m_VideoWidth = w;
        m_VideoHeight = h;
    }
    return result;
}

void VideoPlayer::Pause() {
    if (IsPlaying())
        m_Rate = 0.0f;
}

void VideoPlayer::Resume() {
    if (m_PlayerReady && !IsPlaying())
        m_Rate = 1.0f;
}

void VideoPlayer::SeekTo(float seconds) {
    SeekToTimestamp(std::round(double(seconds)));
}

void VideoPlayer::SeekToTimestamp(double seconds) {
    if (m_HasItem)
        GetMediaFake().playerTime = seconds;
    m_LastFrameTimestamp = m_CurFrameTimestamp = seconds;
}

bool VideoPlayer::SetAudioVolume(float volume) {
    if (!m_PlayerReady)
        return false;
    m_Volume = volume;
    return true;
}

void VideoPlayer::PlayerItemDidReachEnd() {
    if (delegate != nullptr)
        delegate->OnPlayerDidFinishPlayingVideo();
}

void VideoPlayer::AudioRouteChanged() {
    g_AudioRouteChanged = true;
}

void VideoPlayer::UnloadPlayer() {
    if (m_SamplingReady)
        ReleaseVideoSampling(m_Sampling);
    m_SamplingReady = false;
    m_HasSample = false;
    m_Reading = false;
    m_HasItem = false;
    m_Rate = 0.0f;
    m_VideoWidth = m_VideoHeight = 0;
    m_CurTime = m_CurFrameTimestamp = m_LastFrameTimestamp = 0;
    m_Duration = 0;
    m_DurationValid = false;
    m_PlayerReady = m_AssetReady = m_ItemReady = false;
    ++m_Generation;
}
