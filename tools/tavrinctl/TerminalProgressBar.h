#pragma once

#include <QString>
#include <cstdio>

namespace tavrin {

// A one-line progress bar on a terminal stream, redrawn in place: "[#######-------]  45% text".
class TerminalProgressBar {
public:
    explicit TerminalProgressBar(std::FILE* stream = stderr);

    void update(const QString& text, double fraction);
    // Ends the line if a bar was drawn.
    void finish();

private:
    std::FILE* m_stream;
    bool m_drawn = false;
};

} // namespace tavrin
