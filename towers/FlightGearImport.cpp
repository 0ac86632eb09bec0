#include "towers/FlightGearImport.h"

#include "i18n/UiText.h"
#include "textfile/Cp932.h"
#include "textfile/TextFile.h"
#include "towers/FlightGearSpots.h"
#include "towers/TowerDataFile.h"
#include "towers/TowerFile.h"
#include "towers/TowerFormat.h"
#include "towers/TowerImport.h"
#include "towers/TowerRecord.h"

#include <algorithm>
#include <set>

namespace tessarin {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kAptChunk = 1024 * 1024; // unpacked bytes per step
constexpr int kWalkEntriesPerStep = 2000;
constexpr std::size_t kTwrFilesPerStep = 64;

int CountLines(std::string_view lines) {
    int n = 0;
    for (std::size_t at = lines.find(kCrLf); at != std::string_view::npos;
         at = lines.find(kCrLf, at + 2))
        ++n;
    return n;
}

// True when `file` lies at I/C/A/ICAO.twr.xml below `root`, where FlightGear
// looks for it.
bool InSceneryLayout(const fs::path& root, const fs::path& file, const std::string& icao) {
    if (icao.size() < 3)
        return false;
    const fs::path expected = root / std::string(1, icao[0]) / std::string(1, icao[1]) /
                              std::string(1, icao[2]) / (icao + ".twr.xml");
    return file == expected;
}

} // namespace

FlightGearImport::FlightGearImport(FlightGearFileKind kind, std::string source,
                                   std::string dataPath, FlightGearPlaces places)
    : kind_(kind), source_(std::move(source)), dataPath_(std::move(dataPath)),
      places_(std::move(places)) {}

FlightGearImport::~FlightGearImport() = default;

void FlightGearImport::Fail(const std::string& file, const std::string& reason) {
    outcome_.status = Status::Fail(file + ": " + reason);
    outcome_.failedFile = file;
    outcome_.reason = reason;
    phase_ = Phase::Done;
}

void FlightGearImport::FailReading(const std::string& file, const std::string& message) {
    const std::string named = file + ": ";
    Fail(file, message.rfind(named, 0) == 0 ? message.substr(named.size()) : message);
}

const ImportOutcome& FlightGearImport::RunToEnd() {
    while (Step()) {
    }
    return outcome_;
}

bool FlightGearImport::Step() {
    switch (phase_) {
    case Phase::Start:
        StartWalk();
        break;
    case Phase::Walk:
        WalkSome();
        break;
    case Phase::Apt:
        ReadAptSome();
        break;
    case Phase::Twr:
        ReadTwrSome();
        break;
    case Phase::Write:
        Write();
        break;
    case Phase::Done:
        break;
    }
    return phase_ != Phase::Done;
}

void FlightGearImport::StartWalk() {
    if (kind_ == FlightGearFileKind::AptDat) {
        aptPath_ = source_;
        for (const std::string& folder : places_.sceneryFolders)
            walkRoots_.push_back(fs::path(folder) / "Airports");
    } else if (kind_ == FlightGearFileKind::TwrXml) {
        walkRoots_.push_back(TwrImportFolder(source_));
        for (const std::string& apt : places_.aptDatFiles) {
            std::error_code ec;
            if (fs::is_regular_file(apt, ec)) {
                aptPath_ = apt;
                break;
            }
        }
    } else {
        Fail(source_, Tr("tessarin::FlightGearImport", "FlightGear の空港ﾃﾞｰﾀではありません。"));
        return;
    }
    if (!aptPath_.empty()) {
        reader_ = std::make_unique<InflatingReader>();
        Status opened = reader_->Open(aptPath_);
        if (!opened) {
            if (kind_ == FlightGearFileKind::AptDat) {
                FailReading(aptPath_, opened.message);
                return;
            }
            // Names and elevations are a help for twr.xml files, not a need.
            reader_.reset();
            aptPath_.clear();
        }
    }
    phase_ = Phase::Walk;
}

void FlightGearImport::WalkSome() {
    const bool scenery = kind_ == FlightGearFileKind::AptDat;
    for (int n = 0; n < kWalkEntriesPerStep; ++n) {
        if (!walk_) {
            if (walkIndex_ == walkRoots_.size()) {
                if (!scenery && twrFiles_.size() > static_cast<std::size_t>(kTowerSlots)) {
                    FailOverSpots();
                    return;
                }
                if (aptPath_.empty())
                    QueueTwrFiles();
                else
                    phase_ = Phase::Apt;
                return;
            }
            std::error_code ec;
            const fs::path& root = walkRoots_[walkIndex_];
            walk_.emplace(root, fs::directory_options::skip_permission_denied, ec);
            if (ec) {
                walk_.reset(); // a folder that is not there holds nothing
                ++walkIndex_;
            }
            continue;
        }
        if (*walk_ == fs::recursive_directory_iterator()) {
            walk_.reset();
            ++walkIndex_;
            continue;
        }
        const fs::directory_entry& entry = **walk_;
        std::error_code ec;
        if (entry.is_regular_file(ec)) {
            const std::string icao = TwrFileIcao(entry.path().filename().string());
            if (!icao.empty() &&
                (!scenery || InSceneryLayout(walkRoots_[walkIndex_], entry.path(), icao)))
                twrFiles_.emplace(icao, entry.path().string());
        }
        walk_->increment(ec);
        if (ec) {
            walk_.reset();
            ++walkIndex_;
        }
    }
}

void FlightGearImport::ReadAptSome() {
    chunk_.clear();
    Status read = reader_->ReadSome(chunk_, kAptChunk);
    if (!read) {
        FailReading(aptPath_, read.message);
        return;
    }
    parser_.Feed(chunk_);
    if (reader_->AtEnd())
        parser_.Finish();
    if (parser_.LineTooLong()) {
        Fail(aptPath_, Fill(Tr("tessarin::FlightGearImport", "1行が %1 ﾊﾞｲﾄを超えています。"),
                            {std::to_string(kMaxAptLineBytes)}));
        return;
    }
    if (parser_.HeaderOk() && !KeepSpotAirports())
        return;
    if (!parser_.HeaderOk()) {
        if (kind_ == FlightGearFileKind::AptDat) {
            Fail(aptPath_, Tr("tessarin::FlightGearImport",
                              "apt.dat の始まりの行 (I または A と版番号) がありません。"));
            return;
        }
        parser_ = AptDatParser(); // the twr.xml files go without names
    } else if (!reader_->AtEnd()) {
        return;
    }
    QueueTwrFiles();
}

bool FlightGearImport::KeepSpotAirports() {
    std::vector<AptAirport>& airports = parser_.Airports();
    if (airports.size() <= judged_)
        return true;
    const bool scenery = kind_ == FlightGearFileKind::AptDat;
    // The last airport may still get viewpoints from the next piece.
    AptAirport last = std::move(airports.back());
    airports.pop_back();
    auto spots = [&](AptAirport& a) -> std::size_t {
        const bool twr = twrFiles_.count(a.icao) > 0;
        if (!scenery) {
            // A twr.xml takes the airport's name, elevation and first viewpoint.
            if (a.viewpoints.size() > 1)
                a.viewpoints.resize(1);
            return twr ? 1 : 0;
        }
        return twr ? std::max<std::size_t>(1, a.viewpoints.size()) : a.viewpoints.size();
    };
    std::size_t kept = judged_;
    for (std::size_t i = judged_; i < airports.size(); ++i) {
        const std::size_t n = spots(airports[i]);
        if (n == 0)
            continue;
        spotsKept_ += n;
        if (kept != i)
            airports[kept] = std::move(airports[i]);
        ++kept;
    }
    airports.resize(kept);
    judged_ = kept;
    const std::size_t lastSpots = spots(last);
    airports.push_back(std::move(last));
    if (scenery && spotsKept_ + lastSpots > static_cast<std::size_t>(kTowerSlots)) {
        FailOverSpots();
        return false;
    }
    return true;
}

void FlightGearImport::FailOverSpots() {
    Fail(source_, Fill(Tr("tessarin::FlightGearImport",
                          "ﾀﾜｰ位置が %1 件を超えるため、読み込みをやめました。"),
                       {std::to_string(kTowerSlots)}));
}

void FlightGearImport::QueueTwrFiles() {
    phase_ = Phase::Twr;
    if (kind_ == FlightGearFileKind::AptDat) {
        // Only airports FlightGear knows from apt.dat have a tower there.
        std::set<std::string> queued;
        for (const AptAirport& a : parser_.Airports()) {
            auto file = twrFiles_.find(a.icao);
            if (file != twrFiles_.end() && queued.insert(a.icao).second)
                twrToRead_.emplace_back(a.icao, file->second);
        }
    } else {
        for (const auto& [icao, path] : twrFiles_)
            twrToRead_.emplace_back(icao, path);
    }
}

void FlightGearImport::ReadTwrSome() {
    for (std::size_t n = 0; n < kTwrFilesPerStep && twrRead_ < twrToRead_.size(); ++n) {
        const auto& [icao, path] = twrToRead_[twrRead_++];
        // FlightGear's own are a few hundred bytes: a huge one is not read.
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(path, ec);
        if (!ec && size > kTwrXmlLimit) {
            Fail(path, Fill(Tr("tessarin::FlightGearImport", "twr.xml が %1 ﾊﾞｲﾄを超えています。"),
                            {std::to_string(kTwrXmlLimit)}));
            return;
        }
        // A file FlightGear cannot read either leaves the viewpoint of apt.dat.
        auto bytes = textfile::ReadBytes(path, kTwrXmlLimit);
        if (!bytes)
            continue;
        if (auto tower = ReadTwrXml(*bytes))
            towers_.emplace(icao, *tower);
    }
    if (twrRead_ == twrToRead_.size())
        phase_ = Phase::Write;
}

void FlightGearImport::Write() {
    phase_ = Phase::Done;
    outcome_.malformed = static_cast<int>(parser_.MalformedRows());
    std::vector<FlightGearSpot> spots;
    if (kind_ == FlightGearFileKind::AptDat) {
        spots = SpotsOfAirports(parser_.Airports(), towers_);
    } else {
        std::map<std::string, const AptAirport*> airports;
        for (const AptAirport& a : parser_.Airports())
            airports.emplace(a.icao, &a);
        for (const auto& [icao, tower] : towers_) {
            auto a = airports.find(icao);
            spots.push_back(SpotOfTower(icao, tower, a == airports.end() ? nullptr : a->second));
        }
    }
    std::string lines;
    for (const FlightGearSpot& spot : spots) {
        lines += FlightGearRecordLine(spot);
        lines += kCrLf;
    }
    std::size_t records = 0;
    lines = LoadableNewLines(lines, outcome_, records);
    const int offered = static_cast<int>(records);

    // As after a load, a missing data file is left behind empty.
    EnsureTowerFile(dataPath_);
    auto dataText = textfile::ReadText(dataPath_);
    if (!dataText) {
        Fail(dataPath_, dataText.message);
        return;
    }
    const std::string_view data = ImportDataText(*dataText);
    const std::string added = MergeNewTowerLines(data, lines);
    outcome_.added = CountLines(added);
    outcome_.known = offered - outcome_.added;
    if (outcome_.added == 0)
        return; // nothing new: the file and its backup stay as they are

    const std::string out = AppendImportedLines(data, added);
    if (!WithinRecordLimit(out, outcome_)) {
        Fail(dataPath_, Fill(Tr("tessarin::FlightGearImport", "ﾀﾜｰﾃﾞｰﾀが %1 件を超えます。"),
                             {std::to_string(kTowerSlots)}));
        return;
    }
    auto bytes = cp932::Encode(out);
    if (!bytes) {
        Fail(dataPath_, bytes.message);
        return;
    }
    Status written =
        textfile::WriteBytesAtomicWithBackup(dataPath_, *bytes, BackupFileName(dataPath_));
    if (!written)
        Fail(dataPath_, written.message);
}

double FlightGearImport::Fraction() const {
    if (phase_ == Phase::Done)
        return 1.0;
    const double aptSize = reader_ ? static_cast<double>(reader_->FileSize()) : 0.0;
    const double aptDone = reader_ ? static_cast<double>(reader_->FileBytesRead()) : 0.0;
    // Each twr.xml counts as much as a kilobyte of apt.dat.
    const double twrTotal = 1024.0 * static_cast<double>(twrToRead_.size());
    const double twrDone = 1024.0 * static_cast<double>(twrRead_);
    const double total = aptSize + twrTotal;
    if (total <= 0)
        return 0.0;
    return std::min(1.0, (aptDone + twrDone) / total);
}

std::size_t FlightGearImport::RecordsRead() const {
    if (kind_ == FlightGearFileKind::TwrXml)
        return towers_.size();
    return parser_.ViewpointCount();
}

} // namespace tessarin
