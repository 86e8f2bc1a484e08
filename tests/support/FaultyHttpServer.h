#pragma once
// An HTTP/1.1 server on 127.0.0.1 written on bare sockets, so that it can do what a well-behaved
// library never does: answer twice, answer a request it did not read, close or reset a kept connection.
// Each answer names the body of the request it answers ("answer to <body>").

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LoopbackListener.h"

namespace orvel::testing {

class FaultyHttpServer {
  public:
    // What the server does with one request it has read.
    enum class Fault {
        none,
        // An answer nobody asked for follows the answer at once, in a write of its own (10 ms later, so
        // that the client has taken its answer: one read of both is seen by libcurl itself).
        secondAnswerAtOnce,
        // An answer nobody asked for follows the answer 0.2 s later.
        secondAnswerLate,
        // After the answer, once the connection has been idle for 0.1 s: "408 Request Timeout", then the
        // connection is closed.
        timeoutWhenIdle,
        // "408 Request Timeout" instead of an answer, as a server whose idle timer fired as the request
        // came; then the connection is closed.
        timeoutInsteadOfAnswer,
        // The connection is closed without an answer.
        closeAfterReading,
        // The connection is reset without an answer.
        resetAfterReading,
    };

    // `fault` is asked for every request: the number of its connection (from 0, in the order they came)
    // and its number on that connection (from 0).
    explicit FaultyHttpServer(std::function<Fault(int connection, int request)> fault);
    ~FaultyHttpServer();
    FaultyHttpServer(const FaultyHttpServer&) = delete;
    FaultyHttpServer& operator=(const FaultyHttpServer&) = delete;

    std::string url() const;

    // The body of every request read whole, in order.
    std::vector<std::string> requests() const;
    // Waits until the unasked answer, or the unasked 408 and the close after it, went out; false when
    // nothing went out within ten seconds.
    bool waitForUnaskedWrite();

  private:
    void serve(int socket, int connection);

    std::function<Fault(int, int)> m_fault;
    mutable std::mutex m_lock;
    std::vector<std::string> m_requests;
    std::condition_variable m_written;
    std::size_t m_unaskedWritten = 0;
    // Last: its threads serve with the rest.
    LoopbackConnections m_connections;
};

} // namespace orvel::testing
