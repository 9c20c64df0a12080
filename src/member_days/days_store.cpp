#include "days_store.h"

#include "settings/atomic_file.h"
#include "settings/file_lock.h"

#include <chrono>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A writer holds the lock for one read, change and replace; far less than this even with thousands
// of marks.
constexpr std::chrono::milliseconds LockPatience(3000);

// No day at all: the structure alone is checked.
constexpr DayRange NoDays{1, 0};

std::string Utf8Text(const fs::path& file) {
    const std::u8string text = file.u8string();
    return std::string(text.begin(), text.end());
}

// The one definition of a readable days file, for every reader and the writer: a regular file of at
// most MaxDaysFileBytes or none, a days file's structure, and every mark of `range` read.
DaysSnapshot SnapshotOf(FileContents contents, const DayRange& range) {
    DaysSnapshot snapshot;
    snapshot.Range = range;
    if (contents.State == FileContents::Status::Missing)
        return snapshot;
    snapshot.State = DaysSnapshot::Status::Unreadable;
    if (contents.State == FileContents::Status::Failed) {
        snapshot.Problem = std::move(contents.Problem);
        return snapshot;
    }
    DaysDocument::Parsed parsed = DaysDocument::FromText(std::move(contents.Bytes));
    if (parsed.Document)
        parsed.Problem = parsed.Document->ReadMarks(range, &snapshot.UnreadableDay);
    if (!parsed.Problem.empty()) {
        snapshot.Problem = std::move(parsed.Problem);
        return snapshot;
    }
    snapshot.State =
        parsed.Document->Text().empty() ? DaysSnapshot::Status::Missing : DaysSnapshot::Status::Read;
    snapshot.Document = std::move(*parsed.Document);
    return snapshot;
}

} // namespace

fs::path DaysFileBeside(const fs::path& settingsFile) {
    return settingsFile.parent_path() / fs::path(DaysFileName);
}

fs::path DaysLockFileOf(const fs::path& daysFile) {
    fs::path name(".");
    name += daysFile.filename();
    name += ".lock";
    return daysFile.parent_path() / name;
}

DaysSnapshot ReadDaysFile(const fs::path& file, const DayRange& range) {
    return SnapshotOf(ReadWholeFile(file, MaxDaysFileBytes), range);
}

std::int64_t SystemStampTime() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

DaysStore::DaysStore(fs::path file, StampClock stampClock)
    : file_(std::move(file)), stampClock_(std::move(stampClock)) {}

std::string DaysStore::FileText() const {
    return Utf8Text(file_);
}

DaysStore::LoadStatus DaysStore::Load(const DayRange& range) {
    range_ = range;
    FileContents contents = ReadWholeFile(file_, MaxDaysFileBytes);
    // The same bytes as last time: only the marks newly asked for need reading.
    if (IsReadable() && contents.State == FileContents::Status::Read && !document_.Text().empty() &&
        contents.Bytes == document_.Text()) {
        std::optional<TDateTime> day;
        if (std::string problem = document_.ReadMarks(range, &day); !problem.empty()) {
            BecomeUnreadable(std::move(problem), day);
            return LoadStatus::Unreadable;
        }
        Show();
        return LoadStatus::Unchanged;
    }
    return Adopt(SnapshotOf(std::move(contents), range));
}

DaysStore::LoadStatus DaysStore::Adopt(DaysSnapshot snapshot) {
    range_ = snapshot.Range;
    if (snapshot.State == DaysSnapshot::Status::Unreadable) {
        BecomeUnreadable(std::move(snapshot.Problem), snapshot.UnreadableDay);
        return LoadStatus::Unreadable;
    }
    document_ = std::move(snapshot.Document);
    problem_.clear();
    unreadableDay_.reset();
    Show();
    return snapshot.State == DaysSnapshot::Status::Missing ? LoadStatus::Missing : LoadStatus::Read;
}

DaysStore::LoadStatus DaysStore::ShowDays(const DayRange& range) {
    if (!IsReadable())
        return LoadStatus::Unreadable;
    if (range.First != range_.First || range.Last != range_.Last) {
        range_ = range;
        std::optional<TDateTime> day;
        if (std::string problem = document_.ReadMarks(range, &day); !problem.empty()) {
            BecomeUnreadable(std::move(problem), day);
            return LoadStatus::Unreadable;
        }
        Show();
    }
    return document_.Text().empty() ? LoadStatus::Missing : LoadStatus::Unchanged;
}

std::optional<DayMarks> DaysStore::EveryMark() {
    if (!IsReadable())
        return std::nullopt;
    if (std::string problem = document_.ReadMarks(MarkableDays); !problem.empty()) {
        BecomeUnreadable(std::move(problem));
        return std::nullopt;
    }
    DayMarks marks = document_.Marks();
    ApplyChanges(marks, unwritten_);
    return marks;
}

std::string DaysStore::ProblemMessage() const {
    return "the days file " + FileText() + " cannot be read: " + problem_;
}

const DayMark* DaysStore::MarkOn(TDateTime date) const {
    const auto found = shown_.find(date);
    return found == shown_.end() ? nullptr : &found->second;
}

DaysStore::Outcome DaysStore::SetMark(TDateTime date, const DayMark& mark, char code) {
    if (!IsMarkableDay(date))
        return {Outcome::Status::Refused, "a mark goes on a day from 2021-12-31 to 2100-12-31"};
    DayMark normalized = mark;
    normalized.Note = NormalizedNote(mark.Note);
    if (std::string problem = MarkProblem(normalized); !problem.empty())
        return {Outcome::Status::Refused, std::move(problem)};
    if (std::string reason = MisfitReason(mark.Kind, code); !reason.empty())
        return {Outcome::Status::Refused, std::move(reason)};
    return Change(date, std::move(normalized));
}

DaysStore::Outcome DaysStore::ClearMark(TDateTime date) {
    if (!IsMarkableDay(date))
        return {Outcome::Status::Refused, "a mark goes on a day from 2021-12-31 to 2100-12-31"};
    return Change(date, std::nullopt);
}

DaysStore::Outcome DaysStore::Change(TDateTime date, std::optional<DayMark> mark) {
    // A mark that cannot be read does not keep the member from taking it off.
    if (!IsReadable() && (mark || unreadableDay_ != date))
        return {Outcome::Status::Blocked, ProblemMessage()};
    unwritten_.insert_or_assign(date, std::move(mark));
    return WriteUnwritten();
}

DaysStore::Outcome DaysStore::WriteUnwritten() {
    if (unwritten_.empty())
        return {};
    std::error_code ignored;
    if (!file_.parent_path().empty())
        fs::create_directories(file_.parent_path(), ignored);
    std::string why;
    const std::optional<FileLock> lock = FileLock::Acquire(DaysLockFileOf(file_), LockPatience, &why);
    if (!lock) {
        Show();
        return {Outcome::Status::NotWritten, "cannot write " + FileText() + ": " + why};
    }
    const Outcome outcome = WriteChanges();
    Show();
    return outcome;
}

// Under the lock nobody else writes: what is read now is what the changes go on top of.
DaysStore::Outcome DaysStore::WriteChanges() {
    FileContents contents = ReadWholeFile(file_, MaxDaysFileBytes);
    // The marks this store read of the same bytes need no second reading.
    if (!IsReadable() || contents.State != FileContents::Status::Read || contents.Bytes != document_.Text()) {
        DaysSnapshot snapshot = SnapshotOf(std::move(contents), NoDays);
        if (snapshot.State == DaysSnapshot::Status::Unreadable) {
            BecomeUnreadable(std::move(snapshot.Problem));
            return {Outcome::Status::NotWritten, ProblemMessage()};
        }
        document_ = std::move(snapshot.Document);
    }
    DaysDocument::Parsed changed = document_.Changed(unwritten_, stampClock_());
    if (!changed.Document) {
        BecomeUnreadable(std::move(changed.Problem), changed.UnreadableDay);
        return {Outcome::Status::NotWritten, ProblemMessage()};
    }
    // What is written is read as every reader reads it, every mark of it: a mark elsewhere in the
    // file that cannot be read makes the file one not to write, and a changed mark must read back as
    // it was given.
    std::optional<TDateTime> day;
    if (std::string problem = changed.Document->ReadMarks(MarkableDays, &day); !problem.empty()) {
        if (day && unwritten_.contains(*day)) {
            unwritten_.erase(*day);
            return {Outcome::Status::Refused, "the mark would not read back: " + problem};
        }
        BecomeUnreadable(std::move(problem), day);
        return {Outcome::Status::NotWritten, ProblemMessage()};
    }
    for (auto change = unwritten_.begin(); change != unwritten_.end(); ++change) {
        const auto& [date, mark] = *change;
        if (mark && changed.Document->Marks().at(date) != *mark) {
            unwritten_.erase(change);
            return {Outcome::Status::Refused, "the mark would not read back as it was given"};
        }
    }
    std::string why;
    if (changed.Document->Text() != document_.Text() &&
        !ReplaceFileAtomically(file_, changed.Document->Text(), &why))
        return {Outcome::Status::NotWritten, "cannot write " + FileText() + ": " + why};
    document_ = std::move(*changed.Document);
    problem_.clear();
    unreadableDay_.reset();
    unwritten_.clear();
    RemoveStaleTemporaryFiles(file_);
    return {};
}

void DaysStore::BecomeUnreadable(std::string problem, std::optional<TDateTime> day) {
    problem_ = std::move(problem);
    unreadableDay_ = day;
    document_ = DaysDocument();
    Show();
}

void DaysStore::Show() {
    shown_.clear();
    // A reader that moves through the calendar has read many days, and shows a few of them.
    const DayMarks& read = document_.Marks();
    for (auto mark = read.lower_bound(range_.First); mark != read.end() && mark->first <= range_.Last; ++mark)
        shown_.emplace_hint(shown_.end(), mark->first, mark->second);
    ApplyChanges(shown_, unwritten_);
}
