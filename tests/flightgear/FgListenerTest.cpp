// Who ran Nasal over FlightGear's sockets, told from its log.
#include "tests/flightgear/FgListener.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace tessarin::flightgear {
namespace {

TEST(FlightGearLog, NasalRunsAreToldApartByTheChecksEndMarker) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("fgfs.log")).toStdString();
    {
        // Lines as FlightGear 2020.3 writes them at --log-level=debug.
        std::ofstream out(path, std::ios::binary);
        out << "   16.40 [DBUG]:io         processing command = \"data\"\n"
               "   67.61 [DBUG]:io         processing command = \"nasal eof "
               "##TESSARIN-CHECK-EOF##\"\n"
               "   68.00 [DBUG]:io        ./src/Network/props.cxx:322: processing command = "
               "\"nasal eof ##TESSARIN-CHECK-EOF##\"\n"
               "   70.10 [DBUG]:io         processing command = \"nasal\"\n"
               "   71.10 [DBUG]:io         processing command = \"nasal eof ##OTHER##\"\n"
               "   72.00 [DBUG]:io         processing command = \"get /sim/nasal\"\n"
               "   73.00 [INFO]:general    Telnet connection trying to run Nasal\n";
    }
    const auto runs = CountNasalRuns(path);
    ASSERT_TRUE(runs.has_value());
    EXPECT_EQ(runs->byTheChecks, 2);
    EXPECT_EQ(runs->byOthers, 2);
    EXPECT_FALSE(CountNasalRuns(path + ".missing").has_value());
}

} // namespace
} // namespace tessarin::flightgear
