// The video player: plays a video asset into a view or into a texture. In texture mode a
// reader decodes the video track's frames in step with the player's clock and each query
// answers the texture of the first frame whose presentation time lies after that clock. On the
// host the assets are movie files read by the media kit (local files, or streams over HTTP and
// HTTPS), and the player's clock runs on the media kit's time source.
#pragma once

#include "Classes/Ondra/CameraCapture.h"
#include "Media/MediaFile.h"

#include <cstdint>
#include <memory>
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
    bool IsPlaying() const { return m_PlayerReady && m_Clock.Rate() != 0.0f; }
    // The player's clock: seconds into the item.
    double CurrentTime() const { return m_HasItem ? m_Clock.Now() : 0.0; }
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
    // While playing, each turn of the main run loop looks whether the clock reached the end.
    void WatchForTheEnd();

    std::string m_Url;
    std::unique_ptr<Tarnwick::Platform::MediaFile> m_Asset;
    std::unique_ptr<Tarnwick::Platform::MediaFile> m_Reader;
    Tarnwick::Platform::PlayerClock m_Clock;
    // Tasks posted to the main run loop hold this weakly: a player destroyed before they run
    // is never touched.
    std::shared_ptr<VideoPlayer*> m_Self = std::make_shared<VideoPlayer*>(this);
    bool m_Watching = false;
    bool m_ReachedEnd = false;
    bool m_HasItem = false;
    bool m_Reading = false;
    PixelBuffer m_SampleBuffer;
    bool m_HasSample = false;
    CMVideoSampling m_Sampling;
    bool m_SamplingReady = false;
    double m_Duration = 0;
    bool m_DurationValid = false;
    double m_CurTime = 0, m_CurFrameTimestamp = 0, m_LastFrameTimestamp = 0;
    int m_VideoWidth = 0, m_VideoHeight = 0;
    bool m_PlayerReady = false, m_AssetReady = false, m_ItemReady = false;
    float m_Volume = 1.0f;
    unsigned m_Generation = 0;
};
