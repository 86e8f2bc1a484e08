#include "Orvel/platform/AtspiElement.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <set>

#include "Orvel/platform/AtspiPlacement.h"
#include "Orvel/platform/AtspiTableRows.h"
#include "Orvel/platform/AtspiTexts.h"
#include "Orvel/platform/AtspiWindowOrder.h"
#include "Orvel/platform/MainThreadTime.h"

namespace orvel {
namespace {

using AtspiCalls::GObjectPtr;

constexpr AtspiFacts::Limits limits{
    // The reader never takes more nodes than this from one element; an app listing millions of children
    // must not make us build them all first.
    .children = 5000,
    // A whole document in a text view is no interface text.
    .textCharacters = 10000,
};
// Where the menu-bar search looks: the upper levels of the windows, where toolkits put the menu bar.
constexpr int menuBarSearchDepth = 5;
constexpr int menuBarSearchNodes = 500;

bool isTextContent(const std::string& role) {
    return role == "AXStaticText" || role == "AXHeading";
}

bool isEditableText(const std::string& role) {
    return role == "AXTextField" || role == "AXTextArea";
}

bool isMenuBar(const std::string& roleName) {
    return roleName == "menu bar";
}

// An open combo box draws its list as a window of its own over the app's, wherever it fits on screen,
// whatever layer the toolkit gives it.
bool isComboBox(const std::string& roleName) {
    return roleName == "combo box";
}

bool isColumnHeader(const std::string& roleName) {
    return roleName == "table column header" || roleName == "column header";
}

// Views whose children are rows and cells, most of them scrolled out of view in a long one.
bool isView(const std::string& roleName) {
    return roleName == "table" || roleName == "tree table" || roleName == "tree" || roleName == "list" ||
           roleName == "list box";
}

// Elements that show only a part of what they hold, through an area of their own: what lies outside it is
// scrolled away or cut off.
bool clipsByRole(const std::string& roleName) {
    return isView(roleName) || roleName == "scroll pane" || roleName == "viewport" ||
           roleName == "page tab list";
}

// Labels and controls: where a menu bar is looked for, their children are not.
bool holdsNoMenuBar(const std::string& roleName) {
    static const std::set<std::string, std::less<>> roles{
        "label",         "static",        "caption",      "paragraph", "heading",      "push button",
        "toggle button", "check box",     "radio button", "image",     "icon",         "link",
        "entry",         "password text", "spin button",  "slider",    "progress bar", "level bar",
        "scroll bar",    "separator",     "table cell",   "list item", "tree item"};
    return roles.contains(roleName);
}

// Elements that show no words of their own but hold elements that do: windows, containers, views and
// documents. GTK 4 names such an element, when the app does not, after its type.
bool holdsOthers(const std::string& roleName) {
    static const std::set<std::string, std::less<>> roles{
        "frame",       "window",     "dialog",     "filler",        "panel",    "grouping", "section",
        "scroll pane", "viewport",   "split pane", "layered pane",  "tool bar", "list",     "list box",
        "tree",        "tree table", "table",      "page tab list", "canvas",   "text",     "document frame"};
    return roles.contains(roleName);
}

AtspiRoleMap::AXRole mappedRole(const AtspiFacts::Facts& facts, const std::string& parentRole) {
    // Toolkits that mark no field single-line still mark the fields that take several lines.
    const bool singleLine = facts.roleName == "text" && (facts.states.singleLine || !facts.states.multiLine);
    return AtspiRoleMap::axRole(facts.roleName, parentRole, singleLine);
}

std::vector<AtspiAccessible*> pointers(const std::vector<GObjectPtr<AtspiAccessible>>& owned) {
    std::vector<AtspiAccessible*> out;
    out.reserve(owned.size());
    for (const auto& accessible : owned)
        out.push_back(accessible.get());
    return out;
}

AtspiPlacement::Look lookOf(const AtspiFacts::Facts& facts) {
    return {.showing = facts.states.showing, .visible = facts.states.visible, .extents = facts.extents};
}

GObjectPtr<AtspiAccessible> newReference(AtspiAccessible* accessible) {
    return GObjectPtr<AtspiAccessible>(static_cast<AtspiAccessible*>(g_object_ref(accessible)));
}

} // namespace

std::recursive_mutex& atspiLock() {
    static std::recursive_mutex lock;
    return lock;
}

AtspiElement::Read::Read(AtspiAccessible* application, pid_t pid, int timeoutMs)
    : exchange(timeoutMs), application(application) {
    exchange.setWorkDone([pid] { return MainThreadTime::of(pid); });
}

AtspiElement::AtspiElement(AtspiAccessible* accessible, std::string parentRole, Shape shape, Reach reach,
                           std::shared_ptr<Read> read)
    : m_accessible(accessible), m_parentRole(std::move(parentRole)), m_shape(shape), m_reach(reach),
      m_read(std::move(read)) {}

AtspiElement::~AtspiElement() {
    std::lock_guard guard(atspiLock());
    g_object_unref(m_accessible);
}

void AtspiElement::setMessagingTimeout(double seconds) {
    std::lock_guard guard(atspiLock());
    if (!std::isfinite(seconds) || seconds <= 0)
        return;
    const int milliseconds = static_cast<int>(std::min(seconds, 3600.0) * 1000);
    AtspiCalls::setTimeout(milliseconds);
    m_read->exchange.setTimeout(milliseconds);
}

void AtspiElement::setStopToken(std::stop_token stop) {
    std::lock_guard guard(atspiLock());
    m_read->exchange.setStop(std::move(stop));
}

bool AtspiElement::cut() const {
    std::lock_guard guard(atspiLock());
    return m_read->exchange.cut();
}

bool AtspiElement::lost() const {
    std::lock_guard guard(atspiLock());
    return m_read->exchange.lost();
}

std::optional<AXValue> AtspiElement::attribute(const std::string& name) const {
    std::lock_guard guard(atspiLock());
    switch (m_shape) {
    case Shape::application:
        return applicationAttribute(name);
    case Shape::menuOfTitle:
        if (name == "AXRole")
            return std::string("AXMenu");
        if (name == "AXChildren")
            return children();
        return std::nullopt;
    case Shape::element:
        break;
    }
    return elementAttribute(name);
}

const AtspiFacts::Facts& AtspiElement::facts() const {
    if (!m_facts) {
        std::vector<AtspiFacts::Facts> read;
        AtspiFacts::read({m_accessible}, AtspiFacts::all, limits, m_read->exchange, read);
        m_facts = std::move(read.front());
    }
    return *m_facts;
}

const std::string& AtspiElement::roleName() const {
    return facts().roleName;
}

const AtspiRoleMap::AXRole& AtspiElement::role() const {
    if (!m_role)
        m_role = mappedRole(facts(), m_parentRole);
    return *m_role;
}

std::vector<GObjectPtr<AtspiAccessible>> AtspiElement::listedChildren() const {
    std::vector<GObjectPtr<AtspiAccessible>> out;
    if (const auto& listed = facts().children) {
        for (const auto& child : *listed)
            out.push_back(newReference(child.get()));
        return out;
    }
    if (isView(roleName())) {
        if (auto indices = showingRows())
            return AtspiTableRows::childrenAt(m_read->exchange, m_accessible, *indices);
        // Only a read of what shows asks a view by its rows, and it has its own reasons to be cut.
        constexpr std::array<AtspiFacts::Question, 1> children{AtspiFacts::Question::children};
        std::vector<AtspiFacts::Facts> asked;
        AtspiFacts::read({m_accessible}, children, limits, m_read->exchange, asked);
        if (auto& listed = asked.front().children)
            return std::move(*listed);
    }
    return AtspiCalls::childrenOneByOne(m_read->exchange, m_accessible, limits.children);
}

std::optional<AtspiRect> AtspiElement::viewArea() const {
    if (!facts().extents)
        return std::nullopt;
    return AtspiPlacement::cut(m_visible, facts().extents);
}

// A Qt widget draws nothing outside its own area, whatever it is; elsewhere only the scrolling and paging
// containers cut off what they hold.
bool AtspiElement::clipsWhatItHolds() const {
    return clipsByRole(roleName()) || toolkit() == "Qt";
}

std::optional<AtspiRect> AtspiElement::visibleToChildren() const {
    return clipsWhatItHolds() ? AtspiPlacement::cut(m_visible, facts().extents) : m_visible;
}

std::optional<std::vector<int>> AtspiElement::showingRows() const {
    if (m_reach != Reach::onScreen || !facts().hasTable || !facts().extents)
        return std::nullopt;
    // A view wholly outside its window shows nothing; its headers are still looked at.
    AtspiTableRows::ShowingChildren showing = AtspiTableRows::showingIndices(
        m_read->exchange, m_accessible,
        viewArea().value_or(AtspiRect{.x = 0, .y = 0, .width = 0, .height = 0}));
    if (showing.partial)
        m_read->exchange.markPartial();
    return std::move(showing.indices);
}

// What the screen does not show (closed menus, hidden pages and dialogs, scrolled-away rows, docks put
// far outside their window) is no context of what it shows; the menu bar is read on its own.
AtspiPlacement::Presence AtspiElement::presence(const AtspiFacts::Facts& child,
                                                const std::optional<AtspiRect>& rows) const {
    using AtspiPlacement::Presence;
    if (isMenuBar(child.roleName))
        return Presence::hidden;
    const bool popup = opensSurface(child);
    // What a view holds (its headers as its cells) shows only inside the view's own area, its rows only
    // below its column headers; scrolled away, they may lie over the headers or over the view's
    // neighbours in the window.
    if (!popup && m_shape == Shape::element && isView(roleName()) && facts().extents && child.extents &&
        AtspiPlacement::placed(*child.extents)) {
        const std::optional<AtspiRect> area = isColumnHeader(child.roleName) ? viewArea() : rows;
        if (!area || !AtspiPlacement::showsIn(*child.extents, *area))
            return Presence::hidden;
    }
    const AtspiPlacement::Look look = lookOf(child);
    if (m_shape == Shape::application)
        return AtspiPlacement::isShownWindow(look) ? Presence::onScreen : Presence::hidden;
    return AtspiPlacement::presence(look, popup ? std::nullopt : visibleToChildren(), marksNothingShowing());
}

bool AtspiElement::opensSurface(const AtspiFacts::Facts& child) const {
    return m_shape == Shape::element && (child.popup || isComboBox(roleName()));
}

// A menu, a popover or a tooltip opened from inside a scrolled pane lies over the pane's edge or outside
// it; what lies within the area the element lets show is read alike whether it is a popup or not, so only
// the others are asked.
void AtspiElement::findPopups(const std::vector<GObjectPtr<AtspiAccessible>>& found,
                              std::vector<AtspiFacts::Facts>& facts) const {
    if (m_shape != Shape::element)
        return;
    const std::optional<AtspiRect> area = visibleToChildren();
    if (!area)
        return;
    const bool byVisibility = marksNothingShowing();
    std::vector<AtspiAccessible*> reaching;
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (AtspiPlacement::presence(lookOf(facts[i]), std::nullopt, byVisibility) ==
                AtspiPlacement::Presence::onScreen &&
            !AtspiPlacement::inside(*facts[i].extents, *area)) {
            reaching.push_back(found[i].get());
            at.push_back(i);
        }
    }
    constexpr std::array<AtspiFacts::Question, 1> layer{AtspiFacts::Question::layer};
    std::vector<AtspiFacts::Facts> asked;
    AtspiFacts::read(reaching, layer, limits, m_read->exchange, asked);
    for (std::size_t j = 0; j < at.size() && j < asked.size(); ++j)
        facts[at[j]].popup = asked[j].popup;
}

std::vector<bool> AtspiElement::holdPlaced(const std::vector<GObjectPtr<AtspiAccessible>>& found,
                                           std::vector<AtspiFacts::Facts>& facts,
                                           const std::vector<std::size_t>& at) const {
    constexpr std::array<AtspiFacts::Question, 1> children{AtspiFacts::Question::children};
    std::vector<AtspiAccessible*> holders;
    for (std::size_t i : at)
        holders.push_back(found[i].get());
    std::vector<AtspiFacts::Facts> listed;
    AtspiFacts::read(holders, children, limits, m_read->exchange, listed);
    std::vector<AtspiAccessible*> held;
    std::vector<std::size_t> heldBy;
    for (std::size_t j = 0; j < listed.size(); ++j)
        if (listed[j].children)
            for (const auto& child : *listed[j].children) {
                held.push_back(child.get());
                heldBy.push_back(j);
            }
    std::vector<AtspiFacts::Facts> looks;
    AtspiFacts::read(held, AtspiFacts::firstLook, limits, m_read->exchange, looks);
    std::vector<bool> out(at.size(), false);
    const bool byVisibility = marksNothingShowing();
    for (std::size_t k = 0; k < looks.size() && k < held.size(); ++k) {
        if (AtspiPlacement::presence(lookOf(looks[k]), std::nullopt, byVisibility) ==
            AtspiPlacement::Presence::onScreen)
            out[heldBy[k]] = true;
    }
    for (std::size_t j = 0; j < at.size(); ++j)
        facts[at[j]].children = std::move(listed[j].children);
    return out;
}

std::optional<AtspiRect> AtspiElement::rowArea(const std::vector<AtspiFacts::Facts>& children) const {
    std::optional<AtspiRect> area = viewArea();
    if (!area)
        return area;
    long long top = area->y;
    for (const AtspiFacts::Facts& child : children)
        if (isColumnHeader(child.roleName) && child.states.showing && child.extents &&
            AtspiPlacement::placed(*child.extents))
            top = std::max(top, static_cast<long long>(child.extents->y) + child.extents->height);
    const long long bottom = static_cast<long long>(area->y) + area->height;
    if (top >= bottom)
        return std::nullopt;
    area->height = static_cast<int>(bottom - top);
    area->y = static_cast<int>(top);
    return area;
}

std::vector<AtspiElement::Child> AtspiElement::readChildren() const {
    std::vector<GObjectPtr<AtspiAccessible>> found = listedChildren();
    std::vector<AtspiFacts::Facts> facts;
    if (m_reach == Reach::everything) {
        AtspiFacts::read(pointers(found), AtspiFacts::all, limits, m_read->exchange, facts);
    } else {
        // Whether a child is on screen is asked of all of them; the rest only of those that are. One that
        // the toolkit shows without a place is looked into only when it holds what has one (a notebook's
        // page while its tabs are hidden): a row scrolled out of its view, a label at no point, holds none.
        AtspiFacts::read(pointers(found), AtspiFacts::firstLook, limits, m_read->exchange, facts);
        findPopups(found, facts);
        const std::optional<AtspiRect> rows = isView(roleName()) ? rowArea(facts) : std::nullopt;
        std::vector<std::size_t> shown;
        std::vector<std::size_t> unplaced;
        for (std::size_t i = 0; i < found.size(); ++i) {
            const AtspiPlacement::Presence where = presence(facts[i], rows);
            if (where == AtspiPlacement::Presence::onScreen)
                shown.push_back(i);
            else if (where == AtspiPlacement::Presence::unplaced &&
                     !isTextContent(mappedRole(facts[i], roleName()).role))
                unplaced.push_back(i);
        }
        const std::vector<bool> holders = holdPlaced(found, facts, unplaced);
        std::vector<GObjectPtr<AtspiAccessible>> shownFound;
        std::vector<AtspiFacts::Facts> shownFacts;
        for (std::size_t i : shown) {
            shownFound.push_back(std::move(found[i]));
            shownFacts.push_back(std::move(facts[i]));
        }
        readRest(shownFound, shownFacts);
        // Back in the order the toolkit lists them.
        std::vector<Child> out;
        std::size_t nextShown = 0;
        std::size_t nextUnplaced = 0;
        for (std::size_t i = 0; i < found.size(); ++i) {
            if (nextShown < shown.size() && shown[nextShown] == i) {
                out.push_back({std::move(shownFound[nextShown]), std::move(shownFacts[nextShown])});
                ++nextShown;
            } else if (nextUnplaced < unplaced.size() && unplaced[nextUnplaced] == i) {
                if (holders[nextUnplaced])
                    out.push_back({std::move(found[i]), std::move(facts[i]), true});
                ++nextUnplaced;
            }
        }
        return out;
    }
    std::vector<Child> out;
    for (std::size_t i = 0; i < found.size(); ++i)
        out.push_back({std::move(found[i]), std::move(facts[i])});
    return out;
}

// A label's text comes with the rest of its facts; other elements are asked which interfaces they have.
void AtspiElement::readRest(const std::vector<GObjectPtr<AtspiAccessible>>& found,
                            std::vector<AtspiFacts::Facts>& facts) const {
    // Only GTK 4 names a label by more than its text; elsewhere the name is the text.
    const bool byCharacters = namesUnnamedByType();
    std::vector<std::span<const AtspiFacts::Question>> questions;
    std::vector<bool> showsText;
    for (const AtspiFacts::Facts& child : facts) {
        showsText.push_back(isTextContent(mappedRole(child, roleName()).role));
        if (showsText.back())
            questions.emplace_back(
                byCharacters ? std::span<const AtspiFacts::Question>(AtspiFacts::restLookOfTextByCharacters)
                             : AtspiFacts::restLookOfText);
        else if (isView(child.roleName))
            questions.emplace_back(AtspiFacts::restLookOfView);
        else
            questions.emplace_back(AtspiFacts::restLook);
    }
    AtspiFacts::read(
        pointers(found), [&](std::size_t i) { return questions[i]; }, limits, m_read->exchange, facts);
    // GTK 4 answers a label's whole text as empty: its characters are asked for by their count, and one
    // that counts none shows nothing, whatever name the toolkit gives it. A label without a text interface
    // is asked for its name and what it holds.
    std::vector<AtspiAccessible*> counted;
    std::vector<std::size_t> countedAt;
    std::vector<AtspiAccessible*> named;
    std::vector<std::size_t> namedAt;
    for (std::size_t i = 0; i < facts.size(); ++i) {
        if (!showsText[i])
            continue;
        if (!byCharacters) {
            facts[i].children.emplace();
        } else if (facts[i].text && !facts[i].text->empty()) {
            facts[i].name = facts[i].text;
            facts[i].children.emplace();
        } else {
            (facts[i].text ? counted : named).push_back(found[i].get());
            (facts[i].text ? countedAt : namedAt).push_back(i);
        }
    }
    std::vector<std::optional<std::string>> shown =
        AtspiCalls::texts(m_read->exchange, counted, limits.textCharacters);
    for (std::size_t j = 0; j < countedAt.size(); ++j) {
        AtspiFacts::Facts& label = facts[countedAt[j]];
        label.text = std::move(shown[j]);
        if (label.text && !label.text->empty())
            label.name = label.text;
        label.children.emplace();
    }
    std::vector<AtspiFacts::Facts> more;
    AtspiFacts::read(named, AtspiFacts::restLookOfEmptyText, limits, m_read->exchange, more);
    for (std::size_t j = 0; j < namedAt.size(); ++j) {
        facts[namedAt[j]].name = std::move(more[j].name);
        facts[namedAt[j]].children = std::move(more[j].children);
    }
}

std::shared_ptr<AtspiElement> AtspiElement::element(Child child) const {
    auto out = std::make_shared<AtspiElement>(child.accessible.release(), roleName(), Shape::element, m_reach,
                                              m_read);
    // The application's children are the windows themselves; a popup is drawn as one, over everything.
    out->m_visible = m_shape == Shape::application || opensSurface(child.facts)
                         ? AtspiPlacement::cut(std::nullopt, child.facts.extents)
                         : visibleToChildren();
    out->m_unplaced = child.unplaced;
    if (child.facts.text)
        out->m_content = std::move(child.facts.text);
    out->m_facts = std::move(child.facts);
    return out;
}

AXElementList AtspiElement::children() const {
    std::vector<std::shared_ptr<AtspiElement>> elements;
    for (Child& child : readChildren())
        elements.push_back(element(std::move(child)));
    readContents(elements);
    return {elements.begin(), elements.end()};
}

// The texts that siblings show are asked for together rather than one element at a time, and so are the
// labels of those whose GTK 4 name may not be what they show.
void AtspiElement::readContents(const std::vector<std::shared_ptr<AtspiElement>>& elements) const {
    std::vector<AtspiElement*> holders;
    std::vector<AtspiAccessible*> accessibles;
    std::vector<const AtspiElement*> labelled;
    for (const auto& element : elements) {
        const std::string& role = element->role().role;
        if (element->mayNotShowItsName())
            labelled.push_back(element.get());
        if (!element->m_content && element->facts().hasText && !element->m_unplaced &&
            (isTextContent(role) || isEditableText(role) || element->offersTextOfItsOwn())) {
            holders.push_back(element.get());
            accessibles.push_back(element->m_accessible);
        }
    }
    std::vector<std::optional<std::string>> read =
        AtspiCalls::texts(m_read->exchange, accessibles, limits.textCharacters);
    for (std::size_t i = 0; i < holders.size(); ++i)
        holders[i]->m_content = std::move(read[i]);
    if (!labelled.empty())
        readLabelTexts(labelled);
}

const std::optional<std::string>& AtspiElement::content() const {
    if (!m_content)
        m_content =
            std::move(AtspiCalls::texts(m_read->exchange, {m_accessible}, limits.textCharacters).front());
    return *m_content;
}

const std::string& AtspiElement::toolkit() const {
    if (!m_read->toolkit)
        m_read->toolkit = AtspiCalls::toolkitName(m_read->exchange, m_read->application.get()).value_or("");
    return *m_read->toolkit;
}

// Qt describes an empty single-line field that nothing else describes by its placeholder.
bool AtspiElement::describesFieldsByPlaceholder() const {
    return toolkit() == "Qt";
}

bool AtspiElement::namesUnnamedByType() const {
    // The same toolkit: GTK 4.
    return marksNothingShowing();
}

const std::vector<std::string>& AtspiElement::labelTexts() const {
    if (!m_labelTexts)
        readLabelTexts({this});
    return *m_labelTexts;
}

void AtspiElement::readLabelTexts(const std::vector<const AtspiElement*>& elements) const {
    std::vector<AtspiAccessible*> children;
    std::vector<std::size_t> ends;
    for (const AtspiElement* element : elements) {
        if (const auto& listed = element->facts().children)
            for (const auto& child : *listed)
                children.push_back(child.get());
        ends.push_back(children.size());
    }
    constexpr std::array<AtspiFacts::Question, 2> questions{AtspiFacts::Question::role,
                                                            AtspiFacts::Question::name};
    std::vector<AtspiFacts::Facts> asked;
    AtspiFacts::read(children, questions, limits, m_read->exchange, asked);
    std::size_t child = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        std::vector<std::string>& shown = elements[i]->m_labelTexts.emplace();
        for (; child < ends[i]; ++child)
            if (asked[child].roleName == "label" && asked[child].name && !asked[child].name->empty())
                shown.push_back(*asked[child].name);
    }
}

bool AtspiElement::mayNotShowItsName() const {
    const auto& name = facts().name;
    return name && !m_unplaced && !isTextContent(role().role) && namesUnnamedByType() &&
           AtspiTexts::mayNotBeShown(*name);
}

bool AtspiElement::nameIsTheToolkits(const std::string& name) const {
    if (!namesUnnamedByType())
        return false;
    // An app's own widget types are named as the toolkit's: on an element that shows no words of its
    // own, a name of that form is its type's, while a control's may be the one the app gave it.
    const bool typeName = AtspiTexts::isToolkitTypeName(name) || AtspiTexts::isBindingTypeName(name) ||
                          (holdsOthers(roleName()) && AtspiTexts::hasTypeNameForm(name));
    // A notebook's tabs are all named alike by the toolkit, in the desktop's language; their label
    // children show what the app wrote.
    const bool tab = roleName() == "page tab";
    if (!typeName && !tab)
        return false;
    const std::vector<std::string> labels = labelTexts();
    const bool labelled = std::find(labels.begin(), labels.end(), name) != labels.end();
    return typeName ? !labelled : !labelled && !labels.empty();
}

bool AtspiElement::marksNothingShowing() const {
    if (!m_read->marksNothingShowing) {
        const std::string version =
            AtspiCalls::toolkitVersion(m_read->exchange, m_read->application.get()).value_or("");
        int major = 0;
        std::from_chars(version.data(), version.data() + version.size(), major);
        m_read->marksNothingShowing = toolkit() == "GTK" && major >= 4;
    }
    return *m_read->marksNothingShowing;
}

AXElementList AtspiElement::windows() const {
    std::vector<Child> windows = readChildren();
    std::vector<AtspiWindowOrder::Window> facts;
    for (const Child& window : windows)
        facts.push_back({.active = window.facts.states.active, .showing = window.facts.states.showing});
    AXElementList out;
    for (std::size_t index : AtspiWindowOrder::frontToBack(facts))
        out.push_back(element(std::move(windows[index])));
    return out;
}

std::optional<AXValue> AtspiElement::applicationAttribute(const std::string& name) const {
    if (name == "AXRole")
        return std::string("AXApplication");
    if (name == "AXTitle")
        return AtspiCalls::name(m_read->exchange, m_accessible);
    if (name == "AXWindows" || name == "AXChildren")
        return windows();
    if (name == "AXMenuBar")
        return menuBar();
    return std::nullopt;
}

std::optional<AXValue> AtspiElement::elementAttribute(const std::string& name) const {
    const AtspiRoleMap::AXRole& mapped = role();
    if (name == "AXRole")
        return mapped.role;
    if (name == "AXSubrole")
        return mapped.subrole;
    if (name == "AXTitle" || name == "AXDescription" || name == "AXHelp" || name == "AXPlaceholderValue")
        return textAttribute(name);
    if (name == "AXValue")
        return value();
    if (name == "AXPosition" || name == "AXSize")
        return extentsAttribute(name);
    if (name == "AXChildren") {
        if (mapped.titlesMenu) {
            g_object_ref(m_accessible);
            return AXElementList{std::make_shared<AtspiElement>(m_accessible, roleName(), Shape::menuOfTitle,
                                                                m_reach, m_read)};
        }
        return children();
    }
    return std::nullopt;
}

const AtspiTexts::Texts& AtspiElement::texts() const {
    if (m_texts)
        return *m_texts;
    if (m_unplaced)
        return m_texts.emplace();
    const std::string& role = this->role().role;
    AtspiTexts::Published published;
    published.name = facts().name;
    if (published.name && !isTextContent(role) && nameIsTheToolkits(*published.name))
        published.name.reset();
    if (published.name && mayNotShowItsName())
        published.name = AtspiTexts::shownName(*published.name, labelTexts());
    published.description = facts().description;
    published.nameIsContent = isTextContent(role);
    if (isEditableText(role)) {
        published.placeholder =
            AtspiCalls::objectAttribute(m_read->exchange, m_accessible, "placeholder-text");
        published.describedByPlaceholder = role == "AXTextField" && facts().hasText &&
                                           content().value_or("x").empty() && describesFieldsByPlaceholder();
    }
    m_texts = AtspiTexts::texts(published);
    return *m_texts;
}

std::optional<AXValue> AtspiElement::textAttribute(const std::string& attribute) const {
    const AtspiTexts::Texts& texts = this->texts();
    const std::optional<std::string>& text = attribute == "AXTitle"         ? texts.title
                                             : attribute == "AXDescription" ? texts.label
                                             : attribute == "AXHelp"        ? texts.help
                                                                            : texts.placeholder;
    if (!text)
        return std::nullopt;
    return *text;
}

std::optional<AXValue> AtspiElement::value() const {
    if (m_unplaced)
        return std::nullopt;
    const std::string& role = this->role().role;
    if (isTextContent(role) || isEditableText(role)) {
        // GTK 4 answers a label's whole text as empty; its name is the text then.
        if (facts().hasText)
            if (const auto& text = content();
                text && (!text->empty() || !isTextContent(role) || !facts().name))
                return *text;
        // A label without a text interface shows its name.
        if (!isTextContent(role) || !facts().name)
            return std::nullopt;
        return *facts().name;
    }
    // Any other element that offers a text shows that text, not a number: a spin button "Automatic" at 0,
    // an icon view's item its label.
    if (facts().hasText) {
        if (!offersTextOfItsOwn())
            return std::nullopt;
        const auto& text = content();
        if (!text || text->empty() || text == facts().name)
            return std::nullopt;
        return *text;
    }
    if (facts().hasValue && this->role().showsValue)
        if (auto current = AtspiCalls::currentValue(m_read->exchange, m_accessible))
            return *current;
    return std::nullopt;
}

bool AtspiElement::offersTextOfItsOwn() const {
    const auto& name = facts().name;
    return facts().hasText && (role().showsValue || !name || name->empty());
}

std::optional<AXValue> AtspiElement::extentsAttribute(const std::string& name) const {
    // Extents that place nothing are no frame.
    const auto& rect = facts().extents;
    if (!rect || !AtspiPlacement::placed(*rect))
        return std::nullopt;
    if (name == "AXPosition")
        return AXPoint{static_cast<double>(rect->x), static_cast<double>(rect->y)};
    return AXSize{static_cast<double>(rect->width), static_cast<double>(rect->height)};
}

// Toolkits put the menu bar inside a window rather than on the application: a breadth-first search of
// the upper levels of the windows finds it, each level asked together.
std::optional<AXElementRef> AtspiElement::menuBar() const {
    constexpr std::array<AtspiFacts::Question, 1> role{AtspiFacts::Question::role};
    constexpr std::array<AtspiFacts::Question, 1> children{AtspiFacts::Question::children};
    std::vector<GObjectPtr<AtspiAccessible>> level = listedChildren();
    std::vector<std::string> parentRoles(level.size(), "application");
    int visited = 0;
    for (int depth = 1; depth <= menuBarSearchDepth && !level.empty() && visited < menuBarSearchNodes;
         ++depth) {
        level.resize(std::min<std::size_t>(level.size(), menuBarSearchNodes - visited));
        visited += static_cast<int>(level.size());
        std::vector<AtspiFacts::Facts> facts;
        AtspiFacts::read(pointers(level), role, limits, m_read->exchange, facts);
        for (std::size_t i = 0; i < level.size(); ++i)
            if (isMenuBar(facts[i].roleName))
                return std::make_shared<AtspiElement>(level[i].release(), parentRoles[i], Shape::element,
                                                      Reach::everything, m_read);
        if (depth == menuBarSearchDepth)
            break;
        // As in the window's read, a view's rows are not listed: no menu bar lies among them, and a long
        // view would cost the app seconds to list. Nor are those of a label or a control, which hold none.
        std::vector<AtspiAccessible*> parents;
        std::vector<std::size_t> parentAt;
        for (std::size_t i = 0; i < level.size(); ++i)
            if (!isView(facts[i].roleName) && !holdsNoMenuBar(facts[i].roleName)) {
                parents.push_back(level[i].get());
                parentAt.push_back(i);
            }
        std::vector<AtspiFacts::Facts> listed;
        AtspiFacts::read(parents, children, limits, m_read->exchange, listed);
        std::vector<GObjectPtr<AtspiAccessible>> next;
        std::vector<std::string> nextParentRoles;
        for (std::size_t j = 0; j < listed.size() && j < parents.size(); ++j) {
            if (!listed[j].children)
                continue;
            for (auto& child : *listed[j].children) {
                next.push_back(std::move(child));
                nextParentRoles.push_back(facts[parentAt[j]].roleName);
            }
        }
        level = std::move(next);
        parentRoles = std::move(nextParentRoles);
    }
    return std::nullopt;
}

} // namespace orvel
