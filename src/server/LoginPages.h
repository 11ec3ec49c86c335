#pragma once

#include "server/PageContext.h"

namespace server {

// "login.php": finds or creates the account of a platform player id and opens a session.
Answer pageLogin(PageContext& ctx);
// "nicknameregist.php": gives an account without a base its unique base name.
Answer pageNicknameRegist(PageContext& ctx);

// Whether a base name keeps the client's rules: 1 to 8 characters, each a Hangul syllable,
// an ASCII digit or an ASCII letter.
bool isValidBaseName(const std::string& name);
// Whether version text `a` is older than `b`, comparing dot-separated numbers ("1.10" > "1.9").
bool versionOlder(const std::string& a, const std::string& b);

}  // namespace server
