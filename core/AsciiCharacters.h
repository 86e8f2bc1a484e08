#pragma once
// Bytes read as ASCII characters, for syntaxes written in ASCII whatever the locale: language codes,
// escapes, tokens.

namespace orvel::text {

inline bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace orvel::text
