#include "cp949.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace dlg {
namespace {
// "windows-949" is the Unified Hangul Code that the model's bytes are in;
// ICU's "CP949" is IBM's variant and maps some bytes differently.
constexpr const char* kCodec = "windows-949";
}  // namespace

QString FromCp949(std::string_view bytes) {
  QStringDecoder decoder(kCodec);
  return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

std::string ToCp949(const QString& text) {
  QStringEncoder encoder(kCodec);
  const QByteArray bytes = encoder.encode(text);
  return std::string(bytes.constData(), size_t(bytes.size()));
}

int Cp949Length(const QString& text) {
  return int(ToCp949(text).size());
}

}  // namespace dlg
