// The video player: plays a video asset into a view or into a texture. In texture mode a
// reader decodes the video track's frames in step with the player's clock and each query
// answers the texture of the first frame whose presentation time lies after that clock. On the
// host the assets are movie files read by the media kit (local files, or streams over HTTP and
// HTTPS), the player's clock runs on the media kit's time source, and the sound track plays
// through the engine's audio output at the player's volume, kept with the clock (MovieSound.h).
#pragma once

#include "Classes/MovieSound.h"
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

class VideoPlayer;

// The view a player plays into. The platform's player layer draws the player's picture; on the
// host the view shows the player's frame due by its clock (`CurrentFrame`), which the
// application draws where the view lies (DrawVideoPlayerView, MovieScreen.h).
class VideoPlayerView {
public:
    VideoPlayerView() = default;
    ~VideoPlayerView();
    VideoPlayerView(const VideoPlayerView&) = delete;
    VideoPlayerView& operator=(const VideoPlayerView&) = delete;
    VideoPlayer* Player() const { return m_Player; }
    void SetPlayer(VideoPlayer* player);
    // The frame of the player's item due now, or null (no player, or before its first frame).
    const Tarnwick::Platform::VideoFrame* CurrentFrame();

private:
    friend class VideoPlayer;
    VideoPlayer* m_Player = nullptr;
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
    // Plays into `view` (the view's player becomes this one).
    bool PlayToView(VideoPlayerView& view);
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
    // The view's frame: the one due by the clock, read in step with it.
    const Tarnwick::Platform::VideoFrame* ViewFrame();
    const MovieSound& Sound() const { return m_Sound; }
    // The item played to its end.
    void PlayerItemDidReachEnd();
    static void AudioRouteChanged();
    // Clears the process-wide route-change mark (tests).
    static void ResetAudioRouteChangedForTesting();
    void UnloadPlayer();

private:
    void PrepareAsset(const std::string& url);
    void PrepareReader();
    void ReportError(const char* category, const std::string& text);
    // While playing, each turn of the main run loop looks whether the clock reached the end.
    void WatchForTheEnd();
    // The sound follows the clock's position and rate.
    void FollowSound() { m_Sound.Follow(CurrentTime(), m_Clock.Rate()); }
    friend class VideoPlayerView;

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
    MovieSound m_Sound;
    // Playing to a view: its frames, read in step with the clock.
    std::unique_ptr<Tarnwick::Platform::MediaFile> m_ViewReader;
    Tarnwick::Platform::VideoFrame m_ViewFrame, m_ViewNext;
    bool m_HasViewFrame = false, m_HasViewNext = false;
    VideoPlayerView* m_View = nullptr;
};
