#pragma once

#include "textfile/Result.h"
#include "towers/AptDat.h"
#include "towers/FlightGearPlaces.h"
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

// How an import of FlightGear data ended.
struct FlightGearImportOutcome {
    Status status;          // failed: nothing was written
    bool overLimit = false; // failed because the table would pass kTowerSlots records
    int recordsAfter = 0;   // with overLimit: the records the import would have made
    int added = 0;          // record lines appended to the data file
    int known = 0;          // spots whose position text the data file already held
};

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
    const FlightGearImportOutcome& RunToEnd();

    bool Finished() const { return phase_ == Phase::Done; }
    const FlightGearImportOutcome& Outcome() const { return outcome_; }

    // Progress: the part of the source read, 0 to 1, and the tower spots
    // read so far.
    double Fraction() const;
    std::size_t RecordsRead() const;

private:
    enum class Phase { Start, Walk, Apt, Twr, Write, Done };
    void Fail(const std::string& why);
    void StartWalk();
    void WalkSome();
    void ReadAptSome();
    void QueueTwrFiles();
    void ReadTwrSome();
    void Write();

    FlightGearFileKind kind_;
    std::string source_;
    std::string dataPath_;
    FlightGearPlaces places_;
    Phase phase_ = Phase::Start;
    FlightGearImportOutcome outcome_;

    // The folders walked for twr.xml files, and the walk under way.
    std::vector<std::filesystem::path> walkRoots_;
    std::size_t walkIndex_ = 0;
    std::optional<std::filesystem::recursive_directory_iterator> walk_;
    std::map<std::string, std::string> twrFiles_; // ICAO -> file; the first found wins

    std::string aptPath_; // empty: no apt.dat to read
    std::unique_ptr<InflatingReader> reader_;
    AptDatParser parser_;
    std::string chunk_;

    std::vector<std::pair<std::string, std::string>> twrToRead_; // ICAO, file
    std::size_t twrRead_ = 0;
    std::map<std::string, TwrTower> towers_;
};

} // namespace tessarin
