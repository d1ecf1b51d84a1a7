/*
 * Redraws a progress line in place on each update, then ends it once when finish is called.
 */
#include "TerminalProgressBar.h"

#include <algorithm>

namespace tavrin {

namespace {
constexpr int kWidth = 30;
}

TerminalProgressBar::TerminalProgressBar(std::FILE* stream)
    : m_stream(stream) {}

void TerminalProgressBar::update(const QString& text, double fraction) {
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    // Adding 0.5 rounds to the nearest cell: 0.25 gives 7.5 + 0.5, so 8 filled and 22 dashes.
    const int filled = static_cast<int>(clamped * kWidth + 0.5);
    const QString bar = QString(filled, QLatin1Char('#')) + QString(kWidth - filled, QLatin1Char('-'));
    // \33[K clears what a longer earlier text left behind.
    std::fprintf(m_stream, "\r[%s] %3d%% %s\33[K", qPrintable(bar), static_cast<int>(clamped * 100 + 0.5),
                 text.toUtf8().constData());
    // Without a newline, a buffered stream could hold the bar back.
    std::fflush(m_stream);
    m_drawn = true;
}

void TerminalProgressBar::finish() {
    if (m_drawn) {
        std::fputc('\n', m_stream);
        std::fflush(m_stream);
        // A repeated finish prints no blank line.
        m_drawn = false;
    }
}

} // namespace tavrin
