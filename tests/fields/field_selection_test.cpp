/*
 * Tests RebuildFieldSelection, which rebuilds a result list of chosen fields from a catalogue and
 * one node per catalogue entry. Each node carries a tick and, optionally, edited options. The
 * fixture fills the catalogue with F1 to F3, all with the options "catalogue", and Nodes pairs
 * them in order with the given ticks. The tests cover four rules: already chosen fields keep their
 * place while new ticks are appended, a selection without ticks takes the focused index or fails,
 * edited options land only in the result, and result entries missing from the catalogue are
 * removed.
 */
#include "fields/field_selection.h"

#include <gtest/gtest.h>

#include "fields/data_field_def.h"
#include "fields/data_field_defs.h"

namespace vk {
namespace {

class FieldSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 1; i <= 3; ++i) {
            auto def = std::make_unique<TDataFieldDef>(1, i, "F" + std::to_string(i));
            def->Options = "catalogue";
            catalogue.Add(std::move(def));
        }
    }
    std::vector<TFieldSelectionNode> Nodes(std::initializer_list<bool> checked) {
        std::vector<TFieldSelectionNode> nodes;
        int i = 0;
        // EditedOptions starts as nullopt, so a node brings its catalogue options unless a test
        // sets it.
        for (bool c : checked) nodes.push_back({catalogue.Items(i++), c, std::nullopt});
        return nodes;
    }
    TDataFieldDefs catalogue;
    TDataFieldDefs result;
};

TEST_F(FieldSelectionTest, TicksAddAndRemoveInTreeOrder) {
    ASSERT_TRUE(RebuildFieldSelection(catalogue, Nodes({false, true, true}), -1, result));
    ASSERT_EQ(result.Count(), 2);
    EXPECT_EQ(result.Items(0)->Name, "F2");
    // The result is F2, F3 before this call. Unticking F2 removes it and F3 keeps its place. F1 is
    // new and is appended after F3, so the order becomes F3, F1.
    ASSERT_TRUE(RebuildFieldSelection(catalogue, Nodes({true, false, true}), -1, result));
    ASSERT_EQ(result.Count(), 2);
    EXPECT_EQ(result.Items(0)->Name, "F3");
    EXPECT_EQ(result.Items(1)->Name, "F1");
}

TEST_F(FieldSelectionTest, NoTickTakesTheFocusedFieldElseRefuses) {
    // Index 2 is the focused node, and F3 is taken even though nothing is ticked.
    EXPECT_TRUE(RebuildFieldSelection(catalogue, Nodes({false, false, false}), 2, result));
    ASSERT_EQ(result.Count(), 1);
    EXPECT_EQ(result.Items(0)->Name, "F3");
    TDataFieldDefs empty;
    // With no tick and no focused node (-1) the call returns false.
    EXPECT_FALSE(RebuildFieldSelection(catalogue, Nodes({false, false, false}), -1, empty));
}

TEST_F(FieldSelectionTest, EditedOptionsGoToTheChosenFieldNotTheCatalogue) {
    std::vector<TFieldSelectionNode> nodes = Nodes({true, false, false});
    nodes[0].EditedOptions = "edited";
    // Options edited on an unticked node go nowhere.
    nodes[1].EditedOptions = "not chosen";
    ASSERT_TRUE(RebuildFieldSelection(catalogue, nodes, -1, result));
    EXPECT_EQ(result.Items(0)->Options, "edited");
    for (int i = 0; i < catalogue.Count(); ++i) EXPECT_EQ(catalogue.Items(i)->Options, "catalogue");
    // A field already chosen gets the options of its node.
    ASSERT_TRUE(RebuildFieldSelection(catalogue, Nodes({true, false, false}), -1, result));
    // This node has no edited options, so the catalogue text replaces "edited" on F1, which was
    // already chosen.
    EXPECT_EQ(result.Items(0)->Options, "catalogue");
}

TEST_F(FieldSelectionTest, EntriesMissingFromCatalogueGo) {
    // This entry has no match among the catalogue's definitions, so the rebuild removes it.
    result.Add(std::make_unique<TDataFieldDef>(9, 9, "Alt"));
    ASSERT_TRUE(RebuildFieldSelection(catalogue, Nodes({true, false, false}), -1, result));
    ASSERT_EQ(result.Count(), 1);
    EXPECT_EQ(result.Items(0)->Name, "F1");
}

}  // namespace
}  // namespace vk
