/*
 * Holds the state the preview is painted from and asks for a repaint after nearly every change. A
 * setter that checks its argument returns before touching anything; otherwise it stores first and
 * then calls the hook, so the hook finds the new state in place. Old and new values are not
 * compared, so setting the same value again repaints too.
 */
#include "preview/preview_ctrl.h"

#include <algorithm>
#include <string>

#include "preview/font_table.h"

namespace {

// A slot outside 0..4 would write past the arrays; such a call is dropped.
bool ValidSlot(int slot) {
  return slot >= 0 && slot < preview::kSlots;
}

// The numbers of the pages-per-sheet sequence, and 18.
bool AcceptedPagesPerSheet(std::int16_t count) {
  // 18 is let through beside the sequence because the geometry has an arrangement for it, 6 x 3 or
  // 3 x 6 cells.
  return count == 18 ||
         std::ranges::find(model::kPagesPerSheet, count) != model::kPagesPerSheet.end();
}

}  // namespace

CPreviewCtrl::CPreviewCtrl(std::string iniPath) : m_strIniPath(std::move(iniPath)) {
  // Gives each slot a usable face before SetWatermarkFont first runs; it is also the face of font
  // row 0, the initial row.
  m_strFace.fill(preview::FaceName(preview::Face::kBatangche));
}

void CPreviewCtrl::Repaint() const {
  // Calling an empty std::function throws, so without a hook the control works as a plain model.
  if (m_onRepaint) m_onRepaint();
}

void CPreviewCtrl::SetOrientation(std::int16_t orientation) {
  if (orientation != 0 && orientation != 1) return;
  m_nOrientation = orientation;
  Repaint();
}

void CPreviewCtrl::SetPagesPerSheet(std::int16_t count, std::int32_t temporary) {
  if (!AcceptedPagesPerSheet(count)) return;
  m_nPagesPerSheet = count;
  // A temporary count changes the drawing only: after (4, 0) and then (1, 1) the preview draws one
  // page while the saved count stays 4.
  if (temporary == 0) m_nSavedPagesPerSheet = count;
  Repaint();
}

void CPreviewCtrl::SetBorder(std::int16_t kind) {
  if (kind < 0 || kind > 2) return;
  m_nBorder = kind;
  Repaint();
}

void CPreviewCtrl::SetLineStyle(std::int16_t style) {
  if (style < 0 || style > 1) return;
  m_nLineStyle = style;
  Repaint();
}

void CPreviewCtrl::SetPaperSize(std::int16_t index) {
  m_nPaperSize = index;
  Repaint();
}

void CPreviewCtrl::SetBinding(std::int32_t on, std::int32_t temporary) {
  m_bBinding = on;
  if (temporary == 0) m_bSavedBinding = on;
  Repaint();
}

void CPreviewCtrl::SetBindingMargin(std::int16_t margin) {
  m_nBindingMargin = margin;
  Repaint();
}

void CPreviewCtrl::SetBindingEdge(std::int16_t edge) {
  m_nBindingEdge = edge;
  Repaint();
}

void CPreviewCtrl::SetWatermarkUse(std::int32_t on, int slot) {
  if (!ValidSlot(slot)) return;
  m_slots[slot].m_bUse = on;
  Repaint();
}

void CPreviewCtrl::SetActiveTab(std::int32_t tab) {
  // The tab decides which watermarks WatermarkSlotsShown picks, yet storing it does not repaint.
  // The change shows with the next repaint, from Refresh or another setter.
  m_nActiveTab = tab;
}

void CPreviewCtrl::SetShowAllWatermarks(std::int32_t on, int slot) {
  if (!ValidSlot(slot)) return;
  m_bShowAll[slot] = on;
  Repaint();
}

void CPreviewCtrl::SetWatermarkText(std::string text, int slot) {
  if (!ValidSlot(slot)) return;
  m_slots[slot].m_strText = std::move(text);
  Repaint();
}

void CPreviewCtrl::SetWatermarkAngle(std::int32_t degrees, int slot) {
  if (!ValidSlot(slot)) return;
  m_slots[slot].m_values.angle = static_cast<std::int16_t>(degrees);
  Repaint();
}

void CPreviewCtrl::SetWatermarkPosition(std::int16_t x, std::int16_t y, int slot) {
  if (!ValidSlot(slot)) return;
  m_slots[slot].m_values.x = x;
  m_slots[slot].m_values.y = y;
  Repaint();
}

void CPreviewCtrl::SetWatermarkFontSize(std::int16_t size, int slot) {
  if (!ValidSlot(slot)) return;
  m_slots[slot].m_values.size = size;
  Repaint();
}

void CPreviewCtrl::SetWatermarkFont(std::int16_t row, int slot) {
  if (!ValidSlot(slot)) return;
  // The row is stored as given, and FontTableAt clamps it at each look-up. Row 70 is therefore
  // drawn with the face of row 65, and PrinterFont gives the number of that same row.
  const preview::FontTableRow& font = preview::FontTableAt(row);
  m_slots[slot].m_values.font = row;
  m_strFace[slot] = preview::FaceName(font.face);
  m_bBold[slot] = font.bBold ? 1 : 0;
  m_bItalic[slot] = font.bItalic ? 1 : 0;
  Repaint();
}

void CPreviewCtrl::SetWatermarkShade(COLORREF color, int slot) {
  if (!ValidSlot(slot)) return;
  m_crShade[slot] = color;
  Repaint();
}

void CPreviewCtrl::SetWatermarkShadeLevel(std::int16_t percent, int slot) {
  if (!ValidSlot(slot)) return;
  // No repaint here: the text is drawn in m_crShade, which SetWatermarkShade sets, and the
  // percentage does not enter the drawing.
  m_slots[slot].m_values.shade = percent;
}

void CPreviewCtrl::SetWatermarkOutline(std::int32_t on, int slot) {
  if (!ValidSlot(slot)) return;
  m_slots[slot].m_values.outline = static_cast<std::int16_t>(on);
  Repaint();
}

void CPreviewCtrl::SetWatermarkSelection(std::int16_t index, int slot) {
  if (!ValidSlot(slot)) return;
  m_slots[slot].m_nSelection = index;
  Repaint();
}

std::int32_t CPreviewCtrl::GetWatermarkSelection(int slot) const {
  return ValidSlot(slot) ? m_slots[slot].m_nSelection : 0;
}

std::int16_t CPreviewCtrl::PrinterFont(int slot) const {
  // No row of the font table has printer number 0, so 0 tells a bad slot apart.
  return ValidSlot(slot) ? preview::FontTableAt(m_slots[slot].m_values.font).nPrinterFont : 0;
}

void CPreviewCtrl::Refresh() {
  Repaint();
}
