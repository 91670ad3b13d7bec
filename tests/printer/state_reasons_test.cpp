// The queue's state reasons in the user's words: a text of ours for each
// reason a scheduler commonly reports, whatever its severity suffix; the
// keyword itself for the others; several joined, each text once.
#include "state_reasons.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

struct Row {
  std::vector<std::string> keywords;
  const char* korean;
  const char* english;
};

TEST(StateReasons, OurWordsForEachKnownReasonTheKeywordForTheRest) {
  const Row rows[] = {
      {{"paused"}, "일시 중지됨", "paused"},
      {{"offline-report"}, "오프라인", "offline"},
      {{"connecting-to-device"}, "프린터에 연결하는 중", "connecting to the printer"},
      {{"media-empty-error"}, "용지 없음", "out of paper"},
      {{"media-needed"}, "용지 없음", "out of paper"},
      {{"media-jam-error"}, "용지 걸림", "paper jam"},
      {{"toner-low-warning"}, "토너 부족", "toner low"},
      {{"toner-empty-error"}, "토너 없음", "out of toner"},
      {{"door-open-report"}, "문 열림", "door open"},
      {{"cover-open"}, "덮개 열림", "cover open"},
      {{"other-warning"}, "기타 문제", "other problem"},
      // No text of ours: the keyword, its severity left off; only the last
      // suffix is a severity.
      {{"cups-missing-filter-warning"}, "cups-missing-filter", "cups-missing-filter"},
      {{"spool-area-full"}, "spool-area-full", "spool-area-full"},
      {{"paused-error-report"}, "paused-error", "paused-error"},
      {{"-report"}, "-report", "-report"},
      // Several: in the scheduler's order, each text once, "none" left out.
      {{"paused", "toner-low-report"}, "일시 중지됨, 토너 부족", "paused, toner low"},
      {{"media-empty-error", "media-needed-report", "none"}, "용지 없음", "out of paper"},
      {{"none"}, "", ""},
      {{}, "", ""},
  };
  for (const Row& row : rows) {
    std::string keywords;
    for (const std::string& k : row.keywords) keywords += k + " ";
    SCOPED_TRACE(keywords);
    EXPECT_EQ(StateReasonsText(row.keywords, Wording::kKorean), row.korean);
    EXPECT_EQ(StateReasonsText(row.keywords, Wording::kEnglish), row.english);
  }
}

}  // namespace
}  // namespace varnel
