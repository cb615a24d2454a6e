/*
 * Checks the built-in catalogue against fixed expectations. Each fixture test loads the table in
 * SetUp, then checks the table order through sample grades, reloading, name uniqueness, the shape
 * of every curve, which grades have a flat first segment, how GetMaterialParams copies values, and
 * the index ranges of the groups.
 */
#include "core/materials/material_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace korvex {
namespace {

class CatalogueTest : public ::testing::Test {
protected:
    // Runs before every TEST_F, so each test starts from a freshly loaded table.
    void SetUp() override { catalogue.LoadBuiltinMaterials(); }
    MaterialCatalogue catalogue;
};

struct KnownGrade {
    int index;
    const char* name;
    MaterialRecord record;
};

TEST_F(CatalogueTest, HoldsTheGradesInTableOrder)
{
    // Both vectors must hold 63 entries, because a grade's index addresses its name and its record
    // alike.
    ASSERT_EQ(catalogue.names().size(), 63u);
    ASSERT_EQ(catalogue.records().size(), 63u);
    const KnownGrade known[] = {
        {0, "ЮНД4", {530, 396, 2000, 277, 3200, 88, 4600, 5000, 0}},
        {22, "ЮНДК40Т8", {1884, 1634, 2000, 1194, 3800, 1005, 4500, 7000, 0}},
        {23, "КС37", {16328, 15708, 1000, 10053, 5550, 3456, 7500, 7700, 0}},
        {31, "КС25Д5Ц2(1)", {20000, 16000, 4900, 10000, 8400, 6000, 9350, 9400, 0}},
        {36, "6БИ240", {3016, 2702, 1000, 2513, 1270, 2136, 1480, 1900, 0}},
        {48, "24БА210", {2639, 2538, 3100, 2463, 3200, 2388, 3350, 3700, 0}},
        {62, "30РА190", {2386, 2287, 3200, 2174, 3600, 1885, 3800, 4000, 0}},
    };
    for (const KnownGrade& g : known) {
        SCOPED_TRACE(g.index);
        EXPECT_EQ(catalogue.names()[g.index], g.name);
        EXPECT_EQ(catalogue.records()[g.index], g.record);
    }
}

TEST_F(CatalogueTest, ReloadingReplacesRatherThanAppends)
{
    // This is the second load after SetUp, so a count of 63 rather than 126 shows that loading
    // replaces the table.
    catalogue.LoadBuiltinMaterials();
    EXPECT_EQ(catalogue.size(), 63);
}

TEST_F(CatalogueTest, NamesAreDistinct)
{
    const std::set<std::string> unique(catalogue.names().begin(), catalogue.names().end());
    EXPECT_EQ(unique.size(), catalogue.names().size());
    // These names differ only by suffix. A set would merge exact duplicates, so each one must be
    // found exactly once.
    for (const char* name : {"ЮНДК35Т5", "ЮНДК35Т5Б", "ЮНДК35Т5БА", "ЮНДК35Т5АА", "КС25Д5Ц2(1)", "КС25Д5Ц2(5)"}) {
        EXPECT_EQ(unique.count(name), 1u) << name;
    }
}

TEST_F(CatalogueTest, EveryRecordIsAMonotoneSecondQuadrantCurve)
{
    for (int i = 0; i < catalogue.size(); ++i) {
        SCOPED_TRACE(catalogue.names()[i]);
        const MaterialRecord& r = catalogue.records()[i];
        // The field points strictly rise and the magnetizations strictly fall. Mc is 0 because the
        // catalogue keeps the 4*pi*M form.
        EXPECT_LT(0, r.H4);
        EXPECT_LT(r.H4, r.H3);
        EXPECT_LT(r.H3, r.H2);
        EXPECT_LT(r.H2, r.Hc);
        // This is GE rather than GT, because some grades have Br equal to M4.
        EXPECT_GE(r.Br, r.M4);
        EXPECT_GT(r.M4, r.M3);
        EXPECT_GT(r.M3, r.M2);
        EXPECT_GT(r.M2, 0);
        EXPECT_EQ(r.Mc, 0);
        EXPECT_GE(r.Hc, 452);
        EXPECT_LE(r.Hc, 20000);
        EXPECT_GE(r.Br, 1900);
        EXPECT_LE(r.Br, 14000);
    }
}

TEST_F(CatalogueTest, HorizontalFirstSegmentGrades)
{
    std::set<int> flat;
    for (int i = 0; i < catalogue.size(); ++i) {
        // Br equal to M4 means a horizontal first segment. All seven such grades lie in the
        // rare-earth range 23-35.
        if (catalogue.records()[i].Br == catalogue.records()[i].M4) {
            flat.insert(i);
        }
    }
    EXPECT_EQ(flat, (std::set<int>{27, 28, 29, 30, 33, 34, 35}));
}

TEST_F(CatalogueTest, GetMaterialParamsKeepsTheTargetsMc)
{
    // The other eight fields are overwritten with grade 0's values, but this Mc of -530 must
    // survive.
    MaterialRecord target{1, 2, 3, 4, 5, 6, 7, 8, -530};
    catalogue.GetMaterialParams(0, target);
    EXPECT_EQ(target, (MaterialRecord{530, 396, 2000, 277, 3200, 88, 4600, 5000, -530}));
}

TEST(MaterialGroupTest, IndexRangesMapToGroups)
{
    // Each group boundary, 22/23 and 35/36, is checked on both sides.
    EXPECT_EQ(MaterialCatalogue::GroupOf(0), MaterialGroup::Cast);
    EXPECT_EQ(MaterialCatalogue::GroupOf(22), MaterialGroup::Cast);
    EXPECT_EQ(MaterialCatalogue::GroupOf(23), MaterialGroup::RareEarth);
    EXPECT_EQ(MaterialCatalogue::GroupOf(35), MaterialGroup::RareEarth);
    EXPECT_EQ(MaterialCatalogue::GroupOf(36), MaterialGroup::Ferrite);
    EXPECT_EQ(MaterialCatalogue::GroupOf(62), MaterialGroup::Ferrite);
}

}  // namespace
}  // namespace korvex
