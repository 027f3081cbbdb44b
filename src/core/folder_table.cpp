/*
 * Finds a folder's row by its options.ini key with a case-sensitive scan of kFolderRows.
 */
#include "core/folder_table.h"

namespace core {

const FolderRow* FolderOfKey(const QString& key)
{
    for (const FolderRow& row : kFolderRows)
        if (key == QLatin1String(row.key)) return &row;
    return nullptr;
}

}  // namespace core
