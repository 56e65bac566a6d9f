// The reference of every type a scene file may name, as Markdown (`snipstitch --list-types`, which
// docs/components.md holds): each component, asset and record type with its fields, their kind, their default
// and whether scene files carry them (designer data) or only dumps show them (run-time state).
#pragma once

#include <string>

namespace app {

// Needs the types registered (RegisterAllTypes).
std::string TypeReferenceMarkdown();

}  // namespace app
