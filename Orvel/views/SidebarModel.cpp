/*
 * Presents the library's apps as a two-level tree: app rows at the top, each with one child per
 * filter. The internal id encodes the level: 0 for an app row and the app's row plus one for a
 * filter row, so parent() needs no stored pointers. Rows come from the m_apps snapshot.
 * appsChanged() resets the model from the library unless a hold is on and the app order differs;
 * in that case the new list waits until setHeld(false). Badges come from the library's pending
 * data for app rows, and from workspace counts for filter rows, which follow their workspace's
 * signals once read.
 */
#include "Orvel/views/SidebarModel.h"

#include "Orvel/state/Library.h"
#include "Orvel/views/AppIcon.h"
#include "Orvel/views/SidebarRules.h"
#include "Orvel/views/SidebarSelection.h"

#include <algorithm>
#include <utility>

namespace orvel {

namespace {

// An app row has the internal id 0; a filter row the row of its app plus one.
constexpr quintptr kAppRow = 0;
// The filter row count per app follows allFilters.
constexpr int kFilterRows = static_cast<int>(allFilters.size());

} // namespace

SidebarModel::SidebarModel(Library& library, QObject* parent)
    : QAbstractItemModel(parent), m_library(library), m_apps(library.apps()) {
    connect(&library, &Library::appsChanged, this, &SidebarModel::appsChanged);
    connect(&library, &Library::pendingChanged, this, &SidebarModel::pendingChanged);
}

SidebarModel::~SidebarModel() = default;

void SidebarModel::setExpanded(const std::string& app, bool expanded) {
    if (expanded == isExpanded(app))
        return;
    if (expanded)
        m_expanded.insert(app);
    else
        m_expanded.erase(app);
    // An app not in the list just has its expansion recorded and announced.
    if (const QModelIndex row = indexOf(SidebarItem{app, std::nullopt}); row.isValid()) {
        // Expansion changes both badges: the app badge depends on it, and filter badges are blank
        // while collapsed.
        appRowChanged(row.row());
        countsChanged(app);
    }
    emit expansionChanged(QString::fromStdString(app), expanded);
}

std::optional<SidebarItem> SidebarModel::item(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this)
        return std::nullopt;
    if (index.internalId() == kAppRow)
        return SidebarItem{m_apps[static_cast<std::size_t>(index.row())].bundleIdentifier, std::nullopt};
    // Example: a filter row under app row 3 has id 4, so id − 1 gives back 3.
    const auto& app = m_apps[index.internalId() - 1];
    return SidebarItem{app.bundleIdentifier, allFilters[static_cast<std::size_t>(index.row())]};
}

QModelIndex SidebarModel::indexOf(const SidebarItem& item) const {
    const auto& apps = m_apps;
    const TranslatableApp* app = findApp(apps, item.app);
    if (!app)
        return {};
    // findApp returns a pointer into apps, so its distance from the start is the app's row.
    const int appRow = static_cast<int>(app - apps.data());
    if (!item.filter)
        return createIndex(appRow, 0, kAppRow);
    const int filterRow = static_cast<int>(*item.filter);
    return createIndex(filterRow, 0, static_cast<quintptr>(appRow) + 1);
}

QModelIndex SidebarModel::index(int row, int column, const QModelIndex& parent) const {
    // rowCount() bounds the row, and a filter parent has 0 rows, so filter rows never get
    // children.
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, 0, kAppRow);
    return createIndex(row, 0, static_cast<quintptr>(parent.row()) + 1);
}

QModelIndex SidebarModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kAppRow)
        return {};
    // A filter row's parent is the app row stored in its id, always in column 0.
    return createIndex(static_cast<int>(child.internalId() - 1), 0, kAppRow);
}

int SidebarModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return static_cast<int>(m_apps.size());
    // Filter rows have no rows of their own; an app always has its five, with or without a workspace.
    return parent.internalId() == kAppRow && parent.column() == 0 ? kFilterRows : 0;
}

int SidebarModel::columnCount(const QModelIndex&) const {
    return 1;
}

Qt::ItemFlags SidebarModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Tells views that filter rows need not be asked for children.
    if (index.internalId() != kAppRow)
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

QVariant SidebarModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.model() != this)
        return {};
    if (index.internalId() == kAppRow)
        return appData(index.row(), role);
    return filterData(static_cast<int>(index.internalId() - 1), index.row(), role);
}

QVariant SidebarModel::appData(int row, int role) const {
    const TranslatableApp& app = m_apps[static_cast<std::size_t>(row)];
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(app.name);
    case Qt::DecorationRole: {
        // Icons are cached by bundle location, so an app that moves loads its icon anew; the map
        // is mutable because data() is const.
        const std::string location = app.bundleURL.string();
        auto found = m_icons.find(location);
        if (found == m_icons.end())
            found = m_icons.emplace(location, appIcon(app, iconPixels)).first;
        return found->second;
    }
    case badgeRole:
        if (auto badge =
                appBadge(m_library.pending(), app.bundleIdentifier, isExpanded(app.bundleIdentifier)))
            return *badge;
        return {};
    default:
        return {};
    }
}

QVariant SidebarModel::filterData(int appRow, int filterRow, int role) const {
    const WorkspaceFilter filter = allFilters[static_cast<std::size_t>(filterRow)];
    switch (role) {
    case Qt::DisplayRole:
        return filterTitle(filter);
    case badgeRole: {
        // A collapsed app's rows are not shown; they never open its workspace.
        if (!isExpanded(m_apps[static_cast<std::size_t>(appRow)].bundleIdentifier))
            return {};
        // Reading the count opens and follows the app's workspace, which is why collapsed apps
        // return early.
        if (auto badge = filterBadge(filter, workspace(appRow).count(filter)))
            return *badge;
        return {};
    }
    default:
        return {};
    }
}

Workspace& SidebarModel::workspace(int appRow) const {
    const TranslatableApp& app = m_apps[static_cast<std::size_t>(appRow)];
    Workspace& workspace = m_library.workspace(app);
    // The QPointer turns null if the workspace is destroyed; a different or lost workspace is
    // disconnected and the new one followed.
    QPointer<Workspace>& followed = m_followed[app.bundleIdentifier];
    if (followed != &workspace) {
        if (followed)
            followed->disconnect(this);
        followed = &workspace;
        const std::string id = app.bundleIdentifier;
        // A reading opens the workspace, so a reading starts following it: the model's own bookkeeping.
        auto* self = const_cast<SidebarModel*>(this);
        // The lambdas capture the app id, not its row, because countsChanged() looks the row up
        // anew after the list changes.
        connect(&workspace, &Workspace::stringListChanged, self, [self, id] { self->countsChanged(id); });
        connect(&workspace, &Workspace::rowsChanged, self, [self, id] { self->countsChanged(id); });
        connect(&workspace, &Workspace::problemsReadyChanged, self, [self, id] { self->countsChanged(id); });
    }
    return workspace;
}

void SidebarModel::countsChanged(const std::string& app) {
    const QModelIndex appIndex = indexOf(SidebarItem{app, std::nullopt});
    if (!appIndex.isValid())
        return;
    // Refreshes only the badge role, across every filter row of the app.
    emit dataChanged(index(0, 0, appIndex), index(kFilterRows - 1, 0, appIndex), {badgeRole});
}

void SidebarModel::setHeld(bool held) {
    m_held = held;
    // When a hold ends with a list waiting, that list is applied now.
    if (!held && m_listWaiting) {
        setListWaiting(false);
        appsChanged();
    }
}

void SidebarModel::setListWaiting(bool waiting) {
    if (std::exchange(m_listWaiting, waiting) != waiting)
        emit listWaitingChanged(waiting);
}

void SidebarModel::appsChanged() {
    const std::vector<TranslatableApp>& apps = m_library.apps();
    // Compares identifiers in order; a different length also counts as different rows.
    const bool sameRows = std::equal(apps.begin(), apps.end(), m_apps.begin(), m_apps.end(),
                                     [](const TranslatableApp& a, const TranslatableApp& b) {
                                         return a.bundleIdentifier == b.bundleIdentifier;
                                     });
    // The old snapshot stays while held, so rows under the pointer do not move.
    if (m_held && !sameRows) {
        setListWaiting(true);
        return;
    }
    // Even when the rows are the same, the model resets to take the apps' new records.
    beginResetModel();
    m_apps = apps;
    endResetModel();
}

void SidebarModel::pendingChanged() {
    // Pending changes affect only app badges, so only top-level rows are refreshed.
    const int apps = rowCount();
    if (apps > 0)
        emit dataChanged(index(0, 0), index(apps - 1, 0), {badgeRole});
}

void SidebarModel::appRowChanged(int row) {
    const QModelIndex changed = index(row, 0);
    emit dataChanged(changed, changed, {badgeRole});
}

} // namespace orvel
