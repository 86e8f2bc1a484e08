#pragma once
// An HTTP/2 server over TLS (ALPN "h2") on 127.0.0.1, built on nghttp2, that ends its connections as real
// servers do: a graceful goodbye (GOAWAY) after a cap of requests, before or after the request that came
// last, or an answer cut off half way. Each answer names the body of the request it answers
// ("answer to <body>"). The client trusts it through $SSL_CERT_FILE, which the server sets for the process.

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <openssl/ssl.h>

#include "tests/support/LoopbackCertificate.h"
#include "tests/support/LoopbackListener.h"
#include "tests/support/ScratchFolder.h"

namespace orvel::testing {

class Http2Server {
  public:
    // What the server does with one request it has read whole.
    enum class Move {
        answer,
        // The answer; then, in a write of its own, a goodbye (GOAWAY) that names this request's stream as
        // the last one served, and the end of the server's side of the connection: a cap of requests.
        answerThenGoodbye,
        // Read but left unserved: a goodbye that names the stream before it, as from a server that reached
        // its cap just as the request came.
        leaveThenGoodbye,
        // No answer: a goodbye that names this request's stream as served, then the end of the connection.
        takeThenGoodbye,
        // The answer's headers, then the connection is dropped without a goodbye.
        beginThenDrop,
    };

    // `move` is asked for every request: the number of its connection (from 0, in the order they came)
    // and its number on that connection (from 0). Any thread.
    explicit Http2Server(std::function<Move(int connection, int request)> move);
    ~Http2Server();
    Http2Server(const Http2Server&) = delete;
    Http2Server& operator=(const Http2Server&) = delete;

    std::string url() const;

    // The body of every request the server took, in order: all but the ones it left unserved.
    std::vector<std::string> requests() const;

    // One connection's protocol state, which nghttp2's callbacks reach.
    struct Connection;

  private:
    friend struct Connection;

    void serve(int socket, int number);
    void converse(SSL* tls, int socket, int number);
    // The move for a request read whole, noted as taken unless it is left unserved.
    Move take(int connection, int request, const std::string& body);

    std::function<Move(int, int)> m_move;
    ScratchFolder m_folder;
    LoopbackCertificate m_certificate;
    SSL_CTX* m_tls = nullptr;
    mutable std::mutex m_lock;
    std::vector<std::string> m_requests;
    // Last: its threads serve with the rest.
    LoopbackConnections m_connections;
};

} // namespace orvel::testing
