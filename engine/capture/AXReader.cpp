/*
 * Reads accessibility trees through AXElement and AXPlatform. windows() and menuBar() fetch the
 * application element, hand it the stop token, then call readNode, which recurses with one integer
 * budget and a cut flag shared by reference. After each top-level tree, the read records into
 * ReadOutcome the first index from which it is partial, and whether the app left the bus. Every
 * attribute read goes through read(), which turns a thrown std::exception into an absent value.
 */
#include "engine/capture/AXReader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

namespace orvel::AXReader {

namespace {

// A backend that breaks its promise not to throw still costs only the one field.
std::optional<AXValue> read(const AXElement& element, const std::string& attribute) {
    try {
        return element.attribute(attribute);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string decimalText(double number) {
    std::array<char, 64> buffer{};
    // Without a format argument, to_chars writes the shortest text that reads back as the same
    // double: 3.0 becomes "3", and 0.5 becomes "0.5".
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    if (error != std::errc())
        return {};
    return std::string(buffer.data(), end);
}

// "AXValue" keeps an empty string and turns a number into its decimal text.
std::optional<std::string> valueText(const AXElement& element) {
    auto value = read(element, "AXValue");
    if (!value)
        return std::nullopt;
    // An empty string is returned as it is here, unlike string(), which drops empty values.
    if (const auto* text = std::get_if<std::string>(&*value))
        return *text;
    if (const auto* number = std::get_if<double>(&*value))
        return decimalText(*number);
    return std::nullopt;
}

// `cut` becomes true when the budget ends the read with elements left unread.
AXNode readNode(const AXElement& element, int depth, int& budget, const std::stop_token& stop, bool& cut) {
    // Every node is read however low the budget, so it must not wrap around on absurd limits.
    if (budget > std::numeric_limits<int>::min())
        --budget;
    // Attributes are read before the depth, stop and budget checks, so every node visited carries
    // its own fields even when its children are skipped.
    AXNode out;
    out.role = string(element, "AXRole").value_or("");
    out.subrole = string(element, "AXSubrole");
    out.title = string(element, "AXTitle");
    out.label = string(element, "AXDescription");
    out.help = string(element, "AXHelp");
    out.placeholder = string(element, "AXPlaceholderValue");
    out.value = valueText(element);
    out.frame = frame(element);
    // A stop request returns without setting `cut`; a stopped read is not reported as cut by the
    // budget.
    if (depth >= maxDepth || stop.stop_requested())
        return out;
    if (budget <= 0) {
        // The budget may end exactly with the last element: only children left unread make the read cut.
        if (!cut && !children(element, "AXChildren").empty())
            cut = true;
        return out;
    }
    // Cyclic or huge trees stay finite: every node read takes from the one budget.
    const AXElementList list = children(element, "AXChildren");
    // Example: budget 3 and a root with children A, B, C. The root leaves 2, A leaves 1 and B
    // leaves 0, so at C the loop sets `cut` and C is not read.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (stop.stop_requested())
            break;
        if (budget <= 0) {
            cut = true;
            break;
        }
        // `budget` is passed by reference, so later siblings, and in windows() later windows, only
        // get what earlier subtrees left.
        out.children.push_back(readNode(*list[i], depth + 1, budget, stop, cut));
    }
    return out;
}

// Only the first report is kept. windows() reports in ascending index, so cutFrom stays at the
// earliest partial window.
void report(ReadOutcome* outcome, std::size_t cutFrom) {
    if (outcome && !outcome->cutFrom)
        outcome->cutFrom = cutFrom;
}

// An app gone from the bus answers nothing more; what was asked after it went is missing. The bus may
// have gone with it, which only the platform can tell.
void reportIfGone(const AXPlatform& platform, pid_t pid, ReadOutcome* outcome, const AXElement& application,
                  std::size_t cutFrom) {
    if (!application.lost())
        return;
    report(outcome, cutFrom);
    if (outcome && !outcome->appGone) {
        outcome->appGone = true;
        // The bus is asked only once, when the loss is first seen.
        outcome->bus = platform.bus(pid);
    }
}

void reportMissing(const AXPlatform& platform, pid_t pid, ReadOutcome* outcome) {
    report(outcome, 0);
    // Without an outcome there is nowhere to record the state, so the platform's bus is not asked.
    if (!outcome)
        return;
    outcome->appMissing = true;
    outcome->bus = platform.bus(pid);
}

} // namespace

bool isTrusted(const AXPlatform& platform) {
    return platform.isTrusted();
}

void requestTrust(const AXPlatform& platform) {
    platform.requestTrust();
}

WindowList windows(const AXPlatform& platform, pid_t pid, int limit, const std::stop_token& stop,
                   ReadOutcome* outcome) {
    WindowList out;
    AXElementRef application = platform.application(pid);
    if (!application) {
        reportMissing(platform, pid, outcome);
        return out;
    }
    // Only the window read sets a messaging timeout; menuBar() leaves the element's own.
    application->setMessagingTimeout(windowMessagingTimeout);
    application->setStopToken(stop);
    int budget = limit;
    bool budgetCut = false;
    const AXElementList listed = children(*application, "AXWindows");
    // A cut or loss while listing the windows makes the list itself incomplete, so it reports from
    // index 0.
    if (application->cut())
        report(outcome, 0);
    reportIfGone(platform, pid, outcome, *application, 0);
    for (const AXElementRef& window : listed) {
        if (stop.stop_requested())
            break;
        auto role = string(*window, "AXRole");
        // Elements with any other role are skipped and take nothing from the budget.
        if (role != "AXWindow" && role != "AXPopover")
            continue;
        std::string title = string(*window, "AXTitle").value_or("");
        out.emplace_back(std::move(title), readNode(*window, 0, budget, stop, budgetCut));
        // budgetCut stays set once the budget ran out, so every later window reports again;
        // report() keeps the first index.
        if (budgetCut || application->cut())
            report(outcome, out.size() - 1);
        reportIfGone(platform, pid, outcome, *application, out.size() - 1);
    }
    return out;
}

std::optional<AXNode> menuBar(const AXPlatform& platform, pid_t pid, int limit, const std::stop_token& stop,
                              ReadOutcome* outcome) {
    AXElementRef application = platform.application(pid);
    if (!application) {
        reportMissing(platform, pid, outcome);
        return std::nullopt;
    }
    application->setStopToken(stop);
    auto bar = read(*application, "AXMenuBar");
    if (application->cut())
        report(outcome, 0);
    reportIfGone(platform, pid, outcome, *application, 0);
    if (!bar)
        return std::nullopt;
    // The menu bar counts only when the attribute holds a non-null element reference.
    const auto* element = std::get_if<AXElementRef>(&*bar);
    if (!element || !*element)
        return std::nullopt;
    int budget = limit;
    // The menu bar gets a budget of its own, separate from any window read.
    bool budgetCut = false;
    AXNode out = readNode(**element, 0, budget, stop, budgetCut);
    if (budgetCut || application->cut())
        report(outcome, 0);
    reportIfGone(platform, pid, outcome, *application, 0);
    return out;
}

AXNode node(const AXElement& element, int depth, int& budget, const std::stop_token& stop) {
    bool cut = false;
    // The cut flag is dropped here; callers of node() see only the budget left.
    return readNode(element, depth, budget, stop, cut);
}

AXElementList children(const AXElement& element, const std::string& attribute) {
    auto value = read(element, attribute);
    if (!value)
        return {};
    auto* elements = std::get_if<AXElementList>(&*value);
    if (!elements)
        return {};
    AXElementList out;
    out.reserve(elements->size());
    // Null entries in the array are dropped, so every element returned can be dereferenced.
    for (AXElementRef& child : *elements)
        if (child)
            out.push_back(std::move(child));
    return out;
}

std::optional<std::string> string(const AXElement& element, const std::string& attribute) {
    auto value = read(element, attribute);
    if (!value)
        return std::nullopt;
    auto* text = std::get_if<std::string>(&*value);
    if (!text || text->empty())
        return std::nullopt;
    return std::move(*text);
}

std::optional<std::vector<double>> frame(const AXElement& element) {
    auto position = read(element, "AXPosition");
    auto size = read(element, "AXSize");
    if (!position || !size)
        return std::nullopt;
    const auto* point = std::get_if<AXPoint>(&*position);
    const auto* extent = std::get_if<AXSize>(&*size);
    if (!point || !extent)
        return std::nullopt;
    std::vector<double> out{point->x, point->y, extent->width, extent->height};
    // One non-finite coordinate, such as NaN or infinity, drops the whole frame.
    for (double number : out)
        if (!std::isfinite(number))
            return std::nullopt;
    return out;
}

} // namespace orvel::AXReader
