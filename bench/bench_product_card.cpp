// Building and painting a product card, the part of "scan to card on screen" that happens after the lookup:
// construction, layout at the kiosk's centre width and one full paint into an image. Median and 99th
// percentile per case; the picture is absent (fallback) so the network plays no part.

#include "app/features/scanner/view/widgets/ProductCardWidget.h"
#include "app/theme/FontLoader.h"
#include "core/services/ProductImageLoader.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using namespace tavrin;
using Clock = std::chrono::steady_clock;

ProductLookupResult sampleProduct(int units) {
    std::vector<AltBirimDisplayInfo> alternates;
    for (int i = 0; i < units; ++i) {
        alternates.emplace_back(QStringLiteral("Koli %1").arg(i), 480.0 + i, QStringLiteral("TL"));
    }
    return ProductLookupResult(
        QStringLiteral("Organik Tam Buğday Ekmeği Dilimli 500 g Taş Fırın Ekstra Lifli"),
        QStringLiteral("8690526012345"), 42.5, QStringLiteral("TL"), QStringLiteral("Adet"), std::nullopt,
        std::move(alternates));
}

void BM_ProductCardBuildAndPaint(benchmark::State& state) {
    QTemporaryDir cache;
    ProductImageLoader loader(cache.filePath("images"));
    const int width = static_cast<int>(state.range(0));
    const ProductLookupResult product = sampleProduct(static_cast<int>(state.range(1)));
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = Clock::now();
        ProductCardWidget card(product, 8, 8, {}, loader);
        card.resize(width, card.heightForWidth(width));
        QImage frame(card.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&frame);
        card.render(&painter);
        painter.end();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        benchmark::DoNotOptimize(frame.constBits());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}
BENCHMARK(BM_ProductCardBuildAndPaint)->Args({820, 0})->Args({820, 6})->Args({560, 6})->Iterations(300);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    FontLoader::loadEmbeddedFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
