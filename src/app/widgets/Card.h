#pragma once

#include "app/theme/ThemeData.h"

#include <QFrame>

namespace tavrin {

// A flat rounded surface drawn with a theme shape (cards and dialog bodies).
class Card : public QFrame {
    Q_OBJECT
public:
    explicit Card(const SurfaceShape& shape, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SurfaceShape m_shape;
};

} // namespace tavrin
