/*
 * Checks AtspiTexts. The texts function maps what an element publishes onto the four texts kept:
 * title, label, help and placeholder. What it publishes is a name, a description, a placeholder
 * attribute and two flags. Three predicates sort names into toolkit class names, names of that
 * form and type names as a language binding spells them.
 */
#include <gtest/gtest.h>

#include "Orvel/platform/AtspiTexts.h"

namespace orvel {
namespace {

using AtspiTexts::Published;
using AtspiTexts::Texts;

// Builds a Published from positional arguments so each case fits on one line; the placeholder
// defaults to absent and both flags to false.
Published published(std::optional<std::string> name, std::optional<std::string> description,
                    std::optional<std::string> placeholder = std::nullopt, bool nameIsContent = false,
                    bool describedByPlaceholder = false) {
    Published out;
    out.name = std::move(name);
    out.description = std::move(description);
    out.placeholder = std::move(placeholder);
    out.nameIsContent = nameIsContent;
    out.describedByPlaceholder = describedByPlaceholder;
    return out;
}

Texts texts(std::optional<std::string> title, std::optional<std::string> label,
            std::optional<std::string> help, std::optional<std::string> placeholder) {
    // Members are given in Texts' declared order: title, label, help, placeholder.
    return Texts{std::move(title), std::move(label), std::move(help), std::move(placeholder)};
}

TEST(AtspiTextsTests, NameAndDescriptionBecomeTitleLabelTooltipAndPlaceholder) {
    struct Case {
        std::string name;
        Published published;
        Texts expected;
    };
    const auto none = std::nullopt;
    // A description becomes the help beside a name but the label without one, and is dropped when
    // it repeats the name. Empty strings count as absent. With nameIsContent the name is not a
    // title. A description equal to the placeholder attribute, or flagged describedByPlaceholder,
    // becomes the placeholder rather than the help or label.
    const std::vector<Case> cases{
        {"a name alone", published("Save", none), texts("Save", none, none, none)},
        {"a description beside a name is the tooltip", published("Save", "Saves the file"),
         texts("Save", none, "Saves the file", none)},
        {"a description alone names the element", published(none, "Zoom in"),
         texts(none, "Zoom in", none, none)},
        {"empty texts are absent", published("", ""), texts(none, none, none, none)},
        {"a description that repeats the name", published("Save", "Save"), texts("Save", none, none, none)},
        {"a label's tooltip", published("Hello", "Greets you", none, true),
         texts(none, none, "Greets you", none)},
        {"the toolkit's placeholder attribute", published(none, "Search here", "Search here"),
         texts(none, none, none, "Search here")},
        {"the placeholder attribute beside a tooltip", published("Name", "Your full name", "Jane Doe"),
         texts("Name", none, "Your full name", "Jane Doe")},
        {"an empty field described by its placeholder", published(none, "Type a name", none, false, true),
         texts(none, none, none, "Type a name")},
        {"a named empty field described by its placeholder",
         published("Name", "Type a name", none, false, true), texts("Name", none, none, "Type a name")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AtspiTexts::texts(c.published), c.expected);
    }
}

// GTK 4 names a widget nothing names by its class; names of the same form that an app gives stay.
TEST(AtspiTextsTests, OnlyTheToolkitsClassNamesAreTakenForTypeNames) {
    struct Case {
        std::string name;
        bool typeName;
        // True for names in the class-name form that are the app's own, such as "YouTube" or
        // "Gtk4Widget", which hasTypeNameForm accepts but isToolkitTypeName rejects.
        bool appTypeForm = false;
        // As a language binding spells the app's own types.
        bool bindingType = false;
    };
    // Near misses stay out: a bare prefix, a space, a trailing ellipsis, a lowercase letter after
    // the prefix, and shortcuts or "C++" whose plus signs do not join names as a binding's do.
    const std::vector<Case> cases{
        {"GtkMenuButton", true},
        {"AdwGizmo", true},
        {"GtkImage", true},
        {"AdwHeaderBar", true},
        {"Gtk4Widget", false, true},
        {"Press me", false},
        {"OK", false},
        {"iPhone", false},
        {"Tab", false},
        {"Gtk", false},
        {"Gtk Button", false},
        {"GtkButton…", false},
        {"", false},
        {"YouTube", false, true},
        {"GitHub", false, true},
        {"PayPal", false, true},
        {"WhatsApp", false, true},
        {"DarkMode", false, true},
        {"NamesWindow", false, true},
        {"Gtkfoo", false},
        {"Gjs_MainWindow", false, false, true},
        {"Gjs_SidebarRow", false, false, true},
        {"__main__+NotesWindow", false, false, true},
        {"app+views+Sidebar", false, false, true},
        {"Ctrl+S", false},
        {"Shift+Tab", false},
        {"Gjs_", false},
        {"C++", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AtspiTexts::isBindingTypeName(c.name), c.bindingType) << c.name;
        EXPECT_EQ(AtspiTexts::isToolkitTypeName(c.name), c.typeName) << c.name;
        // A binding's type name is not counted as having the form: hasTypeNameForm is expected
        // true exactly for toolkit names and the app's own class-form names.
        EXPECT_EQ(AtspiTexts::hasTypeNameForm(c.name), c.typeName || c.appTypeForm) << c.name;
    }
}

} // namespace
} // namespace orvel
