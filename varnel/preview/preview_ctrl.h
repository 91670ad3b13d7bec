#pragma once
// CPreviewCtrl: the live model of the wizard's settings that the preview draws.
// Pages push every change through the setters; each setter asks for a repaint
// through the repaint hook exactly when the control would invalidate itself.
// Standard C++ only: the widget that shows it is in preview_widget.h.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "settings/values.h"

// 0x00BBGGRR, as the Windows colour reference.
using COLORREF = std::uint32_t;

namespace preview {
inline constexpr int kSlots = model::kSlotCount;
template <typename T>
using SlotArray = std::array<T, kSlots>;

constexpr COLORREF Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return COLORREF{r} | (COLORREF{g} << 8) | (COLORREF{b} << 16);
}
}  // namespace preview

class CPreviewCtrl {
 public:
  // `iniPath` is the settings file that SaveLayout writes.
  explicit CPreviewCtrl(std::string iniPath = {});

  // Called for every repaint request; the widget forwards it to update().
  void SetRepaintHook(std::function<void()> hook) { m_onRepaint = std::move(hook); }

  void SetOrientation(std::int16_t orientation);
  void SetPagesPerSheet(std::int16_t count, std::int32_t temporary);
  void SetBorder(std::int16_t kind);
  void SetLineStyle(std::int16_t style);
  void SetPaperSize(std::int16_t index);
  void SetBinding(std::int32_t on, std::int32_t temporary);
  void SetBindingMargin(std::int16_t margin);
  void SetBindingEdge(std::int16_t edge);
  void SetWatermarkUse(std::int32_t on, int slot);
  void SetActiveTab(std::int32_t tab);
  void SetShowAllWatermarks(std::int32_t on, int slot);
  void SetWatermarkText(std::string text, int slot);
  void SetWatermarkAngle(std::int32_t degrees, int slot);
  void SetWatermarkPosition(std::int16_t x, std::int16_t y, int slot);
  void SetWatermarkFontSize(std::int16_t size, int slot);
  void SetWatermarkFont(std::int16_t row, int slot);
  void SetWatermarkShade(COLORREF color, int slot);
  void SetWatermarkShadeLevel(std::int16_t percent, int slot);
  void SetWatermarkOutline(std::int32_t on, int slot);
  void SetWatermarkSelection(std::int16_t index, int slot);
  std::int32_t GetWatermarkSelection(int slot) const;
  // The printer font number of the slot's font row.
  std::int16_t PrinterFont(int slot) const;
  void Refresh();
  // Writes section LAYOUT (twelve keys) from the remembered values; defined in
  // preview_save_layout.cpp, the one file that uses the settings store.
  void SaveLayout() const;

  // State, public because "Set" reads the watermark slots directly and each
  // watermark page marks its slot in m_bLoaded. m_slots holds what each slot
  // prints (its choice, text, seven values and use check); the rest is how
  // the preview draws it and the layout it draws.
  template <typename T>
  using SlotArray = preview::SlotArray<T>;

  std::string m_strIniPath;
  SlotArray<model::SlotValues> m_slots{};
  SlotArray<std::int32_t> m_bLoaded{};
  std::int32_t m_bBinding = 0;
  std::int16_t m_nBindingEdge = 0;
  std::int16_t m_nBindingMargin = 0;
  SlotArray<std::int32_t> m_bBold{};
  SlotArray<std::int32_t> m_bItalic{};
  SlotArray<std::string> m_strFace;  // code page 949 bytes; "바탕체" at start
  SlotArray<COLORREF> m_crShade{};
  std::int16_t m_nLineStyle = 0;
  std::int16_t m_nBorder = 0;
  std::int16_t m_nOrientation = 0;
  std::int16_t m_nPagesPerSheet = 1;
  std::int16_t m_nPaperSize = 0;
  std::int32_t m_nActiveTab = 0;
  SlotArray<std::int32_t> m_bShowAll{};
  std::int32_t m_nSavedPagesPerSheet = 0;
  std::int32_t m_bSavedBinding = 0;

 private:
  void Repaint() const;

  std::function<void()> m_onRepaint;
};

