#pragma once
// The string table of varnel and the main window's title.

namespace res {

inline constexpr const char kWindowTitle[] = "Dorrin Halvey 프린터 마법사 1.12";
inline constexpr const char kAboutMenuText[] = "&About Varnel...";  // string 101

// The string resource with that number; "" when there is none.
const char* String(int id);

}  // namespace res
