// How a tween leaves its node when it ends, named at the call so that a reader need not count booleans:
//   co_await ExtensionMethod::MoveObject(knife, target, rotation, 2, Ends::Shown, popCurve);
#pragma once

namespace game::ExtensionMethod {

// The node's active flag once the tween has ended.
enum class Ends : bool { Hidden = false, Shown = true };
// Whether a move destroys its node once it has arrived.
enum class Afterwards : bool { Keep = false, Destroy = true };
// The rotation a roll turns: the node's world rotation or its local one.
enum class Space : bool { World = false, Local = true };
// Whether a pop that ends hidden puts the node's scale back as it found it.
enum class HiddenScale : bool { Restore = false, Keep = true };

}  // namespace game::ExtensionMethod
