#pragma once

#include "core/SecureValue.h"

using SVULong = SecureValue<uint64_t>;
