#include "FlightGearFixture.h"
#include "tests/support/CaseName.h"

#include "towers/AptDat.h"
#include "towers/FlightGearPlaces.h"
#include "towers/FlightGearSpots.h"
#include "towers/TwrXml.h"

#include <map>

using namespace tessarin;
namespace fx = flightgear_fixture;

namespace {

// --- which file is which --------------------------------------------------------

struct KindCase {
    const char* name;
    std::string bytes;
    FlightGearFileKind kind;
};
class FileKind : public TowerFolder, public ::testing::WithParamInterface<KindCase> {};

TEST_P(FileKind, IsToldByTheContent) {
    const std::string path = Path("picked.dat");
    WriteFile(path, GetParam().bytes);
    EXPECT_EQ(DetectFlightGearFile(path), GetParam().kind);
}

const std::string kGzipped = fx::Gzip(fx::AptDat());
INSTANTIATE_TEST_SUITE_P(
    Files, FileKind,
    ::testing::Values(
        KindCase{"apt_dat", fx::AptDat(), FlightGearFileKind::AptDat},
        KindCase{"apt_dat_crlf", fx::AptDat("\r\n"), FlightGearFileKind::AptDat},
        KindCase{"apt_dat_cr", fx::AptDat("\r"), FlightGearFileKind::AptDat},
        KindCase{"apt_dat_cr_gzip", fx::Gzip(fx::AptDat("\r")), FlightGearFileKind::AptDat},
        KindCase{"apt_dat_gzip", kGzipped, FlightGearFileKind::AptDat},
        // Cut files still show what they are; the import then fails.
        KindCase{"apt_dat_gzip_cut", kGzipped.substr(0, kGzipped.size() / 2),
                 FlightGearFileKind::AptDat},
        KindCase{"mac_mark", "A\n1000 Version\n", FlightGearFileKind::AptDat},
        KindCase{"twr_xml", fx::TwrXml("1", "2", "3"), FlightGearFileKind::TwrXml},
        KindCase{"tessarin_import",
                 ";-------- TowerDataFile Ver1.0 for Tessarin --------\r\n0,,1:00:0000,2:00:0000,3,"
                 "0,1,0,0,0,A,B,C\r\n",
                 FlightGearFileKind::None},
        KindCase{"gzip_of_other_text", fx::Gzip("hello\nworld\n"), FlightGearFileKind::None},
        KindCase{"empty", "", FlightGearFileKind::None},
        KindCase{"one_line", "I\n", FlightGearFileKind::None},
        KindCase{"version_without_number", "I\nVersion 1000\n", FlightGearFileKind::None},
        KindCase{"other_mark", "X\n1000 Version\n", FlightGearFileKind::None},
        KindCase{"xml_without_tower", "<PropertyList><x>1</x></PropertyList>",
                 FlightGearFileKind::None}),
    [](const auto& info) { return std::string(info.param.name); });

// --- apt.dat rows ------------------------------------------------------------------

TEST(AptDatParser, ReadsAirportsAndTheirViewpointsInPiecesOfAnySize) {
    const std::string text = fx::AptDat("\r\n");
    for (std::size_t piece : {std::size_t(1), std::size_t(7), text.size()}) {
        AptDatParser p;
        fx::FeedInPieces(p, text, piece);
        ASSERT_TRUE(p.HeaderOk());
        std::map<std::string, std::size_t> viewpoints;
        for (const AptAirport& a : p.Airports())
            viewpoints[a.icao] = a.viewpoints.size();
        // The orphan before the first airport and the row after 99 count for none.
        EXPECT_EQ(viewpoints, (std::map<std::string, std::size_t>{{"PHNL", 1},
                                                                  {"XNOV", 0},
                                                                  {"RJAA", 2},
                                                                  {"XHEL", 1},
                                                                  {"LFXX", 1},
                                                                  {"EGXX", 1},
                                                                  {"XTWR", 0}}))
            << "pieces of " << piece;
        EXPECT_EQ(p.ViewpointCount(), 6u);
        ASSERT_EQ(p.Airports().size(), 7u);
        const AptAirport& rjaa = p.Airports()[2];
        EXPECT_EQ(rjaa.name, "NARITA INTL");
        EXPECT_EQ(rjaa.elevationFt, 141);
        EXPECT_EQ(rjaa.viewpoints[1].name, "Deck 2");
        EXPECT_EQ(rjaa.viewpoints[1].heightFt, 30.6);
        EXPECT_EQ(p.Airports()[3].name, "City Heliport");
    }
}

TEST(AptDatParser, ALastLineWithoutItsLineEndIsRead) {
    AptDatParser p;
    p.Feed("I\n1000 Version\n1 5 0 0 ABCD Name\n14 1.5 2.5 10 0 Top");
    p.Finish();
    ASSERT_EQ(p.Airports().size(), 1u);
    ASSERT_EQ(p.Airports()[0].viewpoints.size(), 1u);
    EXPECT_EQ(p.Airports()[0].viewpoints[0].name, "Top");
}

TEST(AptDatParser, BrokenRowsAreLeftOutAndTakeNoViewpoints) {
    AptDatParser p;
    p.Feed("I\n1000 Version\n"
           "1 5 0 0 GOOD Good\n"
           "14 1.0 x 10 0 Bad longitude\n"
           "14 91.0 2.0 10 0 Beyond the pole\n"
           "14 1.0 2.0\n"
           "1 high 0 0 BADE Elevation is no number\n"
           "14 3.0 4.0 10 0 Belongs to no airport\n"
           "1 5 0\n"
           "14 5.0 6.0 10 0 Belongs to no airport either\n");
    p.Finish();
    ASSERT_EQ(p.Airports().size(), 1u);
    EXPECT_TRUE(p.Airports()[0].viewpoints.empty());
    EXPECT_EQ(p.ViewpointCount(), 0u);
}

// --- twr.xml ----------------------------------------------------------------------

// A tower file of one twr holding `values`.
std::string Twr(const std::string& values) {
    return "<PropertyList><tower><twr>" + values + "</twr></tower></PropertyList>";
}
// The same text as UTF-16 (little end first), with its byte-order mark.
std::string Utf16(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}
// The text with blanks after it, to `size` bytes.
std::string Padded(const std::string& text, std::size_t size) {
    return text + std::string(size - text.size(), ' ');
}

struct TwrCase {
    const char* name;
    std::string text;
    bool found;
    double lat, lon, height;
};
class TwrFile : public ::testing::TestWithParam<TwrCase> {};

TEST_P(TwrFile, GivesTheTowerAsFlightGearReadsIt) {
    const auto tower = ReadTwrXml(GetParam().text);
    ASSERT_EQ(tower.has_value(), GetParam().found);
    if (tower) {
        EXPECT_EQ(tower->latDeg, GetParam().lat);
        EXPECT_EQ(tower->lonDeg, GetParam().lon);
        EXPECT_EQ(tower->heightM, GetParam().height);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, TwrFile,
    ::testing::Values(
        TwrCase{"as_shipped", fx::TwrXml("21.317454", "-157.91603", "15.24"), true, 21.317454,
                -157.91603, 15.24},
        TwrCase{"comments_attributes_and_spaces",
                "<!-- <PropertyList> --><PropertyList>\n<tower><twr><!-- x -->\n"
                "<lat type=\"double\"> 1.5 </lat><lon>-2.5</lon><elev-m>3</elev-m>"
                "</twr></tower></PropertyList>",
                true, 1.5, -2.5, 3},
        TwrCase{"no_elevation",
                "<PropertyList><tower><twr><lat>1</lat><lon>2</lon></twr>"
                "</tower></PropertyList>",
                true, 1, 2, 0},
        TwrCase{"the_first_twr_counts",
                "<PropertyList><tower><twr><lat>1</lat><lon>2</lon></twr>"
                "<twr><lat>8</lat><lon>9</lon></twr></tower></PropertyList>",
                true, 1, 2, 0},
        TwrCase{"no_latitude",
                "<PropertyList><tower><twr><lon>2</lon></twr></tower></PropertyList>", false, 0, 0,
                0},
        TwrCase{"latitude_no_number",
                "<PropertyList><tower><twr><lat>n</lat><lon>2</lon></twr></tower></PropertyList>",
                false, 0, 0, 0},
        TwrCase{"other_root", "<Other><tower><twr><lat>1</lat><lon>2</lon></twr></tower></Other>",
                false, 0, 0, 0},
        TwrCase{"not_in_tower", "<PropertyList><twr><lat>1</lat><lon>2</lon></twr></PropertyList>",
                false, 0, 0, 0},
        TwrCase{"in_another_element_after_a_tower",
                "<PropertyList><tower/><x><twr><lat>1</lat><lon>2</lon></twr></x></PropertyList>",
                false, 0, 0, 0},
        TwrCase{"cut_off", "<PropertyList><tower><twr><lat>1</lat><lon>2", false, 0, 0, 0},
        // FlightGear writes a "+" before positive values.
        TwrCase{"leading_plus_with_spaces",
                "<PropertyList><tower><twr><lat> +37.6 </lat><lon>\t+122.375\n</lon>"
                "<elev-m> +20.5 </elev-m></twr></tower></PropertyList>",
                true, 37.6, 122.375, 20.5},
        TwrCase{"two_signs", Twr("<lat>+-1</lat><lon>2</lon>"), false, 0, 0, 0},
        TwrCase{"cdata_entities_and_comments_in_values",
                Twr("<lat><![CDATA[ 1.5 ]]></lat><lon>&#x2D;2.&#53;</lon>"
                    "<elev-m>3<!-- metres -->0</elev-m>"),
                true, 1.5, -2.5, 30},
        TwrCase{"declared_entity",
                "<!DOCTYPE PropertyList [<!ENTITY lat \"12.25\">]>" +
                    Twr("<lat>&lat;</lat><lon>2</lon>"),
                true, 12.25, 2, 0},
        TwrCase{"undeclared_entity", Twr("<lat>&lat;</lat><lon>2</lon>"), false, 0, 0, 0},
        TwrCase{"utf16_with_its_mark", Utf16(Twr("<lat>1</lat><lon>2</lon><elev-m>3</elev-m>")),
                true, 1, 2, 3},
        TwrCase{"element_inside_a_value", Twr("<lat>1<b/></lat><lon>2</lon>"), false, 0, 0, 0},
        TwrCase{"mismatched_end", Twr("<lat>1</lon><lon>2</lon>"), false, 0, 0, 0},
        TwrCase{"text_after_the_root", Twr("<lat>1</lat><lon>2</lon>") + "<x/>", false, 0, 0, 0},
        // Numbers must be finite and within their range.
        TwrCase{"longitude_nan", Twr("<lat>1</lat><lon>nan</lon>"), false, 0, 0, 0},
        TwrCase{"elevation_inf", Twr("<lat>1</lat><lon>2</lon><elev-m>inf</elev-m>"), false, 0, 0,
                0},
        TwrCase{"latitude_infinity", Twr("<lat>-infinity</lat><lon>2</lon>"), false, 0, 0, 0},
        TwrCase{"elevation_no_number", Twr("<lat>1</lat><lon>2</lon><elev-m>x</elev-m>"), false, 0,
                0, 0},
        TwrCase{"elevation_too_high", Twr("<lat>1</lat><lon>2</lon><elev-m>1e300</elev-m>"), false,
                0, 0, 0},
        TwrCase{"elevation_at_its_limit", Twr("<lat>1</lat><lon>2</lon><elev-m>-10000</elev-m>"),
                true, 1, 2, -10000},
        TwrCase{"latitude_past_the_pole", Twr("<lat>90.000001</lat><lon>2</lon>"), false, 0, 0, 0},
        TwrCase{"longitude_at_the_date_line", Twr("<lat>-90</lat><lon>-180</lon>"), true, -90, -180,
                0},
        TwrCase{"longitude_past_the_date_line", Twr("<lat>1</lat><lon>180.5</lon>"), false, 0, 0,
                0},
        // 1 MiB at most, whatever the file holds.
        TwrCase{"one_mebibyte", Padded(Twr("<lat>1</lat><lon>2</lon>"), 1024 * 1024), true, 1, 2,
                0},
        TwrCase{"one_byte_more", Padded(Twr("<lat>1</lat><lon>2</lon>"), 1024 * 1024 + 1), false, 0,
                0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TwrFileName, GivesTheIcaoCode) {
    EXPECT_EQ(TwrFileIcao("PHNL.twr.xml"), "PHNL");
    EXPECT_EQ(TwrFileIcao("PHNL.TWR.XML"), "PHNL");
    EXPECT_EQ(TwrFileIcao("PHNL.ils.xml"), "");
    EXPECT_EQ(TwrFileIcao(".twr.xml"), "");
}

struct FolderCase {
    const char* picked;
    const char* folder;
};
class TwrFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(TwrFolder, IsTheAirportsFolderAboveTheLayout) {
    EXPECT_EQ(TwrImportFolder(GetParam().picked), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, TwrFolder,
    ::testing::Values(FolderCase{"/fg/TerraSync/Airports/P/H/N/PHNL.twr.xml",
                                 "/fg/TerraSync/Airports"},
                      FolderCase{"/fg/Airports/p/h/n/PHNL.twr.xml", "/fg/Airports"},
                      FolderCase{"/fg/Airports/P/H/X/PHNL.twr.xml", "/fg/Airports/P/H/X"},
                      FolderCase{"/fg/towers/PHNL.twr.xml", "/fg/towers"}));

// --- where FlightGear looks ----------------------------------------------------------

struct PlacesCase {
    const char* name;
    std::map<std::string, std::string> env;
    FlightGearFileKind kind;
    const char* picked;
    std::vector<std::string> scenery;
    std::vector<std::string> apt;
};
class Places : public ::testing::TestWithParam<PlacesCase> {};

TEST_P(Places, FollowFlightGearsOrder) {
    const auto& env = GetParam().env;
    const FlightGearPlaces p =
        FlightGearPlacesFor(GetParam().kind, GetParam().picked, [&env](const char* name) {
            auto it = env.find(name);
            return it == env.end() ? static_cast<const char*>(nullptr) : it->second.c_str();
        });
    EXPECT_EQ(p.sceneryFolders, GetParam().scenery);
    EXPECT_EQ(p.aptDatFiles, GetParam().apt);
}

using S = std::vector<std::string>;
INSTANTIATE_TEST_SUITE_P(
    Environments, Places,
    ::testing::Values(PlacesCase{"plain_home",
                                 {{"HOME", "/home/u"}},
                                 FlightGearFileKind::AptDat,
                                 "/data/fg/Airports/apt.dat.gz",
                                 S{"/home/u/.fgfs/TerraSync", "/data/fg/Scenery"},
                                 S{}},
                      PlacesCase{"scenery_list_and_fg_home",
                                 {{"HOME", "/home/u"},
                                  {"FG_HOME", "/fghome"},
                                  {"FG_SCENERY", "/s1::/s2"},
                                  {"FG_ROOT", "/root/fg"}},
                                 FlightGearFileKind::AptDat,
                                 "/copy/apt.dat",
                                 S{"/s1", "/s2", "/fghome/TerraSync", "/root/fg/Scenery"},
                                 S{}},
                      PlacesCase{"nothing_set",
                                 {},
                                 FlightGearFileKind::AptDat,
                                 "/copy/apt.dat",
                                 S{std::string(kDefaultFlightGearRoot) + "/Scenery"},
                                 S{}},
                      PlacesCase{"twr_in_a_data_folder",
                                 {{"FG_ROOT", "/root/fg"}},
                                 FlightGearFileKind::TwrXml,
                                 "/data/fg/Scenery/Airports/P/H/N/PHNL.twr.xml",
                                 S{"/root/fg/Scenery"},
                                 S{"/data/fg/Airports/apt.dat.gz", "/root/fg/Airports/apt.dat.gz"}},
                      PlacesCase{"twr_in_terrasync",
                                 {},
                                 FlightGearFileKind::TwrXml,
                                 "/home/u/.fgfs/TerraSync/Airports/P/H/N/PHNL.twr.xml",
                                 S{std::string(kDefaultFlightGearRoot) + "/Scenery"},
                                 S{std::string(kDefaultFlightGearRoot) + "/Airports/apt.dat.gz"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- texts and positions of the data file -------------------------------------------

struct TextCase {
    const char* name;
    std::string bytes;
    std::string text;
};
class DataText : public ::testing::TestWithParam<TextCase> {};

TEST_P(DataText, KeepsWhatTheCodePageHolds) {
    EXPECT_EQ(DataFileText(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Names, DataText,
    ::testing::Values(TextCase{"ascii", "Honolulu Intl", "Honolulu Intl"},
                      TextCase{"latin1", "Reykjav\xEDk \xA7 10\xB0", "Reykjavik § 10°"},
                      TextCase{"latin1_capitals",
                               "\xC6R\xD8 \xDE"
                               "ORSH\xD6"
                               "FN",
                               "AERO THORSHOFN"},
                      TextCase{"utf8", "Riesa-G\xC3\xB6hlis \xC2\xB0", "Riesa-Gohlis °"},
                      // One stray byte makes the whole text Latin-1 (Ã, ¶ and ö).
                      TextCase{"latin1_looking_like_utf8_once", "\xC3\xB6 \xF6", "A¶ o"},
                      TextCase{"no_latin_reading", "Bak\xC4\xB1 \xC9\x99 \xE4\xB8\xAC", "Baki ? ?"},
                      // A folded character that gives a separator keeps the record whole.
                      TextCase{"folded_separators",
                               "A\xEF\xB9\x90"
                               "B\xEF\xB9\x94"
                               "C",
                               "A，B；C"},
                      TextCase{"separators", "A, B; C", "A， B； C"},
                      TextCase{"control", "A\tB", "A B"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FlightGearRecordLine, KeepsTheSignWithinADegreeOfZero) {
    FlightGearSpot s{"EGLL", "Heathrow", "Tower", 51.5, -0.46, 100};
    EXPECT_EQ(FlightGearRecordLine(s),
              "0,,51:30:0000,-0:27:6000,100,0,1,0,0,0,EGLL,Heathrow,Tower");
    s.latDeg = -0.25;
    s.lonDeg = 30.0;
    EXPECT_EQ(FlightGearRecordLine(s),
              "0,,-0:15:0000,30:00:0000,100,0,1,0,0,0,EGLL,Heathrow,Tower");
}

TEST(FlightGearRecordLine, RoundsTheAltitudeToWholeFeet) {
    FlightGearSpot s{"ABCD", "Name", "Spot", 35.75, 140.375, 171.5};
    EXPECT_EQ(FlightGearRecordLine(s), "0,,35:45:0000,140:22:5000,172,0,1,0,0,0,ABCD,Name,Spot");
    s.altitudeFt = -12.4;
    EXPECT_EQ(FlightGearRecordLine(s), "0,,35:45:0000,140:22:5000,-12,0,1,0,0,0,ABCD,Name,Spot");
}

} // namespace

namespace {

// A refused twr.xml says why, with its line.
struct TwrRefusalCase {
    const char* name;
    std::string text;
    std::string reason; // exact, or the start of it with `more`
    bool more;
};
class TwrRefusal : public ::testing::TestWithParam<TwrRefusalCase> {};

TEST_P(TwrRefusal, SaysWhy) {
    const TwrXmlReading r = ReadTwrXmlWithReason(GetParam().text);
    EXPECT_FALSE(r.tower);
    if (GetParam().more) {
        EXPECT_EQ(r.reason.substr(0, GetParam().reason.size()), GetParam().reason) << r.reason;
        EXPECT_GT(r.reason.size(), GetParam().reason.size() + 4) << r.reason;
    } else {
        EXPECT_EQ(r.reason, GetParam().reason);
    }
}

const std::string kTwrStart = "<?xml version=\"1.0\"?>\n<PropertyList>\n <tower>\n  <twr>\n";

INSTANTIATE_TEST_SUITE_P(
    Files, TwrRefusal,
    ::testing::Values(
        TwrRefusalCase{"NotFinite", kTwrStart + "   <lat>1</lat>\n   <lon>inf</lon>\n",
                       "6 行目: lon の値「inf」が有限の数ではありません。", false},
        TwrRefusalCase{"NoNumber", kTwrStart + "\n   <lat> north </lat>\n",
                       "6 行目: lat の値「north」が有限の数ではありません。", false},
        TwrRefusalCase{
            "OutOfRange", kTwrStart + "   <lat>1</lat><lon>2</lon>\n   <elev-m>10000.5</elev-m>\n",
            "6 行目: elev-m の値「10000.5」が -10000 から 10000 の範囲の外です。", false},
        TwrRefusalCase{"LongValueCutShort", kTwrStart + "<lat>" + std::string(100, '9') + "</lat>",
                       "5 行目: lat の値「" + std::string(40, '9') +
                           "...」が -90 から 90 の範囲の外です。",
                       false},
        TwrRefusalCase{"OtherRoot", "<?xml version=\"1.0\"?>\n\n<Other/>\n",
                       "3 行目: 最上位の要素が PropertyList ではありません。", false},
        TwrRefusalCase{"NoLatitude",
                       "<PropertyList><tower><twr><lon>2</lon></twr></tower></PropertyList>",
                       "最初の tower の最初の twr に lat がありません。", false},
        TwrRefusalCase{"NoLongitude",
                       "<PropertyList><tower><twr><lat>2</lat></twr></tower></PropertyList>",
                       "最初の tower の最初の twr に lon がありません。", false},
        // The parser's own words follow in brackets.
        TwrRefusalCase{"CutOff", kTwrStart + "   <lat>1</lat>\n   <lon>2",
                       "6 行目: XML として読めません (", true},
        TwrRefusalCase{"MismatchedEnd", kTwrStart + "<lat>1</lon>",
                       "5 行目: XML として読めません (", true},
        TwrRefusalCase{"OverOneMebibyte", Padded(Twr("<lat>1</lat><lon>2</lon>"), 1024 * 1024 + 1),
                       "twr.xml が 1048576 ﾊﾞｲﾄを超えています。", false}),
    testsupport::CaseName());

} // namespace
