#include "engine/pipeline/Terms.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/AsciiCharacters.h"
#include "core/CharacterCase.h"
#include "core/Regex.h"
#include "core/RegexCache.h"
#include "core/TaskGroup.h"
#include "core/TextPieces.h"
#include "core/Unicode.h"

namespace orvel::Terms {
namespace {

constexpr std::string_view placeholderPattern =
    R"(%(\d+\$)?[-+ 0#]*\d*(\.\d+)?(hh|h|ll|l|q|z|t|j)?[@dDiuUxXoOfFeEgGcCsSpaA])";
constexpr std::size_t longestPhrase = 3;

struct Phrase {
    // Made in place, only when the phrase is met first.
    Phrase(int count, std::string display) : count(count), display(std::move(display)) {}

    int count = 0;
    // As the app writes it.
    std::string display;
};

// Tens of thousands of strings give hundreds of thousands of runs of words to look up: hashed, not
// ordered. The order of the candidates comes from candidateOrder alone.
using Phrases = std::unordered_map<std::string, Phrase>;
using WordLookup = std::unordered_set<std::string_view>;

WordLookup lookupOf(const WordSet& words) {
    return WordLookup(words.begin(), words.end());
}

bool isApostrophe(std::string_view character) {
    return character == "'" || character == "’";
}

bool isTokenCharacter(std::string_view character) {
    return text::isLetter(character) || character == "-" || isApostrophe(character);
}

// Words and hyphenated words; words with an apostrophe ("don't", "app's") are no tokens.
std::vector<std::string> tokens(std::string_view text) {
    std::vector<std::string> found;
    std::string current;
    bool hasApostrophe = false;
    const auto finish = [&] {
        if (!current.empty() && !hasApostrophe)
            found.push_back(current);
        current.clear();
        hasApostrophe = false;
    };
    // Most texts are ASCII, whose characters are its bytes: no walk of the clusters.
    if (text::isAscii(text)) {
        for (const char c : text) {
            if (!text::isAsciiLetter(c) && c != '-' && c != '\'') {
                finish();
                continue;
            }
            hasApostrophe = hasApostrophe || c == '\'';
            current.push_back(c);
        }
        finish();
        return found;
    }
    for (std::string_view character : text::graphemes(text)) {
        if (!isTokenCharacter(character)) {
            finish();
            continue;
        }
        hasApostrophe = hasApostrophe || isApostrophe(character);
        current.append(character);
    }
    finish();
    return found;
}

bool startsWithLowercase(std::string_view phrase) {
    if (text::isAscii(phrase))
        return !phrase.empty() && phrase.front() >= 'a' && phrase.front() <= 'z';
    const auto characters = text::graphemes(phrase);
    return !characters.empty() && text::isLetter(characters.front()) &&
           text::isLowercaseCharacter(characters.front());
}

// Whether the text has fewer than `count` characters. Phrases are nearly always plain ASCII, where
// every byte is one character; the costly grapheme walk is left to the rest.
bool hasFewerCharacters(std::string_view text, std::size_t count) {
    const bool plain = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\r'; });
    return (plain ? text.size() : text::graphemeCount(text)) < count;
}

// What a token allows of the runs of tokens it is in, found once for all of them.
struct TokenRole {
    // A filler word, which neither begins nor ends a phrase.
    bool stop = false;
    // A word that begins instructions, and so no phrase.
    bool command = false;
    // A word of many senses, no phrase alone.
    bool ambiguous = false;
    // A single character, in no phrase at all.
    bool oneLetter = false;
};

TokenRole roleOf(const std::string& token) {
    static const WordLookup stops = lookupOf(stopWords());
    static const WordLookup commands = lookupOf(commandVerbs());
    static const WordLookup ambiguous = lookupOf(ambiguousWords());
    const std::string lowered = text::lowercased(token);
    return TokenRole{.stop = stops.contains(lowered),
                     .command = commands.contains(lowered),
                     .ambiguous = ambiguous.contains(lowered),
                     .oneLetter = hasFewerCharacters(token, 2)};
}

// Whether a run of tokens can name a thing: it neither begins nor ends with a filler word, does not
// begin an instruction, is not one word of many senses, and has no one-letter token.
bool isPhrase(std::span<const TokenRole> run) {
    const TokenRole& first = run.front();
    if (first.stop || run.back().stop || first.command)
        return false;
    if (run.size() == 1 && first.ambiguous)
        return false;
    return std::none_of(run.begin(), run.end(), [](const TokenRole& role) { return role.oneLetter; });
}

// Pieces between spaces; runs of spaces make no empty words.
std::size_t wordCount(std::string_view phrase) {
    std::size_t count = 0;
    bool inWord = false;
    for (const char c : phrase) {
        if (c != ' ' && !inWord)
            ++count;
        inWord = c != ' ';
    }
    return count;
}

// Heavier first: more words seen more often; equal weights by the key, descending.
bool candidateOrder(const std::pair<std::string, Phrase>& a, const std::pair<std::string, Phrase>& b) {
    const std::size_t weightA = wordCount(a.first) * static_cast<std::size_t>(a.second.count);
    const std::size_t weightB = wordCount(b.first) * static_cast<std::size_t>(b.second.count);
    if (weightA != weightB)
        return weightA > weightB;
    return a.first > b.first;
}

// The phrases of many strings kept apart by a hash of their key, so that the counts of each part are taken
// together, and sifted, beside those of the other parts.
using PhraseParts = std::vector<Phrases>;

Phrases& partOf(PhraseParts& parts, const std::string& key) {
    return parts[std::hash<std::string>{}(key) % parts.size()];
}

void countPhrases(std::string_view text, const CompiledRegex& placeholders, PhraseParts& parts) {
    // Every placeholder begins with "%"; most texts have none, and need no pass of the pattern.
    const std::string plain = placeholders && text.find('%') != std::string_view::npos
                                  ? regex::replaceAll(*placeholders, text, " ")
                                  : std::string(text);
    const std::vector<std::string> found = tokens(plain);
    // Each token takes part in up to three runs; it is looked up and measured once.
    std::vector<TokenRole> roles;
    roles.reserve(found.size());
    for (const std::string& token : found)
        roles.push_back(roleOf(token));
    // The phrases this text counted already: a text counts each once, however often it holds it. Their
    // entries stay where they are while others are added; a long text holds thousands.
    std::unordered_set<const Phrase*> counted;
    for (std::size_t length = 1; length <= longestPhrase; ++length) {
        for (std::size_t start = 0; start + length <= found.size(); ++start) {
            if (!isPhrase(std::span(roles).subspan(start, length)))
                continue;
            std::string phrase = found[start];
            for (std::size_t next = start + 1; next < start + length; ++next)
                phrase.append(" ").append(found[next]);
            std::string key = text::lowercased(phrase);
            if (hasFewerCharacters(key, 3))
                continue;
            Phrases& phrases = partOf(parts, key);
            // Takes neither the key nor the writing when the phrase was met before.
            const auto [entry, added] = phrases.try_emplace(std::move(key), 0, std::move(phrase));
            if (!added && startsWithLowercase(phrase))
                entry->second.display = std::move(phrase);
            if (counted.insert(&entry->second).second)
                ++entry->second.count;
        }
    }
}

// Takes the phrases of later strings into those of the strings before them: the counts add up, and a
// phrase is written as its last lower-case occurrence, or else as its first, as one pass over all the
// strings would have it.
void addLater(Phrases& phrases, Phrases&& later) {
    for (auto& [key, phrase] : later) {
        const auto [entry, added] = phrases.try_emplace(key, std::move(phrase));
        if (added)
            continue;
        entry->second.count += phrase.count;
        if (startsWithLowercase(phrase.display))
            entry->second.display = std::move(phrase.display);
    }
}

using Candidates = std::vector<std::pair<std::string, Phrase>>;

// The candidate phrases of the translatable strings, in no order. Tens of thousands of strings are counted
// in runs of neighbours on a few threads at once, while the key terms hold up the first request of a run;
// then each part of the phrases is taken together over the runs, in their order, and sifted on a thread
// of its own, which frees it there too.
Candidates candidatePhrases(const std::vector<SourceString>& strings, const WordSet& excluded) {
    constexpr std::size_t stringsPerRun = 5000;
    constexpr std::size_t mostRuns = 4;
    const std::size_t runs = std::clamp<std::size_t>(strings.size() / stringsPerRun, 1, mostRuns);
    const std::size_t partCount = runs;
    const CompiledRegex placeholders = RegexCache::regex(placeholderPattern);
    std::vector<PhraseParts> counted(runs);
    TaskGroup::runAnywhere(runs, static_cast<int>(runs), [&](std::size_t run) {
        const auto at = [&](std::size_t end) {
            return strings.begin() + static_cast<std::ptrdiff_t>(strings.size() * end / runs);
        };
        counted[run].assign(partCount, Phrases());
        for (auto string = at(run); string != at(run + 1); ++string)
            if (string->translate)
                countPhrases(string->text, placeholders, counted[run]);
    });
    std::vector<Candidates> kept(partCount);
    TaskGroup::runAnywhere(partCount, static_cast<int>(partCount), [&](std::size_t part) {
        Phrases& phrases = counted.front()[part];
        for (std::size_t run = 1; run < runs; ++run)
            addLater(phrases, std::exchange(counted[run][part], Phrases()));
        for (auto& [key, phrase] : phrases)
            if (isCandidate(key, phrase.count, excluded))
                kept[part].emplace_back(key, std::move(phrase));
        phrases = Phrases();
    });
    Candidates all = std::move(kept.front());
    for (std::size_t part = 1; part < partCount; ++part)
        all.insert(all.end(), std::make_move_iterator(kept[part].begin()),
                   std::make_move_iterator(kept[part].end()));
    return all;
}

} // namespace

std::vector<std::string> candidates(const std::vector<SourceString>& strings,
                                    const std::vector<AppManifest::Term>& glossary, std::size_t limit) {
    WordSet excluded;
    for (const auto& entry : glossary)
        excluded.insert(text::lowercased(entry.term));
    Candidates kept = candidatePhrases(strings, excluded);
    // The order is total (no two keys are equal), so the heaviest few come out as a sort of all would
    // give them.
    const auto end = kept.begin() + static_cast<std::ptrdiff_t>(std::min(limit, kept.size()));
    std::partial_sort(kept.begin(), end, kept.end(), candidateOrder);

    std::vector<std::string> chosen;
    for (auto phrase = kept.begin(); phrase != end; ++phrase)
        chosen.push_back(std::move(phrase->second.display));
    return chosen;
}

bool isCandidate(std::string_view phrase, int count, const WordSet& excluding) {
    if (excluding.contains(phrase))
        return false;
    return count >= (wordCount(phrase) == 1 ? 4 : 3);
}

} // namespace orvel::Terms
