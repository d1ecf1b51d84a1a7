#include "app/theme/TouchTheme.h"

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
    t.cameraBarrier = QColor(0, 0, 0, 204);
    t.closeRed = QColor(0xFFF44336);
    t.entryCloseRed = QColor(0xFFE53935);
    t.entryBackground = QColor(0xFFF7F9FC);
    t.slate900 = QColor(0xFF0F172A);
    t.slate800 = QColor(0xFF1E293B);
    t.slate600 = QColor(0xFF475569);
    t.slate500 = QColor(0xFF64748B);
    t.slate400 = QColor(0xFF94A3B8);
    t.slate200 = QColor(0xFFE2E8F0);
    t.slate50 = QColor(0xFFF8FAFC);
    t.accent = QColor(0xFF0284C7);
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
    t.notice = NoticeColors{QColor(0xFFD32F2F), QColor(0xFFEF4444), QColor(0xFFF57C00),
                            QColor(0xFFEF6C00), QColor(0xFF388E3C), QColor(0xFF6366F1)};
    return t;
}

} // namespace tavrin
