/*
 * Builds JSON text in m_text, with m_hasMembers as a stack of open objects recording whether each
 * has a member yet, which decides between "{}", "\n" and ",\n" and how deep to indent. After each
 * step handOverFullPiece passes the text to the sink once it reaches the piece size, so a writer
 * with a sink holds about one piece. Strings are escaped here when valid UTF-8 and left to
 * json::dump otherwise, and value() reindents json::dump's own output. inside() and members() let
 * one writer build members that another splices in with encodedMembers().
 */
#include "core/PrettyJsonWriter.h"

#include <simdjson.h>

#include <algorithm>

namespace orvel {
namespace {

constexpr std::size_t indentStep = 2;

// Pure ASCII is valid as it stands; only text with a byte of 0x80 or above needs the full check.
bool isValidUtf8(std::string_view text) {
    for (const unsigned char c : text)
        if (c >= 0x80)
            return simdjson::validate_utf8(text.data(), text.size());
    return true;
}

void appendEscaped(std::string& out, unsigned char c) {
    static constexpr char hex[] = "0123456789abcdef";
    switch (c) {
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    case '\b':
        out += "\\b";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        out += "\\u00";
        out += hex[c >> 4];
        out += hex[c & 0xf];
    }
}

// The text for `value` as the shared encoder quotes and escapes it, invalid UTF-8 replaced by U+FFFD.
void appendQuotedJson(std::string& out, std::string_view value) {
    if (!isValidUtf8(value)) {
        // Invalid text takes the shared encoder's own replacement, so both agree on every byte.
        out.append(json::dump(json::Json(std::string(value))));
        return;
    }
    out += '"';
    std::size_t plainFrom = 0;
    // Runs of plain bytes are copied in one append; multi-byte UTF-8 passes through unescaped,
    // since each of its bytes is 0x80 or above.
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(value, plainFrom, i - plainFrom);
        appendEscaped(out, c);
        plainFrom = i + 1;
    }
    out.append(value, plainFrom);
    out += '"';
}

} // namespace

PrettyJsonWriter::PrettyJsonWriter(ByteSink sink, std::size_t pieceSize)
    : m_sink(std::move(sink)), m_pieceSize(pieceSize) {
    m_text.reserve(pieceSize);
}

PrettyJsonWriter PrettyJsonWriter::inside(std::size_t depth) {
    PrettyJsonWriter writer;
    writer.m_hasMembers.assign(depth, false);
    return writer;
}

void PrettyJsonWriter::encodedMembers(std::string_view text) {
    if (text.empty())
        return;
    // Needs an open object here; the text arrives without its leading line break (members()
    // removed it), so this writer puts "\n" or ",\n" by its own state.
    m_text += m_hasMembers.back() ? ",\n" : "\n";
    m_hasMembers.back() = true;
    m_text += text;
    handOverFullPiece();
}

void PrettyJsonWriter::beginObject() {
    m_text += '{';
    m_hasMembers.push_back(false);
    handOverFullPiece();
}

void PrettyJsonWriter::endObject() {
    // After the pop, size() is the depth of the closing brace's line; an object without members
    // closes as "{}" on one line.
    const bool hasMembers = m_hasMembers.back();
    m_hasMembers.pop_back();
    if (hasMembers) {
        m_text += '\n';
        indent(m_hasMembers.size());
    }
    m_text += '}';
    handOverFullPiece();
}

void PrettyJsonWriter::key(std::string_view name) {
    // Example: at depth 1 the first key gives "\n  \"a\": " and the second ",\n  \"b\": ".
    m_text += m_hasMembers.back() ? ",\n" : "\n";
    m_hasMembers.back() = true;
    indent(m_hasMembers.size());
    appendQuotedJson(m_text, name);
    m_text += ": ";
    handOverFullPiece();
}

void PrettyJsonWriter::string(std::string_view text) {
    appendQuotedJson(m_text, text);
    handOverFullPiece();
}

void PrettyJsonWriter::member(std::string_view name, std::string_view text) {
    key(name);
    string(text);
}

void PrettyJsonWriter::memberIfPresent(std::string_view name, const std::optional<std::string>& text) {
    if (text)
        member(name, *text);
}

void PrettyJsonWriter::textMap(const std::map<std::string, std::string>& texts) {
    beginObject();
    for (const auto& [name, text] : texts)
        member(name, text);
    endObject();
}

void PrettyJsonWriter::value(const json::Json& value) {
    // A line break only ever separates members in the encoder's text (strings carry theirs escaped), so
    // the tree's own text is indented to the current depth line by line.
    const std::string text = json::dump(value, static_cast<int>(indentStep));
    std::size_t start = 0;
    // Example: at depth 1, the dump "{\n  \"x\": 1\n}" becomes "{\n    \"x\": 1\n  }", each line
    // after the first shifted by two spaces.
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        m_text.append(text, start, end + 1 - start);
        indent(m_hasMembers.size());
        start = end + 1;
    }
    m_text.append(text, start);
    handOverFullPiece();
}

std::string PrettyJsonWriter::take() {
    std::string text = std::move(m_text);
    // A moved-from string is left in an unspecified state; clear() makes it empty for the next
    // text.
    m_text.clear();
    m_hasMembers.clear();
    return text;
}

std::string PrettyJsonWriter::members() {
    std::string text = std::move(m_text);
    m_text.clear();
    // The open depths stay; only their flags are reset, so the next batch again begins its first
    // member with "\n" and not ",\n".
    std::fill(m_hasMembers.begin(), m_hasMembers.end(), false);
    // The line break before the first member is the one the receiving writer puts.
    if (!text.empty())
        text.erase(0, 1);
    return text;
}

void PrettyJsonWriter::finish() {
    if (!m_text.empty())
        m_sink(m_text);
    m_text.clear();
}

void PrettyJsonWriter::handOverFullPiece() {
    // A writer without a sink never hands over and keeps everything for take().
    if (m_sink && m_text.size() >= m_pieceSize) {
        m_sink(m_text);
        m_text.clear();
    }
}

void PrettyJsonWriter::indent(std::size_t depth) {
    m_text.append(depth * indentStep, ' ');
}

} // namespace orvel
