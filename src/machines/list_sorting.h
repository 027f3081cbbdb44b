// Sorting a list view by a header click, with the arrow in the sorted column's
// header: the same column again reverses the order, another column sorts
// ascending by it. Rows compare as text (100 comes before 99).
#pragma once

namespace platform { class ListView; }

namespace machines {

// `column` is the clicked header's one-based index.
void SortListView(platform::ListView& lv, int column);
// Puts the arrow (image 0 up, 1 down) into a column's header when show is not
// 0, otherwise takes any arrow out; column counted from 0.
void SetColumnHeaderIcon(platform::ListView& lv, int column, int image, int show);
// A header click on an arcade list: sorts (only a list of two rows or more) and
// keeps the new key and order in the list's saved pair. False when nothing was done.
bool ColumnClickSaved(platform::ListView& lv, int column, int& savedKey, int& savedOrder);

}  // namespace machines
