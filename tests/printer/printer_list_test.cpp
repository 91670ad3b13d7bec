/*
 * Checks how CPrinterList fills a combo box, reads the chosen queue back and passes jobs on, with
 * a MemorySpooler standing in for a real print system. The tests build the spooler from a fixed
 * set of printers, hand it to the list as a shared pointer and look at the widget, the messages or
 * the recorded jobs. Where a test changes the spooler or reads its jobs, it keeps its own pointer,
 * so both sides see the same state. QComboBox is a widget, so a QApplication must exist before
 * these tests run.
 */
#include "printer/printer_list.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include "printer/memory_spooler.h"

namespace varnel {
namespace {

// `selected` is the row expected in currentIndex(), where -1 is Qt's value for no selection.
struct ComboCase {
  const char* name;
  std::vector<PrinterInfo> printers;
  int selected;
};

class FillComboTest : public testing::TestWithParam<ComboCase> {};

TEST_P(FillComboTest, ListsInOrderAndSelectsTheLastDefault) {
  const ComboCase& c = GetParam();
  CPrinterList list(std::make_shared<MemorySpooler>(c.printers));
  QComboBox combo;
  combo.addItem("test");
  EXPECT_EQ(list.FillCombo(&combo), static_cast<int>(c.printers.size()));
  // Must stop the test on a mismatch: the loop below indexes c.printers by combo row and would run
  // past its end if the "test" row had stayed.
  ASSERT_EQ(combo.count(), static_cast<int>(c.printers.size()));
  for (int i = 0; i < combo.count(); ++i) {
    EXPECT_EQ(combo.itemText(i).toStdString(), c.printers[i].name);
  }
  EXPECT_EQ(combo.currentIndex(), c.selected);
}

// In SeveralMarkedLastWins rows 0 and 2 are both marked, and 2 is expected. The case names become
// part of the test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillComboTest,
    testing::Values(ComboCase{"SecondIsDefault", {{"alpha", false}, {"beta", true}}, 1},
                    ComboCase{"FirstIsDefault", {{"alpha", true}, {"beta", false}}, 0},
                    ComboCase{"NoDefaultSelectsNothing", {{"alpha", false}, {"beta", false}}, -1},
                    ComboCase{"SeveralMarkedLastWins",
                              {{"a", true}, {"b", false}, {"c", true}, {"d", false}},
                              2},
                    ComboCase{"One", {{"only", true}}, 0}),
    [](const testing::TestParamInfo<ComboCase>& info) { return std::string(info.param.name); });

TEST(FillCombo, NoPrinterLeavesTheTemplateItem) {
  CPrinterList list(std::make_shared<MemorySpooler>());
  QComboBox combo;
  combo.addItem("test");
  combo.setCurrentIndex(0);
  EXPECT_EQ(list.FillCombo(&combo), 0);
  ASSERT_EQ(combo.count(), 1);
  EXPECT_EQ(combo.itemText(0), "test");
  EXPECT_EQ(combo.currentIndex(), 0);
}

TEST(FillCombo, ReplacesWhatWasThere) {
  CPrinterList list(std::make_shared<MemorySpooler>(std::vector<PrinterInfo>{{"p", false}}));
  QComboBox combo;
  combo.addItems({"test", "old"});
  EXPECT_EQ(list.FillCombo(&combo), 1);
  EXPECT_EQ(combo.count(), 1);
  EXPECT_EQ(combo.itemText(0), "p");
}

// A remembered printer is selected over the default while it is listed; a
// name the spooler no longer lists, or none, leaves the default.
TEST(FillCombo, SelectsThePreferredPrinterWhileItIsListed) {
  CPrinterList list(std::make_shared<MemorySpooler>(
      std::vector<PrinterInfo>{{"alpha", false}, {"beta", true}, {"gamma", false}}));
  const std::pair<std::string, int> rows[] = {{"gamma", 2}, {"alpha", 0}, {"gone", 1}, {"", 1}};
  for (const auto& [preferred, selected] : rows) {
    // A new combo for each row, so that no selection carries over from the previous name.
    QComboBox combo;
    list.FillCombo(&combo, preferred);
    EXPECT_EQ(combo.currentIndex(), selected) << preferred;
  }
}

// The chosen row gives the spooler's own name, whatever its text becomes;
// the template's row gives its text; no row, nothing.
TEST(FillCombo, TheChosenRowGivesTheSpoolersName) {
  // UTF-8 bytes; the escape ends after bc because "r" is no hex digit.
  const std::string buero = "B\xc3\xbcro";
  CPrinterList list(std::make_shared<MemorySpooler>(std::vector<PrinterInfo>{{buero, true}}));
  QComboBox combo;
  combo.addItem("test");
  EXPECT_EQ(CPrinterList::ChosenQueue(&combo), "test");
  list.FillCombo(&combo);
  combo.setItemText(0, "B?ro");  // what a code page 949 round trip leaves of it
  EXPECT_EQ(CPrinterList::ChosenQueue(&combo), buero);
  combo.setCurrentIndex(-1);
  EXPECT_EQ(CPrinterList::ChosenQueue(&combo), "");
}

TEST(CPrinterList, EnumeratesOnceAtConstruction) {
  auto spooler = std::make_shared<MemorySpooler>(std::vector<PrinterInfo>{{"p", true}});
  std::vector<std::string> messages;
  CPrinterList list(spooler, [&](const char* m) { messages.push_back(m); });
  EXPECT_EQ(list.count(), 1u);
  EXPECT_EQ(list.printers(), (std::vector<PrinterInfo>{{"p", true}}));
  EXPECT_TRUE(messages.empty());
}

TEST(CPrinterList, NoMemoryShowsTheMessageAndLeavesTheListEmpty) {
  auto spooler = std::make_shared<MemorySpooler>(std::vector<PrinterInfo>{{"p", true}});
  // Has to come before the list is built, since the constructor already enumerates.
  spooler->SetNoMemory(true);
  std::vector<std::string> messages;
  CPrinterList list(spooler, [&](const char* m) { messages.push_back(m); });
  EXPECT_EQ(list.count(), 0u);
  EXPECT_EQ(messages, std::vector<std::string>{"Not enough memory..."});
  spooler->SetNoMemory(false);
  // The same list recovers: a later Enumerate() fills it once memory is back.
  EXPECT_TRUE(list.Enumerate());
  EXPECT_EQ(list.count(), 1u);
}

TEST(CPrinterList, SendsThroughItsSpooler) {
  auto spooler = std::make_shared<MemorySpooler>(std::vector<PrinterInfo>{{"p", true}});
  CPrinterList list(spooler);
  EXPECT_TRUE(list.SendRawJob("p", "ab", 2, Clock::now() + std::chrono::seconds(1)));
  EXPECT_TRUE(list.SendRawJob("p", "", 0, Clock::now() + std::chrono::seconds(1)));
  EXPECT_FALSE(list.SendRawJob("q", "ab", 2, Clock::now() + std::chrono::seconds(1)));
  EXPECT_TRUE(list.SendDocuments("p", {"x", "y"}).completed());
  EXPECT_EQ(list.SendDocuments("q", {"x"}), Delivery::Failed(FailureReason::kNoSuchPrinter));
  // Accepted jobs are "ab", "", "x" and "y": an empty job counts, SendDocuments makes one job per
  // document, and the two sends to "q" leave none.
  ASSERT_EQ(spooler->jobs().size(), 4u);
  EXPECT_EQ(spooler->jobs()[1].bytes, "");
  EXPECT_EQ(spooler->jobs()[3].bytes, "y");
}

}  // namespace
}  // namespace varnel
