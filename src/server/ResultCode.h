#pragma once

// The "RESULT" codes the client tells apart.
namespace server::ResultCode {
inline constexpr int OK = 0;
inline constexpr int BARRED = 1;         // login: "접속이 제한 된 유저입니다."; ranking: the failure handler
inline constexpr int REFUSED = 3;        // a value or request the rules refuse; MESSAGE says why
inline constexpr int NOT_LOGGED_IN = 98; // account number or login key wrong or missing
inline constexpr int ERROR = 99;         // malformed request or server fault; login shows MESSAGE
inline constexpr int NO_NAME = 777;      // login: the account has no base yet
inline constexpr int REFUSED_SHOWN = 999; // login: version too old; battle start and finish: MESSAGE shown
}  // namespace server::ResultCode
