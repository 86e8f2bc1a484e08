#pragma once
// The few calls on Unix domain sockets that hand links from one start to the running instance, made
// directly: Qt's own local sockets come with its network module, which would load its proxy and Kerberos
// libraries into every window.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace orvel::LocalSocket {

// A descriptor that is closed with its owner.
class Descriptor {
  public:
    Descriptor() = default;
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor();
    Descriptor(Descriptor&& other) noexcept;
    Descriptor& operator=(Descriptor&& other) noexcept;

    int get() const { return m_descriptor; }
    bool valid() const { return m_descriptor >= 0; }

  private:
    int m_descriptor = -1;
};

using Clock = std::chrono::steady_clock;

// The other end of a connected socket runs as this user.
bool isSameUser(int descriptor);

// A connection to the socket at `path` when its listener takes it now, not blocking; invalid when nothing
// listens there or its queue of connections waiting to be accepted is full. `listening`, when given, is
// set to whether something listens there (also with a full queue).
Descriptor connectNow(const std::string& path, bool* listening = nullptr);

// The process that listens at `path`, as the system recorded it when it began to listen; nothing when
// nothing listens there.
std::optional<pid_t> listenerProcess(const std::string& path);

// Sends all of `bytes` before `deadline`; false when the peer went or the time ran out.
bool sendAll(int descriptor, std::string_view bytes, Clock::time_point deadline);

// What can be read at once, up to a little over `limit` bytes, so that a peer that never stops sending
// cannot keep the reader in its loop: the bytes, or nothing when none are there yet. Sets `ended` at the
// end of the stream or on an error.
std::string readAvailable(int descriptor, std::size_t limit, bool& ended);

// A listening socket at `path`, readable only by this user, not blocking. A file of that name is replaced
// when nothing listens on it, or always when `replaceListener`. Sets `error` (the reason) when it cannot
// be made.
Descriptor listenAt(const std::string& path, std::string& error, bool replaceListener = false);

// The next connection waiting on a listening socket, not blocking; invalid when none waits.
Descriptor acceptNext(int listener);

} // namespace orvel::LocalSocket
