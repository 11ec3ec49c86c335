#pragma once

#include "core/SecureValue.h"

using SVLong = SecureValue<int64_t>;
