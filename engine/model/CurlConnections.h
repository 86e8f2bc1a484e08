#pragma once
// The libcurl multi handles whose connection caches outlive a transfer, so that the next request to the
// same server goes over the HTTP/2 (or later) connection the last one left open: a run's batches make no
// new connection (nor TLS handshake) each. A handle serves one transfer at a time; idle ones wait here
// for the next.
//
// An answer is only ever taken for the request it answers. HTTP/2 answers name their stream; HTTP/1.x
// answers carry nothing that names their request, so bytes nobody asked for (a second answer, late or at
// once, or the "408" a server writes on a connection it found idle) would be taken, over a kept
// connection, as the next request's answer, and every later one would be shifted by one. libcurl may
// already hold such bytes in its own buffer, where no look at the socket sees them. So an HTTP/1.x
// connection serves one request: its handle, and the connection with it, is closed when the transfer ends.

#include <curl/curl.h>

#include <mutex>
#include <vector>

namespace orvel {

class CurlConnections {
  public:
    // One handle, given back when the lease ends; empty when libcurl could not make one.
    class Lease {
      public:
        Lease(CurlConnections& owner, CURLM* handle) : m_owner(&owner), m_handle(handle) {}
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        CURLM* get() const { return m_handle; }
        explicit operator bool() const { return m_handle != nullptr; }

        // The transfer left its connection open (CURLINFO_ACTIVESOCKET, read before its easy handle leaves
        // the multi handle, is not CURL_SOCKET_BAD) and that connection is HTTP/2 or later. A handle given
        // back without this is closed.
        void keepMultiplexed() { m_kept = true; }

      private:
        CurlConnections* m_owner;
        CURLM* m_handle;
        bool m_kept = false;
    };

    // The idle handle given back last (its connection the likeliest to be alive), or a new one.
    static Lease lease();

  private:
    // Beyond this many idle handles the ones given back are closed: the widest run's lanes fit.
    static constexpr std::size_t mostIdle = 32;

    void giveBack(CURLM* handle, bool kept);

    std::mutex m_lock;
    std::vector<CURLM*> m_idle;
};

} // namespace orvel
