#include "Orvel/platform/AtspiPlatform.h"

#include "Orvel/platform/AccessibilityStatus.h"
#include "Orvel/platform/AtspiCalls.h"
#include "Orvel/platform/AtspiElement.h"
#include "core/ProcessStat.h"

#include <filesystem>
#include <string>

namespace orvel {
namespace {

// libatspi starts once per process; a failure is final for this process.
bool atspiReady() {
    static const bool ready = [] {
        // 0: connected now, 1: connected before; anything else: no accessibility bus to reach.
        if (atspi_init() > 1)
            return false;
        AtspiCalls::setTimeout(static_cast<int>(AtspiPlatform::callTimeout * 1000));
        return true;
    }();
    return ready;
}

// The connection libatspi reads the desktop and its apps through.
DBusConnection* readingConnection() {
    AtspiCalls::GObjectPtr<AtspiAccessible> desktop(atspi_get_desktop(0));
    return desktop && desktop->parent.app ? desktop->parent.app->bus : nullptr;
}

std::optional<std::uint64_t> startTime(std::uint64_t pid) {
    return ProcessStat::startTime(std::filesystem::path("/proc") / std::to_string(pid));
}

} // namespace

AtspiPlatform::AtspiPlatform(QDBusConnection sessionBus)
    : m_status(std::make_unique<AccessibilityStatus>(std::move(sessionBus))) {}

bool AtspiPlatform::isTrusted() const {
    return m_status->isEnabled();
}

void AtspiPlatform::requestTrust() const {
    m_status->enable();
}

AXBus AtspiPlatform::bus(pid_t pid) const {
    std::lock_guard guard(atspiLock());
    if (!atspiReady())
        return AXBus::unreachable;
    // libatspi reads every app through the connection it made first, and keeps it when its bus ends; only
    // atspi_get_a11y_bus() connects anew, to the bus the session names now (which the launcher starts on
    // demand), once it has found the old connection closed. libatspi cannot be started again in place: its
    // new desktop would belong to the old one's ended application object.
    DBusConnection* reading = readingConnection();
    AtspiExchange exchange(AtspiCalls::timeoutMs());
    if (!AtspiCalls::busId(exchange, reading)) {
        // A failed question on it, like the event loop, is what lets libatspi find the old connection closed.
        AtspiExchange another(AtspiCalls::timeoutMs());
        DBusConnection* current = atspi_get_a11y_bus();
        return current != reading && AtspiCalls::busId(another, current) ? AXBus::leftOnEndedBus
                                                                         : AXBus::unreachable;
    }
    // A bus daemon that is not in this process's view of the processes (another namespace) tells nothing.
    const std::optional<std::uint32_t> daemon = AtspiCalls::busProcess(exchange, reading);
    const std::optional<std::uint64_t> busStarted = daemon ? startTime(*daemon) : std::nullopt;
    const std::optional<std::uint64_t> appStarted =
        pid > 0 ? startTime(static_cast<std::uint64_t>(pid)) : std::nullopt;
    return busStarted && appStarted && *busStarted > *appStarted ? AXBus::startedAfterApp : AXBus::reached;
}

AXElementRef AtspiPlatform::application(pid_t pid) const {
    std::lock_guard guard(atspiLock());
    if (!atspiReady())
        return nullptr;
    AtspiAccessible* desktop = atspi_get_desktop(0);
    if (!desktop)
        return nullptr;
    AXElementRef out;
    GError* countError = nullptr;
    const gint count = atspi_accessible_get_child_count(desktop, &countError);
    g_clear_error(&countError);
    for (gint i = 0; i < count && !out; ++i) {
        GError* error = nullptr;
        AtspiAccessible* application = atspi_accessible_get_child_at_index(desktop, i, &error);
        g_clear_error(&error);
        if (!application)
            continue;
        const guint processID = atspi_accessible_get_process_id(application, &error);
        const bool matches = !error && processID == static_cast<guint>(pid);
        g_clear_error(&error);
        if (matches) {
            // A capture reads what the app shows now, not what an earlier read cached.
            atspi_accessible_clear_cache(application);
            auto read = std::make_shared<AtspiElement::Read>(
                static_cast<AtspiAccessible*>(g_object_ref(application)), pid, AtspiCalls::timeoutMs());
            out =
                std::make_shared<AtspiElement>(application, "desktop frame", AtspiElement::Shape::application,
                                               AtspiElement::Reach::onScreen, std::move(read));
        } else {
            g_object_unref(application);
        }
    }
    g_object_unref(desktop);
    return out;
}

} // namespace orvel
