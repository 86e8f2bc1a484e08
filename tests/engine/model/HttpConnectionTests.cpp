// An HTTP/1.1 connection carries one answer: transfers one after the other to one server each go over a
// new connection, and whatever ended the last one, the next still gets through. A kept HTTP/2 connection
// that the server ends with a goodbye costs no request.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <thread>

#include "core/Cancellation.h"
#include "engine/model/HttpTransfer.h"
#include "tests/support/FaultyHttpServer.h"
#include "tests/support/Http2Server.h"
#include "tests/support/LoopbackServer.h"

using namespace orvel;
using orvel::testing::LoopbackServer;
using orvel::testing::Reply;

namespace {

HttpResponse post(const LoopbackServer& server, std::stop_token stop = {}) {
    return HttpTransfer::post(server.url("/v1/chat/completions"), {"Content-Type: application/json"}, "{}",
                              10, 1 << 20, std::move(stop));
}

// What happens between the first transfer and the second.
enum class Between { nothing, serverClosed, stopped, pause };

struct ConnectionCase {
    const char* name;
    Between between;
};

} // namespace

TEST(HttpConnection, TheNextTransferGoesOverANewConnection) {
    const ConnectionCase cases[] = {
        {"the next follows at once", Between::nothing},
        {"the server said it closes", Between::serverClosed},
        {"the first was stopped half way", Between::stopped},
        {"the next follows after a pause", Between::pause},
    };
    for (const ConnectionCase& row : cases) {
        SCOPED_TRACE(row.name);
        LoopbackServer server;
        switch (row.between) {
        case Between::serverClosed:
            server.reply({Reply{200, "{}", {{"Connection", "close"}}}, Reply{200, "{}"}});
            EXPECT_EQ(post(server).statusCode, 200);
            break;
        case Between::stopped: {
            server.holdReplies();
            std::stop_source stop;
            auto first = std::async(std::launch::async, [&] { return post(server, stop.get_token()); });
            server.waitForRequests(1);
            stop.request_stop();
            EXPECT_THROW(first.get(), CancellationError);
            server.release();
            break;
        }
        case Between::pause:
            EXPECT_EQ(post(server).statusCode, 200);
            // Past how long many servers keep an idle connection.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            break;
        case Between::nothing:
            EXPECT_EQ(post(server).statusCode, 200);
            break;
        }
        EXPECT_EQ(post(server).statusCode, 200);
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_NE(requests[0].remotePort, requests[1].remotePort);
    }
}

TEST(HttpConnection, AServerGoneSinceTheLastTransferIsATransportError) {
    std::string url;
    {
        LoopbackServer gone;
        url = gone.url("/v1/chat/completions");
        EXPECT_EQ(post(gone).statusCode, 200);
    }
    EXPECT_THROW(HttpTransfer::post(url, {}, "{}", 10, 1 << 20, {}), TransportError);
}

// An answer is taken only for the request it answers: bytes that follow an answer never reach the next
// request, and no request the server has read is sent again.
TEST(HttpConnection, AnAnswerIsTakenOnlyForTheRequestItAnswers) {
    using Fault = orvel::testing::FaultyHttpServer::Fault;
    struct Case {
        const char* name;
        Fault fault;
        // The fault hits the first request (0) or the second (1), both on the first connection.
        int faultyRequest;
        // The first request's outcome: its own answer, or a transport error.
        bool firstAnswered;
        // How often the server read the second request.
        std::size_t secondRead;
        // The second request goes out before the unasked bytes.
        bool beforeUnasked = false;
    };
    const Case cases[] = {
        {"a second answer at once", Fault::secondAnswerAtOnce, 0, true, 1},
        {"a second answer 0.2 s late", Fault::secondAnswerLate, 0, true, 1},
        {"a second answer while the next is out", Fault::secondAnswerLate, 0, true, 1, true},
        {"a 408 on the idle connection", Fault::timeoutWhenIdle, 0, true, 1},
        {"a 408 as the next request comes", Fault::timeoutInsteadOfAnswer, 1, true, 1},
        {"a close after reading, after an answer", Fault::closeAfterReading, 1, true, 1},
        {"a reset after reading, after an answer", Fault::resetAfterReading, 1, true, 1},
        {"a close after reading, on a new connection", Fault::closeAfterReading, 0, false, 1},
        {"a reset after reading, on a new connection", Fault::resetAfterReading, 0, false, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        orvel::testing::FaultyHttpServer server([&](int connection, int request) {
            return connection == 0 && request == row.faultyRequest ? row.fault : Fault::none;
        });
        const auto send = [&](const std::string& body) {
            return HttpTransfer::post(server.url(), {}, body, 10, 1 << 20, {});
        };
        if (row.firstAnswered) {
            EXPECT_EQ(send("first").body, "answer to first");
        } else {
            EXPECT_THROW(send("first"), TransportError);
        }
        // The next request goes out once the unasked bytes are there.
        if (row.faultyRequest == 0 && row.firstAnswered && !row.beforeUnasked) {
            ASSERT_TRUE(server.waitForUnaskedWrite());
        }
        const HttpResponse second = send("second");
        EXPECT_EQ(second.statusCode, 200);
        EXPECT_EQ(second.body, "answer to second");
        std::size_t firstRead = 0;
        std::size_t secondRead = 0;
        for (const std::string& body : server.requests())
            ++(body == "first" ? firstRead : secondRead);
        EXPECT_EQ(firstRead, 1u);
        EXPECT_EQ(secondRead, row.secondRead);
    }
}

// A request that a connection's goodbye left unsent goes out once more, on a new connection; a request the
// server took is never sent twice.
TEST(HttpConnection, ARequestAGoodbyeLeftUnsentGoesOutOnANewConnection) {
    using Move = orvel::testing::Http2Server::Move;
    struct Case {
        const char* name;
        std::function<Move(int connection, int request)> move;
        int lanes;
        int requestsPerLane;
        // The request (of the one lane) whose answer breaks off: a transport error.
        int broken = -1;
    };
    const auto onSecond = [](Move move) {
        return [move](int connection, int request) {
            return connection == 0 && request == 1 ? move : Move::answer;
        };
    };
    const Case cases[] = {
        {"a goodbye that names the stream before the request, one at a time",
         [](int, int request) { return request == 1 ? Move::leaveThenGoodbye : Move::answer; }, 1, 10},
        {"a goodbye right after every third answer, 8 lanes",
         [](int, int request) { return request == 2 ? Move::answerThenGoodbye : Move::answer; }, 8, 60},
        {"no answer, then a goodbye that names the request as taken", onSecond(Move::takeThenGoodbye), 1, 3,
         1},
        {"an answer begun, then the connection dropped", onSecond(Move::beginThenDrop), 1, 3, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        orvel::testing::Http2Server server(row.move);
        const auto send = [&](const std::string& body) {
            return HttpTransfer::post(server.url(), {}, body, 10, 1 << 20, {});
        };
        std::vector<std::thread> lanes;
        for (int lane = 0; lane < row.lanes; ++lane)
            lanes.emplace_back([&, lane] {
                for (int request = 0; request < row.requestsPerLane; ++request) {
                    const std::string body = std::to_string(lane) + "." + std::to_string(request);
                    if (request == row.broken) {
                        EXPECT_THROW(send(body), TransportError);
                        continue;
                    }
                    try {
                        EXPECT_EQ(send(body).body, "answer to " + body);
                    } catch (const TransportError& error) {
                        ADD_FAILURE() << body << ": " << error.what();
                    }
                }
            });
        for (std::thread& lane : lanes)
            lane.join();
        std::map<std::string, int> served;
        for (const std::string& body : server.requests())
            ++served[body];
        EXPECT_EQ(served.size(), static_cast<std::size_t>(row.lanes * row.requestsPerLane));
        for (const auto& [body, count] : served)
            EXPECT_EQ(count, 1) << body;
    }
}
