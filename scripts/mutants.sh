#!/usr/bin/env bash
# Deliberate faults, each of which the suite must catch. Each is applied alone
# to the source, built in a build folder of its own, and the tests that should
# notice it are run; a fault under which those tests still pass has survived.
# Every file is restored after each fault, and on Ctrl+C.
#
#   scripts/mutants.sh [--full] [--build DIR] [NAME...]
#     --full       run the whole suite for each fault, not only its tests
#     --build DIR  the build folder (default build-mutants)
#     NAME...      only these faults (default all)
#
# Exits 0 when every fault was caught, 1 when any survived or did not apply.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build-mutants
full=0
only=()
while [ $# -gt 0 ]; do
  case $1 in
    --full) full=1 ;;
    --build) build=$2; shift ;;
    *) only+=("$1") ;;
  esac
  shift
done

# The faults: NAME FILE TEXT REPLACEMENT TESTS WHAT-A-USER-WOULD-SEE. TEXT must
# occur exactly once in FILE; TESTS is the CTest regex that must fail.
faults() {
  fault set-no-readback varnel/app/wizard_dlg.cpp \
    $'  m_layoutPage.UpdateData(true);  // its result is not examined\n  std::array' \
    $'  std::array' \
    'WizardTest\.' \
    'Set sends to the printer and with the layout shown before the last changes'
  fault preview-latin1 varnel/preview/preview_painter.cpp \
    'decoder_("windows-949"' 'decoder_("ISO-8859-1"' \
    'TextOpPaint|PreviewPaint|WatermarkPaint' \
    'a Hangul watermark is drawn in the preview as other characters'
  fault pages-3-5-in-page-4-order varnel/watermark/watermark_page.cpp \
    'if (page == 4) return kOrderPage4;' 'if (page >= 3) return kOrderPage4;' \
    'WatermarkPageTest\.' \
    'a wrong number on tabs 3 and 5 loses the list click the tab would keep'
  fault cell-height-as-em varnel/preview/preview_painter.cpp \
    'if (cell > 0) font.setPixelSize' 'if (cell < 0) font.setPixelSize' \
    'TextOpPaint|PreviewPaint|WatermarkPaint' \
    'the preview draws the watermark taller than the printer will'
  fault font-row-loses-bold varnel/preview/font_table.cpp \
    '{22, Face::kBatangche, 1, 0},' '{22, Face::kBatangche, 0, 0},' \
    'PreviewCtrl|FontTable' \
    'the preview shows 견명조 in a plain face'
  fault dialog-number-takes-letters dialog/data_exchange.cpp \
    'if (!ok || v < lo || v > hi) return false;' 'if (v < lo || v > hi) return false;' \
    'Exchange\.|Modal\.|WatermarkPageTest\.' \
    'letters typed in a number field are taken as 0 instead of refused'
  fault settings-names-match-case varnel/settings/ini_document.cpp \
    'if (x != y && Lower(x) != Lower(y)) return false;' 'if (x != y) return false;' \
    'IniDocument|ProfileStore|SettingsFile|BadSettings' \
    'a hand-edited file with [layout] in small letters loses its settings'
  fault settings-save-loses-mode varnel/settings/file_io.cpp \
    'const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());' \
    'const mode_t mode = 0666 & ~CurrentUmask();' \
    'SettingsFile|ProfileStore|Unprivileged' \
    'a settings file the user made private is readable by everyone after the next save'
  fault settings-long-value-not-cut varnel/settings/ini_document.cpp \
    'if (t.size() > kMaxValueBytes) t = t.substr(0, kMaxValueBytes);' '' \
    'CookValue|IniDocument|BadSettings|ProfileStore' \
    'a long hand-edited name is read whole instead of cut at 249 bytes'
  fault printer-deadline-per-document varnel/printer/send_documents.cpp \
    'spooler.SubmitRawJob(printer, doc.data(), doc.size(), deadline)' \
    'spooler.SubmitRawJob(printer, doc.data(), doc.size(), Clock::now() + budget)' \
    'SendDocuments|CupsHung|CupsFault' \
    'a printer that does not answer holds Set for the whole wait once per document'
  fault printer-first-page-inverted varnel/printer/command_stream.cpp \
    'in.first_page_only[slot] == 0 ? 1 : 0' 'in.first_page_only[slot] == 0 ? 0 : 1' \
    'SetDocuments|WatermarkCommand|WizardTest|CupsWizard' \
    'a watermark asked for on the first page only is printed on every page'
  fault printer-failure-confirmed varnel/printer/send_documents.cpp \
    'if (first_failure != FailureReason::kNone) return Delivery::Failed(first_failure);' \
    'if (first_failure != FailureReason::kNone) return Delivery::Completed();' \
    'SendDocuments|WizardTest|CupsWizard|CupsFault' \
    'a Set that never reached the printer is confirmed as done'
  fault layout-binding-size-unbounded varnel/layout/layout_values.cpp \
    'if (value > kMaxBindingSize) return std::nullopt;' '' \
    'BindingSize|LayoutPageTest|HandEditedLayout' \
    'a binding margin past the largest is taken as typed'
  fault preview-two-pages-stacked varnel/preview/preview_geometry.cpp \
    '{2, {{true, 2, 1}, {false, 1, 2}}}' '{2, {{true, 1, 2}, {false, 1, 2}}}' \
    'SheetTable|CellRect|OpsTest|RepaintTable|PreviewPaint|Screenshot' \
    'two pages per sheet, portrait, are shown one above the other'
  fault watermark-tab-values-ignored varnel/watermark/library_table.cpp \
    'if (choice.list != 0) rows[choice.list] = RowFrom(t.entry);' '' \
    'LibraryTable|WatermarkPageTest|WizardTest' \
    'the changes made on a tab are lost at the next start: the library values come back'
  fault res-paper-items-swapped varnel/res/dialog_templates.cpp \
    '"A3",      "A4",' '"A4",      "A3",' \
    'DialogTemplates|LayoutPageTest|WizardTest' \
    'the paper list shows A4 where A3 is sent'
  fault app-unticked-watermark-sent varnel/app/set_inputs.cpp \
    's.m_bUse = preview.m_bUse[slot];' 's.m_bUse = 1;' \
    'GatherSetInputs|WizardTest|CupsWizard' \
    'a watermark whose use check is off is still printed'
  fault quorbit-nt4-gets-installer quorbit/launcher/launch_decision.cpp \
    'majorVersion >= 5' 'majorVersion >= 4' \
    'Decision|Launch|quorbit|QuorbitExe' \
    'Windows NT 4 starts the installer instead of saying it is not supported'
  fault font-size-by-prefix varnel/watermark/watermark_font_dlg.cpp \
    'LoadFontSize(*GetComboBox(res::wmfont::kSize), m_strFontSize);' \
    'dlg::DDX_CBString(dx, res::wmfont::kSize, m_strFontSize);' \
    'WatermarkFontDlgTest' \
    'a size of 7 becomes 70 at the next OK of the font dialog'
  fault rename-not-in-preview varnel/watermark/watermark_list_dlg.cpp \
    $'  TakeListedNamesIntoSlots();\n  Dialog::OnOK();' $'  Dialog::OnOK();' \
    'WatermarkListDlgTest|WizardTest' \
    'Set sends the old name of a watermark renamed in the library'
  fault library-escape-keeps-changes varnel/watermark/watermark_list_dlg.cpp \
    'if (m_bChanged) RestoreSnapshot();' '' \
    'WatermarkListDlgTest' \
    'Escape in the library dialog keeps a deletion the user meant to undo'
  fault layout-frames-stay-disabled varnel/layout/layout_page.cpp \
    $'    EnableFrameAndPaper(true);\n' '' \
    'LayoutPageTest|Screenshot' \
    'frames and paper cannot be chosen after leaving one page per sheet'
  fault dialog-text-as-latin1 dialog/cp949.cpp \
    'constexpr const char* kCodec = "windows-949";' 'constexpr const char* kCodec = "ISO-8859-1";' \
    'Cp949|Exchange|WatermarkListDlgTest|WatermarkPageTest|WizardTest' \
    'Hangul names in every list and field show as other characters'
  fault list-notifies-current-row dialog/list_box.cpp \
    'connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {' \
    'connect(this, &QListWidget::currentRowChanged, this, [this] {' \
    'RealInput\.ListBoxMouse|ListClick\.' \
    'a click on a watermark tab saves the typed angle to the row selected before'
  fault list-click-below-clears dialog/list_box.cpp \
    'if (!index.isValid() || ProgramTookOver()) return' 'if (ProgramTookOver()) return' \
    'RealInput\.ListBoxMouse' \
    'a click below the rows leaves no row selected, and later read-backs take none'
  fault combo-notifies-shown-item dialog/combo_box.cpp \
    $'    if (before && before->index == currentIndex() && before->text == currentText()) return;\n' '' \
    'RealInput\.ComboBoxes' \
    'choosing the item a combo already shows is handled as a change'
  fault yes-no-answers-escape dialog/message_box.cpp \
    'if (event->matches(QKeySequence::Cancel)) {' 'if (false) {' \
    'MessageBoxKeys\.' \
    'Escape answers a Yes/No question with No'
  fault radio-arrows-stop-at-ends dialog/dialog_navigation.cpp \
    '  QAbstractButton* target = radios[(at + (forward ? 1 : n - 1)) % n];' \
    $'  if (forward ? at + 1 == n : at == 0) return true;\n  QAbstractButton* target = radios[(at + (forward ? 1 : n - 1)) % n];' \
    'RadioGroupKeys\.|TemplateRadioGroups\.' \
    'Down on the last radio button of a group does not come round to the first'
  fault yes-no-closed-by-the-window-manager dialog/message_box.cpp \
    'void closeEvent(QCloseEvent* event) override { event->ignore(); }' \
    'void closeEvent(QCloseEvent* event) override { QMessageBox::closeEvent(event); }' \
    'MessageBoxKeys\.' \
    'Alt+F4 answers a Yes/No question with No'
  fault radio-group-entered-at-its-first dialog/dialog_navigation.cpp \
    $'    if (auto* radio = qobject_cast<QRadioButton*>(w); radio && radio->isChecked()) return radio;\n' '' \
    'TemplateRadioGroups\.|TemplateTabOrder\.' \
    'Tab into the orientation radios lands on the first button, not the one checked'
  fault tab-order-of-the-widgets dialog/dialog_navigation.cpp \
    $'  return MoveTabFocus(next);\n}' $'  return QDialog::focusNextPrevChild(next);\n}' \
    'TemplateTabOrder\.|DialogTabOrder\.' \
    'Tab visits the controls in the order the widgets were made, not the template order'
  fault edit-takes-non-cp949 dialog/edit_validator.cpp \
    $'  if (!Cp949CanHold(input)) {\n    // Stored' $'  if (false) {\n    // Stored' \
    'EditKeys\.CharactersWithoutACodePage949Form' \
    'a typed "ü" is taken and stored as "?"'
  fault edit-long-paste-refused dialog/edit_validator.cpp \
    '  const QString fitted = FittingStart(inserted, RoomFor(edit.text()) - Cp949Length(kept));' \
    $'  const int room = RoomFor(edit.text()) - Cp949Length(kept);\n  const QString fitted = Cp949Length(inserted) <= room ? inserted : QString();' \
    'EditKeys\.PastesCut|EditKeys\.UndoTakesBack' \
    'a paste longer than the field is refused instead of cut to fit'
  fault edit-cut-one-byte-over dialog/edit_validator.cpp \
    '    if (used + bytes > room) break;' '    if (used >= room) break;' \
    'EditKeys\.PastesCut|EditKeys\.DropIsCut|EditKeys\.AccessibleText' \
    'a cut paste ends with a Hangul syllable that has only one of its bytes room'
  fault settings-lone-cr-in-line varnel/settings/ini_document.cpp \
    $'      } else {\n        eol = 3;\n        next = end + 1;\n      }' \
    $'      } else {\n        end = lf_at;\n      }' \
    'IniDocument\.|SettingsFileTest\.LineEnds' \
    'a file saved by an editor with CR line ends reads as one line: every setting lost'
  fault settings-utf16-written-as-bytes varnel/settings/file_text.cpp \
    'if (!text.utf16) return doc.Bytes();' 'return doc.Bytes();' \
    'ProfileStoreTest\.' \
    'a UTF-16 settings file is written back as code page 949 bytes and read as garbage'
  fault settings-numbers-clamped varnel/settings/ini_document.cpp \
    "    acc = acc * 10u + static_cast<std::uint32_t>(v[i] - '0');" \
    "    acc = acc >= 214748364u ? 2147483647u : acc * 10u + static_cast<std::uint32_t>(v[i] - '0');" \
    'ParseProfileInt|ProfileStoreTest\.Int|SettingsFileTest\.Sixteen|SettingsFileTest\.LineEnds' \
    'a hand-edited 4294967251 reads as a huge number instead of -45'
  fault settings-in-place-not-truncated varnel/settings/file_io.cpp \
    $'  if (ok) ok = ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;\n' '' \
    'ProfileStorePermissionTest\.|UnprivilegedTest' \
    'a shared settings file that shrinks keeps the tail of its old text'
  fault settings-removes-other-temps varnel/settings/file_io.cpp \
    '    if (!IsTempOf(e->d_name, name)) continue;' "    if (e->d_name[0] != '.') continue;" \
    'ProfileStoreTest\.ASaveRemoves|KillWriter' \
    'a save deletes hidden files of other programs beside the settings file'
  fault printer-waiting-as-completed varnel/printer/cups_spooler.cpp \
    '      it = state == IPP_JSTATE_COMPLETED || state == 0 ? open.erase(it) : it + 1;' \
    '      it = open.erase(it);' \
    'CupsQueues\.|CupsWizardTest\.' \
    'settings still waiting for a printer that is off are confirmed as changed'
  fault printer-stopped-queue-refused varnel/printer/cups_spooler.cpp \
    '    if (queue.stopped || Clock::now() + pause >= deadline) return Delivery::Waiting(queue.text);' \
    $'    if (queue.stopped) return Delivery::Failed(FailureReason::kNotAccepting);\n    if (Clock::now() + pause >= deadline) return Delivery::Waiting(queue.text);' \
    'CupsQueues\.AStopped|CupsWizardTest\.AStopped|CupsFault|CliCups' \
    'a paused queue, which keeps the jobs, is reported as refusing them'
  fault app-printer-written-unchosen varnel/app/wizard_dlg.cpp \
    'const std::string chosenQueue = m_bPrinterChosen ? ChosenQueue() : std::string();' \
    'const std::string chosenQueue = ChosenQueue();' \
    'WizardTest\.' \
    'a run in which the user chose no printer still writes one into the settings file'
  fault cli-failure-status-zero varnel/app/command_line_run.cpp \
    '    if (DeliverAndReport(*spooler, printer, docs, err) != 0) status = 1;' \
    '    DeliverAndReport(*spooler, printer, docs, err);' \
    'PreselectedPrinterTest\.|CliCupsTest\.|ProgramWithoutDisplay' \
    'a script sees status 0 although a printer never got its settings'
  fault cli-dry-run-sends varnel/app/command_line_run.cpp \
    $'    }\n    return 0;\n  }\n  int status = 0;' $'    }\n  }\n  int status = 0;' \
    'PreselectedPrinterTest\.DryRun|CliCupsTest\.' \
    '--dry-run sends the documents to the printers it only meant to show'
  fault cli-writes-settings varnel/app/command_line_run.cpp \
    $'  int status = 0;\n  for (const std::string& printer : printers) {' \
    $'  settings::WriteRememberedPrinter(path, printers.front());\n  int status = 0;\n  for (const std::string& printer : printers) {' \
    'CliCupsTest\.|PreselectedPrinterTest\.|ProgramWithoutDisplay' \
    'a --set from a script changes the settings file the window uses'
  fault second-start-own-window varnel/app/single_instance.cpp \
    $'  if (m_lock->error() == QLockFile::LockFailedError) m_handed = AskToRaise(socket);\n' '' \
    'ProgramInstances\.ASecondStart' \
    'a second start opens a second window on the same settings file'
  fault sigterm-ends-without-saving varnel/app/end_on_signal.cpp \
    '  m_main.close();  // the close box: the same ending as Exit' '  ::_exit(0);' \
    'ProgramInstances\.Signals' \
    'a logout or SIGTERM loses the changes made in the window'
  fault a11y-radio-as-check-box dialog/accessibility.cpp \
    $'  if (qobject_cast<QRadioButton*>(w) && qobject_cast<Dialog*>(w->parentWidget()))\n    return new RadioAccessible(w);\n' '' \
    'Accessibility\.' \
    'a screen reader announces the orientation radios as check boxes'
  fault a11y-label-on-the-left-ignored dialog/accessibility.cpp \
    '    if (!OverlapsVertically(rect, r) || rect.left() >= r.left()) continue;' '    continue;' \
    'Accessibility\.|DialogBuild\.' \
    'a screen reader names a field by a text above it instead of its own label'
  fault packaged-reads-beside-program varnel/settings/settings_file.cpp \
    '  if (folder.empty()) return SettingsFilePath(argv0, exe_path, probe);' \
    $'  if (folder.empty() || probe.file_exists(SettingsFilePath(argv0, exe_path, probe)))\n    return SettingsFilePath(argv0, exe_path, probe);' \
    'PerUserSettingsFilePath' \
    'the packaged program run as root reads and writes a file under /usr/bin'
  fault auth-connection-per-document varnel/printer/send_documents.cpp \
    '  const SpoolerBatch batch(spooler, deadline);' '' \
    'SendDocuments\.|CupsPassword\.' \
    'a server that asks for a password asks once for every document of a Set'
  fault auth-cancel-says-not-running varnel/printer/cups_access.cpp \
    $'    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:\n      return state.refused ? FailureReason::kAuthRefused : FailureReason::kAuthRequired;\n' '' \
    'CupsPassword\.|CliCupsAuth|CupsWizardAuth|CredentialsKeys' \
    'a Set refused for want of a password says the scheduler is not running'
  fault auth-refused-as-required varnel/printer/cups_access.cpp \
    'return state.refused ? FailureReason::kAuthRefused : FailureReason::kAuthRequired;' \
    'return FailureReason::kAuthRequired;' \
    'CupsPassword\.|CliCupsAuth|CupsWizardAuth|CredentialsKeys' \
    'a wrong password is reported as if none had been given'
  fault auth-forbidden-unnamed varnel/printer/cups_access.cpp \
    $'    case IPP_STATUS_ERROR_FORBIDDEN:\n' '' \
    'CupsPolicy|CliCupsPolicy' \
    'a user the policy denies is told the scheduler is not running'
  fault auth-asks-again-after-no-answer varnel/printer/cups_access.cpp \
    'if (state->gave_up || !state->access || !state->access->passwords) {' \
    'if (!state->access || !state->access->passwords) {' \
    'CupsPassword\.|CupsWizardAuth' \
    'Cancel in the credentials dialog brings it back for every further document'
  fault auth-user-not-applied varnel/printer/cups_access.cpp \
    'if (!access.user.empty() && access.user != cupsUser()) cupsSetUser(access.user.c_str());' '' \
    'CupsPassword\.|CliCupsAuth' \
    '-U NAME is ignored: the password is asked for the login name'
  fault auth-answered-user-ignored varnel/printer/cups_access.cpp \
    '  if (!user.empty()) cupsSetUser(user.c_str());' '' \
    'CupsPassword\.|CupsWizardAuth|CredentialsKeys' \
    'the user name typed in the credentials dialog is not the one sent'
  fault auth-asking-time-counts varnel/printer/cups_access.cpp \
    '  if (state->deadline) *state->deadline += std::chrono::steady_clock::now() - start;' '' \
    'CupsPassword\.' \
    'a user who takes ten seconds to type the password gets a time-out'
  fault auth-window-leaves-it-to-the-terminal varnel/app/wizard_dlg.cpp \
    '  access.passwords = std::make_shared<app::WindowPasswords>(owner);' '' \
    'CupsWizardAuth|CredentialsKeys|CredentialsScenario' \
    'the window never asks for the password and every Set is refused'
  fault auth-window-asks-every-set varnel/app/window_passwords.cpp \
    '} else if (m_have) {' '} else if (false) {' \
    'CupsWizardAuth|CredentialsKeys' \
    'the window asks for the password again at every Set of the run'
  fault auth-window-second-dialog-after-refusal varnel/app/window_passwords.cpp \
    '    if (!m_lastFromMemory) return false;' '' \
    'CupsWizardAuth|CredentialsKeys' \
    'a wrong password brings the dialog back within the same Set'
  fault auth-password-shown dialog/control_factory.cpp \
    '    edit->setEchoMode(QLineEdit::Password);' '' \
    'CupsWizardAuth|CredentialsKeys' \
    'the password shows as it is typed'
  fault cli-password-echoed varnel/app/terminal_password.cpp \
    '  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);' '' \
    'CliCupsAuth' \
    'the password shows on the terminal as it is typed'
  fault cli-ctrl-c-leaves-echo-off varnel/app/terminal_password.cpp \
    '    sigaction(kEndingSignals[i], &restore, &before[i]);' '    (void)restore;' \
    'CliCupsAuth' \
    'Ctrl+C at the password prompt leaves the shell without echo'
  fault cli-encrypt-ignored varnel/printer/cups_access.cpp \
    'return access.encrypt ? HTTP_ENCRYPTION_REQUIRED : cupsEncryption();' \
    'return cupsEncryption();' \
    'CupsEncryption|CliCupsEncryption' \
    '-E sends the documents in the clear'
  fault cli-no-encryption-as-not-running varnel/printer/cups_spooler.cpp \
    '      *why = FailureReason::kNoEncryption;' '      *why = FailureReason::kNoScheduler;' \
    'CupsEncryption|CliCupsEncryption' \
    'a server without encryption is reported as not running'
  fault message-auth-as-not-running varnel/app/delivery_message.cpp \
    '      return "인쇄 서버가 사용자 인증을 요구합니다.";' \
    '      return "인쇄 스풀러가 실행되고 있지 않습니다.";' \
    'DeliveryMessage|CupsWizardAuth|CredentialsKeys' \
    'the window says the spooler is not running when the server wants a password'
}

# --- The machinery ------------------------------------------------------------

backup=$(mktemp -d /tmp/varnel-mutants-XXXXXX)
current=""
restore() {
  if [ -n "$current" ]; then
    cp "$backup/file" "$here/$current"  # a new mtime: the next build recompiles it
    current=""
  fi
}
finish() {
  restore
  rm -rf "$backup"
}
trap finish EXIT
trap 'echo; echo "interrupted: $current restored"; exit 130' INT TERM HUP

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVARNEL_BUILD_BENCH=OFF >/dev/null || exit 1
fi
echo "== Building $build unchanged"
cmake --build "$build" >"$backup/build.log" 2>&1 || { cat "$backup/build.log"; exit 1; }

caught=()
survived=()
broken=()
fault() {  # fault NAME FILE TEXT REPLACEMENT TESTS WHAT
  local name=$1 file=$2 text=$3 replacement=$4 tests=$5 what=$6
  if [ ${#only[@]} -gt 0 ] && [[ ! " ${only[*]} " == *" $name "* ]]; then return; fi
  echo "== $name: $what"
  cp "$here/$file" "$backup/file"
  current=$file
  if ! perl -e '
      my ($path, $text, $replacement) = @ARGV;
      open(my $in, "<", $path) or die "$path: $!\n";
      my $data = do { local $/; <$in> };
      close $in;
      my ($count, $at) = (0, -1);
      for (my $i = index($data, $text); length $text && $i >= 0; $i = index($data, $text, $i + 1)) {
        $count++;
        $at = $i;
      }
      die "the text occurs $count times in $path\n" unless $count == 1;
      substr($data, $at, length $text) = $replacement;
      open(my $out, ">", $path) or die "$path: $!\n";
      print $out $data;
      close $out or die "$path: $!\n";' "$here/$file" "$text" "$replacement"; then
    broken+=("$name (does not apply)")
    restore
    return
  fi
  if ! cmake --build "$build" >"$backup/build.log" 2>&1; then
    tail -n 20 "$backup/build.log"
    broken+=("$name (does not build)")
    restore
    return
  fi
  local args=(--test-dir "$build" -j8 --timeout 300 --no-tests=error)
  [ "$full" -eq 1 ] || args+=(-R "$tests")
  if ctest "${args[@]}" >"$backup/test.log" 2>&1; then
    echo "   SURVIVED"
    survived+=("$name")
  else
    echo "   caught by: $(awk '/The following tests FAILED/ {on = 1; next} on && / - / {print $3}' \
      "$backup/test.log" | tr '\n' ' ')"
    caught+=("$name")
  fi
  restore
}

faults
# The unchanged sources rebuilt, so that the folder ends as it began.
cmake --build "$build" >/dev/null 2>&1

echo "== ${#caught[@]} caught, ${#survived[@]} survived, ${#broken[@]} not applied"
for n in "${survived[@]}"; do echo "survived: $n"; done
for n in "${broken[@]}"; do echo "not applied: $n"; done
[ ${#survived[@]} -eq 0 ] && [ ${#broken[@]} -eq 0 ]
