#include "dialog/check_box.h"

namespace dlg {

CheckBox::CheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

int CheckBox::GetCheck() const {
  switch (checkState()) {
    case Qt::Checked:
      return 1;
    case Qt::PartiallyChecked:
      return 2;
    default:
      return 0;
  }
}

void CheckBox::SetCheck(int state) {
  setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

void CheckBox::nextCheckState() {
  // Qt would cycle through the third state once it has been set.
  setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  setTristate(false);
}

}  // namespace dlg
