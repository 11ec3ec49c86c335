#include "server/admin/ConsoleAssets.h"

namespace server::admin::ConsoleAssets {

const std::string_view kStyle = R"(body { font-family: "NanumGothic", sans-serif; margin: 0; color: #1d2433; background: #f4f6fa; }
nav { background: #1d2433; padding: 8px 16px; display: flex; gap: 16px; align-items: center; flex-wrap: wrap; }
nav a { color: #e6ecff; text-decoration: none; }
nav a:hover { text-decoration: underline; }
nav .logout { margin-left: auto; }
main { padding: 16px 24px; }
h1 { font-size: 22px; margin: 8px 0 16px; }
h2 { font-size: 17px; margin: 24px 0 8px; }
table { border-collapse: collapse; background: #fff; margin-bottom: 12px; }
th, td { border: 1px solid #d5dbe6; padding: 4px 10px; text-align: left; vertical-align: middle; }
th { background: #e9edf5; font-weight: 600; }
td.n { text-align: right; font-variant-numeric: tabular-nums; }
form.create, form.search, form.signin { background: #fff; border: 1px solid #d5dbe6; padding: 10px; margin-bottom: 14px; display: flex; gap: 10px; flex-wrap: wrap; align-items: end; }
form.inline { display: inline; }
label { display: inline-flex; flex-direction: column; font-size: 13px; gap: 2px; }
input { font: inherit; padding: 3px 6px; }
button { font: inherit; padding: 3px 10px; cursor: pointer; }
.notice { background: #fff6d6; border: 1px solid #e8d48a; padding: 8px 12px; }
.hint { color: #667; font-size: 13px; }
)";

// Asks before a rollback or a removal, and keeps the live figures fresh.
const std::string_view kScript = R"((function () {
  document.querySelectorAll('form.confirm').forEach(function (form) {
    form.addEventListener('submit', function (event) {
      if (!window.confirm('확실합니까? · Are you sure?')) event.preventDefault();
    });
  });
  if (location.pathname === '/live') setTimeout(function () { location.reload(); }, 10000);
})();
)";

}  // namespace server::admin::ConsoleAssets
