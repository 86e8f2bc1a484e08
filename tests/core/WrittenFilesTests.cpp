#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/ContentHash.h"
#include "core/WrittenFiles.h"
#include "tests/support/ScratchFolder.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using WrittenFiles::Since;

TEST(ContentHash, IsTheSameHoweverTheBytesAreCut) {
    std::string bytes(1000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    for (const std::size_t piece : {1, 7, 31, 32, 33, 1000}) {
        ContentHash hash;
        for (std::size_t at = 0; at < bytes.size(); at += piece)
            hash.add(std::string_view(bytes).substr(at, piece));
        EXPECT_EQ(hash.value(), ContentHash::of(bytes)) << piece;
    }
}

// A file recorded in the tick of its last change can be rewritten in place in the same tick, at the same
// size, without its stamp showing it: the bytes tell.
TEST(WrittenFiles, TellsARewriteTheStampCannotShowByItsBytes) {
    const struct {
        const char* name;
        // What was written, as recorded; the file holds "ours".
        std::string recorded;
        Since since;
    } rows[] = {
        {"the bytes written", "ours", Since::unchanged},
        {"other bytes of the same size, rewritten in the same tick", "them", Since::changed},
    };
    testing::ScratchFolder scratch;
    const fs::path file = scratch / "de.json";
    for (const auto& row : rows) {
        testing::writeBytes(file, "ours");
        WrittenFiles::rememberWritten(file, ContentHash::of(row.recorded));
        const auto hash = [&] { return std::optional(ContentHash::of(testing::readBytes(file))); };
        EXPECT_EQ(WrittenFiles::compare(file, hash).since, row.since) << row.name;
    }
}

} // namespace
} // namespace orvel
