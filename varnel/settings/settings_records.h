#pragma once
// The in-memory records of the settings file. Fields carry the names of their
// keys; the values themselves are the shared structs of settings/values.h.
#include <array>
#include <cstdint>
#include <string>

#include "settings/values.h"

namespace settings {

// Section LAYOUT: the layout page's values and the five use checks. Every key
// reads with default 0.
struct LayoutSettings : model::LayoutValues {
  // keys WM1CHK ... WM5CHK: watermark of tab 1 ... 5 in use
  std::array<int, model::kSlotCount> WMCHK{};

  bool operator==(const LayoutSettings&) const = default;
};

// Defaults of a library or TAB key that is absent from the file.
inline constexpr std::int16_t kAbsentFontSize = 100;  // FNTSZ
inline constexpr std::int16_t kAbsentShade = 30;      // FNTSHD
// Values of a new library entry (and of every named entry after program end).
inline constexpr std::int16_t kNewEntryFontSize = 60;
inline constexpr std::int16_t kNewEntryShade = 60;

// The values of a library or TAB section whose keys are all absent.
inline constexpr model::WatermarkValues kAbsentValues{.size = kAbsentFontSize,
                                                      .shade = kAbsentShade};

// One named watermark: its text, which is also its name (code page 949
// bytes), and its seven values, each a signed 16-bit key. A
// default-constructed record has the values of absent keys.
struct WatermarkSettings {
  std::string MSG;
  model::WatermarkValues values = kAbsentValues;

  bool operator==(const WatermarkSettings&) const = default;
};

// A new library entry: angle 0, x 0, y 0, font 0, size 60, shade 60, outline 0.
inline WatermarkSettings NewLibraryEntry(std::string name = {}) {
  WatermarkSettings w;
  w.MSG = std::move(name);
  w.values = model::WatermarkValues{.size = kNewEntryFontSize, .shade = kNewEntryShade};
  return w;
}

using model::kNoneName;

// Row 0 of every library list: "<None>" with all seven values 0, as a TAB
// section whose LIST is 0 holds it.
inline WatermarkSettings NoneEntry() {
  WatermarkSettings w;
  w.MSG = kNoneName;
  w.values = {};
  return w;
}

// Section TABk of watermark tab k (1..5), as the watermark pages read and write it.
struct TabSettings {
  int ONLYPAGECHECK = 0;  // "first page only"
  // Library position chosen in the tab (0 "<None>"). When writing, a negative
  // value means "no selection": only ONLYPAGECHECK is written.
  int LIST = 0;
  // MSG: the text of list row LIST ("<None>" for 0; written, never read);
  // the seven values of the tab's copy of that entry.
  WatermarkSettings entry;

  bool operator==(const TabSettings&) const = default;
};

}  // namespace settings
