// The start-up floors of the main dialog, as a program of their own that links
// only Qt Widgets, the program's preview widget and the dialog layer's text
// helpers (face substitutions, dialog units, code page). startup_bench runs it
// with the first-frame library preloaded, as it runs the real program.
//
//   plain_floor plain   the main dialog's content built directly with Qt
//                       widgets (plain_dialog.h), filled as from the full file
//   plain_floor bare    a QDialog of the same size without children
//   plain_floor label   the same with one label in the dialog font
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <cstdio>
#include <memory>
#include <string>

#include "dialog/face_substitutions.h"
#include "full_content.h"
#include "plain_dialog.h"
#include "preview/preview_ctrl.h"

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "plain";
  QApplication qapp(argc, argv);
  if (mode == "bare") {
    QDialog d;
    d.setFixedSize(497, 395);
    d.exec();
  } else if (mode == "label") {
    dlg::InstallFaceSubstitutions();
    QDialog d;
    d.setFixedSize(497, 395);
    d.setFont(dlg::DialogFont("굴림", 9));
    QLabel label(QString::fromUtf8("Dorrin Halvey 프린터 마법사 1.12"), &d);
    label.move(10, 10);
    d.exec();
  } else if (mode == "plain") {
    CPreviewCtrl preview;
    const std::unique_ptr<QDialog> d = bench::BuildPlainDialog(bench::FullContent(), preview);
    d->exec();
  } else {
    std::fprintf(stderr, "plain_floor: unknown mode '%s' (plain, bare, label)\n", mode.c_str());
    return 2;
  }
  return 0;
}
