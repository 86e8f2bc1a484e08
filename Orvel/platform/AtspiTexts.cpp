/*
 * Turns what a toolkit publishes about an element into the texts the reader shows, and tests names
 * for the forms of type names. texts sorts a name, a description and a placeholder into title,
 * label, help and placeholder. mayNotBeShown and shownName work as a pair: the first decides
 * whether an element's labels are worth fetching, and the second picks the shown words from them.
 * The type-name tests accept only ASCII letters and digits, plus underscores and "+" for binding
 * names, so any other character makes them answer false.
 */
#include "Orvel/platform/AtspiTexts.h"

#include <algorithm>
#include <array>

namespace orvel::AtspiTexts {
namespace {

// An absent text and an empty one both come back as nothing, so callers test a single case.
std::optional<std::string> nonEmpty(const std::optional<std::string>& text) {
    if (!text || text->empty())
        return std::nullopt;
    return text;
}

bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A text as the toolkit shows a label that takes a mnemonic: an underscore marks the next character and
// a doubled one is shown single.
std::string withoutMnemonicMarks(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An underscore with a character after it is dropped and that character is kept as it is,
        // so "__" gives "_" and "_OK" gives "OK"; a trailing underscore stays.
        if (text[i] == '_' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

} // namespace

bool isToolkitTypeName(std::string_view name) {
    // The namespaces of GTK 4 and of the widget libraries built on it.
    constexpr std::array<std::string_view, 4> namespaces{"Gtk", "Adw", "Vte", "WebKit"};
    // No prefix starts another, so at most one can match.
    const auto space = std::find_if(namespaces.begin(), namespaces.end(),
                                    [&](std::string_view prefix) { return name.starts_with(prefix); });
    if (space == namespaces.end())
        return false;
    // What follows the namespace: "GtkMenuButton" leaves "MenuButton", while a bare "Gtk" or one
    // letter as in "GtkA" is refused below.
    const std::string_view type = name.substr(space->size());
    // The type's own capitalised name, of letters and digits.
    if (type.size() < 2 || !isUpper(type.front()))
        return false;
    return std::all_of(type.begin(), type.end(),
                       [](char c) { return isUpper(c) || isLower(c) || isDigit(c); });
}

bool isBindingTypeName(std::string_view name) {
    auto isIdentifier = [](std::string_view word) {
        return !word.empty() && !isDigit(word.front()) && std::all_of(word.begin(), word.end(), [](char c) {
            return isUpper(c) || isLower(c) || isDigit(c) || c == '_';
        });
    };
    constexpr std::string_view javaScript = "Gjs_";
    if (name.starts_with(javaScript))
        return isIdentifier(name.substr(javaScript.size()));
    // Modules are named in small letters, classes capitalised: "Ctrl+S" or "Shift+Tab" are keys.
    const std::size_t classAt = name.rfind('+');
    // The class is what follows the last "+". isIdentifier runs first, so name[classAt + 1] is
    // read only once the class is known to be nonempty. "Ctrl+S" passes here with class "S" and is
    // refused later at its module "Ctrl".
    if (classAt == std::string_view::npos || !isIdentifier(name.substr(classAt + 1)) ||
        !isUpper(name[classAt + 1]))
        return false;
    // Each part before the class is a module. Because the last "+" lies at classAt, find never
    // returns npos inside this loop. An empty part, as in "+Foo" or "a++Foo", fails isIdentifier.
    for (std::size_t start = 0; start < classAt;) {
        const std::size_t end = name.find('+', start);
        const std::string_view module = name.substr(start, end - start);
        if (!isIdentifier(module) || isUpper(module.front()))
            return false;
        start = end + 1;
    }
    return true;
}

bool hasTypeNameForm(std::string_view name) {
    if (name.empty() || !isUpper(name.front()))
        return false;
    // A second word starts where a capital follows a small letter or a digit: "YouTube" and
    // "X11Window" qualify, but "Window" and "HTML" do not.
    bool secondWord = false;
    for (std::size_t i = 1; i < name.size(); ++i) {
        if (!isUpper(name[i]) && !isLower(name[i]) && !isDigit(name[i]))
            return false;
        secondWord = secondWord || (isUpper(name[i]) && !isUpper(name[i - 1]));
    }
    return secondWord;
}

std::string shownName(const std::string& name, const std::vector<std::string>& labels) {
    // The first label that matches wins; with none, the name is kept.
    for (const std::string& label : labels) {
        if (label.empty())
            continue;
        // With name "_OK OK" and label "OK", the suffix " OK" is cut, leaving "_OK", which gives
        // "OK" once its marks are taken out. A name without that suffix is compared whole.
        const std::string_view set = name.ends_with(" " + label)
                                         ? std::string_view(name).substr(0, name.size() - label.size() - 1)
                                         : name;
        if (set == label || withoutMnemonicMarks(set) == label)
            return label;
    }
    return name;
}

bool mayNotBeShown(std::string_view name) {
    // Any underscore that is not the last character is a mark and answers true at once. A lone
    // trailing underscore is not, and the search then runs past the end.
    for (std::size_t at = name.find('_'); at != std::string_view::npos; at = name.find('_', at + 2))
        if (at + 1 < name.size())
            return true;
    // Each space splits the name in two, and equal halves are a set label repeated by its label's
    // text: "Save As Save As" splits equal at its second space.
    for (std::size_t space = name.find(' '); space != std::string_view::npos;
         space = name.find(' ', space + 1))
        if (name.substr(0, space) == name.substr(space + 1))
            return true;
    return false;
}

Texts texts(const Published& published) {
    const auto name = nonEmpty(published.name);
    auto description = nonEmpty(published.description);
    Texts out;
    // A name that is the shown content gives no title, yet below it still makes a description its
    // help rather than its label.
    if (!published.nameIsContent)
        out.title = name;
    out.placeholder = nonEmpty(published.placeholder);
    // Two absent optionals compare equal, which only resets a description that is already absent.
    if (description == name || description == out.placeholder)
        description.reset();
    if (!description)
        return out;
    // With description "Find files": a field described by its placeholder that has none gets it as
    // placeholder; otherwise a name "Search" makes it help, and no name makes it the label.
    if (published.describedByPlaceholder && !out.placeholder)
        out.placeholder = std::move(description);
    else if (name)
        out.help = std::move(description);
    else
        out.label = std::move(description);
    return out;
}

} // namespace orvel::AtspiTexts
