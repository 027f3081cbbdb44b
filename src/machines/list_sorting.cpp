/*
 * Sorts a list view when its header is clicked and keeps the header arrows in step, so that only
 * the sorted column shows one.
 */
#include "machines/list_sorting.h"

#include "platform/list_view.h"

namespace machines {

void SetColumnHeaderIcon(platform::ListView& lv, int column, int image, int show)
{
    lv.setHeaderArrow(column, image, show != 0);
}

void SortListView(platform::ListView& lv, int column)
{
    const int oldKey = lv.sortKey();
    const int key = column - 1;
    // Example: clicking header 3 on a list sorted by key 1 sorts by key 2 in order 0. Clicking
    // header 3 again flips the order to 1.
    const int order = key != oldKey ? 0 : (lv.sortOrder() == 0 ? 1 : 0);
    lv.setSort(key, order);
    for (int i = 0; i < lv.columnCount(); ++i) {
        if (i == lv.sortKey())
            SetColumnHeaderIcon(lv, lv.sortKey(), lv.sortOrder(), -1);
        else
            SetColumnHeaderIcon(lv, i, 0, 0);
    }
    const platform::ListItem selected = lv.selectedItem();
    if (!selected.isNull()) lv.ensureVisible(selected);
    lv.viewport()->update();
}

bool ColumnClickSaved(platform::ListView& lv, int column, int& savedKey, int& savedOrder)
{
    // A list of one row or none is left as it is, and the saved key and order keep their old
    // values.
    if (lv.count() <= 1) return false;
    SortListView(lv, column);
    savedKey = lv.sortKey();
    savedOrder = lv.sortOrder();
    return true;
}

}  // namespace machines
