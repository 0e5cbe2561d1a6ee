#include "Vornon/Client/RawSocketConnection.h"

#include "Vornon/Client/WebRequest.h"
#include "Vornon/Protocol/VornonLog.h"
#include "Vornon/Protocol/VornonSettings.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Net/IPAddress.h"
#include "ferrox/corlib/System/Net/Sockets/Socket.h"
#include "ferrox/corlib/System/Threading/Thread.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/ScriptWork.h"

#include <sys/socket.h>
#include <sys/uio.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace Vorn::Vornon {

namespace Net = System::Net;
namespace Sockets = System::Net::Sockets;

namespace {

void Log(const std::string& text, LogLevel level) {
    VornonLog(text, level);
}

std::int32_t ReadInt32(const std::uint8_t* b) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
        static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
}

} // namespace

RawSocketConnection::~RawSocketConnection() = default;

bool RawSocketConnection::IsConnected() {
    std::lock_guard guard(m_SocketLock);
    return m_Socket && State() == ConnectionState::Connected;
}

void RawSocketConnection::Connect(const std::string& host, std::int32_t port) {
    m_Host = host;
    m_Port = port;
    m_ReceiveThread = ferrox::New<System::Threading::Thread>(
        &ConnectThreadProc, ferrox::Ref<RawSocketConnection>(this));
    m_ReceiveThread->set_IsBackground(true);
    m_ReceiveThread->set_Name(ferrox::NewString("ReceiveThread"));
    m_ReceiveThread->Start();
}

void RawSocketConnection::ConnectThreadProc(System::Object* self) {
    // This thread makes and drops script objects (sockets, messages, exceptions, events) while
    // the main thread's safe point may collect: it works inside a script work scope, which the
    // collection waits for, and steps out only while it blocks on the socket or a join.
    ferrox::ScriptWorkScope scriptWork;
    auto* connection = static_cast<RawSocketConnection*>(self);
    connection->m_ReceiveThreadId.store(std::this_thread::get_id());
    connection->ConnectAndReceive();
    connection->FinishReceiveThread();
}

// The receive thread owns the socket's end: it stops the send thread (which writes what is
// queued and shuts the socket down), waits for it, and only then closes the descriptor, so no
// thread ever uses a closed or reused descriptor.
void RawSocketConnection::FinishReceiveThread() {
    {
        std::lock_guard guard(m_SendLock);
        m_Exit.store(true);
    }
    m_MessageWaiting.notify_one();
    if (m_SendThreadStarted.load()) {
        {
            ferrox::ScriptWorkPause blocked;
            m_SendThread->Join();
        }
        // The thread object joins its native thread when it goes: dropping it here (it holds
        // this connection as its target) lets it go now rather than with a collection.
        m_SendThread = {};
    }
    std::lock_guard guard(m_SocketLock);
    if (m_Socket) {
        m_Socket->Close();
        m_Socket = {};
    }
}

void RawSocketConnection::SendThreadProc(System::Object* self) {
    static_cast<RawSocketConnection*>(self)->SendLoop();
}

void RawSocketConnection::QueueWrappedException(const ferrox::ScriptException& e,
                                                std::string_view details) {
    try {
        ThrowExceptionWithDetails(ferrox::Ref<System::Exception>(e.Get()), details);
    } catch (const ferrox::ScriptException& wrapped) {
        EnqueueEvent(Event::Failed(ferrox::Ref<System::Exception>(wrapped.Get())));
    }
}

void RawSocketConnection::ConnectAndReceive() {
    ferrox::Ref<Net::IPAddress> address;
    // 1. A literal address connects directly; a name is looked up first.
    if (!Net::IPAddress::TryParse(ferrox::NewString(m_Host), &address)) {
        Log("[RawSocketConnection] Expected exception attempting to resolve host name as an IP "
            "address: " +
                m_Host + " is not an IP address",
            LogLevel::LOG_LEVEL_DEBUG);
        SetState(ConnectionState::ResolvingDNS);
        try {
            ferrox::Ref<Net::IPHostEntry> entry = Net::Dns::GetHostEntry(ferrox::NewString(m_Host));
            SetState(ConnectionState::ResolvedDNS);
            Log("HostNameInput: " + m_Host + "\nPortInput: " + std::to_string(m_Port),
                LogLevel::LOG_LEVEL_INFO);
            // IPv4 first; a host with IPv6 addresses only connects over IPv6.
            ferrox::ArrayRef<ferrox::Ref<Net::IPAddress>> list = entry->get_AddressList();
            for (int pass = 0; pass < 2 && !address; ++pass)
                for (const ferrox::Ref<Net::IPAddress>& candidate : list)
                    if (candidate->get_AddressFamily() ==
                        (pass == 0 ? Sockets::AddressFamily::InterNetwork
                                   : Sockets::AddressFamily::InterNetworkV6)) {
                        address = candidate;
                        break;
                    }
            if (address)
                Log("IPAddress: " + address->ToString()->ToUtf8(), LogLevel::LOG_LEVEL_INFO);
        } catch (const ferrox::ScriptException& e) {
            QueueWrappedException(e, "Exception trying to resolve DNS address");
            EnqueueEvent(Event::Connected(false));
            return;
        }
    }
    // 2. The socket: no address or no socket fails the beginning of the connect.
    ferrox::Ref<Sockets::Socket> socket;
    try {
        if (!address)
            ferrox::Throw<Sockets::SocketException>("No address to connect to for " + m_Host);
        socket = ferrox::New<Sockets::Socket>(
            address->get_AddressFamily(), Sockets::SocketType::Stream, Sockets::ProtocolType::Tcp);
        {
            std::lock_guard guard(m_SocketLock);
            m_Socket = socket;
        }
        SetState(ConnectionState::Connecting);
    } catch (const ferrox::ScriptException& e) {
        if (m_Exit.load())
            return;
        QueueWrappedException(e, "Exception trying to begin socket connection");
        EnqueueEvent(Event::Connected(false));
        return;
    }
    // 3. Completing the connect, the send thread, the event, then the frame reader. An edge
    // server that refuses or cannot be reached is forgotten, so that the next connect asks the
    // load balancer for another.
    try {
        socket->Connect(address, m_Port);
        socket->set_NoDelay(true);
        if (m_Exit.load())
            return;
        SetState(ConnectionState::Connected);
        m_SendThread = ferrox::New<System::Threading::Thread>(
            &SendThreadProc, ferrox::Ref<RawSocketConnection>(this));
        m_SendThread->set_IsBackground(true);
        m_SendThread->set_Name(ferrox::NewString("SendThread"));
        m_SendThread->Start();
        m_SendThreadStarted.store(true);
    } catch (const ferrox::ScriptException& e) {
        if (m_Exit.load())
            return;
        Owner()->SetEdgeAddress("", -1);
        QueueWrappedException(e, "Exception completing connection to Vornon services");
        EnqueueEvent(Event::Connected(false));
        return;
    }
    EnqueueEvent(Event::Connected(true));
    ReceiveLoop();
}

bool RawSocketConnection::ReadExactly(std::uint8_t* into, std::size_t count) {
    std::size_t have = 0;
    ferrox::Ref<Sockets::Socket> socket;
    {
        std::lock_guard guard(m_SocketLock);
        socket = m_Socket;
    }
    if (!socket)
        ferrox::Throw<Sockets::SocketException>("socket is null");
    const int fd = socket->Descriptor();
    while (have < count) {
        ssize_t n = 0;
        int error = 0;
        {
            // Blocked on the socket, the thread holds no safe point up.
            ferrox::ScriptWorkPause blocked;
            n = ::recv(fd, into + have, count - have, 0);
            error = errno;
        }
        if (n == 0)
            return false;
        if (n < 0) {
            if (error == EINTR)
                continue;
            ferrox::Throw<Sockets::SocketException>(std::string("receive failed: ") +
                                                    std::strerror(error));
        }
        have += static_cast<std::size_t>(n);
    }
    return true;
}

void RawSocketConnection::ReceiveLoop() {
    std::uint8_t header[FrameCodec::HeaderBufferSize];
    for (;;) {
        // The length prefix.
        try {
            if (!ReadExactly(header, sizeof header)) {
                if (Stopping()) {
                    // Our own disconnect shut the socket down under the pending receive.
                    Log("[RawSocketConnection] Socket receive callback triggered, but socket is "
                        "null or not connected",
                        LogLevel::LOG_LEVEL_DEBUG);
                    return;
                }
                Log("[RawSocketConnection] 0 bytes read on the socket in ReadHeaderCallback - this "
                    "implies that the backend shutdown/closed the socket",
                    LogLevel::LOG_LEVEL_DEBUG);
                Disconnect(DisconnectReason::ServerDisconnected);
                return;
            }
        } catch (const ferrox::ScriptException& e) {
            if (Stopping()) {
                Log("[RawSocketConnection] Socket receive callback triggered, but socket is null "
                    "or not connected",
                    LogLevel::LOG_LEVEL_DEBUG);
                return;
            }
            Log("[RawSocketConnection] exception reading inbound message",
                LogLevel::LOG_LEVEL_DEBUG);
            EnqueueEvent(Event::Failed(ferrox::Ref<System::Exception>(e.Get())));
            Disconnect(DisconnectReason::NetworkError);
            return;
        }
        const std::int32_t expected = ReadInt32(header);
        if (expected < 1)
            continue; // a zero or negative length is skipped
        // The body: bounded, read into the reused buffer, decoded.
        try {
            if (static_cast<std::size_t>(expected) > Settings().maxFrameLength)
                ferrox::Throw<System::InvalidOperationException>(
                    "Frame length " + std::to_string(expected) + " exceeds the largest frame (" +
                    std::to_string(Settings().maxFrameLength) + " bytes)");
            const std::size_t next = FrameCodec::NextReceiveBufferSize(
                m_RecvBuffer.size(), static_cast<std::size_t>(expected));
            if (next != m_RecvBuffer.size()) {
                Log("[RawSocketConnection] Resizing recvBuffer from " +
                        std::to_string(m_RecvBuffer.size()) + " to " + std::to_string(next),
                    LogLevel::LOG_LEVEL_DEBUG);
                m_RecvBuffer.assign(next, 0);
                m_RecvBufferLength.store(next);
            }
            bool complete = false;
            try {
                complete = ReadExactly(m_RecvBuffer.data(), static_cast<std::size_t>(expected));
            } catch (const ferrox::ScriptException&) {
                if (Stopping())
                    return;
                throw;
            }
            if (!complete) {
                if (Stopping())
                    return;
                Log("[RawSocketConnection] 0 bytes read on the socket in ReadBodyCallback; this is "
                    "interpreted as a disonnect from Edge.",
                    LogLevel::LOG_LEVEL_DEBUG);
                Disconnect(DisconnectReason::ServerDisconnected);
                return;
            }
            ferrox::ObjectRef message = FrameCodec::ReadFrameBody(
                std::span<const std::uint8_t>(m_RecvBuffer.data(),
                                              static_cast<std::size_t>(expected)),
                protocolVersion(), Owner()->Protection());
            if (m_RecvBuffer.size() > 1024000) {
                Log("[RawSocketConnection] Resizing recvBuffer from " +
                        std::to_string(m_RecvBuffer.size()) + " to 1024",
                    LogLevel::LOG_LEVEL_DEBUG);
                m_RecvBuffer.assign(1024, 0);
                m_RecvBufferLength.store(1024);
            }
            if (message)
                EnqueueEvent(Event::Received(message));
        } catch (const ferrox::ScriptException& e) {
            if (Stopping())
                return;
            Log("exception serializing/deserializing.", LogLevel::LOG_LEVEL_WARN);
            QueueWrappedException(e, "Exception reading/deserializing a message on the socket - "
                                     "likely means we're disconnected");
            Disconnect(DisconnectReason::NetworkError);
            return;
        }
    }
}

void RawSocketConnection::Send(System::Object* message) {
    if (Stopping())
        return;
    std::int32_t sequence = messageSequenceId.load();
    ByteVector frame;
    try {
        frame = FrameCodec::WriteFrame(message, protocolVersion(), sequence, Owner()->Protection(),
                                       m_BufferPool.GetObject());
    } catch (const ferrox::ScriptException&) {
        messageSequenceId.store(sequence); // a message that failed to encode used its number
        throw;
    }
    messageSequenceId.store(sequence);
    if (frame.empty())
        return;
    {
        std::lock_guard guard(m_SendLock);
        m_PendingSendBuffers.push_back(std::move(frame));
    }
    m_MessageWaiting.notify_one();
}

void RawSocketConnection::SendLoop() {
    for (;;) {
        bool exit = false;
        {
            std::unique_lock lock(m_SendLock);
            m_MessageWaiting.wait(lock,
                                  [&] { return m_Exit.load() || !m_PendingSendBuffers.empty(); });
            exit = m_Exit.load();
            m_ActiveSendBuffers.swap(m_PendingSendBuffers);
        }
        if (!m_ActiveSendBuffers.empty()) {
            // One gather write of every frame queued since the last wake-up.
            std::vector<iovec> parts;
            parts.reserve(m_ActiveSendBuffers.size());
            for (ByteVector& frame : m_ActiveSendBuffers)
                parts.push_back({frame.data(), frame.size()});
            int fd = -1;
            {
                std::lock_guard guard(m_SocketLock);
                if (m_Socket)
                    fd = m_Socket->Descriptor();
            }
            std::size_t index = 0;
            bool failed = fd < 0;
            int sendError = fd < 0 ? EBADF : 0;
            while (!failed && index < parts.size()) {
                msghdr header{};
                header.msg_iov = parts.data() + index;
                header.msg_iovlen = parts.size() - index;
                const ssize_t n = ::sendmsg(fd, &header, MSG_NOSIGNAL);
                if (n < 0) {
                    sendError = errno; // before the pool and the locks below can change it
                    if (sendError == EINTR)
                        continue;
                    failed = true;
                    break;
                }
                auto left = static_cast<std::size_t>(n);
                while (index < parts.size() && left >= parts[index].iov_len)
                    left -= parts[index++].iov_len;
                if (index < parts.size()) {
                    parts[index].iov_base =
                        static_cast<std::uint8_t*>(parts[index].iov_base) + left;
                    parts[index].iov_len -= left;
                }
            }
            // Written or not, the buffers go back to the pool for the next frames.
            for (ByteVector& frame : m_ActiveSendBuffers)
                if (frame.capacity() <= kPooledFrameBufferBytes &&
                    m_BufferPool.Count() < kPooledFrameBuffers)
                    m_BufferPool.ReturnObject(std::move(frame));
            m_ActiveSendBuffers.clear();
            // Once Disconnect or Close has begun, the socket is being shut on purpose: a write
            // that fails then is no fault of the connection, and its disconnect is under way.
            if (failed && !m_Exit.load()) {
                // The failure's exception and events are script work.
                ferrox::ScriptWorkScope scriptWork;
                try {
                    ferrox::Throw<Sockets::SocketException>(std::string("send failed: ") +
                                                            std::strerror(sendError));
                } catch (const ferrox::ScriptException& e) {
                    QueueWrappedException(e, "Exception trying to send on the socket");
                }
                Disconnect(DisconnectReason::NetworkError);
            }
        }
        if (exit) {
            ShutdownSocket();
            return;
        }
    }
}

void RawSocketConnection::Disconnect(DisconnectReason reason) {
    if (Disposed()) {
        Log("[RawSocketConnection] Caught ObjectDisposedException in Disconnect",
            LogLevel::LOG_LEVEL_WARN);
        return;
    }
    {
        std::lock_guard guard(m_SendLock);
        m_Exit.store(true);
    }
    m_MessageWaiting.notify_one();
    SetState(ConnectionState::Disconnecting);
    EnqueueEvent(Event::Disconnected(reason));
    // Without a send thread nobody else shuts the socket down.
    if (!m_SendThreadStarted.load())
        ShutdownSocket();
}

void RawSocketConnection::ShutdownSocket() {
    std::lock_guard guard(m_SocketLock);
    if (m_Socket)
        ::shutdown(m_Socket->Descriptor(), SHUT_RDWR); // wakes a blocked receive
}

void RawSocketConnection::Close() {
    onConnectDelegate = nullptr;
    onMessageDelegate = nullptr;
    onDisconnectDelegate = nullptr;
    onExceptionDelegate = nullptr;
    {
        std::lock_guard guard(m_SendLock);
        m_Exit.store(true);
    }
    m_MessageWaiting.notify_one();
    const ConnectionState state = State();
    if (state != ConnectionState::Disconnected)
        SetState(ConnectionState::Disconnecting);
    // The send thread writes what is queued and shuts the socket down; the receive thread then
    // waits for it and closes the socket. A connect still in progress is waited for too (it
    // sees the exit flag when it returns), so no thread of the connection outlives Close;
    // only the receive thread itself, closing from inside, cannot wait for itself.
    ShutdownSocket();
    if (m_ReceiveThread && m_ReceiveThreadId.load() != std::this_thread::get_id()) {
        m_ReceiveThread->Join();
        m_ReceiveThread = {};
    }
}

FERROX_DESCRIBE(RawSocketConnection) {
    (void)builder;
}

void RegisterClientTransportClasses(ferrox::Image& image) {
    const ferrox::Class& reason = ferrox::RegisterEnum<DisconnectReason>(image, "vorn.Vornon");
    ferrox::corlib::SetEnumConstants(
        &reason, {{"ClientInitiated", 0}, {"ServerDisconnected", 1}, {"NetworkError", 2}});
    const ferrox::Class& state = ferrox::RegisterEnum<ConnectionState>(image, "vorn.Vornon");
    ferrox::corlib::SetEnumConstants(&state, {{"Uninitialized", 0},
                                              {"Initialized", 1},
                                              {"EdgeDistributorRequest", 2},
                                              {"EdgeDistributorResponse", 3},
                                              {"ResolvingDNS", 4},
                                              {"ResolvedDNS", 5},
                                              {"Connecting", 6},
                                              {"Connected", 7},
                                              {"Disconnecting", 8},
                                              {"Disconnected", 9}});
    RegisterWebRequestClasses(image);
    ferrox::RegisterClass<EdgeConnection>(image, "vorn.Vornon");
    ferrox::RegisterClass<RawSocketConnection>(image, "vorn.Vornon");
}

} // namespace Vorn::Vornon
