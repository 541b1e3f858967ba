#include "engine/render/RenderQuality.h"

namespace ca {

std::optional<RenderQuality> RenderQuality::Named(std::string_view name) {
  // Medium suits a mid-range phone: shadows and effects, the view at 80 %.
  if (name == "low") return RenderQuality{0.6f, false, false, 1.0f};
  if (name == "medium") return RenderQuality{0.8f, true, true, 1.0f};
  if (name == "high") return RenderQuality{1.0f, true, true, 8.0f};
  return std::nullopt;
}

}  // namespace ca
