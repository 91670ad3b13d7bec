/*
 * Builds the message for a failed save in code page 949: a first line with the file's path and,
 * when the reason has a sentence of its own, that sentence on a second line.
 */
#include "app/save_message.h"

#include <QFile>
#include <QString>

#include "dialog/cp949.h"

namespace app {
namespace {

using settings::SaveError;

// The literals are UTF-8, so the caller converts the result before joining it to text already in
// code page 949.
const char* ReasonLine(SaveError reason) {
  switch (reason) {
    case SaveError::kUnreadable:
      return "파일을 읽을 수 없어서 덮어쓰지 않았습니다.";
    case SaveError::kNotWritable:
      return "파일이나 폴더에 쓸 권한이 없습니다.";
    case SaveError::kNotRegular:
      return "같은 이름의 폴더나 장치가 있습니다.";
    case SaveError::kNoFolder:
      return "폴더가 존재하지 않습니다.";
    case SaveError::kUnsafeLink:
      return "다른 사용자가 만든 심볼릭 링크이므로 따라가지 않았습니다.";
    case SaveError::kLocked:
      return "다른 프로그램이 파일을 사용하고 있습니다.";
    case SaveError::kNoStateFolder:
      return "변경 내용을 보관할 폴더(~/.local/state/varnel)를 만들 수 없습니다.";
    case SaveError::kIo:
      return "파일을 쓰는 중에 오류가 발생했습니다. 디스크 공간을 확인하십시오.";
    case SaveError::kNone:
      break;
  }
  // Reached for kNone or a value with no case; an empty string rather than null, because
  // SaveFailureMessage dereferences it to decide on the second line.
  return "";
}

}  // namespace

std::string SaveFailureMessage(const std::string& path, SaveError reason) {
  // The path's bytes are the file system's (UTF-8 here), not code page 949.
  std::string text = dlg::ToCp949(QString::fromUtf8("설정 파일(") +
                                  QFile::decodeName(QByteArray::fromStdString(path)) +
                                  QString::fromUtf8(")을 저장하지 못했습니다."));
  const char* line = ReasonLine(reason);
  if (*line) text += "\n" + dlg::ToCp949(QString::fromUtf8(line));
  return text;
}

}  // namespace app
