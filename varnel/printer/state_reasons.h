#pragma once
// What a queue's printer-state-reasons keywords mean, in the dialog's Korean
// and the command line's English: short texts of our own for the reasons a
// scheduler commonly reports, never the scheduler's own message.
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

enum class Wording { kKorean, kEnglish };

// One reason's text (UTF-8). A keyword's -error, -warning or -report suffix
// only grades it: the text is that of the keyword without it. A keyword
// without a text of ours is shown as that keyword, without the suffix.
std::string StateReasonText(std::string_view keyword, Wording wording);

// Every reason's text, each text once, in the scheduler's order, joined by
// ", "; "none" and empty keywords leave nothing.
std::string StateReasonsText(const std::vector<std::string>& keywords, Wording wording);

}  // namespace varnel
