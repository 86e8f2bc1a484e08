/*
 * A fixed-size dialog for editing a workspace's translation context: style pickers, the chosen
 * terms and their translations, the developer's text, free notes and a glossary grid. Every edit
 * goes straight to the workspace. The app, language, project and notes signals then call refresh,
 * which reapplies every section from the workspace, so the widgets hold nothing beyond the rows
 * they reuse. Term rows are keyed by term and glossary rows by position. Rows that go away are
 * retired lazily. Done and dismissal both strip blank terms from the notes before closing.
 */
#include "Orvel/views/ContextSheet.h"

#include "Orvel/state/Workspace.h"
#include "Orvel/views/AutoGrowTextEdit.h"
#include "Orvel/views/ContextSheetRules.h"
#include "Orvel/views/FocusInTurn.h"
#include "Orvel/views/FormSection.h"
#include "Orvel/views/Palette.h"
#include "Orvel/views/PlainText.h"
#include "Orvel/views/TextKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvel {

namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

QLabel* gridHeader(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    Palette::setTextColour(label, Palette::secondary());
    return label;
}

QGridLayout* makeGrid(QWidget* parent) {
    auto* grid = new QGridLayout(parent);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    return grid;
}

// Writing only on a difference keeps the cursor and selection of a field being typed in, because
// the refresh after each edit hands back the same text; setText does not emit textEdited, so this
// never loops back into the workspace.
void setFieldText(QLineEdit* field, const QString& text) {
    if (field->text() != text)
        field->setText(text);
}

// A row that goes while its own field may be reporting an edit: hidden now, deleted later.
void retire(QWidget* widget) {
    // Leaving the layout frees the grid cell now, while the deferred delete waits until the signal
    // that may still be using the widget has returned.
    if (QLayout* layout = widget->parentWidget()->layout())
        layout->removeWidget(widget);
    widget->hide();
    widget->deleteLater();
}

QPushButton* plainButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    // Without auto-default, Return in the form never clicks these buttons; it goes to Done, the
    // default button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

ContextSheet::ContextSheet(Workspace& workspace, QWidget* parent) : QDialog(parent), m_workspace(workspace) {
    setObjectName(QStringLiteral("contextSheet"));
    // The size is fixed; a long form scrolls inside the area below.
    setFixedSize(sheetWidth, sheetHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("contextHeader"));
    QFont headline = m_header->font();
    headline.setBold(true);
    m_header->setFont(headline);
    m_header->setContentsMargins(16, 16, 16, 4);
    column->addWidget(m_header);

    auto* scroll = new QScrollArea(this);
    // The form scrolls to the field Tab reaches; the area itself is no stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* form = new QWidget;
    auto* sections = new QVBoxLayout(form);
    sections->setContentsMargins(16, 12, 16, 12);
    sections->setSpacing(16);

    m_styleSection = new FormSection(localized("Style"), form);
    m_termsPicker = new QComboBox(m_styleSection);
    m_termsPicker->setObjectName(QStringLiteral("termsPicker"));
    // Item order is a rule: showStyle treats index 0 as keep-common, and the activated handler
    // looks the index up in TranslationStyle::allTerms, which must list the values in the same
    // order (likewise for the address items and allAddresses).
    m_termsPicker->addItem(localized("Keep common ones"));
    m_termsPicker->addItem(localized("Translate all"));
    m_addressPicker = new QComboBox(m_styleSection);
    m_addressPicker->setObjectName(QStringLiteral("addressPicker"));
    m_addressPicker->addItem(localized("Informal"));
    m_addressPicker->addItem(localized("Formal"));
    m_styleSection->addLabelledRow(localized("English terms"), m_termsPicker);
    m_styleSection->addLabelledRow(localized("Form of address"), m_addressPicker);
    sections->addWidget(m_styleSection);

    m_termsSection = new FormSection(localized("Terms"), form);
    auto* termsGrid = new QWidget(m_termsSection);
    // Row 0 of each grid holds the headers, so entry rows start at 1 in showTerms, orderTabs and
    // addGlossaryRow.
    m_termsGrid = makeGrid(termsGrid);
    m_termsGrid->addWidget(gridHeader(localized("Term"), termsGrid), 0, 0);
    m_termsGrid->addWidget(gridHeader(localized("Translation"), termsGrid), 0, 1);
    m_termsGrid->setColumnStretch(1, 1);
    m_termsSection->addRow(termsGrid);
    m_chooseAgain = plainButton(localized("Choose Again"), "chooseTermsAgain", m_termsSection);
    m_termsSection->addRow(m_chooseAgain, Qt::AlignLeft);
    sections->addWidget(m_termsSection);

    m_developerSection = new FormSection(localized("From the developer"), form);
    m_developerText = new QLabel(m_developerSection);
    m_developerText->setObjectName(QStringLiteral("developerText"));
    m_developerText->setTextFormat(Qt::PlainText);
    m_developerText->setWordWrap(true);
    m_developerText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_developerSection->addRow(m_developerText);
    sections->addWidget(m_developerSection);

    auto* notesSection = new FormSection(localized("Your notes"), form);
    // At least 90 pixels high, and as high as the notes are.
    m_notesEditor = new AutoGrowTextEdit(5, 0, notesSection);
    m_notesEditor->setObjectName(QStringLiteral("notesEditor"));
    m_notesEditor->setAccessibleName(localized("Your notes"));
    notesSection->addRow(m_notesEditor);
    sections->addWidget(notesSection);

    auto* glossarySection = new FormSection(localized("Glossary"), form);
    auto* glossaryGrid = new QWidget(glossarySection);
    m_glossaryGrid = makeGrid(glossaryGrid);
    m_glossaryGrid->addWidget(gridHeader(localized("Term"), glossaryGrid), 0, 0);
    m_glossaryGrid->addWidget(gridHeader(localized("Note"), glossaryGrid), 0, 1);
    m_glossaryGrid->addWidget(gridHeader(localized("Keep as is"), glossaryGrid), 0, 2);
    m_glossaryGrid->setColumnStretch(0, 1);
    m_glossaryGrid->setColumnStretch(1, 2);
    glossarySection->addRow(glossaryGrid);
    m_addTerm = plainButton(localized("Add Term"), "addGlossaryTerm", glossarySection);
    glossarySection->addRow(m_addTerm, Qt::AlignLeft);
    sections->addWidget(glossarySection);
    sections->addStretch();
    scroll->setWidget(form);
    column->addWidget(scroll, 1);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 12, 16, 16);
    footer->addStretch();
    m_done = new QPushButton(localized("Done"), this);
    m_done->setObjectName(QStringLiteral("contextDone"));
    m_done->setDefault(true);
    footer->addWidget(m_done);
    column->addLayout(footer);

    // activated fires only on a person's choice, not on setCurrentIndex in showStyle, so a refresh
    // never writes the style back.
    connect(m_termsPicker, &QComboBox::activated, this, [this](int index) {
        m_workspace.setStyle(styleWithTerms(m_workspace.project(), TranslationStyle::allTerms.at(index)));
    });
    connect(m_addressPicker, &QComboBox::activated, this, [this](int index) {
        m_workspace.setStyle(
            styleWithAddress(m_workspace.project(), TranslationStyle::allAddresses.at(index)));
    });
    // Empty terms make showTerms retire every term row and hide this section.
    connect(m_chooseAgain, &QPushButton::clicked, this, [this] { m_workspace.setTerms({}); });
    connect(m_notesEditor, &AutoGrowTextEdit::edited, this, [this](const QString& text) {
        // The notes are read, changed and written back whole, so the glossary travels along
        // unchanged.
        AppNotes notes = m_workspace.notes();
        notes.notes = text.toStdString();
        m_workspace.setNotes(std::move(notes));
    });
    connect(m_addTerm, &QPushButton::clicked, this,
            [this] { m_workspace.setNotes(withNewGlossaryRow(m_workspace.notes())); });
    connect(m_done, &QPushButton::clicked, this, &ContextSheet::finish);
    // Choose Again, or a term's field emptied, takes its section or row away: the focus stays with the
    // style above, never in the next term's field, where the next key would edit that term too.
    restFocusOn(this, [this]() -> QWidget* {
        // The address picker is hidden while the workspace has no language, so the focus then
        // rests on Done.
        return m_addressPicker->isVisible() ? static_cast<QWidget*>(m_addressPicker) : m_done;
    });

    for (auto signal : {&Workspace::appChanged, &Workspace::languageChanged, &Workspace::projectChanged,
                        &Workspace::notesChanged})
        connect(&m_workspace, signal, this, &ContextSheet::refresh);
    refresh();
}

ContextSheet* ContextSheet::present(Workspace& workspace, QWidget* parent) {
    // Parented to the top-level window so the sheet is modal to that window. open() returns at
    // once, and the sheet deletes itself on close.
    auto* sheet = new ContextSheet(workspace, parent ? parent->window() : nullptr);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
    return sheet;
}

void ContextSheet::reject() {
    // Escape or closing the window does the same cleanup as Done, so blank terms never outlast the
    // sheet.
    m_workspace.setNotes(withoutBlankTerms(m_workspace.notes()));
    QDialog::reject();
}

void ContextSheet::refresh() {
    setPlainText(m_header, localizedFormat("Context for %@", {fromUtf8(m_workspace.app().name)}));
    showStyle();
    showTerms();
    const std::optional<QString> developer = developerText(m_workspace.app());
    setPlainText(m_developerText, developer.value_or(QString()));
    // The section shows only when developerText gives a value.
    m_developerSection->setVisible(developer.has_value());
    m_notesEditor->showText(fromUtf8(m_workspace.notes().notes));
    showGlossary();
    // Tab order is set last, after showTerms and showGlossary have made or retired their fields.
    orderTabs();
}

void ContextSheet::orderTabs() {
    // Rows are made as terms come, after Done in the focus chain; Tab follows the form as it reads.
    std::vector<QWidget*> order{m_termsPicker, m_addressPicker};
    // QGridLayout never lowers its row count, so rows left empty by retired terms are passed over
    // by the null checks.
    for (int row = 1; row < m_termsGrid->rowCount(); ++row)
        if (QLayoutItem* field = m_termsGrid->itemAtPosition(row, 1); field && field->widget())
            order.push_back(field->widget());
    // The developer's text takes no Tab stop, but a click gives it the focus and Tab goes on from there.
    order.insert(order.end(), {m_chooseAgain, m_developerText, m_notesEditor});
    for (const GlossaryRow& row : m_glossaryRows)
        order.insert(order.end(), {row.term, row.note, row.keep});
    order.insert(order.end(), {m_addTerm, m_done});
    // Chains neighbours pairwise: {a, b, c} gives a then b, then b then c.
    for (std::size_t next = 1; next < order.size(); ++next)
        QWidget::setTabOrder(order[next - 1], order[next]);
}

void ContextSheet::showStyle() {
    // Without a project the pickers show the default style.
    const TranslationStyle style = m_workspace.project() ? m_workspace.project()->style : TranslationStyle{};
    m_termsPicker->setCurrentIndex(style.terms == TranslationStyle::Terms::keepCommon ? 0 : 1);
    m_addressPicker->setCurrentIndex(style.address == TranslationStyle::Address::informal ? 0 : 1);
    m_styleSection->setVisible(m_workspace.language().has_value());
}

void ContextSheet::showTerms() {
    // With no language there are no terms: every existing field is retired and the section is
    // hidden.
    const std::vector<std::pair<std::string, std::string>> terms =
        m_workspace.language() ? m_workspace.sortedTerms()
                               : std::vector<std::pair<std::string, std::string>>();
    // Holds the fields still in use; after the loop m_termFields holds only fields whose terms are
    // gone.
    std::map<std::string, QLineEdit*> kept;
    QWidget* grid = m_termsGrid->parentWidget();
    int row = 1;
    for (const auto& [term, translation] : terms) {
        QLineEdit* field = nullptr;
        // An existing field is reused, so one being typed in keeps its focus and cursor.
        if (auto shown = m_termFields.find(term); shown != m_termFields.end()) {
            field = shown->second;
            m_termFields.erase(shown);
        } else {
            field = new QLineEdit(grid);
            field->setObjectName(QStringLiteral("termField_") + fromUtf8(term));
            field->setAccessibleName(fromUtf8(term));
            // The term is captured by value, so each field always writes its own term.
            connect(field, &QLineEdit::textEdited, this,
                    [this, term](const QString& text) { m_workspace.setTerm(term, text.toStdString()); });
        }
        // Rows are placed again in sorted order; a label per row keeps its term with its field.
        auto* label = grid->findChild<QLabel*>(QStringLiteral("termLabel_") + fromUtf8(term),
                                               Qt::FindDirectChildrenOnly);
        if (!label) {
            label = new QLabel(grid);
            label->setObjectName(QStringLiteral("termLabel_") + fromUtf8(term));
            setPlainText(label, fromUtf8(term));
        }
        // Taking both out and placing them again follows the sorted order: with "Cancel" and
        // "Save" at rows 1 and 2, adding "Open" puts it at row 2 and moves "Save" to row 3.
        m_termsGrid->removeWidget(label);
        m_termsGrid->removeWidget(field);
        m_termsGrid->addWidget(label, row, 0);
        m_termsGrid->addWidget(field, row, 1);
        setFieldText(field, fromUtf8(translation));
        kept.emplace(term, field);
        ++row;
    }
    for (const auto& [term, field] : m_termFields) {
        if (auto* label = grid->findChild<QLabel*>(QStringLiteral("termLabel_") + fromUtf8(term),
                                                   Qt::FindDirectChildrenOnly)) {
            // The name is cleared first, so a term that returns before the deferred delete gets a
            // fresh label instead of finding the retiring one.
            label->setObjectName({});
            retire(label);
        }
        retire(field);
    }
    m_termFields = std::move(kept);
    // With no terms to show, the whole section is hidden.
    m_termsSection->setVisible(!terms.empty());
}

void ContextSheet::showGlossary() {
    const AppNotes& notes = m_workspace.notes();
    // Glossary rows are matched by position and only grow or shrink at the end; each kept row's
    // widgets then show whatever entry now sits at its position.
    while (m_glossaryRows.size() < notes.glossary.size())
        addGlossaryRow();
    while (m_glossaryRows.size() > notes.glossary.size()) {
        const GlossaryRow& row = m_glossaryRows.back();
        retire(row.term);
        retire(row.note);
        retire(row.keep);
        m_glossaryRows.pop_back();
    }
    for (std::size_t position = 0; position < m_glossaryRows.size(); ++position) {
        const GlossaryRow& row = m_glossaryRows[position];
        setFieldText(row.term, fromUtf8(glossaryTerm(notes, position)));
        setFieldText(row.note, fromUtf8(glossaryNote(notes, position)));
        // setChecked would emit toggled and write the same value back; the line edits need no
        // blocker because setText does not emit textEdited.
        const QSignalBlocker quiet(row.keep);
        row.keep->setChecked(keepsAsIs(notes, position));
    }
}

void ContextSheet::addGlossaryRow() {
    const std::size_t position = m_glossaryRows.size();
    // Plus one because row 0 holds the headers: entry 0 goes on grid row 1.
    const int gridRow = static_cast<int>(position) + 1;
    QWidget* grid = m_glossaryGrid->parentWidget();
    GlossaryRow row{new QLineEdit(grid), new QLineEdit(grid), new QCheckBox(grid)};
    const QString suffix = QString::number(position);
    row.term->setObjectName(QStringLiteral("glossaryTerm_") + suffix);
    row.term->setAccessibleName(localized("Term"));
    row.note->setObjectName(QStringLiteral("glossaryNote_") + suffix);
    row.note->setAccessibleName(localized("Note"));
    row.keep->setObjectName(QStringLiteral("glossaryKeep_") + suffix);
    row.keep->setAccessibleName(localized("Keep as is"));
    m_glossaryGrid->addWidget(row.term, gridRow, 0);
    m_glossaryGrid->addWidget(row.note, gridRow, 1);
    m_glossaryGrid->addWidget(row.keep, gridRow, 2, Qt::AlignCenter);
    // Every write goes through the workspace; a position that is gone drops it.
    const auto assign = [this](std::optional<AppNotes> notes) {
        if (notes)
            m_workspace.setNotes(std::move(*notes));
    };
    // The position is fixed when the row is made; since rows only come and go at the end, a living
    // row's position stays its own.
    connect(row.term, &QLineEdit::textEdited, this, [this, position, assign](const QString& text) {
        assign(withGlossaryTerm(m_workspace.notes(), position, text.toStdString()));
    });
    connect(row.note, &QLineEdit::textEdited, this, [this, position, assign](const QString& text) {
        assign(withGlossaryNote(m_workspace.notes(), position, text.toStdString()));
    });
    connect(row.keep, &QCheckBox::toggled, this, [this, position, assign](bool keep) {
        assign(withKeepAsIs(m_workspace.notes(), position, keep));
    });
    m_glossaryRows.push_back(row);
}

void ContextSheet::finish() {
    // Same cleanup as reject, but the dialog closes as accepted.
    m_workspace.setNotes(withoutBlankTerms(m_workspace.notes()));
    accept();
}

} // namespace orvel
