/*
 * Builds the strings screen: a toolbar above a horizontal splitter whose left side stacks the
 * strings table or the checklist over a divider and a footer, and whose right side holds the
 * inspector. The checklist, footer and inspector start as empty placeholders that the setters
 * replace later. Each setter deletes the widget it replaces. The page shown and the inspector's
 * visibility come from showContent, which runs again whenever the workspace's checklist flag, the
 * inspector wish or a replaced widget changes. The filter field and the workspace search follow
 * each other in both directions.
 */
#include "Orvel/views/StringsView.h"

#include "Orvel/state/Workspace.h"
#include "Orvel/views/FilterField.h"
#include "Orvel/views/FocusInTurn.h"
#include "Orvel/views/NewLanguageSheet.h"
#include "Orvel/views/StringsAlerts.h"
#include "Orvel/views/StringsTable.h"
#include "Orvel/views/StringsToolbar.h"

#include <QDialog>
#include <QFrame>
#include <QPointer>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orvel {

namespace {

// Only the footer placeholder gets this height; a footer given to setFooter keeps its own.
constexpr int kFooterHeight = 38;

QWidget* placeholder(const char* name, QWidget* parent) {
    auto* empty = new QWidget(parent);
    empty->setObjectName(QString::fromLatin1(name));
    return empty;
}

} // namespace

StringsView::StringsView(Workspace& workspace, PlatformServices& platform, QWidget* parent)
    : QWidget(parent), m_workspace(workspace) {
    setObjectName(QStringLiteral("stringsView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_toolbar = new StringsToolbar(workspace, this);
    outer->addWidget(m_toolbar);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("inspectorSplitter"));
    m_splitter->setChildrenCollapsible(false);
    outer->addWidget(m_splitter, 1);

    auto* main = new QWidget(m_splitter);
    m_stack = new QVBoxLayout(main);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);
    m_content = new QStackedWidget(main);
    m_table = new StringsTable(workspace, m_content);
    m_checklist = placeholder("checklistPlaceholder", m_content);
    m_content->addWidget(m_table);
    m_content->addWidget(m_checklist);
    m_stack->addWidget(m_content, 1);
    auto* divider = new QFrame(main);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    m_stack->addWidget(divider);
    m_footer = placeholder("footerPlaceholder", main);
    m_footer->setFixedHeight(kFooterHeight);
    m_stack->addWidget(m_footer);
    m_splitter->addWidget(main);
    m_splitter->setStretchFactor(0, 1);

    m_inspector = placeholder("inspectorPlaceholder", m_splitter);
    m_splitter->addWidget(m_inspector);
    m_splitter->setCollapsible(1, true);
    m_splitter->setStretchFactor(1, 0);
    fitInspector();

    m_alerts = new StringsAlerts(workspace, platform, this);

    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WidgetWithChildrenShortcut);
    // WidgetWithChildrenShortcut makes the Find keys act only while focus is inside this view.
    connect(find, &QShortcut::activated, m_toolbar->filterField(), &FilterField::focusField);

    FilterField* filter = m_toolbar->filterField();
    filter->setText(QString::fromStdString(workspace.search()));
    // textEdited fires only for typing, not for setText, so the workspace's searchChanged echo
    // below never loops back into setSearch.
    connect(filter, &FilterField::textEdited, this,
            [this](const QString& text) { m_workspace.setSearch(text.toStdString()); });
    connect(&workspace, &Workspace::searchChanged, filter,
            [this, filter] { filter->setText(QString::fromStdString(m_workspace.search())); });

    connect(m_toolbar, &StringsToolbar::newLanguageRequested, this, [this] { setShowNewLanguage(true); });
    connect(m_toolbar, &StringsToolbar::inspectorToggled, this,
            [this] { setShowInspector(!m_showInspector); });
    connect(m_toolbar, &StringsToolbar::liveRequested, this, [this](std::optional<std::string> language) {
        // With no live switch set yet, the request is dropped.
        if (m_liveSwitch)
            m_liveSwitch(std::move(language));
    });
    connect(m_splitter, &QSplitter::splitterMoved, this, &StringsView::inspectorMoved);
    connect(&workspace, &Workspace::checklistOpenChanged, this, &StringsView::showContent);
    connect(&workspace, &Workspace::appChanged, this,
            [this] { setWindowTitle(QString::fromStdString(m_workspace.app().name)); });
    setWindowTitle(QString::fromStdString(workspace.app().name));
    // A control that goes or greys as it acts (Keep, Fix, Retranslate, a step of a run) leaves the keys
    // with the chosen row of the table, or the checklist in its place: the next field in the focus chain
    // would take the next key as an edit.
    restFocusOn(this, [content = QPointer<QStackedWidget>(m_content)]() -> QWidget* {
        return content ? content->currentWidget() : nullptr;
    });
    showContent();
}

void StringsView::setChecklist(QWidget* checklist) {
    // The placeholder is removed before it is deleted. showContent then makes the new widget
    // current if the checklist is already open, because an added page does not become current by
    // itself.
    m_content->removeWidget(m_checklist);
    delete m_checklist;
    m_checklist = checklist;
    m_content->addWidget(checklist);
    showContent();
}

void StringsView::setFooter(QWidget* footer) {
    // replaceWidget hands back the old layout item, which is deleted here. The old widget itself
    // is deleted on the next line.
    delete m_stack->replaceWidget(m_footer, footer);
    delete m_footer;
    m_footer = footer;
}

void StringsView::setInspector(QWidget* inspector) {
    // Sizes are taken before the swap. Once the first width has been placed, the new inspector
    // keeps the width the person left. Before that, placeInspector sizes it on the first show.
    const QList<int> sizes = m_splitter->sizes();
    delete m_splitter->replaceWidget(1, inspector);
    m_inspector = inspector;
    // Minimum and maximum width belong to a widget, so each new inspector gets them again.
    fitInspector();
    if (m_inspectorPlaced)
        m_splitter->setSizes(sizes);
    showContent();
}

void StringsView::setContextSheet(SheetMaker maker) {
    m_contextSheet = std::move(maker);
}

void StringsView::setLiveSwitch(LiveSwitch liveSwitch) {
    m_liveSwitch = std::move(liveSwitch);
}

void StringsView::setShowInspector(bool show) {
    if (m_showInspector == show)
        return;
    m_showInspector = show;
    showContent();
    emit showInspectorChanged(show);
}

void StringsView::setShowNewLanguage(bool show) {
    if (m_showNewLanguage == show)
        return;
    m_showNewLanguage = show;
    if (!show)
        return;
    QPointer<Workspace> workspace(&m_workspace);
    NewLanguageSheet* sheet =
        NewLanguageSheet::present(this, m_workspace.languages(), [workspace](const std::string& code) {
            if (workspace)
                workspace->addLanguage(code);
        });
    // Resetting the flag when the sheet finishes lets the next request open a new sheet. While one
    // is open, a repeated request changes nothing.
    connect(sheet, &QDialog::finished, this, [this] { setShowNewLanguage(false); });
}

void StringsView::setShowContext(bool show) {
    if (m_showContext == show)
        return;
    m_showContext = show;
    emit showContextChanged(show);
    if (!show || !m_contextSheet)
        return;
    if (QDialog* sheet = m_contextSheet(this)) {
        // The sheet deletes itself when closed. open() returns at once, and the flag is cleared
        // through finished.
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        connect(sheet, &QDialog::finished, this, [this] { setShowContext(false); });
        sheet->open();
    }
}

std::vector<QWidget*> StringsView::keyboardParts() const {
    // Only the current page of the stack is listed, so the hidden one of table and checklist is
    // left out.
    return {m_toolbar, m_content->currentWidget(), m_inspector, m_footer};
}

void StringsView::showContent() {
    const bool checklist = m_workspace.checklistOpen();
    // The cast gives both branches of the conditional the same pointer type.
    m_content->setCurrentWidget(checklist ? m_checklist : static_cast<QWidget*>(m_table));
    // Opening the checklist hides the inspector without forgetting that the person wants it.
    m_inspector->setVisible(m_showInspector && !checklist);
}

void StringsView::fitInspector() {
    m_inspector->setMinimumWidth(kInspectorMinimum);
    m_inspector->setMaximumWidth(kInspectorMaximum);
}

void StringsView::placeInspector() {
    // Sizes given before the splitter has its width are shared out again when it gets one, and the
    // inspector would end at its minimum: its first width is set once the screen is shown at its size.
    if (m_inspectorPlaced || !isVisible())
        return;
    m_inspectorPlaced = true;
    const int room = m_splitter->width() - m_splitter->handleWidth();
    // Say the splitter is 1,205 wide with a 5 wide handle and the ideal width is 300: the room is
    // 1,200 and the table gets 900. When the room is below the ideal, the table's share is held at
    // 0 rather than going negative.
    m_splitter->setSizes({std::max(0, room - kInspectorIdeal), kInspectorIdeal});
}

void StringsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeInspector();
}

void StringsView::inspectorMoved() {
    // Dragged shut: the person no longer wants the column.
    if (m_inspector->isVisible() && m_splitter->sizes().value(1) == 0)
        setShowInspector(false);
}

} // namespace orvel
