#pragma once
// Toolkits publish an element's texts as its AT-SPI name and description; the reader wants a title, a
// label, a tooltip and a placeholder. A description beside a name is the element's tooltip; a
// description that is all an element has names it. The placeholder is the toolkit's "placeholder-text"
// attribute where it sets one; Qt instead describes a field that nothing else describes by its
// placeholder, so an empty single-line field of a Qt app takes its description as its placeholder.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvel::AtspiTexts {

struct Published {
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> placeholder;
    // The element's name is the text it shows (labels, headings), which it gives as its value.
    bool nameIsContent = false;
    // The element is an empty single-line field of a toolkit that describes such a field by its placeholder.
    bool describedByPlaceholder = false;
};

struct Texts {
    std::optional<std::string> title;
    std::optional<std::string> label;
    std::optional<std::string> help;
    std::optional<std::string> placeholder;

    bool operator==(const Texts&) const = default;
};

// Empty texts count as absent; a description that repeats the name or the placeholder adds nothing.
Texts texts(const Published& published);

// Whether a name is the type name that GTK 4 gives a widget nothing else names: a class of the toolkit or of
// the libraries built on it, its namespace joined to a capitalised type ("GtkMenuButton", "AdwGizmo"). Names
// of that form that an app gives ("YouTube", "DarkMode", "NamesWindow") are no type names.
bool isToolkitTypeName(std::string_view name);

// Whether a name is a type's name as a language binding registers it with the toolkit, which no text a
// person reads is spelled like: JavaScript types "Gjs_" and the class ("Gjs_MainWindow"), Python types the
// module's and the class's names joined by "+" ("__main__+NotesWindow", "app+views+Sidebar").
bool isBindingTypeName(std::string_view name);

// Whether a name has the form of any type's name, an app's own included: capitalised words run together,
// of letters and digits ("ClocksWindow", "GlCategoryList", and as well "YouTube"). Only where an element
// shows no words of its own does the form tell a type's name.
bool hasTypeNameForm(std::string_view name);

// The words an element shows, from its name and the texts of its labels (GTK 4). The toolkit names an
// element by the label the app set, as the app wrote it, then by the texts of the labels that label it:
// a button of "_OK" is named "_OK OK" and shows "OK". When the name is such a set label, with or without
// the labels' text after it, and that label shows it with its mnemonic marks taken out, the label's text
// is what shows; otherwise the name stands as it is.
std::string shownName(const std::string& name, const std::vector<std::string>& labels);

// Whether a name can differ from what the element's labels show (shownName): it holds a mnemonic mark,
// or it is a set label followed by the same words. Only such a name is worth asking the labels for.
bool mayNotBeShown(std::string_view name);

} // namespace orvel::AtspiTexts
