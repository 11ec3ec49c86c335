#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/Database.h"

namespace server {

// Who makes an operator change and when, inside the change's transaction.
struct OperatorContext {
    DbTx& tx;
    std::string who;  // "console 127.0.0.1", "command line root"
    int64_t now;
};

// An operator change's outcome: one line saying what was done (or why not), and, once done, what
// the audit log keeps of it.
struct OperatorChange {
    bool done = false;
    std::string message;
    std::string what, before, after;
};

// The operator's changes, the same from the command line and from the console. Each one that is
// done is written to the audit log in the same transaction.
namespace OperatorActions {

// `code` as typed (matched without regard to case); `reward` a grant string; 0 = never expires / no cap.
OperatorChange addCoupon(OperatorContext& op, const std::string& code, const std::string& reward, int64_t expiresAt, int64_t maxUses);
OperatorChange setBarred(OperatorContext& op, int64_t seq, bool barred);
OperatorChange rollback(OperatorContext& op, int64_t seq, int64_t historyId);
OperatorChange setSetting(OperatorContext& op, const std::string& name, const std::string& value);
OperatorChange addPromo(OperatorContext& op, const std::string& package, const std::string& name, const std::string& icon,
                        int64_t featured, int64_t position);
OperatorChange removePromo(OperatorContext& op, const std::string& package);
OperatorChange seedBases(OperatorContext& op, int64_t count);

}  // namespace OperatorActions

struct AuditEntry {
    int64_t id = 0, at = 0;
    std::string who, what, before, after;
};

// The newest `limit` entries of the audit log, newest first.
std::vector<AuditEntry> auditLog(DbTx& tx, int64_t limit);

}  // namespace server
