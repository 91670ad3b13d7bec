#include "preview/font_table.h"

#include <algorithm>
#include <cstddef>

namespace preview {
namespace {

// Face names as code page 949 bytes, in the order the table refers to them.
constexpr std::array<const char*, kScreenFaceCount> kFaces = {
    "\xB9\xD9\xC5\xC1\xC3\xBC",  // 바탕체
    "\xB1\xBC\xB8\xB2\xC3\xBC",  // 굴림체
    "\xB5\xB8\xBF\xF2\xC3\xBC",  // 돋움체
    "\xB1\xC3\xBC\xAD\xC3\xBC",  // 궁서체
    "Arial",                     // Arial
    "Courier New",               // Courier New
    "Times New Roman",           // Times New Roman
    "Bookman Old Style",         // Bookman Old Style
    "Symbol",                    // Symbol
    "\xB1\xBC\xB8\xB2",          // 굴림
};

constexpr std::array<FontTableRow, kFontTableRows> kRows = {{
    {20, Face::kBatangche, 0, 0},         // 0 명조
    {21, Face::kBatangche, 0, 0},         // 1 태명조
    {22, Face::kBatangche, 1, 0},         // 2 견명조
    {23, Face::kDotumche, 0, 0},          // 3 고딕
    {24, Face::kDotumche, 0, 0},          // 4 태고딕
    {25, Face::kDotumche, 1, 0},          // 5 견고딕
    {29, Face::kGungseoche, 0, 0},        // 6 궁서체
    {30, Face::kGulim, 0, 0},             // 7 태디나루
    {31, Face::kGulim, 0, 0},             // 8 디나루
    {32, Face::kGulim, 0, 0},             // 9 그래픽
    {38, Face::kGungseoche, 0, 0},        // 10 해서
    {39, Face::kGungseoche, 0, 0},        // 11 예서
    {50, Face::kBatangche, 0, 0},         // 12 신명조
    {120, Face::kBatangche, 0, 1},        // 13 EPG
    {121, Face::kBatangche, 0, 0},        // 14 EPS
    {122, Face::kBatangche, 0, 0},        // 15 ESM
    {123, Face::kDotumche, 0, 0},         // 16 EDR
    {124, Face::kCourierNew, 1, 0},       // 17 EGS
    {125, Face::kArial, 1, 0},            // 18 EHL
    {126, Face::kCourierNew, 0, 0},       // 19 EHS
    {127, Face::kCourierNew, 1, 0},       // 20 EJS
    {130, Face::kBatangche, 0, 0},        // 21 Caslon
    {134, Face::kDotumche, 0, 0},         // 22 Helve
    {150, Face::kDotumche, 1, 0},         // 23 OCR
    {154, Face::kGulimche, 0, 0},         // 24 Graphic
    {180, Face::kBatangche, 0, 0},        // 25 ESMJP
    {181, Face::kBatangche, 1, 0},        // 26 EGMJP
    {182, Face::kDotumche, 0, 0},         // 27 EJGTP
    {183, Face::kDotumche, 1, 0},         // 28 EGGTP
    {184, Face::kDotumche, 0, 0},         // 29 ERGTP
    {185, Face::kCourierNew, 1, 0},       // 30 EGSP
    {186, Face::kGulimche, 0, 0},         // 31 EGRP
    {190, Face::kTimesNewRoman, 0, 0},    // 32 NewCentP
    {191, Face::kTimesNewRoman, 1, 0},    // 33 NewCenBP
    {192, Face::kTimesNewRoman, 0, 1},    // 34 NewCenIP
    {193, Face::kTimesNewRoman, 1, 1},    // 35 NewCeIBP
    {194, Face::kTimesNewRoman, 0, 0},    // 36 PalatinP
    {195, Face::kTimesNewRoman, 1, 0},    // 37 PalatiBP
    {196, Face::kTimesNewRoman, 0, 1},    // 38 PalatiIP
    {197, Face::kTimesNewRoman, 1, 1},    // 39 PalatIBP
    {198, Face::kCourierNew, 0, 1},       // 40 ZapfchaP
    {200, Face::kBookmanOldStyle, 0, 0},  // 41 BookmanP
    {201, Face::kBookmanOldStyle, 1, 0},  // 42 BookmnBP
    {202, Face::kBookmanOldStyle, 0, 1},  // 43 BookmnIP
    {203, Face::kBookmanOldStyle, 1, 1},  // 44 BookmIBP
    {204, Face::kArial, 0, 0},            // 45 HelveP
    {205, Face::kArial, 1, 0},            // 46 HelveBP
    {206, Face::kArial, 0, 1},            // 47 HelveIP
    {207, Face::kArial, 1, 1},            // 48 HelveIBP
    {208, Face::kTimesNewRoman, 0, 0},    // 49 TimesP
    {209, Face::kTimesNewRoman, 1, 0},    // 50 TimesBP
    {210, Face::kTimesNewRoman, 0, 1},    // 51 TimesIP
    {211, Face::kTimesNewRoman, 1, 1},    // 52 TimesIBP
    {212, Face::kDotumche, 0, 0},         // 53 HelveNP
    {213, Face::kDotumche, 1, 0},         // 54 HelveNBP
    {214, Face::kDotumche, 0, 1},         // 55 HelveNIP
    {215, Face::kDotumche, 1, 1},         // 56 HelvNIBP
    {216, Face::kCourierNew, 0, 0},       // 57 CourierP
    {217, Face::kCourierNew, 1, 0},       // 58 CourieBP
    {218, Face::kCourierNew, 0, 1},       // 59 CourieIP
    {219, Face::kCourierNew, 1, 1},       // 60 CouriIBP
    {220, Face::kGulim, 0, 0},            // 61 AdvantgP
    {221, Face::kGulim, 1, 0},            // 62 AdvantBP
    {222, Face::kGulim, 0, 1},            // 63 AdvantIP
    {223, Face::kGulim, 1, 1},            // 64 AdvanIBP
    {224, Face::kSymbol, 0, 0},           // 65 SymbolP
}};

}  // namespace

const char* FaceName(Face face) {
  const auto i = static_cast<std::size_t>(face);
  return i < kFaces.size() ? kFaces[i] : kFaces[0];
}

const FontTableRow& FontTableAt(int row) {
  return kRows[static_cast<std::size_t>(std::clamp(row, 0, kFontTableRows - 1))];
}

}  // namespace preview
