/*
 * Carries out the AT-SPI reads the backend makes besides every element's usual facts. All reads
 * but childrenOneByOne are built as D-Bus questions and sent through AtspiExchange::ask, which
 * returns one reply per question in the same order; askOne wraps a single question. Each reply is
 * opened with AtspiMessages::firstArgument and read with text or basic, so a missing reply or an
 * argument of the wrong type becomes std::nullopt. callTimeout keeps the value given to
 * setTimeout, and childrenOneByOne compares it with how long a failed libatspi call took to decide
 * whether the call timed out.
 */
#include "Orvel/platform/AtspiCalls.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "Orvel/platform/AtspiMessages.h"
#include "Orvel/platform/AtspiOneByOne.h"

namespace orvel::AtspiCalls {
namespace {

using AtspiMessages::basic;

// Atomic, so timeoutMs() reads it without a lock. Until setTimeout runs it is -1, and since no
// elapsed time is below -1 ms, every failed call in childrenOneByOne then counts as timed out.
std::atomic<int> callTimeout{-1};

// The answer to one question, or nothing once the read was given up.
DBusMessagePtr askOne(AtspiExchange& exchange, AtspiExchange::Question question) {
    // The reply may be null once the read was given up; the callers pass it on to firstArgument,
    // which turns that into no value.
    std::vector<AtspiExchange::Question> questions;
    questions.push_back(std::move(question));
    return std::move(exchange.ask(std::move(questions)).front());
}

std::optional<std::string> stringProperty(AtspiExchange& exchange, AtspiAccessible* accessible,
                                          const char* interface, const char* name) {
    const DBusMessagePtr reply = askOne(exchange, AtspiMessages::property(accessible, interface, name));
    DBusMessageIter iter;
    if (!AtspiMessages::firstArgument(reply.get(), true, iter))
        return std::nullopt;
    return AtspiMessages::text(iter);
}

// A question to the bus itself about the connection that owns `name`; no message when it cannot be made.
AtspiExchange::Question aboutName(DBusConnection* bus, const char* member, const char* name) {
    // libdbus returns no message when it cannot make the call; a name that cannot be appended also
    // drops the message, so callers see one case only and give up.
    AtspiExchange::Question question{
        bus, DBusMessagePtr(dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                         DBUS_INTERFACE_DBUS, member))};
    if (question.message &&
        !dbus_message_append_args(question.message.get(), DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID))
        question.message.reset();
    return question;
}

// Whether the process that owns the element has left the bus; asked of the bus itself.
bool processGone(AtspiExchange& exchange, AtspiAccessible* accessible) {
    // With no application, bus or bus name there is nothing to ask, so the process counts as still
    // there and the failure is judged unanswered instead.
    AtspiApplication* app = accessible->parent.app;
    if (!app || !app->bus || !app->bus_name)
        return false;
    AtspiExchange::Question question = aboutName(app->bus, "NameHasOwner", app->bus_name);
    if (!question.message)
        return false;
    const DBusMessagePtr reply = askOne(exchange, std::move(question));
    DBusMessageIter iter;
    if (!AtspiMessages::firstArgument(reply.get(), false, iter))
        return false;
    // Only a clear false from NameHasOwner counts as gone: an unreadable reply makes basic give
    // nothing, which never equals false.
    return basic<dbus_bool_t>(iter, DBUS_TYPE_BOOLEAN) == dbus_bool_t(false);
}

} // namespace

std::optional<std::string> busId(AtspiExchange& exchange, DBusConnection* bus) {
    if (!bus || !dbus_connection_get_is_connected(bus))
        return std::nullopt;
    const DBusMessagePtr reply =
        askOne(exchange, {bus, DBusMessagePtr(dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                                           DBUS_INTERFACE_DBUS, "GetId"))});
    DBusMessageIter iter;
    if (!AtspiMessages::firstArgument(reply.get(), false, iter))
        return std::nullopt;
    return AtspiMessages::text(iter);
}

std::optional<std::uint32_t> busProcess(AtspiExchange& exchange, DBusConnection* bus) {
    if (!bus || !dbus_connection_get_is_connected(bus))
        return std::nullopt;
    // The bus answers for its own name with its own process.
    AtspiExchange::Question question = aboutName(bus, "GetConnectionUnixProcessID", DBUS_SERVICE_DBUS);
    if (!question.message)
        return std::nullopt;
    const DBusMessagePtr reply = askOne(exchange, std::move(question));
    DBusMessageIter iter;
    if (!AtspiMessages::firstArgument(reply.get(), false, iter))
        return std::nullopt;
    return basic<dbus_uint32_t>(iter, DBUS_TYPE_UINT32);
}

void setTimeout(int milliseconds) {
    // Stored before libatspi is told, so timeoutMs() matches the time-out the next call runs with.
    callTimeout = milliseconds;
    atspi_set_timeout(milliseconds, -1);
}

int timeoutMs() {
    return callTimeout;
}

std::optional<std::string> name(AtspiExchange& exchange, AtspiAccessible* accessible) {
    return stringProperty(exchange, accessible, AtspiMessages::accessibleInterface, "Name");
}

std::optional<std::string> toolkitName(AtspiExchange& exchange, AtspiAccessible* application) {
    return stringProperty(exchange, application, "org.a11y.atspi.Application", "ToolkitName");
}

std::optional<std::string> toolkitVersion(AtspiExchange& exchange, AtspiAccessible* application) {
    return stringProperty(exchange, application, "org.a11y.atspi.Application", "Version");
}

std::optional<std::string> objectAttribute(AtspiExchange& exchange, AtspiAccessible* accessible,
                                           const char* key) {
    const DBusMessagePtr reply = askOne(
        exchange, AtspiMessages::method(accessible, AtspiMessages::accessibleInterface, "GetAttributes"));
    DBusMessageIter iter;
    // GetAttributes answers with a dictionary of strings to strings; anything but an array is
    // taken as no attributes.
    if (!AtspiMessages::firstArgument(reply.get(), false, iter) ||
        dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_ARRAY)
        return std::nullopt;
    DBusMessageIter entries;
    dbus_message_iter_recurse(&iter, &entries);
    for (; dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY;
         dbus_message_iter_next(&entries)) {
        DBusMessageIter pair;
        dbus_message_iter_recurse(&entries, &pair);
        const auto name = AtspiMessages::text(pair);
        // Entries with another key, or without a value after the key, are passed over; the first
        // entry whose key matches gives the answer.
        if (!name || *name != key || !dbus_message_iter_next(&pair))
            continue;
        return AtspiMessages::text(pair);
    }
    return std::nullopt;
}

std::vector<std::optional<std::string>> texts(AtspiExchange& exchange,
                                              const std::vector<AtspiAccessible*>& accessibles, int limit) {
    constexpr const char* textInterface = "org.a11y.atspi.Text";
    std::vector<AtspiExchange::Question> counts;
    for (AtspiAccessible* accessible : accessibles)
        counts.push_back(AtspiMessages::property(accessible, textInterface, "CharacterCount"));
    // Two rounds in all: every element's character count first, then every text read together.
    const std::vector<DBusMessagePtr> countReplies = exchange.ask(std::move(counts));
    // A toolkit may read past the end of its text when asked for more than it has, so every element is
    // asked for exactly what it holds, up to the limit.
    std::vector<AtspiExchange::Question> reads(accessibles.size());
    std::vector<std::optional<std::string>> out(accessibles.size());
    for (std::size_t i = 0; i < accessibles.size(); ++i) {
        DBusMessageIter iter;
        if (!AtspiMessages::firstArgument(countReplies[i].get(), true, iter))
            continue;
        const auto count = basic<dbus_int32_t>(iter, DBUS_TYPE_INT32);
        // A count that cannot be read, or is negative, leaves that element's text absent; zero
        // gives an empty text without a second call.
        if (!count || *count < 0)
            continue;
        if (*count == 0) {
            out[i] = std::string();
            continue;
        }
        reads[i] = AtspiMessages::method(accessibles[i], textInterface, "GetText");
        const dbus_int32_t start = 0;
        // Example: 1200 characters with a limit of 500 asks GetText(0, 500); 30 characters asks
        // GetText(0, 30).
        const dbus_int32_t end = std::min(*count, limit);
        if (reads[i].message)
            dbus_message_append_args(reads[i].message.get(), DBUS_TYPE_INT32, &start, DBUS_TYPE_INT32, &end,
                                     DBUS_TYPE_INVALID);
    }
    const std::vector<DBusMessagePtr> textReplies = exchange.ask(std::move(reads));
    for (std::size_t i = 0; i < accessibles.size(); ++i) {
        DBusMessageIter iter;
        if (AtspiMessages::firstArgument(textReplies[i].get(), false, iter))
            out[i] = AtspiMessages::text(iter, true);
    }
    return out;
}

std::optional<double> currentValue(AtspiExchange& exchange, AtspiAccessible* accessible) {
    const DBusMessagePtr reply =
        askOne(exchange, AtspiMessages::property(accessible, "org.a11y.atspi.Value", "CurrentValue"));
    DBusMessageIter iter;
    if (!AtspiMessages::firstArgument(reply.get(), true, iter))
        return std::nullopt;
    return basic<double>(iter, DBUS_TYPE_DOUBLE);
}

std::vector<GObjectPtr<AtspiAccessible>> childrenOneByOne(AtspiExchange& exchange,
                                                          AtspiAccessible* accessible, int limit) {
    using AtspiOneByOne::Failure;
    // libatspi reports a time-out as any other failure, and some failures (an error answer without a
    // message) as no failure at all: only the time a call took, and whether the app is still on the bus,
    // tell them apart.
    auto call = [&](auto&& read, auto&& valid, Failure& failure) {
        // The start time is taken before the call, so the time spent waiting on the other process
        // counts toward the time-out test below.
        const auto start = std::chrono::steady_clock::now();
        GError* error = nullptr;
        auto out = read(&error);
        // A call fails when libatspi sets an error or returns a value the check rejects; the error
        // is always cleared, because only its kind, worked out below, is passed on.
        const bool failed = error != nullptr || !valid(out);
        g_clear_error(&error);
        using Answer = decltype(out);
        if (!failed)
            return std::optional<Answer>(std::move(out));
        // Example: with a time-out of 2000 ms, a call failing after 2003 ms is timedOut; one
        // failing after 5 ms while NameHasOwner says false is appGone; otherwise it is unanswered.
        if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(timeoutMs()))
            failure = Failure::timedOut;
        else if (processGone(exchange, accessible))
            failure = Failure::appGone;
        else
            failure = Failure::unanswered;
        return std::optional<Answer>();
    };
    const AtspiOneByOne::Calls<GObjectPtr<AtspiAccessible>> calls{
        .count =
            [&](Failure& failure) {
                // libatspi gives -1 for a count it could not get, so only zero or more is a valid
                // count.
                return call(
                    [&](GError** error) { return atspi_accessible_get_child_count(accessible, error); },
                    [](int count) { return count >= 0; }, failure);
            },
        .childAt = [&](int index, Failure& failure) -> std::optional<GObjectPtr<AtspiAccessible>> {
            auto child = call(
                [&](GError** error) {
                    // libatspi hands over a reference to the child; GObjectPtr takes it, so every
                    // child is unreffed when it is dropped.
                    return GObjectPtr<AtspiAccessible>(
                        atspi_accessible_get_child_at_index(accessible, index, error));
                },
                [](const GObjectPtr<AtspiAccessible>& found) { return found != nullptr; }, failure);
            if (!child)
                return std::nullopt;
            return std::move(*child);
        },
    };
    // The two calls go to AtspiOneByOne::children along with the limit; each one reports only its
    // result and, on failure, its kind.
    return AtspiOneByOne::children(exchange, calls, limit);
}

} // namespace orvel::AtspiCalls
