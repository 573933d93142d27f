#pragma once

#include "practice/PracticeHost.h"

namespace ditmora::ui {

class FormMain;

// The main window as the Practice menu sees it.
PracticeHost practiceHostOf(FormMain& form);

}  // namespace ditmora::ui
