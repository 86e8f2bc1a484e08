/*
 * Tests how a translation project and an app's notes are loaded from, and saved to, the overlay
 * fixture's app folder. Loading tries the stored project first, then the published overlay, and
 * then falls back to an empty project for the app and language. Saving writes exactly what the
 * shared encoder gives. It throws instead of writing when the home folder is held, when the
 * language code is unsafe, or when a file it cannot vouch for has no free name to be kept under.
 * Undecodable, unreadable or outside-changed files are moved or copied aside under a .broken or
 * .changed suffix before being replaced, and each round of a repeated change gets a numbered
 * suffix.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>

#include "core/FileIO.h"
#include "core/HomeWrites.h"
#include "core/OrvelProtocol.h"
#include "core/WrittenFiles.h"
#include "engine/apps/AppNotes.h"
#include "engine/apps/OverlayWriter.h"
#include "engine/apps/ProjectDelta.h"
#include "engine/apps/ProjectText.h"
#include "engine/apps/UndecodableFileCopy.h"
#include "engine/apps/UnsafeNameError.h"
#include "tests/engine/apps/OverlayFixture.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using testing::idOf;
using testing::readBytes;
using testing::textTranslation;

class ProjectFilesTest : public testing::OverlayTest {
  protected:
    // The path TranslationProject::fileURL gives for the fixture's app and a language; the tests
    // read and plant bytes there.
    fs::path projectFile(const std::string& language) const {
        return TranslationProject::fileURL(app, language);
    }
};

// With nothing stored and nothing published, load still returns a project naming the app and
// language, with no translations and the default style.
TEST_F(ProjectFilesTest, LoadFallsBackToTheOverlayThenToAnEmptyProject) {
    auto fresh = TranslationProject::load(app, "fr");
    EXPECT_EQ(fresh.app, "com.example.Notes");
    EXPECT_EQ(fresh.language, "fr");
    EXPECT_TRUE(fresh.translations.empty());
    EXPECT_EQ(fresh.style, TranslationStyle{});

    // After one translation is published to the German overlay, a load with no stored file
    // rebuilds the project from the overlay and marks the entry as a person's.
    project.translations[idOf("Main", "Open")] = textTranslation("Open", "Öffnen");
    OverlayWriter::publish(project, strings, app, "Orvel");
    auto rebuilt = TranslationProject::load(app, "de");
    ASSERT_EQ(rebuilt.translations.size(), 1u);
    EXPECT_EQ(rebuilt.translations.begin()->second.origin, StringTranslation::Origin::person);

    // A stored project wins over the overlay.
    project.terms["File"] = "Datei";
    // Only the stored file has these terms, so getting them back shows the file was read instead
    // of the overlay.
    project.save(app);
    EXPECT_EQ(TranslationProject::load(app, "de").terms, project.terms);
    EXPECT_EQ(TranslationProject::load(app, "de").translations, project.translations);

    // A file of the wrong shape counts as unreadable.
    testing::writeBytes(projectFile("de"), R"({"app": "com.example.Notes"})");
    EXPECT_TRUE(TranslationProject::load(app, "de").terms.empty());
}

TEST_F(ProjectFilesTest, SaveCreatesTheFoldersAndNamesTheFileByLanguage) {
    project.language = "pt-BR";
    project.appVersion = "1.2 (57)";
    project.save(app);
    // Project files live in a .translator folder under the app's data folder and are named by the
    // language code plus .json.
    EXPECT_EQ(projectFile("pt-BR"), app.dataFolder() / ".translator" / "pt-BR.json");
    ASSERT_TRUE(fs::exists(projectFile("pt-BR")));
    // The file holds exactly the bytes the shared encoder gives, so appVersion loads back
    // unchanged.
    EXPECT_EQ(readBytes(projectFile("pt-BR")), OrvelProtocol::encode(project));
    EXPECT_EQ(TranslationProject::load(app, "pt-BR").appVersion, "1.2 (57)");

    // A failed write leaves the previous file whole.
    scratch.write(app.projectFolder() / "it.json" / "blocker", "");
    project.language = "it";
    EXPECT_THROW(project.save(app), fs::filesystem_error);
    EXPECT_TRUE(fs::is_directory(projectFile("it")));
}

// A kill during an overlay write leaves its temporary files beside the tables; the project's next save
// clears them, though no overlay write may follow for long.
TEST_F(ProjectFilesTest, TheFirstSaveClearsWhatAKilledOverlayWriteLeft) {
    struct Case {
        std::string language;
        // What the killed write left in the overlay's folder.
        std::string name;
    };
    // Names shaped like the overlay writer's temporaries, one for a strings table and one for
    // language.json, each beside the tables of its own language.
    const std::vector<Case> cases{{"de", ".Main.strings.0E7A4D0C-2D9B-4C1E-9F55-1B1B0C0D0E0F.tmp"},
                                  {"fr", ".language.json.0E7A4D0C-2D9B-4C1E-9F55-1B1B0C0D0E10.tmp"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project.language = c.language;
        const fs::path left = overlay(c.language) / c.name;
        scratch.write(left, "half");
        // The leftover is dated an hour back before the save that is expected to remove it.
        fs::last_write_time(left, fs::file_time_type::clock::now() - std::chrono::hours(1));
        project.save(app);
        EXPECT_FALSE(fs::exists(left));
    }
}

// While another Orvel has taken the home folder, neither a project nor its overlay is written over.
TEST_F(ProjectFilesTest, NothingIsWrittenWhileAnotherOrvelHoldsTheHome) {
    // Each entry pairs a label for SCOPED_TRACE with one kind of write; both kinds must be
    // refused.
    const std::vector<std::pair<const char*, std::function<void()>>> writes{
        {"the project", [this] { project.save(app); }},
        {"its overlay", [this] { OverlayWriter::publish(project, strings, app, "Orvel"); }},
    };
    project.translations[idOf("Main", "Open")] = textTranslation("Open", "Öffnen");
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        // The hold is released after each case so that the next case, and later tests, can write
        // again.
        HomeWrites::hold("Another Orvel has opened this home folder.");
        EXPECT_THROW(write(), fs::filesystem_error);
        HomeWrites::release();
        // Neither the project file nor any overlay translation exists after the refused write.
        EXPECT_FALSE(fs::exists(projectFile("de")));
        EXPECT_TRUE(OverlayWriter::read(app, "de").translations.empty());
    }
}

TEST_F(ProjectFilesTest, ALargeProjectSavedLoadsBackEqual) {
    // 5000 entries, each with quotes and non-ASCII text, so the encoding has to escape a lot and
    // grows large.
    for (int i = 0; i < 5000; ++i)
        project.translations[idOf("Main", "Key " + std::to_string(i))] =
            textTranslation("Key " + std::to_string(i), "Schlüssel \"" + std::to_string(i) + "\" 日本");
    project.terms["File"] = "Datei";
    project.save(app);
    // The file holds the whole of encoded(), and decoding it restores every translation and term.
    EXPECT_EQ(readBytes(projectFile("de")), project.encoded());
    const TranslationProject loaded = TranslationProject::load(app, "de");
    EXPECT_EQ(loaded.translations, project.translations);
    EXPECT_EQ(loaded.terms, project.terms);
}

// Three encodings must agree: the pieces streamed through PrettyJsonWriter, encoded(), and
// OrvelProtocol::encode of toJson(). Decoding must also give back the same number of translations.
TEST(TranslationProjectText, IsWhatTheSharedEncoderWritesForTheProject) {
    using testing::pluralTranslation;
    // Makes a translation a person's own by setting its origin and clearing its model.
    const auto withPerson = [](StringTranslation translation) {
        translation.origin = StringTranslation::Origin::person;
        translation.model.reset();
        return translation;
    };
    // Builds a project with the required app and language set, then lets fill add the rest of the
    // row.
    const auto project = [](std::function<void(TranslationProject&)> fill) {
        TranslationProject out;
        out.app = "com.example.Notes";
        out.language = "de";
        fill(out);
        return out;
    };
    const struct {
        const char* what;
        TranslationProject project;
    } rows[] = {
        {"nothing but the required keys", project([](TranslationProject&) {})},
        {"every optional key", project([&](TranslationProject& p) {
             p.appVersion = "1.2 (57)";
             p.sourceText = std::map<std::string, std::string>{{idOf("Main", "Open"), "Open"}};
             p.style = {TranslationStyle::Terms::translateAll, TranslationStyle::Address::formal};
             p.terms = {{"File", "Datei"}, {"Window", "Fenster"}};
             p.translations[idOf("Main", "Open")] = textTranslation("Open", "Öffnen");
             p.retired[idOf("Old", "Gone")] = withPerson(textTranslation("Gone", "Weg"));
         })},
        {"an empty recorded English", project([](TranslationProject& p) { p.sourceText.emplace(); })},
        {"plural forms and an empty text", project([&](TranslationProject& p) {
             p.translations["a"] =
                 pluralTranslation("%lld items", {{"one", "%lld Objekt"}, {"other", "%lld Objekte"}});
             p.translations["b"] = textTranslation("Empty", "");
             p.translations["c"] = pluralTranslation("none", {});
         })},
        {"texts that need escaping or replacing", project([&](TranslationProject& p) {
             // An id holding the 0x1f separator and a quote, and texts with quotes, backslashes, a
             // newline and a tab, all of which must be escaped.
             p.translations["Main.strings\x1fQu\"ote"] = textTranslation("Say \"hi\"\n", "Sag \\\"hallo\"\t");
             // Bytes that are not valid UTF-8, as the row's name says these need replacing instead
             // of escaping.
             p.translations["bad\xff"] = withPerson(textTranslation("ab\xe2\x82", "\xc0\xaf/x"));
             // Control characters in both a term and its translation.
             p.terms["\x01"] = "\x7f";
         })},
        {"many pieces, multi-byte texts and escapes across their edges", project([&](TranslationProject& p) {
             // 3000 entries make the writer hand over many pieces, so multi-byte characters and
             // escapes can fall across the edges between pieces.
             for (int i = 0; i < 3000; ++i)
                 p.translations["Main.strings\x1f" + std::to_string(i)] =
                     textTranslation("Open \"" + std::to_string(i) + "\"\n", "Öffnen 日本語 😀\t\\");
         })},
    };
    for (const auto& row : rows) {
        std::string pieced;
        // The writer calls back with each piece it produces; finish() ends the output, and only
        // then is pieced compared.
        PrettyJsonWriter writer([&](std::string_view piece) { pieced += piece; });
        row.project.encode(writer);
        writer.finish();
        EXPECT_EQ(pieced, row.project.encoded()) << row.what;
        EXPECT_EQ(row.project.encoded(), OrvelProtocol::encode(row.project.toJson())) << row.what;
        EXPECT_EQ(OrvelProtocol::decode<TranslationProject>(row.project.encoded()).translations.size(),
                  row.project.translations.size())
            << row.what;
    }
}

// A save that keeps the file's text encodes again only what each step told it changed, yet writes the
// project's whole encoding, byte for byte, even where the count of entries stays.
TEST_F(ProjectFilesTest, ASaveOfWhatChangedWritesTheWholeEncoding) {
    const std::string gone = idOf("Old", "Gone");
    const std::string open = idOf("Main", "Open");
    ProjectDelta retiredChanged;
    retiredChanged.retired.emplace(gone, textTranslation("Gone", "Fort"));
    ProjectDelta recordedAnew;
    // recorded pairs a new map of English source texts with the app version "2.0".
    recordedAnew.recorded = {std::map<std::string, std::string>{{open, "Open it"}}, "2.0"};
    const struct {
        const char* what;
        ProjectDelta step;
    } rows[] = {
        {"a retired entry changed", retiredChanged},
        {"the English recorded anew, as many texts", recordedAnew},
    };
    for (const auto& row : rows) {
        // Each row starts from its own copy, so no row sees another's changes.
        TranslationProject saved = project;
        saved.translations[open] = textTranslation("Open", "Öffnen");
        saved.retired[gone] = textTranslation("Gone", "Weg");
        saved.sourceText = std::map<std::string, std::string>{{open, "Open"}};
        ProjectText kept;
        // The first save fills kept with the file's text. The step is then reported to kept and
        // afterwards applied to the project, in that order, before the second save.
        saved.save(app, &kept);
        kept.changed(row.step);
        row.step.applyTo(saved);
        saved.save(app, &kept);
        // In the first row the number of retired entries stays the same, yet the file must still
        // equal the whole new encoding.
        EXPECT_EQ(readBytes(projectFile("de")), saved.encoded()) << row.what;
    }
}

TEST_F(ProjectFilesTest, AnUndecodableFileIsKeptOnceBeforeItIsReplaced) {
    // The terms hold a number where a string belongs, and the text stops inside retired, so the
    // file cannot be decoded.
    const std::string broken =
        R"({"app": "com.example.Notes", "language": "de", "terms": {"File": 1}, "retired": {)";
    scratch.write(projectFile("de"), broken);
    project.translations[idOf("Main", "Open")] = textTranslation("Open", "Öffnen");
    OverlayWriter::publish(project, strings, app, "Orvel");

    // Load falls back to the overlay's one translation and leaves the broken file on disk
    // untouched.
    auto loaded = TranslationProject::load(app, "de");
    EXPECT_EQ(loaded.translations.size(), 1u);
    EXPECT_EQ(readBytes(projectFile("de")), broken);

    fs::path copy = projectFile("de");
    copy += ".broken";
    // The first save keeps the broken bytes under .broken before it writes the project.
    loaded.save(app);
    EXPECT_EQ(readBytes(copy), broken);
    EXPECT_EQ(TranslationProject::load(app, "de").translations.size(), 1u);

    // Saving over a good file makes no copy; a second broken file never replaces the first copy.
    loaded.save(app);
    EXPECT_EQ(readBytes(copy), broken);
    // A second broken file is replaced by the save, while .broken keeps the first one's bytes.
    scratch.write(projectFile("de"), "not JSON");
    loaded.save(app);
    EXPECT_EQ(readBytes(copy), broken);
    EXPECT_EQ(readBytes(projectFile("de")), OrvelProtocol::encode(loaded));

    // Without a place for the copy the broken file is not replaced.
    scratch.write(projectFile("fr"), "not JSON either");
    fs::path frCopy = projectFile("fr");
    frCopy += ".broken";
    // A file inside fr.json.broken makes that name a folder, so no copy can be kept there.
    scratch.write(frCopy / "blocker", "a folder where the copy must go");
    loaded.language = "fr";
    // The save throws and leaves the broken French file as it was.
    EXPECT_THROW(loaded.save(app), fs::filesystem_error);
    EXPECT_EQ(readBytes(projectFile("fr")), "not JSON either");
}

// Covers every target (project, notes) against every kind of thing that cannot be read (a FIFO, an
// oversized file, a symbolic link).
TEST_F(ProjectFilesTest, AFileThatCannotBeReadIsKeptAsideOrLeftInPlace) {
    const fs::path elsewhere = scratch.path() / "elsewhere.json";
    scratch.write(elsewhere, "another file of the person");
    struct Case {
        const char* name;
        // Puts something that cannot be read at the path.
        std::function<void(const fs::path&)> make;
        // What stands at the path afterwards, and whether it is what was made.
        std::function<bool(const fs::path&)> isWhatWasMade;
    };
    const std::vector<Case> kinds{
        {"a special file", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         [](const fs::path& path) { return fs::is_fifo(fs::symlink_status(path)); }},
        {"a file over the size cap",
         [](const fs::path& path) {
             // The file is grown to one byte past FileIO::defaultMaximumSize, so only its size
             // makes it unreadable.
             testing::writeBytes(path, "{");
             fs::resize_file(path, FileIO::defaultMaximumSize + 1);
         },
         [](const fs::path& path) {
             // symlink_status checks the path itself and does not follow a link.
             return fs::is_regular_file(fs::symlink_status(path)) &&
                    fs::file_size(path) == FileIO::defaultMaximumSize + 1;
         }},
        {"a link", [&](const fs::path& path) { fs::create_symlink(elsewhere, path); },
         [&](const fs::path& path) { return fs::read_symlink(path) == elsewhere; }},
    };
    struct Target {
        const char* name;
        fs::path file;
        std::function<void()> save;
        std::function<bool()> savedIsLoaded;
    };
    const AppNotes notes{"Keep it short.", {}};
    project.terms["File"] = "Datei";
    const std::vector<Target> targets{
        {"the project", projectFile("de"), [&] { project.save(app); },
         [&] { return TranslationProject::load(app, "de").terms == project.terms; }},
        {"the notes", app.projectFolder() / "notes.json", [&] { notes.save(app); },
         [&] { return AppNotes::load(app) == notes; }},
    };
    for (const Target& target : targets)
        for (const Case& c : kinds) {
            SCOPED_TRACE(std::string(target.name) + ", " + c.name);
            // The notes file's folder may not exist yet; the file has to be planted inside it.
            fs::create_directories(target.file.parent_path());
            fs::path copy = target.file;
            copy += ".broken";
            // Clears the copy left by the previous case, so the first save has a free name.
            fs::remove(copy);
            // Where this process never read or wrote a file.
            const auto plant = [&] {
                // forget makes the path look as if this process never read or wrote it.
                fs::remove(target.file);
                WrittenFiles::forget(target.file);
                c.make(target.file);
            };

            plant();
            target.save();
            // The planted thing itself, whether FIFO, link or oversized file, now stands at
            // .broken, so it was moved aside and not copied.
            EXPECT_TRUE(c.isWhatWasMade(copy));
            EXPECT_TRUE(target.savedIsLoaded());

            // With the name of the copy taken, the file is not replaced.
            plant();
            EXPECT_THROW(target.save(), UnkeptFileError);
            EXPECT_TRUE(c.isWhatWasMade(target.file));
            EXPECT_EQ(readBytes(elsewhere), "another file of the person");

            // Put in place of the project this process wrote, it is another program's, moved to a name of its
            // own.
            if (target.file == projectFile("de")) {
                fs::remove(target.file);
                target.save();
                fs::remove(target.file);
                c.make(target.file);
                target.save();
                EXPECT_TRUE(c.isWhatWasMade(fs::path(target.file) += ".changed"));
                fs::remove(fs::path(target.file) += ".changed");
            }
        }
}

// What another program does to the project file between saves of this process.
struct OutsideChange {
    const char* name;
    // Made before each save but the first; `bytes` are of the saved file's size, and differ each time.
    std::function<void(const fs::path& file, const std::string& bytes)> change;
    // The suffix of the copy kept of each change, none when nothing is kept.
    std::optional<std::string> kept;
    // The project is loaded between the change and the save.
    bool loadedBetween = false;
    // What changes after that load.
    std::function<void(const fs::path& file, const std::string& bytes)> afterLoad = nullptr;
    // The changed bytes are a project that decodes rather than bytes that do not.
    bool sound = false;
    // How many times the change and a save follow the first save.
    int rounds = 1;
};

// Opens without truncating and writes from the start, so bytes of the file's own size overwrite it
// and keep its size.
void rewriteInPlace(const fs::path& file, const std::string& bytes) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// As an edit within the second of the last save, or a restore that sets the time back.
void rewriteInPlaceKeepingItsTime(const fs::path& file, const std::string& bytes) {
    // Puts the old modification time back after the rewrite.
    const auto time = fs::last_write_time(file);
    rewriteInPlace(file, bytes);
    fs::last_write_time(file, time);
}

// Writes the bytes to a new file and renames it over the path, so a different file now stands
// there.
void replaceWith(const fs::path& file, const std::string& bytes) {
    const fs::path other = file.parent_path() / "other.tmp";
    testing::writeBytes(other, bytes);
    fs::rename(other, file);
}

class ProjectSaveOverOutsideChange : public ProjectFilesTest,
                                     public ::testing::WithParamInterface<OutsideChange> {};

// In each round the file's bytes are altered at the same size, then the change, the optional load
// and afterLoad run. The test records what stands at the path, changes a term and saves, and the
// file must then equal the project's encoding.
TEST_P(ProjectSaveOverOutsideChange, KeepsWhatAnotherProgramLeftBeforeReplacingIt) {
    const OutsideChange& c = GetParam();
    project.terms["File"] = "Datei";
    project.save(app);
    const fs::path file = projectFile("de");
    std::vector<std::string> left;
    for (int round = 0; round < c.rounds; ++round) {
        // A different character each round keeps the altered bytes distinct, e.g. '0' in round 0
        // and '1' in round 1.
        const std::string digit(1, static_cast<char>('0' + round));
        std::string bytes = readBytes(file);
        // The sound case swaps the 5 bytes of "Datei" for e.g. "Akte0", keeping the size. The
        // unsound case is size-1 braces plus the digit, which is the same size but never decodes.
        bytes = c.sound ? bytes.replace(bytes.find("Datei"), 5, "Akte" + digit)
                        : std::string(bytes.size() - 1, '{') + digit;
        c.change(file, bytes);
        if (c.loadedBetween)
            (void)TranslationProject::load(app, "de");
        if (c.afterLoad)
            c.afterLoad(file, bytes);
        // An empty string stands for a file that was removed.
        left.push_back(fs::exists(file) ? readBytes(file) : "");
        // The project changes each round, so every save has new bytes to write.
        project.terms["Window"] = "Fenster " + digit;
        project.save(app);
        EXPECT_EQ(readBytes(file), OrvelProtocol::encode(project));
    }
    const auto copy = [&](const std::string& suffix) { return fs::path(file) += suffix; };
    EXPECT_EQ(fs::exists(copy(".broken")), c.kept == ".broken");
    EXPECT_EQ(fs::exists(copy(".changed")), c.kept == ".changed");
    // No copy exists past the rounds' numbering; with 2 rounds, for example, there is no
    // .changed-3.
    EXPECT_FALSE(fs::exists(copy(".changed-" + std::to_string(c.rounds + 1))));
    for (int round = 0; c.kept && round < c.rounds; ++round)
        EXPECT_EQ(readBytes(copy(round == 0 ? *c.kept : *c.kept + "-" + std::to_string(round + 1))),
                  left[round]);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ProjectSaveOverOutsideChange,
    ::testing::Values(
        OutsideChange{"Untouched", [](const fs::path&, const std::string&) {}, std::nullopt},
        OutsideChange{"UntouchedOverManySaves", [](const fs::path&, const std::string&) {}, std::nullopt,
                      false, nullptr, false, 20},
        OutsideChange{"EditedInPlaceKeepingSizeAndTime", rewriteInPlaceKeepingItsTime, ".changed", false,
                      nullptr, true},
        OutsideChange{"RewrittenInPlaceKeepingItsTime", rewriteInPlaceKeepingItsTime, ".changed"},
        // A load that could not decode it found it as it is: kept once as undecodable.
        OutsideChange{"RewrittenInPlaceKeepingItsTimeThenLoaded", rewriteInPlaceKeepingItsTime, ".broken",
                      true},
        OutsideChange{"UntouchedThenLoaded", [](const fs::path&, const std::string&) {}, std::nullopt, true},
        // A load that decoded it vouches for it as a save of its own would; the change after is another's.
        OutsideChange{"ReplacedBySoundBytesThenLoaded",
                      [](const fs::path& file, const std::string&) {
                          const fs::path other = file.parent_path() / "other.tmp";
                          // Copying and renaming puts a new file at the path with the same bytes.
                          fs::copy_file(file, other);
                          fs::rename(other, file);
                      },
                      ".changed", true, rewriteInPlaceKeepingItsTime},
        OutsideChange{"RewrittenInPlace",
                      [](const fs::path& file, const std::string& bytes) {
                          const auto time = fs::last_write_time(file);
                          rewriteInPlace(file, bytes);
                          // Moves the time one second forward after the rewrite.
                          fs::last_write_time(file, time + std::chrono::seconds(1));
                      },
                      ".changed"},
        OutsideChange{"GrownInPlaceKeepingItsTime",
                      [](const fs::path& file, const std::string& bytes) {
                          const auto time = fs::last_write_time(file);
                          // Appends the bytes, so the file grows while its time is put back.
                          std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
                          fs::last_write_time(file, time);
                      },
                      ".changed"},
        OutsideChange{"ReplacedKeepingSizeAndTime",
                      [](const fs::path& file, const std::string& bytes) {
                          const fs::path other = file.parent_path() / "other.tmp";
                          testing::writeBytes(other, bytes);
                          // The replacement takes the old file's time, and it has the same size,
                          // so only the file's identity differs.
                          fs::last_write_time(other, fs::last_write_time(file));
                          fs::rename(other, file);
                      },
                      ".changed"},
        OutsideChange{"ReplacedByAnotherProject", replaceWith, ".changed", false, nullptr, true},
        OutsideChange{"ReplacedTwice", replaceWith, ".changed", false, nullptr, true, 2},
        OutsideChange{"Removed", [](const fs::path& file, const std::string&) { fs::remove(file); },
                      std::nullopt},
        OutsideChange{"CreatedAfterALoadFoundNone",
                      [](const fs::path& file, const std::string&) { fs::remove(file); }, ".changed", true,
                      testing::writeBytes, true}),
    [](const ::testing::TestParamInfo<OutsideChange>& info) { return std::string(info.param.name); });

TEST_F(ProjectFilesTest, UnsafeLanguageCodesReadAndWriteNothing) {
    // A project-shaped file directly in the data folder, which no language code may reach.
    scratch.write(app.dataFolder() / "secret.json", R"({"app": "x", "language": "y", "terms": {"a": "b"}})");
    for (const std::string& language :
         std::vector<std::string>{"", ".", "..", "../secret", std::string("d\0e", 3)}) {
        // Load still returns an empty project for the app and reads none of the planted file.
        const auto loaded = TranslationProject::load(app, language);
        EXPECT_EQ(loaded.app, "com.example.Notes");
        EXPECT_TRUE(loaded.terms.empty() && loaded.translations.empty()) << language;
        project.language = language;
        EXPECT_THROW(project.save(app), UnsafeNameError) << language;
    }
    // No project folder was ever created.
    EXPECT_FALSE(fs::exists(app.projectFolder()));
}

TEST_F(ProjectFilesTest, Notes) {
    EXPECT_EQ(AppNotes::load(app), AppNotes{});
    AppNotes{}.save(app);
    // Empty notes are saved as exactly these bytes: two-space indentation, with glossary before
    // notes.
    EXPECT_EQ(readBytes(app.projectFolder() / "notes.json"), "{\n  \"glossary\": [],\n  \"notes\": \"\"\n}");

    const AppNotes notes{"Keep it short.", {AppManifest::Term{"Vault", "a notebook", std::nullopt}}};
    notes.save(app);
    EXPECT_EQ(AppNotes::load(app), notes);

    // Notes without a glossary do not decode, so load returns the default.
    testing::writeBytes(app.projectFolder() / "notes.json", R"({"notes": "only notes"})");
    EXPECT_EQ(AppNotes::load(app), AppNotes{});

    // The person's words in a file that does not decode are kept once before the next save.
    notes.save(app);
    EXPECT_EQ(readBytes(app.projectFolder() / "notes.json.broken"), R"({"notes": "only notes"})");
    EXPECT_EQ(AppNotes::load(app), notes);
    // A later save over a good file leaves the first copy as it was.
    notes.save(app);
    EXPECT_EQ(readBytes(app.projectFolder() / "notes.json.broken"), R"({"notes": "only notes"})");
}

} // namespace
} // namespace orvel
