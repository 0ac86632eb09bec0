#include "tests/manager/ui/AddPositionTest.h"
#include "tests/manager/ui/BrowseEditTest.h"
#include "tests/manager/ui/CommandsTest.h"
#include "tests/manager/ui/LayoutTest.h"

#include <QApplication>
#include <QTest>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failed = 0;
    {
        tessarin::LayoutTest test;
        failed += QTest::qExec(&test, argc, argv);
    }
    {
        tessarin::BrowseEditTest test;
        failed += QTest::qExec(&test, argc, argv);
    }
    {
        tessarin::CommandsTest test;
        failed += QTest::qExec(&test, argc, argv);
    }
    {
        tessarin::AddPositionTest test;
        failed += QTest::qExec(&test, argc, argv);
    }
    return failed == 0 ? 0 : 1;
}
