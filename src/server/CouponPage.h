#pragma once

#include "server/PageContext.h"

namespace server {

// "coupon.php": redeems a coupon code once per account and answers its reward string.
Answer pageCoupon(PageContext& ctx);

// Whether a code has the form the coupon screen lets through: 1 to 16 ASCII letters, digits or "-".
bool isCouponCode(const std::string& code);

}  // namespace server
