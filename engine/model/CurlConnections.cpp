#include "engine/model/CurlConnections.h"

#include <cerrno>

#include <poll.h>

#include "engine/model/CurlCalls.h"

namespace orvel {
namespace {

// Nothing has come on the idle connection since its last answer: no bytes, no close, no reset.
bool quiet(curl_socket_t connection) {
    pollfd entry{connection, POLLIN, 0};
    int ready;
    do
        ready = ::poll(&entry, 1, 0);
    while (ready < 0 && errno == EINTR);
    return ready == 0;
}

CURLM* newHandle() {
    CURLM* handle = curl().multi_init();
    // Only the last transfer's connection stays open, so that it is the one checked before the next.
    if (handle)
        curl().multi_setopt(handle, CURLMOPT_MAXCONNECTS, 1L);
    return handle;
}

} // namespace

CurlConnections::Lease::~Lease() {
    if (m_handle)
        m_owner->giveBack({m_handle, m_connection, m_multiplexed});
}

CurlConnections::Lease CurlConnections::lease() {
    // Never destroyed: a transfer still ending on another thread while the program exits gives its
    // handle back to a pool that is still there; the system closes the sockets.
    static auto* const pool = new CurlConnections;
    for (;;) {
        Idle idle{};
        {
            std::lock_guard guard(pool->m_lock);
            if (pool->m_idle.empty())
                break;
            idle = pool->m_idle.back();
            pool->m_idle.pop_back();
        }
        if (idle.multiplexed || quiet(idle.connection))
            return Lease(*pool, idle.handle);
        curl().multi_cleanup(idle.handle);
    }
    return Lease(*pool, newHandle());
}

void CurlConnections::giveBack(const Idle& idle) {
    if (idle.connection != CURL_SOCKET_BAD) {
        std::lock_guard guard(m_lock);
        if (m_idle.size() < mostIdle) {
            m_idle.push_back(idle);
            return;
        }
    }
    curl().multi_cleanup(idle.handle);
}

} // namespace orvel
