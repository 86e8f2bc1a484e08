#include "Orvel/state/Library.h"

#include <QPointer>

#include <algorithm>
#include <exception>
#include <utility>

#include "Orvel/state/Background.h"
#include "Orvel/state/LanguageNames.h"
#include "Orvel/state/LoadedFiles.h"
#include "Orvel/state/ObservedField.h"
#include "core/Unicode.h"

namespace orvel {
namespace {

// How a link's language meets the spelling of a stored language: "pt_BR" finds "pt-BR".
std::string foldedLanguage(std::string code) {
    std::replace(code.begin(), code.end(), '_', '-');
    return text::lowercased(code);
}

// The entry of `stored` that names `code`: one spelled alike but for letter case and separators first,
// else one written with the withdrawn code of its language ("iw" for "he"), the person's older project
// in that language; `code` itself when there is none.
std::string storedSpelling(const std::vector<std::string>& stored, const std::string& code) {
    const std::string folded = foldedLanguage(code);
    for (const bool withdrawn : {false, true}) {
        const auto found = std::find_if(stored.begin(), stored.end(), [&](const std::string& language) {
            return foldedLanguage(withdrawn ? withCurrentLanguageCode(language) : language) == folded;
        });
        if (found != stored.end())
            return *found;
    }
    return code;
}

// What `of` gives for every workspace, together.
template <class Of>
std::vector<Workspace::UnsavedProject> allUnsaved(const std::map<std::string, Workspace*>& workspaces,
                                                  Of of) {
    std::vector<Workspace::UnsavedProject> projects;
    for (const auto& [_, workspace] : workspaces)
        for (Workspace::UnsavedProject& project : of(*workspace))
            projects.push_back(std::move(project));
    return projects;
}

} // namespace

Library::Library(Services services, QObject* parent) : QObject(parent), m_services(std::move(services)) {
    // Its workspaces and its measure read the same apps: one read of each serves them all.
    if (!m_services.loaded)
        m_services.loaded = std::make_shared<LoadedFiles>();
    onMainThread(this, [this] { refresh(); });
    // Any launch or quit may have brought or taken a translatable app.
    if (m_services.processes)
        m_launches = m_services.processes->subscribe([this] { onMainThread(this, [this] { refresh(); }); });
}

Library::~Library() {
    m_launches.reset();
    m_stop.request_stop();
}

void Library::quit() {
    m_stop.request_stop();
    for (const auto& [_, workspace] : m_workspaces)
        workspace->quit();
}

std::vector<Workspace::UnsavedProject> Library::unsavedProjects() const {
    return allUnsaved(m_workspaces, [](const Workspace& workspace) { return workspace.unsavedProjects(); });
}

std::vector<Workspace::UnsavedProject> Library::writeWaitingNow() {
    return allUnsaved(m_workspaces, [](Workspace& workspace) {
        workspace.flush();
        return workspace.unsavedProjects();
    });
}

std::vector<Workspace::UnsavedProject> Library::writeUnsavedNow() {
    return allUnsaved(m_workspaces, [](Workspace& workspace) { return workspace.writeUnsavedNow(); });
}

void Library::setApps(std::vector<TranslatableApp> apps) {
    if (replaceObserved(m_apps, std::move(apps)))
        emit appsChanged();
}

void Library::setSelection(std::optional<std::string> selection) {
    if (replaceObserved(m_selection, std::move(selection)))
        emit selectionChanged();
}

void Library::setPending(Pending pending) {
    if (replaceObserved(m_pending, std::move(pending)))
        emit pendingChanged();
}

void Library::setLink(std::optional<Link> link) {
    m_link = std::move(link);
}

void Library::refresh(std::function<void()> done) {
    startScan(std::move(done), false);
}

void Library::rescanForLink() {
    if (m_linkScanRunning) {
        m_linkScanWaiting = true;
        return;
    }
    m_linkScanRunning = true;
    startScan({}, true);
}

void Library::startScan(Done done, bool forLink) {
    const std::uint64_t number = ++m_scansStarted;
    EngineFacade& engine = m_services.engine;
    runInBackground(
        this,
        [this, &engine, number, forLink, done = std::move(done)]() mutable -> std::function<void()> {
            std::optional<std::vector<TranslatableApp>> apps;
            try {
                apps = engine.scanApps();
            } catch (const std::exception&) {
                // A scan that breaks down keeps the list as it was.
            }
            return [this, number, forLink, apps = std::move(apps), done = std::move(done)]() mutable {
                if (apps)
                    scanned(number, std::move(*apps), std::move(done));
                else if (done)
                    done();
                if (forLink) {
                    m_linkScanRunning = false;
                    if (std::exchange(m_linkScanWaiting, false))
                        rescanForLink();
                }
            };
        },
        AtTheEnd::leftBehind);
}

void Library::scanned(std::uint64_t refresh, std::vector<TranslatableApp> apps, Done done) {
    // Scans finish in any order: one that started before the list now shown would bring back an older
    // world, without the app installed meanwhile.
    if (refresh <= m_scanTaken) {
        if (done)
            done();
        return;
    }
    m_scanTaken = refresh;
    m_services.loaded->keepOnly(apps);
    setApps(std::move(apps));
    applyLink();
    reloadUpdatedWorkspaces();
    if (!m_selection && !m_apps.empty())
        setSelection(m_apps.front().bundleIdentifier);
    measurePending(std::move(done));
}

void Library::reloadUpdatedWorkspaces() {
    for (const TranslatableApp& app : m_apps) {
        const auto found = m_workspaces.find(app.bundleIdentifier);
        if (found == m_workspaces.end())
            continue;
        Workspace& workspace = *found->second;
        // An app moved elsewhere stays open where it was until it is opened again.
        if (!(workspace.app() == app) || workspace.app().version == app.version)
            continue;
        workspace.setApp(app);
        workspace.reloadStrings();
    }
}

Workspace& Library::workspace(const TranslatableApp& app) {
    const auto found = m_workspaces.find(app.bundleIdentifier);
    return found != m_workspaces.end() ? *found->second : make(app, nullptr);
}

Workspace& Library::open(const TranslatableApp& app) {
    const auto found = m_workspaces.find(app.bundleIdentifier);
    if (found == m_workspaces.end())
        return make(app, nullptr);
    if (found->second->app() == app)
        return *found->second;
    Workspace& opened = make(app, found->second);
    emit workspaceReplaced(app.bundleIdentifier);
    return opened;
}

Workspace* Library::busyOnAnotherCopy(const TranslatableApp& app) const {
    const auto found = m_workspaces.find(app.bundleIdentifier);
    if (found == m_workspaces.end() || found->second->app() == app)
        return nullptr;
    Workspace* open = found->second;
    return open->translating() || open->capturing() ? open : nullptr;
}

Workspace& Library::make(const TranslatableApp& app, Workspace* moved) {
    Workspace::UnsavedCopies unsaved;
    std::shared_ptr<Workspace::CaptureUnderWay> capture;
    if (moved) {
        // The app was opened from another bundle. Both workspaces share one data folder, so the old one's
        // run stops and what it holds is written before the new one reads it; it writes nothing after.
        // What it could not write goes to the new one, which shows it and writes it at its next chance.
        // A capture under way reads the running app, whichever bundle it came from, and ends in the new
        // one, which also goes on from what the old one knew of the running copies.
        m_countsAfterRuns.erase(moved);
        capture = moved->takeCapture();
        moved->quit();
        unsaved = moved->unsavedCopies();
        moved->deleteLater();
    }
    Services services = m_services;
    services.handover = &m_handover;
    auto* workspace = new Workspace(app, services, this, std::move(unsaved));
    if (moved)
        workspace->takeOver(*moved, std::move(capture));
    m_workspaces.insert_or_assign(app.bundleIdentifier, workspace);
    // A run or Translate Changes has saved what it did by the time it ends: the sidebar's badge follows
    // once the comparison that the end starts right after this signal is in.
    connect(workspace, &Workspace::translatingChanged, this, [this, workspace] {
        if (workspace->translating())
            return;
        m_countsAfterRuns.insert(workspace);
        onMainThread(this, [this, workspace = QPointer<Workspace>(workspace)] {
            if (workspace)
                countAfterRun(workspace);
        });
    });
    connect(workspace, &Workspace::changesChanged, this, [this, workspace] { countAfterRun(workspace); });
    return *workspace;
}

void Library::countAfterRun(Workspace* workspace) {
    // A run started meanwhile ends with a count of its own.
    if (!m_countsAfterRuns.contains(workspace) || workspace->translating() || !workspace->changesCurrent())
        return;
    m_countsAfterRuns.erase(workspace);
    BackgroundUpdates::KnownCounts known;
    addShownCount(*workspace, known);
    measurePending(workspace->app(), std::move(known));
}

BackgroundUpdates::KnownCounts Library::shownCounts() const {
    BackgroundUpdates::KnownCounts known;
    for (const auto& [_, workspace] : m_workspaces)
        addShownCount(*workspace, known);
    return known;
}

void Library::addShownCount(const Workspace& workspace, BackgroundUpdates::KnownCounts& known) const {
    const std::optional<TranslationProject>& project = workspace.project();
    // What the disk refused is counted as the file holds it.
    if (!project || holdsUnsaved(workspace.app().bundleIdentifier, project->language))
        return;
    // As the measure counts a project that recorded no English and holds no translation: not at all.
    LoadedFiles::Count count;
    if (project->sourceText || !project->translations.empty())
        count = static_cast<int>(workspace.changes().toTranslate().size());
    known.emplace(TranslationProject::fileURL(workspace.app(), project->language), count);
}

void Library::applyLink() {
    if (!m_link)
        return;
    const auto app = std::find_if(m_apps.begin(), m_apps.end(), [this](const TranslatableApp& candidate) {
        return candidate.bundleIdentifier == m_link->app;
    });
    if (app == m_apps.end())
        return;
    const Link link = *std::exchange(m_link, std::nullopt);
    // Opened before it is selected: the selection's observers find the workspace it opens. A link asks
    // nobody, so it shows a workspace busy on another copy as it is.
    Workspace& workspace = busyOnAnotherCopy(*app) ? this->workspace(*app) : open(*app);
    setSelection(app->bundleIdentifier);
    workspace.setFilter(Workspace::Filter::all);
    if (!link.language)
        return;
    const std::optional<std::string> code = normalizedLanguage(*link.language);
    if (!code || workspace.language() == code)
        return;
    // A workspace opened for the link has not read its languages yet; its files tell how they are spelled.
    const std::vector<std::string> known =
        workspace.languages().empty() ? workspace.storedLanguages() : workspace.languages();
    const std::string spelled = storedSpelling(known, *code);
    // A link in the language the workspace shows under its stored spelling ("iw") leaves it as it is.
    if (workspace.language() != spelled)
        workspace.addLanguage(spelled);
}

std::optional<std::string> Library::shownLanguage(const std::string& bundleIdentifier) const {
    const auto found = m_workspaces.find(bundleIdentifier);
    return found == m_workspaces.end() ? std::nullopt : found->second->language();
}

bool Library::holdsUnsaved(const std::string& bundleIdentifier, const std::string& language) const {
    const auto found = m_workspaces.find(bundleIdentifier);
    return found != m_workspaces.end() && found->second->holdsUnsaved(language);
}

} // namespace orvel
