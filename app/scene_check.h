// `snipstitch --check FILE...`: each scene file read as the game reads it, without playing it, and every
// error it holds printed as `file:line: place: message` (the form editors and CI annotate), one a line:
// what the file cannot be read as, what its components need of it to play (their load checks), and the UI's
// comfort rules. What a load check only recommends is printed as `file:line: place: warning: message`.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// Exit status: 0 when every file is clean, 2 otherwise.
int CheckSceneFiles(const std::vector<std::string>& files, std::ostream& out);

}  // namespace app
