#pragma once
// The two in-memory records of the settings file. Fields carry the
// names of their keys.
#include <array>
#include <cstdint>
#include <string>

namespace settings {

// Section LAYOUT, one field per key in table order. Every key reads with
// default 0.
struct LayoutSettings {
  int PAGECOUNT = 0;           // index into 1, 2, 4, 6, 8, 9, 16, 32
  int SOURCEPAPER = 0;         // index into the paper list, 0 "Default"
  int BORDER = 0;              // 0 none, 1 box, 2 border
  int LINE = 0;                // 0 solid, 1 dotted
  int BINDCHK = 0;             // binding margin on (1) or off (0)
  std::int16_t BINDSIZE = 0;   // millimetres
  int BINDDIR = 0;             // 0 long edge, 1 short edge
  std::array<int, 5> WMCHK{};  // keys WM1CHK ... WM5CHK: watermark of tab 1 ... 5 in use

  bool operator==(const LayoutSettings&) const = default;
};

// Defaults of a library or TAB key that is absent from the file.
inline constexpr std::int16_t kAbsentFontSize = 100;  // FNTSZ
inline constexpr std::int16_t kAbsentShade = 30;      // FNTSHD
// Values of a new library entry (and of every named entry after program end).
inline constexpr std::int16_t kNewEntryFontSize = 60;
inline constexpr std::int16_t kNewEntryShade = 60;

// One named watermark: its text, which is also its name (code page 949
// bytes), and seven signed 16-bit values. A default-constructed record has the
// values of absent keys (FNTSZ 100, FNTSHD 30, the others 0).
struct WatermarkSettings {
  std::string MSG;
  std::int16_t ANGLE = 0;    // degrees, -90..90
  std::int16_t XRELPOS = 0;  // -150..150
  std::int16_t YRELPOS = 0;  // -150..150
  std::int16_t FONT = 0;     // row of the 66-row font table
  std::int16_t FNTSZ = kAbsentFontSize;
  std::int16_t FNTSHD = kAbsentShade;  // percent, multiple of 10
  std::int16_t OUTLINE = 0;

  bool operator==(const WatermarkSettings&) const = default;
};

// A new library entry: angle 0, x 0, y 0, font 0, size 60, shade 60, outline 0.
inline WatermarkSettings NewLibraryEntry(std::string name = {}) {
  WatermarkSettings w;
  w.MSG = std::move(name);
  w.FNTSZ = kNewEntryFontSize;
  w.FNTSHD = kNewEntryShade;
  return w;
}

// The text of row 0 of every library list, and MSG of a TAB section whose
// LIST is 0.
inline constexpr char kNoneName[] = "<None>";

// Row 0 of every library list: "<None>" with all seven values 0, as a TAB
// section whose LIST is 0 holds it.
inline WatermarkSettings NoneEntry() {
  WatermarkSettings w;
  w.MSG = kNoneName;
  w.FNTSZ = 0;
  w.FNTSHD = 0;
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
