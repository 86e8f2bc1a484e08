// Requests per second through the chat client against a loopback server that answers at once, so that
// the client's own cost (request building, transfer set-up, answer reading) is what is measured; and the
// processor time of one request over HTTPS to a server that speaks only HTTP/1.1, where every request
// makes a new connection with a TLS handshake.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include <unistd.h>

#include <httplib.h>

#include "core/Json.h"
#include "engine/model/ChatClient.h"
#include "tests/support/LoopbackCertificate.h"

namespace {

namespace fs = std::filesystem;
using orvel::testing::LoopbackCertificate;

class InstantServer {
  public:
    explicit InstantServer(const LoopbackCertificate* tls = nullptr)
        : m_server(tls ? std::make_unique<httplib::SSLServer>(tls->certificate.c_str(), tls->key.c_str())
                       : std::make_unique<httplib::Server>()),
          m_scheme(tls ? "https" : "http") {
        const orvel::json::Json answer = {
            {"choices",
             orvel::json::Json::array({{{"message", {{"role", "assistant"}, {"content", "Sichern"}}}}})}};
        m_body = orvel::json::dump(answer);
        m_server->new_task_queue = [] { return new httplib::ThreadPool(32); };
        // Otherwise an answer over a kept connection waits behind its headers for the client's delayed
        // acknowledgement, and the figure measures that wait instead of the client.
        m_server->set_tcp_nodelay(true);
        m_server->Post(".*", [this](const httplib::Request&, httplib::Response& response) {
            // With the charset named the server sends the answer uncompressed, so its own work stays small.
            response.set_content(m_body, "application/json; charset=utf-8");
        });
        m_port = m_server->bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        while (!m_server->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~InstantServer() {
        m_server->stop();
        m_thread.join();
    }
    std::string endpoint() const { return m_scheme + "://127.0.0.1:" + std::to_string(m_port) + "/v1"; }

  private:
    std::unique_ptr<httplib::Server> m_server;
    std::string m_scheme;
    std::string m_body;
    int m_port = 0;
    std::thread m_thread;
};

InstantServer& server() {
    static InstantServer instance;
    return instance;
}

InstantServer& tlsServer() {
    static const LoopbackCertificate certificate([] {
        const fs::path folder = fs::temp_directory_path() / ("orvel-bench-tls-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        return folder;
    }());
    static InstantServer instance = [] {
        // The bundle OpenSSL's programs read, which the client takes in place of the system's.
        ::setenv("SSL_CERT_FILE", certificate.bundle.c_str(), 1);
        return InstantServer(&certificate);
    }();
    return instance;
}

orvel::ChatClient clientOf(const InstantServer& to) {
    orvel::ChatClient client;
    client.settings.endpoint = to.endpoint();
    client.settings.model = "bench";
    client.settings.temperature = 0.2;
    client.settings.jsonMode = true;
    client.settings.timeout = 30;
    return client;
}

const std::vector<orvel::ChatMessage>& messages() {
    static const std::vector<orvel::ChatMessage> asked{
        orvel::ChatMessage::system("Translate into German."),
        orvel::ChatMessage::user(R"({"items":[{"id":"1","en":"Save"}]})")};
    return asked;
}

void chatCompletionRoundTrip(benchmark::State& state) {
    orvel::ChatClient client = clientOf(server());
    for (auto _ : state)
        benchmark::DoNotOptimize(client.complete(messages(), true));
    // The library sums each thread's counter and, with real time, divides by the wall time of the run (it
    // averages the threads' real times): each thread's own count gives the requests per second of all
    // threads together. Scaling by the thread count here would count every request once per thread.
    state.counters["requests_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Sixteen threads finish a one-iteration estimate in one round trip each, so without a minimum time the
// figure rests on a single request per thread and varies from run to run.
BENCHMARK(chatCompletionRoundTrip)->Threads(1)->Threads(16)->UseRealTime()->MinTime(1.0);

// The processor time of the requesting thread (the figure "CPU") per request over HTTPS/1.1: a new
// connection each, whose handshake should cost no parse of the certificate store and resume a session.
void httpsOneOnePerRequest(benchmark::State& state) {
    orvel::ChatClient client = clientOf(tlsServer());
    for (auto _ : state)
        benchmark::DoNotOptimize(client.complete(messages(), true));
}
BENCHMARK(httpsOneOnePerRequest)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
