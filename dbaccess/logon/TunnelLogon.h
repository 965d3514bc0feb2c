#pragma once
// Opens a side's SSH tunnel to its database port and points the database
// connection at the tunnel's local end (127.0.0.1 and the port found).

class TSSHConnection;
class TUniConnection;
struct TLogonPrompts;

// The tunnel's settings must be applied already; raises when the tunnel
// cannot be opened, and the connection is then left unchanged.
void ConnectThroughTunnel(TUniConnection& connection, TSSHConnection& tunnel, const TLogonPrompts& prompts);
