/*
 * Posts commands to the target app as bus notifications and waits for replies by polling the app's
 * state file until a fresh state passes the caller's test or the deadline passes. Running copies
 * are found by opening the bundle of every running application and comparing bundle identifiers.
 * setLanguage writes the app's defaults directly when no copy runs, and otherwise goes through
 * that command and wait.
 */
#include "engine/capture/AppLink.h"

#include <exception>

#include "core/DefaultsStore.h"
#include "engine/apps/AppBundle.h"
#include "engine/apps/AppStateFile.h"
#include "engine/apps/BundleLocation.h"
#include "engine/capture/StateFilePoll.h"

namespace orvel {
namespace {

// An empty code asks for no choice, so both spellings of "no language" behave the same.
std::optional<std::string> chosenLanguage(const std::optional<std::string>& code) {
    // Example: both "" and nullopt become nullopt, so both remove the stored key, or both send ""
    // with a check that the state's language is absent.
    if (code && code->empty())
        return std::nullopt;
    return code;
}

} // namespace

void AppLink::send(OrvelProtocol::Command command, const Entries& entries) const {
    Notification notification{.name = std::string(OrvelProtocol::commandNotification),
                              .object = app.bundleIdentifier,
                              .userInfo = json::Json::object()};
    for (const auto& [key, value] : entries)
        notification.userInfo[key] = value;
    notification.userInfo["command"] = std::string(OrvelProtocol::text(command));
    services.bus.post(notification);
}

std::filesystem::path AppLink::stateURL() const {
    return AppStateFile::url(app);
}

std::optional<AppState> AppLink::readState() const {
    return AppStateFile::read(app);
}

std::optional<RunningApplication> AppLink::runningCopy() const {
    std::vector<RunningApplication> copies = runningCopies();
    if (copies.empty())
        return std::nullopt;
    return std::move(copies.front());
}

std::vector<RunningApplication> AppLink::runningCopies() const {
    std::vector<RunningApplication> out;
    for (auto& running : services.platform.runningApplications()) {
        // A running application whose bundle cannot be opened is not counted as a copy.
        auto bundle = AppBundle::open(running.bundleURL);
        if (bundle && bundle->bundleIdentifier() == app.bundleIdentifier)
            out.push_back(std::move(running));
    }
    return out;
}

std::vector<RunningApplication> AppLink::bundleProcesses() const {
    std::vector<RunningApplication> out = runningCopies();
    std::erase_if(out, [this](const RunningApplication& copy) {
        // A matching bundle identifier alone would also keep copies started from other folders;
        // this narrows the list to the app's own bundle location.
        return !BundleLocation::sameBundle(copy.bundleURL, app.bundleURL);
    });
    return out;
}

std::optional<DefaultsStore> AppLink::defaults() const {
    // A settings folder set in the services takes precedence over the store's default folder.
    const std::filesystem::path settings = services.defaultsFolder.value_or(DefaultsStore::defaultFolder());
    return DefaultsStore::open(app.bundleIdentifier, settings / appDefaultsFolder);
}

bool AppLink::setLanguage(const std::optional<std::string>& code) const {
    const auto language = chosenLanguage(code);
    if (!runningCopy()) {
        // Without a running copy the choice lives only in the app's defaults; when it cannot be stored
        // there the switch did not happen, and saying otherwise would leave the person misled.
        auto suite = defaults();
        if (!suite)
            return false;
        try {
            if (language)
                suite->set(OrvelProtocol::languageKey, *language);
            else
                suite->remove(OrvelProtocol::languageKey);
        } catch (const std::exception&) {
            return false;
        }
        return true;
    }
    // An absent choice goes out as "" but is confirmed only by a state whose language is absent,
    // since `language` was normalised above.
    auto answer = request(OrvelProtocol::Command::select, {{"language", language.value_or("")}},
                          selectTimeout, [&](const AppState& state) { return state.language == language; });
    return answer.has_value();
}

std::optional<AppState> AppLink::request(OrvelProtocol::Command command, const Entries& entries,
                                         std::chrono::milliseconds timeout, const Acceptance& accept,
                                         const Abandon& abandon) const {
    // The time is read before sending, so a state written in reply is never older than sentAt
    // except by clock skew, which freshnessMargin absorbs.
    const Date sentAt = services.clock.now();
    send(command, entries);
    return awaitState(sentAt, timeout, accept, abandon);
}

std::optional<AppState> AppLink::awaitState(Date sentAt, std::chrono::milliseconds timeout,
                                            const Acceptance& accept, const Abandon& abandon) const {
    const Date deadline = sentAt + timeout;
    StateFilePoll poll(stateURL(), [this] { return readState(); });
    while (services.clock.now() < deadline) {
        // A stale state is rejected before `accept` sees it, so a state left over from an earlier
        // command cannot answer this one.
        if (auto state = poll.read(); state && isFresh(*state, sentAt) && accept(*state))
            return state;
        // The abandon check comes after each read and before the pause, so a state that has
        // already arrived is still returned.
        if (abandon && abandon())
            return std::nullopt;
        services.clock.pause(pollInterval);
    }
    return std::nullopt;
}

bool AppLink::isFresh(const AppState& state, Date sentAt) {
    // Example: for a command sent at time t, a state updated at t - 10 ms still counts, and one
    // updated at t - 11 ms does not.
    return state.updated >= sentAt - freshnessMargin;
}

} // namespace orvel
