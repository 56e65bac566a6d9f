// SuccessPraise: the success panel's words, picked for what the level made. A level that cut and peeled is
// praised for its cut, one that tufted for its design, one that did both and hung jewels for all three; levels
// that made the same kinds of thing take turns through the praises written for them, so two such levels in a
// row say different things. After the last level the panel has words of its own (the game starts again from
// the first level next), and its button's caption too.
//
// A praise fits a level when the level plays every kind of step it names (the quilt's two kinds, placing the
// patches and sewing, count as one: a quilt); of the praises that fit, those naming the most kinds win, and the
// level's place in the game picks one of them. The words are set as the panel first shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/label.h"
#include "game/flow/game_types.h"

namespace game {

struct Praise {
  // The kinds of step a level plays for this praise to fit it; none fits every level.
  std::vector<ThriftTypes> made;
  std::string title;
  std::string subtitle;

  void Reflect(engine::Visitor& v) {
    v("made", made);
    v("title", title);
    v("subtitle", subtitle);
  }
};

class SuccessPraise final : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "SuccessPraise";

  void Reflect(engine::Visitor& v) override;
  void CheckLoaded(engine::LoadCheck& check) const override;

  engine::Ref<engine::Label> title;
  engine::Ref<engine::Label> subtitle;
  std::vector<Praise> praises;
  // The last level's own words, and the caption its panel's button shows then.
  Praise finale;
  engine::Ref<engine::Label> nextCaption;
  std::string finaleNextCaption;

  // The praise for the `levelIndex`-th level, which plays `kinds`; null when none fits.
  static const Praise* Pick(const std::vector<Praise>& praises, const std::vector<ThriftTypes>& kinds,
                            int32_t levelIndex);

 private:
  void OnStart() override;
  void Say(const Praise& praise);
};

}  // namespace game
