// One batch: the translate request, the checks of its answer and the single re-ask of what failed.

#include <optional>
#include <set>

#include "core/ItemId.h"
#include "engine/model/ChatClient.h"
#include "engine/pipeline/AnswerFields.h"
#include "engine/pipeline/BatchRequest.h"
#include "engine/pipeline/Normalizer.h"
#include "engine/pipeline/TranslationJob.h"
#include "engine/pipeline/Validation.h"
#include "engine/pipeline/VariableMasking.h"

namespace orvel {
namespace {

// Recorded for each string of a pass that no answer object with a matching item id reached,
// including every string when the answer holds no readable "translations" array.
constexpr std::string_view unanswered = "the answer had no translation for this item";

using Forms = std::map<std::string, std::string>;

// The working state of one call, kept over both passes.
class BatchTranslation {
  public:
    // Holds references to the shared batch data, its job and the stop token, so it must not
    // outlive the call that builds it; translateBatch() uses it as a temporary.
    BatchTranslation(const BatchShared& shared, const std::stop_token& stop)
        : m_shared(shared), m_job(shared.job), m_stop(stop) {}

    // Moves m_result out at the end, so call it once per object.
    TranslationJob::BatchResult run(const std::vector<SourceString>& batch, BatchRequest first) {
        pass(std::move(first), batch, false);
        std::vector<SourceString> again;
        for (const auto& string : batch)
            if (m_result.failed.contains(string.id()))
                again.push_back(string);
        // The re-ask carries only the strings still failed after the first pass, and it is built
        // with their reasons. When nothing failed, no second request is sent.
        if (!again.empty())
            pass(BatchRequest::make(m_shared, again, &m_result.failed), again, true);
        // A fallback is restored only if the re-ask gave nothing better. For example, if A broke a
        // term rule in pass one and the re-ask fails it again, A's first answer is kept and its
        // failure erased.
        for (auto& [id, fallback] : m_fallbacks) {
            if (m_result.translations.contains(id))
                continue;
            m_result.failed.erase(id);
            m_result.translations.emplace(id, std::move(fallback));
        }
        return std::move(m_result);
    }

  private:
    // Objects whose id was not sent are ignored. On the re-ask, try_emplace keeps the first-pass
    // reason of a string that the answer leaves out again.
    void pass(BatchRequest request, const std::vector<SourceString>& strings, bool reask) {
        const std::string answer =
            m_job.requestTranslations(m_shared.system, std::move(request.user), m_stop);

        std::set<std::string> answered;
        for (const auto& object :
             ChatClient::jsonObject(answer, "translations").value_or(std::vector<json::Json>{})) {
            const auto entry = request.sent.find(json::itemId(object));
            if (entry == request.sent.end())
                continue;
            answered.insert(entry->second.string->id());
            // A repeated id reaches judge() twice; judge() itself keeps the first accepted answer.
            judge(object, *entry->second.string, entry->second.variables, reask);
        }
        for (const auto& string : strings)
            if (!answered.contains(string.id()))
                m_result.failed.try_emplace(string.id(), unanswered);
    }

    // Variables are unmasked before normalizing, because Validation compares the answer's
    // variables with the source's and would see only the masks otherwise.
    std::string cleaned(std::string_view text, const std::vector<std::string>& variables,
                        const SourceString& string) const {
        return Normalizer::normalize(VariableMasking::unmaskVariables(text, variables), string.text,
                                     m_job.language);
    }

    // Only strings without an accepted answer get here, so a string never ends both translated and failed.
    void fail(const std::string& stringId, std::string reason) {
        // The latest reason replaces an earlier one, so a string failed again on the re-ask
        // reports the re-ask's reason.
        m_result.failed[stringId] = std::move(reason);
    }

    void judge(const json::Json& object, const SourceString& string,
               const std::vector<std::string>& variables, bool reask) {
        const std::string stringId = string.id();
        // The first answer that passes wins: a later object for the same item, repeated or broken,
        // must not throw a good translation away.
        if (m_result.translations.contains(stringId))
            return;
        std::optional<std::string> text = AnswerFields::text(object, "text");
        if (text)
            text = cleaned(*text, variables, string);
        std::optional<Forms> forms = AnswerFields::pluralForms(object);
        if (forms)
            for (auto& [category, form] : *forms)
                form = cleaned(form, variables, string);

        if (auto problem = Validation::problem(text, forms, string, m_job.language)) {
            fail(stringId, std::move(*problem));
            return;
        }
        // A counting string answered with one text fails even when that text passed the checks
        // above.
        if (string.plural && m_shared.counting && !forms) {
            fail(stringId,
                 "this string counts something: give \"plural\" forms for " + m_shared.pluralDescription);
            return;
        }
        StringTranslation translation;
        // Forms win over the text when both are given.
        if (forms)
            translation.plural = forms;
        else
            translation.text = text;
        translation.origin = StringTranslation::Origin::model;
        translation.model = m_job.settings.model;
        translation.source = string.text;
        translation.updated = Dates::now();

        // Term rules are checked on the first pass only, so a re-asked answer that passes the
        // other checks is accepted even if it still breaks a term rule.
        if (!reask) {
            if (auto problem = Validation::termProblem(string, text, forms, m_job.language, m_job.terms,
                                                       m_shared.glossary, m_job.reference)) {
                fail(stringId, std::move(*problem));
                m_fallbacks[stringId] = std::move(translation);
                return;
            }
        }
        // Clears a reason left by the first pass or by an earlier object for the same item.
        m_result.failed.erase(stringId);
        m_result.translations[stringId] = std::move(translation);
    }

    const BatchShared& m_shared;
    const TranslationJob& m_job;
    const std::stop_token& m_stop;
    TranslationJob::BatchResult m_result;
    // First-pass answers whose only fault was a term rule; kept when the re-ask brings nothing better.
    std::map<std::string, StringTranslation> m_fallbacks;
};

} // namespace

// An empty batch returns an empty result without any request. Otherwise this builds the shared
// data and the first request itself, where run() passes requests made ahead.
TranslationJob::BatchResult
TranslationJob::translateBatch(const std::vector<SourceString>& batch, const std::string& system,
                               const std::map<std::string, StringTranslation>& existing,
                               const std::map<std::string, std::string>& feedback,
                               const std::stop_token& stop) const {
    if (batch.empty())
        return {};
    const BatchShared shared(*this, system, existing, feedback);
    return translateBatch(shared, batch, BatchRequest::make(shared, batch), stop);
}

TranslationJob::BatchResult TranslationJob::translateBatch(const BatchShared& shared,
                                                           const std::vector<SourceString>& batch,
                                                           BatchRequest first,
                                                           const std::stop_token& stop) const {
    return BatchTranslation(shared, stop).run(batch, std::move(first));
}

} // namespace orvel
