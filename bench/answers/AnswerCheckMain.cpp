// Runs the answer check over the human translations of real string catalogs and prints how many it
// refuses, by reason: every sound translation it refuses is a fault of the check, since a model that
// answered the same would be asked again and could end untranslated. It also counts, by step and
// kind of edit, the translations that the clean-up before the check changes: a sound text may only
// be changed as a careful translator would accept, so every other kind of edit is a fault too. With
// --list it prints each refusal and each change. A folder or catalog that cannot be read, or a folder
// without a catalog, ends it with a non-zero exit.
//
//   orvel_answer_check [--list] FOLDER-OR-CATALOG...

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/answers/HumanAnswers.h"
#include "bench/answers/TextChange.h"
#include "core/TextReplacing.h"
#include "engine/model/PluralExamples.h"
#include "engine/pipeline/Normalizer.h"
#include "engine/pipeline/Validation.h"
#include "engine/pipeline/ValidationLists.h"

namespace fs = std::filesystem;
using namespace orvel;

namespace {

struct Catalog {
    fs::path path;
    std::string table;
};

// A folder given that cannot be read or holds no catalog, or a catalog that cannot be read: counts
// over what could be read would pass for a check of everything asked for.
struct ReadProblems {
    std::vector<std::string> lines;

    void add(const fs::path& where, const std::string& what) {
        lines.push_back(where.string() + ": " + what);
    }
};

// Names what could not be read on the error output; the exit status of a run that read too little.
int reportProblems(const ReadProblems& problems) {
    for (const auto& line : problems.lines)
        std::cerr << line << "\n";
    std::cerr << "the check is incomplete: " << problems.lines.size()
              << " folders or catalogs could not be read\n";
    return 1;
}

// The catalogs under each argument, without following links out of the folders given.
std::vector<Catalog> catalogs(const std::vector<std::string>& arguments, ReadProblems& problems) {
    std::vector<Catalog> found;
    for (const fs::path root : arguments) {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(root, error);
        if (fs::is_regular_file(status)) {
            found.push_back({root, root.stem().string()});
            continue;
        }
        if (fs::is_symlink(status)) {
            problems.add(root, "is a link, which is not followed: give the folder it leads to");
            continue;
        }
        if (!fs::is_directory(status)) {
            problems.add(root, error ? error.message() : "no such folder or string catalog");
            continue;
        }
        const std::size_t before = found.size();
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file() && !it->is_symlink() && it->path().extension() == ".xcstrings")
                found.push_back({it->path(), it->path().stem().string()});
        if (error)
            problems.add(root, "cannot be read: " + error.message());
        else if (found.size() == before)
            problems.add(root, "holds no string catalog (.xcstrings)");
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return found;
}

// What the clean-up changed in one translation: each changed step's class, with the text before and after.
struct Change {
    std::string kind;
    std::string before;
    std::string after;
};

// The answer as the translate pass would hand it on: cleaned, then checked like a model's answer,
// with no key terms chosen and no reference.
struct Handed {
    std::optional<std::string> text;
    std::optional<Validation::PluralForms> forms;
    std::vector<Change> changes;
};

Handed cleaned(const bench::HumanAnswer& answer) {
    Handed handed;
    const std::string& english = answer.source.text;
    const auto clean = [&](const std::string& text) {
        return Normalizer::normalize(
            text, english, answer.language,
            [&](std::string_view step, std::string_view before, std::string_view after) {
                handed.changes.push_back({std::string(step) + ": " + bench::changeClass(before, after),
                                          std::string(before), std::string(after)});
            });
    };
    if (answer.text)
        handed.text = clean(*answer.text);
    if (answer.plural) {
        handed.forms.emplace();
        for (const auto& [category, form] : *answer.plural)
            handed.forms->emplace(category, clean(form));
    }
    return handed;
}

std::optional<std::string> refusal(const bench::HumanAnswer& answer, const Handed& handed) {
    if (auto problem = Validation::problem(handed.text, handed.forms, answer.source, answer.language))
        return problem;
    return Validation::termProblem(answer.source, handed.text, handed.forms, answer.language, {}, {},
                                   std::nullopt);
}

// The reason with what belongs to this one source cut out, so that refusals group by their cause.
std::string reasonKind(std::string reason, const bench::HumanAnswer& answer) {
    if (const auto missing = reason.find("; missing: "); missing != std::string::npos)
        reason.resize(missing);
    reason = text::replacingAll(reason, PluralExamples::describe(answer.language), "<categories>");
    reason = text::replacingAll(reason, Validation::placeholderList(answer.source.text), "<placeholders>");
    for (const std::string category : {"zero", "one", "two", "few", "many", "other"})
        reason = text::replacingAll(reason, "\"" + category + "\" form", "\"<category>\" form");
    return reason;
}

// One field of a listed line: its line breaks and tabs written as escapes.
std::string field(std::string_view text) {
    return text::replacingAll(text::replacingAll(text, "\n", "\\n"), "\t", "\\t");
}

std::string shown(const bench::HumanAnswer& answer) {
    if (answer.text && !(answer.plural && !answer.plural->empty()))
        return field(*answer.text);
    std::string forms;
    for (const auto& [category, form] : answer.plural.value_or(Validation::PluralForms{}))
        forms += (forms.empty() ? "" : " | ") + category + ": " + field(form);
    return forms;
}

// One line a count, the largest first.
void printByCount(const std::map<std::string, std::size_t>& counts) {
    std::vector<std::pair<std::string, std::size_t>> rows(counts.begin(), counts.end());
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [row, count] : rows)
        std::cout << count << "\t" << row << "\n";
}

} // namespace

int main(int argc, char** argv) {
    bool list = false;
    std::vector<std::string> roots;
    for (int at = 1; at < argc; ++at) {
        if (std::string_view(argv[at]) == "--list")
            list = true;
        else
            roots.emplace_back(argv[at]);
    }
    if (roots.empty()) {
        std::cerr << "usage: orvel_answer_check [--list] FOLDER-OR-CATALOG...\n";
        return 2;
    }
    std::size_t checked = 0;
    std::size_t refused = 0;
    std::size_t changed = 0;
    std::set<std::string> languages;
    std::map<std::string, std::size_t> byReason;
    std::map<std::string, std::size_t> byChange;
    ReadProblems problems;
    for (const auto& catalog : catalogs(roots, problems)) {
        std::vector<bench::HumanAnswer> answers;
        try {
            answers = bench::humanAnswers(StringCatalog::load(catalog.path), catalog.table);
        } catch (const std::exception& error) {
            problems.add(catalog.path, error.what());
            continue;
        }
        for (const auto& answer : answers) {
            ++checked;
            languages.insert(answer.language);
            const Handed handed = cleaned(answer);
            std::set<std::string> kinds;
            for (const auto& change : handed.changes) {
                kinds.insert(change.kind);
                if (list)
                    std::cout << "changed\t" << catalog.path.string() << "\t" << answer.language << "\t"
                              << field(answer.source.text) << "\t" << field(change.before) << "\t"
                              << field(change.after) << "\t" << change.kind << "\n";
            }
            changed += kinds.empty() ? 0 : 1;
            for (const auto& kind : kinds)
                ++byChange[kind];
            const auto reason = refusal(answer, handed);
            if (!reason)
                continue;
            ++refused;
            ++byReason[reasonKind(*reason, answer)];
            if (list)
                std::cout << "refused\t" << catalog.path.string() << "\t" << answer.language << "\t"
                          << field(answer.source.text) << "\t" << shown(answer) << "\t" << *reason << "\n";
        }
    }
    // Counts over nothing read would read as a check that found nothing to refuse.
    if (checked == 0 && !problems.lines.empty())
        return reportProblems(problems);
    std::cout << "checked " << checked << " human translations in " << languages.size()
              << " languages; refused " << refused << "\n";
    printByCount(byReason);
    std::cout << "the clean-up before the check changed " << changed << " of them, by step and edit:\n";
    printByCount(byChange);
    return problems.lines.empty() ? 0 : reportProblems(problems);
}
