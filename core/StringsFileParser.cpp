/*
 * Parses a text file of "key = value;" pairs into a map sorted by key. decode turns the bytes into
 * UTF-8 by their byte-order mark. Parser then walks the text with one position, skipping white
 * space and comments between tokens. The pairs may sit inside one pair of braces. Text left after
 * them, an unterminated string or comment, or a token that is neither a plain nor a quoted text
 * fails the whole file, and a key given twice keeps its last value.
 */
#include "core/StringsFileParser.h"

#include "core/HexDigits.h"
#include "core/Unicode.h"

namespace orvel::StringsFileParser {
namespace {

// Example: the little-endian bytes "A\0" give high 0x00 and low 0x41, the unit U+0041; an odd byte
// count fails, and the result of text::fromUtf16 is passed on as it is.
std::optional<std::string> decodeUtf16(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto high = static_cast<unsigned char>(bytes[2 * i + (bigEndian ? 0 : 1)]);
        const auto low = static_cast<unsigned char>(bytes[2 * i + (bigEndian ? 1 : 0)]);
        units[i] = static_cast<char16_t>(high << 8 | low);
    }
    return text::fromUtf16(units);
}

// The file as UTF-8, by its byte-order mark; without one it is UTF-8.
std::optional<std::string> decode(std::string_view bytes) {
    // The byte-order mark is dropped from the text it introduces.
    if (bytes.starts_with("\xFF\xFE"))
        return decodeUtf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF"))
        return decodeUtf16(bytes.substr(2), true);
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    return text::decodeUtf8Lossy(bytes);
}

// An unquoted text runs while these characters last, so "a=b;" reads "a", then "=", then "b".
bool isUnquotedCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || c == '+' || c == '/' || c == ':' || c == '.' || c == '-';
}

class Parser {
  public:
    explicit Parser(std::string_view text) : m_text(text) {}

    std::optional<std::map<std::string, std::string>> parseFile() {
        // A leading unterminated block comment fails the file.
        if (!skipSpace())
            return std::nullopt;
        // Braces are optional, but with an opening one the closing one must come before the end.
        const bool braced = peek('{');
        if (braced) {
            ++m_pos;
            if (!skipSpace())
                return std::nullopt;
        }
        std::map<std::string, std::string> pairs;
        // An empty file, or one of comments only, gives an empty map; without braces, a stray "}"
        // ends the loop and the check for the end then fails.
        while (!atEnd() && !peek('}')) {
            if (!parsePair(pairs))
                return std::nullopt;
        }
        if (braced) {
            if (!peek('}'))
                return std::nullopt;
            ++m_pos;
            if (!skipSpace())
                return std::nullopt;
        }
        if (!atEnd())
            return std::nullopt;
        return pairs;
    }

  private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    bool peek(char c) const { return !atEnd() && m_text[m_pos] == c; }

    // Skips white space and comments; false on an unterminated block comment.
    bool skipSpace() {
        while (!atEnd()) {
            const char c = m_text[m_pos];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++m_pos;
            } else if (m_text.substr(m_pos, 2) == "//") {
                const std::size_t end = m_text.find('\n', m_pos);
                m_pos = end == std::string_view::npos ? m_text.size() : end + 1;
            } else if (m_text.substr(m_pos, 2) == "/*") {
                const std::size_t end = m_text.find("*/", m_pos + 2);
                if (end == std::string_view::npos)
                    return false;
                m_pos = end + 2;
            } else {
                return true;
            }
        }
        return true;
    }

    // key = value; or key; (which stands for key = key;)
    bool parsePair(std::map<std::string, std::string>& pairs) {
        auto key = parseString();
        if (!key || !skipSpace())
            return false;
        std::optional<std::string> value;
        if (peek('=')) {
            ++m_pos;
            if (!skipSpace())
                return false;
            value = parseString();
            if (!value || !skipSpace())
                return false;
        } else {
            // Example: "OK;" stores the pair OK → OK.
            value = *key;
        }
        if (!peek(';'))
            return false;
        ++m_pos;
        if (!skipSpace())
            return false;
        // A later duplicate key replaces the earlier value.
        pairs.insert_or_assign(std::move(*key), std::move(*value));
        return true;
    }

    std::optional<std::string> parseString() {
        // Either quote opens a string and only the same kind closes it, so an apostrophe inside
        // double quotes needs no escape.
        if (peek('"') || peek('\''))
            return parseQuoted(m_text[m_pos++]);
        const std::size_t start = m_pos;
        while (!atEnd() && isUnquotedCharacter(m_text[m_pos]))
            ++m_pos;
        if (m_pos == start)
            return std::nullopt; // also a dictionary, array or data value: not a text
        return std::string(m_text.substr(start, m_pos - start));
    }

    std::optional<std::string> parseQuoted(char quote) {
        std::string out;
        char32_t pendingHigh = 0; // a \U high surrogate waiting for its low half
        // A high surrogate not followed directly by a \U low surrogate becomes U+FFFD; every path
        // that adds anything else calls this first.
        const auto flushPending = [&] {
            if (pendingHigh)
                text::appendScalar(out, text::replacementCharacter);
            pendingHigh = 0;
        };
        while (!atEnd()) {
            const char c = m_text[m_pos++];
            if (c == quote) {
                flushPending();
                return out;
            }
            if (c != '\\') {
                flushPending();
                out += c;
                continue;
            }
            // A backslash as the last character fails the file as unterminated.
            if (atEnd())
                return std::nullopt;
            const char escaped = m_text[m_pos++];
            if (escaped == 'U') {
                const std::optional<char32_t> unit = readHex();
                // A \U with no hex digit after it yields the letter U itself.
                if (!unit) {
                    flushPending();
                    out += escaped;
                    continue;
                }
                // Example: "\UD83D\UDE00" pairs into U+1F600, while "\UDE00" alone gives U+FFFD.
                if (pendingHigh && text::isLowSurrogate(*unit)) {
                    text::appendScalar(out, text::scalarOfSurrogates(pendingHigh, *unit));
                    pendingHigh = 0;
                    continue;
                }
                flushPending();
                if (text::isHighSurrogate(*unit))
                    pendingHigh = *unit;
                else
                    text::appendScalar(out, text::isLowSurrogate(*unit) ? text::replacementCharacter : *unit);
                continue;
            }
            flushPending();
            // Example: "\101" reads three digits, 65, and appends U+0041; at most three digits are
            // read, so "\1012" gives 'A' then '2'. The value is appended as a Unicode scalar, not
            // a raw byte.
            if (escaped >= '0' && escaped <= '7') {
                text::appendScalar(out, readOctal(escaped));
                continue;
            }
            switch (escaped) {
            case 'a':
                out += '\a';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'v':
                out += '\v';
                break;
            default:
                out += escaped; // \" \' \\ and any other character stand for themselves
            }
        }
        return std::nullopt; // unterminated
    }

    // Up to four hexadecimal digits after \U; nothing when none follows.
    std::optional<char32_t> readHex() {
        char32_t value = 0;
        int count = 0;
        // Stops at four digits or at the first non-hex character: "\U41Z" reads 0x41 and leaves Z
        // as text.
        for (; count < 4 && !atEnd(); ++count) {
            const std::optional<int> digit = text::hexDigitValue(m_text[m_pos]);
            if (!digit)
                break;
            value = value * 16 + static_cast<char32_t>(*digit);
            ++m_pos;
        }
        if (count == 0)
            return std::nullopt;
        return value;
    }

    // Up to three octal digits, the first already read.
    char32_t readOctal(char first) {
        char32_t value = static_cast<char32_t>(first - '0');
        for (int i = 1; i < 3 && !atEnd() && m_text[m_pos] >= '0' && m_text[m_pos] <= '7'; ++i)
            value = value * 8 + static_cast<char32_t>(m_text[m_pos++] - '0');
        return value;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

} // namespace

std::optional<std::map<std::string, std::string>> parse(std::string_view bytes) {
    const auto text = decode(bytes);
    // A decode failure, such as a UTF-16 file of odd length, fails before any parsing.
    if (!text)
        return std::nullopt;
    // Parser keeps only a view into *text, which lives until parseFile returns.
    return Parser(*text).parseFile();
}

} // namespace orvel::StringsFileParser
