#pragma once

#include "core/SecureValue.h"

using SVDouble = SecureValue<double>;
