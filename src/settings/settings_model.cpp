#include "settings/settings_model.h"

#include "app/services/program.h"

namespace settings {

SettingsModel::SettingsModel(Program& prog) : prog_(prog) {}

}  // namespace settings
