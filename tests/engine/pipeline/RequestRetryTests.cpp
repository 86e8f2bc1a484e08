/*
 * Drives TranslationJob's model requests against a LoopbackServer that plays back scripted HTTP
 * replies. The tests check which failures are retried, how long the job pauses between tries, and
 * how a stop ends a call. The ModelRequests fixture swaps the job's retryPause hook for one that
 * only records each requested duration, so the tests run without sleeping and can compare the
 * exact pause sequence; only the first stop test restores the job's own pause. The last test
 * checks RequestRetry's helpers, which turn a Retry-After value into a bounded wait and seconds
 * into nanoseconds.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "core/Cancellation.h"
#include "engine/model/ChatError.h"
#include "engine/model/HttpTransfer.h"
#include "engine/model/JudgeRequest.h"
#include "engine/model/TermsRequest.h"
#include "engine/pipeline/TermChoice.h"
#include "engine/pipeline/TranslationJob.h"
#include "tests/support/LoopbackServer.h"

using namespace orvel;
using namespace std::chrono_literals;
using orvel::testing::completionBody;
using orvel::testing::LoopbackServer;
using orvel::testing::Reply;

namespace {

ModelSettings settingsFor(const std::string& endpoint) {
    ModelSettings settings;
    settings.endpoint = endpoint;
    settings.model = "test-model";
    settings.jsonMode = true;
    settings.timeout = 30;
    return settings;
}

// A 429 reply that carries a Retry-After header only when a value is given; the tests pass both
// numbers and non-numeric text through it.
Reply rateLimit(std::optional<std::string> retryAfter = std::nullopt) {
    if (!retryAfter)
        return {429, R"({"error": "slow down"})"};
    return {429, R"({"error": "slow down"})", {{"Retry-After", *retryAfter}}};
}

class ModelRequests : public ::testing::Test {
  protected:
    ModelRequests()
        : job(AppProfile("Notes", "en"), "de", settingsFor(server.url("/v1")), AppNotes{}, ContextMap{},
              TranslationStyle{}, {}, false, false) {
        // Records each pause and returns at once instead of waiting. m_lock guards the list, and
        // pauses() copies it under the same lock.
        job.retryPause = [this](std::chrono::nanoseconds duration, const std::stop_token&) {
            std::lock_guard guard(m_lock);
            m_pauses.push_back(duration);
        };
    }

    std::vector<std::chrono::nanoseconds> pauses() {
        std::lock_guard guard(m_lock);
        return m_pauses;
    }

    // Runs one translation request that must throw ChatError and returns that error. If the call
    // returns normally, the test is marked failed and an empty-response error is returned so the
    // caller's checks still have a value to look at.
    ChatError failure(const std::stop_token& stop = {}) {
        try {
            job.requestTranslations("system", "user", stop);
        } catch (const ChatError& error) {
            return error;
        }
        ADD_FAILURE() << "the request did not fail with a ChatError";
        return ChatError::emptyResponse();
    }

    // low and high are seconds, converted the way the job converts them. The rate-limit tests pass
    // high = low + 2, allowing up to two seconds above the base wait.
    void expectWaitBetween(std::chrono::nanoseconds wait, double low, double high) {
        EXPECT_GE(wait, RequestRetry::nanoseconds(low));
        EXPECT_LE(wait, RequestRetry::nanoseconds(high));
    }

    LoopbackServer server;
    TranslationJob job;

  private:
    std::mutex m_lock;
    std::vector<std::chrono::nanoseconds> m_pauses;
};

} // namespace

TEST_F(ModelRequests, EachTrySendsTheSystemThenTheUserMessageAskingForJson) {
    // The 500 makes the job try again. Both recorded requests must carry the same two messages, so
    // a retry resends the original body.
    server.reply({{500, "busy"}, {200, completionBody("{\"translations\": []}")}});
    EXPECT_EQ(job.requestTranslations("You translate.", "Translate these 1 strings:", {}),
              "{\"translations\": []}");
    ASSERT_EQ(server.requests().size(), 2u);
    for (const auto& request : server.requests()) {
        const json::Json body = request.json();
        EXPECT_EQ(body["messages"], json::Json::parse(R"([{"role": "system", "content": "You translate."},
                                                          {"role": "user", "content": "Translate these 1 strings:"}])"));
        EXPECT_EQ(body["response_format"]["type"], "json_object");
    }
}

TEST_F(ModelRequests, RequestsTheEndpointRefusesForWhatTheyAreEndAtOnce) {
    // A fresh server per status keeps each request count to that status alone. Each refusal must
    // come back after one request with the server's status and body, and no pause is taken across
    // all four.
    for (const int status : {400, 401, 403, 404}) {
        LoopbackServer refusing;
        job.settings.endpoint = refusing.url("/v1");
        refusing.reply({{status, "refused " + std::to_string(status)}});
        const ChatError error = failure();
        EXPECT_EQ(error.kind(), ChatError::Kind::http);
        EXPECT_EQ(error.statusCode(), status);
        EXPECT_EQ(error.text(), "refused " + std::to_string(status));
        EXPECT_EQ(refusing.requests().size(), 1u) << status;
    }
    EXPECT_TRUE(pauses().empty());
}

TEST_F(ModelRequests, OtherFailuresAreTriedThreeTimesWithGrowingPauses) {
    for (const int status : {402, 405, 408, 500, 503}) {
        LoopbackServer failing;
        job.settings.endpoint = failing.url("/v1");
        // Closing, as servers send a 408: one that came over a kept connection would be taken for the
        // server giving up on that connection as idle, and sent once more at once.
        const std::map<std::string, std::string> closing{{"Connection", "close"}};
        failing.reply({{status, "first", closing},
                       {status, "second", closing},
                       {status, "third", closing},
                       {200, completionBody("late")}});
        const ChatError error = failure();
        EXPECT_EQ(error.statusCode(), status);
        EXPECT_EQ(error.text(), "third") << "the error of the last try is the one thrown";
        EXPECT_EQ(failing.requests().size(), 3u) << status;
    }
    const auto waits = pauses();
    // Five statuses, each failing three times, give two pauses apiece: 1s before the second try
    // and 3s before the third. That makes 10 pauses alternating 1s, 3s; the 200 queued fourth is
    // never requested.
    ASSERT_EQ(waits.size(), 10u);
    for (std::size_t i = 0; i < waits.size(); i += 2) {
        EXPECT_EQ(waits[i], 1s);
        EXPECT_EQ(waits[i + 1], 3s);
    }
}

TEST_F(ModelRequests, EmptyAnswersAndUnreachableEndpointsAreOrdinaryFailures) {
    // An empty completion and a 200 whose body is HTML both count as failed tries, so the third
    // reply is the one returned, after pauses of 1s and 3s.
    server.reply({{200, completionBody("")}, {200, "<html>gateway</html>"}, {200, completionBody("Hallo")}});
    EXPECT_EQ(job.requestTranslations("s", "u", {}), "Hallo");
    EXPECT_EQ(server.requests().size(), 3u);

    std::string closed;
    {
        LoopbackServer gone;
        closed = gone.url("/v1");
    }
    job.settings.endpoint = closed;
    EXPECT_THROW(job.requestTranslations("s", "u", {}), TransportError);
    EXPECT_EQ(pauses(), (std::vector<std::chrono::nanoseconds>{1s, 3s, 1s, 3s}));
}

TEST_F(ModelRequests, RateLimitsAreWaitedOutForTheTimeAskedHeldWithinBounds) {
    const struct {
        std::optional<std::string> retryAfter;
        double low;
    } cases[] = {{"30", 30}, {"0.5", 2}, {"200", 120}, {"300", 120}, {std::nullopt, 20}, {"soon", 20}};
    for (const auto& limit : cases) {
        LoopbackServer limited;
        job.settings.endpoint = limited.url("/v1");
        limited.reply({rateLimit(limit.retryAfter), {200, completionBody("ok")}});
        const std::size_t before = pauses().size();
        EXPECT_EQ(job.requestTranslations("s", "u", {}), "ok");
        ASSERT_EQ(pauses().size(), before + 1);
        expectWaitBetween(pauses().back(), limit.low, limit.low + 2);
    }
}

TEST_F(ModelRequests, ARateLimitAskingForMoreThanFiveMinutesEndsTheCall) {
    // 301 seconds is past the five-minute limit, so the call ends after the first request with a
    // rateLimited error that carries the asked-for 301, and no pause is taken.
    server.reply({rateLimit("301"), {200, completionBody("ok")}});
    const ChatError error = failure();
    EXPECT_EQ(error.kind(), ChatError::Kind::rateLimited);
    EXPECT_EQ(error.retryAfter(), 301);
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(pauses().empty());
}

TEST_F(ModelRequests, NineRateLimitsInARowMakeEightWaitsThenFail) {
    // The one 429 reply answers every request, as the nine requests counted below show. After
    // eight waits, the ninth rate limit is thrown.
    server.reply({rateLimit("3")});
    const ChatError error = failure();
    EXPECT_EQ(error.kind(), ChatError::Kind::rateLimited);
    EXPECT_EQ(server.requests().size(), 9u);
    EXPECT_EQ(pauses().size(), 8u);
}

TEST_F(ModelRequests, RateLimitsDoNotUseUpTries) {
    // Trace: 429 (wait 5-7s), 500 "one" (first try used, pause 1s), 429 (wait 5-7s), 500 "two"
    // (pause 3s), then 500 "three" ends the third try. The 200 is never requested, and "three" is
    // the thrown text.
    server.reply({rateLimit("5"),
                  {500, "one"},
                  rateLimit("5"),
                  {500, "two"},
                  {500, "three"},
                  {200, completionBody("too late")}});
    const ChatError error = failure();
    EXPECT_EQ(error.text(), "three");
    EXPECT_EQ(server.requests().size(), 5u);
    const auto waits = pauses();
    ASSERT_EQ(waits.size(), 4u);
    expectWaitBetween(waits[0], 5, 7);
    EXPECT_EQ(waits[1], 1s);
    expectWaitBetween(waits[2], 5, 7);
    EXPECT_EQ(waits[3], 3s) << "a rate limit leaves the pause as it was";
}

TEST_F(ModelRequests, AStopDuringAPauseEndsTheCallWithoutAnotherTry) {
    // Clearing the hook makes the job use its own one-second pause, which the stop must interrupt.
    job.retryPause = {};
    server.reply({{500, "busy"}, {200, completionBody("ok")}});
    std::stop_source stop;
    // Timed from the stop, which comes as the pause begins: the first request's own time, long on a
    // loaded machine, does not count.
    std::atomic<std::chrono::steady_clock::time_point> stopped{};
    // Waits until the first request has reached the server, then stops; the 500 reply leads the
    // job into its pause.
    std::jthread stopper([&] {
        server.waitForRequests(1);
        stopped = std::chrono::steady_clock::now();
        stop.request_stop();
    });
    EXPECT_THROW(job.requestTranslations("s", "u", stop.get_token()), CancellationError);
    EXPECT_LT(std::chrono::steady_clock::now() - stopped.load(), 600ms)
        << "the one-second pause was cut short";
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(ModelRequests, AStopSeenOnlyAfterAPauseStartsNoOtherTry) {
    server.reply({{500, "busy"}, {200, completionBody("ok")}});
    std::stop_source stop;
    // The hook requests the stop and returns normally, so the job must check the token again after
    // the pause before sending a second request.
    job.retryPause = [&](std::chrono::nanoseconds, const std::stop_token&) { stop.request_stop(); };
    EXPECT_THROW(job.requestTranslations("s", "u", stop.get_token()), CancellationError);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(ModelRequests, EachKindSendsItsOwnUserMessageWithItsOwnSettings) {
    // The review goes to the job's own server and model. The judge call uses the settings passed
    // in and retries its 500 on its own server. The terms request goes back to the job's server
    // with the job's model.
    server.reply({{200, completionBody("answer")}});
    EXPECT_EQ(job.requestReview("review system", "review user", {}), "answer");

    LoopbackServer judge;
    judge.reply({{500, "busy"}, {200, completionBody("verdicts")}});
    ModelSettings judgeSettings = settingsFor(judge.url("/judge"));
    judgeSettings.model = "judge-model";
    const Prompt::JudgeItem change{"1", "Save", "Sichern", "Speichern"};
    EXPECT_EQ(job.requestVerdicts({change}, "judge system", judgeSettings, {}), "verdicts");
    ASSERT_EQ(judge.requests().size(), 2u);
    const json::Json judged = judge.requests().back().json();
    EXPECT_EQ(judged["model"], "judge-model");
    EXPECT_EQ(judged["messages"][1]["content"], Prompt::judgeUser({change}));

    // The job's server was given only one reply, which also answers this second request.
    EXPECT_EQ(Terms::request(job, {{"Library", {"Open Library"}}}, "terms system", {}), "answer");
    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].json()["messages"][1]["content"], "review user");
    EXPECT_EQ(sent[1].json()["messages"][0]["content"], "terms system");
    EXPECT_EQ(sent[1].json()["messages"][1]["content"], Prompt::termsUser({{"Library", {"Open Library"}}}));
    EXPECT_EQ(sent[1].json()["model"], "test-model");
}

TEST(RateLimitWait, NamesAFiniteWaitForEveryRetryAfter) {
    // No value or NaN gives 20 seconds, a negative value is raised to 2, values in range pass
    // through and 250 is held to 120. The nanoseconds conversion truncates: 1.9999999999 s gives
    // 1999999999 ns, not 2 s.
    EXPECT_EQ(RequestRetry::rateLimitBaseSeconds(std::nullopt), 20);
    EXPECT_EQ(RequestRetry::rateLimitBaseSeconds(std::numeric_limits<double>::quiet_NaN()), 20);
    EXPECT_EQ(RequestRetry::rateLimitBaseSeconds(-5), 2);
    EXPECT_EQ(RequestRetry::rateLimitBaseSeconds(45.5), 45.5);
    EXPECT_EQ(RequestRetry::rateLimitBaseSeconds(250), 120);
    EXPECT_EQ(RequestRetry::nanoseconds(1.9999999999), 1999999999ns);
}
