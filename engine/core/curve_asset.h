// A named ease curve declared among a scene's assets, so several fields can share one designer curve.
#pragma once

#include "engine/core/asset.h"
#include "engine/core/reflect.h"
#include "engine/math/value_curve.h"

namespace engine {

class CurveAsset final : public Asset {
 public:
  static constexpr std::string_view kAssetType = "Curve";
  std::string_view AssetType() const override { return kAssetType; }
  void Reflect(Visitor& v) override { v("curve", curve); }

  ValueCurve curve;
};

}  // namespace engine
