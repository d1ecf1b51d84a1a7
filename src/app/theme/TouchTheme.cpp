/*
 * Fills the colours and text styles of the touch controls in one pass and returns them by value.
 * Key, field and backdrop colours are set here, while the slates, the accent and some notice
 * colours come from AppTheme's palette, so a change there shows here too. AppTheme::touch() keeps
 * the one shared result.
 */
#include "app/theme/TouchTheme.h"

#include "app/theme/AppTheme.h"

namespace tavrin {

TouchTheme TouchTheme::light() {
    TouchTheme t;
    const QColor keyDark(0xFF424242);
    t.keyFace = Qt::white;
    t.keyLabel = keyDark;
    t.keyRed = QColor(0xFFF44336);
    t.keyGreen = QColor(0xFF4CAF50);
    t.keyBlue = QColor(0xFF2196F3);
    t.keypadCard = QColor(0xFFAAC8F8);
    t.keyboardCard = QColor(0xFFB0CCFA);

    t.fieldText = TextStyle{28, QFont::Bold, Qt::black};
    t.fieldHint = QColor(0xFF969696);
    t.fieldFill = QColor(0xFFFCF7FC);
    t.fieldBorder = QColor(0xFF6D6D6D);
    t.fieldFocusBorder = QColor(0xFF047CF5);

    t.barrier = QColor(0, 0, 0, 138); // black at 54 %
    // 204 of 255 is 80 % black.
    t.cameraBarrier = QColor(0, 0, 0, 204);
    t.closeRed = QColor(0xFFF44336);
    t.entryCloseRed = QColor(0xFFE53935);
    t.entryBackground = QColor(0xFFF7F9FC);
    // The palette colours must be copied before the styles below, which take theirs from t; a
    // style built earlier would get an invalid colour.
    const Palette& c = AppTheme::palette();
    t.slate900 = c.slate900;
    t.slate800 = c.slate800;
    t.slate600 = c.slate600;
    t.slate500 = c.slate500;
    t.slate400 = c.slate400;
    t.slate200 = c.slate200;
    t.slate50 = c.slate50;
    t.accent = c.accent;
    t.dialogTitle = TextStyle{26, QFont::Bold, t.slate900};
    t.entryTitle = TextStyle{22, QFont::Bold, t.slate800};
    t.cameraTitle = TextStyle{18, QFont::Bold, t.slate900};
    t.cameraBody = TextStyle{16, QFont::Normal, t.slate600};
    t.entryTab = TextStyle{13, QFont::Bold, t.slate900};
    t.dockTab = TextStyle{12, QFont::Bold, t.slate900};
    t.dockDisplay = TextStyle{16, QFont::Bold, t.accent};
    t.dockPlaceholder = TextStyle{16, QFont::Bold, t.slate400};
    t.keypadSubtitle = TextStyle{16, QFont::Normal, t.slate600};
    t.keyboardCharacter = TextStyle{24, QFont::Bold, keyDark};
    t.keyboardDigit = TextStyle{26, QFont::Bold, keyDark};
    t.keyboardSpecial = TextStyle{19, QFont::Bold, keyDark};

    t.bannerText = TextStyle{20, QFont::DemiBold, Qt::white};
    // Filled by position: error, errorAlt, warning, warningDeep, success, testMode.
    t.notice = NoticeColors{c.red700,           c.red,      QColor(0xFFF57C00), QColor(0xFFEF6C00),
                            QColor(0xFF388E3C), c.indigo500};
    return t;
}

} // namespace tavrin
