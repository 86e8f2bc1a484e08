/*
 * Chooses the word each key term of an app gets in one target language. choose starts from the
 * job's terms and maps glossary entries not to be translated to themselves; then, while the
 * candidate phrases are counted, the chat client is prepared and the language notes' fixed terms
 * go into the same result on other threads. Candidates already chosen are dropped and capitalised
 * ones kept as written; each of the rest gets examples, reference wording and evidence from
 * termItem and goes to the model in chunks. parse keeps only answers for terms that chunk asked
 * for.
 */
#include "engine/pipeline/TermChoice.h"

#include <algorithm>
#include <future>
#include <set>

#include "core/CharacterCase.h"
#include "core/Regex.h"
#include "core/TaskGroup.h"
#include "core/TextPieces.h"
#include "core/TextSplitting.h"
#include "core/Unicode.h"
#include "engine/model/ChatClient.h"
#include "engine/model/LanguageNotes.h"
#include "engine/model/TermsRequest.h"
#include "engine/pipeline/Normalizer.h"

namespace orvel::Terms {
namespace {

constexpr std::size_t examplesPerTerm = 2;
constexpr std::size_t evidenceEntries = 3;
constexpr int examplesAtOnce = 4;

// Runs `work` on a thread of its own; where no thread can be had, only once its future is waited for.
template <class Work>
std::future<void> beside(Work work) {
    // The library picks either policy; a deferred task runs only on get or wait, on the thread
    // that calls it.
    return std::async(std::launch::async | std::launch::deferred, std::move(work));
}

// The manifest's glossary, then the person's.
std::vector<AppManifest::Term> combinedGlossary(const TranslationJob& job) {
    std::vector<AppManifest::Term> glossary;
    // Both the manifest and its glossary are optional; without them only the person's glossary
    // remains.
    if (job.app.manifest && job.app.manifest->glossary)
        glossary = *job.app.manifest->glossary;
    glossary.insert(glossary.end(), job.notes.glossary.begin(), job.notes.glossary.end());
    return glossary;
}

void keepGlossaryInEnglish(const std::vector<AppManifest::Term>& glossary, TermMap& result) {
    // insert_or_assign lets these entries replace any word the job's terms already held for the
    // same term.
    for (const AppManifest::Term& entry : glossary)
        if (entry.translate == false)
            result.insert_or_assign(entry.term, entry.term);
}

// The language's own words for terms, where the strings use the term and it is not chosen yet.
void addNoteTerms(const std::vector<SourceString>& strings, const TranslationJob& job, TermMap& result) {
    const auto notes = LanguageNotes::notes(job.language);
    // A language without notes adds no fixed terms.
    if (!notes)
        return;
    // Keys are compared lowercased, so a chosen "Save" also keeps the notes' "save" out.
    const std::vector<std::string> keys = lowercasedKeys(result);
    const std::set<std::string, std::less<>> chosen(keys.begin(), keys.end());
    for (const auto& [english, word] : notes->fixedTerms(job.style))
        if (!chosen.contains(text::lowercased(english)) && Search(english).inAny(strings))
            result.insert_or_assign(english, word);
}

// The key terms among the candidates that are still open; abbreviations among them are kept as written.
std::vector<std::string> pendingTerms(std::vector<std::string> found, TermMap& result) {
    const std::vector<std::string> keys = lowercasedKeys(result);
    const std::set<std::string, std::less<>> chosen(keys.begin(), keys.end());
    std::vector<std::string> pending;
    for (std::string& term : found) {
        // Case-blind, as in addNoteTerms, so a candidate differing from a chosen term only in case
        // is not asked again.
        if (chosen.contains(text::lowercased(term)))
            continue;
        if (isCapitalised(term))
            result.insert_or_assign(term, term);
        else
            pending.push_back(std::move(term));
    }
    return pending;
}

} // namespace

Prompt::TermItem termItem(const std::string& term, const std::vector<SourceString>& strings,
                          const TranslationJob& job) {
    // Examples are the first examplesPerTerm translatable strings, in the strings' order, that
    // Search finds the term in.
    Prompt::TermItem item{.term = term};
    const Search search(term);
    for (const SourceString& string : strings) {
        if (item.examples.size() == examplesPerTerm)
            break;
        if (string.translate && search.in(string.text))
            item.examples.push_back(string.text);
    }
    if (job.reference) {
        const std::string lowered = text::lowercased(term);
        // The first reference pair whose English matches the term case-blind supplies the wording,
        // set in guillemets.
        for (const auto& [english, wording] : job.reference->pairs(term))
            if (text::lowercased(english) == lowered) {
                item.os = "«" + wording + "»";
                break;
            }
    }
    if (job.softwareReference)
        item.evidence = job.softwareReference->evidence(term, evidenceEntries);
    return item;
}

TermMap choose(const std::vector<SourceString>& strings, std::size_t limit, const TranslationJob& job,
               const std::stop_token& stop) {
    // Terms the job already holds stay and are never asked for again.
    TermMap result = job.terms;
    const std::vector<AppManifest::Term> glossary = combinedGlossary(job);
    keepGlossaryInEnglish(glossary, result);
    std::vector<std::string> found;
    {
        // Each takes tens of milliseconds of a large app before the first request can leave, and none
        // needs another: the network library loads and the language's terms are looked for while the
        // phrases are counted.
        const std::future<void> network = beside([&job] { ChatClient{job.settings}.prepare(); });
        std::future<void> noteTerms = beside([&] { addNoteTerms(strings, job, result); });
        found = candidates(strings, glossary, limit);
        // Waits for the note terms before pendingTerms reads result, and rethrows what
        // addNoteTerms threw.
        noteTerms.get();
    }
    const std::vector<std::string> pending = pendingTerms(std::move(found), result);
    if (pending.empty())
        return result;

    // A few terms' examples are looked for at once; each term's are still the first strings that use it.
    std::vector<Prompt::TermItem> items(pending.size());
    // Each task writes only its own slot of items, so the order of items follows pending.
    TaskGroup::runAnywhere(pending.size(), examplesAtOnce,
                           [&](std::size_t term) { items[term] = termItem(pending[term], strings, job); });
    // The system prompt is told about evidence only when at least one item carries some.
    const bool evidence =
        std::any_of(items.begin(), items.end(), [](const Prompt::TermItem& item) { return item.evidence; });
    const std::string system = Prompt::termsSystem(job.app, job.language, job.notes, job.style, evidence);

    // Chunks go one after another; with 25 items and a termsPerRequest of 10 they hold 10, 10 and
    // 5 items.
    for (std::size_t start = 0; start < items.size(); start += termsPerRequest) {
        const auto first = items.begin() + static_cast<std::ptrdiff_t>(start);
        const std::vector<Prompt::TermItem> chunk(
            first, first + static_cast<std::ptrdiff_t>(std::min(termsPerRequest, items.size() - start)));
        // A request that fails after its retries throws out of choose, and later chunks are not
        // sent.
        parse(request(job, chunk, system, stop), chunk, job.language, result);
    }
    return result;
}

void parse(std::string_view answer, const std::vector<Prompt::TermItem>& chunk, std::string_view language,
           TermMap& result) {
    // Answers naming a term this chunk did not ask for are ignored, matched case-blind.
    std::set<std::string, std::less<>> asked;
    for (const Prompt::TermItem& item : chunk)
        asked.insert(text::lowercased(item.term));
    for (const json::Json& object :
         ChatClient::jsonObject(answer, "terms").value_or(std::vector<json::Json>{})) {
        const auto term = object.find("term");
        const auto translation = object.find("translation");
        // Objects without a string term and a string translation are skipped.
        if (term == object.end() || !term->is_string() || translation == object.end() ||
            !translation->is_string())
            continue;
        const auto& english = term->get_ref<const std::string&>();
        const std::string_view word = text::trimmed(translation->get_ref<const std::string&>());
        if (!asked.contains(text::lowercased(english)) || word.empty())
            continue;
        // The key is the English as the model wrote it, so its case may differ from the
        // candidate's.
        result.insert_or_assign(english, lowercaseFirst(Normalizer::normalize(word, english, language)));
    }
}

std::string lowercaseFirst(std::string_view text) {
    const std::vector<std::string> words = text::wordsBetweenSpaces(text);
    if (words.empty())
        return std::string(text);
    const auto characters = text::graphemes(words.front());
    // A one-character first word, such as "A", stays as it is.
    if (characters.size() < 2)
        return std::string(text);
    // A capital inside the first word marks a name ("macOS", "OSD", "iPhone"), not the start of a label.
    for (std::size_t i = 1; i < characters.size(); ++i)
        if (text::isLetter(characters[i]) && !text::isLowercaseCharacter(characters[i]))
            return std::string(text);
    // "Save As" becomes "save As", while "iPhone case" is left alone by the loop above.
    const std::string_view first = text::graphemes(text).front();
    return text::lowercased(first) + std::string(text.substr(first.size()));
}

std::vector<std::string> lowercasedKeys(const TermMap& terms) {
    std::vector<std::string> keys;
    keys.reserve(terms.size());
    for (const auto& [term, word] : terms)
        keys.push_back(text::lowercased(term));
    return keys;
}

std::string request(const TranslationJob& job, const std::vector<Prompt::TermItem>& items, std::string system,
                    const std::stop_token& stop) {
    // A new ChatClient is made from the job's settings for each request, and the job's retryPause
    // sets the waits between tries.
    return RequestRetry::send(ChatClient{job.settings}, std::move(system), Prompt::termsUser(items), stop,
                              job.retryPause);
}

} // namespace orvel::Terms
