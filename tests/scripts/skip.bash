# Shared by the script tests: a test that cannot run on this machine says why on
# one line and exits 77, which CTest shows as skipped.

skip() {
  echo "skipped: $*"
  exit 77
}

# For what CI installs: a skip on a developer's machine, a failure under CI=true,
# where its absence means the machine is not what the suite was meant to run on.
skip_unless_ci() {
  if [ "${CI:-}" = true ]; then
    echo "FAIL: $* (CI installs it, so this test must run there)"
    exit 1
  fi
  skip "$@"
}
