/*
 * Thin wrappers over POSIX Unix domain socket calls, all on stream sockets opened non-blocking and
 * close-on-exec, each owned by a Descriptor that closes it on destruction and hands it on by move.
 * A client calls connectNow, checks the peer with isSameUser, pushes its message with sendAll and
 * collects the reply with readAvailable. A server gets its socket from listenAt and drains waiting
 * clients with acceptNext. Only sendAll ever waits, through poll, and only until its deadline.
 */
#include "Orvel/app/LocalSocket.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace orvel::LocalSocket {
namespace {

// The address of `path`; nothing when the path does not fit one.
std::optional<sockaddr_un> addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path was zeroed, so rejecting a path of sizeof sun_path bytes or more keeps a
    // terminating NUL; an embedded NUL would silently shorten the name.
    if (path.empty() || path.size() >= sizeof address.sun_path || path.find('\0') != std::string::npos)
        return std::nullopt;
    std::memcpy(address.sun_path, path.data(), path.size());
    return address;
}

int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A passed deadline gives 0, so poll only checks once; a far one is capped to fit an int.
    // Example: a deadline 250 ms away gives 250.
    return static_cast<int>(std::clamp<long long>(left, 0, 1'000'000'000));
}

// Waits for `events` on `descriptor` until `deadline`; true when one came.
bool waitFor(int descriptor, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{descriptor, events, 0};
        const int ready = ::poll(&entry, 1, millisecondsUntil(deadline));
        if (ready > 0)
            return true;
        // After EINTR the wait is recomputed from the deadline, so signals cannot stretch it; a
        // time-out or any other error gives false.
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

Descriptor newSocket() {
    // Non-blocking makes connect, send and recv return EAGAIN instead of stalling the event loop.
    return Descriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

} // namespace

Descriptor::~Descriptor() {
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

Descriptor::Descriptor(Descriptor&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) {
        // The previous descriptor moves into old and is closed when the block ends; the self-check
        // keeps a self-move from closing its own descriptor.
        Descriptor old(std::move(*this));
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

bool isSameUser(int descriptor) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (descriptor < 0 || ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    // The kernel's record of the peer's user is compared with this process's real user id.
    return peer.uid == ::getuid();
}

Descriptor connectNow(const std::string& path, bool* listening) {
    const auto address = addressOf(path);
    Descriptor socket = newSocket();
    if (listening)
        *listening = false;
    if (!address || !socket.valid())
        return {};
    const int result = ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
    // A listener whose queue is full refuses the connection with EAGAIN: unlike a network socket's, this
    // one is then not connected, nor will it be.
    if (listening)
        *listening = result == 0 || errno == EAGAIN;
    return result == 0 ? std::move(socket) : Descriptor();
}

std::optional<pid_t> listenerProcess(const std::string& path) {
    // The probe connection closes when this function returns; the listener sees a connection that
    // ends without bytes.
    const Descriptor connection = connectNow(path);
    ucred peer{};
    socklen_t size = sizeof peer;
    if (!connection.valid() || ::getsockopt(connection.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return std::nullopt;
    return peer.pid;
}

bool sendAll(int descriptor, std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE failure instead of a SIGPIPE that would
        // end the process.
        const ssize_t sent = ::send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        // A full buffer waits for room until the deadline; with a deadline of now, poll checks
        // once and gives up.
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(descriptor, POLLOUT, deadline))
            continue;
        return false;
    }
    return true;
}

std::string readAvailable(int descriptor, std::size_t limit, bool& ended) {
    std::string bytes;
    char buffer[4096];
    // Stops once more than limit bytes are in, so one pass may overshoot by up to a buffer.
    // Example: limit 6 and a peer sending 10000 bytes gives 4096 after one recv.
    while (bytes.size() <= limit) {
        const ssize_t count = ::recv(descriptor, buffer, sizeof buffer, 0);
        if (count > 0) {
            bytes.append(buffer, static_cast<std::size_t>(count));
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        // EAGAIN only means nothing more is there yet, so the stream is not marked ended.
        if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            ended = true;
        return bytes;
    }
    return bytes;
}

Descriptor listenAt(const std::string& path, std::string& error, bool replaceListener) {
    const auto address = addressOf(path);
    if (!address) {
        error = "The socket's path is too long.";
        return {};
    }
    Descriptor socket = newSocket();
    const auto bound = [&] {
        return ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
    };
    bool made = socket.valid() && bound();
    if (!made && socket.valid() && errno == EADDRINUSE) {
        // What an instance that ended without removing its socket left behind is replaced; a socket that
        // something listens on, however stuck, is left to it unless the caller has the right to the name.
        bool listening = false;
        // The probe connection is dropped at once; listening is true also when the queue is full.
        connectNow(path, &listening);
        if (listening && !replaceListener) {
            error = "Something else listens at " + path + ".";
            return {};
        }
        ::unlink(path.c_str());
        // If another process binds the name between unlink and this bind, the bind fails and its
        // errno becomes the error.
        made = bound();
    }
    if (!made) {
        error = std::strerror(errno);
        return {};
    }
    // Its folder is this user's alone already; the socket itself says so too.
    if (::chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(socket.get(), 16) != 0) {
        error = std::strerror(errno);
        ::unlink(path.c_str());
        return {};
    }
    return socket;
}

Descriptor acceptNext(int listener) {
    for (;;) {
        // EAGAIN yields Descriptor(-1), which is invalid and ends the caller's loop of accepts.
        const int accepted = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (accepted >= 0 || errno != EINTR)
            return Descriptor(accepted);
    }
}

} // namespace orvel::LocalSocket
