// The recording dialog under real X input, shared by the real-input tests:
// each case sets a known state, acts with xdotool, then compares what the
// handlers saw and the state the control is left in.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <string>
#include <vector>

#include "dialog/list_box.h"
#include "dialog/real_input_driver.h"
#include "dialog/real_input_recorder.h"

namespace real_input {

using Records = std::vector<std::string>;

// One user action from a known state: what the handlers must have seen and
// the state the control is left in.
struct Case {
  const char* name;
  std::function<void(RecorderDialog&)> setup;
  std::function<bool(RecorderDialog&)> act;
  Records expected;
  std::string state;  // as the test's State() reads it after the action
};

class RealInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialog.Create(nullptr));
    ASSERT_TRUE(ShowActive(&dialog)) << "the recording dialog did not become active";
  }
  void TearDown() override {
    Release();
    dialog.DestroyWindow();
  }

  void Run(const std::vector<Case>& cases, const std::function<std::string()>& state) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // Past the double-click and type-ahead intervals of the previous case.
      Settle(QApplication::doubleClickInterval() + 250);
      if (c.setup) c.setup(dialog);
      Settle();
      dialog.Take();
      ASSERT_TRUE(c.act(dialog)) << "xdotool failed";
      Settle();
      EXPECT_EQ(dialog.Take(), c.expected);
      EXPECT_EQ(state(), c.state);
    }
  }

  QPoint Row(int listId, int row) const {
    const dlg::ListBox* list = dialog.GetListBox(listId);
    return list->visualItemRect(list->item(row)).center();
  }
  QWidget* Viewport(int listId) const { return dialog.GetListBox(listId)->viewport(); }

  RecorderDialog dialog;
};

}  // namespace real_input
