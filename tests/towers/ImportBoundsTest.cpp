// A picked file that is no tower import file is refused at the first line
// that shows it, without being read whole: a huge file costs little memory.
#include "TowerFolder.h"
#include "tests/support/CaseName.h"

#include "towers/TowerFormat.h"
#include "towers/TowerImport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

using namespace tessarin;

namespace {

const std::string CRLF = "\r\n";
const std::string IH(kTowerImportHeader);
constexpr long long kGiB = 1024LL * 1024 * 1024;
// What reading any input may cost, at most. AddressSanitizer keeps freed
// memory resident in its quarantine (256 MiB unless told otherwise): under it
// the bound grows by that much, which still fails a file read whole.
#if defined(__SANITIZE_ADDRESS__)
constexpr long long kMostBytes = 100LL * 1000 * 1000 + 256LL * 1024 * 1024;
#else
constexpr long long kMostBytes = 100LL * 1000 * 1000;
#endif

// A value of /proc/self/status, in bytes.
long long StatusBytes(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + ":", 0) == 0) {
            std::istringstream fields(line.substr(key.size() + 1));
            long long kib = -1;
            fields >> kib;
            return kib * 1024;
        }
    }
    return -1;
}

// How far `call` raises the resident memory above what the process held
// before it: run in a child, whose peak is reset to its size at the start.
// Resident memory, not address space: the sanitizers reserve terabytes.
std::optional<long long> PeakGrowth(const std::function<void()>& call) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        const long long before = StatusBytes("VmRSS");
        std::ofstream("/proc/self/clear_refs") << "5"; // resets VmHWM to VmRSS
        call();
        const long long growth = before < 0 ? -1 : StatusBytes("VmHWM") - before;
        const bool sent = ::write(pipeFds[1], &growth, sizeof growth) == sizeof growth;
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipeFds[1]);
    long long growth = -1;
    const bool got = ::read(pipeFds[0], &growth, sizeof growth) == sizeof growth;
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || growth < 0)
        return std::nullopt;
    return growth;
}

// A file of `size` bytes that begins with `start` and holds zero bytes after
// it, without taking the disk: a hole.
void PutSparse(const std::string& path, const std::string& start, long long size) {
    WriteFile(path, start);
    ASSERT_EQ(::truncate(path.c_str(), size), 0);
}

struct HugeFile {
    const char* name;
    const char* fileName;
    std::string start;
    std::string reason;
};

class HugeImport : public TowerFolder, public ::testing::WithParamInterface<HugeFile> {};

TEST_P(HugeImport, IsRefusedWithoutBeingReadWhole) {
    const HugeFile& c = GetParam();
    const std::string data = Path("towers.dat");
    const std::string import = Path(c.fileName);
    PutText(data, TowerHeader("2024/01/02"));
    const std::string before = ReadFile(data);
    PutSparse(import, c.start, kGiB);

    ImportOutcome r;
    const auto growth = PeakGrowth([&] {
        r = ImportTowerData(import, data);
        // The child's verdict is checked again below in this process.
        if (r.status || r.reason != c.reason)
            ::_exit(2);
    });
    ASSERT_TRUE(growth) << "the import in the child failed otherwise, or the memory was not read";
    EXPECT_LT(*growth, kMostBytes);
    std::cout << "peak growth " << *growth << "\n";

    r = ImportTowerData(import, data);
    EXPECT_FALSE(r.status);
    EXPECT_EQ(r.reason, c.reason);
    EXPECT_EQ(r.failedFile, import);
    EXPECT_EQ(ReadFile(data), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HugeImport,
    ::testing::Values(
        // The header, then nothing but zero bytes: one line past 8 MiB.
        HugeFile{"HeaderThenZeroBytes", "huge.dat", IH + CRLF,
                 "2 行目で 8388608 ﾊﾞｲﾄを超えています。ﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄﾌｧｲﾙとしては大きすぎます。"},
        HugeFile{"HeaderAndRecordsThenZeroBytes", "huge.dat",
                 IH + CRLF + "0,,1:00:0000,2:00:0000,3,0,1,0,0,0,A,B,C" + CRLF + ";c" + CRLF,
                 "4 行目で 8388608 ﾊﾞｲﾄを超えています。ﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄﾌｧｲﾙとしては大きすぎます。"},
        HugeFile{"TwrXmlItself", "RJAA.twr.xml",
                 "<?xml version=\"1.0\"?>\n<PropertyList>\n  <tower>\n",
                 "twr.xml が 1048576 ﾊﾞｲﾄを超えています。"},
        HugeFile{"SomethingElse", "huge.bin", "PK\x03\x04",
                 "ﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄﾌｧｲﾙではありません (先頭行が「;-------- TowerDataFile Ver1.0 "
                 "for Tessarin --------」ではありません)。"}),
    testsupport::CaseName());

// The largest file taken still costs little: 8 MiB of lines, each a new
// position, read, merged and written. One byte more is refused at the line
// that holds it.
TEST_F(TowerFolder, ImportOfTheLargestFileTakenStaysSmall) {
    constexpr std::size_t kLargest = 8 * 1024 * 1024;
    const std::string data = Path("towers.dat");
    const std::string import = Path("big.dat");
    PutText(data, TowerHeader("2024/01/02"));
    std::string text = IH + CRLF;
    for (int i = 0; text.size() < kLargest - 40; ++i)
        text += ";x,y," + std::to_string(i) + ",z,w," + CRLF;
    // Spaces after the header fill it up to the byte.
    text.insert(IH.size(), std::string(kLargest - text.size(), ' '));
    ASSERT_EQ(text.size(), kLargest);
    WriteFile(import, text);
    ImportOutcome r;
    const auto growth = PeakGrowth([&] {
        r = ImportTowerData(import, data);
        if (!r.status)
            ::_exit(2);
    });
    ASSERT_TRUE(growth) << "the import in the child failed, or the memory was not read";
    EXPECT_LT(*growth, kMostBytes);
    std::cout << "peak growth " << *growth << "\n";

    const std::string line = std::to_string(std::count(text.begin(), text.end(), '\n') + 1);
    WriteFile(import, text + "x");
    EXPECT_EQ(ImportTowerData(import, data).reason,
              line +
                  " 行目で 8388608 ﾊﾞｲﾄを超えています。ﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄﾌｧｲﾙとしては大きすぎます。");
}

// A picked file meant as FlightGear's twr.xml that FlightGear would not read
// either: the import says why, not that it is no tower import file.
struct RefusedTwr {
    const char* name;
    const char* fileName;
    std::string text;
    std::string reason;
};

class RefusedTwrImport : public TowerFolder, public ::testing::WithParamInterface<RefusedTwr> {};

TEST_P(RefusedTwrImport, SaysWhy) {
    const std::string data = Path("towers.dat");
    const std::string picked = Path(GetParam().fileName);
    PutText(data, TowerHeader("2024/01/02"));
    const std::string before = ReadFile(data);
    WriteFile(picked, GetParam().text);
    const ImportOutcome r = ImportTowerData(picked, data);
    EXPECT_FALSE(r.status);
    EXPECT_EQ(r.reason, GetParam().reason);
    EXPECT_EQ(r.failedFile, picked);
    EXPECT_EQ(ReadFile(data), before);
}

const std::string kTwrStart = "<?xml version=\"1.0\"?>\n<PropertyList>\n <tower>\n  <twr>\n";
const std::string kTwrEnd = "  </twr>\n </tower>\n</PropertyList>\n";

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedTwrImport,
    ::testing::Values(RefusedTwr{"NotFinite", "RJAA.twr.xml",
                                 kTwrStart + "   <lat>35.76</lat>\n   <lon>nan</lon>\n" + kTwrEnd,
                                 "6 行目: lon の値「nan」が有限の数ではありません。"},
                      // Not so named, but XML all the same.
                      RefusedTwr{"XmlOfAnotherName", "picked.dat",
                                 "\xEF\xBB\xBF" + kTwrStart + "   <lat>95</lat>\n" + kTwrEnd,
                                 "5 行目: lat の値「95」が -90 から 90 の範囲の外です。"},
                      RefusedTwr{"TooLarge", "RJAA.twr.xml",
                                 kTwrStart + "<lat>1</lat><lon>2</lon>" + kTwrEnd +
                                     std::string(1024 * 1024, ' '),
                                 "twr.xml が 1048576 ﾊﾞｲﾄを超えています。"},
                      // A file so named that is not XML at all.
                      RefusedTwr{"NamedSoButText", "RJAA.twr.xml", "35.76,140.38\n",
                                 "1 行目: XML として読めません (Start tag expected.)。"}),
    testsupport::CaseName());

} // namespace
