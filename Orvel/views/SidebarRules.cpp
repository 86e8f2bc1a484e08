/*
 * Each function reads only its arguments and returns a localized title, a link, or an optional
 * badge for the sidebar. No widget is involved and nothing is shared between calls, so they can be
 * called in any order. Every visible text goes through localized or localizedFormat, and every
 * count goes through formatCount.
 */
#include "Orvel/views/SidebarRules.h"

#include "Orvel/views/CountFormat.h"
#include "Orvel/views/TextKeys.h"

namespace orvel {

std::optional<QString> appBadge(const std::map<std::string, int>& pending, const std::string& app,
                                bool expanded) {
    // An expanded app never gets a badge, whatever its count, so the lookup is skipped.
    if (expanded)
        return std::nullopt;
    const auto found = pending.find(app);
    // A missing app and a count below 1 both give none: {"Notes": 3} gives formatCount(3) for a
    // collapsed "Notes", while {"Notes": 0} gives none.
    if (found == pending.end() || found->second < 1)
        return std::nullopt;
    return formatCount(found->second);
}

std::optional<QString> filterBadge(WorkspaceFilter filter, std::optional<int> count) {
    // An unknown count hides the badge for every filter. A known count always shows for all, even
    // at 0, but for the other filters only above 0: (untranslated, 0) gives none while (all, 0)
    // gives formatCount(0).
    if (!count || (filter != WorkspaceFilter::all && *count <= 0))
        return std::nullopt;
    return formatCount(*count);
}

QString filterTitle(WorkspaceFilter filter) {
    switch (filter) {
    case WorkspaceFilter::all:
        return localized("All");
    case WorkspaceFilter::untranslated:
        return localized("Untranslated");
    case WorkspaceFilter::changed:
        return localized("Changed");
    case WorkspaceFilter::problems:
        return localized("Problems");
    case WorkspaceFilter::edited:
        return localized("Edited");
    }
    // Reached only for a value outside the enumerators, since the switch covers each of them
    // without a default; the title is then empty.
    return {};
}

QString appsSectionTitle() {
    return localized("Apps");
}

QString noAppsTitle() {
    return localized("No translatable apps");
}

QString appsHelpTitle() {
    return localized("Apps that work with Orvel");
}

QUrl appsHelpAddress() {
    return QUrl(QStringLiteral("https://orvel.app/apps/"));
}

OpenCopyQuestion openCopyQuestion(const QString& appName, const QString& folder, CopyWork work) {
    // The message starts empty and is filled only for work under way, so CopyWork::none leaves the
    // title standing alone as the question.
    OpenCopyQuestion question{localizedFormat("Open the copy of %@ in %@?", {appName, folder}), {}};
    // Replacing ends the run (what landed is written first); a capture carries on in the copy opened.
    switch (work) {
    case CopyWork::translation:
        question.message = localized("Opening it stops the translation under way. The strings translated so "
                                     "far are kept.");
        break;
    case CopyWork::capture:
        question.message = localized("The context capture under way goes on in the copy opened.");
        break;
    case CopyWork::none:
        break;
    }
    return question;
}

} // namespace orvel
