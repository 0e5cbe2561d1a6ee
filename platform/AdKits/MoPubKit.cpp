#include "AdKits/MoPubKit.h"

#include <sstream>
#include <thread>

namespace Tarnwick::Platform::AdKits {

// As in the other kit: the delegate is called without the lock, a kit thread is joined.
template <class Call> void MoPubKit::CallDelegate(Call call) {
    MoPubKitDelegate* delegate = nullptr;
    CallbackThread where = CallbackThread::Caller;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        delegate = m_Delegate;
        where = m_Thread;
    }
    if (!delegate)
        return;
    auto run = [this, delegate, &call] {
        {
            std::ostringstream id;
            id << std::this_thread::get_id();
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_DelegateThreads.push_back(id.str());
        }
        call(*delegate);
    };
    if (where == CallbackThread::Caller) {
        run();
        return;
    }
    std::thread kitThread(run);
    kitThread.join();
}

void MoPubKit::SetDelegate(MoPubKitDelegate* delegate) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Delegate = delegate;
}

void MoPubKit::RequestInterstitial(const std::string& adUnitId, const std::string& keywords) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Calls.push_back("request " + adUnitId + " " + keywords);
    m_Pending.insert(adUnitId);
}

bool MoPubKit::ShowInterstitial(const std::string& adUnitId) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Calls.push_back("show " + adUnitId);
    if (m_Loaded.erase(adUnitId) == 0)
        return false;
    m_Shown.insert(adUnitId);
    return true;
}

void MoPubKit::ReportApplicationOpen(const std::string& appId) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Calls.push_back("open " + appId);
}

void MoPubKit::SetCallbackThread(CallbackThread thread) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Thread = thread;
}

bool MoPubKit::CompleteLoad(const std::string& adUnitId, bool loaded) {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Pending.erase(adUnitId) == 0)
            return false;
        if (loaded)
            m_Loaded.insert(adUnitId);
    }
    CallDelegate([&](MoPubKitDelegate& d) {
        if (loaded)
            d.InterstitialDidLoad(adUnitId);
        else
            d.InterstitialDidFailToLoad(adUnitId);
    });
    return true;
}

bool MoPubKit::Dismiss(const std::string& adUnitId) {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Shown.erase(adUnitId) == 0)
            return false;
    }
    CallDelegate([&](MoPubKitDelegate& d) { d.InterstitialDidDismiss(adUnitId); });
    return true;
}

std::vector<std::string> MoPubKit::Calls() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Calls;
}

std::vector<std::string> MoPubKit::DelegateThreads() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_DelegateThreads;
}

void MoPubKit::Reset() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Delegate = nullptr;
    m_Thread = CallbackThread::Caller;
    m_Pending.clear();
    m_Loaded.clear();
    m_Shown.clear();
    m_Calls.clear();
    m_DelegateThreads.clear();
}

MoPubKit& GetMoPubKit() {
    static MoPubKit kit;
    return kit;
}

} // namespace Tarnwick::Platform::AdKits
