#include "engine/model/CurlConnections.h"

#include "engine/model/CurlCalls.h"

namespace orvel {
namespace {

CURLM* newHandle() {
    CURLM* handle = curl().multi_init();
    // Only the last transfer's connection stays open: a handle is kept for that one alone.
    if (handle)
        curl().multi_setopt(handle, CURLMOPT_MAXCONNECTS, 1L);
    return handle;
}

} // namespace

CurlConnections::Lease::~Lease() {
    if (m_handle)
        m_owner->giveBack(m_handle, m_kept);
}

CurlConnections::Lease CurlConnections::lease() {
    // Never destroyed: a transfer still ending on another thread while the program exits gives its
    // handle back to a pool that is still there; the system closes the sockets.
    static auto* const pool = new CurlConnections;
    {
        std::lock_guard guard(pool->m_lock);
        if (!pool->m_idle.empty()) {
            CURLM* idle = pool->m_idle.back();
            pool->m_idle.pop_back();
            return Lease(*pool, idle);
        }
    }
    return Lease(*pool, newHandle());
}

void CurlConnections::giveBack(CURLM* handle, bool kept) {
    if (kept) {
        std::lock_guard guard(m_lock);
        if (m_idle.size() < mostIdle) {
            m_idle.push_back(handle);
            return;
        }
    }
    curl().multi_cleanup(handle);
}

} // namespace orvel
