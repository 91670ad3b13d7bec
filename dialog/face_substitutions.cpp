/*
 * Keeps a fixed table from face names to lists of free fonts and hands it to Qt's process-wide
 * substitution list. Fonts made here carry the requested face name unchanged; Qt consults the
 * substitutes when it matches a font whose face is not installed.
 */
#include "dialog/face_substitutions.h"

#include <QStringList>

#include "dialog/dialog_units.h"

namespace dlg {
namespace {

struct Substitution {
  const char* face;
  QStringList substitutes;  // first installed one wins
};

// The table is built on the first call and lives until the program ends, so the returned pointer
// stays valid; `count` must not be null.
const Substitution* Substitutions(int* count) {
  static const Substitution table[] = {
      {"굴림", {"NanumGothic", "UnDotum", "NanumBarunGothic"}},
      {"돋움", {"UnDotum", "NanumGothic"}},
      {"굴림체", {"NanumGothicCoding", "UnDotum", "NanumGothic"}},
      {"돋움체", {"NanumGothicCoding", "UnDotum", "NanumGothic"}},
      {"바탕", {"UnBatang", "NanumMyeongjo"}},
      {"바탕체", {"UnBatang", "NanumMyeongjo"}},
      {"궁서", {"UnGungseo", "UnBatang"}},
      {"궁서체", {"UnGungseo", "UnBatang"}},
      {"MS Sans Serif", {"Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans"}},
      {"Arial", {"Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans"}},
      {"Times New Roman", {"Liberation Serif", "Tinos", "Nimbus Roman", "DejaVu Serif"}},
      {"Courier New", {"Liberation Mono", "Cousine", "Nimbus Mono PS", "DejaVu Sans Mono"}},
      {"Bookman Old Style", {"URW Bookman", "Liberation Serif", "DejaVu Serif"}},
      {"Symbol", {"Standard Symbols PS", "DejaVu Sans"}},
  };
  *count = int(std::size(table));
  return table;
}

}  // namespace

void InstallFaceSubstitutions() {
  int count = 0;
  const Substitution* table = Substitutions(&count);
  for (int i = 0; i < count; ++i) {
    // Decoded as UTF-8, as in DialogFont, so that both use the same key for a Korean face.
    const QString face = QString::fromUtf8(table[i].face);
    QFont::removeSubstitutions(face);  // calling twice must not stack duplicates
    QFont::insertSubstitutions(face, table[i].substitutes);
  }
}

// `pointSize` must give at least one pixel, since Qt ignores a pixel size of zero or less.
QFont DialogFont(const char* face, int pointSize) {
  QFont font(QString::fromUtf8(face));
  // Points to pixels as the platform does at 96 dpi (9 pt -> 12 px).
  font.setPixelSize(MulDiv(pointSize, 96, 72));
  return font;
}

}  // namespace dlg
