// HorizontalLayout: lays out the active children of its node (those with a UiRect) in a row, left to right in
// child order, and sizes the node to fit them, so that a scroll view over it can reach every child.
//
// Each child keeps its own size (its rectangle's size when the layout first takes it over). The layout drives
// the child's anchors to the content's upper-left corner and sets its anchored position: children start at
// padding.left, are spaced by `spacing`, and sit at the top, middle or bottom of the padded height by
// childAlignment. With fitContentWidth the content's width becomes padding.left + the children's widths and
// spacing + padding.right (its height is left alone); without it the row is placed in the content's width
// by childAlignment. UiSystem runs every layout before the UI events and again when the frame renders, so
// children added or removed during a frame are in place before that frame's end-of-frame waits resume.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/ui_alignment.h"

namespace engine {

struct UiPadding {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;

  void Reflect(Visitor& v) {
    v("left", left);
    v("right", right);
    v("top", top);
    v("bottom", bottom);
  }
};

class HorizontalLayout final : public Component {
 public:
  static constexpr std::string_view kTypeName = "HorizontalLayout";

  ~HorizontalLayout() override;
  void Reflect(Visitor& v) override;

  UiPadding padding;
  float spacing = 0.0f;
  UiAlignment childAlignment = UiAlignment::UpperLeft;
  bool fitContentWidth = true;

  // Places the children and sizes the content now.
  void Layout();

 private:
  void OnCreate() override;
};

}  // namespace engine
