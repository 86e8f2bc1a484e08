#pragma once
// What the application's end asks when projects could not be written: each one with what its file lacks
// and why, and whether to try again (the default) or to quit and lose them.

#include <vector>

#include "Orvel/state/Alerts.h"
#include "Orvel/state/Workspace.h"

namespace orvel {

Question unsavedQuestion(const std::vector<Workspace::UnsavedProject>& unsaved);

// What quitting loses while another Orvel holds the home and nothing can be written: the answers and edits
// of the projects `unsaved`, named by app and language, or that nothing is lost.
QString lostOnQuit(const std::vector<Workspace::UnsavedProject>& unsaved);

} // namespace orvel
