#include "engine/model/CurlConnections.h"

#include <array>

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

// What libcurl shares between the transfers of all threads, each kind of data behind a lock of its own.
struct Share {
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;
    CURLSH* handle = nullptr;
};

void lockData(CURL*, curl_lock_data data, curl_lock_access, void* share) {
    static_cast<Share*>(share)->locks.at(data).lock();
}

void unlockData(CURL*, curl_lock_data data, void* share) {
    static_cast<Share*>(share)->locks.at(data).unlock();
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
            const Idle idle = pool->m_idle.back();
            pool->m_idle.pop_back();
            return Lease(*pool, idle.handle, idle.fresh);
        }
    }
    return Lease(*pool, newHandle(), false);
}

CURLSH* CurlConnections::sessions() {
    // Never destroyed, as the handles that use it.
    static Share* const share = [] {
        auto* made = new Share;
        made->handle = curl().share_init();
        if (made->handle &&
            (curl().share_setopt(made->handle, CURLSHOPT_LOCKFUNC, lockData) != CURLSHE_OK ||
             curl().share_setopt(made->handle, CURLSHOPT_UNLOCKFUNC, unlockData) != CURLSHE_OK ||
             curl().share_setopt(made->handle, CURLSHOPT_USERDATA, made) != CURLSHE_OK ||
             curl().share_setopt(made->handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION) != CURLSHE_OK))
            made->handle = nullptr;
        return made;
    }();
    return share->handle;
}

void CurlConnections::giveBack(CURLM* handle, bool kept) {
    {
        std::lock_guard guard(m_lock);
        if (m_idle.size() < mostIdle) {
            m_idle.push_back({handle, !kept});
            return;
        }
    }
    curl().multi_cleanup(handle);
}

} // namespace orvel
