#include "demosim/PropertyTree.h"
#include "tests/support/DecimalComma.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace tessarin::demosim;

namespace {

struct FormatCase {
    double value;
    const char* text;
};

class FormatDoubleTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatDoubleTest, WritesTenSignificantDigitsInShortestForm) {
    EXPECT_EQ(FormatDouble(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormatDoubleTest,
    ::testing::Values(FormatCase{35.5, "35.5"}, FormatCase{141.0, "141"}, FormatCase{0.0, "0"},
                      FormatCase{-139.7798, "-139.7798"}, FormatCase{1.0 / 3.0, "0.3333333333"},
                      FormatCase{35.7644234, "35.7644234"},
                      FormatCase{140.38739012345, "140.3873901"},
                      FormatCase{123456789012.0, "1.23456789e+11"}, FormatCase{1e-7, "1e-07"},
                      FormatCase{std::numeric_limits<double>::infinity(), "inf"}));

// A client's text stored into a node of each type, and what the node then says.
struct ConvertCase {
    PropType type;
    const char* text;
    const char* shown;
};

class ConvertTest : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertTest, StoresTextAsTheNodesType) {
    PropertyTree tree;
    PropNode* node = nullptr;
    switch (GetParam().type) {
    case PropType::Double:
        node = &tree.DefineDouble("/a", 1.5);
        break;
    case PropType::Bool:
        node = &tree.DefineBool("/a", false);
        break;
    case PropType::Int:
        node = &tree.DefineInt("/a", 7);
        break;
    case PropType::String:
        node = &tree.DefineString("/a", "x");
        break;
    default:
        node = tree.Find(tree.Root(), "/a", true).node;
        break;
    }
    node->SetStringValue(GetParam().text);
    EXPECT_EQ(node->StringValue(), GetParam().shown);
    PropType expectedType = GetParam().type == PropType::None ? PropType::String : GetParam().type;
    EXPECT_EQ(node->Type(), expectedType);
}

INSTANTIATE_TEST_SUITE_P(
    Types, ConvertTest,
    ::testing::Values(
        ConvertCase{PropType::Double, "36.25", "36.25"}, ConvertCase{PropType::Double, "abc", "0"},
        ConvertCase{PropType::Double, "", "0"}, ConvertCase{PropType::Double, "12abc", "12"},
        ConvertCase{PropType::Double, "-1e3", "-1000"},
        ConvertCase{PropType::Double, "  7.5", "7.5"}, ConvertCase{PropType::Bool, "true", "true"},
        ConvertCase{PropType::Bool, "1", "true"}, ConvertCase{PropType::Bool, "5", "true"},
        ConvertCase{PropType::Bool, "false", "false"}, ConvertCase{PropType::Bool, "TRUE", "false"},
        ConvertCase{PropType::Bool, "yes", "false"}, ConvertCase{PropType::Bool, "0", "false"},
        ConvertCase{PropType::Int, "3", "3"}, ConvertCase{PropType::Int, "2.9", "2"},
        ConvertCase{PropType::Int, "0x10", "16"}, ConvertCase{PropType::Int, "view", "0"},
        ConvertCase{PropType::String, "hello", "hello"}, ConvertCase{PropType::None, "12", "12"},
        ConvertCase{PropType::None, "abc", "abc"}, ConvertCase{PropType::None, "", ""}));

TEST(PropertyTreeTest, ReadsNumbersWithADecimalPointWhateverTheLocale) {
    PropertyTree tree;
    PropNode& node = tree.DefineDouble("/a", 0.0);
    std::string shown;
    {
        tessarin::testsupport::DecimalCommaLocale comma;
        ASSERT_TRUE(comma.active()) << "de_DE.UTF-8 is missing: scripts/setup generates it";
        node.SetStringValue("35.25");
        shown = node.StringValue();
    }
    EXPECT_EQ(node.DoubleValue(), 35.25);
    EXPECT_EQ(shown, "35.25");
}

struct PathCase {
    const char* from; // absolute path of the start node
    const char* path;
    const char* found; // path of the node found, "" for none
    const char* error;
};

class PathTest : public ::testing::TestWithParam<PathCase> {
protected:
    void SetUp() override {
        tree.DefineDouble("/position/latitude-deg", 35.0);
        tree.DefineInt("/sim/view[1]/number", 1);
        tree.DefineInt("/sim/view/number", 0);
    }
    PropertyTree tree;
};

TEST_P(PathTest, ResolvesLikeFlightGear) {
    const PathCase& c = GetParam();
    PropNode* start = tree.Find(tree.Root(), c.from).node;
    ASSERT_NE(start, nullptr);
    Lookup found = tree.Find(*start, c.path);
    EXPECT_EQ(found.error, c.error);
    std::string path;
    if (found.node == &tree.Root()) {
        path = "<root>";
    } else if (found.node != nullptr) {
        path = found.node->Path();
    }
    EXPECT_EQ(path, c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathTest,
    ::testing::Values(PathCase{"/", "/position/latitude-deg", "/position/latitude-deg", ""},
                      PathCase{"/", "position/latitude-deg", "/position/latitude-deg", ""},
                      PathCase{"/position", "latitude-deg", "/position/latitude-deg", ""},
                      PathCase{"/position", "/position", "/position", ""},
                      PathCase{"/position", "../sim/view[1]/number", "/sim/view[1]/number", ""},
                      PathCase{"/", "sim/view[0]/number", "/sim/view/number", ""},
                      PathCase{"/", "./position//latitude-deg/", "/position/latitude-deg", ""},
                      PathCase{"/", "/", "<root>", ""}, PathCase{"/", "/nope", "", ""},
                      PathCase{"/", "/sim/view[2]", "", ""},
                      PathCase{"/", "..", "", "attempt to move past root with '..'"},
                      PathCase{"/", "/9lives", "", "name must begin with alpha or '_'"},
                      PathCase{"/", "/a*b", "",
                               "name may contain only ._- and alphanumeric characters"},
                      PathCase{"/", "/view[x]", "", "unterminated index (looking for ']')"},
                      PathCase{"/", "/view[1", "", "unterminated index (looking for ']')"},
                      PathCase{"/", "/view[", "", "unterminated index (looking for ']')"},
                      PathCase{"/", "/view[1/x", "", "unterminated index (looking for ']')"},
                      PathCase{"/", "/view[1]x", "", "expected '/' after index"},
                      PathCase{"/", "/\xff", "", "name must begin with alpha or '_'"}));

TEST(PropertyTreeTest, CreatesMissingNodesOnlyWhenAsked) {
    PropertyTree tree;
    EXPECT_EQ(tree.Find(tree.Root(), "/a/b").node, nullptr);
    Lookup made = tree.Find(tree.Root(), "/a/b[2]", true);
    ASSERT_NE(made.node, nullptr);
    EXPECT_EQ(made.node->Path(), "/a/b[2]");
    EXPECT_EQ(made.node->Type(), PropType::None);
    EXPECT_EQ(tree.Find(tree.Root(), "a/b[2]").node, made.node);
    EXPECT_EQ(tree.NodeCount(), 3u);
}

TEST(PropertyTreeTest, StopsCreatingNodesAtTheLimit) {
    PropertyTree tree;
    std::size_t made = 0;
    for (std::size_t i = 0; i < PropertyTree::kMaxNodes + 10; ++i) {
        Lookup found = tree.Find(tree.Root(), "/n[" + std::to_string(i) + "]", true);
        if (found.node != nullptr) {
            ++made;
        } else {
            EXPECT_EQ(found.error, "too many properties");
        }
    }
    EXPECT_EQ(made, PropertyTree::kMaxNodes - 1);
    EXPECT_NE(tree.Find(tree.Root(), "/n[5]").node, nullptr);
}

TEST(PropertyTreeTest, TypedReadsOfOtherTypes) {
    PropertyTree tree;
    tree.DefineBool("/b", true);
    tree.DefineString("/s", "2.5");
    tree.DefineInt("/i", 4);
    EXPECT_EQ(tree.GetDouble("/b"), 1.0);
    EXPECT_EQ(tree.GetDouble("/s"), 2.5);
    EXPECT_TRUE(tree.GetBool("/i"));
    EXPECT_EQ(tree.GetDouble("/missing", -1.0), -1.0);
    EXPECT_FALSE(tree.GetBool("/missing"));
}

} // namespace
