/*
 * Serves HTTP/1.1 on loopback connections. Each accepted socket runs serve on a
 * LoopbackConnections thread, which reads requests one by one with readRequest, records each body
 * under m_lock and asks m_fault what to do with it. A plain answer echoes the body, and a fault
 * adds an unasked answer, sends a 408, closes or resets instead. m_unaskedWritten and m_written
 * let a test block in waitForUnaskedWrite until such an unasked write has gone out.
 */
#include "tests/support/FaultyHttpServer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/LoopbackListener.h"

namespace orvel::testing {
namespace {

// Builds a complete response whose Content-Length is the body's size; e.g. the body "idle too
// long" gives Content-Length: 13.
std::string answer(std::string_view status, std::string_view body) {
    return "HTTP/1.1 " + std::string(status) +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
           std::string(body);
}

// Built once and shared by timeoutInsteadOfAnswer and timeoutWhenIdle.
const std::string timeout = answer("408 Request Timeout", "idle too long");

void sendAll(int socket, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL keeps a vanished peer from raising SIGPIPE; a failed or zero send ends the
        // write silently, and partial sends are finished by dropping what went.
        const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

// The body of the next request on `socket`; false when the connection ends first.
bool readRequest(int socket, std::string& pending, std::string& body) {
    // Appends whatever one recv returns to pending; false on end of stream or error.
    const auto fill = [&] {
        char buffer[4096];
        const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
        if (count > 0)
            pending.append(buffer, static_cast<std::size_t>(count));
        return count > 0;
    };
    std::size_t headersEnd;
    // pending keeps bytes past the current request, so a request already read along with the
    // previous one is served without another recv.
    while ((headersEnd = pending.find("\r\n\r\n")) == std::string::npos)
        if (!fill())
            return false;
    std::size_t length = 0;
    const std::string_view headers = std::string_view(pending).substr(0, headersEnd);
    // The search starts at the first CRLF, so the request line is skipped; a later Content-Length
    // line overrides an earlier one, and none leaves the body empty.
    for (std::size_t line = headers.find("\r\n"); line != std::string_view::npos;
         line = headers.find("\r\n", line + 2)) {
        constexpr std::string_view name = "content-length:";
        if (strncasecmp(headers.data() + line + 2, name.data(), name.size()) == 0)
            length = std::strtoul(headers.data() + line + 2 + name.size(), nullptr, 10);
    }
    // E.g. headers ending at offset 100 with Content-Length 5 need 109 bytes: 100 + 4 for the
    // blank line + 5.
    while (pending.size() < headersEnd + 4 + length)
        if (!fill())
            return false;
    body = pending.substr(headersEnd + 4, length);
    // Only this request's bytes go, so the next request's bytes already read stay for the next
    // call.
    pending.erase(0, headersEnd + 4 + length);
    return true;
}

} // namespace

FaultyHttpServer::FaultyHttpServer(std::function<Fault(int, int)> fault) : m_fault(std::move(fault)) {
    // m_fault is already set here because connection threads may call serve as soon as they start.
    m_connections.start([this](int socket, int connection) { serve(socket, connection); });
}

FaultyHttpServer::~FaultyHttpServer() {
    m_connections.stop();
}

std::string FaultyHttpServer::url() const {
    return "http://127.0.0.1:" + std::to_string(m_connections.port()) + "/v1/chat/completions";
}

std::vector<std::string> FaultyHttpServer::requests() const {
    std::lock_guard guard(m_lock);
    return m_requests;
}

void FaultyHttpServer::serve(int socket, int connection) {
    std::string pending;
    std::string body;
    Fault ended = Fault::none;
    for (int number = 0; readRequest(socket, pending, body); ++number) {
        {
            std::lock_guard guard(m_lock);
            // Recorded before the fault is asked, so bodies that get no answer still show in
            // requests().
            m_requests.push_back(body);
        }
        const Fault fault = m_fault(connection, number);
        ended = fault;
        if (fault == Fault::resetAfterReading) {
            // Linger on with zero seconds makes the close below send a reset instead of an orderly
            // end.
            const linger abort{1, 0};
            ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        }
        if (fault == Fault::timeoutInsteadOfAnswer)
            sendAll(socket, timeout);
        // These three faults end the connection without the normal answer.
        if (fault == Fault::timeoutInsteadOfAnswer || fault == Fault::closeAfterReading ||
            fault == Fault::resetAfterReading)
            break;
        const std::string own = answer("200 OK", "answer to " + body);
        const std::string unasked = answer("200 OK", "unasked answer");
        sendAll(socket, own);
        if (fault == Fault::secondAnswerAtOnce || fault == Fault::secondAnswerLate) {
            // E.g. secondAnswerAtOnce waits 10 ms and secondAnswerLate 200 ms before the unasked
            // answer.
            std::this_thread::sleep_for(
                std::chrono::milliseconds(fault == Fault::secondAnswerAtOnce ? 10 : 200));
            sendAll(socket, unasked);
            std::lock_guard guard(m_lock);
            ++m_unaskedWritten;
            m_written.notify_all();
        }
        if (fault == Fault::timeoutWhenIdle) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            sendAll(socket, timeout);
            break;
        }
    }
    // Closing comes before counting timeoutWhenIdle, so a waiter woken for it also sees the close.
    m_connections.close(socket);
    std::lock_guard guard(m_lock);
    if (ended == Fault::timeoutWhenIdle) {
        ++m_unaskedWritten;
        m_written.notify_all();
    }
}

bool FaultyHttpServer::waitForUnaskedWrite() {
    std::unique_lock lock(m_lock);
    return m_written.wait_for(lock, std::chrono::seconds(10), [&] { return m_unaskedWritten > 0; });
}

} // namespace orvel::testing
