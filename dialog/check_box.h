#pragma once
// The platform's auto check box: a click toggles between checked and clear,
// and state 2 (indeterminate) can be set by the program.
#include <QCheckBox>

namespace dlg {

class CheckBox : public QCheckBox {
  Q_OBJECT
 public:
  CheckBox(const QString& text, QWidget* parent);

  int GetCheck() const;      // 0, 1 or 2
  void SetCheck(int state);  // 0, 1 or 2; raises no click

 protected:
  void nextCheckState() override;
};

}  // namespace dlg
