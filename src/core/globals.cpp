/*
 * Builds the program-wide variables with every options-table default already applied.
 */
#include "core/globals.h"

#include "core/options_table.h"

Globals::Globals() { core::SetOptionDefaults(*this); }
