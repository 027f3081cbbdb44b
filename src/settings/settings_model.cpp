#include "settings/settings_model.h"

#include "core/program.h"

namespace settings {

SettingsModel::SettingsModel(Program& prog) : prog_(prog) {}

}  // namespace settings
