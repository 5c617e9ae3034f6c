#pragma once
// View only: taps change nothing, so a person can look around safely; every press orbits.
#include "modes/EditTool.h"

class ViewTool final : public EditTool {};
