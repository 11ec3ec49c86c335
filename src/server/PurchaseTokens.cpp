#include "server/PurchaseTokens.h"

namespace server {

bool recordPurchaseToken(DbTx& tx, int64_t seq, const std::string& token, int64_t now) {
    // One statement: of two pushes with the same token at once, one inserts and the other changes nothing.
    const DbResult r = tx.exec("INSERT INTO purchase_tokens (token, seq, at) VALUES (?, ?, ?) ON CONFLICT (token) DO NOTHING",
                               {token, seq, now});
    return r.changes == 1;
}

}  // namespace server
