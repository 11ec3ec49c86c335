#pragma once

#include "core/SecureValue.h"

using SVInt = SecureValue<int32_t>;
