/*
 * Wraps a ChecklistPanel and keeps it in step with one workspace and the model preferences. Each
 * listed workspace signal, and each provider or model change, calls refresh, which rebuilds the
 * whole panel from checklistFacts through presentChecklist. The panel's request signals go back
 * out as workspace calls (capture, stop, translate, live, finish) or to the two optional
 * callbacks. showProblems and the show-strings request both end in finishChecklist.
 */
#include "Orvel/views/ChecklistView.h"

#include "Orvel/state/ModelPreferences.h"
#include "Orvel/state/Workspace.h"
#include "Orvel/views/ChecklistPanel.h"

#include <QVBoxLayout>

namespace orvel {

// m_panel is made without a parent; adding it to the column below makes it a child of this view.
ChecklistView::ChecklistView(Workspace& workspace, ModelPreferences& preferences,
                             std::function<void()> openSettings, std::function<void()> showContext,
                             QWidget* parent)
    : QWidget(parent), m_workspace(workspace), m_preferences(preferences), m_panel(new ChecklistPanel) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_panel);
    // The focus given to the checklist goes to its panel, which holds it for its cards' buttons.
    setFocusProxy(m_panel);

    // Twelve workspace signals feed one slot: any change redraws the whole panel instead of
    // patching one card.
    for (auto changed :
         {&Workspace::appChanged, &Workspace::languageChanged, &Workspace::translatingChanged,
          &Workspace::capturingChanged, &Workspace::progressChanged, &Workspace::filterChanged,
          &Workspace::projectChanged, &Workspace::contextChanged, &Workspace::notesChanged,
          &Workspace::appStateChanged, &Workspace::stringListChanged, &Workspace::problemsReadyChanged})
        connect(&workspace, changed, this, &ChecklistView::refresh);
    connect(&preferences, &ModelPreferences::providerChanged, this, &ChecklistView::refresh);
    connect(&preferences, &ModelPreferences::modelChanged, this, &ChecklistView::refresh);

    // An empty std::function is checked, so a view built without these callbacks ignores the
    // settings and context requests.
    connect(m_panel, &ChecklistPanel::settingsRequested, this, [openSettings = std::move(openSettings)] {
        if (openSettings)
            openSettings();
    });
    connect(m_panel, &ChecklistPanel::contextRequested, this, [showContext = std::move(showContext)] {
        if (showContext)
            showContext();
    });
    connect(m_panel, &ChecklistPanel::captureRequested, this, [this] { m_workspace.capture(); });
    connect(m_panel, &ChecklistPanel::stopRequested, this, [this] { m_workspace.stop(); });
    connect(m_panel, &ChecklistPanel::translateRequested, this, [this] { m_workspace.translate(false); });
    connect(m_panel, &ChecklistPanel::showProblemsRequested, this, &ChecklistView::showProblems);
    // The pill shows the new state only once the running app reports it.
    connect(m_panel, &ChecklistPanel::liveRequested, this,
            [this](bool on) { m_workspace.setLive(on ? m_workspace.language() : std::nullopt); });
    connect(m_panel, &ChecklistPanel::showStringsRequested, this, [this] { m_workspace.finishChecklist(); });
    refresh();
}

void ChecklistView::showProblems() {
    // When showProblemsFilter gives nothing, the filter stays as it is; the checklist is finished
    // either way.
    if (const std::optional<Workspace::Filter> filter = showProblemsFilter(m_workspace.filter()))
        m_workspace.setFilter(*filter);
    m_workspace.finishChecklist();
}

void ChecklistView::refresh() {
    // Everything is recomputed from the current state, so it does not matter which signal came
    // first or how many arrive.
    m_panel->present(presentChecklist(checklistFacts(m_workspace, m_preferences)));
}

} // namespace orvel
