#pragma once

#include <QColor>
#include <QPushButton>

namespace tavrin {

// The theme's raised button: a filled rounded face (the primary colour unless given another) with bold white
// text and the elevation-1 shadow, painted in a margin its style sheet keeps free around the face. Grey while
// disabled. The style sheet is the button's own, so it looks the same whatever the style sheets of its
// parents (a dialog's layer is no child of the themed frame) and on every platform plugin.
class RaisedButton : public QPushButton {
    Q_OBJECT
public:
    explicit RaisedButton(const QString& text, QWidget* parent = nullptr);
    RaisedButton(const QString& text, const QColor& face, QWidget* parent = nullptr);

    // The free margin around the face, where the shadow is painted.
    static QMargins shadowMargin();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tavrin
