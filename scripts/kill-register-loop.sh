#!/usr/bin/env bash
# The long run of the register's kill test, outside the tests: a second station posts numbered
# sales and is killed and started again 1,000 times (or as many as the first argument says);
# after each kill the company is opened as the program opens it and checked. Not part of CI.
set -euo pipefail
cd "$(dirname "$0")/.."
restarts=${1:-1000}
./scripts/build.sh --target tst_app_register_kill
VYX_KILL_RESTARTS=$restarts QT_QPA_PLATFORM=offscreen \
  "${VYX_BUILD_DIR:-build}"/bin/tst_app_register_kill \
  --gtest_filter=BuchungDauerTest.NumberedSalesKilledAndRestarted
