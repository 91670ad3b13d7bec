/*
 * Turns reason keywords into display text: the severity suffix is cut, the rest looked up in one
 * table, and a list joined once repeated texts are dropped.
 */
#include "state_reasons.h"

#include <algorithm>
#include <array>

namespace varnel {
namespace {

struct ReasonText {
  std::string_view keyword;  // without the severity suffix
  const char* korean;
  const char* english;
};

constexpr std::array kTexts{
    ReasonText{"paused", "일시 중지됨", "paused"},
    ReasonText{"offline", "오프라인", "offline"},
    ReasonText{"connecting-to-device", "프린터에 연결하는 중", "connecting to the printer"},
    ReasonText{"media-empty", "용지 없음", "out of paper"},
    ReasonText{"media-needed", "용지 없음", "out of paper"},
    ReasonText{"media-jam", "용지 걸림", "paper jam"},
    ReasonText{"toner-low", "토너 부족", "toner low"},
    ReasonText{"toner-empty", "토너 없음", "out of toner"},
    ReasonText{"door-open", "문 열림", "door open"},
    ReasonText{"cover-open", "덮개 열림", "cover open"},
    ReasonText{"other", "기타 문제", "other problem"},
};

std::string_view WithoutSeverity(std::string_view keyword) {
  for (std::string_view suffix : {"-error", "-warning", "-report"}) {
    // The strict size test keeps a keyword that is nothing but a suffix, such as "-error", from
    // becoming empty. At most one suffix is cut: "media-jam-error" gives "media-jam".
    if (keyword.size() > suffix.size() && keyword.ends_with(suffix))
      return keyword.substr(0, keyword.size() - suffix.size());
  }
  return keyword;
}

}  // namespace

std::string StateReasonText(std::string_view keyword, Wording wording) {
  const std::string_view base = WithoutSeverity(keyword);
  for (const ReasonText& t : kTexts) {
    if (t.keyword == base) return wording == Wording::kKorean ? t.korean : t.english;
  }
  return std::string(base);
}

std::string StateReasonsText(const std::vector<std::string>& keywords, Wording wording) {
  std::vector<std::string> texts;
  for (const std::string& keyword : keywords) {
    if (keyword.empty() || keyword == "none") continue;
    std::string text = StateReasonText(keyword, wording);
    // Compares the finished texts, not the keywords: "media-empty-error" and "media-needed" both
    // give "out of paper", which is listed once, at the place of the first.
    if (std::find(texts.begin(), texts.end(), text) == texts.end())
      texts.push_back(std::move(text));
  }
  std::string joined;
  for (const std::string& text : texts) joined += (joined.empty() ? "" : ", ") + text;
  return joined;
}

}  // namespace varnel
