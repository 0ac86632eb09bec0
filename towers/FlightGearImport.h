#pragma once

#include "towers/AptDat.h"
#include "towers/FlightGearPlaces.h"
#include "towers/ImportOutcome.h"
#include "towers/InflatingReader.h"
#include "towers/TwrXml.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessarin {

// Imports FlightGear's airport data into the data file: the tower viewpoints
// of an apt.dat (with the twr.xml files of the scenery folders), or the
// twr.xml files of a folder. Works in short steps, so that a window can keep
// answering and offer to cancel: the data file is written in the last step
// only, with its backup, and the import's own rule decides what joins
// (nothing whose position text the data file already holds).
class FlightGearImport {
public:
    // `source` is the apt.dat file, or for kind TwrXml any twr.xml of the
    // folder to import (TwrImportFolder).
    FlightGearImport(FlightGearFileKind kind, std::string source, std::string dataPath,
                     FlightGearPlaces places);
    ~FlightGearImport();

    // Does one slice of the work (some tens of milliseconds at most); false
    // once the import has ended, successfully or not.
    bool Step();
    // Runs the remaining steps.
    const ImportOutcome& RunToEnd();

    bool Finished() const { return phase_ == Phase::Done; }
    const ImportOutcome& Outcome() const { return outcome_; }

    // Progress: the part of the source read, 0 to 1, and the tower spots
    // read so far.
    double Fraction() const;
    std::size_t RecordsRead() const;

private:
    enum class Phase { Start, Walk, Apt, Twr, Write, Done };
    void Fail(const std::string& file, const std::string& reason);
    // A failure of the reader, whose message names the file first.
    void FailReading(const std::string& file, const std::string& message);
    void StartWalk();
    void WalkSome();
    void ReadAptSome();
    // Keeps of the airports read only those that give a spot, and fails the
    // import once their spots pass the data file's limit; false then.
    bool KeepSpotAirports();
    void FailOverSpots();
    void QueueTwrFiles();
    void ReadTwrSome();
    void Write();

    FlightGearFileKind kind_;
    std::string source_;
    std::string dataPath_;
    FlightGearPlaces places_;
    Phase phase_ = Phase::Start;
    ImportOutcome outcome_;

    // The folders walked for twr.xml files, and the walk under way.
    std::vector<std::filesystem::path> walkRoots_;
    std::size_t walkIndex_ = 0;
    std::optional<std::filesystem::recursive_directory_iterator> walk_;
    std::map<std::string, std::string> twrFiles_; // ICAO -> file; the first found wins

    std::string aptPath_; // empty: no apt.dat to read
    std::unique_ptr<InflatingReader> reader_;
    AptDatParser parser_;
    std::size_t judged_ = 0;    // airports kept so far, the last one aside
    std::size_t spotsKept_ = 0; // the spots they give
    std::string chunk_;

    std::vector<std::pair<std::string, std::string>> twrToRead_; // ICAO, file
    std::size_t twrRead_ = 0;
    std::map<std::string, TwrTower> towers_;
};

} // namespace tessarin
