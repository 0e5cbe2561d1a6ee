// The TCP transport of the edge connection: name lookup (IPv4 first, then IPv6), the frame
// writer with its send queue and the send thread "SendThread", the frame reader on the
// receive thread, and disconnection. Everything it reports goes through the event queue.
#pragma once

#include "Vornon/Client/EdgeConnection.h"
#include "Vornon/Client/ObjectPools.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace System::Net::Sockets {
class Socket;
}
namespace System::Threading {
class Thread;
}

namespace Vorn::Vornon {

class RawSocketConnection final : public EdgeConnection {
    FERROX_CLASS(RawSocketConnection, EdgeConnection)
public:
    RawSocketConnection() = default;
    ~RawSocketConnection() override;

    using EdgeConnection::Connect;
    bool IsConnected() override;
    void Connect(const std::string& host, std::int32_t port) override;
    void Disconnect(DisconnectReason reason) override;
    // Encodes the message into a frame and queues it. An encoding, compression, encryption or
    // signature failure raises (nothing is queued); a class without a type code logs a warning.
    void Send(System::Object* message) override;
    void Close() override;

    // The receive buffer's length (tests of the sizing rule).
    std::size_t ReceiveBufferLength() const { return m_RecvBufferLength.load(); }
    // Written frame buffers waiting for reuse (tests of the pool's bound).
    std::size_t PooledFrameBuffers() const { return m_BufferPool.Count(); }

private:
    static void ConnectThreadProc(System::Object* self);
    static void SendThreadProc(System::Object* self);
    void ConnectAndReceive();
    void ReceiveLoop();
    // Reads exactly `count` bytes; false when the peer closed the socket (0 bytes read).
    bool ReadExactly(std::uint8_t* into, std::size_t count);
    void SendLoop();
    void ShutdownSocket();
    void FinishReceiveThread();
    void QueueWrappedException(const ferrox::ScriptException& e, std::string_view details);
    bool Stopping() const {
        const ConnectionState state = State();
        return state == ConnectionState::Disconnecting || state == ConnectionState::Disconnected ||
               m_Exit.load();
    }

    std::string m_Host;
    std::int32_t m_Port = -1;
    ferrox::Ref<System::Net::Sockets::Socket> m_Socket;
    std::mutex m_SocketLock;
    ferrox::Ref<System::Threading::Thread> m_ReceiveThread;
    ferrox::Ref<System::Threading::Thread> m_SendThread;
    std::atomic<bool> m_Exit{false};
    std::atomic<bool> m_SendThreadStarted{false};
    std::atomic<std::thread::id> m_ReceiveThreadId{};
    std::mutex m_SendLock;
    std::condition_variable m_MessageWaiting;
    std::vector<ByteVector> m_PendingSendBuffers;
    std::vector<ByteVector> m_ActiveSendBuffers;
    // Written frames' buffers, reused by the next frames; at most kPooledFrameBuffers of them,
    // none larger than kPooledFrameBufferBytes, so a burst of large frames is not kept.
    static constexpr std::size_t kPooledFrameBuffers = 8;
    static constexpr std::size_t kPooledFrameBufferBytes = 64 * 1024;
    DynamicObjectPool<ByteVector> m_BufferPool;
    std::vector<std::uint8_t> m_RecvBuffer = std::vector<std::uint8_t>(1024);
    std::atomic<std::size_t> m_RecvBufferLength{1024};
};

void RegisterClientTransportClasses(ferrox::Image& image);

} // namespace Vorn::Vornon
