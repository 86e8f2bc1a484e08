#include "core/WrittenFiles.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "core/ContentHash.h"

namespace orvel::WrittenFiles {
namespace {

namespace fs = std::filesystem;
using std::chrono::nanoseconds;

struct Record {
    // None for a file that could not be stamped, or that was not there.
    std::optional<FileStamp> stamp;
    bool settled = false;
    // The file was not there.
    bool absent = false;
    // None for a file known by its stamp alone.
    std::optional<std::uint64_t> content;
    bool sound = true;
    std::vector<std::uint64_t> accepted;
    // Which record this is, counted over all of them.
    std::uint64_t made = 0;
};

struct Records {
    std::mutex mutex;
    std::map<std::string, Record> byPath;
    std::uint64_t made = 0;

    void store(const fs::path& path, Record record) {
        record.made = ++made;
        byPath.insert_or_assign(path.string(), std::move(record));
    }
};

Records& records() {
    static Records shared;
    return shared;
}

// A change takes the file system's clock as it stands, to its tick: a stamp read that tick may be met
// again by the next change. The clock ticks every few milliseconds; file systems that keep whole
// seconds (or two) of a time are waited out whole.
constexpr std::chrono::milliseconds finestTick{20};
constexpr std::chrono::seconds coarsestTick{2};

bool settled(const FileStamp& stamp) {
    const nanoseconds modified =
        std::chrono::seconds(stamp.modifiedSeconds) + nanoseconds(stamp.modifiedNanoseconds);
    const nanoseconds changed =
        std::chrono::seconds(stamp.changedSeconds) + nanoseconds(stamp.changedNanoseconds);
    const bool wholeSeconds = stamp.modifiedNanoseconds == 0 && stamp.changedNanoseconds == 0;
    const nanoseconds tick = wholeSeconds ? nanoseconds(coarsestTick) : nanoseconds(finestTick);
    return std::chrono::system_clock::now().time_since_epoch() - std::max(modified, changed) >= tick;
}

Record stamped(const fs::path& path) {
    Record record;
    record.stamp = FileStamp::of(path);
    record.settled = record.stamp && settled(*record.stamp);
    return record;
}

bool isMissing(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::not_found;
}

} // namespace

void remember(const fs::path& path) {
    Record record = stamped(path);
    Records& all = records();
    const std::lock_guard lock(all.mutex);
    if (record.stamp)
        all.store(path, std::move(record));
    else
        all.byPath.erase(path.string());
}

void rememberWritten(const fs::path& path, std::uint64_t content) {
    Record record = stamped(path);
    record.content = content;
    Records& all = records();
    const std::lock_guard lock(all.mutex);
    all.store(path, std::move(record));
}

Reading beginReading(const fs::path& path) {
    Reading reading;
    reading.stamp = FileStamp::of(path);
    reading.settled = reading.stamp && settled(*reading.stamp);
    Records& all = records();
    const std::lock_guard lock(all.mutex);
    reading.after = all.made;
    return reading;
}

void rememberRead(const fs::path& path, const Reading& reading, std::optional<Found> found) {
    Record record;
    if (found) {
        record.stamp = reading.stamp;
        record.settled = reading.settled;
        record.content = found->content;
        record.sound = found->sound;
    } else {
        record.absent = true;
    }
    Records& all = records();
    const std::lock_guard lock(all.mutex);
    const auto known = all.byPath.find(path.string());
    if (known != all.byPath.end() && known->second.made > reading.after)
        return;
    all.store(path, std::move(record));
}

void accept(const fs::path& path, std::uint64_t content) {
    // A few suffice: each save records the file anew.
    constexpr std::size_t mostAccepted = 4;
    Records& all = records();
    const std::lock_guard lock(all.mutex);
    const auto known = all.byPath.find(path.string());
    // A file known by its stamp alone is never read to be compared.
    if (known == all.byPath.end() || !(known->second.absent || known->second.content))
        return;
    std::vector<std::uint64_t>& accepted = known->second.accepted;
    if (accepted.size() == mostAccepted)
        accepted.erase(accepted.begin());
    accepted.push_back(content);
}

void forget(const fs::path& path) {
    Records& all = records();
    const std::lock_guard lock(all.mutex);
    all.byPath.erase(path.string());
}

bool isUnchanged(const fs::path& path) {
    const std::optional<FileStamp> stamp = FileStamp::of(path);
    Records& all = records();
    const std::lock_guard lock(all.mutex);
    const auto found = all.byPath.find(path.string());
    return stamp && found != all.byPath.end() && found->second.stamp == *stamp;
}

Comparison compare(const fs::path& path, const std::function<std::optional<std::uint64_t>()>& hash) {
    std::optional<Record> record;
    {
        Records& all = records();
        const std::lock_guard lock(all.mutex);
        if (const auto found = all.byPath.find(path.string()); found != all.byPath.end())
            record = found->second;
    }
    if (!record)
        return {};
    const std::optional<FileStamp> stamp = FileStamp::of(path);
    if (!record->absent && !record->content)
        return {stamp && stamp == record->stamp ? Since::unchanged : Since::changed};
    if (record->absent ? isMissing(path) : stamp && stamp == record->stamp && record->settled)
        return {Since::unchanged, record->sound};
    const std::optional<std::uint64_t> content = hash();
    if (content && content == record->content)
        return {Since::unchanged, record->sound};
    if (content &&
        std::find(record->accepted.begin(), record->accepted.end(), *content) != record->accepted.end())
        return {Since::unchanged};
    return {Since::changed};
}

} // namespace orvel::WrittenFiles
