/*
 * Creates a fixed set of keys once and afterwards changes only their text, look and geometry. Two
 * flags, caps lock and the symbol page, decide what refresh writes on the keys, and a character
 * key sends its own text, so the label is also the typed value. layoutFor computes the rectangles
 * from the width and key height alone, and placeKeys applies them on each resize. Keys are matched
 * to labels and rectangles by index, so the tables, the key lists and the layout must keep the
 * same order and lengths.
 */
#include "app/widgets/keyboard/CustomLetterKeypadStandalone.h"

#include "app/theme/AppTheme.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/keys/RaisedSurface.h"
#include "app/widgets/keys/TouchKey.h"

#include <QPainter>
#include <QShowEvent>

namespace tavrin {

namespace {

const QList<QStringList>& letterRows() {
    static const QList<QStringList> rows = {
        {"q", "w", "e", "r", "t", "y", "u", "ı", "o", "p", "ğ", "ü"},
        {"a", "s", "d", "f", "g", "h", "j", "k", "l", "ş", "i"},
        {"z", "x", "c", "v", "b", "n", "m", "ö", "ç"},
    };
    return rows;
}

// Rows of 12, 11 and 9 entries, the same as letterRows: refresh reads this table with the row and
// column of the letter keys, so a shorter row would be read past its end.
const QList<QStringList>& symbolRows() {
    static const QList<QStringList> rows = {
        {"@", "#", "$", "%", "&", "*", "-", "+", "(", ")", "[", "]"},
        {"!", "?", "\"", "'", ";", ":", "/", "\\", "|", "{", "}"},
        {"_", "=", "<", ">", ",", ".", "~", "`", "^"},
    };
    return rows;
}

const QStringList& digitLabels() {
    static const QStringList digits = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    return digits;
}

constexpr qreal kCardRadius = 16;
constexpr qreal kKeyRadius = 8;
constexpr qreal kRoundKeyRadius = 10; // the second row and caps lock
// The wide keys are measured in multiples of the character key's width u. The bottom row adds up
// to 1.5 + 1.5 + 5.5 + 2.5 = 11 units plus three gaps, which is less than the twelve units and
// eleven gaps of the widest row.
constexpr qreal kBackspaceUnits = 2.2;
constexpr qreal kCapsUnits = 1.5;
constexpr qreal kPageUnits = 1.5;
constexpr qreal kSpaceUnits = 5.5;
constexpr qreal kSubmitUnits = 2.5;
constexpr int kIconSize = 28;

TouchKey::Look look(QColor face, QColor label, QFont font, qreal radius) {
    return TouchKey::Look{face, label, font, radius};
}

} // namespace

// All three actions must be set. The keys call them without a check, and calling an empty
// std::function throws.
CustomLetterKeypadStandalone::CustomLetterKeypadStandalone(Actions actions, QString spaceLabel,
                                                           QString submitLabel, qreal keyHeight,
                                                           QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_keyHeight(keyHeight) {
    setObjectName(QStringLiteral("letterKeyboard"));
    setAttribute(Qt::WA_TranslucentBackground);
    // The width stretches with the parent's layout, while the height stays at what sizeHint works
    // out from the key height.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    for (const QString& digit : digitLabels()) {
        TouchKey* key = addKey(digit, QStringLiteral("letterKeyboardDigit_") + digit);
        connect(key, &TouchKey::activated, this, [this, digit] { m_actions.onKeyPressed(digit); });
        m_digitKeys.append(key);
    }
    for (int row = 0; row < letterRows().size(); ++row) {
        QList<TouchKey*> keys;
        for (int column = 0; column < letterRows()[row].size(); ++column) {
            // Created without a label; refresh at the end of the constructor fills it in from the
            // current page.
            TouchKey* key = addKey({}, QStringLiteral("letterKeyboardKey_%1_%2").arg(row).arg(column));
            // The key sends what it shows at the moment of the press.
            connect(key, &TouchKey::activated, this, [this, key] { m_actions.onKeyPressed(key->text()); });
            keys.append(key);
        }
        m_rowKeys.append(keys);
    }
    m_backspace = addKey(MaterialIcon::text(icons::backspace), QStringLiteral("letterKeyboardBackspace"));
    connect(m_backspace, &TouchKey::activated, this, [this] { m_actions.onBackspace(); });
    m_caps = addKey(MaterialIcon::text(icons::keyboardCapslock), QStringLiteral("letterKeyboardCapsLock"));
    connect(m_caps, &TouchKey::activated, this, &CustomLetterKeypadStandalone::toggleCapsLock);
    m_page = addKey({}, QStringLiteral("letterKeyboardPage"));
    connect(m_page, &TouchKey::activated, this, &CustomLetterKeypadStandalone::toggleSpecialChars);
    m_space = addKey(spaceLabel, QStringLiteral("letterKeyboardSpace"));
    connect(m_space, &TouchKey::activated, this, [this] { m_actions.onKeyPressed(QStringLiteral(" ")); });
    m_submit = addKey(submitLabel, QStringLiteral("letterKeyboardSubmit"));
    connect(m_submit, &TouchKey::activated, this, [this] { m_actions.onSubmit(); });
    // Has to come last, since refresh uses every key pointer, including the five special keys.
    refresh();
}

TouchKey* CustomLetterKeypadStandalone::addKey(const QString& label, const QString& name) {
    // The key is a child of the keyboard and is deleted with it. Its empty look is replaced by the
    // first refresh.
    auto* key = new TouchKey(label, TouchKey::Look{}, this);
    key->setObjectName(name);
    return key;
}

CustomLetterKeypadStandalone::Layout CustomLetterKeypadStandalone::layoutFor(qreal innerWidth,
                                                                             qreal keyHeight) {
    Layout l;
    const qreal W = innerWidth;
    // Ten keys share the width left by nine gaps: for W = 655 that is (655 - 54) / 10 = 60.1.
    // Digit keys are therefore wider than character keys.
    const qreal digitWidth = (W - 9 * kDigitGap) / 10;
    for (int i = 0; i < 10; ++i) {
        l.digits.append(QRectF(i * (digitWidth + kDigitGap), 0, digitWidth, keyHeight));
    }
    // The first letter row, twelve keys and eleven gaps, fills the whole width and so sets the
    // unit: for W = 655, u = (655 - 55) / 12 = 50.
    const qreal u = (W - 11 * kKeyGap) / 12;
    l.unit = u;
    // Lays keys of the given widths out in one centred row; returns their rectangles.
    auto row = [&](int index, const QList<qreal>& widths) {
        qreal total = kKeyGap * (widths.size() - 1);
        for (qreal w : widths) {
            total += w;
        }
        // Index 0 is the first row under the digits, hence the + 1. With a key height of 60 it
        // starts at y = 66.
        const qreal y = (index + 1) * (keyHeight + kRowGap);
        QList<QRectF> rects;
        // Half the unused width goes to each side. For W = 655 the second row takes 11 * 50 + 10 *
        // 5 = 600, so it starts at x = 27.5.
        qreal x = (W - total) / 2;
        for (qreal w : widths) {
            rects.append(QRectF(x, y, w, keyHeight));
            x += w + kKeyGap;
        }
        return rects;
    };
    for (int r = 0; r < 3; ++r) {
        QList<qreal> widths(letterRows()[r].size(), u);
        // Backspace joins the third row while it is measured, so that the row is centred with it,
        // and is taken out again below. The character rows then hold as many rectangles as there
        // are character keys.
        if (r == 2) {
            widths.append(kBackspaceUnits * u);
        }
        QList<QRectF> rects = row(r, widths);
        if (r == 2) {
            l.backspace = rects.takeLast();
        }
        l.rows.append(rects);
    }
    const QList<QRectF> last = row(3, {kCapsUnits * u, kPageUnits * u, kSpaceUnits * u, kSubmitUnits * u});
    l.capsLock = last[0];
    l.page = last[1];
    l.space = last[2];
    l.submit = last[3];
    l.height = 5 * keyHeight + 4 * kRowGap;
    return l;
}

QString CustomLetterKeypadStandalone::getLetter(const QString& letter, bool capsLock) {
    if (!capsLock) {
        return letter;
    }
    // Turkish pairs first: dotted i has a dotted capital, dotless ı a plain I.
    static const QList<std::pair<QString, QString>> turkish = {
        {"i", "İ"}, {"ğ", "Ğ"}, {"ü", "Ü"}, {"ş", "Ş"}, {"ö", "Ö"}, {"ç", "Ç"}, {"ı", "I"},
    };
    // QString::toUpper ignores the locale and turns "i" into a plain "I", so the Turkish pairs
    // must be tried before it. Letters without an entry here, such as "q", fall through to it.
    for (const auto& [lower, upper] : turkish) {
        if (letter == lower) {
            return upper;
        }
    }
    return letter.toUpper();
}

void CustomLetterKeypadStandalone::toggleCapsLock() {
    m_capsLock = !m_capsLock;
    refresh();
}

void CustomLetterKeypadStandalone::toggleSpecialChars() {
    // Caps lock is left as it is, so returning to the letters shows them in the case they had
    // before.
    m_specialChars = !m_specialChars;
    refresh();
}

// Compares with the text shown now: with caps lock on, "A" is found and "a" is not. The special
// keys are not searched, and an unknown label gives nullptr.
TouchKey* CustomLetterKeypadStandalone::key(const QString& label) const {
    for (const QList<TouchKey*>& row : m_rowKeys) {
        for (TouchKey* k : row) {
            if (k->text() == label) {
                return k;
            }
        }
    }
    for (TouchKey* k : m_digitKeys) {
        if (k->text() == label) {
            return k;
        }
    }
    return nullptr;
}

// Brings every key in line with the two flags and the theme. Whoever changes a flag must call it,
// or the keys go on showing and sending the old characters.
void CustomLetterKeypadStandalone::refresh() {
    const TouchTheme& t = AppTheme::touch();
    const QFont character = t.keyboardCharacter.font();
    const QFont special = t.keyboardSpecial.font();
    const QFont icon = MaterialIcon::font(kIconSize);
    for (TouchKey* k : m_digitKeys) {
        k->setLook(look(t.keyFace, t.keyLabel, t.keyboardDigit.font(), kKeyRadius));
    }
    const QList<QStringList>& source = m_specialChars ? symbolRows() : letterRows();
    for (int r = 0; r < m_rowKeys.size(); ++r) {
        for (int c = 0; c < m_rowKeys[r].size(); ++c) {
            const QString& base = source[r][c];
            // Caps lock does not affect symbols, though its own key stays blue on the symbol page
            // while it is on.
            m_rowKeys[r][c]->setText(m_specialChars ? base : getLetter(base, m_capsLock));
            m_rowKeys[r][c]->setLook(
                look(t.keyFace, t.keyLabel, character, r == 1 ? kRoundKeyRadius : kKeyRadius));
        }
    }
    m_backspace->setLook(look(t.keyFace, t.keyRed, icon, kKeyRadius));
    m_caps->setLook(m_capsLock ? look(t.keyBlue, Qt::white, icon, kRoundKeyRadius)
                               : look(t.keyFace, t.keyLabel, icon, kRoundKeyRadius));
    m_page->setText(m_specialChars ? QStringLiteral("ABC") : QStringLiteral("?123"));
    m_page->setLook(m_specialChars ? look(t.keyBlue, Qt::white, special, kKeyRadius)
                                   : look(t.keyFace, t.keyLabel, special, kKeyRadius));
    m_space->setLook(look(t.keyFace, t.keyLabel, special, kKeyRadius));
    m_submit->setLook(look(t.keyGreen, Qt::white, special, kKeyRadius));
}

QSize CustomLetterKeypadStandalone::sizeHint() const {
    // An inner width of 655 makes the unit exactly 50. With a key height of 60 the hint is 671 by
    // 340: five rows, four gaps of 6 and the margin on both sides.
    return {655 + 2 * qRound(kMargin), qRound(layoutFor(655, m_keyHeight).height + 2 * kMargin)};
}

void CustomLetterKeypadStandalone::placeKeys() {
    // layoutFor counts from the corner inside the margin, so each rectangle is shifted by the
    // margin before it is snapped to pixels.
    const QPointF origin(kMargin, kMargin);
    const Layout l = layoutFor(width() - 2 * kMargin, m_keyHeight);
    for (int i = 0; i < m_digitKeys.size(); ++i) {
        m_digitKeys[i]->setGeometry(snapToPixels(l.digits[i].translated(origin)));
    }
    for (int r = 0; r < m_rowKeys.size(); ++r) {
        for (int c = 0; c < m_rowKeys[r].size(); ++c) {
            m_rowKeys[r][c]->setGeometry(snapToPixels(l.rows[r][c].translated(origin)));
        }
    }
    m_backspace->setGeometry(snapToPixels(l.backspace.translated(origin)));
    m_caps->setGeometry(snapToPixels(l.capsLock.translated(origin)));
    m_page->setGeometry(snapToPixels(l.page.translated(origin)));
    m_space->setGeometry(snapToPixels(l.space.translated(origin)));
    m_submit->setGeometry(snapToPixels(l.submit.translated(origin)));
}

void CustomLetterKeypadStandalone::resizeEvent(QResizeEvent*) {
    placeKeys();
}

void CustomLetterKeypadStandalone::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Newly shown (not the window coming back from a minimise): start with lower-case letters.
    if (!event->spontaneous() && (m_capsLock || m_specialChars)) {
        // The flags are cleared directly, so one refresh is enough; each toggle would run its own.
        m_capsLock = false;
        m_specialChars = false;
        refresh();
    }
}

void CustomLetterKeypadStandalone::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The card is drawn a little smaller than the widget, most of all at the bottom, to leave room
    // for its shadow, because painting is clipped to the widget.
    paintRaisedSurface(p, QRectF(rect()).adjusted(1, 0.5, -1, -2), kCardRadius,
                       AppTheme::touch().keyboardCard, ShadowSpec{1, 2, QColor(0, 0, 0, 45)});
}

} // namespace tavrin
