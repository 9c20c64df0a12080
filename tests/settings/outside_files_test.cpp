// Settings files that the program did not write: from Windows (CRLF, code page 1252, byte order
// marks, UTF-16), hand-edited ones with repeated keys, cut-off, large, binary and empty files, and two
// instances saving to one file. Each must load without harm, give what it can read, and keep every
// line the program does not own through a Save.

#include "file_helpers.h"
#include "settings/alpha_color.h"
#include "settings/ini_store.h"
#include "settings/settings_file.h"
#include "settings/text_encoding.h"
#include "temp_folder.h"

#include <atomic>
#include <gtest/gtest.h>
#include <random>
#include <thread>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string Utf16(std::string_view utf8, TextEncoding encoding) {
    return EncodeText(utf8, encoding).value();
}

// The lines of a file as text, whatever its encoding, without their line ends.
std::vector<std::string> TextLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string text = DecodeText(bytes).Text;
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

// A settings file from a Windows machine: CRLF, a note the program does not know, an accented agency.
constexpr std::string_view WindowsText = "[Config]\r\n"
                                         "Agency=Feuerwehr Z\xC3\xBCrich\r\n"
                                         "WorkAssign=Group 2\r\n"
                                         "ShowPaydays=1\r\n"
                                         "Width=400\r\n"
                                         "Height=600\r\n"
                                         "Note=Wache S\xC3\xBC"
                                         "d \xE2\x80\x93 Geb\xC3\xA4ude 3\r\n"
                                         "[Colors]\r\n"
                                         "On-Duty=Red\r\n"
                                         "Off-Duty=Darkgray\r\n"
                                         "RDO=Goldenrod\r\n"
                                         "LdTr=Silver\r\n"
                                         "BkGr=White\r\n";

std::string WindowsFile(TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8)
        return "\xEF\xBB\xBF" + std::string(WindowsText);
    return EncodeText(WindowsText, encoding).value();
}

struct OutsideFile {
    const char* Name;
    std::string Bytes;
    TextEncoding Encoding;         // the file's encoding, kept through a Save
    const char* Agency;            // as loaded
    const char* WorkAssign;        // as loaded
    int Width;                     // as loaded
    TAlphaColor OnDuty;            // as loaded
    std::vector<std::string> Kept; // lines the program does not own, which a Save must keep

    friend void PrintTo(const OutsideFile& file, std::ostream* out) { *out << file.Name; }
};

std::string Repeated(std::string_view line, std::size_t bytes) {
    std::string text;
    text.reserve(bytes + line.size());
    while (text.size() < bytes)
        text += line;
    return text;
}

std::string BinaryBytes() {
    std::mt19937 random(7);
    std::string bytes(64 * 1024, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

std::vector<OutsideFile> OutsideFiles() {
    const std::string note = "Note=Wache S\xC3\xBC"
                             "d \xE2\x80\x93 Geb\xC3\xA4ude 3";
    const std::string bigNote = "Blob=" + std::string(400 * 1024, 'x');
    const std::string remark = "Remark=" + std::string(1000, 'r');
    return {
        {"Windows1252Crlf",
         // "ü", "–" and "ä" as code page 1252 writes them.
         "[Config]\r\nAgency=Feuerwehr Z\xFCrich\r\nWorkAssign=Group 2\r\nShowPaydays=1\r\nWidth=400\r\n"
         "Height=600\r\nNote=Wache S\xFC"
         "d \x96 Geb\xE4ude 3\r\n[Colors]\r\nOn-Duty=Red\r\n",
         TextEncoding::Windows1252,
         "Feuerwehr Z\xC3\xBCrich",
         "Group 2",
         400,
         0xFFFF0000,
         {note}},
        {"Utf8ByteOrderMark",
         WindowsFile(TextEncoding::Utf8),
         TextEncoding::Utf8,
         "Feuerwehr Z\xC3\xBCrich",
         "Group 2",
         400,
         0xFFFF0000,
         {note}},
        {"Utf16LittleEndian",
         WindowsFile(TextEncoding::Utf16LittleEndian),
         TextEncoding::Utf16LittleEndian,
         "Feuerwehr Z\xC3\xBCrich",
         "Group 2",
         400,
         0xFFFF0000,
         {note}},
        {"Utf16BigEndian",
         WindowsFile(TextEncoding::Utf16BigEndian),
         TextEncoding::Utf16BigEndian,
         "Feuerwehr Z\xC3\xBCrich",
         "Group 2",
         400,
         0xFFFF0000,
         {note}},
        {"EveryKeyTwice",
         "[Config]\nAgency=First\nAgency=Second\nWorkAssign=Group 5\nWorkAssign=Group 6\nShowPaydays=1\n"
         "ShowPaydays=0\nWidth=410\nWidth=420\nHeight=610\nHeight=620\n[Colors]\nOn-Duty=Lime\nOn-Duty=Navy\n"
         "[config]\nAgency=Third\n",
         TextEncoding::Utf8,
         "First",
         "Group 5",
         410,
         0xFF00FF00,
         {"Agency=Second", "WorkAssign=Group 6", "ShowPaydays=0", "Width=420", "Height=620", "On-Duty=Navy",
          "[config]", "Agency=Third"}},
        {"CutInAValue",
         "[Config]\nAgency=Tolmere\nNote=kept\nWorkAssign=Gro",
         TextEncoding::Utf8,
         "Tolmere",
         "Gro",
         360,
         claBlue,
         {"Note=kept"}},
        {"CutInACharacter",
         "[Config]\nNote=kept\nAgency=Z\xC3\xBCrich Z\xC3",
         TextEncoding::Utf8,
         "Z\xC3\xBCrich Z\xC3",
         "TFD",
         360,
         claBlue,
         {"Note=kept"}},
        // Just under the 1 MB the store reads, also after the Save.
        {"NearTheSizeLimit",
         "[Config]\nAgency=" + std::string(500 * 1024, 'A') + "\n[Notes]\n" + bigNote + "\n",
         TextEncoding::Utf8,
         nullptr,
         "TFD",
         360,
         claBlue,
         {"[Notes]", bigNote}},
        {"ManyForeignLines",
         "[Config]\nWidth=390\n" + Repeated(remark + "\n", 1000 * 1024),
         TextEncoding::Utf8,
         "Tolmere Fire Department",
         "TFD",
         390,
         claBlue,
         {remark}},
        {"Binary",
         BinaryBytes(),
         TextEncoding::Windows1252,
         "Tolmere Fire Department",
         "TFD",
         360,
         claBlue,
         {}},
        {"Empty", "", TextEncoding::Utf8, "Tolmere Fire Department", "TFD", 360, claBlue, {}},
    };
}

class OutsideFileTest : public testing::TestWithParam<OutsideFile> {
protected:
    void SetUp() override {
        state_.IniFileName = Utf8Text(folder_.Path() / "vnTolmere.ini");
        WriteBytes(File(), GetParam().Bytes);
    }
    fs::path File() const { return Utf8Path(state_.IniFileName); }

    TempFolder folder_;
    SettingsState state_;
};

TEST_P(OutsideFileTest, LoadsWhatItCanRead) {
    const OutsideFile& file = GetParam();
    const LoadedSettings loaded = LoadSettings(state_);
    if (file.Agency)
        EXPECT_EQ(state_.AgencyName, file.Agency);
    else
        EXPECT_EQ(state_.AgencyName, std::string(IniStore::MaxValueLength, 'A'));
    EXPECT_EQ(loaded.WorkAssign, file.WorkAssign);
    EXPECT_EQ(loaded.Width, file.Width);
    EXPECT_EQ(state_.OnDutyColor, file.OnDuty);
    EXPECT_EQ(ReadBytes(File()), file.Bytes) << "loading wrote to the file";
}

TEST_P(OutsideFileTest, SaveKeepsTheEncodingAndEveryForeignLine) {
    const OutsideFile& file = GetParam();
    static_cast<void>(LoadSettings(state_));
    const SettingsPageValues page{"Wache S\xC3\xBC"
                                  "d",
                                  "Group 4", true, 333, 555};
    SaveSettings(state_, page);

    const std::string saved = ReadBytes(File());
    EXPECT_EQ(DecodeText(saved).Encoding, file.Encoding);
    const std::vector<std::string> lines = TextLines(saved);
    for (const std::string& kept : file.Kept) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), kept), lines.end())
            << "lost the line " << kept.substr(0, 80);
    }
    // Whatever the file held before the first line the program added stays byte for byte.
    if (file.Encoding == TextEncoding::Windows1252 && file.Kept.empty()) {
        EXPECT_EQ(saved.substr(0, file.Bytes.size()), file.Bytes);
    }

    SettingsState reread;
    reread.IniFileName = state_.IniFileName;
    const LoadedSettings loaded = LoadSettings(reread);
    EXPECT_EQ(reread.AgencyName, "Wache S\xC3\xBC"
                                 "d");
    EXPECT_EQ(loaded.WorkAssign, "Group 4");
    EXPECT_TRUE(loaded.ShowPaydays);
    EXPECT_EQ(loaded.Width, 333);
    EXPECT_EQ(loaded.Height, 555);
    EXPECT_EQ(reread.OnDutyColor, state_.OnDutyColor);
    EXPECT_EQ(reread.BackgroundColor, state_.BackgroundColor);
}

INSTANTIATE_TEST_SUITE_P(Files, OutsideFileTest, testing::ValuesIn(OutsideFiles()),
                         [](const testing::TestParamInfo<OutsideFile>& info) {
                             return std::string(info.param.Name);
                         });

class OutsideEncodingTest : public testing::Test {
protected:
    fs::path File() const { return folder_.Path() / "vnTolmere.ini"; }
    TempFolder folder_;
};

// The 1252 file keeps its bytes: the accented agency written back in 1252, the note untouched.
TEST_F(OutsideEncodingTest, Windows1252FileStaysInItsCodePage) {
    WriteBytes(File(), "[Config]\r\nAgency=Old\r\nNote=Geb\xE4ude \x80 5\r\n");
    IniStore store(File());
    store.WriteString("Config", "Agency", "Feuerwehr Z\xC3\xBCrich");
    EXPECT_EQ(ReadBytes(File()), "[Config]\r\nAgency=Feuerwehr Z\xFCrich\r\nNote=Geb\xE4ude \x80 5\r\n");
    EXPECT_EQ(store.ReadString("Config", "Note", ""), "Geb\xC3\xA4ude \xE2\x82\xAC 5");
}

// A value the code page cannot hold turns the file into UTF-8; every character of it survives.
TEST_F(OutsideEncodingTest, Windows1252FileBecomesUtf8ForACharacterItLacks) {
    WriteBytes(File(), "[Config]\r\nAgency=Old\r\nNote=Geb\xE4ude \x80 5\r\n");
    IniStore(File()).WriteString("Config", "Agency",
                                 "Stra\xC5\xBC Po\xC5\xBC"
                                 "arna \xC5\x81\xC3\xB3"
                                 "d\xC5\xBA");
    EXPECT_EQ(ReadBytes(File()), "[Config]\r\nAgency=Stra\xC5\xBC Po\xC5\xBC"
                                 "arna \xC5\x81\xC3\xB3"
                                 "d\xC5\xBA\r\n"
                                 "Note=Geb\xC3\xA4ude \xE2\x82\xAC 5\r\n");
}

// A 1252 file whose only non-UTF-8 bytes are in the rewritten line would, written in 1252, read back
// as UTF-8 with other characters ("\xC3\xA9" is "\xC3\x83\xC2\xA9" in 1252, an e with an accent in
// UTF-8); it is written as UTF-8 instead, so what was saved is what is read.
TEST_F(OutsideEncodingTest, Windows1252FileThatWouldReadAsUtf8IsWrittenAsUtf8) {
    WriteBytes(File(), "[Config]\r\nAgency=Caf\xE9\r\n");
    IniStore store(File());
    const std::string agency = "\xC3\x83\xC2\xA9";
    store.WriteString("Config", "Agency", agency);
    EXPECT_EQ(store.ReadString("Config", "Agency", ""), agency);
    EXPECT_EQ(ReadBytes(File()), "[Config]\r\nAgency=" + agency + "\r\n");
}

// A UTF-8 file cut in its last character reads as UTF-8; a key added after that line must not turn
// the file into one that reads as Windows-1252: the broken character becomes U+FFFD.
TEST_F(OutsideEncodingTest, CutUtf8FileStaysUtf8WhenALineFollowsTheCut) {
    WriteBytes(File(), "[Config]\nAgency=Z\xC3\xBCrich\nNote=caf\xC3");
    IniStore store(File());
    store.WriteString("Config", "Width", "400");
    EXPECT_EQ(ReadBytes(File()), "[Config]\nAgency=Z\xC3\xBCrich\nNote=caf\xEF\xBF\xBD\nWidth=400\n");
    EXPECT_EQ(store.ReadString("Config", "Agency", ""), "Z\xC3\xBCrich");
}

// Writing the value a UTF-16 file already holds leaves it as it is, so the round trip is exact.
TEST_F(OutsideEncodingTest, Utf16FileRoundTripsByteForByte) {
    for (const TextEncoding encoding : {TextEncoding::Utf16LittleEndian, TextEncoding::Utf16BigEndian}) {
        const std::string bytes =
            Utf16("[Config]\r\nAgency=\xF0\x9F\x9A\x92 Z\xC3\xBCrich\r\nX=\xE2\x80\x93\r\n", encoding);
        WriteBytes(File(), bytes);
        IniStore store(File());
        EXPECT_EQ(store.ReadString("Config", "Agency", ""), "\xF0\x9F\x9A\x92 Z\xC3\xBCrich");
        store.WriteString("Config", "Agency", "\xF0\x9F\x9A\x92 Z\xC3\xBCrich");
        EXPECT_EQ(ReadBytes(File()), bytes);
        store.WriteInteger("Config", "Width", 400);
        EXPECT_EQ(
            ReadBytes(File()),
            Utf16("[Config]\r\nAgency=\xF0\x9F\x9A\x92 Z\xC3\xBCrich\r\nX=\xE2\x80\x93\r\nWidth=400\r\n",
                  encoding));
    }
}

// A UTF-16 file that would not come back unchanged (an unpaired surrogate, an odd byte count) is read
// as far as it goes and never written.
TEST_F(OutsideEncodingTest, MalformedUtf16IsReadButNeverWritten) {
    const std::string good = Utf16("[Config]\r\nWidth=410\r\nNote=", TextEncoding::Utf16LittleEndian);
    const std::string malformed[] = {good + std::string("\x00\xD8", 2) +
                                         Utf16("x\r\n", TextEncoding::Utf16LittleEndian).substr(2),
                                     good + "x"};
    for (const std::string& bytes : malformed) {
        WriteBytes(File(), bytes);
        IniStore store(File());
        EXPECT_EQ(store.ReadInteger("Config", "Width", 360), 410);
        EXPECT_THROW(store.WriteInteger("Config", "Width", 500), SettingsWriteError);
        EXPECT_EQ(ReadBytes(File()), bytes);
    }
}

// A file as the Windows program writes it: CRLF, code page 1252, no byte order mark, the keys in the
// order of its first Save. Saving the values it loads gives back every byte; a changed value changes
// its own line only, still in the code page.
TEST_F(OutsideEncodingTest, WindowsProgramsFileSavesBackByteForByte) {
    const std::string windowsFile =
        "[Config]\r\nAgency=Feuerwehr Z\xFCrich \x96 Wache 3\r\nWorkAssign=Group 2\r\n"
        "ShowPaydays=1\r\nWidth=400\r\nHeight=600\r\n[Colors]\r\nOff-Duty=Darkgray\r\n"
        "On-Duty=Red\r\nRDO=Goldenrod\r\nLdTr=Silver\r\nBkGr=White\r\n";
    WriteBytes(File(), windowsFile);
    SettingsState state;
    state.IniFileName = Utf8Text(File());
    const LoadedSettings loaded = LoadSettings(state);
    const std::string agency = "Feuerwehr Z\xC3\xBCrich \xE2\x80\x93 Wache 3";
    EXPECT_EQ(state.AgencyName, agency);
    EXPECT_EQ(state.OnDutyColor, 0xFFFF0000u);

    SaveSettings(state, {agency, loaded.WorkAssign, loaded.ShowPaydays, loaded.Width, loaded.Height});
    EXPECT_EQ(ReadBytes(File()), windowsFile);

    SaveSettings(state, {"Feuerwehr Z\xC3\xBCrich \xE2\x80\x93 Wache 4", loaded.WorkAssign,
                         loaded.ShowPaydays, loaded.Width, loaded.Height});
    std::string changed = windowsFile;
    changed.replace(changed.find("Wache 3"), 7, "Wache 4");
    EXPECT_EQ(ReadBytes(File()), changed);
}

// Whatever the bytes, a file that reads as writable encodes back to exactly those bytes, so a write
// that changes nothing leaves any file as it was.
TEST(TextEncodingTest, EveryWritableFileEncodesBackUnchanged) {
    std::mt19937 random(11);
    const std::string prefixes[] = {"", "\xFF\xFE", "\xFE\xFF", "\xEF\xBB\xBF"};
    int writable = 0;
    for (int i = 0; i < 4000; ++i) {
        std::string bytes = prefixes[i % 4];
        const int length = static_cast<int>(random() % 64);
        for (int k = 0; k < length; ++k) {
            // Mostly text, with every byte value possible.
            const auto roll = random() % 4;
            bytes += static_cast<char>(roll == 0 ? random() & 0xFF : "[]=ab\r\n\xC3\xA9"[random() % 10]);
        }
        const DecodedText decoded = DecodeText(bytes);
        EXPECT_TRUE(IsValidUtf8(decoded.Text, decoded.Encoding == TextEncoding::Utf8) ||
                    decoded.Text.rfind("\xEF\xBB\xBF", 0) == 0);
        if (!decoded.Writable)
            continue;
        ++writable;
        EXPECT_EQ(EncodeText(decoded.Text, decoded.Encoding), bytes) << "input " << i;
    }
    EXPECT_GT(writable, 2000);
}

// Two instances on one file: each Save writes all of its own values, so the last Save wins for every
// key it writes, and keys it leaves alone (an empty agency edit) keep the other's value.
TEST_F(OutsideEncodingTest, TwoInstancesSavingInTurnLastSaveWinsPerKey) {
    SettingsState first, second;
    first.IniFileName = second.IniFileName = Utf8Text(File());
    static_cast<void>(LoadSettings(first));
    static_cast<void>(LoadSettings(second));
    second.OnDutyColor = 0xFFFF0000;

    SaveSettings(first, {"Station One", "Group 1", true, 361, 561});
    SaveSettings(second, {"", "Group 2", false, 362, 562});
    SettingsState reread;
    reread.IniFileName = Utf8Text(File());
    LoadedSettings loaded = LoadSettings(reread);
    EXPECT_EQ(reread.AgencyName, "Station One");
    EXPECT_EQ(loaded.WorkAssign, "Group 2");
    EXPECT_FALSE(loaded.ShowPaydays);
    EXPECT_EQ(loaded.Width, 362);
    EXPECT_EQ(reread.OnDutyColor, 0xFFFF0000);

    ResetWindowSize(first);
    SaveSettings(first, {"Station One", "Group 3", true, 363, 563});
    loaded = LoadSettings(reread);
    EXPECT_EQ(loaded.WorkAssign, "Group 3");
    EXPECT_EQ(loaded.Height, 563);
    EXPECT_EQ(reread.OnDutyColor, claBlue);
}

// Two instances saving at the same moment, here two threads: on Windows one may find the file held
// open by the other's replace for a moment. Every Save still succeeds, a reader never finds a torn
// file, and no temporary file is left behind.
TEST_F(OutsideEncodingTest, TwoThreadsSavingTogetherAllSucceedAndNeverTearTheFile) {
    constexpr int Saves = 25;
    const std::string path = Utf8Text(File());
    std::atomic<int> failures{0};
    const auto saveLoop = [&](const SettingsPageValues& page) {
        SettingsState state;
        state.IniFileName = path;
        for (int i = 0; i < Saves; ++i) {
            try {
                SaveSettings(state, page);
            } catch (const SettingsWriteError&) {
                ++failures;
            }
        }
    };
    std::thread first(saveLoop, SettingsPageValues{"First", "Group 1", false, 370, 530});
    std::thread second(saveLoop, SettingsPageValues{"Second", "Group 7", true, 470, 630});
#ifdef _WIN32
    // Wine's ReplaceFileW leaves a moment with no file at the path (seen as a file that lost the
    // other thread's keys, about one run in fifteen), so only a native run checks what readers find.
    const bool replaceIsAtomic = !RunsUnderWine();
#else
    const bool replaceIsAtomic = true;
#endif
    for (int i = 0; i < Saves; ++i) {
        SettingsState state;
        state.IniFileName = path;
        const LoadedSettings loaded = LoadSettings(state);
        if (!replaceIsAtomic)
            continue;
        EXPECT_TRUE(state.AgencyName == "First" || state.AgencyName == "Second" ||
                    (state.AgencyName == "Tolmere Fire Department" && loaded.Width == 360))
            << state.AgencyName;
        EXPECT_TRUE(loaded.Width == 370 || loaded.Width == 470 || loaded.Width == 360) << loaded.Width;
    }
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_.Path()))
        EXPECT_EQ(Utf8Text(entry.path().filename()).find(".vnTolmere.ini.tmp-"), std::string::npos);
}

#ifndef _WIN32
// Two processes saving over and over at the same time: the file is replaced whole each time, so a
// reader always finds every key with one of the two instances' values, never a torn file. Needs fork.
TEST_F(OutsideEncodingTest, TwoProcessesSavingTogetherNeverTearTheFile) {
    constexpr int Saves = 60;
    const std::string path = Utf8Text(File());
    const auto saveLoop = [&](const SettingsPageValues& page) {
        SettingsState state;
        state.IniFileName = path;
        static_cast<void>(LoadSettings(state));
        for (int i = 0; i < Saves; ++i)
            SaveSettings(state, page);
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            saveLoop({"Child", "Group 7", true, 470, 630});
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    saveLoop({"Parent", "Group 1", false, 370, 530});
    for (int i = 0; i < Saves; ++i) {
        SettingsState state;
        state.IniFileName = path;
        const LoadedSettings loaded = LoadSettings(state);
        EXPECT_TRUE(state.AgencyName == "Parent" || state.AgencyName == "Child") << state.AgencyName;
        EXPECT_TRUE(loaded.WorkAssign == "Group 1" || loaded.WorkAssign == "Group 7") << loaded.WorkAssign;
        EXPECT_TRUE(loaded.Width == 370 || loaded.Width == 470) << loaded.Width;
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // Once the other has stopped, the last Save holds all of its values, each key once.
    saveLoop({"Parent", "Group 1", false, 370, 530});
    SettingsState state;
    state.IniFileName = path;
    const LoadedSettings loaded = LoadSettings(state);
    EXPECT_EQ(state.AgencyName, "Parent");
    EXPECT_EQ(loaded.WorkAssign, "Group 1");
    EXPECT_EQ(loaded.Height, 530);
    const std::vector<std::string> lines = TextLines(ReadBytes(File()));
    EXPECT_EQ(lines.size(), 12u);
    for (const char* key : {"Agency=", "WorkAssign=", "ShowPaydays=", "Width=", "Height=", "Off-Duty=",
                            "On-Duty=", "RDO=", "LdTr=", "BkGr="}) {
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [key](const std::string& line) { return line.rfind(key, 0) == 0; }),
                  1)
            << key;
    }
}
#endif

} // namespace
