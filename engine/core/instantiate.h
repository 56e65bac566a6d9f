// Copying a node subtree with its components and field values, for World::Instantiate.
//
// The copy is made in two steps: the structure (nodes with their own values, components with their enabled
// flags); then every component's fields, through the same reflection that scene files use: the original's
// Reflect writes its values onto a tape (the values themselves, exact, with no text in between), and the
// copy's Reflect reads them back, with references into the copied subtree pointed at the copy and all others
// kept. The tape keeps its room from one copy to the next, so copying fields allocates only what the values
// themselves hold on the heap (a long string, a list). World::Instantiate then places and attaches the copy,
// which runs its creation hooks.
#pragma once

#include <memory>

#include "engine/core/node.h"

namespace engine {

// The copy of `original`, with its fields, as the only child of a detached holder (so no hooks run yet);
// `copy` is set to it.
std::unique_ptr<Node> CopySubtree(const Node& original, Node*& copy);

}  // namespace engine
