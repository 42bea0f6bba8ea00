# Shared by the tests that play with the kernel's protected-symlinks rule set one
# way and the other. The rule is the whole machine's, so one test at a time holds
# it (a lock under /run, which only root can make), waits for any other, and puts
# it back as it found it whatever way the test ends: call restore_link_rule from
# the test's own exit trap.

link_rule_file=/proc/sys/fs/protected_symlinks
link_rule_at_start=unknown

# Takes the rule for this test; false, with nothing held, where it cannot be set.
hold_link_rule() {
  [[ -w $link_rule_file ]] || return 1
  exec {link_rule_lock}> /run/cunicolaria-protected-symlinks.lock || return 1
  flock -w 240 "$link_rule_lock" || return 1
  link_rule_at_start=$(cat "$link_rule_file")
}

link_rule() { cat "$link_rule_file" 2>/dev/null || echo unknown; }

# Sets the rule to 0 or 1; false where that cannot be done.
set_link_rule() {
  [[ $link_rule_at_start != unknown ]] || return 1
  echo "$1" 2>/dev/null > "$link_rule_file"
}

restore_link_rule() {
  if [[ $link_rule_at_start != unknown && $(link_rule) != "$link_rule_at_start" ]]; then
    echo "$link_rule_at_start" > "$link_rule_file"
  fi
}
