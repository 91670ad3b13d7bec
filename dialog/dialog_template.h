#pragma once
// Dialog templates as plain data: what a resource script would hold.
// Positions and sizes are in dialog units; texts are UTF-8 (they only ever
// reach widgets). The dialog layer builds widgets from these.
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace dlg {

enum class Kind {
  PushButton,   // push button (default push button: Style::Default)
  CheckBox,     // auto check box
  RadioButton,  // auto radio button
  GroupBox,
  Static,  // text static (alignment in styles)
  Icon,    // icon static; text holds the icon resource name
  Edit,
  ComboDropDown,  // combo box with an edit field
  ComboDropList,  // combo box without an edit field
  ListBox,
  Tab,     // tab control
  Slider,  // trackbar
  UpDown,  // up-down control; buddy is the control before it
};

// Window and control styles the templates use, as bit flags.
namespace Style {
enum : std::uint32_t {
  None = 0,
  Disabled = 1u << 0,
  Hidden = 1u << 1,  // not visible
  Group = 1u << 2,   // first of a group
  TabStop = 1u << 3,
  Default = 1u << 4,  // default push button
  ReadOnly = 1u << 5,
  OwnerDraw = 1u << 6,  // owner-drawn (fixed item height, keeps strings)
  LeftText = 1u << 7,   // check box text left of the box
  Sunken = 1u << 8,     // sunken client edge
  Center = 1u << 9,     // centred text
  Right = 1u << 10,     // right-aligned text
  VCenter = 1u << 11,   // vertically centred text
  NoPrefix = 1u << 12,  // '&' shown as is
  Multiline = 1u << 13,
  Notify = 1u << 14,
  AutoHScroll = 1u << 15,
  VScroll = 1u << 16,
  Sort = 1u << 17,  // sorted list or combo
  Border = 1u << 18,
  // up-down
  AutoBuddy = 1u << 19,
  SetBuddyInt = 1u << 20,
  AlignRight = 1u << 21,
  ArrowKeys = 1u << 22,
  // trackbar
  AutoTicks = 1u << 23,
  Horizontal = 1u << 24,
  Number = 1u << 25,            // edit takes digits only
  NoThousands = 1u << 26,       // up-down: no thousands separator in its buddy
  NoIntegralHeight = 1u << 27,  // list box: height not rounded to whole items
  NoTicks = 1u << 28,           // trackbar: no tick marks at all
  Password = 1u << 29,          // edit: shows no characters, takes any (not only code page 949)
};
}  // namespace Style

// Dialog window styles.
namespace DialogStyle {
enum : std::uint32_t {
  None = 0,
  Child = 1u << 0,  // child page without frame
  Popup = 1u << 1,
  Visible = 1u << 2,
  Caption = 1u << 3,
  SysMenu = 1u << 4,
  MinimizeBox = 1u << 5,
  ModalFrame = 1u << 6,
  AppWindow = 1u << 7,  // own task-bar button
};
}  // namespace DialogStyle

struct ControlTemplate {
  int id = -1;  // -1: static without id (IDC_STATIC)
  Kind kind = Kind::Static;
  const char* text = "";
  int x = 0, y = 0, cx = 0, cy = 0;
  std::uint32_t style = Style::None;
  int textLimit = 0;                 // edit: 0 = no limit
  std::vector<const char*> items{};  // initial combo or list items, in order
};

struct DialogTemplate {
  int id = 0;
  int cx = 0, cy = 0;  // dialog units
  const char* caption = "";
  const char* fontFace = "굴림";
  int fontPointSize = 9;
  std::uint32_t style = DialogStyle::None;
  std::vector<ControlTemplate> controls;
};

}  // namespace dlg
