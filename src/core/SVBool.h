#pragma once

#include "core/SecureValue.h"

using SVBool = SecureValue<bool>;
