# Debian's own source packages for the libraries that the cross builds
# (Windows, the browser) compile themselves. Sourced by scripts/setup-*:
#   debian_sources DIR   our own apt configurations live in DIR (nothing in
#                        /etc changes), the sources in DIR/src;
#   debian_source PKG    unpacks PKG's source once, from deb-src lines
#                        beside the system's deb lines; prints its folder.
#   debian_source PKG SUITE
#                        the same from another Debian suite (trixie, sid),
#                        with an apt configuration of its own in
#                        DIR/apt-SUITE, unpacked into DIR/src-SUITE.

debian_sources() {
  _ds_dir="$1"
  mkdir -p "$_ds_dir/src"
}

# The deb-src lines of the system's own sources.
_system_sources() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$1/sources.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed 's/^Types:.*$/Types: deb-src/' "$f" >"$1/${f##*/}"
  done
}

# The mirror the system's own Debian sources name, else Debian's.
_debian_mirror() {
  local uri
  uri="$(sed -n 's/^URIs:[[:space:]]*\(http[^[:space:]]*\/debian\)$/\1/p' \
    /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n1 || true)"
  echo "${uri:-http://deb.debian.org/debian}"
}

# An apt configuration in DIR/apt[-SUITE]: the system's suites, or SUITE.
_debian_apt() {
  local apt="$_ds_dir/apt${1:+-$1}"
  [ -f "$apt/apt.conf" ] && return
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts"
  : >"$apt/parts/sources.list"
  if [ -n "$1" ]; then
    echo "deb-src $(_debian_mirror) $1 main" >"$apt/parts/sources.list"
  else
    _system_sources "$apt/parts"
  fi
  cat >"$apt/apt.conf.new" <<CONF
Dir::Etc::SourceList "/dev/null";
Dir::Etc::SourceParts "$apt/parts";
Dir::State::Lists "$apt/lists";
Dir::Cache "$apt/cache";
Acquire::Languages "none";
APT::Sandbox::User "root";
CONF
  # A third-party source without deb-src lines only warns; what is needed
  # comes from the distribution's own.
  APT_CONFIG="$apt/apt.conf.new" apt-get update -qq </dev/null >/dev/null 2>&1 || true
  mv "$apt/apt.conf.new" "$apt/apt.conf"
}

debian_source() {
  local suite="${2:-}" dir
  local src="$_ds_dir/src${suite:+-$suite}" apt="$_ds_dir/apt${suite:+-$suite}"
  mkdir -p "$src"
  dir="$(find "$src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n1)"
  if [ -z "$dir" ]; then
    _debian_apt "$suite"
    (cd "$src" && APT_CONFIG="$apt/apt.conf" apt-get source -qq "$1" </dev/null >/dev/null 2>&1) || true
    dir="$(find "$src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n1)"
  fi
  [ -n "$dir" ] || { echo "apt-get source $1${suite:+ from $suite} gave no folder" >&2; return 1; }
  echo "$dir"
}
