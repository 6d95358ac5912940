/*
 * Turns the ticked nodes of the field selection dialog into the result list of field definitions.
 * Fields are matched between catalogue, nodes and result by group, item and name; stale result
 * entries are purged first, then each node adds, updates or removes its field.
 */
#include "fields/field_selection.h"

#include <algorithm>
#include <memory>

#include "fields/data_field_def.h"
#include "fields/data_field_defs.h"

namespace vk {

// The reference points into the node or into the catalogue definition, so it lives only as long as
// they do.
const std::string& TFieldSelectionNode::Options() const { return EditedOptions ? *EditedOptions : Field->Options; }

bool RebuildFieldSelection(const TDataFieldDefs& catalogue, const std::vector<TFieldSelectionNode>& nodes, int focused,
                           TDataFieldDefs& result) {
    // Walks backwards so that Delete never shifts an index still to be visited.
    for (int i = result.Count() - 1; i >= 0; --i) {
        const TDataFieldDef& entry = *result.Items(i);
        if (!catalogue.Find(entry.GroupID, entry.ItemID, entry.Name)) result.Delete(i);
    }
    const bool anyChecked =
        std::any_of(nodes.begin(), nodes.end(), [](const TFieldSelectionNode& n) { return n.Checked; });
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const TFieldSelectionNode& node = nodes[i];
        // Example: no ticks and focused 2 make node 2 the only chosen field; focused -1 matches no
        // index, so nothing counts as ticked.
        const bool checked = node.Checked || (!anyChecked && static_cast<int>(i) == focused);
        TDataFieldDef* present = result.Find(node.Field->GroupID, node.Field->ItemID, node.Field->Name);
        if (checked && !present) {
            auto copy = std::make_unique<TDataFieldDef>(node.Field->GroupID, node.Field->ItemID, node.Field->Name);
            copy->Assign(*node.Field);
            // Set after Assign so the node's options, edited or not, win over whatever Assign
            // copied.
            copy->Options = node.Options();
            // New fields are appended in node order; fields already present keep their place.
            result.Add(std::move(copy));
        } else if (checked) {
            present->Options = node.Options();
        } else if (present) {
            result.Remove(present);
        }
    }
    return result.Count() > 0;
}

}  // namespace vk
