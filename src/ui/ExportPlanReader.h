#pragma once

#include "practice/ExportPlan.h"

namespace ditmora::ui {

class FormMain;

// Reads the main window's controls as they are at this moment.
ExportPlan readExportPlan(const FormMain& form);

}  // namespace ditmora::ui
