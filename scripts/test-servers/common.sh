# Shared by the test-server scripts: free-port search and root helpers.

# A port on 127.0.0.1 that nothing listens on now.
free_port() {
  local port tries=0
  while [ $tries -lt 200 ]; do
    port=$(( 20000 + (RANDOM * 32768 + RANDOM) % 30000 ))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"; return 0
    fi
    tries=$((tries + 1))
  done
  return 1
}

# Runs a command as root: directly when we are root, else through sudo -n.
as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo -n "$@"; fi
}

random_secret() {
  head -c 18 /dev/urandom | base64 | tr -d '/+=' | head -c 20
}

die() { echo "$*" >&2; exit 1; }
