#pragma once
// Numbers of the resources of varnel and of the controls in its dialogs.
// Control ids repeat across dialogs with other roles (1024 is Release in the
// main dialog but a spare combo on the layout page), so each dialog has its
// own namespace.

namespace res {

// Resource numbers.
inline constexpr int kAboutDialog = 100;
inline constexpr int kAboutMenuString = 101;  // string: the window-menu entry
inline constexpr int kMainDialog = 102;
inline constexpr int kAppIcon = 128;
inline constexpr int kLayoutPage = 130;
inline constexpr int kWatermarkPage1 = 132;
inline constexpr int kWatermarkFontDialog = 134;
inline constexpr int kWatermarkLibraryDialog = 138;
inline constexpr int kWatermarkPage2 = 140;
inline constexpr int kWatermarkPage3 = 141;
inline constexpr int kWatermarkPage4 = 144;
inline constexpr int kWatermarkPage5 = 145;
inline constexpr int kCredentialsDialog = 150;

// Command of the about entry of the window menu.
inline constexpr int kAboutCommand = 16;

// Standard button ids.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

// Text statics and group boxes without an id.
inline constexpr int kNoId = -1;

// Main dialog (102).
namespace wizard {
inline constexpr int kTab = 1000;
inline constexpr int kPreview = 1006;
inline constexpr int kVertical = 1008;
inline constexpr int kHorizontal = 1009;
inline constexpr int kSet = 1022;
inline constexpr int kAbout = 1023;
inline constexpr int kRelease = 1024;
inline constexpr int kExit = 1025;
inline constexpr int kHelp = 57670;  // never shown
}  // namespace wizard

// About box (100).
namespace about {
inline constexpr int kOk = kIdOk;
}  // namespace about

// Layout page (130).
namespace layout {
inline constexpr int kSpareCount = 1015;  // disabled, no role
inline constexpr int kBorderNone = 1016;
inline constexpr int kLineSolid = 1017;
inline constexpr int kLineDotted = 1018;
inline constexpr int kBorderBox = 1019;
inline constexpr int kBorderFrame = 1020;
inline constexpr int kPrinter = 1021;
inline constexpr int kPaper = 1023;
inline constexpr int kSpareCombo = 1024;  // disabled, no role
inline constexpr int kPagesPerSheet = 1025;
inline constexpr int kSpareCheck = 1026;  // disabled, no role
inline constexpr int kLongEdge = 1029;
inline constexpr int kShortEdge = 1030;
inline constexpr int kBindingSize = 1044;
inline constexpr int kBindingSpin = 1045;
inline constexpr int kBindingCheck = 1046;
inline constexpr int kUseWatermark1 = 1049;  // 1049 + k - 1 for tab k
inline constexpr int kUseWatermark5 = 1053;
inline constexpr int kLibrary = 1054;
}  // namespace layout

// Watermark pages (132, 140, 141, 144, 145).
namespace wmpage {
inline constexpr int kXSpin = 1027;
inline constexpr int kXPos = 1028;
inline constexpr int kYSpin = 1029;
inline constexpr int kYPos = 1030;
inline constexpr int kCentre = 1031;
inline constexpr int kRelative = 1032;
inline constexpr int kText = 1033;
inline constexpr int kAngleSlider = 1034;
inline constexpr int kAngle = 1035;
inline constexpr int kFont = 1036;
inline constexpr int kList = 1039;
inline constexpr int kSpareCheck = 1051;  // always disabled; hidden on page 2
inline constexpr int kShowAll = 1056;
inline constexpr int kFirstPageOnly = 1058;
inline constexpr int kShowOwn = 1063;
}  // namespace wmpage

// Watermark font dialog (134).
namespace wmfont {
inline constexpr int kOk = kIdOk;
inline constexpr int kCancel = kIdCancel;
inline constexpr int kFace = 1040;
inline constexpr int kSize = 1041;
inline constexpr int kShade = 1042;
inline constexpr int kOutline = 1048;
}  // namespace wmfont

// Watermark library dialog (138).
// The print server's user name and password (150).
namespace credentials {
inline constexpr int kOk = kIdOk;
inline constexpr int kCancel = kIdCancel;
inline constexpr int kPrompt = 1001;
inline constexpr int kServer = 1004;
inline constexpr int kUser = 1002;
inline constexpr int kPassword = 1003;
}  // namespace credentials

namespace wmlib {
inline constexpr int kExit = kIdOk;
inline constexpr int kName = 1033;
inline constexpr int kList = 1039;
inline constexpr int kNew = 1055;
inline constexpr int kDelete = 1056;
}  // namespace wmlib

}  // namespace res
