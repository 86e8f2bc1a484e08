#pragma once
// The libcurl multi handles that outlive a transfer, so that what can safely serve the next request is
// kept: the HTTP/2 (or later) connection the last one left open, which the next request to the same
// server goes over, and, for every connection, the certificate store libcurl parsed from the system's
// bundle (the multi handle's cache), which a TLS handshake would otherwise parse again each time. The TLS
// sessions of all connections are shared (sessions()), so that a new connection to a server resumes one
// instead of a full handshake. A handle serves one transfer at a time; idle ones wait here for the next.
//
// An answer is only ever taken for the request it answers. HTTP/2 answers name their stream; HTTP/1.x
// answers carry nothing that names their request, so bytes nobody asked for (a second answer, late or at
// once, or the "408" a server writes on a connection it found idle) would be taken, over a kept
// connection, as the next request's answer, and every later one would be shifted by one. libcurl may
// already hold such bytes in its own buffer, where no look at the socket sees them. So an HTTP/1.x
// connection serves one request: the next transfer on its handle makes a new connection (freshConnection()),
// and the old one is closed as the new one takes its place (a handle keeps one connection).

#include <curl/curl.h>

#include <mutex>
#include <vector>

namespace orvel {

class CurlConnections {
  public:
    // One handle, given back when the lease ends; empty when libcurl could not make one.
    class Lease {
      public:
        Lease(CurlConnections& owner, CURLM* handle, bool fresh)
            : m_owner(&owner), m_handle(handle), m_fresh(fresh) {}
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        CURLM* get() const { return m_handle; }
        explicit operator bool() const { return m_handle != nullptr; }

        // The transfer must not go over the connection the handle's last transfer left
        // (CURLOPT_FRESH_CONNECT).
        bool freshConnection() const { return m_fresh; }
        // The transfer left its connection open (CURLINFO_ACTIVESOCKET, read before its easy handle leaves
        // the multi handle, is not CURL_SOCKET_BAD) and that connection is HTTP/2 or later: the next
        // transfer may go over it. Without this, the next transfer on the handle makes a new connection.
        void keepMultiplexed() { m_kept = true; }

      private:
        CurlConnections* m_owner;
        CURLM* m_handle;
        bool m_fresh;
        bool m_kept = false;
    };

    // The idle handle given back last (its connection the likeliest to be alive), or a new one.
    static Lease lease();
    // The share handle of the TLS sessions of every transfer (CURLOPT_SHARE); null when libcurl could not
    // make one. Any thread: libcurl locks what it shares through it.
    static CURLSH* sessions();

  private:
    // Beyond this many idle handles the ones given back are closed: the widest run's lanes fit.
    static constexpr std::size_t mostIdle = 32;

    struct Idle {
        CURLM* handle;
        // Its connection, if any, is HTTP/1.x or of a transfer that failed: never used again.
        bool fresh;
    };

    void giveBack(CURLM* handle, bool kept);

    std::mutex m_lock;
    std::vector<Idle> m_idle;
};

} // namespace orvel
