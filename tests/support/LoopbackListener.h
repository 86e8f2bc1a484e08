#pragma once
// A listening TCP socket on 127.0.0.1 at a port the system chooses, for the tests' hand-written servers.

#include <algorithm>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvel::testing {

// The listening socket; `port` is set to its port. Throws when the loopback interface cannot be had.
inline int listenOnLoopback(int& port) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener, SOMAXCONN) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (listener >= 0)
            ::close(listener);
        throw std::runtime_error("a test server could not listen on the loopback interface");
    }
    port = ntohs(address.sin_port);
    return listener;
}

// The connections a test server accepts on the loopback interface, each served on a thread of its own until
// stop() shuts them down.
class LoopbackConnections {
  public:
    LoopbackConnections() = default;
    ~LoopbackConnections() { stop(); }
    LoopbackConnections(const LoopbackConnections&) = delete;
    LoopbackConnections& operator=(const LoopbackConnections&) = delete;

    // Listens, and calls `serve` with every connection's socket and its number (from 0, in the order
    // they came); `serve` ends it with close().
    void start(std::function<void(int socket, int number)> serve) {
        m_serve = std::move(serve);
        m_listener = listenOnLoopback(m_port);
        m_acceptor = std::thread([this] { accept(); });
    }
    int port() const { return m_port; }

    // Under the lock, so that stop() never shuts down a number the system gave out again.
    void close(int socket) {
        std::lock_guard guard(m_lock);
        std::erase(m_connections, socket);
        ::close(socket);
    }

    // Shuts every connection down and waits for their threads; before what they serve with goes.
    void stop() {
        if (m_listener < 0)
            return;
        {
            std::lock_guard guard(m_lock);
            m_stopping = true;
            for (const int socket : m_connections)
                ::shutdown(socket, SHUT_RDWR);
        }
        ::shutdown(m_listener, SHUT_RDWR);
        m_acceptor.join();
        for (std::thread& thread : m_threads)
            thread.join();
        ::close(m_listener);
        m_listener = -1;
    }

  private:
    void accept() {
        for (int number = 0;; ++number) {
            const int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            std::lock_guard guard(m_lock);
            if (socket < 0 || m_stopping) {
                if (socket >= 0)
                    ::close(socket);
                return;
            }
            const int on = 1;
            ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            m_connections.push_back(socket);
            m_threads.emplace_back([this, socket, number] { m_serve(socket, number); });
        }
    }

    std::function<void(int, int)> m_serve;
    int m_listener = -1;
    int m_port = 0;
    std::mutex m_lock;
    std::vector<int> m_connections;
    std::vector<std::thread> m_threads;
    bool m_stopping = false;
    std::thread m_acceptor;
};

} // namespace orvel::testing
