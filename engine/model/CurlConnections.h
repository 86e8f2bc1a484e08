#pragma once
// The libcurl multi handles whose connection caches outlive a transfer, so that the next request to the
// same server goes over the connection the last one left open: a run's batches make no new connection
// (nor TLS handshake) each. A handle serves one transfer at a time; idle ones wait here for the next.
//
// An answer is only ever taken for the request it answers. HTTP/1.1 answers carry nothing that names
// their request, so a connection that holds bytes nobody asked for (a second answer, or the "408" a
// server writes on a connection it found idle too long) would hand them to the next request sent over
// it, as that request's answer. Each handle keeps one connection, the one its last transfer left open,
// and a handle whose connection has bytes waiting when the next request is about to go out is closed
// instead of used.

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

        // The connection the transfer left open for the next (CURLINFO_ACTIVESOCKET, read before the
        // transfer's easy handle leaves the multi handle). A handle given back without one is closed.
        // `multiplexed`: HTTP/2 or later, whose answers name their request and whose idle connections
        // carry frames of the protocol's own, which libcurl reads itself.
        void keep(curl_socket_t connection, bool multiplexed) {
            m_connection = connection;
            m_multiplexed = multiplexed;
        }

      private:
        CurlConnections* m_owner;
        CURLM* m_handle;
        curl_socket_t m_connection = CURL_SOCKET_BAD;
        bool m_multiplexed = false;
    };

    // The idle handle given back last (its connection the likeliest to be alive) whose connection holds
    // no bytes, or a new one.
    static Lease lease();

  private:
    // Beyond this many idle handles the ones given back are closed: the widest run's lanes fit.
    static constexpr std::size_t mostIdle = 32;

    struct Idle {
        CURLM* handle;
        curl_socket_t connection;
        bool multiplexed;
    };

    void giveBack(const Idle& idle);

    std::mutex m_lock;
    std::vector<Idle> m_idle;
};

} // namespace orvel
