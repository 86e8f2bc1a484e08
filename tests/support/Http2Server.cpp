/*
 * Serves HTTP/2 over TLS. Each accepted socket runs serve, which does the TLS handshake with ALPN
 * choosing h2; then converse drives an in-memory nghttp2 server session, feeding it what SSL_read
 * returns and writing its output with SSL_write. nghttp2 calls the callbacks below with the
 * Connection as context: they gather each stream's body, and when a request ends frameReceived
 * asks take, and so m_move, for a Move. It then submits a full answer, only headers or nothing,
 * and sets goodbye or drop for converse to act on. Taken bodies are recorded under m_lock for
 * requests().
 */
#include "tests/support/Http2Server.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <nghttp2/nghttp2.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/LoopbackListener.h"

namespace orvel::testing {

struct Http2Server::Connection {
    // One request in flight: body gathers DATA frames, and sent is how much of answer readAnswer
    // has already handed over.
    struct Stream {
        std::string body;
        std::string answer;
        std::size_t sent = 0;
    };

    Connection(Http2Server& owner, int ordinal) : server(owner), number(ordinal) {}

    Http2Server& server;
    int number;
    int requests = 0;
    std::map<std::int32_t, Stream> streams;
    // The stream the goodbye names as the last one served.
    std::int32_t lastServed = 0;
    bool goodbye = false;
    bool drop = false;

    // Passes the connection number and this request's number on it, then counts the request.
    Move take(const std::string& body) { return server.take(number, requests++, body); }
};

namespace {

using Connection = Http2Server::Connection;
using Move = Http2Server::Move;

nghttp2_nv header(const char* name, const char* value) {
    // nghttp2_nv takes non-const pointers, hence the casts; the names and values passed here are
    // string literals.
    return {reinterpret_cast<uint8_t*>(const_cast<char*>(name)),
            reinterpret_cast<uint8_t*>(const_cast<char*>(value)), std::strlen(name), std::strlen(value),
            NGHTTP2_NV_FLAG_NONE};
}

// Hands nghttp2 the next slice of the stream's answer; e.g. a 20-byte answer with length 8 gives
// 8, 8, then 4 with EOF set.
ssize_t readAnswer(nghttp2_session*, std::int32_t, uint8_t* buffer, std::size_t length, uint32_t* flags,
                   nghttp2_data_source* source, void*) {
    auto& stream = *static_cast<Connection::Stream*>(source->ptr);
    const std::size_t count = std::min(length, stream.answer.size() - stream.sent);
    std::memcpy(buffer, stream.answer.data() + stream.sent, count);
    stream.sent += count;
    if (stream.sent == stream.answer.size())
        *flags |= NGHTTP2_DATA_FLAG_EOF;
    return static_cast<ssize_t>(count);
}

int beginHeaders(nghttp2_session*, const nghttp2_frame* frame, void* context) {
    // Creates an empty Stream for the id, so that frameReceived can tell a request it has seen
    // begin.
    static_cast<Connection*>(context)->streams[frame->hd.stream_id];
    return 0;
}

int takeData(nghttp2_session*, uint8_t, std::int32_t stream, const uint8_t* data, std::size_t length,
             void* context) {
    static_cast<Connection*>(context)->streams[stream].body.append(reinterpret_cast<const char*>(data),
                                                                   length);
    return 0;
}

int closeStream(nghttp2_session*, std::int32_t stream, uint32_t, void* context) {
    // The stream's body and answer go with it once nghttp2 reports it closed.
    static_cast<Connection*>(context)->streams.erase(stream);
    return 0;
}

// A request read whole gets its move.
int frameReceived(nghttp2_session* session, const nghttp2_frame* frame, void* context) {
    auto& connection = *static_cast<Connection*>(context);
    const std::int32_t id = frame->hd.stream_id;
    // Only a HEADERS or DATA frame with END_STREAM on a known stream ends a request.
    if ((frame->hd.type != NGHTTP2_HEADERS && frame->hd.type != NGHTTP2_DATA) ||
        !(frame->hd.flags & NGHTTP2_FLAG_END_STREAM) || !connection.streams.contains(id))
        return 0;
    Connection::Stream& stream = connection.streams[id];
    const Move move = connection.take(stream.body);
    const nghttp2_nv headers[] = {header(":status", "200"), header("content-type", "text/plain")};
    // Left unserved, lastServed stays at the stream before; e.g. with streams 1 and 3, leaving 3
    // makes the goodbye name 1, and 0 when nothing was served.
    if (move != Move::leaveThenGoodbye)
        connection.lastServed = id;
    // True for answerThenGoodbye, leaveThenGoodbye and takeThenGoodbye.
    connection.goodbye = move != Move::answer && move != Move::beginThenDrop;
    switch (move) {
    case Move::leaveThenGoodbye:
    case Move::takeThenGoodbye:
        return 0;
    case Move::beginThenDrop:
        connection.drop = true;
        // Headers without END_STREAM leave the answer open; drop ends converse after the flush
        // that sends them.
        return nghttp2_submit_headers(session, NGHTTP2_FLAG_NONE, id, nullptr, headers, 2, nullptr);
    case Move::answer:
    case Move::answerThenGoodbye: {
        // The provider points at the Stream in the map, so the answer is set there first.
        stream.answer = "answer to " + stream.body;
        nghttp2_data_provider provider{};
        provider.source.ptr = &stream;
        provider.read_callback = readAnswer;
        return nghttp2_submit_response(session, id, headers, 2, &provider);
    }
    }
    return 0;
}

// Sends all the session has to send; false when the connection is gone.
bool flush(nghttp2_session* session, SSL* tls) {
    while (true) {
        const uint8_t* data = nullptr;
        const ssize_t count = nghttp2_session_mem_send(session, &data);
        // Zero means nothing more to send; a negative count is a session error.
        if (count <= 0)
            return count == 0;
        if (SSL_write(tls, data, static_cast<int>(count)) != count)
            return false;
    }
}

int selectH2(SSL*, const unsigned char** chosen, unsigned char* length, const unsigned char* offered,
             unsigned int offeredLength, void*) {
    // Chooses h2 from the client's offered protocols; a client without it gets a fatal alert.
    return nghttp2_select_next_protocol(const_cast<unsigned char**>(chosen), length, offered,
                                        offeredLength) == 1
               ? SSL_TLSEXT_ERR_OK
               : SSL_TLSEXT_ERR_ALERT_FATAL;
}

} // namespace

Http2Server::Http2Server(std::function<Move(int, int)> move)
    : m_move(std::move(move)), m_certificate(m_folder.path()) {
    // OpenSSL writes to the socket with write(): a client gone first must not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    ::setenv("SSL_CERT_FILE", m_certificate.bundle.c_str(), 1);
    m_tls = SSL_CTX_new(TLS_server_method());
    if (!m_tls ||
        SSL_CTX_use_certificate_file(m_tls, m_certificate.certificate.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(m_tls, m_certificate.key.c_str(), SSL_FILETYPE_PEM) != 1)
        throw std::runtime_error("the HTTP/2 test server could not load its certificate");
    SSL_CTX_set_alpn_select_cb(m_tls, selectH2, nullptr);
    m_connections.start([this](int socket, int number) { serve(socket, number); });
}

Http2Server::~Http2Server() {
    m_connections.stop();
    SSL_CTX_free(m_tls);
}

std::string Http2Server::url() const {
    return "https://127.0.0.1:" + std::to_string(m_connections.port()) + "/v1/chat/completions";
}

std::vector<std::string> Http2Server::requests() const {
    std::lock_guard guard(m_lock);
    return m_requests;
}

Http2Server::Move Http2Server::take(int connection, int request, const std::string& body) {
    // Called from connection threads without the lock held.
    const Move move = m_move(connection, request);
    if (move != Move::leaveThenGoodbye) {
        std::lock_guard guard(m_lock);
        m_requests.push_back(body);
    }
    return move;
}

void Http2Server::serve(int socket, int number) {
    SSL* tls = SSL_new(m_tls);
    if (tls && SSL_set_fd(tls, socket) == 1 && SSL_accept(tls) == 1)
        converse(tls, socket, number);
    // Reached also when the handshake fails; OpenSSL's SSL_free accepts null.
    SSL_free(tls);
    m_connections.close(socket);
}

void Http2Server::converse(SSL* tls, int socket, int number) {
    Connection connection(*this, number);
    nghttp2_session_callbacks* callbacks = nullptr;
    nghttp2_session_callbacks_new(&callbacks);
    nghttp2_session_callbacks_set_on_begin_headers_callback(callbacks, beginHeaders);
    nghttp2_session_callbacks_set_on_data_chunk_recv_callback(callbacks, takeData);
    nghttp2_session_callbacks_set_on_frame_recv_callback(callbacks, frameReceived);
    nghttp2_session_callbacks_set_on_stream_close_callback(callbacks, closeStream);
    nghttp2_session* session = nullptr;
    nghttp2_session_server_new(&session, callbacks, &connection);
    nghttp2_session_callbacks_del(callbacks);
    // Allows up to 100 streams at once on a connection.
    const nghttp2_settings_entry streams{NGHTTP2_SETTINGS_MAX_CONCURRENT_STREAMS, 100};
    nghttp2_submit_settings(session, NGHTTP2_FLAG_NONE, &streams, 1);
    uint8_t buffer[16384];
    // Flushing before the goodbye check sends an answer submitted during the last receive in a
    // write of its own ahead of the GOAWAY.
    while (flush(session, tls) && !connection.drop) {
        if (connection.goodbye) {
            nghttp2_submit_goaway(session, NGHTTP2_FLAG_NONE, connection.lastServed, NGHTTP2_NO_ERROR,
                                  nullptr, 0);
            flush(session, tls);
            ::shutdown(socket, SHUT_WR);
            // What the client still sends is read and left unserved until it closes its side.
            while (SSL_read(tls, buffer, sizeof buffer) > 0) {
            }
            break;
        }
        const int count = SSL_read(tls, buffer, sizeof buffer);
        // Ends on end of stream or a read error, or when nghttp2 rejects what was read.
        if (count <= 0 || nghttp2_session_mem_recv(session, buffer, static_cast<std::size_t>(count)) < 0)
            break;
    }
    nghttp2_session_del(session);
}

} // namespace orvel::testing
