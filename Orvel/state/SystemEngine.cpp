/*
 * Implements the engine facade by passing each call straight to the real subsystems: app
 * discovery, each app's own string loading, term validation, model support, accessibility and
 * context capture. Calls that touch a running copy build a fresh AppLink from the app and the
 * stored live services each time, so no link state carries over between calls.
 */
#include "Orvel/state/SystemEngine.h"

#include "engine/apps/AppDiscovery.h"
#include "engine/capture/AXReader.h"
#include "engine/capture/AppLink.h"
#include "engine/pipeline/Validation.h"

namespace orvel {

std::vector<SourceString> SystemEngine::loadStrings(const TranslatableApp& app, const SeenLists& seen) const {
    return app.loadStrings(seen);
}

std::optional<AppState> SystemEngine::readState(const TranslatableApp& app) const {
    return AppLink{app, m_live}.readState();
}

EngineFacade::TermCheck SystemEngine::termCheck() const {
    // The lambda captures nothing, so the check it returns does not depend on the engine staying
    // alive.
    return [](const SourceString& source, const StringTranslation& translation, std::string_view language,
              const Terms& terms, const GlossaryWords& glossary) {
        // Both the translation's text and its plural forms are checked; the last argument is left
        // empty.
        return Validation::termProblem(source, translation.text, translation.plural, language, terms,
                                       glossary, std::nullopt);
    };
}

std::vector<TranslatableApp> SystemEngine::scanApps() const {
    return AppDiscovery::scan(AppDiscovery::folders(), m_live.platform);
}

TranslationUpdater::Pipeline SystemEngine::pipeline() const {
    return TranslationUpdater::Pipeline::live();
}

bool SystemEngine::modelSupports(const std::string& language, AppleModels::Kind kind) const {
    return AppleModels::supports(language, kind);
}

bool SystemEngine::accessibilityTrusted() const {
    return AXReader::isTrusted(m_accessibility);
}

std::vector<RunningApplication> SystemEngine::runningCopies(const TranslatableApp& app) const {
    return AppLink{app, m_live}.runningCopies();
}

ContextCapture::Result SystemEngine::capture(const TranslatableApp& app, bool visitScreens,
                                             const ContextCapture::Progress& progress,
                                             const std::stop_token& stop) const {
    // Capture is given the live services and the accessibility platform together; the stop token
    // lets the caller end it early.
    return ContextCapture::capture(app, visitScreens, progress,
                                   ContextCapture::Services{.live = m_live, .accessibility = m_accessibility},
                                   stop);
}

bool SystemEngine::setLanguage(const TranslatableApp& app, const std::optional<std::string>& code) const {
    return AppLink{app, m_live}.setLanguage(code);
}

void SystemEngine::askState(const TranslatableApp& app, std::int32_t pid) const {
    // Sends a hello command naming the process id and returns at once. Nothing is awaited or
    // returned here.
    AppLink{app, m_live}.send(OrvelProtocol::Command::hello, {{"pid", pid}});
}

} // namespace orvel
