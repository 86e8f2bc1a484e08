#pragma once
// The accessibility service of the desktop: whether this process may read other apps, and the entry
// element of a running process.

#include <sys/types.h>

#include "engine/capture/AXElement.h"

namespace orvel {

// The accessibility bus as this process reaches it.
enum class AXBus {
    reached,
    // It cannot be reached: no process has an element.
    unreachable,
    // It answers, but it started after the app did. An app joins the bus as it starts: one that was on an
    // earlier bus is on none until it starts again itself.
    startedAfterApp,
    // A bus answers, but this process reads through a connection to one that has ended, and cannot leave
    // it: it reaches no app until it starts again itself.
    leftOnEndedBus,
};

class AXPlatform {
  public:
    virtual ~AXPlatform() = default;

    virtual bool isTrusted() const = 0;
    // Asks the desktop to show its prompt for accessibility access; returns at once.
    virtual void requestTrust() const = 0;
    // A fresh application element of the process on every call; null when there is none.
    virtual AXElementRef application(pid_t pid) const = 0;
    // Asked when application() gave no element of the process, or the process went from the bus during a
    // read, to tell a process that has none (or left) from one that the bus lost.
    virtual AXBus bus(pid_t pid) const {
        (void)pid;
        return AXBus::reached;
    }
};

} // namespace orvel
