#pragma once
// The result of the field selection dialog: the catalogue's fields in tree order, each ticked or
// not, with options the user edited for it in the dialog. Edited options belong to the chosen
// field only; the catalogue itself is never changed, so a cancelled dialog leaves no trace.
#include <optional>
#include <string>
#include <vector>

namespace vk {

class TDataFieldDef;
class TDataFieldDefs;

struct TFieldSelectionNode {
    const TDataFieldDef* Field = nullptr;  // a catalogue definition
    bool Checked = false;
    std::optional<std::string> EditedOptions;  // set by "Einstellungen ändern..."
    // The options the chosen field gets: the edited ones, else the catalogue's.
    const std::string& Options() const;
};

// Rebuilds `result` from the nodes: entries no longer in `catalogue` go; a ticked field not yet
// in the result is added as a copy with its options; a ticked field already there gets its
// options; an unticked one is removed. With no tick at all the node `focused` (-1: none) counts
// as ticked. Returns false when the result is empty.
bool RebuildFieldSelection(const TDataFieldDefs& catalogue, const std::vector<TFieldSelectionNode>& nodes, int focused,
                           TDataFieldDefs& result);

}  // namespace vk
