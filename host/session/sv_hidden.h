// What HIDE and SHADE leave on the current view: a mark that the next slide and plot of that view
// honour (faces hide what lies behind them) until the view changes or the drawing is
// regenerated. Setting it is noted in the undo journal, so U takes it back.
#pragma once

namespace planx::host {

enum class ViewShading { None, Hidden, Shaded };

void sv_mark_view(ViewShading how);
// The mark of the current view; None once that view has changed, in another viewport or space,
// or in another drawing.
ViewShading sv_view_shading();
inline bool sv_view_hidden() { return sv_view_shading() != ViewShading::None; }

}  // namespace planx::host
