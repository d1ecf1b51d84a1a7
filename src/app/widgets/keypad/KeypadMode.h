#pragma once

namespace tavrin {

// Which on-screen keyboard a keypad shows: the numeric keypad or the Turkish letter keyboard.
enum class KeypadMode { numeric, alphanumeric };

} // namespace tavrin
