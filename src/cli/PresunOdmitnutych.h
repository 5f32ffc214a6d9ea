// Moving the frames a verb rejected aside, as the viewer's Delete does.
#pragma once

#include <string>
#include <vector>

namespace kveldor::cli {

// Moves each file into the "_smazano_" folder beside it, with its
// companions, never replacing a file there. Says on standard error what
// moved and what stayed and why, so that standard output keeps the verb's
// table. True when every file moved with all its companions.
bool PresunOdmitnute(const std::vector<std::string>& cesty);

} // namespace kveldor::cli
