/*
 * The base renderer draws a check mark into the event's image rectangle; the professional renderer
 * reuses it.
 */
#include "forms/ToolStripRenderer.h"

namespace forms {

void ToolStripRenderer::OnRenderItemCheck(ToolStripItemImageRenderEventArgs& e) {
    e.Graphics().drawCheckMark(e.ImageRectangle());
}

void ToolStripProfessionalRenderer::OnRenderItemCheck(ToolStripItemImageRenderEventArgs& e) {
    ToolStripRenderer::OnRenderItemCheck(e);
}

}  // namespace forms
