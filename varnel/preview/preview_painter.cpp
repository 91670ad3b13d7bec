#include "preview/preview_painter.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QStaticText>
#include <QStringDecoder>
#include <QTransform>

namespace preview {
namespace {

QColor ToQColor(COLORREF c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

QRect ToQRect(const Rect& r) {
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

int Sign(int v) {
  return (v > 0) - (v < 0);
}

// A screen font as the Windows font mapper would build it from the font op.
QFont MakeFont(const FontOp& op, QStringDecoder& decoder) {
  QFont font(
      decoder.decode(QByteArrayView(op.face.data(), static_cast<qsizetype>(op.face.size()))));
  font.setWeight(op.weight >= 700 ? QFont::Bold : QFont::Normal);
  font.setItalic(op.italic);
  if (op.height > 0) {
    // A positive height is the character-cell height (ascent + descent), Qt's
    // pixel size is the em height: scale by the face's own proportion. The
    // cell is that of the face itself (a merged font's height is its first
    // face's), so it is measured without the fallback faces that merging
    // would look up for a size never drawn.
    QFont measured = font;
    measured.setPixelSize(op.height);
    measured.setStyleStrategy(QFont::NoFontMerging);
    const qreal cell = QFontMetricsF(measured).height();
    font.setPixelSize(op.height);
    if (cell > 0) font.setPixelSize(std::max(1, qRound(op.height * op.height / cell)));
  } else if (op.height < 0) {
    font.setPixelSize(-op.height);  // a negative height is the em height
  }
  // Height 0: the face's default height is kept, as the Windows font mapper does.
  return font;
}

struct SlotFont {
  // Made when the slot first draws text: a loaded slot that no cell shows
  // needs no font.
  std::optional<FontOp> op;
  std::optional<QFont> font;
  qreal escapementDegrees = 0;
  // The slot's text as last laid out, to lay it out once per paint.
  bool cached = false;
  std::string bytes;
  QStaticText text;
  qreal halfWidth = 0;
  qreal ascent = 0;
};

class Player {
 public:
  Player(QPainter& painter, const QRect& client)
      : p_(painter),
        client_(0, 0, client.width(), client.height()),
        // Stateless: a text that ends in half a double-byte character must not
        // carry that byte into the next text or face decoded.
        decoder_("windows-949", QStringDecoder::Flag::Stateless) {
    p_.translate(client.topLeft());
    base_ = p_.transform();
    p_.setClipRect(client_);
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setBrush(Qt::white);
    SetLinePen(PenOp{});
  }

  void operator()(const FillRectOp& op) {
    const QRect r = ToQRect(op.rect);
    if (r.width() > 0 && r.height() > 0) p_.fillRect(r, ToQColor(op.color));
  }

  void operator()(const RectangleOp& op) {
    // Windows outlines the pixels left..right-1; a stroked QRect covers one more.
    const QRect r = ToQRect(op.rect).normalized();
    if (r.width() < 1 || r.height() < 1) return;
    p_.drawRect(r.x(), r.y(), r.width() - 1, r.height() - 1);
  }

  void operator()(const LineOp& op) {
    // The end point is excluded: stop one step short along the major axis.
    const int dx = op.x2 - op.x1, dy = op.y2 - op.y1;
    if (dx == 0 && dy == 0) return;
    int x2 = op.x2, y2 = op.y2;
    if (std::abs(dx) >= std::abs(dy)) {
      x2 -= Sign(dx);
    } else {
      y2 -= Sign(dy);
    }
    p_.drawLine(op.x1, op.y1, x2, y2);
  }

  void operator()(const PenOp& op) { SetLinePen(op); }

  void operator()(const FontOp& op) {
    if (op.slot < 0 || op.slot >= kSlots) return;
    SlotFont& f = fonts_[op.slot];
    f = SlotFont{};
    f.op = op;
    f.escapementDegrees = op.escapement / 10.0;
  }

  void operator()(const TextOp& op) {
    if (op.slot < 0 || op.slot >= kSlots) return;
    const QRect clip = ToQRect(op.clip) & client_;
    if (clip.isEmpty() || op.text.empty()) return;
    SlotFont& f = fonts_[op.slot];
    if (f.op && !f.font) f.font = MakeFont(*f.op, decoder_);
    const QFont font = f.font ? *f.font : defaultFont_;
    if (!f.cached || f.bytes != op.text) {
      f.bytes = op.text;
      f.text = QStaticText(
          decoder_.decode(QByteArrayView(op.text.data(), static_cast<qsizetype>(op.text.size()))));
      f.text.setTextFormat(Qt::PlainText);
      f.text.setPerformanceHint(QStaticText::AggressiveCaching);
      const QFontMetricsF metrics(font);
      f.halfWidth = metrics.horizontalAdvance(f.text.text()) / 2;
      f.ascent = metrics.ascent();
      f.cached = true;
    }
    p_.setClipRect(clip);
    p_.setFont(font);
    p_.setPen(ToQColor(op.color));
    QTransform t = base_;
    t.translate(op.x, op.y);
    if (f.escapementDegrees != 0) t.rotate(-f.escapementDegrees);  // counter-clockwise on screen
    p_.setTransform(t);
    // Baseline centre at the anchor: QStaticText is placed by its top left.
    p_.drawStaticText(QPointF(-f.halfWidth, -f.ascent), f.text);
    p_.setTransform(base_);
    p_.setPen(linePen_);
    p_.setClipRect(client_);
  }

 private:
  void SetLinePen(const PenOp& op) {
    linePen_ =
        QPen(ToQColor(op.color), 1, op.style == PenStyle::kDotted ? Qt::DotLine : Qt::SolidLine);
    p_.setPen(linePen_);
  }

  QPainter& p_;
  QRect client_;
  QTransform base_;
  QStringDecoder decoder_;
  QFont defaultFont_ = p_.font();
  QPen linePen_;
  std::array<SlotFont, kSlots> fonts_;
};

}  // namespace

QFont ScreenFont(const FontOp& op) {
  QStringDecoder decoder("windows-949", QStringDecoder::Flag::Stateless);
  return MakeFont(op, decoder);
}

void PlayDrawOps(QPainter& painter, const std::vector<DrawOp>& ops, const QRect& client) {
  painter.save();
  {
    Player player(painter, client);
    for (const DrawOp& op : ops) std::visit(player, op);
  }
  painter.restore();
}

void PaintPreview(QPainter& painter, const CPreviewCtrl& state, const QRect& client) {
  const std::vector<DrawOp> ops = BuildDrawOps(state, client.width(), client.height());
  PlayDrawOps(painter, ops, client);
}

}  // namespace preview
