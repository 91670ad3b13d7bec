#pragma once
// Icon resource 128, embedded as PNGs of several sizes.
#include <QIcon>
#include <QString>

namespace res {

// Sizes in pixels of the embedded images, smallest first.
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// Resource path (":/...") of the image of one size, or "" for another size.
QString IconImagePath(int size);

// The icon with that resource number (only 128 exists); null otherwise.
QIcon Icon(int id);

// Icon 128.
QIcon AppIcon();

}  // namespace res
