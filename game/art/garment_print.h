// Where the print lands on a garment the knife has cut: a skirt cut short keeps the whole print on the cloth
// that is left, instead of losing its lower part with the hem.
#pragma once

namespace engine {
class SkinnedMeshRenderer;
}  // namespace engine

namespace game {

// Raises the print's square on `garment` (a skinned mesh made by the Garment recipe) so that its centre lies
// no lower than a little over half way from the front's cut hem up to the waist, as the garment is cut now
// (its blend shape weights), and makes it smaller where the cloth left is too short for it. Only where the print lies changes (the same vertices and blend shapes, so its
// weights still hold): a mesh the garment alone wears is changed in place; one it shares (the scene's) is
// left alone, and the garment gets its own, made again from a copy of the recipe with the print higher.
// False, changing nothing, for a garment of another recipe or one that leaves the print where it was.
bool FitPrintToCut(engine::SkinnedMeshRenderer& garment);

}  // namespace game
