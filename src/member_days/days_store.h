#pragma once
// The member's own days: the days file "vnTolmere-days.ics" beside the settings file, one iCalendar
// event per marked day (see mark_event.h). It is the member's data, not a preference: every change is
// written at once, through the atomic writer, and never waits for a Save.
//
// Several processes may change the file (the window and varnok-duty mark). A writer takes the lock
// file ".vnTolmere-days.ics.lock" beside it, reads the file anew, changes only the events of the days
// it changes and replaces the file, all under the lock; so two writers marking different days lose
// neither. Readers need no lock.
//
// One definition of a readable file serves every reader and the writer: a regular file of at most
// 64 MB (or none at all), the structure of a days file, and marks that read. A reader reads the marks
// of the days it shows; the writer reads every mark of the text it is about to write, so it never
// writes a file that a reader of other days refuses, and every changed mark reads back as it was
// given. A file that cannot be read (a FIFO, a device or a folder in its place, too large, not an
// iCalendar file, broken structure, a mark that cannot be read) is never written: the store reports
// which file and why, and refuses changes until a later Load finds it fixed or removed; only the mark
// that cannot be read, when that is the problem, can still be cleared.
//
// A change that cannot be written (a full disk, a read-only folder, the lock held too long) is kept as
// an unwritten change and shown in Marks(); the next change, or WriteUnwritten, writes it with the
// next change on top of a fresh read of the file.
//
// Reading a mark through libical costs about 15 µs; Load and ReadDaysFile take a range so that a
// reader that needs a few days reads only their marks (the structure of the whole file is still
// checked, and a change never needs the other marks: their events are kept as they are).

#include "day_mark.h"
#include "days_document.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view DaysFileName = "vnTolmere-days.ics";

// The largest days file read: about 250,000 marks with short notes. A larger one is refused unread.
inline constexpr std::uintmax_t MaxDaysFileBytes = 64 * 1024 * 1024;

// The days file in the folder of the settings file.
std::filesystem::path DaysFileBeside(const std::filesystem::path& settingsFile);

// The lock file writers of `daysFile` take: ".vnTolmere-days.ics.lock" beside it.
std::filesystem::path DaysLockFileOf(const std::filesystem::path& daysFile);

// What one read of the days file found.
struct DaysSnapshot {
    enum class Status {
        Read,       // Document holds the file, with the marks of Range read
        Missing,    // no file (or an empty one): no marks
        Unreadable, // Problem says why; Document is empty
    };
    Status State = Status::Missing;
    DaysDocument Document;
    DayRange Range = MarkableDays;
    std::string Problem;
    std::optional<TDateTime> UnreadableDay; // the day of the mark that cannot be read, when that is it
};

// Reads the days file and the marks of the days in `range`. Touches nothing shared, so it may run on
// another thread (libical keeps its scratch memory per thread).
DaysSnapshot ReadDaysFile(const std::filesystem::path& file, const DayRange& range = MarkableDays);

// Seconds since 1970 (UTC) now: the stamp of a changed mark's event.
std::int64_t SystemStampTime();

class DaysStore {
public:
    using StampClock = std::function<std::int64_t()>;

    // A store of `file`, with no marks until Load. `stampClock` stamps the changed events.
    explicit DaysStore(std::filesystem::path file, StampClock stampClock = SystemStampTime);

    const std::filesystem::path& File() const { return file_; }
    // The file's path as UTF-8 text, for messages.
    std::string FileText() const;

    enum class LoadStatus {
        Read,       // the file was read (for the first time, or changed by another program)
        Unchanged,  // the file holds what this store read or wrote last; newly asked-for marks are read
        Missing,    // there is no file (or an empty one): no marks
        Unreadable, // the file cannot be read: no marks from it, and changes are refused
    };
    // Reads the file when its contents differ from what this store read or wrote last, and the marks
    // of the days in `range` (kept for the next reads and writes). Unwritten changes stay on top.
    LoadStatus Load(const DayRange& range = MarkableDays);
    // Takes a snapshot of this file read elsewhere (see ReadDaysFile) as if Load had read it.
    LoadStatus Adopt(DaysSnapshot snapshot);
    // Shows the marks of the days in `range` in place of those shown so far, reading the ones not read
    // yet from the file's text as last read or written, without touching the file: for a reader that
    // moves through the calendar, whose file is read once and whose marks are read as their days are
    // first shown. Unchanged, Missing, or Unreadable when such a mark cannot be read (or the file could
    // not be read before).
    LoadStatus ShowDays(const DayRange& range);

    // False while the file cannot be read: marking is off.
    bool IsReadable() const { return problem_.empty(); }
    // Why the file cannot be read, such as "line 12: END:VTODO does not close BEGIN:VEVENT of line 9";
    // empty while it can.
    const std::string& Problem() const { return problem_; }
    // "the days file <path> cannot be read: <Problem>".
    std::string ProblemMessage() const;
    // The day whose mark cannot be read, when that makes the file unreadable: ClearMark still takes
    // that day off, so that a mark this program cannot read never locks the member out.
    std::optional<TDateTime> UnreadableDay() const { return unreadableDay_; }

    // The marks of the days read so far, unwritten changes on top.
    const DayMarks& Marks() const { return shown_; }
    // Every mark of the file as last read or written, unwritten changes on top, reading those not read
    // yet (they stay read): for what needs them all, such as the colleagues named before. Nothing
    // while the file cannot be read, or when such a mark cannot be read (the store then turns
    // unreadable, as ShowDays does).
    std::optional<DayMarks> EveryMark();
    // The mark of a day, or nullptr.
    const DayMark* MarkOn(TDateTime date) const;
    bool HasUnwrittenChanges() const { return !unwritten_.empty(); }

    struct Outcome {
        enum class Status {
            Written,    // the file holds the change, and every unwritten one before it
            Refused,    // the change is invalid: a day outside MarkableDays, a bad note or hours, a
                        // kind that does not fit the day, a mark that would not read back as it
                        // was given; Message says why; nothing changed
            Blocked,    // the file cannot be read (ProblemMessage): nothing changed, nothing kept
            NotWritten, // the change is kept as unwritten and shown; the file is as it was
        };
        Status State = Status::Written;
        // "cannot write <path>: <why>" (the lock held by another program, permission denied, no
        // space left on the disk...), the reason of a refusal, ProblemMessage()
        std::string Message;
    };

    // Puts `mark` on a whole `date` whose duty code under the current assignment is `code`, in place of
    // the day's mark; a mark that does not fit the code is refused (MisfitReason). The note is
    // normalized (NormalizedNote).
    Outcome SetMark(TDateTime date, const DayMark& mark, char code);
    // Takes the mark off a day; a day without a mark is left as it is. Also the day of UnreadableDay.
    Outcome ClearMark(TDateTime date);
    // Writes the unwritten changes; Written when there are none.
    Outcome WriteUnwritten();

private:
    Outcome Change(TDateTime date, std::optional<DayMark> mark);
    Outcome WriteChanges();
    void BecomeUnreadable(std::string problem, std::optional<TDateTime> day = std::nullopt);
    void Show();

    std::filesystem::path file_;
    StampClock stampClock_;
    DaysDocument document_; // the file as last read or written
    DayRange range_ = MarkableDays;
    std::string problem_;
    std::optional<TDateTime> unreadableDay_;
    DayChanges unwritten_;
    DayMarks shown_;
};
