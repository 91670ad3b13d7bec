#pragma once
// Plays the preview's drawing operations on a QPainter.
#include <vector>

#include <QFont>
#include <QRect>

#include "preview/preview_geometry.h"

class QPainter;

namespace preview {

// The screen font of a font op, as the Windows font mapper builds it: face,
// weight, italic, and a positive height taken as the character-cell height.
QFont ScreenFont(const FontOp& op);

// Plays `ops` with their client area placed at `client` (in the painter's
// coordinates); nothing is drawn outside `client`. The painter's state is
// restored afterwards.
void PlayDrawOps(QPainter& painter, const std::vector<DrawOp>& ops, const QRect& client);

// The geometry of `state` for the size of `client`, played into it.
void PaintPreview(QPainter& painter, const CPreviewCtrl& state, const QRect& client);

}  // namespace preview
