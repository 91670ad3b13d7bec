#include "dialog/cp949.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <algorithm>

namespace dlg {
namespace {
// "windows-949" is the Unified Hangul Code that the model's bytes are in;
// ICU's other name for code page 949 is IBM's variant, which maps some bytes
// differently.
constexpr const char* kCodec = "windows-949";

// Opening a converter costs ten times a short conversion, and every list row,
// label and keystroke converts: one converter of each kind serves every call,
// its state reset after each, so that a text ending in half a character
// reads exactly as with a fresh converter and never reaches the next text.
QStringDecoder& Decoder() {
  thread_local QStringDecoder decoder(kCodec);
  return decoder;
}
QStringEncoder& Encoder() {
  thread_local QStringEncoder encoder(kCodec);
  return encoder;
}
}  // namespace

QString FromCp949(std::string_view bytes) {
  QStringDecoder& decoder = Decoder();
  QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
  decoder.resetState();
  return text;
}

std::string ToCp949(const QString& text) {
  QStringEncoder& encoder = Encoder();
  const QByteArray bytes = encoder.encode(text);
  encoder.resetState();
  return std::string(bytes.constData(), size_t(bytes.size()));
}

std::string Utf8ToCp949(std::string_view utf8) {
  return ToCp949(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

int Cp949Length(const QString& text) {
  return int(ToCp949(text).size());
}

bool Cp949CanHold(const QString& text) {
  // The encoder's substitute would read back as another text.
  return FromCp949(ToCp949(text)) == text;
}

bool Cp949EncodesBackTo(const QString& text, std::string_view bytes) {
  // Bytes below 0x80 are single-byte characters, converted each on its own.
  // When each read as the character of its own value and every such character
  // encodes to its own byte (checked once), the text comes back as the bytes.
  static const bool asciiIsItself = [] {
    std::string ascii;
    for (int b = 0; b < 0x80; ++b) ascii += static_cast<char>(b);
    return ToCp949(QString::fromLatin1(ascii.data(), qsizetype(ascii.size()))) == ascii;
  }();
  const auto size = static_cast<qsizetype>(bytes.size());
  if (asciiIsItself && text.size() == size &&
      std::all_of(bytes.begin(), bytes.end(),
                  [](char b) { return static_cast<unsigned char>(b) < 0x80; }) &&
      text == QLatin1StringView(bytes.data(), size))
    return true;
  // Otherwise encoded as ToCp949 does, into a buffer that needs no allocation
  // for a row of usual length.
  QStringEncoder& encoder = Encoder();
  QVarLengthArray<char, 256> out(encoder.requiredSpace(text.size()));
  const char* end = encoder.appendToBuffer(out.data(), text);
  encoder.resetState();
  return std::string_view(out.data(), static_cast<std::size_t>(end - out.data())) == bytes;
}

}  // namespace dlg
