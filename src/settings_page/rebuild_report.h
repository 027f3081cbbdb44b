// The report of the last Rebuild Settings run.
#pragma once

class Program;

namespace settings_page {

// Shows output/rebuilt.txt on the report page.
void RebuildReport(Program& prog);

}  // namespace settings_page
