#pragma once

#include "core/SecureValue.h"

using SVFloat = SecureValue<float>;
