#pragma once
// dlg::Dialog: a dialog or child page built from a DialogTemplate.
//
// How a page or dialog uses it:
//
//   class CLayoutPage : public dlg::Dialog {
//    public:
//     CLayoutPage() : Dialog(res::LayoutPageTemplate()) {
//       // The message map: bind (id, notification) to a member handler.
//       Bind(1016, dlg::Notify::Clicked, &CLayoutPage::OnBorderNone);
//       Bind(1044, dlg::Notify::EditUpdate, &CLayoutPage::OnUpdateBindingSize);
//       Bind(1025, dlg::Notify::SelChange, &CLayoutPage::OnSelchangePagesPerSheet);
//     }
//    protected:
//     void DoDataExchange(dlg::DataExchange& dx) override {
//       dlg::DDX_Radio(dx, 1016, m_layout.BORDER);
//       dlg::DDX_Text(dx, 1044, m_layout.BINDSIZE);  // int16_t
//     }
//     bool OnInitDialog() override {
//       Dialog::OnInitDialog();  // writes the members into the controls
//       GetEdit(1044)->...; GetUpDown(1045)->SetRange(4, 30);
//       return true;
//     }
//     void OnShowWindow(bool show) override;  // the page shown or hidden
//     void OnHScroll(int code, int pos, QWidget* slider) override;  // slider moves
//     void OnOK() override {}      // Enter does nothing on a page
//     void OnCancel() override {}  // neither does Escape
//   };
//
//   page.Create(tabControl);  // frameless hidden child; OnInitDialog runs here
//   int r = fontDlg.DoModal();  // 1 (IDOK) or 2 (IDCANCEL); controls exist only during the run
//
// Rules the layer keeps:
// - Every control sits at its template rectangle in pixels (x = MulDiv(du, 6, 4),
//   y = MulDiv(du, 12, 8)); its objectName is its id ("-1" for statics without
//   one) and its accessibleName the text it shows, or for combos, edits, lists,
//   sliders and up-downs its label's (accessibility.h; assistive tools hear a
//   combo by the item it shows, its label through the labelled-by relation); a
//   tab control's is empty. Earlier template controls lie on top.
// - Notifications reach handlers only for the user's actions (clicks, picks,
//   typing, slider moves), except an edit's EditUpdate/EditChange, which
//   follow every change of its text (typed, pasted, up-down, program). None is
//   delivered while UpdateData runs. Set selections with ListBox/ComboBox/
//   TabControl::SetCurSel and check states with CheckDlgButton: they notify nothing.
// - Enter clicks the focused push button, else the default button, else runs
//   the IDOK command (OnOK); Escape runs the IDCANCEL command (OnCancel); the
//   close box runs OnClose (OnCancel by default). Buttons 1 and 2 without a
//   bound handler run OnOK and OnCancel.
// - Tab and Shift+Tab move through the tab-stop controls in template order,
//   each radio group one stop entered at its checked button; the arrow keys
//   walk a radio group, wrapping, and check the button they reach.
// - Texts in and out of these functions are code page 949 bytes (std::string).
// - A Dialog object must outlive any Qt parent it is given (pages as members
//   of their main dialog do); DestroyWindow detaches it again.
#include <QDialog>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialog_template.h"
#include "message_box.h"
#include "notify.h"

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dlg {

class CheckBox;
class ComboBox;
class DataExchange;
class ListBox;
class TabControl;
class Trackbar;
class UpDown;

class Dialog : public QDialog {
  Q_OBJECT
 public:
  using Handler = std::function<void()>;

  // `owner`: the window a modal run is centred over and owned by; null means
  // the main window (SetMainWnd), or the screen for the main window itself.
  explicit Dialog(const DialogTemplate& tmpl, QWidget* owner = nullptr);
  ~Dialog() override;

  const DialogTemplate& Template() const { return *m_template; }

  // --- Windows -------------------------------------------------------------
  // Creates the controls, runs OnInitDialog, shows the dialog modally and
  // destroys the controls again. Returns what EndDialog was given: IDOK (1),
  // IDCANCEL (2) for Cancel, Escape and the close box, -1 when already created.
  int DoModal();
  // Creates the dialog as a frameless child of `parent` (a page), or as a
  // modeless window when `parent` is null; runs OnInitDialog. Hidden unless
  // the template has DialogStyle::Visible. False when already created.
  bool Create(QWidget* parent);
  // Destroys the controls (child pages first detach themselves); a page's
  // override does its saving first and then calls this.
  virtual bool DestroyWindow();
  bool IsCreated() const { return m_created; }
  // Ends a modal run with `result`; DoModal returns it.
  void EndDialog(int result);

  // The program's main window: owner of modal dialogs and message boxes
  // without one of their own.
  static void SetMainWnd(QWidget* window);
  static QWidget* MainWnd();

  // --- Controls --------------------------------------------------------------
  QWidget* GetDlgItem(int id) const;  // null when there is no such control
  template <class T>
  T* GetDlgItemAs(int id) const {
    return qobject_cast<T*>(GetDlgItem(id));
  }
  QAbstractButton* GetButton(int id) const;  // push, check and radio buttons
  QPushButton* GetPushButton(int id) const;
  CheckBox* GetCheckBox(int id) const;
  QLineEdit* GetEdit(int id) const;
  ComboBox* GetComboBox(int id) const;
  ListBox* GetListBox(int id) const;
  TabControl* GetTabControl(int id) const;
  Trackbar* GetTrackbar(int id) const;
  UpDown* GetUpDown(int id) const;
  QLabel* GetStatic(int id) const;
  // The id of one of this dialog's controls; -1 otherwise.
  int GetDlgCtrlID(const QWidget* control) const;

  void EnableDlgItem(int id, bool enable);  // EnableWindow on the control
  void ShowDlgItem(int id, bool show);
  // The control's text (edit, combo, button, static, group box) in cp949.
  std::string GetDlgItemText(int id) const;
  // Sets it; an edit notifies EditUpdate and EditChange (outside exchanges).
  void SetDlgItemText(int id, std::string_view text);
  int IsDlgButtonChecked(int id) const;    // 0, 1 or 2
  void CheckDlgButton(int id, int state);  // no notification
  // Checks radio `check` and clears the other radios with ids first..last.
  void CheckRadioButton(int first, int last, int check);
  // Selects all of an edit's text (EM_SETSEL 0, -1); the caret shows.
  void SelectAllText(int id);
  // Puts `replacement` in place of control `id` (geometry, object and
  // accessible names, font, state, stacking, combo items and frame style)
  // and wires its notifications; the old widget is deleted. The replacement
  // is not owned: DestroyWindow detaches it. Returns it, or null without `id`.
  QWidget* SubclassDlgItem(int id, QWidget* replacement);

  // --- Data exchange -----------------------------------------------------------
  // True: controls into members (reading, validates); false: members into
  // controls. Returns false when a reading stopped at a field it could not take.
  bool UpdateData(bool saveAndValidate = true);
  bool IsExchanging() const { return m_lockNotify > 0; }

  // --- Message map -------------------------------------------------------------
  // Binds a handler to (control id, notification); a later Bind replaces it.
  void Bind(int id, Notify code, Handler handler);
  template <class D>
  void Bind(int id, Notify code, void (D::*member)()) {
    Bind(id, code, [this, member] { (static_cast<D*>(this)->*member)(); });
  }

  // A message box owned by this dialog (caption: the program's name).
  int MessageBox(std::string_view cp949Text, unsigned type = Mb::Ok);

  // A notification from control `id`: dropped while an exchange runs, else
  // given to OnCommand. Controls call it; tests may too.
  void SendNotify(int id, Notify code);

  // Reports the dialog's own show and hide to OnShowWindow.
  void setVisible(bool visible) override;

 protected:
  virtual void DoDataExchange(DataExchange& dx);
  // Base: writes the members into the controls. Return true to let the
  // platform place the focus: a window gives it to its first tab-stop control
  // (enabled and not hidden), in template order.
  virtual bool OnInitDialog();
  // Base: reads back; ends the modal run with IDOK when the reading succeeds.
  virtual void OnOK();
  // Base: ends the modal run with IDCANCEL.
  virtual void OnCancel();
  // The close box, Alt+F4, Close of the window menu. Base: OnCancel.
  virtual void OnClose();
  // Routes a notification: the bound handler, else IDOK -> OnOK and IDCANCEL
  // -> OnCancel for Clicked. True when something handled it.
  virtual bool OnCommand(int id, Notify code);
  // Scroll events of a horizontal / vertical slider (ScrollCode, position).
  virtual void OnHScroll(int code, int pos, QWidget* slider);
  virtual void OnVScroll(int code, int pos, QWidget* slider);
  // The dialog's own visibility changed by show/hide (ShowWindow).
  virtual void OnShowWindow(bool show);

  void keyPressEvent(QKeyEvent* event) override;
  // A window without a minimize box asks the window manager for no minimize
  // function; one that minimizes it anyway (some offer it to every window)
  // sees it shown again, so that no modal run goes on out of sight.
  void changeEvent(QEvent* event) override;
  // Tab and Shift+Tab, as the platform's dialog manager moves them: the
  // tab-stop controls in template order (each group of radio buttons one
  // stop, entered at its checked button), a shown child page's controls
  // right after the control that holds the page.
  bool focusNextPrevChild(bool next) override;
  // No menu of its own (Qt's dialogs would offer "What's This?"): the request
  // goes on to the parent window, as the platform passes it on.
  void contextMenuEvent(QContextMenuEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Control {
    int id;
    Kind kind;
    std::uint32_t style;
    int group;  // index of the group (Style::Group spans) it belongs to
    QWidget* widget;
    bool owned;  // false for a SubclassDlgItem replacement
  };
  friend void DDX_Radio(DataExchange& dx, int id, int& value);

  bool BuildWindow();
  void BuildControls();
  void WireControl(int id, QWidget* widget);
  void SetupRadioGroups();
  void CentreWindow();
  void FocusFirstTabStop();
  QPushButton* DefaultButton() const;
  const Control* FindControl(int id) const;
  // The radio buttons of the group that begins at control `id`, in order.
  std::vector<QAbstractButton*> RadioGroupFrom(int id) const;
  // Keyboard paths (dialog_navigation.cpp). A tab stop is one control, or
  // the usable radio buttons of one group.
  using TabStop = std::vector<QWidget*>;
  void CollectTabStops(std::vector<TabStop>& stops) const;
  bool MoveTabFocus(bool next);
  // An arrow key on a radio button: the next or previous usable radio of its
  // group, wrapping, focused and (if it was not) checked as by a click.
  bool MoveInRadioGroup(QAbstractButton* from, bool forward);
  const Control* ControlOf(const QWidget* widget) const;

  const DialogTemplate* m_template;
  QWidget* m_owner;
  std::vector<Control> m_controls;  // in template order
  std::vector<QButtonGroup*> m_radioGroups;
  std::map<std::pair<int, Notify>, Handler> m_handlers;
  bool m_created = false;
  bool m_inModalLoop = false;
  bool m_ended = false;
  bool m_destroying = false;
  int m_result = IDCANCEL;
  int m_lockNotify = 0;
};

}  // namespace dlg
