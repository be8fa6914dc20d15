#pragma once

#include <functional>
#include <string>

namespace velmora::app {

// `velmora validate-content [--content-dir DIR]`: checks every shipped document and prints one line
// per problem. Returns 0 when the content is sound, 1 otherwise.
int RunValidateContent(const std::string& contentDir);

// Runs `body`; an error the game cannot go on after (a broken shipped document names the document
// and the place of the fault) becomes one line on stderr and exit status 1.
int ReportContentErrors(const std::function<int()>& body);

}  // namespace velmora::app
