#pragma once
// The one trouble a workspace shows above its strings.

#include <string>

namespace orvel {

struct WorkspaceProblem {
    enum class Kind {
        // A run or a publish failed; `text` is what went wrong.
        failed,
        // A capture read nothing to learn from; `text` is why.
        captureFailed,
        // A capture read some screens only in part; `text` names them and why, and says the rest is kept.
        capturedInPart,
        // The chosen Apple model cannot handle the language whose code is `text`.
        unsupportedLanguage,
        // Accessibility access is not granted.
        accessibility,
        // No copy of the app runs to capture from.
        notRunning,
        // Another program had changed a project file, and its version was kept beside it before the file
        // was written; `text` names the copies, one a line.
        keptAside,
    };

    Kind kind = Kind::failed;
    // The message of `failed` and of the two capture endings, the language code of `unsupportedLanguage`,
    // the copies of `keptAside`; empty for the others.
    std::string text;

    static WorkspaceProblem failed(std::string message) { return {Kind::failed, std::move(message)}; }
    static WorkspaceProblem captureFailed(std::string message) {
        return {Kind::captureFailed, std::move(message)};
    }
    static WorkspaceProblem capturedInPart(std::string note) {
        return {Kind::capturedInPart, std::move(note)};
    }
    static WorkspaceProblem unsupportedLanguage(std::string code) {
        return {Kind::unsupportedLanguage, std::move(code)};
    }
    static WorkspaceProblem accessibility() { return {Kind::accessibility, {}}; }
    static WorkspaceProblem notRunning() { return {Kind::notRunning, {}}; }
    static WorkspaceProblem keptAside(std::string copies) { return {Kind::keptAside, std::move(copies)}; }

    bool operator==(const WorkspaceProblem&) const = default;
};

} // namespace orvel
