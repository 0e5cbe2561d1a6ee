// Vorn.MoPub: full-screen (interstitial) ads as two polled operations, prefetching an ad and
// showing it. MoPub_Cocoa goes through the engine plug-in (MoPubPlugin.h); MoPub_Dummy emulates
// the same with coroutines where there is no SDK.
#pragma once

#include "Foundation/Async/AsyncOperations/AsyncOperations.h"
#include "Foundation/Async/AsyncOperations/CoroutineStarter.h"
#include "Foundation/Logging/LoggerSingleton.h"
#include "Platform/MoPub/MoPubPlugin.h"
#include "ferrox/corlib/System/Collections/Iterator.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Vorn::MoPub {

using AsyncOperations::Ptr;

// Finished once the ad was closed. It adds nothing to the base operation but gives the show
// callback a distinct type.
class IMoPubInterstitialShow : public virtual AsyncOperations::IAsyncOperation {};

// A loaded ad, obtained as the result of a successful prefetch.
class IMoPubInterstitial {
public:
    virtual ~IMoPubInterstitial() = default;
    // Starts showing and returns without waiting for the ad to close. Completion is told twice
    // over, through the returned operation and through onFinish, which may be empty.
    virtual Ptr<IMoPubInterstitialShow>
    Show(std::function<void(const Ptr<IMoPubInterstitialShow>&)> onFinish) = 0;
};

// Once finished, either result() holds the ad or exception() holds the load failure, and the other
// one is null. Before that both are null.
class IMoPubInterstitialPrefetch
    : public virtual AsyncOperations::IAsyncFunc<Ptr<IMoPubInterstitial>> {};

using PrefetchCallback = std::function<void(const Ptr<IMoPubInterstitialPrefetch>&)>;
using ShowCallback = std::function<void(const Ptr<IMoPubInterstitialShow>&)>;

// Callers work against this interface, so the plug-in and the emulation can be exchanged without
// changing them.
class IMoPub {
public:
    virtual ~IMoPub() = default;
    // NotImplementedException while the previous prefetch is still loading.
    virtual Ptr<IMoPubInterstitialPrefetch> RequestInterstitialAd(const std::string& adUnitId,
                                                                  const std::string& keywords,
                                                                  PrefetchCallback onFinish) = 0;
};

// Shared by both implementations, so that the emulation reports the same texts as the plug-in
// variant. This one is thrown from RequestInterstitialAd.
inline constexpr const char* kPrefetchBusyMessage =
    "Can't prefetch multiple interstitials at the same time";
// Not thrown: it is the text of the exception a failed prefetch stores, which the caller reads
// through exception().
inline constexpr const char* kLoadFailedMessage = "Interstitial failed to load";
// Thrown by Cancel whatever the state, even when the operation is already finished.
inline constexpr const char* kPrefetchCancelMessage =
    "MoPub interstitial loading can't be cancelled";
inline constexpr const char* kShowCancelMessage = "Interstitial showing can't be cancelled";

// Works through the installed binding. The events it listens to are static, so they are shared by
// all instances of this class.
class MoPub_Cocoa final : public IMoPub {
public:
    // The preferences key that marks the application-open report as done. Renaming it would make
    // existing installs report once more.
    static constexpr std::string_view MOPUB_OPEN_REPORTED = "MOPUB_OPEN_REPORTED";
    static constexpr std::string_view MANAGER_OBJECT_NAME = "MoPubManager";

    class Logger : public Diagnostics::LoggerSingleton<Logger> {
    public:
        static constexpr std::string_view kClassName = "Logger";
        Logger() { SetLoggerName("Package.MoPub.Cocoa"); }
    };

    // Holds just the ad unit id; the loaded ad itself stays with the plug-in, which is asked for
    // it by that id.
    class MoPubInterstitial final : public IMoPubInterstitial {
    public:
        explicit MoPubInterstitial(std::string adUnitId) : _adUnitId(std::move(adUnitId)) {}
        Ptr<IMoPubInterstitialShow> Show(ShowCallback onFinish) override;

    private:
        std::string _adUnitId;
    };

    // Must be owned by a shared_ptr before Start is called, since Start and Finish take weak and
    // shared pointers to this object.
    class MoPubPrefetcher final : public IMoPubInterstitialPrefetch,
                                  public std::enable_shared_from_this<MoPubPrefetcher> {
    public:
        MoPubPrefetcher(std::string adUnitId, PrefetchCallback onFinish);
        // Removes handlers still subscribed when the prefetch is dropped before an answer came.
        ~MoPubPrefetcher() override;
        // Subscribes to the plug-in's load and failure events and requests the ad.
        void Start(const std::string& keywords);

        bool isFinished() override { return _isFinished; }
        void Cancel() override;
        ferrox::Ref<System::Object> GetEnumerator() override;
        AsyncOperations::Error exception() override { return _exception; }
        Ptr<IMoPubInterstitial> result() override { return _result; }

    private:
        void Finish();
        // Can be called repeatedly; handlers already removed are skipped.
        void Unsubscribe();

        bool _isFinished = false;
        // Null until the load event, and still null after a failure.
        Ptr<MoPubInterstitial> _result;
        AsyncOperations::Error _exception;
        std::string _adUnitId;
        PrefetchCallback _onFinish;
        // Ids of the two event subscriptions, 0 while not subscribed. They are set and cleared
        // together.
        std::uint64_t _loadHandler = 0;
        std::uint64_t _failHandler = 0;
    };

    // The event handler refers to this object weakly, so its lifetime is decided by whoever holds
    // the pointer returned from Show.
    class MoPubInterstitialShow final : public IMoPubInterstitialShow,
                                        public std::enable_shared_from_this<MoPubInterstitialShow> {
    public:
        explicit MoPubInterstitialShow(ShowCallback onFinish) : _onFinish(std::move(onFinish)) {}
        ~MoPubInterstitialShow() override;
        // Shows the ad and then waits for the plug-in's dismiss event.
        void Start(const std::string& adUnitId);

        bool isFinished() override { return _isFinished; }
        void Cancel() override;
        ferrox::Ref<System::Object> GetEnumerator() override;
        // Showing has no failure path: the operation either finishes by the dismiss event or stays
        // unfinished.
        AsyncOperations::Error exception() override { return nullptr; }

    private:
        bool _isFinished = false;
        ShowCallback _onFinish;
        std::uint64_t _dismissHandler = 0;
    };

    // Makes sure the manager object exists and, the first time on an install, reports the
    // application open under the given id.
    explicit MoPub_Cocoa(const std::string& iTunesAppId);

    Ptr<IMoPubInterstitialPrefetch> RequestInterstitialAd(const std::string& adUnitId,
                                                          const std::string& keywords,
                                                          PrefetchCallback onFinish) override;

private:
    // The latest prefetch, kept after it finished until the next request replaces it. This
    // reference also keeps a pending prefetch alive when the caller ignores the returned pointer,
    // since the event handlers hold it weakly.
    Ptr<MoPubPrefetcher> _moPubPrefetcher;
};

// Needs neither a binding nor the manager object. Its operations advance only while the given
// starter runs their coroutines.
class MoPub_Dummy final : public IMoPub {
public:
    class MoPubInterstitial final : public IMoPubInterstitial {
    public:
        explicit MoPubInterstitial(AsyncOperations::Coroutines::ICoroutineStarter& starter)
            : _starter(starter) {}
        Ptr<IMoPubInterstitialShow> Show(ShowCallback onFinish) override;

    private:
        // A reference, not owned: the starter must outlive this ad, because Show uses it again
        // after the prefetch is done.
        AsyncOperations::Coroutines::ICoroutineStarter& _starter;
    };

    // Like the plug-in prefetch it must be owned by a shared_ptr before Start, which hands a
    // shared pointer to the coroutine.
    class MoPubPrefetcher final : public IMoPubInterstitialPrefetch,
                                  public std::enable_shared_from_this<MoPubPrefetcher> {
    public:
        // Seconds of waiting before the random outcome is decided.
        static constexpr float LOADING_TIME = 1.0f;
        MoPubPrefetcher(AsyncOperations::Coroutines::ICoroutineStarter& starter,
                        PrefetchCallback onFinish)
            : _onFinish(std::move(onFinish)), _starter(starter) {}
        void Start();

        bool isFinished() override { return _isFinished; }
        void Cancel() override;
        ferrox::Ref<System::Object> GetEnumerator() override;
        AsyncOperations::Error exception() override { return _exception; }
        Ptr<IMoPubInterstitial> result() override { return _result; }

    private:
        // Takes the owner as a parameter instead of using this, so that the suspended coroutine
        // keeps the object alive.
        static ferrox::corlib::IteratorTask Load(Ptr<MoPubPrefetcher> self);

        bool _isFinished = false;
        Ptr<IMoPubInterstitial> _result;
        AsyncOperations::Error _exception;
        PrefetchCallback _onFinish;
        AsyncOperations::Coroutines::ICoroutineStarter& _starter;
    };

    // The running coroutine owns a reference, so onFinish is called even if the caller drops the
    // returned pointer.
    class MoPubInterstitialShow final : public IMoPubInterstitialShow,
                                        public std::enable_shared_from_this<MoPubInterstitialShow> {
    public:
        // Seconds until the emulated ad counts as closed.
        static constexpr float SHOW_TIME = 1.0f;
        explicit MoPubInterstitialShow(ShowCallback onFinish) : _onFinish(std::move(onFinish)) {}
        void Start(AsyncOperations::Coroutines::ICoroutineStarter& starter);

        bool isFinished() override { return _isFinished; }
        void Cancel() override;
        ferrox::Ref<System::Object> GetEnumerator() override;
        AsyncOperations::Error exception() override { return nullptr; }

    private:
        static ferrox::corlib::IteratorTask Wait(Ptr<MoPubInterstitialShow> self);

        bool _isFinished = false;
        ShowCallback _onFinish;
    };

    // The starter is borrowed and passed on to each prefetch and each loaded ad, so it must
    // outlive them as well as this object.
    explicit MoPub_Dummy(AsyncOperations::Coroutines::ICoroutineStarter& coroutineStarter)
        : _coroutineStarter(coroutineStarter) {}

    Ptr<IMoPubInterstitialPrefetch> RequestInterstitialAd(const std::string& adUnitId,
                                                          const std::string& keywords,
                                                          PrefetchCallback onFinish) override;

private:
    // Serves the busy check; the coroutine would keep a pending prefetch alive without it.
    Ptr<MoPubPrefetcher> _moPubPrefetcher;
    AsyncOperations::Coroutines::ICoroutineStarter& _coroutineStarter;
};

// MoPubManager; a behaviour, so the image follows the engine's.
void RegisterMoPubClasses(ferrox::Image& image);

} // namespace Vorn::MoPub
