#pragma once
// One element of another process's AT-SPI tree behind the reader's element interface. Only the desktop
// backends include this header: it brings in libatspi and GLib.

#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include <atspi/atspi.h>

#include "Orvel/platform/AtspiCalls.h"
#include "Orvel/platform/AtspiExchange.h"
#include "Orvel/platform/AtspiFacts.h"
#include "Orvel/platform/AtspiPlacement.h"
#include "Orvel/platform/AtspiRoleMap.h"
#include "Orvel/platform/AtspiTexts.h"
#include "engine/capture/AXElement.h"

namespace orvel {

// libatspi keeps one connection and one cache for the whole process and is not thread-safe: every call
// into it holds this lock.
std::recursive_mutex& atspiLock();

class AtspiElement : public AXElement {
  public:
    enum class Shape {
        // The process itself: its windows and its menu bar.
        application,
        element,
        // The menu that a menu title (an element whose role titlesMenu) holds: the same element's children.
        menuOfTitle,
    };

    // How much of the tree below an element its read takes in.
    enum class Reach {
        // What the screen shows: only showing elements, and no menu bar, which is read on its own.
        onScreen,
        // Everything, closed menus included: the menu bar's read.
        everything,
    };

    // What every element of one read shares: its exchange with the other process, and what it learns once.
    struct Read {
        // Takes over one reference to the application element of the process `pid`.
        Read(AtspiAccessible* application, pid_t pid, int timeoutMs);

        AtspiExchange exchange;
        AtspiCalls::GObjectPtr<AtspiAccessible> application;
        // The toolkit's name ("Qt", "GTK", ...), asked on first need.
        std::optional<std::string> toolkit;
        // The toolkit marks no element inside a window as showing (GTK 4): what is visible with an area
        // inside its window shows. Asked on first need.
        std::optional<bool> marksNothingShowing;
    };

    // Takes over one reference to `accessible`. `parentRole` is the AT-SPI role name of its parent.
    AtspiElement(AtspiAccessible* accessible, std::string parentRole, Shape shape, Reach reach,
                 std::shared_ptr<Read> read);
    ~AtspiElement() override;
    AtspiElement(const AtspiElement&) = delete;
    AtspiElement& operator=(const AtspiElement&) = delete;

    std::optional<AXValue> attribute(const std::string& name) const override;
    // The read's own time-out, and libatspi's, which is one for every call of the process.
    void setMessagingTimeout(double seconds) override;
    void setStopToken(std::stop_token stop) override;
    bool cut() const override;
    bool lost() const override;

  private:
    struct Child {
        AtspiCalls::GObjectPtr<AtspiAccessible> accessible;
        AtspiFacts::Facts facts;
        // Shown by the toolkit but placed nowhere: read only for what it holds.
        bool unplaced = false;
    };

    const AtspiFacts::Facts& facts() const;
    const std::string& roleName() const;
    const AtspiRoleMap::AXRole& role() const;
    std::vector<AtspiCalls::GObjectPtr<AtspiAccessible>> listedChildren() const;
    // The part of a view's frame that its window and the ancestors that clip let show.
    std::optional<AtspiRect> viewArea() const;
    // Whether what the element holds shows only inside its own area.
    bool clipsWhatItHolds() const;
    // The part of the screen in which the element's children can show.
    std::optional<AtspiRect> visibleToChildren() const;
    // The indices of the children that can show, for a view that can tell them by its rows.
    std::optional<std::vector<int>> showingRows() const;
    std::vector<Child> readChildren() const;
    // Whether the child is drawn on a surface of its own: then it starts from its own area, whatever cuts
    // what the element lets show.
    bool opensSurface(const AtspiFacts::Facts& child) const;
    // Asks which of the children that reach outside what the element lets show are popups.
    void findPopups(const std::vector<AtspiCalls::GObjectPtr<AtspiAccessible>>& found,
                    std::vector<AtspiFacts::Facts>& facts) const;
    void readRest(const std::vector<AtspiCalls::GObjectPtr<AtspiAccessible>>& found,
                  std::vector<AtspiFacts::Facts>& facts) const;
    // `rows` is where a view's rows show (rowArea).
    AtspiPlacement::Presence presence(const AtspiFacts::Facts& child,
                                      const std::optional<AtspiRect>& rows) const;
    // Which of the unplaced children at `at` hold an element placed of its own; the others show nothing.
    std::vector<bool> holdPlaced(const std::vector<AtspiCalls::GObjectPtr<AtspiAccessible>>& found,
                                 std::vector<AtspiFacts::Facts>& facts,
                                 const std::vector<std::size_t>& at) const;
    // The part of a view's area below the column headers among its children.
    std::optional<AtspiRect> rowArea(const std::vector<AtspiFacts::Facts>& children) const;
    AXElementList children() const;
    AXElementList windows() const;
    std::shared_ptr<AtspiElement> element(Child child) const;
    void readContents(const std::vector<std::shared_ptr<AtspiElement>>& elements) const;
    const std::optional<std::string>& content() const;
    const std::string& toolkit() const;
    bool describesFieldsByPlaceholder() const;
    bool marksNothingShowing() const;
    // The toolkit names a widget that nothing names by its type's name (GTK 4).
    bool namesUnnamedByType() const;
    // The texts of the labels among the element's children, read on first use unless read with its
    // siblings'.
    const std::vector<std::string>& labelTexts() const;
    void readLabelTexts(const std::vector<const AtspiElement*>& elements) const;
    // GTK 4 names the element by the label it was set, which may not be what its labels show.
    bool mayNotShowItsName() const;
    // Whether GTK 4 gave the element its name rather than the app: its type's name, unless a label of
    // the element shows those words, or a tab's "Tab" beside the label that shows the tab's own words.
    bool nameIsTheToolkits(const std::string& name) const;
    std::optional<AXValue> elementAttribute(const std::string& name) const;
    std::optional<AXValue> applicationAttribute(const std::string& name) const;
    const AtspiTexts::Texts& texts() const;
    std::optional<AXValue> textAttribute(const std::string& attribute) const;
    std::optional<AXValue> value() const;
    // Whether the element, neither a label nor a field, shows a text its name does not give (a spin
    // button's entry, an icon view's item); where it does not, its text interface holds the same words.
    bool offersTextOfItsOwn() const;
    std::optional<AXValue> extentsAttribute(const std::string& name) const;
    std::optional<AXElementRef> menuBar() const;

    AtspiAccessible* m_accessible;
    std::string m_parentRole;
    Shape m_shape;
    Reach m_reach;
    std::shared_ptr<Read> m_read;
    // The part of the screen that the element's window and every ancestor that clips what it holds let
    // show; what lies outside it is not on screen. Nothing where no bound is known.
    std::optional<AtspiRect> m_visible;
    // The toolkit shows the element but places it nowhere: it shows nothing itself, only what it holds.
    bool m_unplaced = false;
    // Read together for all children of an element when its children are read, or on first use.
    mutable std::optional<AtspiFacts::Facts> m_facts;
    // The characters of its text interface, once read.
    mutable std::optional<std::optional<std::string>> m_content;
    mutable std::optional<AtspiRoleMap::AXRole> m_role;
    mutable std::optional<AtspiTexts::Texts> m_texts;
    mutable std::optional<std::vector<std::string>> m_labelTexts;
};

} // namespace orvel
