/*
 * Builds the translate request for one batch of source strings. BatchShared is made once per run
 * and holds what every batch reads: whether the language has plural categories to tell apart, its
 * plural description and the glossary. BatchRequest::make masks each string's variables and
 * numbers the items from 1 in order. It fills one Prompt item per string from the shared data and
 * the optional failure reasons, and keeps a map from each item id back to its string and masked
 * variables so the answer can be matched and unmasked.
 */
#include "engine/pipeline/BatchRequest.h"

#include "core/FormatSpecifiers.h"
#include "core/PluralRules.h"
#include "engine/model/PluralExamples.h"
#include "engine/model/TranslateRequest.h"
#include "engine/pipeline/VariableMasking.h"

namespace orvel {
namespace {

// True only for exactly one whole-number specifier: "%d files" counts 1 and passes, while "%d of
// %d" counts 2 and does not.
bool countsWholeNumberOnce(std::string_view text) {
    std::size_t count = 0;
    for (const auto& specifier : FormatSpecifiers::parse(text))
        count += specifier.isWholeNumber() ? 1 : 0;
    return count == 1;
}

// A plural string gets the plural description and never `countable`. `countable` needs a counting
// language and a single whole number. A key is offered only when it differs from the text and
// holds no space. `problems` is read with at(), so when given it must hold every string's id.
Prompt::Item item(const BatchShared& shared, const SourceString& string, std::string itemId,
                  std::string maskedText, const TranslationJob::Failures* problems) {
    const TranslationJob& job = shared.job;
    const std::string stringId = string.id();
    Prompt::Item item{.id = std::move(itemId), .text = std::move(maskedText)};
    if (string.plural && shared.counting)
        item.plural = shared.pluralDescription;
    else if (shared.counting && countsWholeNumberOnce(string.text))
        item.countable = true;
    if (const auto places = job.context.occurrences.find(stringId); places != job.context.occurrences.end())
        item.where = Prompt::wherePath(places->second);
    item.note = string.comment;
    if (string.key != string.text && string.key.find(' ') == std::string::npos)
        item.key = string.key;
    if (const auto current = shared.existing.find(stringId); current != shared.existing.end())
        item.current = current->second.displayText();
    if (const auto wish = shared.feedback.find(stringId); wish != shared.feedback.end())
        item.feedback = wish->second;
    if (problems)
        item.problem = problems->at(stringId);
    if (job.reference)
        if (auto hints = job.reference->hints(string.text); !hints.empty())
            item.os = std::move(hints);
    item.phrases = job.phrases(string.text);
    return item;
}

} // namespace

BatchShared::BatchShared(const TranslationJob& job, const std::string& system,
                         const TranslationJob::Translations& existing,
                         const TranslationJob::Failures& feedback)
    : job(job), system(system), existing(existing), feedback(feedback),
      counting(PluralRules::categories(job.language).size() >= 2),
      pluralDescription(PluralExamples::describe(job.language)), glossary(Terms::list(job)) {}

BatchRequest BatchRequest::make(const BatchShared& shared, const std::vector<SourceString>& strings,
                                const TranslationJob::Failures* problems) {
    BatchRequest request;
    std::vector<Prompt::Item> items;
    for (const auto& string : strings) {
        // The id is taken before push_back, so the first string gets "1" and the third "3".
        const std::string itemId = std::to_string(items.size() + 1);
        auto masked = VariableMasking::maskVariables(string.text);
        items.push_back(item(shared, string, itemId, std::move(masked.text), problems));
        // The address of the caller's element is kept, which is why `strings` must outlive the
        // request.
        request.sent.emplace(itemId, Sent{&string, std::move(masked.variables)});
    }
    request.user = Prompt::translateUser(items, Terms::present(shared.job.terms, strings));
    return request;
}

} // namespace orvel
