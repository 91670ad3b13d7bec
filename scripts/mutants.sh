#!/usr/bin/env bash
# Deliberate faults, each of which the suite must catch. The sources as they
# stand (committed or not) are copied into a tree of the mutants' own, a git
# worktree in build-mutants/tree; the unchanged suite is built and run there
# first, and must pass. Then each fault is applied alone to that tree, built,
# and the tests that should notice it are run; a fault under which those tests
# still pass has survived. The working tree itself is never changed, so an
# interrupted run leaves no fault in it.
#
#   scripts/mutants.sh [--full] [--build DIR] [NAME...]
#     --full       run the whole suite for each fault, not only its tests
#     --build DIR  the build folder (default build-mutants/build)
#     NAME...      only these faults (default all)
#
# Exits 0 when every fault was caught, 1 when any survived or did not apply,
# 2 when the unchanged suite does not pass.
set -uo pipefail
# The whole script is one compound command, read before any of it runs, so
# that editing this file while a run goes on cannot change what that run does.
{
here=$(cd "$(dirname "$0")/.." && pwd)
tree=$here/build-mutants/tree
build=$here/build-mutants/build
jobs=$(nproc)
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
  fault dialog-number-takes-letters dialog/decimal_text.h \
    'if (run.digits == 0 || run.end != text.size()) return std::nullopt;' \
    'if (run.digits > 0 && run.end != text.size()) return std::nullopt;' \
    'Exchange\.|Modal\.|WatermarkPageTest\.|DecimalText\.' \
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
    'spooler.SubmitRawJob(printer, doc.data(), doc.size(), Clock::now() + kSendBudget)' \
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
    'if (!value || *value > kMaxBindingSize) return std::nullopt;' 'if (!value) return std::nullopt;' \
    'BindingSize|LayoutPageTest|HandEditedLayout' \
    'a binding margin past the largest is taken as typed'
  fault preview-two-pages-stacked varnel/preview/preview_geometry.cpp \
    '{2, {{true, 2, 1}, {false, 1, 2}}}' '{2, {{true, 1, 2}, {false, 1, 2}}}' \
    'SheetTable|CellRect|OpsTest|RepaintTable|PreviewPaint|Screenshot' \
    'two pages per sheet, portrait, are shown one above the other'
  fault watermark-tab-values-ignored varnel/watermark/library_table.cpp \
    'if (choice.list != 0) rows[choice.list] = t.entry.values;' '' \
    'LibraryTable|WatermarkPageTest|WizardTest' \
    'the changes made on a tab are lost at the next start: the library values come back'
  fault res-paper-items-swapped varnel/res/dialog_templates.cpp \
    '"A3",      "A4",' '"A4",      "A3",' \
    'DialogTemplates|LayoutPageTest|WizardTest' \
    'the paper list shows A4 where A3 is sent'
  fault app-unticked-watermark-sent varnel/printer/command_stream.cpp \
    '!wm.m_strText.empty() && wm.m_bUse != 0;' '!wm.m_strText.empty();' \
    'GatherSetInputs|WizardTest|CupsWizard' \
    'a watermark whose use check is off is still printed'
  fault entry-angle-unclamped varnel/watermark/entry_shown.cpp \
    'std::clamp<int>(row.angle, model::kAngleMin, model::kAngleMax)' 'row.angle' \
    'ShowEntry|CliCups' \
    'the command line sends a hand-edited angle that the window would show and send at the slider end'
  fault entry-font-row-unclamped varnel/watermark/entry_shown.cpp \
    'shown.preview.font = static_cast<std::int16_t>(shown.fontIndex);' '' \
    'ShowEntry|WatermarkPageTest' \
    'the preview holds a font row past the table for a hand-edited entry'
  fault decimal-plus-minus-taken dialog/decimal_text.h \
    'if (!text.empty() && text[0] == '"'"'-'"'"') return std::nullopt;' '' \
    'DecimalText\.' \
    'a number field takes "+-5" as -5 instead of refusing it'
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
    'if (!IsUnicode(text)) return doc.Bytes();' 'return doc.Bytes();' \
    'ProfileStoreTest\.' \
    'a UTF-16 settings file is written back as code page 949 bytes and read as garbage'
  fault settings-utf8-mark-ignored varnel/settings/file_text.cpp \
    'for (Encoding e : {Encoding::kUtf8, Encoding::kUtf16Le, Encoding::kUtf16Be})' \
    'for (Encoding e : {Encoding::kUtf16Le, Encoding::kUtf16Be})' \
    'ProfileStoreTest\.|RememberedPrinterTest\.|PreselectedPrinterTest\.' \
    'a Hangul watermark of a UTF-8 settings file reaches the printer as 9 bytes instead of 6'
  fault settings-utf16be-written-little-endian varnel/settings/file_text.cpp \
    $'  if (e == Encoding::kUtf16Be) return SwapPairs(le);\n' '' \
    'ProfileStoreTest\.|RememberedPrinterTest\.' \
    'the exit save puts garbled lines into a UTF-16BE settings file'
  fault settings-utf8-surrogates-accepted varnel/settings/file_text.cpp \
    '      if (b == 0xED) hi = 0x9F;  // no surrogates' '' \
    'ProfileStoreTest\.EachEncoding' \
    'an ill-formed UTF-8 settings file gives the program fewer "?" than it has broken pieces'
  fault settings-printer-written-as-cp949 varnel/settings/settings_file.cpp \
    '  WriteProfileStringUtf8("PRINTER", "NAME", queue, path);' \
    '  WriteProfileString("PRINTER", "NAME", queue, path);' \
    'RememberedPrinterTest\.|WizardTest\.AHangul' \
    'a Hangul printer is forgotten in a UTF-16 settings file and the next start takes the default'
  fault settings-printer-read-as-cp949 varnel/settings/profile_store.cpp \
    '  if (l.origin >= text.lines.size()) return detail::Utf8FromCp949(l.raw);' \
    '  return detail::Utf8FromCp949(l.raw);' \
    'RememberedPrinterTest\.|PreselectedPrinterTest\.' \
    'a printer named Café in a Unicode settings file is read as "Caf?" and never preselected'
  fault settings-printer-unreadable-name-kept varnel/settings/settings_file.cpp \
    $'  if (ReadRememberedPrinter(path) != queue) WriteProfileStringUtf8("PRINTER", "NAME", "", path);\n' '' \
    'RememberedPrinterTest\.' \
    'a printer name the file cannot hold is kept garbled and may select another printer'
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
    '    if (!IsOurTempOf(e->d_name, name)) continue;' "    if (e->d_name[0] != '.') continue;" \
    'SafeSaveTest\.TheCleanup|KillWriter' \
    'a save deletes hidden files of other programs beside the settings file'
  fault settings-save-without-lock varnel/settings/file_io.cpp \
    '    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {' '    while (false) {' \
    'ConcurrentSaves' \
    'two windows saving one shared file at once lose each other'"'"'s settings'
  fault settings-save-without-merge varnel/settings/profile_store.cpp \
    '  if (!(now == f.stamp)) {' '  if (false) {' \
    'ConcurrentSaves' \
    'a save overwrites what another program wrote into the file since it was read'
  fault settings-merge-replays-unchanged-keys varnel/settings/profile_store.cpp \
    $'  if (f.doc.Set(section, key, value)) {\n    f.changes.push_back({std::string(section), std::string(key), std::string(value)});' \
    $'  f.changes.push_back({std::string(section), std::string(key), std::string(value)});\n  if (f.doc.Set(section, key, value)) {' \
    'SafeSaveTest\.ASaveMerges' \
    'a save puts back a value it never changed over what another window saved'
  fault settings-merge-loses-unicode-form varnel/settings/profile_store.cpp \
    '        SetUtf8(fresh, text, c.section, c.key, c.value);' \
    '        fresh.Set(c.section, c.key, c.value);' \
    'SafeSaveTest\.ASaveMerges' \
    'a printer name with a character outside code page 949 becomes "?" when another window saved meanwhile'
  fault settings-read-ignores-save-lock varnel/settings/file_io.cpp \
    '  while (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK &&' \
    '  while (false && errno == EWOULDBLOCK &&' \
    'SafeSaveTest\.AReadWaits' \
    'a start while another window saves a shared file in place reads it half-written'
  fault settings-cleanup-takes-young-temps varnel/settings/file_io.cpp \
    'now - held.st_mtim.tv_sec > kStaleSeconds &&' '' \
    'SafeSaveTest\.TheCleanup' \
    'a save removes the temporary file of another save running at that moment'
  fault settings-cleanup-ignores-record-locks varnel/settings/file_io.cpp \
    '!HasRecordLock(fd) &&' '' \
    'SafeSaveTest\.TheCleanup' \
    'a save removes a file that another program holds under a record lock'
  fault settings-cleanup-ignores-links varnel/settings/file_io.cpp \
    'held.st_nlink == 1 &&' '' \
    'SafeSaveTest\.TheCleanup' \
    'a save removes a name of one of the user'"'"'s files that has a second name'
  fault settings-other-owners-file-renamed varnel/settings/file_io.cpp \
    'if (old.st_uid != ::geteuid() || old.st_nlink > 1)' 'if (old.st_nlink > 1)' \
    'InPlaceSave|UnprivilegedTest' \
    'saving a shared file makes it the saver'"'"'s, so its owner can no longer change it'
  fault settings-links-cut varnel/settings/file_io.cpp \
    'if (old.st_uid != ::geteuid() || old.st_nlink > 1)' 'if (old.st_uid != ::geteuid())' \
    'InPlaceSave|KillWriter' \
    'a settings file with a second name stops being the same file under both names'
  fault settings-in-place-without-copy varnel/settings/file_io.cpp \
    '  if (!PendingTargetOf(target, old, &t) || !KeepPending(t, bytes, &copy))' \
    '  if (!PendingTargetOf(target, old, &t))' \
    'KillWriter' \
    'a shared settings file is left cut in half when the program is killed while saving'
  fault settings-pending-not-finished varnel/settings/profile_store.cpp \
    '  detail::FinishPendingWrite(f.path);  // an in-place save that was killed' '' \
    'KillWriter|SafeSaveTest\.ACopy' \
    'after a killed in-place save the next start reads the half-written file'
  fault settings-follows-planted-links varnel/settings/file_io.cpp \
    '  return (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;' '  return true;' \
    'SafeSaveTest\.AnotherUsersLink|WizardTest\.ASaveThatFails' \
    'another user'"'"'s link in a team folder makes a save overwrite one of the victim'"'"'s files'
  fault exit-save-failure-silent varnel/app/wizard_dlg.cpp \
    '  if (settings::GetProfileStats().failed_writes != failedBefore) {' '  if (false) {' \
    'WizardTest\.ASaveThatFails|BadSettingsTest' \
    'the settings are lost at Exit without a word'
  fault printer-waiting-as-completed varnel/printer/cups_spooler.cpp \
    '      it = state == IPP_JSTATE_COMPLETED || state == 0 ? open.erase(it) : it + 1;' \
    '      it = open.erase(it);' \
    'CupsQueues\.|CupsWizardTest\.' \
    'settings still waiting for a printer that is off are confirmed as changed'
  fault printer-stopped-queue-refused varnel/printer/cups_spooler.cpp \
    '    if (queue.stopped || Clock::now() + pause >= deadline) return Delivery::Waiting(queue.reasons);' \
    $'    if (queue.stopped) return Delivery::Failed(FailureReason::kNotAccepting);\n    if (Clock::now() + pause >= deadline) return Delivery::Waiting(queue.reasons);' \
    'CupsQueues\.AStopped|CupsWizardTest\.AStopped|CupsFault|CliCups' \
    'a paused queue, which keeps the jobs, is reported as refusing them'
  fault cups-deadline-never-cuts varnel/printer/cups_transport.cpp \
    '      if (m_fd >= 0) shutdown(m_fd, SHUT_RDWR);' '' \
    'CupsDeadline|CliServerDeadline|CupsAwaitJobs' \
    'a print server that keeps sending a byte at a time holds the list and Set for ever'
  fault cups-upgrade-unwatched varnel/printer/cups_transport.cpp \
    'upgrade ? HTTP_ENCRYPTION_IF_REQUESTED : encryption' 'encryption' \
    'CupsHungServer' \
    'varnel -E against a print server that never answers waits a minute, not its deadline'
  fault cups-reply-uncapped varnel/printer/cups_transport.h \
    'kReplyCap = 4u << 20;' 'kReplyCap = std::size_t(1) << 40;' \
    'CupsReplyCap' \
    'a print server that floods attributes fills the memory until the deadline'
  fault cups-dripping-server-as-time-out varnel/printer/cups_transport.cpp \
    '  if (!reply.answered() && c.cut()) reply.failure = FailureReason::kNoAnswer;' \
    '  if (!reply.answered() && c.cut()) reply.failure = FailureReason::kDeadline;' \
    'CupsDeadline|CliServerDeadline|WindowServerDeadline' \
    'a print server that never finishes its answer is reported as merely slow'
  fault cups-reconnect-unwatched varnel/printer/cups_transport.cpp \
    $'    if (!ReadyToSend(c)) return Settled(c, NoAnswer(c, c.failure()));\n' '' \
    'CupsReconnect' \
    'after a reply that closed the connection, a server that drips holds the next request for ever'
  fault cups-deadline-runs-while-the-user-answers varnel/printer/cups_transport.cpp \
    '  m_deadline += Clock::now() - m_heldSince;' '' \
    'SocketDeadline' \
    'a user who takes a while to type the password finds the connection already cut'
  fault cups-password-not-asked varnel/printer/cups_transport.cpp \
    '    if (cupsDoAuthentication(http, "POST", resource) == 0) {' '    if (false) {' \
    'CupsPassword' \
    'a print server that asks for the password after a moment never gets it'
  fault cups-list-failure-as-empty varnel/printer/cups_spooler.cpp \
    '  if (!reply.answered()) return {{}, reply.failure};' '  if (!reply.answered()) return listing;' \
    'CupsDeadline|CliServerDeadline' \
    'a print server that answers garbage is listed as having no printers, status 0'
  fault cli-list-failure-ignored varnel/app/command_line_run.cpp \
    '  if (listing.listed()) return std::move(listing.printers);' \
    '  return std::move(listing.printers);' \
    'CliServerDeadline|CliCupsTest\.' \
    '--set says "no default printer" where the print server does not answer'
  fault window-lists-before-its-frame varnel/app/wizard_dlg.cpp \
    'varnel::CPrinterList::Start::kWhenAsked' 'varnel::CPrinterList::Start::kNow' \
    'WindowServerDeadline|ServerDeadline\.|SetPressedBeforeTheList' \
    'the window does not appear while the print server drips'
  fault window-lists-before-its-first-frame varnel/app/wizard_dlg.cpp \
    'varnel::CPrinterList::Start::kWhenAsked' 'varnel::CPrinterList::Start::kInBackground' \
    'WizardTest\.ThePrinterList' \
    'the first frame waits for libcups to load'
  fault window-never-reads-the-list-by-itself varnel/app/wizard_dlg.cpp \
    '[this] { m_printerList.StartReading(); }' '[] {}' \
    'WizardTest\.|EndToEnd|KeyboardOnly' \
    'the printer combo stays empty until Set or Release is pressed'
  fault set-does-not-wait-for-the-list varnel/app/wizard_dlg.cpp \
    '  if (m_printerList.listed()) return varnel::FailureReason::kNone;' \
    '  return varnel::FailureReason::kNone;' \
    'SetPressedBeforeTheList|WindowServerDeadline' \
    'Set pressed early goes to the template item "test" instead of the preselected printer'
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
  fault window-no-session-check dialog/graphical_session.cpp \
    '  if (names.empty()) names = {"xcb"};  // Qt' '  if (names.empty()) return {true, ""};  // Qt' \
    'CanStartWindow|ProgramWithoutDisplay' \
    'on a machine without a display the window ends in the toolkit abort after a long build'
  fault window-display-not-opened dialog/graphical_session.cpp \
    '    if (probe.x_display_opens(x_display)) return {true, ""};' '    return {true, ""};' \
    'CanStartWindow|ProgramWithoutDisplay' \
    'with DISPLAY naming a server that is gone the window ends in the toolkit abort'
  fault cli-short-help-unknown varnel/app/command_line.cpp \
    'if ((name == "--help" || name == "-h") && flag) {' 'if (name == "--help" && flag) {' \
    'ParseCommandLine|ProgramWithoutDisplay' \
    'varnel -h, the first thing a new user types, is an unknown option'
  fault cli-settings-with-list varnel/app/command_line.cpp \
    $'  if (c.hasSettings && !sends) return Wrong("\'--settings\' goes with \'--set\' or \'--release\'");\n' '' \
    'ParseCommandLine|ProgramWithoutDisplay' \
    'varnel --list-printers --settings profile.ini ignores the profile without a word'
  fault second-start-own-window varnel/app/single_instance.cpp \
    '  m_handed = AskToRaise(key + ".socket");' '  m_handed = false;' \
    'ProgramInstances\.ASecondStart' \
    'a second start opens a second window on the same settings file'
  fault guard-trusts-any-runtime-folder varnel/app/single_instance.cpp \
    "runtime && runtime[0] == '/' && IsPrivateFolder(runtime))" "runtime && runtime[0] == '/')" \
    'ProgramInstances\.WithoutAPrivateRuntimeFolder' \
    'the one-window guard puts its socket in a folder another user can enter, or is switched off'
  fault guard-no-long-socket-path varnel/app/single_instance.cpp \
    '    if (folderFd < 0) return false;' '    return false;' \
    'ProgramInstances\.WithoutAPrivateRuntimeFolder' \
    'with a long home folder two windows open on the same settings file'
  fault guard-waits-long-for-a-hung-holder varnel/app/single_instance.cpp \
    'kAnswerLimit{1000}' 'kAnswerLimit{30000}' \
    'ProgramInstances\.AHolderThatDoesNotAnswer' \
    'a start waits half a minute for a window that hangs'
  fault guard-hung-holder-keeps-the-socket varnel/app/single_instance.cpp \
    '  if (!m_handed) Listen(key + ".socket");' '' \
    'ProgramInstances\.AHolderThatDoesNotAnswer' \
    'after a hung window every start waits and opens yet another window'
  fault queue-state-reasons-dropped varnel/printer/cups_spooler.cpp \
    'if (reason && *reason && std::string_view(reason) != "none")' 'if (false)' \
    'CupsQueues\.AStoppedQueue|CupsWizardTest\.AStoppedQueue|CliCupsTest\.' \
    'a paused queue keeps the settings without the message saying why'
  fault state-reason-severity-kept varnel/printer/state_reasons.cpp \
    '      return keyword.substr(0, keyword.size() - suffix.size());' '      return keyword;' \
    'StateReasons\.' \
    'an empty paper tray reported as media-empty-error instead of in Korean'
  fault state-reason-texts-repeated varnel/printer/state_reasons.cpp \
    'if (std::find(texts.begin(), texts.end(), text) == texts.end())' 'if (true)' \
    'StateReasons\.' \
    'the waiting message says the same state twice'
  fault cli-state-in-korean varnel/app/command_line_run.cpp \
    'varnel::Wording::kEnglish);' 'varnel::Wording::kKorean);' \
    'CliCupsTest\.' \
    'the English command line prints the queue state in Korean'
  fault deadline-reads-as-none varnel/app/delivery_message.cpp \
    '"인쇄 스풀러가 제한 시간 안에 작업을 모두 받지 못했습니다."' \
    '"제한 시간 안에 인쇄 스풀러가 모든 작업을 받지 못했습니다."' \
    'DeliveryMessage\.' \
    'the deadline message can be read as "the spooler received none of the jobs"'
  fault desktop-name-not-the-window packaging/varnel.desktop \
    'Name[ko]=Dorrin Halvey 프린터 마법사' 'Name[ko]=Varnel 프린터 마법사' \
    'install_tree' \
    'the menu calls the program by another name than its window'
  fault guard-links-qt-network varnel/app/CMakeLists.txt \
    $'  varnel_private_library Threads::Threads)' \
    $'  varnel_private_library Threads::Threads)\nfind_package(Qt6 REQUIRED COMPONENTS Network)\ntarget_link_libraries(varnel_app PUBLIC -Wl,--no-as-needed Qt6::Network -Wl,--as-needed)' \
    'install_tree' \
    'every start loads the network library and its dependencies for a local lock'
  fault front-door-links-qt varnel/app/CMakeLists.txt \
    'target_link_libraries(varnel PRIVATE varnel_options varnel_private_library)' \
    'target_link_libraries(varnel PRIVATE varnel_options -Wl,--no-as-needed Qt6::Core -Wl,--as-needed varnel_private_library)' \
    'ProgramWithoutDisplay\.TheCommandLineLoadsNoQt|install_tree' \
    'every --list-printers or --set loads Qt and its libraries before it does anything'
  fault front-door-links-libcups varnel/app/CMakeLists.txt \
    'target_link_libraries(varnel PRIVATE varnel_options varnel_private_library)' \
    'target_link_libraries(varnel PRIVATE varnel_options -Wl,--no-as-needed -lcups -Wl,--as-needed varnel_private_library)' \
    'install_tree' \
    'the window looks up every Qt symbol behind libcups and its two dozen libraries'
  fault window-links-libcups varnel/printer/CMakeLists.txt \
    'target_link_libraries(varnel_printer PUBLIC varnel_spooler Qt6::Widgets)' \
    'target_link_libraries(varnel_printer PUBLIC varnel_printer_core -Wl,--no-as-needed -lcups -Wl,--as-needed Qt6::Widgets)' \
    'install_tree' \
    'the window loads libcups and its two dozen libraries before its first frame'
  fault private-library-not-beside-program varnel/app/private_library.cpp \
    '    if (fs::exists(beside, ec)) return' '    if (false) return' \
    'ProgramWithoutDisplay\.EachPartIsTheLibraryBesideTheProgram' \
    'an installed program opens the libraries of the build it came from, or none'
  fault private-library-from-working-folder varnel/app/private_library.cpp \
    '  if (fs::path(program).is_absolute()) {' '  if (true) {' \
    'PrivateLibraryPath\.' \
    'without /proc the program loads a library that lies relative to the working folder'
  fault store-reads-past-a-code-taken-whole varnel/settings/file_text.cpp \
    '  if (bytes.empty()) return 0;' '' \
    'Cp949StoreAgreement\.' \
    'a text ending in A2 E8 makes the store read the byte after its end'
  fault options-open-the-window varnel/app/main.cpp \
    '.action == app::Action::Window;' '.action != app::Action::Help;' \
    'ProgramWithoutDisplay\.' \
    'varnel --set opens the window instead of sending'
  fault window-library-not-installed cmake/VarnelPackaging.cmake \
    'install(TARGETS varnel_command varnel_window LIBRARY DESTINATION ${VARNEL_PRIVATE_LIBDIR}' \
    'install(TARGETS varnel_command varnel_window LIBRARY DESTINATION lib' \
    'install_tree' \
    'the installed program finds no window'
  fault dry-run-drops-two-byte-characters varnel/app/document_text.cpp \
    'first >= 0xc0 ? 2 : 0' 'first >= 0xc0 ? 0 : 0' \
    'ReadableDocument\.' \
    'the dry run shows Greek, Cyrillic and symbol characters of a watermark as bytes'
  fault sigterm-ends-without-saving varnel/app/end_on_signal.cpp \
    '  m_main.close();  // the close box: the same ending as Exit' '  ::_exit(0);' \
    'ProgramInstances\.Signals' \
    'a logout or SIGTERM loses the changes made in the window'
  fault ending-during-send-lost varnel/app/end_on_signal.cpp \
    $'  again(50);\n  m_main.close();' '  m_main.close();' \
    'ProgramInstances\.AnEndingDuringASend|ProgramInstances\.ASaveThatFails' \
    'a SIGTERM or logout while Set waits for a printer, or on the box of a failed save, leaves the window up'
  fault sigint-kills-without-saving varnel/app/end_on_signal.cpp \
    '{SIGTERM, SIGHUP, SIGINT}' '{SIGTERM, SIGHUP}' \
    'ProgramInstances\.AnEndingDuringASend' \
    'Ctrl+C in the terminal ends the window without saving its choices'
  fault cli-settings-fifo-blocks varnel/app/command_line_run.cpp \
    'O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY' 'O_RDONLY | O_CLOEXEC' \
    'ProgramWithoutDisplay\.' \
    '--settings naming a FIFO hangs for ever'
  fault cli-settings-device-taken varnel/app/command_line_run.cpp \
    '  } else if (!S_ISREG(st.st_mode)) {' '  } else if (false) {' \
    'ProgramWithoutDisplay\.' \
    '--settings /dev/zero sends the defaults and says all went well'
  fault cli-settings-huge-taken varnel/app/command_line_run.cpp \
    '  } else if (st.st_size > settings::detail::kMaxReadableBytes) {' '  } else if (false) {' \
    'ProgramWithoutDisplay\.' \
    '--settings naming a file too big for the store sends the defaults with status 0'
  fault cli-dry-run-makes-folder varnel/app/command_line_run.cpp \
    'settings::SettingsFilePathToRead();' 'settings::SettingsFilePath();' \
    'ProgramWithoutDisplay\.' \
    'a --dry-run creates ~/.config/varnel'
  fault aborted-job-waits-for-deadline varnel/printer/cups_spooler.cpp \
    'if (state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED)' \
    'if (state == IPP_JSTATE_CANCELED)' \
    'Aborted' \
    'a job the printer aborted is reported only after the deadline, as waiting in the queue'
  fault edit-paste-past-line-break dialog/edit_validator.cpp \
    '  const QString clip = FirstLine(whole);' '  const QString clip = whole;' \
    'EditKeys\.Pastes|LibraryNames' \
    'a pasted name whose second line holds a character the code page lacks is refused whole'
  fault edit-drop-past-line-break dialog/edit_validator.cpp \
    '  const QString text = FirstLine(whole);' '  const QString text = whole;' \
    'EditKeys\.Drop' \
    'a dropped text whose second line holds a character the code page lacks is refused whole'
  fault edit-menu-paste-keeps-line-break dialog/edit_validator.cpp \
    '  if (FirstLine(input).size() != input.size()) {' '  if (false) {' \
    'EditKeys\.Pastes|LibraryNames' \
    'a name pasted through the context menu shows two lines as one and is saved as the first'
  fault a11y-radio-as-check-box dialog/accessibility.cpp \
    $'  if (qobject_cast<QRadioButton*>(w) && qobject_cast<Dialog*>(w->parentWidget()))\n    return new RadioAccessible(w);\n' '' \
    'Accessibility\.' \
    'a screen reader announces the orientation radios as check boxes'
  fault a11y-label-on-the-left-ignored dialog/accessibility.cpp \
    '    if (!OverlapsVertically(rect, r) || rect.left() >= r.left()) continue;' '    continue;' \
    'Accessibility\.|DialogBuild\.' \
    'a screen reader names a field by a text above it instead of its own label'
  fault quiet-text-notifies dialog/dialog.cpp \
    '  const QSignalBlocker quiet(GetDlgItem(id));' '  (void)0;' \
    'Notifications\.QuietlySetText' \
    'a text the program sets quietly notifies its handlers as typing does'
  fault outside-text-not-sealed dialog/dialog.cpp \
    '  if (QLineEdit* e = GetEdit(id)) SealAgainstOutsideText(*e);' '  (void)id;' \
    'WatermarkPageTest\.TextFieldNeverKeepsFocus' \
    'the name field of a watermark page takes pasted or dropped text'
  fault focus-by-id-goes-nowhere dialog/dialog.cpp \
    '  if (QWidget* w = GetDlgItem(id)) w->setFocus(Qt::OtherFocusReason);' '  (void)id;' \
    'WatermarkListDlgTest\.NewThenAB|WatermarkPageTest\.TextFieldNeverKeepsFocus' \
    'after New the library dialog leaves the focus where it was instead of on the name'
  fault tab-width-kept-for-old-text dialog/tab_control.cpp \
    'if (m.width < 0 || m.text != text) m = ' 'if (m.width < 0) m = ' \
    'DialogBuild\.TabWidths' \
    'a tab whose text changed keeps the width of its old text'
  fault tab-width-kept-for-old-font dialog/tab_control.cpp \
    'if (event->type() == QEvent::FontChange) m_widths.clear();' '(void)event;' \
    'DialogBuild\.TabWidths' \
    'the tabs keep their widths when the font changes'
  fault combo-list-as-a-menu dialog/control_factory.cpp \
    $'    if (hint == SH_ComboBox_Popup) return 0;\n' '' \
    'ComboLists\.|ShadeListOpen' \
    'the font face list opens as tall as the screen instead of the few rows its template gives'
  fault combo-list-one-row-too-many dialog/combo_box.cpp \
    '  setMaxVisibleItems(std::max(1, rows));' '  setMaxVisibleItems(std::max(1, rows + 1));' \
    'ComboLists\.' \
    'an open list reaches a row below the room its template gives it'
  fault shade-combo-loses-list-room dialog/dialog.cpp \
    $'    newOurs->SetListRoom(oldOurs->ListRoom());\n' '' \
    'ComboLists\.' \
    'the shade list opens ten rows tall, over the dialog below it'
  fault dialog-destroy-moves-focus dialog/dialog_navigation.cpp \
    $'  if (m_destroying) return false;\n' '' \
    'ComboLists\.' \
    'taking down a shown font dialog with the focus on the shade list crashes'
  fault combo-open-list-keys-silent dialog/combo_box.cpp \
    '  if (m_listInput != ListInput::Key || m_notifyingFromList' '  if (true || m_notifyingFromList' \
    'RealInput\.ComboBoxes|PageKeys\.Preview' \
    'the preview stands still while the user looks through the papers with the arrow keys'
  fault combo-hover-chooses dialog/combo_box.cpp \
    '  if (m_listInput != ListInput::Key || m_notifyingFromList' '  if (m_notifyingFromList' \
    'RealInput\.ComboBoxes' \
    'the pointer passing over an open list changes the choice and the preview behind it'
  fault combo-list-row-ignores-handler dialog/combo_box.cpp \
    '    view()->setCurrentIndex(model()->index(currentIndex(), modelColumn(), rootModelIndex()));' \
    '    ;' \
    'RealInput\.ComboBoxes' \
    'after a page refuses a paper, the next arrow key moves on from the refused one'
  fault a11y-combo-named-by-label dialog/accessibility.cpp \
    '      return shown.isEmpty() ? LabelText(widget()) : shown;' '      return LabelText(widget());' \
    'Accessibility\.' \
    'a screen reader says "분할수 combo box" and never the 4 it shows'
  fault a11y-combo-list-selects-nothing dialog/accessibility.cpp \
    $'      combo()->SelectCurrentInList();  // the list is made when first asked for\n' '' \
    'Accessibility\.' \
    'a screen reader finds no selected item in the printer list'
  fault a11y-group-title-no-relation dialog/accessibility.cpp \
    $'  relations.append({iface, QAccessible::Label});\n' '' \
    'Accessibility\.' \
    'a screen reader announces the paper combo without the label of its group'
  fault a11y-static-no-buddy dialog/accessibility.cpp \
    $'    if (!label->buddy() || ReadsBefore(w, label->buddy())) label->setBuddy(w);\n' '' \
    'Accessibility\.' \
    'a screen reader finds no label for the x and y fields of the watermark pages'
  fault a11y-up-down-no-number dialog/accessibility.cpp \
    '    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);' \
    '    if (t == QAccessible::ValueInterface) return nullptr;' \
    'Accessibility\.' \
    'a screen reader reads no number on the binding size and position up-downs'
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
    $'    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:\n      return refused ? FailureReason::kAuthRefused : FailureReason::kAuthRequired;\n' '' \
    'CupsPassword\.|CliCupsAuth|CupsWizardAuth|CredentialsKeys' \
    'a Set refused for want of a password says the scheduler is not running'
  fault auth-refused-as-required varnel/printer/cups_access.cpp \
    'return refused ? FailureReason::kAuthRefused : FailureReason::kAuthRequired;' \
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
    '  if (state->connection) state->connection->HoldDeadline();' '' \
    'CupsPassword\.' \
    'a user who takes ten seconds to type the password gets a time-out'
  fault batch-quiet-scheduler-unnamed varnel/printer/cups_spooler.cpp \
    '  if (why != FailureReason::kNoAnswer || !in_batch_ || Clock::now() >= deadline) return why;' \
    '  return why;' \
    'CupsFaultTest' \
    'a scheduler that ended between two documents of a Set is reported as not answering'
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
  fault library-delete-shifts-unbuilt-tabs-twice varnel/watermark/watermark_list_dlg.cpp \
    '  const int known = page.Names().Count();' \
    '  const int known = page.GetListBox(id::kList) ? page.Names().Count() : 0;' \
    'PagesBuiltTest\.' \
    'deleting a library entry before a tab was shown gives that tab the wrong values'
  fault first-show-rereads-the-file varnel/watermark/watermark_page.cpp \
    '  if (!m_bStarted) {' '  if (true) {' \
    'PagesBuiltTest\.|WatermarkListDlg|WizardTest\.' \
    'a tab first shown after the library dialog chose another entry than the one it had'
  fault unshown-slot-not-loaded varnel/watermark/watermark_page.cpp \
    '    ShowInSlot(*m_pPreview, m_nSlot, start.slot.m_strText, start.slot.m_values);' '    ;' \
    'PagesBuiltTest\.|WizardTest\.|CupsWizard|EndToEnd' \
    'the preview and Set leave out the watermarks of the tabs not yet shown'
  fault unshown-tab-not-saved varnel/watermark/watermark_page.cpp \
    $'bool CWatermarkPage::DestroyWindow() {\n  // The save reads the controls, so it runs before they are gone.\n  if (Page() == 1)' \
    $'bool CWatermarkPage::DestroyWindow() {\n  // The save reads the controls, so it runs before they are gone.\n  if (!IsCreated()) {\n  } else if (Page() == 1)' \
    'PagesBuiltTest\.|WizardTest\.' \
    'choices of the tabs not shown in a run are lost from the file at Exit'
}

# --- The machinery ------------------------------------------------------------

backup=$(mktemp -d /tmp/varnel-mutants-XXXXXX)
current=""
restore() {
  if [ -n "$current" ]; then
    cp "$backup/file" "$tree/$current"  # a new mtime: the next build recompiles it
    current=""
  fi
}
trap 'rm -rf "$backup"' EXIT
trap 'echo; echo "interrupted (the faults were applied in $tree only)"; exit 130' INT TERM HUP

# The mutants' tree: HEAD, then what the working tree changes and adds on top.
# Files that did not change keep their times, so the build stays incremental.
if [ ! -e "$tree/.git" ]; then
  mkdir -p "$(dirname "$tree")"
  git -C "$here" worktree add --detach --force "$tree" HEAD >/dev/null || exit 1
fi
git -C "$tree" checkout --detach --force -q "$(git -C "$here" rev-parse HEAD)" || exit 1
git -C "$tree" clean -fdq
git -C "$here" diff --binary HEAD | git -C "$tree" apply --allow-empty - || exit 1
(cd "$here" && git ls-files -z --others --exclude-standard | xargs -0r cp --parents -t "$tree")

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$tree" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVARNEL_BUILD_BENCH=OFF >/dev/null || exit 1
fi
echo "== Building $build unchanged"
cmake --build "$build" -j"$jobs" >"$backup/build.log" 2>&1 || { cat "$backup/build.log"; exit 1; }

# The tests each fault names, joined: they must pass before any fault counts.
selected=()
fault() {
  if [ ${#only[@]} -gt 0 ] && [[ ! " ${only[*]} " == *" $1 "* ]]; then return; fi
  selected+=("$5")
}
faults
baseline=(--test-dir "$build" -j"$jobs" --timeout 300 --no-tests=error)
if [ "$full" -eq 0 ]; then
  regex=$(IFS='|'; echo "${selected[*]}")
  baseline+=(-R "$regex")
fi
echo "== Running the tests unchanged"
if ! ctest "${baseline[@]}" >"$backup/test.log" 2>&1; then
  awk '/The following tests FAILED/ {on = 1} on' "$backup/test.log"
  echo "the unchanged sources fail these tests: fix them first; no fault was tried"
  exit 2
fi

caught=()
survived=()
broken=()
fault() {  # fault NAME FILE TEXT REPLACEMENT TESTS WHAT
  local name=$1 file=$2 text=$3 replacement=$4 tests=$5 what=$6
  if [ ${#only[@]} -gt 0 ] && [[ ! " ${only[*]} " == *" $name "* ]]; then return; fi
  echo "== $name: $what"
  cp "$tree/$file" "$backup/file"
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
      close $out or die "$path: $!\n";' "$tree/$file" "$text" "$replacement"; then
    broken+=("$name (does not apply)")
    restore
    return
  fi
  if ! cmake --build "$build" -j"$jobs" >"$backup/build.log" 2>&1; then
    tail -n 20 "$backup/build.log"
    broken+=("$name (does not build)")
    restore
    return
  fi
  local args=(--test-dir "$build" -j"$jobs" --timeout 300 --no-tests=error)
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
cmake --build "$build" -j"$jobs" >/dev/null 2>&1

echo "== ${#caught[@]} caught, ${#survived[@]} survived, ${#broken[@]} not applied"
for n in "${survived[@]}"; do echo "survived: $n"; done
for n in "${broken[@]}"; do echo "not applied: $n"; done
[ ${#survived[@]} -eq 0 ] && [ ${#broken[@]} -eq 0 ]
exit
}
