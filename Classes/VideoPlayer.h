// The video player: plays a video asset into a view or into a texture. In texture mode a
// reader takes the video track's frames in step with the player's clock and each query answers
// the texture of the first frame whose presentation time lies after that clock. On the host the
// assets and the clock are the platform's fakes.
#pragma once

#include "Classes/Ondra/CameraCapture.h"

#include <cstdint>
#include <string>

class VideoPlayerDelegate {
public:
    virtual ~VideoPlayerDelegate() = default;
    virtual void OnPlayerReady() {}
    virtual void OnPlayerDidFinishPlayingVideo() {}
};

class VideoPlayer {
public:
    VideoPlayer() = default;
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    static bool CanPlayToTexture(const std::string& url);
    VideoPlayerDelegate* delegate = nullptr;

    // Starts loading (completes on the main run loop); false when the asset cannot be made.
    bool LoadVideo(const std::string& url);
    bool PlayToView();
    bool PlayToTexture();
    // The texture of the frame due now; 0 without a reader.
    uintptr_t CurFrameTexture();
    bool IsPlaying() const { return m_PlayerReady && m_Rate != 0.0f; }
    void Pause();
    void Resume();
    void Rewind() { SeekToTimestamp(0.0); }
    // Whole seconds (timescale 1).
    void SeekTo(float seconds);
    void SeekToTimestamp(double seconds);
    bool SetAudioVolume(float volume);
    bool ReadyToPlay() const { return m_PlayerReady; }
    int VideoWidth() const { return m_VideoWidth; }
    int VideoHeight() const { return m_VideoHeight; }
    float DurationSeconds() const { return m_DurationValid ? float(m_Duration) : 0.0f; }
    float AudioVolume() const { return m_Volume; }
    // The item played to its end.
    void PlayerItemDidReachEnd();
    static void AudioRouteChanged();
    void UnloadPlayer();

private:
    void PrepareAsset();
    void PrepareReader();
    void ReportError(const char* category, const std::string& text);

    std::string m_Url;
    bool m_HasItem = false;
    bool m_Reading = false;
    size_t m_NextFrame = 0;
    PixelBuffer m_SampleBuffer;
    bool m_HasSample = false;
    CMVideoSampling m_Sampling;
    bool m_SamplingReady = false;
    double m_Duration = 0;
    bool m_DurationValid = false;
    double m_CurTime = 0, m_CurFrameTimestamp = 0, m_LastFrameTimestamp = 0;
    int m_VideoWidth = 0, m_VideoHeight = 0;
    bool m_PlayerReady = false, m_AssetReady = false, m_ItemReady = false;
    float m_Rate = 0.0f;
    float m_Volume = 1.0f;
    unsigned m_Generation = 0;
};
