/*
 * Plays one movie item at a time, as frames handed to a view or as textures, with one clock
 * deciding which picture is due. LoadVideo only posts the work; PrepareAsset later opens the file
 * on the main run loop, fills in size, duration and sound, and tells the delegate, and until then
 * the play calls return false. View and texture playback each have a reader of their own. A task
 * reposted on each turn of the loop watches for the item's end while the clock runs.
 */
#include "Classes/VideoPlayer.h"

#include "Core/Log/LogMessage.h"
#include "Host/MainRunLoop.h"

#include <cmath>
#include <utility>

namespace {

using Tarnwick::Platform::MediaFile;
using Tarnwick::Platform::VideoFrame;
bool g_AudioRouteChanged = false;

// Posts a task that runs only while the player it was posted for still exists.
template <class F> void PostFor(const std::shared_ptr<VideoPlayer*>& self, F task) {
    // The shared cell holds just the player's address and belongs to the player, so locking it
    // does not keep the player alive; it tells whether the player still exists. This relies on
    // players being destroyed on the thread that runs the loop.
    Tarnwick::Platform::GetMainRunLoop().Post([weak = std::weak_ptr<VideoPlayer*>(self), task] {
        if (auto alive = weak.lock())
            task(**alive);
    });
}

} // namespace

VideoPlayerView::~VideoPlayerView() {
    SetPlayer(nullptr);
}

// Keeps the two raw pointers, view to player and player to view, in agreement. If view A shows a
// player and B.SetPlayer is called with it, A's pointer is cleared and the player's m_View becomes
// B.
void VideoPlayerView::SetPlayer(VideoPlayer* player) {
    if (m_Player == player)
        return;
    if (m_Player != nullptr && m_Player->m_View == this)
        m_Player->m_View = nullptr;
    m_Player = player;
    if (player != nullptr) {
        if (player->m_View != nullptr && player->m_View != this)
            player->m_View->m_Player = nullptr;
        player->m_View = this;
    }
}

const VideoFrame* VideoPlayerView::CurrentFrame() {
    return m_Player != nullptr ? m_Player->ViewFrame() : nullptr;
}

// UnloadPlayer leaves m_View alone, so the view's pointer has to be cleared here or it would
// dangle.
VideoPlayer::~VideoPlayer() {
    UnloadPlayer();
    if (m_View != nullptr)
        m_View->m_Player = nullptr;
}

// rfind with position 0 can match only at the start, so this is a case-sensitive prefix test.
bool VideoPlayer::CanPlayToTexture(const std::string& url) {
    return url.rfind("file://", 0) == 0;
}

// True means the load was queued, not that the file opens; a failure later is only printed, and
// the delegate hears nothing.
bool VideoPlayer::LoadVideo(const std::string& url) {
    if (url.empty())
        return false;
    // Makes earlier loads stale: after two calls in a row the first task carries 1 while the
    // player is at 2, so only the second opens its file.
    const unsigned generation = ++m_Generation;
    // The asset's keys load in the background; the answer comes on the main queue.
    PostFor(m_Self, [generation, url](VideoPlayer& player) {
        if (generation == player.m_Generation)
            player.PrepareAsset(url);
    });
    return true;
}

void VideoPlayer::ReportError(const char* category, const std::string& text) {
    PrintConsole("[%s]Error: %s\n", category, text.c_str());
}

// An asset that fails leaves the item played before (if any) in place; a new one replaces it.
void VideoPlayer::PrepareAsset(const std::string& url) {
    std::string error;
    std::unique_ptr<MediaFile> asset = MediaFile::OpenURL(url, error);
    if (asset == nullptr) {
        ReportError("prepareAsset", "The tracks of the asset could not be loaded (" + error + ")");
        return;
    }
    m_Url = url;
    m_Asset = std::move(asset);
    m_HasItem = true;
    m_AssetReady = true;
    m_ReachedEnd = false;
    m_Clock.Seek(0.0);
    // Item status "ready to play", then the player's current item.
    const Tarnwick::Platform::MediaInfo& info = m_Asset->Info();
    m_VideoWidth = info.naturalWidth;
    m_VideoHeight = info.naturalHeight;
    // A negative duration means unknown: DurationSeconds then answers 0 and the end watch never
    // reports an end.
    m_DurationValid = info.duration >= 0;
    m_Duration = m_DurationValid ? info.duration : 0;
    m_ItemReady = true;
    // The platform's player plays the item's sound; a movie without one plays silent.
    m_Sound.Open(m_Url, true);
    // The sound was just opened anew, so the volume kept from before is given to it again.
    m_Sound.SetVolume(m_Volume);
    // A view shows the new item from its start.
    if (m_ViewReader != nullptr) {
        m_ViewReader = MediaFile::OpenURL(m_Url, error);
        m_HasViewFrame = false;
        m_HasViewNext = m_ViewReader != nullptr && m_ViewReader->ReadFrame(m_ViewNext);
    }
    if (m_Clock.Rate() != 0.0f)
        FollowSound();
    // Every item that becomes ready is announced, the second video's as the first's.
    m_PlayerReady = true;
    // Called last, with all the state in place, so the delegate may start playback from inside the
    // callback.
    if (delegate != nullptr)
        delegate->OnPlayerReady();
}

// A view reader that cannot be opened is reported, yet the clock and the sound still start and the
// result is true; ViewFrame then returns null.
bool VideoPlayer::PlayToView(VideoPlayerView& view) {
    if (!m_PlayerReady)
        return false;
    view.SetPlayer(this);
    std::string error;
    m_ViewReader = MediaFile::OpenURL(m_Url, error);
    if (m_ViewReader == nullptr)
        ReportError("prepareAsset", error);
    m_HasViewFrame = false;
    m_HasViewNext = m_ViewReader != nullptr && m_ViewReader->ReadFrame(m_ViewNext);
    m_CurFrameTimestamp = m_LastFrameTimestamp = 0;
    m_Clock.SetRate(1.0f);
    FollowSound();
    WatchForTheEnd();
    return true;
}

// Keeps the frame on show and one read ahead. With frames at 0, 0.04 and 0.08 and the clock at
// 0.05, the loop takes the first two, holds 0.08 back and returns the one at 0.04. After the last
// frame that one stays on show. The pointer refers to a member, so a later call may change what it
// shows.
const VideoFrame* VideoPlayer::ViewFrame() {
    if (m_ViewReader == nullptr)
        return nullptr;
    const double now = CurrentTime();
    // A clock moved back (a seek or a rewind) reads the frames again from its key frame.
    if (m_HasViewFrame && now < m_ViewFrame.time) {
        m_ViewReader->Seek(now);
        m_HasViewFrame = false;
        m_HasViewNext = m_ViewReader->ReadFrame(m_ViewNext);
    }
    while (m_HasViewNext && m_ViewNext.time <= now) {
        std::swap(m_ViewFrame, m_ViewNext);
        m_HasViewFrame = true;
        m_HasViewNext = m_ViewReader->ReadFrame(m_ViewNext);
    }
    return m_HasViewFrame ? &m_ViewFrame : nullptr;
}

bool VideoPlayer::PlayToTexture() {
    if (!m_PlayerReady)
        return false;
    PrepareReader();
    m_CurFrameTimestamp = m_LastFrameTimestamp = 0;
    m_Clock.SetRate(1.0f);
    FollowSound();
    WatchForTheEnd();
    return true;
}

// m_Watching allows one posted task at a time. The chain ends by itself once the clock stops, so
// whatever sets the clock going must call this again.
void VideoPlayer::WatchForTheEnd() {
    if (m_Watching)
        return;
    m_Watching = true;
    PostFor(m_Self, [](VideoPlayer& player) {
        // Cleared before anything else, since the repost below would otherwise return at once.
        player.m_Watching = false;
        if (!player.m_PlayerReady || player.m_ReachedEnd)
            return;
        player.FollowSound();
        if (player.m_DurationValid && player.m_Clock.Now() >= player.m_Duration) {
            // The platform player stops at the item's end and says so.
            player.m_Clock.SetRate(0.0f);
            // The clock may have run past the end between turns: with a duration of 10.0 and a
            // clock at 10.02, CurrentTime answers 10.0 afterwards.
            player.m_Clock.Seek(player.m_Duration);
            // Set before the delegate is told, so that a seek or Resume made in the callback can
            // clear it again.
            player.m_ReachedEnd = true;
            player.FollowSound();
            player.PlayerItemDidReachEnd();
            return;
        }
        if (player.m_Clock.Rate() != 0.0f)
            player.WatchForTheEnd();
    });
}

void VideoPlayer::PrepareReader() {
    if (!m_PlayerReady)
        return;
    // The old reader goes first, so a failure below leaves no reader of the previous item behind.
    m_Reading = false;
    m_Reader.reset();
    if (!CanPlayToTexture(m_Url)) {
        ReportError("prepareReader", "non-file url. no video to texture.");
        return;
    }
    std::string error;
    m_Reader = MediaFile::OpenURL(m_Url, error);
    if (m_Reader == nullptr) {
        ReportError("prepareReader", error);
        return;
    }
    if (m_SamplingReady)
        ReleaseVideoSampling(m_Sampling);
    InitVideoSampling(m_Sampling, true);
    m_SamplingReady = true;
    m_HasSample = false;
    m_Reading = true;
}

// Decodes until a frame lies after the clock. With frames at 0, 0.04 and 0.08 and the clock at
// 0.05, it reads all three and samples only 0.08; a query at 0.07 reads nothing and returns the
// same texture.
uintptr_t VideoPlayer::CurFrameTexture() {
    if (!m_Reading && !m_HasSample)
        return 0;
    uintptr_t result = GetLastSampledTexture(m_Sampling);
    const double t = CurrentTime();
    // A route change paused the platform's player; the query sets it playing again, and the
    // sound and the end watch go with the clock as on any other resume.
    if (g_AudioRouteChanged && m_Clock.Rate() == 0.0f && !m_ReachedEnd) {
        m_Clock.SetRate(1.0f);
        FollowSound();
        WatchForTheEnd();
    }
    if (t != m_CurTime && m_Reading) {
        m_CurTime = t;
        VideoFrame frame;
        while (m_CurFrameTimestamp <= m_CurTime && m_Reading) {
            if (!m_Reader->ReadFrame(frame)) {
                if (!m_Reader->Error().empty())
                    ReportError("prepareReader", m_Reader->Error());
                // No further frame: the sampling state goes.
                m_Reading = false;
                ReleaseVideoSampling(m_Sampling);
                m_SamplingReady = false;
                m_HasSample = false;
                return 0;
            }
            m_SampleBuffer.width = frame.width;
            m_SampleBuffer.height = frame.height;
            // Swapping hands over the pixels without a copy.
            m_SampleBuffer.bgra.swap(frame.bgra);
            m_SampleBuffer.changed = true;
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
    if (IsPlaying()) {
        m_Clock.SetRate(0.0f);
        FollowSound();
    }
}

// Goes on from where the clock stands. After the end that is the duration, so the watch would
// report the end again at once unless Rewind is called first.
void VideoPlayer::Resume() {
    if (m_PlayerReady && !IsPlaying()) {
        m_ReachedEnd = false;
        m_Clock.SetRate(1.0f);
        FollowSound();
        WatchForTheEnd();
    }
}

// Halves round away from zero: 2.5 seeks to 3, 2.4 to 2.
void VideoPlayer::SeekTo(float seconds) {
    SeekToTimestamp(std::round(double(seconds)));
}

void VideoPlayer::SeekToTimestamp(double seconds) {
    if (m_HasItem) {
        m_Clock.Seek(seconds);
        m_ReachedEnd = false;
        m_Sound.Seek(seconds);
        // Comes after the clock's seek because it passes the clock's position on to the sound.
        FollowSound();
    }
    m_LastFrameTimestamp = m_CurFrameTimestamp = seconds;
}

bool VideoPlayer::SetAudioVolume(float volume) {
    if (!m_PlayerReady)
        return false;
    m_Volume = volume;
    m_Sound.SetVolume(volume);
    return true;
}

void VideoPlayer::PlayerItemDidReachEnd() {
    if (delegate != nullptr)
        delegate->OnPlayerDidFinishPlayingVideo();
}

// Only sets the mark; CurFrameTexture acts on it, so a player that is not asked for textures does
// not react.
void VideoPlayer::AudioRouteChanged() {
    g_AudioRouteChanged = true;
}

void VideoPlayer::ResetAudioRouteChangedForTesting() {
    g_AudioRouteChanged = false;
}

// Volume, delegate and view survive, so the player can load again. A watch task still posted finds
// m_PlayerReady false and ends.
void VideoPlayer::UnloadPlayer() {
    if (m_SamplingReady)
        ReleaseVideoSampling(m_Sampling);
    m_SamplingReady = false;
    m_HasSample = false;
    m_Reading = false;
    m_Reader.reset();
    m_Asset.reset();
    m_Sound.Close();
    m_ViewReader.reset();
    m_HasViewFrame = m_HasViewNext = false;
    m_HasItem = false;
    m_Clock.SetRate(0.0f);
    m_Clock.Seek(0.0);
    m_ReachedEnd = false;
    m_VideoWidth = m_VideoHeight = 0;
    m_CurTime = m_CurFrameTimestamp = m_LastFrameTimestamp = 0;
    m_Duration = 0;
    m_DurationValid = false;
    m_PlayerReady = m_AssetReady = m_ItemReady = false;
    // Drops a load that is queued but has not run yet, which would otherwise bring the player back
    // to life.
    ++m_Generation;
}
