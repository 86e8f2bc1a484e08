/*
 * Lays out the app sidebar and a stacked detail area side by side in a splitter, and swaps the
 * detail as the library's choice changes. Selection, app list and workspace replacement signals
 * all call showDetail. It resolves the chosen app to its workspace and keeps the current detail
 * when that workspace is unchanged; otherwise it deletes the detail and builds a new one through
 * the detail maker or a placeholder. showTitle copies the detail's title onto the view.
 */
#include "Orvel/views/ContentView.h"

#include "Orvel/state/Library.h"
#include "Orvel/views/AppSidebar.h"
#include "Orvel/views/SidebarSelection.h"
#include "Orvel/views/TextKeys.h"
#include "Orvel/views/WorkspacePlaceholder.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QStackedWidget>

#include <algorithm>

namespace orvel {

ContentView::ContentView(Library& library, UrlOpener openUrl, QWidget* parent, DetailMaker makeDetail)
    : QWidget(parent), m_library(library), m_makeDetail(std::move(makeDetail)),
      m_splitter(new QSplitter(Qt::Horizontal, this)), m_sidebar(new AppSidebar(library, std::move(openUrl))),
      m_detailStack(new QStackedWidget), m_emptyDetail(new QWidget) {
    setObjectName(QStringLiteral("contentView"));
    m_splitter->setObjectName(QStringLiteral("contentSplitter"));
    m_detailStack->setObjectName(QStringLiteral("detailStack"));
    m_emptyDetail->setObjectName(QStringLiteral("emptyDetail"));

    m_sidebar->setMinimumWidth(sidebarMinimumWidth);
    m_detailStack->addWidget(m_emptyDetail);
    m_splitter->addWidget(m_sidebar);
    m_splitter->addWidget(m_detailStack);
    m_splitter->setCollapsible(0, false);
    m_splitter->setCollapsible(1, false);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    // Before the view is shown, width() can be small: with a width of 100, 100 - 230 gives -130,
    // so the detail starts at 1 pixel and takes the stretch later.
    m_splitter->setSizes({sidebarWidth, std::max(width() - sidebarWidth, 1)});

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    connect(&library, &Library::selectionChanged, this, &ContentView::showDetail);
    connect(&library, &Library::appsChanged, this, &ContentView::showDetail);
    connect(&library, &Library::workspaceReplaced, this, &ContentView::showDetail);
    showDetail();
}

ContentView::~ContentView() = default;

void ContentView::showDetail() {
    const auto& chosen = m_library.selection();
    const TranslatableApp* app = chosen ? findApp(m_library.apps(), *chosen) : nullptr;
    Workspace* workspace = app ? &m_library.workspace(*app) : nullptr;
    // Same workspace and a live detail: nothing is rebuilt, so the detail keeps its state. Because
    // m_detailWorkspace is a QPointer, a destroyed workspace reads as null and never matches.
    if (workspace && m_detail && m_detailWorkspace == workspace)
        return;
    // Deleting the old detail also takes it out of the stack; its title connection goes with it.
    delete m_detail;
    m_detail = nullptr;
    m_detailWorkspace = workspace;
    if (!workspace) {
        m_detailStack->setCurrentWidget(m_emptyDetail);
        showTitle();
        return;
    }
    // Connected before the detail is shown, so later title changes reach showTitle.
    m_detail = m_makeDetail ? m_makeDetail(*workspace) : new WorkspacePlaceholder(*workspace);
    connect(m_detail, &QWidget::windowTitleChanged, this, &ContentView::showTitle);
    m_detailStack->addWidget(m_detail);
    m_detailStack->setCurrentWidget(m_detail);
    showTitle();
}

std::vector<QWidget*> ContentView::keyboardParts() const {
    return {m_sidebar, m_detailStack->currentWidget()};
}

bool ContentView::focusNextPrevChild(bool next) {
    // moveFocusWithin gets the first say; Qt's own focus chain is used only when it reports no
    // move.
    return moveFocusWithin(this, next) || QWidget::focusNextPrevChild(next);
}

void ContentView::showTitle() {
    const QString detailTitle = m_detail ? m_detail->windowTitle() : QString();
    // An empty detail title, or no detail at all, falls back to the localized app name.
    setWindowTitle(detailTitle.isEmpty() ? localized("Orvel") : detailTitle);
}

} // namespace orvel
