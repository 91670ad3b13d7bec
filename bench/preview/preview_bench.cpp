// Painting the preview into an image for 1, 4 and 32 pages per sheet with five
// loaded watermarks, against a floor of as many plain rectangle fills as the
// paint has drawing operations; and the geometry step alone.
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "preview/preview_ctrl.h"
#include "preview/preview_geometry.h"
#include "preview/preview_painter.h"

namespace {

constexpr int kWidth = 265;
constexpr int kHeight = 207;

// Five loaded watermarks in use, in different faces, sizes and angles.
CPreviewCtrl FullState(int pages) {
  CPreviewCtrl p;
  const char* texts[] = {"\xB4\xEB\xBF\xDC\xBA\xF1", "COPY", "\xBB\xE7\xBA\xBB", "DRAFT",
                         "\xB1\xE2\xB9\xD0"};  // 대외비, 사본, 기밀 in code page 949
  const int fonts[] = {0, 35, 24, 57, 6};
  const int angles[] = {45, 0, -30, 90, 10};
  for (int i = 0; i < preview::kSlots; ++i) {
    p.m_bLoaded[i] = 1;
    p.SetWatermarkUse(1, i);
    p.SetWatermarkText(texts[i], i);
    p.SetWatermarkFont(static_cast<std::int16_t>(fonts[i]), i);
    p.SetWatermarkAngle(angles[i], i);
    p.SetWatermarkFontSize(static_cast<std::int16_t>(60 + 20 * i), i);
    p.SetWatermarkPosition(static_cast<std::int16_t>(-40 + 20 * i),
                           static_cast<std::int16_t>(30 - 15 * i), i);
    p.SetWatermarkShade(preview::Rgb(static_cast<std::uint8_t>(40 * i), 128, 128), i);
  }
  p.SetPagesPerSheet(static_cast<std::int16_t>(pages), 0);
  p.SetBorder(1);
  return p;
}

void BM_Paint(benchmark::State& state) {
  const CPreviewCtrl p = FullState(static_cast<int>(state.range(0)));
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&image);
    preview::PaintPreview(painter, p, QRect(0, 0, kWidth, kHeight));
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["ops"] = static_cast<double>(preview::BuildDrawOps(p, kWidth, kHeight).size());
}

// The floor: as many plain fills of a cell-sized rectangle as the paint has operations.
void BM_FillFloor(benchmark::State& state) {
  const CPreviewCtrl p = FullState(static_cast<int>(state.range(0)));
  const auto count = static_cast<int>(preview::BuildDrawOps(p, kWidth, kHeight).size());
  const preview::PreviewGeometry g = preview::ComputeGeometry(p, kWidth, kHeight);
  const QRect cell(0, 0, g.cellWidth, g.cellHeight);
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&image);
    for (int i = 0; i < count; ++i)
      painter.fillRect(cell.translated(i % 97, i % 13), (i & 1) ? Qt::white : Qt::black);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["fills"] = count;
}

void BM_Geometry(benchmark::State& state) {
  const CPreviewCtrl p = FullState(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<preview::DrawOp> ops = preview::BuildDrawOps(p, kWidth, kHeight);
    benchmark::DoNotOptimize(ops.data());
  }
}

BENCHMARK(BM_Paint)->Arg(1)->Arg(4)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillFloor)->Arg(1)->Arg(4)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Geometry)->Arg(1)->Arg(4)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);  // fonts need a GUI application
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
