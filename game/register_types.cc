#include "game/register_types.h"

#include "engine/core/type_registry.h"
#include "engine/ui/ui_actions.h"
#include "game/art/backdrop_recipe.h"
#include "game/art/check_mark_texture.h"
#include "game/art/chevron_texture.h"
#include "game/art/cut_line_anchors_layout.h"
#include "game/art/dress_icon_texture.h"
#include "game/art/dress_preview_recipe.h"
#include "game/art/garment_recipe.h"
#include "game/art/hand_texture.h"
#include "game/art/jewel_icon_texture.h"
#include "game/art/jewel_part_recipe.h"
#include "game/art/knife_recipe.h"
#include "game/art/model_figure_recipe.h"
#include "game/art/on_garment_front_layout.h"
#include "game/art/peel_line_anchors_layout.h"
#include "game/art/peel_piece_recipe.h"
#include "game/art/peeling_tool_recipe.h"
#include "game/art/print_texture.h"
#include "game/art/quilt_patch_recipe.h"
#include "game/art/rounded_rect_texture.h"
#include "game/art/sewing_gun_recipe.h"
#include "game/art/stand_recipe.h"
#include "game/art/tuft_icon_textures.h"
#include "game/art/tufting_recipes.h"
#include "game/art/walkable_floor_layout.h"
#include "game/audio/register_audio.h"
#include "game/flow/diy_data.h"
#include "game/flow/flow_checks.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_diy_handler.h"
#include "game/flow/level_earnings.h"
#include "game/flow/level_progress_bar.h"
#include "game/flow/level_stage.h"
#include "game/flow/posing_manager.h"
#include "game/flow/wardrobe.h"
#include "game/fx/dashed_line.h"
#include "game/shop/register_shop.h"
#include "game/stations/register_stations.h"
#include "game/ui/before_photo.h"
#include "game/ui/coin_count_up.h"
#include "game/ui/hint_layer.h"
#include "game/ui/hold_progress.h"
#include "game/ui/scroll_hint.h"
#include "game/ui/selection_lift.h"
#include "game/ui/success_praise.h"
#include "game/ui/ui_manager.h"

namespace game {

void RegisterGameTypes() {
  engine::TypeRegistry& types = engine::TypeRegistry::Global();

  // Game flow.
  types.AddComponent<GameManager>();
  types.AddComponent<LevelDIYHandler>();
  types.AddComponent<LevelProgressBar>();
  types.AddComponent<PosingManager>();
  types.AddComponent<LevelStage>();
  types.AddComponent<LevelEarnings>();
  types.AddComponent<Wardrobe>();
  types.AddRecord<DIYData>();
  // What the flow needs of a scene as a whole: a station for each step, its services active, one camera.
  RegisterFlowChecks();

  // Step UI; the scene binds the next-step and success buttons to these.
  types.AddComponent<UIManager>();
  engine::UiActions::Register<UIManager>("NextStep", &UIManager::NextStep);
  engine::UiActions::Register<UIManager>("Next", &UIManager::Next);
  types.AddComponent<SelectionLift>();
  types.AddComponent<ScrollHint>();
  types.AddComponent<HintLayer>();
  types.AddComponent<HoldProgress>();
  types.AddComponent<SuccessPraise>();
  types.AddComponent<CoinCountUp>();
  types.AddComponent<BeforePhoto>();

  // Effects a scene may place.
  types.AddComponent<DashedLine>();

  // Stations: each registers its own types and what the flow needs of it.
  RegisterStations();

  // The shop hub, a scene of its own that the game scene's SHOP button opens.
  RegisterShop();

  // Sound: the mute button of the game and the shop.
  RegisterGameAudio();

  // The game's art, made from recipes the scene calls by name: meshes, textures drawn for the UI, and the
  // layouts that place things on the dress.
  types.AddRecord<ModelFigureRecipe>();
  types.AddRecord<GarmentRecipe>();
  types.AddRecord<PeelPieceRecipe>();
  types.AddRecord<KnifeRecipe>();
  types.AddRecord<PeelingToolRecipe>();
  types.AddRecord<DressPreviewRecipe>();
  types.AddRecord<BackdropRecipe>();
  types.AddRecord<StandRecipe>();
  types.AddRecord<JewelPartRecipe>();
  types.AddRecord<QuiltPatchRecipe>();
  types.AddRecord<SewingGunRecipe>();
  types.AddRecord<TuftLoopRecipe>();
  types.AddRecord<TuftingGunRecipe>();
  types.AddRecord<TuftingFrameRecipe>();
  types.AddAsset<RoundedRectTexture>();
  // Node layouts that place the stations' lines and the stickers on the dress from its recipe.
  types.AddRecord<CutLineAnchorsLayout>();
  types.AddRecord<PeelLineAnchorsLayout>();
  types.AddRecord<OnGarmentFrontLayout>();
  // The shop's walkable ground, from its floor as drawn.
  types.AddRecord<WalkableFloorLayout>();
  types.AddAsset<CheckMarkTexture>();
  types.AddAsset<ChevronTexture>();
  types.AddAsset<PrintTexture>();
  types.AddAsset<HandTexture>();
  types.AddAsset<DressIconTexture>();
  types.AddAsset<JewelIconTexture>();
  types.AddAsset<TuftDesignIconTexture>();
  types.AddAsset<YarnIconTexture>();
}

}  // namespace game
